// The store cases on Jet 4 files of our own writer, and the Jet files the
// store must refuse in plain words.
#include <gtest/gtest.h>

#include <fstream>

#include "jet4_writer.h"
#include "jet_test_support.h"
#include "store_cases.h"

namespace mirvel::testing {
namespace {

using platform::DatabaseError;

void WriteJetFixture(const std::filesystem::path& file, const FixtureTable& table) {
  jet4::Write(file, {{table.name, table.columns, table.rows}});
}

INSTANTIATE_TEST_SUITE_P(Jet4, StoreCases,
                         ::testing::Values(FixtureFormat{"Jet4", WriteJetFixture}), FormatName);

std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// Files that say "Standard Jet DB" but are no whole Jet 4 database: each fails
// naming the file and saying what is wrong, and the file is left as it was.
TEST(JetRefusedFiles, FailNamingTheFileAndWhatIsWrong) {
  const std::string good = jet4::Build(
      {{"hdrl",
        {"gn", "nn", "wuhang", "cong", "tszf", "suici", "pzbj", "xsyq", "jsyq", "yi", "ji"},
        {}}});
  const std::string header = good.substr(0, jet4::kPageSize);
  const std::size_t catalogPage = 2 * jet4::kPageSize, hdrlPage = 4 * jet4::kPageSize;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"the header page alone", header, "no catalog of tables"},
      {"a part of a page", good.substr(0, 5000), "damaged"},
      {"a first page that is no header page", WithByte(good, 0, 1), "damaged"},
      {"the version byte of a later Access", WithByte(good, 0x14, 2), "not a Jet 4.0"},
      {"a catalog definition that is no definition", WithByte(good, catalogPage, 1),
       "no catalog of tables"},
      {"a table definition that is no definition", WithByte(good, hdrlPage, 1), "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramDir dir;
    const auto file = dir.path() / "almanac.mdb";
    std::ofstream(file, std::ios::binary)
        .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    StoreOn store(file);
    const std::string message = ReadFailure(store.query, "2011-02-10");
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(file), c.bytes);
  }
}

}  // namespace
}  // namespace mirvel::testing
