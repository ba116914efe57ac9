// The seven fixed columns of every day of 1900-2100 against an established
// almanac library (lunar-javascript, pinned in package.json), used as a black
// box through dump-fixed-columns.js. Any difference that is not a known one
// below fails; every known one must still occur.
#include "almanac/entry.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_output.h"

using namespace mirvel::almanac;
using namespace std::chrono;

namespace {

// The library dumps the fixed columns gn … pzbj, in the order of the table.
constexpr auto kFixed = std::span(kColumns).first<kFixedColumnCount>();

struct KnownDifference {
  const char* day;
  const char* column;
  const char* reason;
};

// The library places the terms of 1914-1928 in UTC+8; the official calendars
// of those years used Beijing local mean time, UTC+7:45:40, which moves these
// two sectional terms to the day before the library's. On that day we are in
// the new month (new month pillar; the officer repeats), the library in the old.
constexpr std::array<KnownDifference, 4> kKnownDifferences{{
    {"1917-12-07", "suici",
     "大雪 falls on 12-07 in local mean time, 12-08 in UTC+8: 壬子月 starts a day earlier"},
    {"1917-12-07", "wuhang",
     "大雪 falls on 12-07 in local mean time: the officer 危 of 12-06 repeats"},
    {"1927-09-08", "suici",
     "白露 falls on 09-08 in local mean time, 09-09 in UTC+8: 己酉月 starts a day earlier"},
    {"1927-09-08", "wuhang",
     "白露 falls on 09-08 in local mean time: the officer 成 of 09-07 repeats"},
}};
static_assert(kKnownDifferences.size() == 4);

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream fields(line);
  for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
  return cells;
}

// Runs the library's dump and returns its rows; the exit status is checked.
std::vector<std::vector<std::string>> libraryRows() {
  const std::string node = MIRVEL_NODE;
  if (node.empty()) {
    ADD_FAILURE() << "node was not found when the build was configured; install Node.js "
                     "(scripts/install-deps)";
    return {};
  }
  const std::string command = "\"" + node + "\" \"" + MIRVEL_SOURCE_DIR +
                              "/tests/reference/dump-fixed-columns.js\" 1900 2100";
  const mirvel::testing::CommandResult result = mirvel::testing::runCommand(command);
  if (!result.started) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  // Whole lines only: a last line without its newline is left out.
  std::vector<std::vector<std::string>> rows;
  for (std::size_t start = 0, end; (end = result.output.find('\n', start)) != std::string::npos;
       start = end + 1)
    rows.push_back(split(result.output.substr(start, end - start)));
  const int status = result.status;
  EXPECT_EQ(status, 0)
      << command << " failed (see its message above); is tests/reference/node_modules installed "
      << "(npm ci --prefix tests/reference)?";
  return rows;
}

}  // namespace

TEST(Reference, TheSevenFixedColumnsAgreeOnEveryDayOf1900To2100) {
  const auto rows = libraryRows();
  ASSERT_EQ(rows.size(), 73414u) << "the library's dump is incomplete";

  std::map<std::pair<std::string, std::string>, const KnownDifference*> known;
  for (const KnownDifference& difference : kKnownDifferences)
    known[{difference.day, difference.column}] = &difference;
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<std::string> unexpected;

  sys_days day = 1900y / January / 1;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), kFixed.size()) << "malformed row from the library: " << row.front();
    const DayEntry entry = fixedItemsOf(day);
    ASSERT_EQ(entry.gn, row[0]) << "the library's days are out of step";
    for (std::size_t column = 1; column < kFixed.size(); ++column) {
      const std::string& ours = valueOf(entry, kFixed[column].column);
      if (ours == row[column]) continue;
      const std::pair<std::string, std::string> key{row[0], std::string(kFixed[column].key)};
      if (known.contains(key)) {
        seen.insert(key);
        continue;
      }
      unexpected.push_back(row[0] + " " + key.second + ": ours '" + ours + "', library '" +
                           row[column] + "'");
    }
    day += days{1};
  }

  std::ostringstream first;
  for (std::size_t i = 0; i < unexpected.size() && i < 20; ++i)
    first << "  " << unexpected[i] << '\n';
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " unexpected differences; the first:\n"
                                  << first.str();
  for (const KnownDifference& difference : kKnownDifferences) {
    EXPECT_TRUE(seen.contains({difference.day, difference.column}))
        << "known difference no longer occurs: " << difference.day << " " << difference.column
        << " (" << difference.reason << ")";
  }
}
