// The Chinese lunisolar calendar on civil days: the day each solar term
// falls on and the lunar date of each day, in China's civil time of the year.
//
// The astronomy (instants of terms and new moons) lives in astronomy.h; this
// is the calendar built from it, day-level, with the official corrections
// applied. Everything here is valid for the Gregorian years kFirstYear ..
// kLastYear.
#pragma once

#include <chrono>
#include <optional>

#include "almanac/cycle.h"

namespace mirvel::almanac {

using Day = std::chrono::sys_days;

inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;

struct LunarDate {
  int year = 0;       // the Gregorian year in which this lunar year's 正月初一 falls
  int month = 0;      // 1 (正月) … 12 (腊月)
  bool leap = false;  // a leap month, numbered like the month before it
  int day = 0;        // 1 (初一) … 30 (三十)
  friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

// The civil day (China's civil time of that year) on which `term` of the
// Gregorian year `year` falls. Throws std::out_of_range outside the supported years.
Day termDay(int year, SolarTerm term);

// The lunar date of a civil day. Throws std::out_of_range outside the supported years.
LunarDate lunarDate(Day day);

// The number of days (29 or 30) of the lunar month that holds `day`.
// Throws std::out_of_range outside the supported years.
int lunarMonthLength(Day day);

// The solar term that falls on `day`, if one does. Throws std::out_of_range
// outside the supported years.
std::optional<SolarTerm> termOn(Day day);

// A solar term and the civil day it falls on.
struct TermDay {
  SolarTerm term;
  Day day;
  friend bool operator==(const TermDay&, const TermDay&) = default;
};

// The sectional term (节) on or before `day`: the one that began the almanac
// month (月建) of the day, its branch `term.monthBranch()`. For 1900-01-01 it is
// 大雪 of 1899. Throws std::out_of_range outside the supported years.
TermDay lastSectionalTerm(Day day);

}  // namespace mirvel::almanac
