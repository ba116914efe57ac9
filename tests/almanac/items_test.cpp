// The fixed items that follow from a day's stem-branch and month branch,
// checked against the rules, the rhymes and the book's month tables.
#include "almanac/items.h"
#include "almanac/format.h"
#include "almanac/pillars.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace mirvel::almanac;
using namespace std::chrono;

namespace {

StemBranch pair(std::string_view text) {
  for (int i = 0; i < 60; ++i) {
    if (stemBranchText(StemBranch(i)) == text) return StemBranch(i);
  }
  ADD_FAILURE() << "no stem-branch " << text;
  return {};
}

Branch branch(std::string_view text) {
  for (int i = 0; i < 12; ++i) {
    if (Branch(i).name() == text) return Branch(i);
  }
  ADD_FAILURE() << "no branch " << text;
  return {};
}

std::vector<std::vector<std::string>> readTsv(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot open " << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(file, line);  // header
  while (std::getline(file, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

const std::string kBookDir = std::string(MIRVEL_TESTDATA_DIR) + "/xieji-bianfang-shu";

}  // namespace

TEST(DayPillar, RunsInTheSixtyDayCycleFromKnownDays) {
  struct Case {
    sys_days day;
    const char* pillar;
  };
  const Case cases[] = {
      {1949y / October / 1, "甲子"}, {2011y / February / 10, "丙申"}, {1900y / January / 1, "甲戌"},
      {2000y / January / 1, "戊午"}, {2100y / December / 31, "丁未"}, {1970y / January / 1, "辛巳"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stemBranchText(dayPillar(c.day)), c.pillar) << isoDateText(c.day);
}

TEST(YearAndMonthPillars, FollowTheCycleAndTheTigerRhyme) {
  EXPECT_EQ(stemBranchText(yearPillar(1984)), "甲子");
  EXPECT_EQ(stemBranchText(yearPillar(2011)), "辛卯");
  EXPECT_EQ(stemBranchText(yearPillar(1900)), "庚子");
  EXPECT_EQ(stemBranchText(yearPillar(2100)), "庚申");
  struct Case {
    int year;
    const char* month;
    const char* pillar;
  };
  // 甲己之年丙作首, 乙庚之岁戊为头, 丙辛必定寻庚起, 丁壬壬位顺行流, 戊癸甲寅之上求.
  const Case cases[] = {
      {1984, "寅", "丙寅"}, {1989, "寅", "丙寅"}, {1985, "寅", "戊寅"}, {2011, "寅", "庚寅"},
      {1987, "寅", "壬寅"}, {1988, "寅", "甲寅"}, {2011, "卯", "辛卯"}, {2021, "亥", "己亥"},
      {2021, "子", "庚子"}, {2010, "丑", "己丑"}, {2019, "丑", "丁丑"}, {1993, "子", "甲子"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stemBranchText(monthPillar(yearPillar(c.year), branch(c.month))), c.pillar)
        << c.year << c.month;
  }
}

TEST(DayOfficer, AgreesWithEveryDayOfTheBooksMonthTables) {
  // Traditional forms of the officers as printed in the month tables.
  const std::map<std::string, std::string> simplified{
      {"建", "建"}, {"除", "除"}, {"滿", "满"}, {"平", "平"}, {"定", "定"},
      {"執", "执"}, {"破", "破"}, {"危", "危"}, {"成", "成"}, {"收", "收"},
      {"収", "收"}, {"開", "开"}, {"閉", "闭"}};
  const auto rows = readTsv(kBookDir + "/yuebiao-day-headers.tsv");
  ASSERT_GT(rows.size(), 700u);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 7u);
    const DayOfficer officer = DayOfficer::of(branch(row[1]), pair(row[2]).branch());
    EXPECT_EQ(officer.name(), simplified.at(row[6])) << row[1] << " month, day " << row[2];
  }
}

TEST(DayOfficer, RepeatsOnTheDayAMonthBegins) {
  // On a sectional term's day the month branch moves on by one together with
  // the day branch, so the day before's officer comes again.
  for (int month = 0; month < 12; ++month) {
    for (int day = 0; day < 12; ++day) {
      const DayOfficer before = DayOfficer::of(Branch(month), Branch(day));
      EXPECT_EQ(DayOfficer::of(Branch(month).next(), Branch(day).next()), before);
      EXPECT_EQ(DayOfficer::of(Branch(month), Branch(day).next()), before.next());
    }
  }
  EXPECT_EQ(DayOfficer::of(branch("寅"), branch("申")), DayOfficer::destroy());
  EXPECT_EQ(DayOfficer::of(branch("寅"), branch("寅")), DayOfficer::establish());
}

TEST(SoundElement, HasTheElementOfTheBooksSoundElementForEveryDay) {
  // The book's names differ in wording from the almanac's (砂石金, 井泉水, 路傍土),
  // never in the element, the last character.
  const auto rows = readTsv(kBookDir + "/yuebiao-day-headers.tsv");
  for (const auto& row : rows) {
    const std::string name(SoundElement::of(pair(row[2])).name());
    EXPECT_EQ(name.substr(name.size() - 3), row[4].substr(row[4].size() - 3))
        << row[2] << " " << row[4];
  }
  struct Case {
    const char* day;
    const char* sound;
  };
  const Case cases[] = {{"甲子", "海中金"}, {"乙丑", "海中金"}, {"丙申", "山下火"},
                        {"甲午", "沙中金"}, {"甲申", "泉中水"}, {"庚午", "路旁土"},
                        {"癸亥", "大海水"}, {"丙辰", "沙中土"}};
  for (const Case& c : cases) EXPECT_EQ(SoundElement::of(pair(c.day)).name(), c.sound) << c.day;
}

TEST(Clash, OppositeBranchOvercomeStemAndShaOfEachTriad) {
  struct Case {
    const char* day;
    const char* text;
  };
  const Case cases[] = {
      {"丙申", "冲虎(庚寅)煞南"}, {"甲子", "冲马(戊午)煞南"}, {"戊辰", "冲狗(壬戌)煞南"},  // 申子辰
      {"己丑", "冲羊(癸未)煞东"}, {"辛巳", "冲猪(乙亥)煞东"}, {"癸酉", "冲兔(丁卯)煞东"},  // 巳酉丑
      {"庚寅", "冲猴(甲申)煞北"}, {"壬午", "冲鼠(丙子)煞北"}, {"甲戌", "冲龙(戊辰)煞北"},  // 寅午戌
      {"丁卯", "冲鸡(辛酉)煞西"}, {"乙未", "冲牛(己丑)煞西"}, {"癸亥", "冲蛇(丁巳)煞西"},  // 亥卯未
  };
  for (const Case& c : cases) EXPECT_EQ(clashText(clashOf(pair(c.day))), c.text) << c.day;
  for (int i = 0; i < 60; ++i) {
    const StemBranch day(i);
    const StemBranch opponent = clashOf(day).opponent;
    EXPECT_EQ(opponent.branch(), day.branch().opposite());
    EXPECT_EQ(opponent.stem().yang(), day.stem().yang());
    EXPECT_EQ(day.stem().element().overcomes(), opponent.stem().element());
  }
}

TEST(FetalGod, JoinsTheStemAndBranchPartsOfTheRhyme) {
  // 甲己门, 乙庚碓磨, 丙辛厨灶, 丁壬仓库, 戊癸房床; 子午碓, 丑未厕, 寅申炉, 卯酉门, 辰戌栖, 巳亥床.
  const char* const stemPart[] = {"门", "碓磨", "厨灶", "仓库", "房床"};
  const char* const branchPart[] = {"碓", "厕", "炉", "门", "栖", "床"};
  for (int i = 0; i < 60; ++i) {
    const StemBranch day(i);
    const std::string place(fetalGodOf(day).place);
    const std::string direction(fetalGodOf(day).direction);
    EXPECT_NE(place.find(stemPart[day.stem().index() % 5]), std::string::npos)
        << stemBranchText(day) << place;
    EXPECT_NE(place.find(branchPart[day.branch().index() % 6]), std::string::npos)
        << stemBranchText(day) << place;
    EXPECT_EQ(place.size(), 9u) << stemBranchText(day);
    EXPECT_TRUE(direction.starts_with("外") || direction.starts_with("房内"))
        << stemBranchText(day);
  }
  struct Case {
    const char* day;
    const char* text;
  };
  // Rows of the traditional table, where the roaming god turns (卷三: 癸巳 enters the room, 己酉
  // leaves it).
  const Case cases[] = {
      {"丙申", "厨灶炉 房内北"}, {"甲子", "占门碓 外东南"}, {"壬辰", "仓库栖 外正北"},
      {"癸巳", "占房床 房内北"}, {"戊戌", "房床栖 房内中"}, {"庚子", "占碓磨 房内南"},
      {"癸卯", "房床门 房内西"}, {"甲辰", "占门栖 房内东"}, {"戊申", "房床炉 房内中"},
      {"己酉", "占大门 外东北"}, {"乙卯", "碓磨门 外正东"}, {"庚申", "碓磨炉 外东南"},
      {"丙寅", "厨灶炉 外正南"}, {"辛未", "厨灶厕 外西南"}, {"丁丑", "仓库厕 外正西"},
      {"壬午", "仓库碓 外西北"},
  };
  for (const Case& c : cases) EXPECT_EQ(fetalGodText(fetalGodOf(pair(c.day))), c.text) << c.day;
}

TEST(Pengzu, EachSayingBeginsWithItsStemOrBranch) {
  for (int i = 0; i < 60; ++i) {
    const StemBranch day(i);
    const PengzuTaboos taboos = pengzuTaboosOf(day);
    EXPECT_EQ(taboos.stemSaying.substr(0, 6), std::string(day.stem().name()) + "不");
    EXPECT_EQ(taboos.branchSaying.substr(0, 6), std::string(day.branch().name()) + "不");
    EXPECT_EQ(taboos.stemSaying.size(), 24u);
    EXPECT_EQ(taboos.branchSaying.size(), 24u);
  }
  EXPECT_EQ(pengzuText(pengzuTaboosOf(pair("丙申"))), "丙不修灶必见灾殃 申不安床鬼祟入房");
  EXPECT_EQ(pengzuText(pengzuTaboosOf(pair("癸亥"))), "癸不词讼理弱敌强 亥不嫁娶不利新郎");
}

TEST(ColumnTexts, LunarDatesDatesAndPillars) {
  struct Case {
    LunarDate date;
    const char* text;
  };
  const Case cases[] = {
      {{2011, 1, false, 8}, "二〇一一年正月初八"},   {{2020, 4, true, 1}, "二〇二〇年闰四月初一"},
      {{2020, 4, true, 29}, "二〇二〇年闰四月廿九"}, {{1900, 12, false, 20}, "一九〇〇年腊月二十"},
      {{2100, 11, false, 30}, "二一〇〇年冬月三十"}, {{2023, 2, true, 10}, "二〇二三年闰二月初十"},
      {{2000, 10, false, 11}, "二〇〇〇年十月十一"}, {{1999, 9, false, 19}, "一九九九年九月十九"},
  };
  for (const Case& c : cases) EXPECT_EQ(lunarDateText(c.date), c.text);
  EXPECT_THROW(lunarDateText({2011, 13, false, 1}), std::invalid_argument);
  EXPECT_THROW(lunarDateText({2011, 1, false, 31}), std::invalid_argument);

  EXPECT_EQ(isoDateText(sys_days{1900y / January / 1}), "1900-01-01");
  EXPECT_EQ(isoDateText(sys_days{2011y / February / 10}), "2011-02-10");
  EXPECT_EQ(isoDateText(sys_days{2100y / December / 31}), "2100-12-31");
  EXPECT_EQ(pillarsText({pair("辛卯"), pair("庚寅"), pair("丙申")}), "辛卯年 庚寅月 丙申日");
  EXPECT_EQ(elementAndOfficerText(pair("丙申"), DayOfficer::destroy()), "山下火 破执位");
}
