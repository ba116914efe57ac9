// One day's almanac entry: the eleven columns of its row in the almanac file.
#pragma once

#include <string>

#include "almanac/calendar.h"
#include "almanac/columns.h"

namespace mirvel::almanac {

// The eleven columns, named by their keys in columns.h, each formatted as
// stored; valueOf(entry, column) reaches one by its Column.
struct DayEntry {
  std::string gn;      // 2011-02-10
  std::string nn;      // 二〇一一年正月初八
  std::string wuhang;  // 山下火 破执位
  std::string cong;    // 冲虎(庚寅)煞南
  std::string tszf;    // 厨灶炉 房内北
  std::string suici;   // 辛卯年 庚寅月 丙申日
  std::string pzbj;    // 丙不修灶必见灾殃 申不安床鬼祟入房
  std::string xsyq;    // inauspicious spirits
  std::string jsyq;    // auspicious spirits
  std::string yi;      // activities that suit the day
  std::string ji;      // activities to avoid
  friend bool operator==(const DayEntry&, const DayEntry&) = default;
};

// The seven columns that follow from the calendar alone (gn … pzbj); the
// four lists are left empty.
DayEntry fixedItemsOf(Day day);

// The whole entry of a day. Throws std::out_of_range outside the days the
// calendar supports.
DayEntry entryOf(Day day);

}  // namespace mirvel::almanac
