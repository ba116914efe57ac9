// One day's almanac entry: the eleven columns of its row in the almanac file.
//
// From a date to the eleven columns (columns.h names them):
//   1. calendar      the day's solar terms, almanac month and lunar date:
//                    astronomy.h (instants of terms and new moons), calendar.h
//   2. pillars       the year, month and day stem-branches: pillars.h
//   3. fixed items   纳音 and 建除, 冲煞, 胎神, 彭祖百忌 (gn … pzbj): items.h,
//                    put into words by format.h; fixedItemsOf below
//   4. spirits       the spirits present (卷四–卷九), placed from the facts of
//                    the day: spirit_placement.h (factsOf, spiritsOn)
//   5. grade         how the forbidding spirits fare against the others (卷十
//                    宜忌, the six grades): activity_judge.h, tables in
//                    activity_book.h, done in activity.cpp (judgeDay)
//   6. 宜/忌          the affairs favoured and forbidden (卷十一, 铺注条例):
//                    judgeDay in activity.cpp
//   7. text          the four lists (xsyq jsyq yi ji) as printed, and the
//                    account `why` prints: day_lists.h (dayLists, explainDay)
// Every table of the engine spells stems, branches, pillars and terms by
// their names, read at compile time by cycle.h.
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
