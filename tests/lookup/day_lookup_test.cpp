// The day lookup: the key of a date, the store's settings and query text, and
// the showing of a day's entry in the result boxes.
#include <locale>
#include <sstream>

#include "almanac/columns.h"
#include "lookup/day_lookup.h"
#include "platform/data/database.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using namespace std::chrono;
using lookup::Column;
using lookup::TDayEntry;
using platform::DatabaseError;
using platform::TADOConnection;
using platform::TADOQuery;

// A locale that writes numbers as "2.011" and months as words: a key formed
// through the global locale would show it.
struct Grouping : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\1"; }
  char do_decimal_point() const override { return ','; }
};

class GlobalLocale {
 public:
  explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
  ~GlobalLocale() { std::locale::global(previous_); }

 private:
  std::locale previous_;
};

TEST(DayKey, FourDigitYearTwoDigitMonthAndDayWhateverTheLocale) {
  struct Case {
    year_month_day date;
    const char* key;
  };
  const Case cases[] = {
      {2011y / February / 10d, "2011-02-10"}, {1900y / January / 1d, "1900-01-01"},
      {2100y / December / 31d, "2100-12-31"}, {2024y / September / 9d, "2024-09-09"},
      {2000y / February / 29d, "2000-02-29"}, {1999y / October / 1d, "1999-10-01"},
      {999y / March / 5d, "0999-03-05"},      {1y / January / 1d, "0001-01-01"},
      {9999y / December / 31d, "9999-12-31"},
  };
  GlobalLocale grouping(std::locale(std::locale::classic(), new Grouping));
  std::ostringstream probe;
  probe << 2011;
  ASSERT_EQ(probe.str(), "2.0.1.1") << "the test locale is not in force";
  for (const auto& c : cases) EXPECT_EQ(lookup::DayKey(c.date), c.key);
}

TEST(DayKey, NoKeyForADateOutsideTheCalendar) {
  for (const auto date : {2011y / February / 29d, 2011y / 13 / 1d, 2011y / April / 31d,
                          year{10000} / 1 / 1d, year{-1} / 1 / 1d}) {
    EXPECT_THROW(lookup::DayKey(date), std::out_of_range);
  }
}

TEST(ConfigureStore, JoinsTheThreePiecesAroundTheProgramDirectoryAndOpensNothing) {
  struct Case {
    const char* programDir;
    const char* settings;
  };
  const Case cases[] = {
      {"D:\\Almanac\\",
       "provider=microsoft.jet.oledb.4.0;password='';user id=admin;data "
       "source=D:\\Almanac\\.\\data\\mirvel.dat;"
       "persist security info=true;jet oledb:database password="},
      {"/opt/mirvel/",
       "provider=microsoft.jet.oledb.4.0;password='';user id=admin;data "
       "source=/opt/mirvel/.\\data\\mirvel.dat;"
       "persist security info=true;jet oledb:database password="},
  };
  for (const auto& c : cases) {
    TADOConnection connection;
    lookup::ConfigureStore(connection, c.programDir);
    EXPECT_EQ(connection.ConnectionString, c.settings);
    EXPECT_FALSE(connection.Connected());
  }
  TADOConnection connection;
  lookup::ConfigureStore(connection, "/opt/mirvel/");
  EXPECT_EQ(connection.DataSourcePath(), std::filesystem::path("/opt/mirvel/data/mirvel.dat"));
}

// Records what is shown, in order.
class RecordingBoxes : public lookup::ResultBoxes {
 public:
  void ShowText(Column column, const std::string& text) override {
    shown.emplace_back(column, text);
  }
  std::vector<std::pair<Column, std::string>> shown;
};

// The keys of hdrl's columns, in the table's order.
const std::vector<std::string> kColumns = [] {
  std::vector<std::string> keys;
  for (const almanac::ColumnInfo& column : almanac::kColumns) keys.emplace_back(column.key);
  return keys;
}();

class Lookup : public ::testing::Test {
 protected:
  void Write(std::vector<std::string> columns = kColumns) {
    FixtureTable table{"hdrl", columns, {}};
    auto& row = table.rows.emplace_back();
    for (const auto& column : columns)
      row.push_back(column == "gn" ? "2011-02-10" : "值 " + column + " ");
    WriteSqliteFixture(dir.dataFile(), table);
    lookup::ConfigureStore(connection, dir.programDir());
  }
  TempProgramDir dir;
  TADOConnection connection;
  TADOQuery query{"ADOQuery1", connection};
  RecordingBoxes boxes;
};

TEST_F(Lookup, ReadDayEntryReplacesTheQueryTextWithTheOneSelectLine) {
  Write();
  query.SQL.Append("some earlier text");
  lookup::ReadDayEntry(query, "2011-02-10");
  EXPECT_EQ(query.SQL.Lines(),
            std::vector<std::string>{"select * from hdrl where gn='2011-02-10';"});
  EXPECT_TRUE(query.Active());
}

TEST_F(Lookup, ShowsEveryValueInItsBoxInTheFixedOrderEachTimeTheDayIsLookedUp) {
  Write();
  lookup::LookupDay(query, 2011y / February / 10d, boxes);
  ASSERT_EQ(boxes.shown.size(), 11u);
  lookup::LookupDay(query, 2011y / February / 10d, boxes);
  const std::vector<std::pair<Column, std::string>> expected = {
      {Column::jsyq, "值 jsyq "}, {Column::xsyq, "值 xsyq "},   {Column::pzbj, "值 pzbj "},
      {Column::tszf, "值 tszf "}, {Column::suici, "值 suici "}, {Column::wuhang, "值 wuhang "},
      {Column::cong, "值 cong "}, {Column::gn, "2011-02-10"},   {Column::nn, "值 nn "},
      {Column::yi, "值 yi "},     {Column::ji, "值 ji "}};
  EXPECT_EQ(std::vector(boxes.shown.begin(), boxes.shown.begin() + 11), expected);
  EXPECT_EQ(std::vector(boxes.shown.begin() + 11, boxes.shown.end()), expected);
}

TEST_F(Lookup, ADayWithoutARowEmptiesAllElevenBoxes) {
  Write();
  lookup::LookupDay(query, 2011y / February / 11d, boxes);
  ASSERT_EQ(boxes.shown.size(), 11u);
  for (const auto& [column, text] : boxes.shown) EXPECT_EQ(text, "") << static_cast<int>(column);
}

TEST_F(Lookup, AFailedLookupShowsNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> columns;  // empty: no file
  };
  const Case cases[] = {
      {"no file", {}},
      {"the last column read is missing",
       {"gn", "nn", "wuhang", "cong", "tszf", "suici", "pzbj", "xsyq", "jsyq", "yi"}},
      {"the first column read is missing",
       {"gn", "nn", "wuhang", "tszf", "suici", "pzbj", "xsyq", "jsyq", "yi", "ji"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramDir own;
    TADOConnection conn;
    TADOQuery q("ADOQuery1", conn);
    if (!c.columns.empty()) {
      FixtureTable table{"hdrl", c.columns, {{}}};
      for (const auto& column : c.columns)
        table.rows[0].push_back(column == "gn" ? "2011-02-10" : column);
      WriteSqliteFixture(own.dataFile(), table);
    }
    lookup::ConfigureStore(conn, own.programDir());
    RecordingBoxes recording;
    EXPECT_THROW(lookup::LookupDay(q, 2011y / February / 10d, recording), DatabaseError);
    EXPECT_TRUE(recording.shown.empty());
  }
}

}  // namespace
}  // namespace mirvel::testing
