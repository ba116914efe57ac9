// The program's Jet reader against the two other readers, on every valid file
// of another writer (tests/data/jet4, and the Memo file of tests/data/damaged):
// the same tables, columns and rows in the same order, every value, NULLs
// included where the other reader tells them from empty text.
#include <gtest/gtest.h>

#include <algorithm>

#include "jet_test_support.h"
#include "libmdb_reader.h"

namespace mirvel::testing {
namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// `file`'s table read alike by the program's reader, mdb-reader and libmdb.
void ExpectReadAlikeByAllThree(const std::filesystem::path& file, const std::string& table) {
  SCOPED_TRACE(file.string() + ", table " + table);
  const ReferenceRead ours = ReadWithJetReader(file, table);
  const ReferenceRead mdbReader = ReadWithMdbReader(file, table);
  const ReferenceRead libmdb = ReadWithLibmdb(file, table);
  ASSERT_FALSE(ours.rows.empty());
  EXPECT_EQ(Sorted(ours.tables), Sorted(mdbReader.tables));
  EXPECT_EQ(Sorted(ours.tables), Sorted(libmdb.tables));
  EXPECT_EQ(ours.columns, mdbReader.columns);
  EXPECT_EQ(ours.columns, libmdb.columns);
  EXPECT_EQ(ours.rows, mdbReader.rows);
  EXPECT_EQ(NullsAsEmpty(ours).rows, libmdb.rows);
}

TEST(JetOtherReaders, EveryValidFixtureReadsAlikeInAllThree) {
  const auto damaged = std::filesystem::path(MIRVEL_TESTDATA_DIR) / "damaged";
  ExpectReadAlikeByAllThree(JetFixture("hdrl-2011.mdb"), "hdrl");
  ExpectReadAlikeByAllThree(JetFixture("hdrl-extra-columns.mdb"), "hdrl");
  ExpectReadAlikeByAllThree(JetFixture("hdrl-missing-cong-yi.mdb"), "hdrl");
  ExpectReadAlikeByAllThree(JetFixture("no-hdrl.mdb"), "other");
  // Memo values on long-value pages, one of 100,000 characters.
  ExpectReadAlikeByAllThree(damaged / "jet-silent-memo-cut-at-16k.mdb", "hdrl");
}

}  // namespace
}  // namespace mirvel::testing
