// The clock: the current local date and time. The program reads it through
// this interface so that tests can pin it.
#pragma once

#include <QDateTime>

namespace mirvel::platform {

class TClock {
 public:
  virtual ~TClock() = default;
  virtual QDateTime Now() const = 0;
};

// The system's clock in the local time zone.
const TClock& SystemClock();

// A clock that always reads the same moment.
class TFixedClock final : public TClock {
 public:
  explicit TFixedClock(QDateTime moment) : moment_(std::move(moment)) {}
  QDateTime Now() const override { return moment_; }

 private:
  QDateTime moment_;
};

}  // namespace mirvel::platform
