// Files of our own Jet 4 writer, each read back by mdb-reader, which shares no
// code with the writer or with libmdb: the tables, columns and values (NULL
// and empty text apart) must come back as written, and the store must read
// every day of hdrl as mdb-reader does. A cut copy must not read as whole by
// either reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "almanac/columns.h"
#include "jet4_writer.h"
#include "jet_test_support.h"
#include "libmdb_reader.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using lookup::TDayEntry;
using platform::DatabaseError;
using Rows = std::vector<std::vector<std::optional<std::string>>>;

// The keys of hdrl's columns, in the table's order.
const std::vector<std::string> kColumns = [] {
  std::vector<std::string> keys;
  for (const almanac::ColumnInfo& column : almanac::kColumns) keys.emplace_back(column.key);
  return keys;
}();

std::vector<std::optional<std::string>> Day(const std::string& gn, const std::string& tag) {
  return {gn,
          "辛卯年正月初八" + tag,
          "城头土 " + tag,
          "冲鸡(乙酉)煞西",
          "厨灶碓 外东北",
          "辛卯年 庚寅月 己卯日",
          "己不破券二比并亡 卯不穿井水泉不香",
          "天罡 死神 月刑",
          "天恩 阳德 守日",
          "祭祀 祈福 " + tag,
          "嫁娶 安葬"};
}

// Rows of `columns` whose values are the column's name and the row's number:
// plain text, which the writer stores in Jet's compressed form.
Rows Numbered(const std::vector<std::string>& columns, int count, int firstDay = 1) {
  Rows rows;
  for (int i = 0; i < count; ++i) {
    auto& row = rows.emplace_back();
    for (const auto& c : columns)
      row.push_back(c == "gn" ? "2011-" + std::string(i + firstDay < 10 ? "0" : "") +
                                    std::to_string(i + firstDay) + "-01"
                              : c + " " + std::to_string(i));
  }
  return rows;
}

struct WriterCase {
  const char* name;
  std::vector<jet4::Table> tables;
};

std::vector<WriterCase> WriterCases() {
  auto nulls = Day("2011-02-10", "二");
  nulls[1] = std::nullopt;
  nulls[9] = std::nullopt;
  auto empties = Day("2011-02-11", "三");
  empties[2] = "";
  empties[10] = "";
  std::vector<std::string> extra = {"note", "gn",   "nn",   "wuhang", "cong", "tszf", "suici",
                                    "pzbj", "xsyq", "jsyq", "yi",     "ji",   "extra"};
  std::vector<std::string> missing = {"gn",   "nn",   "wuhang", "tszf", "suici",
                                      "pzbj", "xsyq", "jsyq",   "ji"};
  Rows many;
  for (int i = 0; i < 400; ++i)
    many.push_back(Day("2011-" + std::to_string(1000 + i), std::to_string(i)));
  return {
      {"Chinese text",
       {{"hdrl",
         kColumns,
         {Day("2011-02-09", "一"), Day("2011-02-10", "二"), Day("2011-02-11", "三")}}}},
      {"NULL and empty values", {{"hdrl", kColumns, {Day("2011-02-09", "一"), nulls, empties}}}},
      {"duplicate keys",
       {{"hdrl",
         kColumns,
         {Day("2011-02-10", "甲"), Day("2011-02-09", "一"), Day("2011-02-10", "乙")}}}},
      {"extra columns", {{"hdrl", extra, Numbered(extra, 5)}}},
      {"no cong and no yi", {{"hdrl", missing, Numbered(missing, 3)}}},
      {"no hdrl", {{"other", {"note"}, {{"x"}}}}},
      {"hdrl beside another table",
       {{"other", {"note"}, {{"x"}, {std::nullopt}}}, {"hdrl", kColumns, {Day("2011-02-10", "")}}}},
      {"rows over many pages", {{"hdrl", kColumns, many}}},
      {"an empty table", {{"hdrl", kColumns, {}}}},
      {"text of one byte, two, three, and beyond the basic plane",
       {{"hdrl",
         {"gn", "nn", "ji"},
         {{"2011-02-10", "x", "ab"},
          {"2011-02-11", "abc", "𠀀𠀁 and ü"},
          {"2011-02-12", " \t ", "é"}}}}},
  };
}

TEST(JetWriter, EveryFileReadsBackInMdbReaderAsWrittenAndInTheStoreAsInMdbReader) {
  const auto cases = WriterCases();
  TempProgramDir dir;
  // Every file first, then one run of mdb-reader over all of them.
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  struct Read {
    const WriterCase* c;
    const jet4::Table* table;
  };
  std::vector<Read> reads;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto file = dir.path() / ("case-" + std::to_string(i) + ".mdb");
    jet4::Write(file, cases[i].tables);
    for (const auto& t : cases[i].tables) {
      files.emplace_back(file, t.name);
      reads.push_back({&cases[i], &t});
    }
  }
  const auto referenceReads = ReadAllWithMdbReader(files);

  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [file, tableName] = files[i];
    const jet4::Table& t = *reads[i].table;
    SCOPED_TRACE(std::string(reads[i].c->name) + ", table " + tableName);
    ASSERT_EQ(referenceReads[i].error, "");
    const ReferenceRead& read = referenceReads[i].read;
    std::vector<std::string> names;
    for (const auto& written : reads[i].c->tables) names.push_back(written.name);
    std::sort(names.begin(), names.end());
    auto tables = read.tables;
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, names);
    EXPECT_EQ(read.columns, t.columns);
    EXPECT_EQ(read.rows, t.rows);
    if (t.name != "hdrl") continue;

    StoreOn store(file);
    const bool complete =
        std::ranges::all_of(std::vector<const char*>{"cong", "yi"}, [&](const char* column) {
          return std::ranges::find(t.columns, column) != t.columns.end();
        });
    std::set<std::string> seen;
    for (const auto& row : read.rows) {
      const TDayEntry entry = EntryOf(read.columns, row);
      if (!seen.insert(entry.gn).second) continue;  // a later row of a key already read
      if (!complete) {
        EXPECT_THROW(store.Read(entry.gn), DatabaseError) << entry.gn;
        continue;
      }
      EXPECT_EQ(store.Read(entry.gn), entry) << entry.gn;
      // NULL and empty text read alike as text, but the fields still tell them apart.
      for (std::size_t k = 0; k < read.columns.size(); ++k)
        EXPECT_EQ(store.query.FieldByName(read.columns[k]).IsNull(), !row[k])
            << entry.gn << " " << read.columns[k];
    }
  }
}

// Every table of every file of our writer reads alike in the program's reader,
// mdb-reader and libmdb: every row, every value.
TEST(JetWriter, EveryTableReadsAlikeInTheProgramsReaderMdbReaderAndLibmdb) {
  TempProgramDir dir;
  const auto cases = WriterCases();
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto file = dir.path() / ("case-" + std::to_string(i) + ".mdb");
    jet4::Write(file, cases[i].tables);
    for (const auto& t : cases[i].tables) files.emplace_back(file, t.name);
  }
  const auto referenceReads = ReadAllWithMdbReader(files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [file, table] = files[i];
    SCOPED_TRACE(file.filename().string() + ", table " + table);
    ASSERT_EQ(referenceReads[i].error, "");
    const ReferenceRead ours = ReadWithJetReader(file, table);
    EXPECT_EQ(ours.columns, referenceReads[i].read.columns);
    EXPECT_EQ(ours.rows, referenceReads[i].read.rows);
    const ReferenceRead libmdb = ReadWithLibmdb(file, table);
    EXPECT_EQ(ours.columns, libmdb.columns);
    EXPECT_EQ(NullsAsEmpty(ours).rows, libmdb.rows);
  }
}

// A cut copy: mdb-reader refuses it or reads fewer rows, and the store calls it damaged.
TEST(JetWriter, ACutCopyIsDamagedForBothReaders) {
  TempProgramDir dir;
  Rows many;
  for (int i = 0; i < 120; ++i)
    many.push_back(Day("2011-" + std::to_string(1000 + i), std::to_string(i)));
  const std::string whole = jet4::Build({{"hdrl", kColumns, many}});
  ASSERT_GT(whole.size(), 6 * jet4::kPageSize);
  const auto file = dir.path() / "cut.mdb";
  std::ofstream(file, std::ios::binary)
      .write(whole.data(), static_cast<std::streamsize>(whole.size() - jet4::kPageSize));

  try {
    EXPECT_LT(ReadWithMdbReader(file, "hdrl").rows.size(), many.size());
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("mdb-reader"), std::string::npos) << e.what();
  }
  StoreOn store(file);
  try {
    store.Read("2011-1000");
    ADD_FAILURE() << "a cut file read as a whole one";
  } catch (const DatabaseError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("damaged"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace mirvel::testing
