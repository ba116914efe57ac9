// How fast the day's spirits are placed for every day of 1900–2100, in one
// run against a baseline: the engine's pillars of the same days (the least a
// day's lists need).
//
//   spirits_bench
//
// Reported: seconds for all 73,414 days and the ratio to the baseline, best
// of five runs each, after one warm-up run that builds the calendar's tables
// and the 12 × 60 grid of spirits.
#include <cstdio>
#include <vector>

#include "almanac/pillars.h"
#include "almanac/spirit_placement.h"
#include "every_day.h"

int main() {
  using namespace mirvel::almanac;
  using mirvel::bench::bestSeconds;
  using mirvel::bench::everyDay;
  const std::vector<Day> days = everyDay();
  std::vector<DayFacts> facts;
  facts.reserve(days.size());
  for (Day d : days) facts.push_back(factsOf(d));

  long long sink = 0;  // keeps every result alive
  const double pillars = bestSeconds([&] {
    for (Day d : days) sink += pillarsOf(d).day.index();
  });
  const double factsOnly = bestSeconds([&] {
    for (Day d : days) sink += factsOf(d).daysToSeasonStart.value_or(0);
  });
  const double placement = bestSeconds([&] {
    for (const DayFacts& f : facts) sink += static_cast<long long>(spiritsOn(f).size());
  });
  const double whole = bestSeconds([&] {
    for (Day d : days) sink += static_cast<long long>(spiritsOn(factsOf(d)).size());
  });

  std::printf("days: %zu\n", days.size());
  std::printf("%-34s %9.4f s  x%6.2f\n", "baseline: pillarsOf", pillars, 1.0);
  std::printf("%-34s %9.4f s  x%6.2f\n", "factsOf", factsOnly, factsOnly / pillars);
  std::printf("%-34s %9.4f s  x%6.2f\n", "spiritsOn (facts given)", placement, placement / pillars);
  std::printf("%-34s %9.4f s  x%6.2f\n", "spiritsOn(factsOf(day))", whole, whole / pillars);
  std::printf("(checksum %lld)\n", sink);
  return 0;
}
