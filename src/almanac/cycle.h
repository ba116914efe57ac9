// The cycles of the Chinese calendar as small value types.
//
// Every cycle (stems, branches, the sixty stem-branch pairs, the five phases,
// the twenty-four solar terms, the twelve day officers) is a `Cyclic`: an
// index that wraps around both ways. Names are looked up only where text is
// formatted.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mirvel::almanac {

template <class Derived, int N>
class Cyclic {
 public:
  static constexpr int kSize = N;

  constexpr Cyclic() = default;
  constexpr explicit Cyclic(int index) : index_(wrap(index)) {}

  constexpr int index() const { return index_; }
  // The value `steps` places further on (or back, when negative).
  constexpr Derived next(int steps = 1) const { return Derived(index_ + steps); }
  // How many steps forward lead from this value to `to` (0 .. N-1).
  constexpr int stepsTo(Derived to) const { return wrap(to.index() - index_); }

  friend constexpr bool operator==(Cyclic a, Cyclic b) { return a.index_ == b.index_; }

  static constexpr int wrap(int i) { return ((i % N) + N) % N; }

 private:
  int index_ = 0;
};

// 木火土金水, in the order of the generating cycle.
class Element : public Cyclic<Element, 5> {
 public:
  using Cyclic::Cyclic;
  static constexpr Element wood() { return Element(0); }
  static constexpr Element fire() { return Element(1); }
  static constexpr Element earth() { return Element(2); }
  static constexpr Element metal() { return Element(3); }
  static constexpr Element water() { return Element(4); }
  // The phase this one overcomes (木克土, 土克水, 水克火, 火克金, 金克木).
  constexpr Element overcomes() const { return next(2); }
  std::string_view name() const;
};

// 甲乙丙丁戊己庚辛壬癸.
class Stem : public Cyclic<Stem, 10> {
 public:
  using Cyclic::Cyclic;
  constexpr Element element() const { return Element(index() / 2); }
  constexpr bool yang() const { return index() % 2 == 0; }
  std::string_view name() const;
};

// 子丑寅卯辰巳午未申酉戌亥.
class Branch : public Cyclic<Branch, 12> {
 public:
  using Cyclic::Cyclic;
  constexpr bool yang() const { return index() % 2 == 0; }
  // The branch opposite on the circle (子午, 丑未, …), the one a day clashes with.
  constexpr Branch opposite() const { return next(6); }
  std::string_view name() const;
  // 鼠牛虎兔龙蛇马羊猴鸡狗猪.
  std::string_view animal() const;
};

// The sixty stem-branch pairs, 甲子 = 0 … 癸亥 = 59.
class StemBranch : public Cyclic<StemBranch, 60> {
 public:
  using Cyclic::Cyclic;
  // The pair of a stem and a branch of the same polarity.
  static constexpr StemBranch of(Stem s, Branch b) {
    // index ≡ s (mod 10) and index ≡ b (mod 12).
    return StemBranch(6 * s.index() - 5 * b.index());
  }
  constexpr Stem stem() const { return Stem(index() % 10); }
  constexpr Branch branch() const { return Branch(index() % 12); }
};

// The twenty-four solar terms in the order they fall in a Gregorian year:
// 小寒 = 0, 大寒, 立春, 雨水, … , 大雪, 冬至 = 23. The Sun's apparent longitude
// at term k is 285° + 15°·k (mod 360°).
class SolarTerm : public Cyclic<SolarTerm, 24> {
 public:
  using Cyclic::Cyclic;
  static constexpr SolarTerm minorCold() { return SolarTerm(0); }        // 小寒
  static constexpr SolarTerm springBegins() { return SolarTerm(2); }     // 立春
  static constexpr SolarTerm springEquinox() { return SolarTerm(5); }    // 春分
  static constexpr SolarTerm winterSolstice() { return SolarTerm(23); }  // 冬至

  constexpr int longitudeDegrees() const { return (285 + 15 * index()) % 360; }
  // 节 (sectional) terms start the almanac months; 中气 (principal) terms
  // decide the leap month.
  constexpr bool sectional() const { return index() % 2 == 0; }
  constexpr bool principal() const { return !sectional(); }
  // The branch of the almanac month a sectional term starts: 小寒 丑, 立春 寅, …
  constexpr Branch monthBranch() const { return Branch(index() / 2 + 1); }
  std::string_view name() const;
};

}  // namespace mirvel::almanac
