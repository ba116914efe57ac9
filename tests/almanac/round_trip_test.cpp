// A year written by the generator and read back through the program's own
// store, day by day: what the program shows is the engine's entry of the day.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "almanac/entry.h"
#include "almanac_file.h"
#include "lookup/day_lookup.h"
#include "platform/data/database.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// A program folder with its data folder, removed at the end of the test.
class ProgramDir {
 public:
  ProgramDir() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("mirvel-round-trip-" + std::to_string(random()));
    fs::create_directories(path_ / "data");
  }
  ~ProgramDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path dataFile() const { return path_ / "data" / "mirvel.dat"; }
  std::string programDir() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

void expectSameEntry(const mirvel::lookup::TDayEntry& read, const mirvel::almanac::DayEntry& built,
                     const std::string& key) {
  EXPECT_EQ(read.gn, built.gn) << key;
  EXPECT_EQ(read.nn, built.nn) << key;
  EXPECT_EQ(read.wuhang, built.wuhang) << key;
  EXPECT_EQ(read.cong, built.cong) << key;
  EXPECT_EQ(read.tszf, built.tszf) << key;
  EXPECT_EQ(read.suici, built.suici) << key;
  EXPECT_EQ(read.pzbj, built.pzbj) << key;
  EXPECT_EQ(read.xsyq, built.xsyq) << key;
  EXPECT_EQ(read.jsyq, built.jsyq) << key;
  EXPECT_EQ(read.yi, built.yi) << key;
  EXPECT_EQ(read.ji, built.ji) << key;
}

// 1928, the last year on Beijing local mean time, and 2024, a leap year with a
// 诸事皆忌 day (05-04): every day read back equals the engine's entry.
TEST(RoundTrip, EveryDayOfAYearReadsBackAsTheEngineWroteIt) {
  for (const int y : {1928, 2024}) {
    ProgramDir dir;
    const auto summary = mirvel::tools::writeAlmanacFile(dir.dataFile(), y, y);
    EXPECT_EQ(summary.days, year{y}.is_leap() ? 366 : 365);
    mirvel::platform::TADOConnection connection;
    mirvel::lookup::ConfigureStore(connection, dir.programDir());
    mirvel::platform::TADOQuery query{"ADOQuery1", connection};
    int days = 0;
    for (sys_days d = year{y} / January / 1; d <= sys_days{year{y} / December / 31};
         d += std::chrono::days{1}) {
      const std::string key = mirvel::lookup::DayKey(year_month_day{d});
      expectSameEntry(mirvel::lookup::ReadDayEntry(query, key), mirvel::almanac::entryOf(d), key);
      ++days;
    }
    EXPECT_EQ(days, summary.days);
    // A day outside the written year is not in the file: eleven empty values.
    EXPECT_EQ(mirvel::lookup::ReadDayEntry(query, std::to_string(y + 1) + "-01-01"),
              mirvel::lookup::TDayEntry{});
  }
}

}  // namespace
