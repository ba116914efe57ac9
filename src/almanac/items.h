// The fixed items of a day that follow from its stem-branch and its month
// branch alone: the sound element (纳音), the day officer (建除十二神), the
// clash and sha (冲煞), the fetal god's position (胎神占方) and Pengzu's
// taboos (彭祖百忌).
#pragma once

#include <string_view>

#include "almanac/cycle.h"

namespace mirvel::almanac {

// The sound element (纳音) shared by each pair of consecutive stem-branches
// (甲子乙丑 海中金, 丙寅丁卯 炉中火, …): thirty values.
class SoundElement : public Cyclic<SoundElement, 30> {
 public:
  using Cyclic::Cyclic;
  static constexpr SoundElement of(StemBranch day) { return SoundElement(day.index() / 2); }
  std::string_view name() const;
};

// The twelve day officers (建除十二神): 建 除 满 平 定 执 破 危 成 收 开 闭.
class DayOfficer : public Cyclic<DayOfficer, 12> {
 public:
  using Cyclic::Cyclic;
  static constexpr DayOfficer establish() { return DayOfficer(0); }  // 建
  static constexpr DayOfficer destroy() { return DayOfficer(6); }    // 破
  // The day whose branch is the month branch is 建; the officers follow the
  // day branches from there. On a sectional term's day the month branch has
  // already moved on, so the officer of the day before repeats.
  static constexpr DayOfficer of(Branch month, Branch day) {
    return DayOfficer(month.stepsTo(day));
  }
  std::string_view name() const;
};

// The four directions in which the sha of a day lies.
enum class Direction { east, south, west, north };
std::string_view nameOf(Direction direction);

// What a day clashes with and where its sha lies.
struct Clash {
  StemBranch opponent;  // the opposite branch with the stem the day's stem overcomes
  Direction sha;
  friend constexpr bool operator==(const Clash&, const Clash&) = default;
};

// The stem of the same polarity that `stem` overcomes (甲→戊, 乙→己, …).
constexpr Stem overcomeStem(Stem stem) {
  return Stem(2 * stem.element().overcomes().index() + (stem.yang() ? 0 : 1));
}

// 三合煞: 申子辰 煞南, 巳酉丑 煞东, 寅午戌 煞北, 亥卯未 煞西; indexed by branch mod 4.
inline constexpr std::array<Direction, 4> kShaByTriad{Direction::south, Direction::east,
                                                      Direction::north, Direction::west};

constexpr Clash clashOf(StemBranch day) {
  return {StemBranch::of(overcomeStem(day.stem()), day.branch().opposite()),
          kShaByTriad[static_cast<std::size_t>(day.branch().index() % 4)]};
}

// Where the fetal god stays on a day of the sixty-day cycle.
struct FetalGodPosition {
  std::string_view place;      // e.g. 厨灶炉
  std::string_view direction;  // e.g. 房内北
};
FetalGodPosition fetalGodOf(StemBranch day);

// Pengzu's taboos of a day: the saying of its stem and the saying of its branch.
struct PengzuTaboos {
  std::string_view stemSaying;
  std::string_view branchSaying;
};
PengzuTaboos pengzuTaboosOf(StemBranch day);

}  // namespace mirvel::almanac
