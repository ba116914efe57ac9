// The store's behaviour on almanac files of any format that has a fixture
// writer: which row is read and how, which failures arise, and what happens to
// the connection and the file.
#include <map>

#include "almanac/columns.h"
#include "lookup/day_lookup.h"
#include "platform/data/database.h"
#include "store_cases.h"

namespace mirvel::testing {
namespace {

using lookup::TDayEntry;
using platform::DatabaseError;
using platform::TADOConnection;
using platform::TADOQuery;
using Values = std::map<std::string, std::optional<std::string>>;

// The keys of hdrl's columns, in the table's order.
const std::vector<std::string> kColumns = [] {
  std::vector<std::string> keys;
  for (const almanac::ColumnInfo& column : almanac::kColumns) keys.emplace_back(column.key);
  return keys;
}();

// A day's values, each column's text different from every other's.
Values Day(const std::string& gn, const std::string& tag = "") {
  return {{"gn", gn},
          {"nn", "辛卯年正月初八" + tag},
          {"wuhang", "城头土" + tag},
          {"cong", "冲鸡(乙酉)煞西" + tag},
          {"tszf", "厨灶碓外东北" + tag},
          {"suici", "辛卯年 庚寅月 己卯日" + tag},
          {"pzbj", "己不破券二比并亡 卯不穿井水泉不香" + tag},
          {"xsyq", "天罡 死神 月刑 月害 游祸 五虚 重日" + tag},
          {"jsyq", "天恩 阳德 守日 吉期 六合 " + tag},
          {"yi", "  祭祀 祈福 求嗣 开光 出行" + tag},
          {"ji", "嫁娶 安葬 " + tag + "\t"}};
}

FixtureTable Table(const std::vector<std::string>& columns, const std::vector<Values>& rows,
                   std::string name = "hdrl") {
  FixtureTable table{std::move(name), columns, {}};
  for (const auto& values : rows) {
    auto& row = table.rows.emplace_back();
    for (const auto& column : columns) {
      auto it = values.find(column);
      row.push_back(it == values.end() ? std::optional<std::string>("extra " + column)
                                       : it->second);
    }
  }
  return table;
}

TDayEntry Entry(const Values& v) {
  auto get = [&](const char* column) { return v.at(column).value_or(""); };
  return {get("gn"),   get("nn"),   get("wuhang"), get("cong"), get("tszf"), get("suici"),
          get("pzbj"), get("xsyq"), get("jsyq"),   get("yi"),   get("ji")};
}

std::vector<std::string> Without(std::vector<std::string> columns,
                                 std::initializer_list<const char*> gone) {
  for (const char* g : gone) std::erase(columns, std::string(g));
  return columns;
}

Values WithNull(Values v, const char* column) {
  v[column] = std::nullopt;
  return v;
}

struct ReadCase {
  const char* name;
  FixtureTable table;
  std::string key;
  std::optional<TDayEntry> expected;  // nullopt: a failure with `error`
  std::string error;
};

std::vector<ReadCase> ReadCases() {
  const Values d1 = Day("2011-02-09", "一"), d2 = Day("2011-02-10", "二"),
               d3 = Day("2011-02-11", "三");
  std::vector<std::string> reversed(kColumns.rbegin(), kColumns.rend());
  std::vector<std::string> extra = {"id",    "gn",   "nn",   "wuhang", "note", "cong", "tszf",
                                    "suici", "pzbj", "xsyq", "jsyq",   "yi",   "ji",   "zz"};
  return {
      {"the row of the key among others", Table(kColumns, {d1, d2, d3}), "2011-02-10", Entry(d2),
       ""},
      {"NULL nn reads empty, the rest as stored", Table(kColumns, {d1, WithNull(d2, "nn"), d3}),
       "2011-02-10", Entry(WithNull(d2, "nn")), ""},
      {"every value NULL but gn", Table(kColumns, {[&] {
                                          Values v = d2;
                                          for (auto& [column, value] : v)
                                            if (column != "gn") value = std::nullopt;
                                          return v;
                                        }()}),
       "2011-02-10",
       [] {
         TDayEntry e;
         e.gn = "2011-02-10";
         return e;
       }(),
       ""},
      {"no row for the key gives eleven empty values", Table(kColumns, {d1, d3}), "2011-02-10",
       TDayEntry{}, ""},
      {"an empty table gives eleven empty values", Table(kColumns, {}), "2011-02-10", TDayEntry{},
       ""},
      {"two rows of one key give the first",
       Table(kColumns, {d1, Day("2011-02-10", "甲"), Day("2011-02-10", "乙")}), "2011-02-10",
       Entry(Day("2011-02-10", "甲")), ""},
      {"extra columns change nothing", Table(extra, {d1, d2, d3}), "2011-02-10", Entry(d2), ""},
      {"columns in another order", Table(reversed, {d2}), "2011-02-10", Entry(d2), ""},
      {"a table without cong and yi names cong", Table(Without(kColumns, {"cong", "yi"}), {d2}),
       "2011-02-10", std::nullopt, "ADOQuery1: Field 'cong' not found"},
      {"a table without yi and ji names yi", Table(Without(kColumns, {"ji", "yi"}), {d2}),
       "2011-02-10", std::nullopt, "ADOQuery1: Field 'yi' not found"},
      {"a missing column fails without a row too", Table(Without(kColumns, {"nn"}), {d1}),
       "2011-02-10", std::nullopt, "ADOQuery1: Field 'nn' not found"},
  };
}

TEST_P(StoreCases, ReadsTheFirstRowOfTheKeyOrFailsNamingTheColumn) {
  for (const auto& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    TempProgramDir dir;
    GetParam().write(dir.dataFile(), c.table);
    TADOConnection connection;
    lookup::ConfigureStore(connection, dir.programDir());
    TADOQuery query("ADOQuery1", connection);
    if (c.expected) {
      EXPECT_EQ(lookup::ReadDayEntry(query, c.key), *c.expected);
    } else {
      EXPECT_EQ(ReadFailure(query, c.key), c.error);
    }
  }
}

TEST_P(StoreCases, ATableWithoutHdrlFailsNamingFileAndTable) {
  TempProgramDir dir;
  GetParam().write(dir.dataFile(), Table(kColumns, {Day("2011-02-10")}, "almanac"));
  TADOConnection connection;
  lookup::ConfigureStore(connection, dir.programDir());
  TADOQuery query("ADOQuery1", connection);
  const std::string message = ReadFailure(query, "2011-02-10");
  EXPECT_NE(message.find('"' + Shown(dir.dataFile()) + '"'), std::string::npos) << message;
  EXPECT_NE(message.find("no table \"hdrl\""), std::string::npos) << message;
}

TEST_P(StoreCases, AFailedOpenIsTriedAgainByTheNextLookup) {
  TempProgramDir dir;
  TADOConnection connection;
  lookup::ConfigureStore(connection, dir.programDir());
  TADOQuery query("ADOQuery1", connection);
  EXPECT_THROW(lookup::ReadDayEntry(query, "2011-02-10"), DatabaseError);
  EXPECT_FALSE(connection.Connected());

  const Values day = Day("2011-02-10");
  GetParam().write(dir.dataFile(), Table(kColumns, {day}));
  EXPECT_EQ(lookup::ReadDayEntry(query, "2011-02-10"), Entry(day));
  EXPECT_TRUE(connection.Connected());
}

TEST_P(StoreCases, LaterLookupsReuseTheOpenConnection) {
  TempProgramDir dir;
  const Values d1 = Day("2011-02-09", "一"), d2 = Day("2011-02-10", "二");
  GetParam().write(dir.dataFile(), Table(kColumns, {d1, d2}));
  TADOConnection connection;
  lookup::ConfigureStore(connection, dir.programDir());
  TADOQuery query("ADOQuery1", connection);
  ASSERT_EQ(lookup::ReadDayEntry(query, "2011-02-09"), Entry(d1));

  // With the file gone from its folder only the connection opened before can
  // still read it. (Windows refuses to move a file that is held open.)
  std::error_code moved;
  std::filesystem::rename(dir.dataFile(), dir.path() / "moved.dat", moved);
  EXPECT_EQ(lookup::ReadDayEntry(query, "2011-02-10"), Entry(d2));
  EXPECT_EQ(lookup::ReadDayEntry(query, "2011-02-09"), Entry(d1));
  EXPECT_EQ(lookup::ReadDayEntry(query, "2011-02-11"), TDayEntry{});
  EXPECT_TRUE(connection.Connected());

  if (!moved) {
    TADOConnection fresh;
    lookup::ConfigureStore(fresh, dir.programDir());
    TADOQuery other("ADOQuery1", fresh);
    EXPECT_THROW(lookup::ReadDayEntry(other, "2011-02-10"), DatabaseError);
  }
}

TEST_P(StoreCases, TheFileIsLeftByteForByteAsItWasAndNothingIsCreatedBesideIt) {
  TempProgramDir dir;
  GetParam().write(dir.dataFile(), Table(kColumns, {Day("2011-02-09"), Day("2011-02-10")}));
  const std::string before = ReadBytes(dir.dataFile());
  const auto modified = std::filesystem::last_write_time(dir.dataFile());
  {
    TADOConnection connection;
    lookup::ConfigureStore(connection, dir.programDir());
    TADOQuery query("ADOQuery1", connection);
    for (const char* key : {"2011-02-10", "2011-02-11", "2011-02-09", "2011-02-10"})
      lookup::ReadDayEntry(query, key);
    query.SQL.Clear();
    query.SQL.Append("select * from hdrl where nosuch='1';");
    EXPECT_THROW(query.Open(), DatabaseError);
  }
  EXPECT_EQ(ReadBytes(dir.dataFile()), before);
  EXPECT_EQ(std::filesystem::last_write_time(dir.dataFile()), modified);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.dataFile().parent_path()))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"mirvel.dat"});
}

TEST_P(StoreCases, AKeyWithQuotesCannotChangeTheQuery) {
  TempProgramDir dir;
  const Values day = Day("2011-02-10");
  GetParam().write(dir.dataFile(), Table(kColumns, {Day("2011-02-09"), day}));
  const std::string before = ReadBytes(dir.dataFile());
  TADOConnection connection;
  lookup::ConfigureStore(connection, dir.programDir());
  TADOQuery query("ADOQuery1", connection);
  for (const std::string key : {"x' or '1'='1", "x' or gn<>'", "2011-02-10' --",
                                "'; drop table hdrl; --", "'", "2011-02-1_", "2011-02-1%"}) {
    SCOPED_TRACE(key);
    try {
      EXPECT_EQ(lookup::ReadDayEntry(query, key), TDayEntry{})
          << "a key with a quote or a wildcard matched a row";
    } catch (const DatabaseError&) {
      // Refusing the text is as good as finding nothing.
    }
  }
  EXPECT_EQ(lookup::ReadDayEntry(query, "2011-02-10"), Entry(day));
  EXPECT_EQ(ReadBytes(dir.dataFile()), before);
}

}  // namespace
}  // namespace mirvel::testing
