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

// The spirits of the day (钦定协纪辨方书 卷四–卷九) and the 宜 and 忌 they
// give (卷十, 卷十一). Throws std::out_of_range outside the supported years.
DayLists dayLists(Day day);

// A readable account, over several lines, of why the day has the lists it
// has: the spirits present, the grade of the day, what each forbidding spirit
// did and, for each affair favoured or forbidden, what prevailed.
std::string explainDay(Day day);

}  // namespace mirvel::almanac
