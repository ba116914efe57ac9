// The calendar on civil days, built once from the astronomy: the days of the
// terms of 1899–2101 and the lunar months from late 1899 to early 2102, then
// every lookup is a binary search in these tables.
#include "almanac/calendar.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "almanac/astronomy.h"

namespace mirvel::almanac {
namespace {

using namespace std::chrono_literals;

// The tables reach a year beyond the supported range on both sides: the
// months of early 1900 need the winter solstice of 1899, those of late 2100
// the terms of 2101.
constexpr int kTableFirstYear = kFirstYear - 1;
constexpr int kTableLastYear = kLastYear + 1;
constexpr Day kFirstDay = std::chrono::year{kFirstYear} / 1 / 1;
constexpr Day kLastDay = std::chrono::year{kLastYear} / 12 / 31;

// Official days that differ from the computation: the official calendar of
// the time stands.
struct OfficialTermDay {
  int year;
  SolarTerm term;
  Day day;
};
constexpr std::array kOfficialTermDays = {
    // 小雪: the official calendar of 1912 prints the 23rd; computed 23:48 on the 22nd.
    OfficialTermDay{1912, SolarTerm::named("小雪"), 1912y / 11 / 23},
    // 秋分: the official calendar of 1913 prints the 24th; computed 23:53 on the 23rd.
    OfficialTermDay{1913, SolarTerm::named("秋分"), 1913y / 9 / 24},
    // 大寒: the official calendar of 1979 (PMO) prints the 21st; computed 23:59:56 on the 20th.
    OfficialTermDay{1979, SolarTerm::named("大寒"), 1979y / 1 / 21},
};
static_assert(kOfficialTermDays.size() == 3);

// Knife-edge new moons within a minute of midnight: the day the month begins.
// 2057-09-29 by modern ephemerides (the HKO table prints 09-28 and flags it);
// 2097-08-07 as in the HKO table and the JPL ephemeris.
constexpr std::array kFixedNewMoonDays = {Day{2057y / 9 / 29}, Day{2097y / 8 / 7}};
static_assert(kFixedNewMoonDays.size() == 2);

struct Month {
  Day start;
  LunarDate first;  // the lunar date of its first day
};

struct Tables {
  // terms[year - kTableFirstYear][term]
  std::vector<ByCycle<SolarTerm, Day>> terms;
  std::vector<TermDay> termDays;        // every term in order
  std::vector<TermDay> sectionalTerms;  // the 节 in order
  std::vector<Month> months;            // in order; the last only closes the one before
};

std::vector<Day> newMoonDays(Day from, Day to) {
  constexpr double kUnixEpochJD = 2440587.5;
  std::vector<Day> result;
  Instant t{kUnixEpochJD + static_cast<double>((from - Day{}).count()) - 15.0};
  for (;;) {
    Instant moon = newMoonNear(t);
    Day day = chinaCivilDay(moon);
    for (Day fixed : kFixedNewMoonDays) {
      if (day - fixed <= std::chrono::days{1} && fixed - day <= std::chrono::days{1}) day = fixed;
    }
    if (day > to) break;
    if (day >= from) result.push_back(day);
    t = Instant{moon.jdTT + 29.53};
  }
  return result;
}

Tables build() {
  Tables tables;
  for (int year = kTableFirstYear; year <= kTableLastYear; ++year) {
    ByCycle<SolarTerm, Day> days{};
    for (int k = 0; k < SolarTerm::kSize; ++k) {
      days[SolarTerm(k)] = chinaCivilDay(solarTermInstant(year, SolarTerm(k)));
    }
    for (const OfficialTermDay& fix : kOfficialTermDays) {
      if (fix.year == year) days[fix.term] = fix.day;
    }
    tables.terms.push_back(days);
    for (int k = 0; k < SolarTerm::kSize; ++k) {
      TermDay td{SolarTerm(k), days[SolarTerm(k)]};
      tables.termDays.push_back(td);
      if (td.term.sectional()) tables.sectionalTerms.push_back(td);
    }
  }

  auto winterSolstice = [&](int year) {
    return tables
        .terms[static_cast<std::size_t>(year - kTableFirstYear)][SolarTerm::winterSolstice()];
  };
  const std::vector<Day> starts =
      newMoonDays(winterSolstice(kTableFirstYear) - std::chrono::days{40},
                  winterSolstice(kTableLastYear) + std::chrono::days{40});

  auto holdsPrincipalTerm = [&](std::size_t i) {
    // Principal terms are the odd indices; termDays is in order.
    auto it = std::lower_bound(tables.termDays.begin(), tables.termDays.end(), starts[i],
                               [](const TermDay& td, Day d) { return td.day < d; });
    for (; it != tables.termDays.end() && it->day < starts[i + 1]; ++it) {
      if (it->term.principal()) return true;
    }
    return false;
  };
  // The index of month 11 of `year`: the last month starting on or before its winter solstice.
  auto monthEleven = [&](int year) {
    auto it = std::upper_bound(starts.begin(), starts.end(), winterSolstice(year));
    return static_cast<std::size_t>(it - starts.begin()) - 1;
  };

  for (int year = kTableFirstYear; year < kTableLastYear; ++year) {
    const std::size_t begin = monthEleven(year), end = monthEleven(year + 1);
    std::size_t leap = end;  // none
    if (end - begin == 13) {
      for (std::size_t i = begin; i < end; ++i) {
        if (!holdsPrincipalTerm(i)) {
          leap = i;
          break;
        }
      }
      if (leap == end) {
        throw std::logic_error("no month without a principal term among the 13 months after " +
                               std::to_string(year) + "'s winter solstice");
      }
    } else if (end - begin != 12) {
      throw std::logic_error(std::to_string(end - begin) + " months after " + std::to_string(year) +
                             "'s winter solstice");
    }
    int number = 11;
    int lunarYear = year;  // months 11 and 12 belong to the year of the 正月 before them
    for (std::size_t i = begin; i < end; ++i) {
      const bool isLeap = i == leap;
      if (i != begin && !isLeap) number = number % 12 + 1;
      if (number == 1 && !isLeap) {
        lunarYear = static_cast<int>(std::chrono::year_month_day{starts[i]}.year());
      }
      tables.months.push_back(Month{starts[i], LunarDate{lunarYear, number, isLeap, 1}});
    }
  }
  // The closing entry: month 11 of the last table year.
  tables.months.push_back(Month{starts[monthEleven(kTableLastYear)], LunarDate{}});
  return tables;
}

const Tables& tables() {
  static const Tables instance = build();  // built once; thread-safe
  return instance;
}

void checkDay(Day day, const char* what) {
  if (day < kFirstDay || day > kLastDay) {
    throw std::out_of_range(std::string(what) + ": the day is outside " +
                            std::to_string(kFirstYear) + "–" + std::to_string(kLastYear));
  }
}

// The month holding `day` (which is inside the supported range).
const Month* monthOf(Day day) {
  const std::vector<Month>& months = tables().months;
  auto it = std::upper_bound(months.begin(), months.end(), day,
                             [](Day d, const Month& m) { return d < m.start; });
  return &*(it - 1);
}

}  // namespace

Day termDay(int year, SolarTerm term) {
  if (year < kFirstYear || year > kLastYear) {
    throw std::out_of_range("termDay: year " + std::to_string(year) + " is outside " +
                            std::to_string(kFirstYear) + "–" + std::to_string(kLastYear));
  }
  return tables().terms[static_cast<std::size_t>(year - kTableFirstYear)][term];
}

LunarDate lunarDate(Day day) {
  checkDay(day, "lunarDate");
  const Month* month = monthOf(day);
  LunarDate date = month->first;
  date.day = static_cast<int>((day - month->start).count()) + 1;
  return date;
}

int lunarMonthLength(Day day) {
  checkDay(day, "lunarMonthLength");
  const Month* month = monthOf(day);
  return static_cast<int>(((month + 1)->start - month->start).count());
}

std::optional<SolarTerm> termOn(Day day) {
  checkDay(day, "termOn");
  const std::vector<TermDay>& terms = tables().termDays;
  auto it = std::lower_bound(terms.begin(), terms.end(), day,
                             [](const TermDay& td, Day d) { return td.day < d; });
  if (it != terms.end() && it->day == day) return it->term;
  return std::nullopt;
}

TermDay lastSectionalTerm(Day day) {
  checkDay(day, "lastSectionalTerm");
  const std::vector<TermDay>& terms = tables().sectionalTerms;
  auto it = std::upper_bound(terms.begin(), terms.end(), day,
                             [](Day d, const TermDay& td) { return d < td.day; });
  return *(it - 1);
}

}  // namespace mirvel::almanac
