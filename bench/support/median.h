// The median of a benchmark's samples: what the start-up and lookup benchmarks
// report, as it is steady against the odd run that a busy machine slows.
#pragma once

#include <algorithm>
#include <vector>

namespace mirvel::bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace mirvel::bench
