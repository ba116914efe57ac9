// The sexagenary pillars of a day: its year, its almanac month (月建) and the
// day itself, and the almanac month a day lies in.
//
// The day runs in the sixty-day cycle without break. The almanac month begins
// on the day of a sectional term (节) and its branch is the term's; the year
// changes on the day of 立春. Term days come from calendar.h.
#pragma once

#include "almanac/calendar.h"
#include "almanac/cycle.h"

namespace mirvel::almanac {

// The day's place in the sixty-day cycle (1949-10-01 甲子, 2011-02-10 丙申).
StemBranch dayPillar(Day day);

// The stem-branch of an almanac year, numbered by the Gregorian year in which
// its 立春 falls (1984 甲子).
constexpr StemBranch yearPillar(int almanacYear) { return StemBranch(almanacYear - 1984); }

// 五虎遁 (甲己之年丙作首, 乙庚之岁戊为头, 丙辛必定寻庚起, 丁壬壬位顺行流,
// 若问戊癸何方发, 甲寅之上好追求): the stem of a year's 寅 month, by year stem mod 5.
inline constexpr std::array<Stem, 5> kTigerMonthStem = stemSequence("丙戊庚壬甲");

// The month pillar of the month with branch `month` in the almanac year `year`
// (寅 is its first month, 丑 its last).
constexpr StemBranch monthPillar(StemBranch year, Branch month) {
  const int fromTiger = static_cast<int>(monthOfYear(month));
  const Stem stem =
      kTigerMonthStem[static_cast<std::size_t>(year.stem().index() % 5)].next(fromTiger);
  return StemBranch::of(stem, month);
}

// The almanac month a day lies in.
struct AlmanacMonth {
  int year = 0;    // the almanac year: the Gregorian year of the 立春 that began it
  SolarTerm term;  // the sectional term that began the month
  Day start;       // the day of that term, the month's first day
  Branch branch() const { return term.monthBranch(); }
};

// Throws std::out_of_range outside the days the calendar supports.
AlmanacMonth almanacMonthOf(Day day);

struct Pillars {
  StemBranch year;
  StemBranch month;
  StemBranch day;
  friend constexpr bool operator==(const Pillars&, const Pillars&) = default;
};

// Throws std::out_of_range outside the days the calendar supports.
Pillars pillarsOf(Day day);

}  // namespace mirvel::almanac
