#include "almanac/entry.h"

#include <utility>

#include "almanac/day_lists.h"
#include "almanac/format.h"
#include "almanac/items.h"
#include "almanac/pillars.h"

namespace mirvel::almanac {

DayEntry fixedItemsOf(Day day) {
  const AlmanacMonth month = almanacMonthOf(day);
  const StemBranch year = yearPillar(month.year);
  const Pillars pillars{year, monthPillar(year, month.branch()), dayPillar(day)};
  DayEntry entry;
  entry.gn = isoDateText(day);
  entry.nn = lunarDateText(lunarDate(day));
  entry.wuhang =
      elementAndOfficerText(pillars.day, DayOfficer::of(month.branch(), pillars.day.branch()));
  entry.cong = clashText(clashOf(pillars.day));
  entry.tszf = fetalGodText(fetalGodOf(pillars.day));
  entry.suici = pillarsText(pillars);
  entry.pzbj = pengzuText(pengzuTaboosOf(pillars.day));
  return entry;
}

DayEntry entryOf(Day day) {
  DayEntry entry = fixedItemsOf(day);
  DayLists lists = dayLists(day);
  entry.xsyq = std::move(lists.inauspicious);
  entry.jsyq = std::move(lists.auspicious);
  entry.yi = std::move(lists.suitable);
  entry.ji = std::move(lists.avoid);
  return entry;
}

}  // namespace mirvel::almanac
