// Invariants of the day's lists over every day of 1900-2100.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/activity.h"
#include "almanac/activity_judge.h"
#include "almanac/day_lists.h"
#include "almanac/spirit_placement.h"

namespace mirvel::almanac {
namespace {

using namespace std::chrono;

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The affairs of a yi or ji column, checking each word and the order.
ActivitySet affairsOf(const std::string& column, const std::string& where) {
  ActivitySet set;
  int last = -1;
  for (const std::string& w : words(column)) {
    const Activity a = activityNamed(w);  // throws for a word outside the sixty
    EXPECT_GT(static_cast<int>(a), last) << where << ": out of order: " << column;
    last = static_cast<int>(a);
    set.insert(a);
  }
  return set;
}

// The key of everything the judgement reads.
struct Key {
  std::vector<bool> spirits;
  int month, day;
  bool afterPrincipal;
  auto operator<=>(const Key&) const = default;
};

TEST(WholeRange, ListsAreWellFormedAndFollowTheSpiritsAlone) {
  const Day first = sys_days{year{1900} / January / 1};
  const Day last = sys_days{year{2100} / December / 31};
  std::map<Key, DayLists> seen;
  int count = 0, everythingForbidden = 0, nothingForbidden = 0, nothingSuitable = 0;
  for (Day d = first; d <= last; d += days{1}) {
    const std::string where = std::to_string(static_cast<int>(year_month_day{d}.year())) + "-" +
                              std::to_string(static_cast<unsigned>(year_month_day{d}.month())) +
                              "-" + std::to_string(static_cast<unsigned>(year_month_day{d}.day()));
    const DayLists lists = dayLists(d);
    ++count;
    ASSERT_FALSE(lists.suitable.empty()) << where;
    ASSERT_FALSE(lists.avoid.empty()) << where;
    ActivitySet yi, ji;
    if (lists.suitable == "诸事不宜") {
      ++nothingSuitable;
    } else {
      yi = affairsOf(lists.suitable, where);
    }
    if (lists.avoid == "诸事不宜") {
      ++everythingForbidden;
    } else if (lists.avoid == "诸事不忌") {
      ++nothingForbidden;
    } else {
      ji = affairsOf(lists.avoid, where);
    }
    ASSERT_TRUE((yi & ji).empty()) << where << " both 宜 and 忌: " << formatActivities(yi & ji);

    // Two days the judgement cannot tell apart have the same lists.
    const DayFacts facts = factsOf(d);
    const SpiritSet spirits = spiritsOn(facts);
    Key key{std::vector<bool>(kSpiritCount), facts.month.index(), facts.day.index(), false};
    spirits.forEach([&](Spirit s) { key.spirits[static_cast<std::size_t>(s)] = true; });
    const int y = static_cast<int>(year_month_day{d}.year());
    key.afterPrincipal = d >= termDay(y, SolarTerm(2 * (facts.month.index() - 1) + 1));
    const auto [it, fresh] = seen.try_emplace(key, lists);
    if (!fresh) {
      ASSERT_EQ(it->second.suitable, lists.suitable) << where;
      ASSERT_EQ(it->second.avoid, lists.avoid) << where;
      ASSERT_EQ(it->second.auspicious, lists.auspicious) << where;
      ASSERT_EQ(it->second.inauspicious, lists.inauspicious) << where;
    }
  }
  EXPECT_EQ(count, 73414);
  // Figures of the range, for the record.
  std::cout << "days " << count << ", distinct judgement inputs " << seen.size() << ", 忌 诸事不宜 "
            << everythingForbidden << ", 忌 诸事不忌 " << nothingForbidden << ", 宜 诸事不宜 "
            << nothingSuitable << '\n';
  EXPECT_GT(everythingForbidden, 0);
  EXPECT_GT(nothingSuitable, 0);
}

TEST(Explanation, TellsTheSpiritsTheGradeAndTheLists) {
  // 2011-02-10, 寅月丙申: 月破 meets 月德 (卷十 月破 与德合并犹忌之).
  const Day d = sys_days{year{2011} / February / 10};
  const std::string text = explainDay(d);
  const DayLists lists = dayLists(d);
  EXPECT_NE(text.find("2011-02-10"), std::string::npos);
  EXPECT_NE(text.find("月破: 如常例 — 月破 与德合并犹忌之"), std::string::npos) << text;
  EXPECT_NE(text.find("宜: " + lists.suitable + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("忌: " + lists.avoid + "\n"), std::string::npos) << text;
  // 卷十 月破(大耗): one entry, whose 忌 both names carry.
  EXPECT_NE(text.find("  嫁娶: 宜[月德] 忌[月破 大耗] → 忌"), std::string::npos) << text;
}

}  // namespace
}  // namespace mirvel::almanac

namespace mirvel::almanac {
namespace {

// 2024-05-04, 辰月戊辰: 阴阳小会 and 单阴 (卷十 月厌: 三月又为单阴 … 亦诸事皆忌). The
// grade `why` shows is the one that decided the day, not that of 月刑's meeting.
TEST(Explanation, TheGradeIsWhatDecidedTheDay) {
  const std::string text = explainDay(sys_days{year{2024} / May / 4});
  EXPECT_NE(text.find("\n等第: 最下（阴阳小会 诸事皆忌）\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n忌: 诸事不宜\n"), std::string::npos) << text;
}

// Over the whole range the explanation never contradicts the lists: its grade
// names a spirit that forbids everything exactly on the days 忌 prints 诸事不宜,
// and it ends with the day's two lists.
TEST(Explanation, NeverContradictsTheListsOverTheWholeRange) {
  for (Day d = sys_days{year{1900} / January / 1}; d <= sys_days{year{2100} / December / 31};
       d += days{1}) {
    const DayLists lists = dayLists(d);
    const std::string text = explainDay(d);
    const std::size_t at = text.find("\n等第: ");
    ASSERT_NE(at, std::string::npos);
    const std::string grade = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    const bool everything = grade.find("诸事皆忌）") != std::string::npos;
    ASSERT_EQ(everything, lists.avoid == "诸事不宜") << grade << "\n" << text;
    if (everything) {
      ASSERT_TRUE(grade.starts_with("等第: 最下（") || grade.starts_with("等第: 下（")) << text;
    }
    ASSERT_TRUE(text.ends_with("宜: " + lists.suitable + "\n忌: " + lists.avoid + "\n")) << text;
  }
}

}  // namespace
}  // namespace mirvel::almanac

namespace mirvel::almanac {
namespace {

bool hasWord(const std::string& list, std::string_view word) {
  for (const std::string& w : words(list))
    if (w == word) return true;
  return false;
}

// What a perpetual almanac carries, over every day of 1900–2100.
TEST(WholeRange, ThePerpetualAlmanacsReadings) {
  // 卷十 往亡 气往亡 (叶 010-63b): 忌上册进表章 … 捕捉畋猎取鱼, 与德合赦愿并犹忌.
  const ActivitySet wangWang = activitiesIn(
      "上册进表章颁诏诏命公卿招贤宣政事行幸遣使安抚边境选将训兵出师上官赴任临政亲民嫁娶进人口般移"
      "求医疗病捕捉畋猎取鱼");
  int qiWangWangDays = 0, lifted = 0;
  for (Day d = sys_days{year{1900} / January / 1}; d <= sys_days{year{2100} / December / 31};
       d += days{1}) {
    const DayLists lists = dayLists(d);
    const std::string where = std::to_string(d.time_since_epoch().count());
    // 卷十 无禄日, 反支: 月表万年书所不能载, 临时选用.
    for (std::string_view name : {"无禄", "反支", "上朔", "晦日"}) {
      ASSERT_FALSE(hasWord(lists.inauspicious, name)) << where << " " << lists.inauspicious;
      ASSERT_FALSE(hasWord(lists.auspicious, name)) << where;
    }
    const ActivitySet yi =
        lists.suitable == "诸事不宜" ? ActivitySet{} : affairsOf(lists.suitable, where);
    const bool all = lists.avoid == "诸事不宜";
    const ActivitySet ji = all                         ? ActivitySet::all()
                           : lists.avoid == "诸事不忌" ? ActivitySet{}
                                                       : affairsOf(lists.avoid, where);
    // 卷十一: 疗目针刺无宜日与疗病同也鼓铸苫盖无宜日与修造同也.
    for (const auto& [lead, follow] : {std::pair{Activity::seekTreatment, Activity::treatEyes},
                                       std::pair{Activity::seekTreatment, Activity::acupuncture},
                                       std::pair{Activity::construction, Activity::casting},
                                       std::pair{Activity::construction, Activity::thatching}}) {
      if (yi.contains(follow)) {
        ASSERT_TRUE(yi.contains(lead)) << where << " " << lists.suitable;
      }
      if (yi.contains(lead) && !ji.contains(follow)) {
        ASSERT_TRUE(yi.contains(follow)) << where << " " << lists.suitable;
      }
    }
    // …远回乘船渡水无宜日.
    ASSERT_FALSE(yi.contains(Activity::returnFromAfar)) << where;
    ASSERT_FALSE(yi.contains(Activity::crossWater)) << where;
    // Every 气往亡 day forbids 往亡's affairs, unless the write-up rules free the day
    // (德合与赦愿所会之辰诸事不忌).
    if (hasWord(lists.inauspicious, "气往亡")) {
      ++qiWangWangDays;
      if (lists.avoid == "诸事不忌") {
        ++lifted;
        continue;
      }
      ASSERT_EQ(formatActivities(wangWang - ji), "") << where << " 忌 " << lists.avoid;
    }
  }
  EXPECT_GT(qiWangWangDays, 2400);  // twelve a year
  std::cout << "气往亡 days " << qiWangWangDays << ", freed by 德合赦愿 " << lifted << '\n';
}

}  // namespace
}  // namespace mirvel::almanac
