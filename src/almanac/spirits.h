// The day's spirits and the activities it suits and does not suit.
#pragma once

#include <string>

#include "almanac/calendar.h"

namespace mirvel::almanac {

// The four list columns of a day, formatted: names separated by one space.
struct DayLists {
  std::string inauspicious;  // xsyq: 凶神宜忌
  std::string auspicious;    // jsyq: 吉神宜趋
  std::string suitable;      // yi: 宜
  std::string avoid;         // ji: 忌
};

DayLists dayLists(Day day);

}  // namespace mirvel::almanac
