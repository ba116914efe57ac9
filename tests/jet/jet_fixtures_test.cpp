// The Jet reader on the files of tests/data/jet4, written by a
// third-party Access-compatible writer (see that folder's README): every day
// as mdb-reader reads it, the README's NULL and duplicate key, extra and
// missing columns, no table hdrl, and each file left as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "jet_test_support.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using lookup::TDayEntry;
using platform::DatabaseError;

// Every key reads the first row mdb-reader gives for it, and a key without a row reads empty.
void ExpectEveryDayAsMdbReaderReadsIt(const std::filesystem::path& file) {
  const auto days = FirstRowsByKey(ReadWithMdbReader(file, "hdrl"));
  ASSERT_FALSE(days.empty());
  StoreOn store(file);
  for (const auto& [key, entry] : days) EXPECT_EQ(store.Read(key), entry) << key;
  EXPECT_EQ(store.Read("1899-12-31"), TDayEntry{});
  EXPECT_EQ(store.Read("2011-02-1"), TDayEntry{});
}

TEST(JetSharedFixtures, EveryDayOf2011ReadsAsMdbReaderReadsItAndTheFileStaysAsItWas) {
  const auto file = JetFixture("hdrl-2011.mdb");
  const std::string before = ReadBytes(file);
  ExpectEveryDayAsMdbReaderReadsIt(file);
  EXPECT_EQ(ReadBytes(file), before);
}

TEST(JetSharedFixtures, The2011NullAndDuplicateKeyReadAsTheReadmeSays) {
  StoreOn store(JetFixture("hdrl-2011.mdb"));
  const TDayEntry march1 = store.Read("2011-03-01");
  EXPECT_EQ(march1.gn, "2011-03-01");
  EXPECT_EQ(march1.nn, "");
  EXPECT_EQ(march1.wuhang, "大溪水 除执位");
  ASSERT_TRUE(store.query.FieldByName("nn").IsNull());
  EXPECT_FALSE(store.query.FieldByName("wuhang").IsNull());

  const TDayEntry feb10 = store.Read("2011-02-10");
  EXPECT_EQ(feb10.nn, "二〇一一年正月初八");
  for (const auto& value : {feb10.nn, feb10.wuhang, feb10.cong, feb10.ji})
    EXPECT_NE(value, "second row");
}

TEST(JetSharedFixtures, ExtraColumnsChangeNothing) {
  StoreOn plain(JetFixture("hdrl-2011.mdb"));
  StoreOn extra(JetFixture("hdrl-extra-columns.mdb"));
  for (int day = 1; day <= 28; ++day) {
    const std::string key = "2011-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    if (key == "2011-02-10")
      continue;  // hdrl-2011 has a second row for this day; the first is the same
    EXPECT_EQ(extra.Read(key), plain.Read(key)) << key;
  }
  EXPECT_EQ(extra.Read("2011-02-10"), plain.Read("2011-02-10"));
  EXPECT_EQ(extra.Read("2011-03-01"), TDayEntry{});
  ExpectEveryDayAsMdbReaderReadsIt(JetFixture("hdrl-extra-columns.mdb"));
}

TEST(JetSharedFixtures, MissingCongAndYiFailNamingCongWithOrWithoutARow) {
  StoreOn store(JetFixture("hdrl-missing-cong-yi.mdb"));
  EXPECT_EQ(ReadFailure(store.query, "2011-02-10"), "ADOQuery1: Field 'cong' not found");
  EXPECT_EQ(ReadFailure(store.query, "2011-03-10"), "ADOQuery1: Field 'cong' not found");
}

TEST(JetSharedFixtures, AFileWithoutHdrlFailsNamingTheFileAndTheTable) {
  const auto file = JetFixture("no-hdrl.mdb");
  StoreOn store(file);
  const std::string message = ReadFailure(store.query, "2011-02-10");
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find("no table \"hdrl\""), std::string::npos) << message;
}

TEST(JetSharedFixtures, TextIsUtf8WhateverMdbiconvSays) {
  // libmdb converts text to the encoding MDBICONV names; the reader must not follow it.
  const char* old = getenv("MDBICONV");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("MDBICONV", "ISO-8859-1", 1);
  StoreOn store(JetFixture("hdrl-2011.mdb"));
  const TDayEntry feb10 = [&] {
    try {
      return store.Read("2011-02-10");
    } catch (...) {
      saved ? setenv("MDBICONV", saved->c_str(), 1) : unsetenv("MDBICONV");
      throw;
    }
  }();
  saved ? setenv("MDBICONV", saved->c_str(), 1) : unsetenv("MDBICONV");
  EXPECT_EQ(feb10.nn, "二〇一一年正月初八");
}

// A file cut short at any page, or inside one, never reads as a whole one:
// every lookup fails with a message naming the file.
TEST(JetSharedFixtures, ACutCopyOf2011NeverPassesForAWholeFile) {
  const std::string whole = ReadBytes(JetFixture("hdrl-2011.mdb"));
  TempProgramDir dir;
  std::vector<std::size_t> cuts;
  for (std::size_t at = 0; at < whole.size(); at += 4096) cuts.push_back(at);
  for (const std::size_t odd : {100u, 5000u, 110000u, 229375u}) cuts.push_back(odd);
  for (const std::size_t at : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(at));
    const auto file = dir.path() / ("cut-" + std::to_string(at) + ".mdb");
    std::ofstream(file, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(at));
    StoreOn store(file);
    for (const char* key : {"2011-01-01", "2011-12-31", "2012-01-01"}) {
      const std::string message = ReadFailure(store.query, key);
      EXPECT_NE(message.find(file.string()), std::string::npos) << key << ": " << message;
      // Never "no table hdrl" or a missing field, as if the file were whole.
      const bool saysDamaged = message.find("damaged") != std::string::npos ||
                               message.find("no catalog") != std::string::npos ||
                               message.find("is empty") != std::string::npos;
      EXPECT_TRUE(saysDamaged) << key << ": " << message;
    }
  }
}

}  // namespace
}  // namespace mirvel::testing
