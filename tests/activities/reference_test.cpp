// The day's 宜 and 忌 beside a second opinion: the lunar-javascript library
// (pinned in package.json), run as a black box through its public interface
// (getDayYi, getDayJi) by reference_activities.mjs. Its activities are modern
// folk words, not the book's sixty; the two are compared only on the names
// both use, and the agreement is printed as figures, not held to a mark.
#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/activity.h"
#include "almanac/day_lists.h"
#include "command_output.h"

namespace mirvel::almanac {
namespace {

using namespace std::chrono;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) out.push_back(item);
  return out;
}

std::set<std::string> wordsOf(const std::string& column) {
  std::set<std::string> out;
  for (const std::string& w : split(column, ' '))
    if (!w.empty()) out.insert(w);
  return out;
}

std::vector<std::string> referenceLines() {
  const std::string command = std::string("\"") + MIRVEL_NODE + "\" \"" + MIRVEL_SOURCE_DIR +
                              "/tests/activities/reference_activities.mjs\" 1900-01-01 2100-12-31";
  return split(
      mirvel::testing::commandOutput(command, "did scripts/test run `npm ci` in tests/activities?"),
      '\n');
}

// How one name fared over the days: in which column each side put it.
struct Tally {
  int bothSuitable = 0, bothAvoid = 0;                           // the same column
  int oursSuitableTheirsAvoid = 0, oursAvoidTheirsSuitable = 0;  // opposite columns
  int oursOnly = 0, theirsOnly = 0;  // one side lists it, the other not at all
  int listed() const {
    return bothSuitable + bothAvoid + oursSuitableTheirsAvoid + oursAvoidTheirsSuitable + oursOnly +
           theirsOnly;
  }
};

TEST(AgainstLunarJavascript, ActivitiesOnTheNamesBothUse) {
  const std::vector<std::string> lines = referenceLines();
  std::set<std::string> ours(kActivityNames.begin(), kActivityNames.end());
  std::set<std::string> theirs;
  struct Row {
    Day day;
    std::set<std::string> yi, ji;
    bool jiAll;
  };
  std::vector<Row> rows;
  Day expected = sys_days{year{1900} / January / 1};
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const std::vector<std::string> f = split(line, '\t');
    ASSERT_GE(f.size(), 2U) << line;
    Row r{expected, wordsOf(f[1]), wordsOf(f.size() > 2 ? f[2] : ""), false};
    r.jiAll = r.ji.count("诸事不宜") > 0;
    r.yi.erase("诸事不宜");
    r.ji.erase("诸事不宜");
    theirs.insert(r.yi.begin(), r.yi.end());
    theirs.insert(r.ji.begin(), r.ji.end());
    rows.push_back(std::move(r));
    expected += days{1};
  }
  ASSERT_EQ(rows.size(), 73414U);

  std::vector<std::string> shared;
  for (const std::string& name : theirs)
    if (ours.count(name)) shared.push_back(name);

  std::map<std::string, Tally> tally;
  Tally all;
  for (const Row& r : rows) {
    const DayLists lists = dayLists(r.day);
    const std::set<std::string> yi = wordsOf(lists.suitable == "诸事不宜" ? "" : lists.suitable);
    const bool jiAll = lists.avoid == "诸事不宜";
    const std::set<std::string> ji = wordsOf(jiAll || lists.avoid == "诸事不忌" ? "" : lists.avoid);
    for (const std::string& name : shared) {
      const bool oy = yi.count(name) > 0, oj = jiAll || ji.count(name) > 0;
      const bool ty = r.yi.count(name) > 0, tj = r.jiAll || r.ji.count(name) > 0;
      Tally& t = tally[name];
      for (Tally* x : {&t, &all}) {
        if (oy && ty)
          ++x->bothSuitable;
        else if (oj && tj)
          ++x->bothAvoid;
        else if (oy && tj)
          ++x->oursSuitableTheirsAvoid;
        else if (oj && ty)
          ++x->oursAvoidTheirsSuitable;
        else if (oy || oj)
          ++x->oursOnly;
        else if (ty || tj)
          ++x->theirsOnly;
      }
    }
  }

  auto percent = [](int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; };
  std::cout << std::fixed << std::setprecision(1);
  std::cout << "days " << rows.size() << "; names both use: " << shared.size() << " of our "
            << ours.size() << " and the library's " << theirs.size() << "\n";
  std::cout << "name  same-column%  opposite%  ours-only%  theirs-only%  (of day-name pairs listed "
               "by either)\n";
  for (const std::string& name : shared) {
    const Tally& t = tally[name];
    std::cout << "  " << name << "  " << percent(t.bothSuitable + t.bothAvoid, t.listed()) << "  "
              << percent(t.oursSuitableTheirsAvoid + t.oursAvoidTheirsSuitable, t.listed()) << "  "
              << percent(t.oursOnly, t.listed()) << "  " << percent(t.theirsOnly, t.listed())
              << "\n";
  }
  std::cout << "all: same column " << percent(all.bothSuitable + all.bothAvoid, all.listed())
            << "% (both 宜 " << all.bothSuitable << ", both 忌 " << all.bothAvoid << "), opposite "
            << percent(all.oursSuitableTheirsAvoid + all.oursAvoidTheirsSuitable, all.listed())
            << "% (ours 宜 theirs 忌 " << all.oursSuitableTheirsAvoid << ", ours 忌 theirs 宜 "
            << all.oursAvoidTheirsSuitable << "), ours only " << percent(all.oursOnly, all.listed())
            << "%, theirs only " << percent(all.theirsOnly, all.listed()) << "%\n";
  const int both =
      all.bothSuitable + all.bothAvoid + all.oursSuitableTheirsAvoid + all.oursAvoidTheirsSuitable;
  std::cout << "where both list a name: same column "
            << percent(all.bothSuitable + all.bothAvoid, both) << "% of " << both
            << " day-name pairs\n";
  // The library writes a good part of the book's sixty under the same names.
  EXPECT_GE(shared.size(), 20U);
  EXPECT_GT(all.listed(), 0);
}

}  // namespace
}  // namespace mirvel::almanac
