#include "platform/ui/clock.h"

namespace mirvel::platform {
namespace {

class TSystemClock final : public TClock {
 public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

}  // namespace

const TClock& SystemClock() {
  static const TSystemClock clock;
  return clock;
}

}  // namespace mirvel::platform
