#include "almanac/pillars.h"

#include <chrono>

namespace mirvel::almanac {
namespace {

using namespace std::chrono;

constexpr Day kJiaZiDay = sys_days{1949y / October / 1};

}  // namespace

StemBranch dayPillar(Day day) {
  return StemBranch(static_cast<int>(((day - kJiaZiDay).count() % 60 + 60) % 60));
}

AlmanacMonth almanacMonthOf(Day day) {
  const TermDay begun = lastSectionalTerm(day);
  // Every sectional term from 立春 to 大雪 falls in the Gregorian year of its
  // almanac year; 小寒 falls in January, still in the almanac year before.
  const int termYear = static_cast<int>(year_month_day{begun.day}.year());
  return {begun.term == SolarTerm::minorCold() ? termYear - 1 : termYear, begun.term, begun.day};
}

Pillars pillarsOf(Day day) {
  const AlmanacMonth month = almanacMonthOf(day);
  const StemBranch year = yearPillar(month.year);
  return {year, monthPillar(year, month.branch()), dayPillar(day)};
}

}  // namespace mirvel::almanac
