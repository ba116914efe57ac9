#include "almanac/pillars.h"

#include <array>
#include <chrono>
#include <cstddef>

namespace mirvel::almanac {
namespace {

using namespace std::chrono;

constexpr Day kJiaZiDay = sys_days{1949y / October / 1};

// The twelve sectional-term days of a Gregorian year (小寒, 立春, … 大雪),
// remembered for the last two years asked for: a whole range of days asks
// for the same few years again and again.
const std::array<Day, 12>& sectionalTermDays(int year) {
  struct Entry {
    int year = 0;
    bool filled = false;
    std::array<Day, 12> days{};
  };
  thread_local std::array<Entry, 2> cache{};
  thread_local std::size_t lastFilled = 0;
  for (const Entry& entry : cache) {
    if (entry.filled && entry.year == year) return entry.days;
  }
  std::array<Day, 12> days{};
  for (std::size_t k = 0; k < days.size(); ++k) days[k] = termDay(year, SolarTerm(2 * static_cast<int>(k)));
  lastFilled = 1 - lastFilled;
  cache[lastFilled] = {year, true, days};
  return cache[lastFilled].days;
}

}  // namespace

StemBranch dayPillar(Day day) { return StemBranch(static_cast<int>(((day - kJiaZiDay).count() % 60 + 60) % 60)); }

AlmanacMonth almanacMonthOf(Day day) {
  const int year = static_cast<int>(year_month_day{day}.year());
  const std::array<Day, 12>& terms = sectionalTermDays(year);
  for (std::size_t k = terms.size(); k-- > 0;) {
    if (terms[k] <= day) {
      const SolarTerm term(2 * static_cast<int>(k));
      // 小寒 still belongs to the almanac year of the previous 立春.
      return {term == SolarTerm::minorCold() ? year - 1 : year, term, terms[k]};
    }
  }
  // Before 小寒: the 子 month that the previous year's 大雪 began.
  const SolarTerm heavySnow(22);
  return {year - 1, heavySnow, termDay(year - 1, heavySnow)};
}

Pillars pillarsOf(Day day) {
  const AlmanacMonth month = almanacMonthOf(day);
  const StemBranch year = yearPillar(month.year);
  return {year, monthPillar(year, month.branch()), dayPillar(day)};
}

}  // namespace mirvel::almanac
