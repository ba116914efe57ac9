// The texts of the almanac columns, formed from the engine's values.
#pragma once

#include <string>

#include "almanac/calendar.h"
#include "almanac/items.h"
#include "almanac/pillars.h"

namespace mirvel::almanac {

// yyyy-mm-dd, zero-padded: 2011-02-10.
std::string isoDateText(Day day);

// 二〇一一年正月初八, 二〇二〇年闰四月廿九.
std::string lunarDateText(const LunarDate& date);

// 丙申.
std::string stemBranchText(StemBranch pair);

// 山下火 破执位.
std::string elementAndOfficerText(StemBranch day, DayOfficer officer);

// 冲虎(庚寅)煞南.
std::string clashText(const Clash& clash);

// 厨灶炉 房内北.
std::string fetalGodText(const FetalGodPosition& position);

// 辛卯年 庚寅月 丙申日.
std::string pillarsText(const Pillars& pillars);

// 丙不修灶必见灾殃 申不安床鬼祟入房.
std::string pengzuText(const PengzuTaboos& taboos);

}  // namespace mirvel::almanac
