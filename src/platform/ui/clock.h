// The clock: the current local date and time. The program reads it through
// this interface so that tests can pin it.
#pragma once

#include <chrono>

namespace mirvel::platform {

using TLocalTime = std::chrono::local_time<std::chrono::milliseconds>;

class TClock {
 public:
  virtual ~TClock() = default;
  virtual TLocalTime Now() const = 0;
};

// The calendar day of a local time.
inline std::chrono::year_month_day DateOf(TLocalTime moment) {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(moment)};
}

// The system's clock in the local time zone.
const TClock& SystemClock();

// A clock that always reads the same moment.
class TFixedClock final : public TClock {
 public:
  explicit TFixedClock(TLocalTime moment) : moment_(moment) {}
  TLocalTime Now() const override { return moment_; }

 private:
  TLocalTime moment_;
};

}  // namespace mirvel::platform
