#include "almanac/cycle.h"

namespace mirvel::almanac {
namespace {

constexpr std::array<std::string_view, 5> kElementNames{"木", "火", "土", "金", "水"};
constexpr std::array<std::string_view, 10> kStemNames{"甲", "乙", "丙", "丁", "戊",
                                                      "己", "庚", "辛", "壬", "癸"};
constexpr std::array<std::string_view, 12> kBranchNames{"子", "丑", "寅", "卯", "辰", "巳",
                                                        "午", "未", "申", "酉", "戌", "亥"};
// The twelve animals of the zodiac, in branch order.
constexpr std::array<std::string_view, 12> kAnimalNames{"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                        "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr std::array<std::string_view, 24> kTermNames{
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

}  // namespace

std::string_view Element::name() const { return kElementNames[static_cast<std::size_t>(index())]; }
std::string_view Stem::name() const { return kStemNames[static_cast<std::size_t>(index())]; }
std::string_view Branch::name() const { return kBranchNames[static_cast<std::size_t>(index())]; }
std::string_view Branch::animal() const { return kAnimalNames[static_cast<std::size_t>(index())]; }
std::string_view SolarTerm::name() const { return kTermNames[static_cast<std::size_t>(index())]; }

}  // namespace mirvel::almanac
