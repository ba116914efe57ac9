// How fast the 宜 and 忌 of every day of 1900–2100 are judged, in one run
// against a baseline: placing the same days' spirits (factsOf + spiritsOn),
// which every day's lists need first.
//
//   activities_bench
//
// Reported: seconds for all 73,414 days, best of five runs after a warm-up,
// for (a) the baseline, (b) judging prepared contexts alone (judgeDay and the
// two column texts), (c) the whole dayLists (spirits, judgement, four
// columns); and the ratios (b)/(a) and (c)/(a).
#include <cstdio>
#include <string>
#include <vector>

#include "almanac/activity_judge.h"
#include "almanac/day_lists.h"
#include "almanac/spirit_placement.h"
#include "every_day.h"

int main() {
  using namespace mirvel::almanac;
  using mirvel::bench::bestSeconds;
  using mirvel::bench::everyDay;
  const std::vector<Day> days = everyDay();
  std::size_t sink = 0;

  const double spirits = bestSeconds([&] {
    for (Day d : days) sink += spiritsOn(factsOf(d)).size();
  });

  std::vector<DayContext> contexts;
  contexts.reserve(days.size());
  for (Day d : days) {
    const DayFacts f = factsOf(d);
    contexts.push_back({spiritsOn(f), f.month, f.day, false});
  }
  const double judge = bestSeconds([&] {
    for (const DayContext& c : contexts) {
      const Judgement j = judgeDay(c);
      sink += suitableText(j).size() + avoidText(j).size();
    }
  });

  const double whole = bestSeconds([&] {
    for (Day d : days) sink += dayLists(d).avoid.size();
  });

  std::printf("days                          %zu\n", days.size());
  std::printf("spirits (baseline)            %.3f s\n", spirits);
  std::printf("judgement + yi/ji texts       %.3f s  (%.2f x baseline)\n", judge, judge / spirits);
  std::printf("dayLists (all four columns)   %.3f s  (%.2f x baseline)\n", whole, whole / spirits);
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
