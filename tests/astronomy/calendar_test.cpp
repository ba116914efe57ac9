// The calendar on civil days: tricky days from the published tables (Hong Kong
// Observatory, 1901–2100) and the calendar rules, then the rules themselves
// checked on every day of 1900–2100.
#include "almanac/calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace mirvel::almanac;
using namespace std::chrono;

namespace {

std::string iso(Day day) {
  const year_month_day ymd{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

std::string str(const LunarDate& d) {
  return std::to_string(d.year) + "-" + (d.leap ? "闰" : "") + std::to_string(d.month) + "-" +
         std::to_string(d.day);
}

}  // namespace

TEST(LunarDate, TrickyDays) {
  struct Case {
    const char* why;
    Day day;
    LunarDate expected;
  };
  const Case kCases[] = {
      {"first day of the range: 腊月 of lunar 1899", 1900y / 1 / 1, {1899, 12, false, 1}},
      {"lunar new year 1900", 1900y / 1 / 31, {1900, 1, false, 1}},
      {"before 正月初一 the lunar year is the previous one", 2011y / 1 / 20, {2010, 12, false, 17}},
      {"lunar new year 2011", 2011y / 2 / 3, {2011, 1, false, 1}},
      {"二〇一一年正月初八", 2011y / 2 / 10, {2011, 1, false, 8}},
      {"the last day of 四月 2020", 2020y / 5 / 22, {2020, 4, false, 30}},
      {"2020 闰四月 begins", 2020y / 5 / 23, {2020, 4, true, 1}},
      {"2023 闰二月 begins", 2023y / 3 / 22, {2023, 2, true, 1}},
      {"2033: 冬月 holds the winter solstice", 2033y / 11 / 22, {2033, 11, false, 1}},
      {"2033 problem: 闰十一月 begins", 2033y / 12 / 22, {2033, 11, true, 1}},
      {"2033: 腊月 after the leap month", 2034y / 1 / 20, {2033, 12, false, 1}},
      {"lunar new year 2034", 2034y / 2 / 19, {2034, 1, false, 1}},
      {"lunar new year 2100", 2100y / 2 / 9, {2100, 1, false, 1}},
      {"last day of the range", 2100y / 12 / 31, {2100, 12, false, 1}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(str(lunarDate(c.day)), str(c.expected)) << iso(c.day) << ": " << c.why;
  }
}

// The new moon of 2057-09 falls within seconds of midnight; the month begins
// on the 29th (modern ephemerides).
TEST(KnifeEdgeNewMoon, MonthBegins_2057_09_29) {
  EXPECT_EQ(str(lunarDate(2057y / 9 / 29)), str({2057, 9, false, 1}));
  EXPECT_EQ(lunarDate(2057y / 9 / 28).month, 8);
  EXPECT_EQ(lunarDate(2057y / 9 / 28).day, lunarMonthLength(2057y / 9 / 28));
}

// The new moon of 2097-08 falls at 23:59:41 Beijing time (JPL); the month
// begins on the 7th, as the published table has it.
TEST(KnifeEdgeNewMoon, MonthBegins_2097_08_07) {
  EXPECT_EQ(str(lunarDate(2097y / 8 / 7)), str({2097, 7, false, 1}));
  EXPECT_EQ(lunarDate(2097y / 8 / 6).month, 6);
  EXPECT_EQ(lunarDate(2097y / 8 / 6).day, lunarMonthLength(2097y / 8 / 6));
}

TEST(TermDay, OfficialAndKnifeEdgeDays) {
  struct Case {
    const char* why;
    int year;
    int term;  // 0 = 小寒 … 23 = 冬至
    Day day;
  };
  const Case kCases[] = {
      {"小雪: the official day, computed 1912-11-22", 1912, 21, 1912y / 11 / 23},
      {"秋分: the official day, computed 1913-09-23", 1913, 17, 1913y / 9 / 24},
      {"大寒: the official day, computed 23:59:56 on the 20th", 1979, 1, 1979y / 1 / 21},
      {"大雪: 00:00:59 UTC+8 but 23:46:39 local mean time", 1917, 22, 1917y / 12 / 7},
      {"白露: 00:05 UTC+8 but 23:51 local mean time", 1927, 16, 1927y / 9 / 8},
      {"冬至: seconds after midnight", 1951, 23, 1951y / 12 / 23},
      {"冬至: 23:59:09", 2021, 23, 2021y / 12 / 21},
      {"立春", 2011, 2, 2011y / 2 / 4},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(iso(termDay(c.year, SolarTerm(c.term))), iso(c.day)) << c.why;
  }
}

TEST(TermDay, TermOnAndLastSectionalTerm) {
  EXPECT_EQ(termOn(2011y / 2 / 4), SolarTerm::springBegins());
  EXPECT_EQ(termOn(2011y / 2 / 5), std::nullopt);
  const TermDay lichun = lastSectionalTerm(2011y / 2 / 10);
  EXPECT_EQ(lichun.term, SolarTerm::springBegins());
  EXPECT_EQ(iso(lichun.day), "2011-02-04");
  // The term's own day already belongs to the new month.
  EXPECT_EQ(lastSectionalTerm(2011y / 2 / 4).term, SolarTerm::springBegins());
  EXPECT_EQ(lastSectionalTerm(2011y / 2 / 3).term, SolarTerm::minorCold());
  // Early 1900 is in the month begun by 大雪 1899.
  const TermDay daxue = lastSectionalTerm(1900y / 1 / 1);
  EXPECT_EQ(daxue.term, SolarTerm(22));
  EXPECT_EQ(iso(daxue.day), "1899-12-07");
}

TEST(Calendar, OutsideTheSupportedYearsThrows) {
  EXPECT_THROW(termDay(1899, SolarTerm(0)), std::out_of_range);
  EXPECT_THROW(termDay(2101, SolarTerm(0)), std::out_of_range);
  EXPECT_THROW(lunarDate(1899y / 12 / 31), std::out_of_range);
  EXPECT_THROW(lunarDate(2101y / 1 / 1), std::out_of_range);
  EXPECT_THROW(termOn(2101y / 1 / 1), std::out_of_range);
  EXPECT_THROW(lastSectionalTerm(1899y / 12 / 31), std::out_of_range);
  EXPECT_THROW(lunarMonthLength(2101y / 1 / 1), std::out_of_range);
}

// Every day of 1900–2100 against the rules of the calendar.
TEST(Calendar, WholeRangeInvariants) {
  // Terms: 24 a year, in order, 14–17 days apart, and termOn agrees.
  Day previous{};
  int termCount = 0;
  for (int year = kFirstYear; year <= kLastYear; ++year) {
    for (int k = 0; k < SolarTerm::kSize; ++k) {
      const Day day = termDay(year, SolarTerm(k));
      ASSERT_EQ(static_cast<int>(year_month_day{day}.year()), year) << iso(day);
      if (termCount > 0) {
        const auto gap = (day - previous).count();
        ASSERT_GE(gap, 14) << iso(day);
        ASSERT_LE(gap, 17) << iso(day);
      }
      ASSERT_EQ(termOn(day), SolarTerm(k)) << iso(day);
      previous = day;
      ++termCount;
    }
  }
  EXPECT_EQ(termCount, 24 * (kLastYear - kFirstYear + 1));

  // Lunar dates: advance day by day, months of 29 or 30 days, numbered in
  // order, a leap month repeating the number before it and holding no
  // principal term, the year changing on 正月初一.
  const Day first = year{kFirstYear} / 1 / 1, last = year{kLastYear} / 12 / 31;
  LunarDate before = lunarDate(first);
  int leapMonths = 0;
  bool principalInMonth = false;
  int days = 1;
  for (Day day = first + std::chrono::days{1}; day <= last; day += std::chrono::days{1}) {
    const LunarDate date = lunarDate(day);
    const std::optional<SolarTerm> term = termOn(day - std::chrono::days{1});
    principalInMonth = principalInMonth || (term && term->principal());
    ++days;
    if (date.day == 1) {
      ASSERT_TRUE(before.day == 29 || before.day == 30) << iso(day);
      ASSERT_EQ(lunarMonthLength(day - std::chrono::days{1}), before.day) << iso(day);
      if (before.leap) {
        ASSERT_FALSE(principalInMonth) << "leap month before " << iso(day);
      }
      if (date.leap) {
        ASSERT_EQ(date.month, before.month) << iso(day);
        ASSERT_FALSE(before.leap) << iso(day);
        if (date.year >= 1901) ++leapMonths;
      } else {
        ASSERT_EQ(date.month, before.month % 12 + 1) << iso(day);
      }
      const bool newYear = date.month == 1 && !date.leap;
      ASSERT_EQ(date.year, newYear ? static_cast<int>(year_month_day{day}.year()) : before.year)
          << iso(day);
      if (newYear) {
        ASSERT_EQ(date.year, before.year + 1) << iso(day);
      }
      principalInMonth = false;
    } else {
      ASSERT_EQ(date.day, before.day + 1) << iso(day);
      ASSERT_EQ(date.month, before.month) << iso(day);
      ASSERT_EQ(date.leap, before.leap) << iso(day);
      ASSERT_EQ(date.year, before.year) << iso(day);
    }
    // Month 11 holds the winter solstice.
    if (term && *term == SolarTerm::winterSolstice()) {
      const LunarDate solstice = lunarDate(day - std::chrono::days{1});
      ASSERT_EQ(solstice.month, 11) << iso(day);
      ASSERT_FALSE(solstice.leap) << iso(day);
    }
    before = date;
  }
  EXPECT_EQ(days, 73414);
  // 73 leap months in the lunar years 1901–2100.
  EXPECT_EQ(leapMonths, 73);
}
