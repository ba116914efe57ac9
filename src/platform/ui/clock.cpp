#include "platform/ui/clock.h"

#include <ctime>

namespace mirvel::platform {
namespace {

class TSystemClock final : public TClock {
 public:
  TLocalTime Now() const override {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    const local_days date{year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} /
                          day{unsigned(local.tm_mday)}};
    const auto millis = now.time_since_epoch() % 1000ms;
    return date + hours{local.tm_hour} + minutes{local.tm_min} +
           std::chrono::seconds{local.tm_sec} + (millis < 0ms ? millis + 1000ms : millis);
  }
};

}  // namespace

const TClock& SystemClock() {
  static const TSystemClock clock;
  return clock;
}

}  // namespace mirvel::platform
