// The test program's last line, "N passed, M failed", which scripts read
// instead of trusting the exit status alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace mirvel::testing {

class SummaryLine final : public ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    std::printf("%d passed, %d failed\n", unit.successful_test_count(), unit.failed_test_count());
    std::fflush(stdout);
  }
};

inline int RunAllTests() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SummaryLine);
  return RUN_ALL_TESTS();
}

}  // namespace mirvel::testing
