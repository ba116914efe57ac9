// What the engine's benchmarks share: every day of 1900–2100, and the best
// time of several runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "almanac/calendar.h"

namespace mirvel::bench {

// Every day of 1900–2100, in order: 73,414 days.
inline std::vector<almanac::Day> everyDay() {
  using namespace std::chrono;
  std::vector<almanac::Day> out;
  for (sys_days d = 1900y / January / 1; d <= sys_days{2100y / December / 31}; d += days{1})
    out.push_back(d);
  return out;
}

// Seconds of the fastest of five runs of `run`, after one warm-up run.
template <class F>
double bestSeconds(F&& run) {
  using Clock = std::chrono::steady_clock;
  run();  // warm-up
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace mirvel::bench
