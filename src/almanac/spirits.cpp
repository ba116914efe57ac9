#include "almanac/spirits.h"

namespace mirvel::almanac {

// The lists are not computed yet: every day gets four empty columns.
DayLists dayLists(Day) { return {}; }

}  // namespace mirvel::almanac
