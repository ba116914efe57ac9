// The Jet reader on the full-size fixture of tests/data/jet4: every day
// from 1900-01-01 to 2100-12-31 reads as mdb-reader reads it, in one
// connection, and the file is left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "jet_test_support.h"

namespace mirvel::testing {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(JetFullSize, EveryDayOf1900To2100ReadsAsMdbReaderReadsIt) {
  const auto file = JetFixture("hdrl-1900-2100.mdb");
  const std::string before = ReadBytes(file);
  const auto days = FirstRowsByKey(ReadWithMdbReader(file, "hdrl"));
  ASSERT_EQ(days.size(), 73414u);
  EXPECT_EQ(days.front().first, "1900-01-01");
  EXPECT_EQ(days.back().first, "2100-12-31");
  StoreOn store(file);
  std::size_t differ = 0;
  for (const auto& [key, entry] : days) {
    const auto read = store.Read(key);
    if (read != entry && ++differ <= 5) ADD_FAILURE() << key << " differs from mdb-reader's row";
  }
  EXPECT_EQ(differ, 0u);
  EXPECT_EQ(ReadBytes(file), before);
}

}  // namespace
}  // namespace mirvel::testing
