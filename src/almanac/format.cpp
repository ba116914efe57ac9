#include "almanac/format.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace mirvel::almanac {
namespace {

using namespace std::chrono;

// The digits of a lunar year number, 〇 for zero.
constexpr std::array<std::string_view, 10> kYearDigits{"〇", "一", "二", "三", "四",
                                                       "五", "六", "七", "八", "九"};
static_assert(kYearDigits.size() == 10);

// The lunar month names 正月 … 腊月, without 月.
constexpr std::array<std::string_view, 12> kMonthNames{"正", "二", "三", "四", "五", "六",
                                                       "七", "八", "九", "十", "冬", "腊"};
static_assert(kMonthNames.size() == 12);

// The lunar day names: 初一 … 初十, 十一 … 十九, 二十, 廿一 … 廿九, 三十.
constexpr std::array<std::string_view, 30> kDayNames{
    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十",
};
static_assert(kDayNames.size() == 30);

void appendTwoDigits(std::string& text, unsigned value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string isoDateText(Day day) {
  const year_month_day date{day};
  const int year = static_cast<int>(date.year());
  if (year < 0 || year > 9999) throw std::out_of_range("date outside the years 0000-9999");
  std::string text;
  text.reserve(10);
  appendTwoDigits(text, static_cast<unsigned>(year / 100));
  appendTwoDigits(text, static_cast<unsigned>(year % 100));
  text += '-';
  appendTwoDigits(text, static_cast<unsigned>(date.month()));
  text += '-';
  appendTwoDigits(text, static_cast<unsigned>(date.day()));
  return text;
}

std::string lunarDateText(const LunarDate& date) {
  if (date.year < 0 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 30) {
    throw std::invalid_argument("lunar date out of range: year " + std::to_string(date.year) +
                                ", month " + std::to_string(date.month) + ", day " +
                                std::to_string(date.day));
  }
  std::string text;
  for (const char digit : std::to_string(date.year))
    text += kYearDigits[static_cast<std::size_t>(digit - '0')];
  text += "年";
  if (date.leap) text += "闰";
  text += kMonthNames[static_cast<std::size_t>(date.month - 1)];
  text += "月";
  text += kDayNames[static_cast<std::size_t>(date.day - 1)];
  return text;
}

std::string stemBranchText(StemBranch pair) {
  std::string text(pair.stem().name());
  text += pair.branch().name();
  return text;
}

std::string elementAndOfficerText(StemBranch day, DayOfficer officer) {
  std::string text(SoundElement::of(day).name());
  text += ' ';
  text += officer.name();
  text += "执位";
  return text;
}

std::string clashText(const Clash& clash) {
  std::string text = "冲";
  text += clash.opponent.branch().animal();
  text += '(';
  text += stemBranchText(clash.opponent);
  text += ")煞";
  text += nameOf(clash.sha);
  return text;
}

std::string fetalGodText(const FetalGodPosition& position) {
  std::string text(position.place);
  text += ' ';
  text += position.direction;
  return text;
}

std::string pillarsText(const Pillars& pillars) {
  return stemBranchText(pillars.year) + "年 " + stemBranchText(pillars.month) + "月 " +
         stemBranchText(pillars.day) + "日";
}

std::string pengzuText(const PengzuTaboos& taboos) {
  std::string text(taboos.stemSaying);
  text += ' ';
  text += taboos.branchSaying;
  return text;
}

}  // namespace mirvel::almanac
