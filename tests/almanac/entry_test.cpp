// Whole day entries on the days where the calendar turns: a sectional term
// (the month pillar changes, the officer repeats), 立春 against 正月初一 (the
// year pillar follows 立春), leap months and the day names 二十, 廿一, 三十.
#include "almanac/entry.h"
#include "almanac/format.h"
#include "almanac/pillars.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace mirvel::almanac;
using namespace std::chrono;

TEST(DayEntry, TheExampleDayInFull) {
  const DayEntry entry = entryOf(sys_days{2011y / February / 10});
  EXPECT_EQ(entry.gn, "2011-02-10");
  EXPECT_EQ(entry.nn, "二〇一一年正月初八");
  EXPECT_EQ(entry.wuhang, "山下火 破执位");
  EXPECT_EQ(entry.cong, "冲虎(庚寅)煞南");
  EXPECT_EQ(entry.tszf, "厨灶炉 房内北");
  EXPECT_EQ(entry.suici, "辛卯年 庚寅月 丙申日");
  EXPECT_EQ(entry.pzbj, "丙不修灶必见灾殃 申不安床鬼祟入房");
}

struct TurningDay {
  sys_days day;
  const char* why;
  const char* nn;
  const char* wuhang;
  const char* suici;
};

// Term days from the published tables (Beijing time): 立春 2011-02-04,
// 惊蛰 2011-03-06, 立春 2020-02-04, 大雪 2021-12-07, 小寒 2020-01-06.
// Day pillars counted from 1949-10-01 甲子.
const TurningDay kTurningDays[] = {
    {2011y / February / 3, "正月初一 before 立春: still the old year", "二〇一一年正月初一",
     "霹雳火 建执位", "庚寅年 己丑月 己丑日"},
    {2011y / February / 4, "立春: new year and month, 建 repeats", "二〇一一年正月初二",
     "松柏木 建执位", "辛卯年 庚寅月 庚寅日"},
    {2011y / February / 5, "the day after 立春", "二〇一一年正月初三", "松柏木 除执位",
     "辛卯年 庚寅月 辛卯日"},
    {2011y / March / 5, "the day before 惊蛰", "二〇一一年二月初一", "天上火 执执位",
     "辛卯年 庚寅月 己未日"},
    {2011y / March / 6, "惊蛰: 卯 month, 执 repeats", "二〇一一年二月初二", "石榴木 执执位",
     "辛卯年 辛卯月 庚申日"},
    {2020y / January / 25, "正月初一 in the 丑 month of the old year", "二〇二〇年正月初一",
     "炉中火 满执位", "己亥年 丁丑月 丁卯日"},
    {2020y / February / 3, "the day before 立春", "二〇二〇年正月初十", "涧下水 闭执位",
     "己亥年 丁丑月 丙子日"},
    {2020y / February / 4, "立春: 闭 repeats", "二〇二〇年正月十一", "涧下水 闭执位",
     "庚子年 戊寅月 丁丑日"},
    {2021y / December / 6, "the day before 大雪", "二〇二一年冬月初三", "霹雳火 除执位",
     "辛丑年 己亥月 戊子日"},
    {2021y / December / 7, "大雪: 子 month, 除 repeats", "二〇二一年冬月初四", "霹雳火 除执位",
     "辛丑年 庚子月 己丑日"},
    {2011y / February / 22, "day name 二十", "二〇一一年正月二十", "大驿土 破执位",
     "辛卯年 庚寅月 戊申日"},
    {2011y / February / 23, "day name 廿一", "二〇一一年正月廿一", "大驿土 危执位",
     "辛卯年 庚寅月 己酉日"},
    {2020y / May / 22, "day name 三十, before a leap month", "二〇二〇年四月三十", "海中金 成执位",
     "庚子年 辛巳月 乙丑日"},
    {2020y / May / 23, "the first day of a leap month", "二〇二〇年闰四月初一", "炉中火 收执位",
     "庚子年 辛巳月 丙寅日"},
    {2020y / June / 20, "the last day of a leap month", "二〇二〇年闰四月廿九", "沙中金 建执位",
     "庚子年 壬午月 甲午日"},
    {2020y / June / 21, "the month after a leap month", "二〇二〇年五月初一", "沙中金 除执位",
     "庚子年 壬午月 乙未日"},
    {2023y / March / 22, "闰二月初一", "二〇二三年闰二月初一", "城头土 建执位",
     "癸卯年 乙卯月 己卯日"},
    // 1914-1928 in Beijing local mean time: 大雪 1917 and 白露 1927 fall a day
    // earlier than in UTC+8, and the new month begins with them.
    {1917y / December / 7, "大雪 in local mean time: 危 repeats", "一九一七年十月廿三",
     "杨柳木 危执位", "丁巳年 壬子月 癸未日"},
    {1927y / September / 8, "白露 in local mean time: 成 repeats", "一九二七年八月十三",
     "覆灯火 成执位", "丁卯年 己酉月 乙巳日"},
    // Knife-edge new moons fixed by the almanac's conventions; the months hold 霜降 and 处暑.
    {2057y / September / 29, "new moon at midnight, month begins here", "二〇五七年九月初一",
     "霹雳火 定执位", "丁丑年 己酉月 己丑日"},
    {2097y / August / 7, "new moon at midnight, month begins here", "二〇九七年七月初一",
     "炉中火 破执位", "丁巳年 戊申月 丙寅日"},
};

TEST(DayEntry, DaysWhereTheCalendarTurns) {
  for (const TurningDay& c : kTurningDays) {
    const DayEntry entry = entryOf(c.day);
    EXPECT_EQ(entry.gn, isoDateText(c.day));
    EXPECT_EQ(entry.nn, c.nn) << entry.gn << ": " << c.why;
    EXPECT_EQ(entry.wuhang, c.wuhang) << entry.gn << ": " << c.why;
    EXPECT_EQ(entry.suici, c.suici) << entry.gn << ": " << c.why;
  }
}

TEST(DayEntry, TheFirstDaysOf1900LieInThe子MonthOf1899) {
  const AlmanacMonth month = almanacMonthOf(sys_days{1900y / January / 1});
  EXPECT_EQ(month.year, 1899);
  EXPECT_EQ(month.term, SolarTerm(22));
  EXPECT_EQ(year_month_day{month.start}.year(), 1899y);
  EXPECT_EQ(entryOf(sys_days{1900y / January / 1}).suici, "己亥年 丙子月 甲戌日");
}

TEST(DayEntry, TheOfficerRepeatsOnEverySectionalTermDayAndOnlyThere) {
  int termDays = 0;
  for (sys_days day = 1900y / January / 2; day <= sys_days{2100y / December / 31}; day += days{1}) {
    const AlmanacMonth month = almanacMonthOf(day);
    const AlmanacMonth before = almanacMonthOf(day - days{1});
    const DayOfficer officer = DayOfficer::of(month.branch(), dayPillar(day).branch());
    const DayOfficer previous = DayOfficer::of(before.branch(), dayPillar(day - days{1}).branch());
    const bool termDay = month.start == day;
    termDays += termDay ? 1 : 0;
    ASSERT_EQ(officer == previous, termDay) << isoDateText(day);
    ASSERT_EQ(month.branch() == before.branch(), !termDay) << isoDateText(day);
    if (termDay) {
      ASSERT_EQ(month.branch(), before.branch().next()) << isoDateText(day);
    }
  }
  EXPECT_EQ(termDays, 201 * 12);
}

TEST(DayEntry, RefusesDaysOutsideTheCalendar) {
  EXPECT_THROW(entryOf(sys_days{1899y / December / 31}), std::out_of_range);
  EXPECT_THROW(entryOf(sys_days{2101y / January / 1}), std::out_of_range);
}
