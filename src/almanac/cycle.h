// The cycles of the Chinese calendar as small value types.
//
// Every cycle (stems, branches, the sixty stem-branch pairs, the five phases,
// the twenty-four solar terms) is a `Cyclic`: an index that wraps around both
// ways. Each has its names in one table below; `named("…")` finds a value by
// its name and the readers at the end (stemsIn, branchesIn, pillarsIn,
// branchSequence, …) read the runs of names the book's tables are written in.
// Used in a constant expression, a name that is not in the table (or a pair of
// a yang stem with a yin branch) stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace mirvel::almanac {

inline constexpr std::array<std::string_view, 5> kElementNames{"木", "火", "土", "金", "水"};
inline constexpr std::array<std::string_view, 10> kStemNames{"甲", "乙", "丙", "丁", "戊",
                                                             "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 12> kBranchNames{"子", "丑", "寅", "卯", "辰", "巳",
                                                               "午", "未", "申", "酉", "戌", "亥"};
// The twelve animals of the zodiac, in branch order.
inline constexpr std::array<std::string_view, 12> kAnimalNames{"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                               "马", "羊", "猴", "鸡", "狗", "猪"};
inline constexpr std::array<std::string_view, 24> kTermNames{
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

// The index of `name` in `names`; throws std::invalid_argument naming `what`
// when it is not there.
template <std::size_t N>
constexpr int indexNamed(const std::array<std::string_view, N>& names, std::string_view name,
                         const char* what) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  throw std::invalid_argument(what);
}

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
  constexpr std::string_view name() const { return kElementNames[std::size_t(index())]; }
  static constexpr Element named(std::string_view n) {
    return Element(indexNamed(kElementNames, n, "not one of the five phases"));
  }
};

// 甲乙丙丁戊己庚辛壬癸.
class Stem : public Cyclic<Stem, 10> {
 public:
  using Cyclic::Cyclic;
  static constexpr std::size_t kNameBytes = 3;  // one character of UTF-8
  constexpr Element element() const { return Element(index() / 2); }
  constexpr bool yang() const { return index() % 2 == 0; }
  constexpr std::string_view name() const { return kStemNames[std::size_t(index())]; }
  static constexpr Stem named(std::string_view n) {
    return Stem(indexNamed(kStemNames, n, "not one of the ten stems"));
  }
};

// 子丑寅卯辰巳午未申酉戌亥.
class Branch : public Cyclic<Branch, 12> {
 public:
  using Cyclic::Cyclic;
  static constexpr std::size_t kNameBytes = 3;  // one character of UTF-8
  constexpr bool yang() const { return index() % 2 == 0; }
  // The branch opposite on the circle (子午, 丑未, …), the one a day clashes with.
  constexpr Branch opposite() const { return next(6); }
  constexpr std::string_view name() const { return kBranchNames[std::size_t(index())]; }
  // 鼠牛虎兔龙蛇马羊猴鸡狗猪.
  constexpr std::string_view animal() const { return kAnimalNames[std::size_t(index())]; }
  static constexpr Branch named(std::string_view n) {
    return Branch(indexNamed(kBranchNames, n, "not one of the twelve branches"));
  }
};

// The sixty stem-branch pairs, 甲子 = 0 … 癸亥 = 59.
class StemBranch : public Cyclic<StemBranch, 60> {
 public:
  using Cyclic::Cyclic;
  static constexpr std::size_t kNameBytes = Stem::kNameBytes + Branch::kNameBytes;
  // The pair of a stem and a branch of the same polarity.
  static constexpr StemBranch of(Stem s, Branch b) {
    // index ≡ s (mod 10) and index ≡ b (mod 12).
    return StemBranch(6 * s.index() - 5 * b.index());
  }
  constexpr Stem stem() const { return Stem(index() % 10); }
  constexpr Branch branch() const { return Branch(index() % 12); }
  // 甲子, 乙丑, …: a stem and a branch of the same polarity.
  static constexpr StemBranch named(std::string_view n) {
    if (n.size() != kNameBytes) throw std::invalid_argument("not a stem-branch pair");
    const Stem s = Stem::named(n.substr(0, Stem::kNameBytes));
    const Branch b = Branch::named(n.substr(Stem::kNameBytes));
    if (s.yang() != b.yang()) throw std::invalid_argument("a stem and a branch of unlike polarity");
    return of(s, b);
  }
};

// The twenty-four solar terms in the order they fall in a Gregorian year:
// 小寒 = 0, 大寒, 立春, 雨水, … , 大雪, 冬至 = 23. The Sun's apparent longitude
// at term k is 285° + 15°·k (mod 360°).
class SolarTerm : public Cyclic<SolarTerm, 24> {
 public:
  using Cyclic::Cyclic;
  static constexpr SolarTerm named(std::string_view n) {
    return SolarTerm(indexNamed(kTermNames, n, "not one of the twenty-four terms"));
  }
  static constexpr SolarTerm minorCold() { return named("小寒"); }
  static constexpr SolarTerm springBegins() { return named("立春"); }
  static constexpr SolarTerm springEquinox() { return named("春分"); }
  static constexpr SolarTerm winterSolstice() { return named("冬至"); }

  constexpr int longitudeDegrees() const { return (285 + 15 * index()) % 360; }
  // 节 (sectional) terms start the almanac months; 中气 (principal) terms
  // decide the leap month.
  constexpr bool sectional() const { return index() % 2 == 0; }
  constexpr bool principal() const { return !sectional(); }
  // The branch of the almanac month a sectional term starts: 小寒 丑, 立春 寅, …
  constexpr Branch monthBranch() const { return Branch(index() / 2 + 1); }
  // The principal term of the almanac month of `month`: 寅 雨水, 卯 春分, …, 丑 大寒.
  static constexpr SolarTerm principalOf(Branch month) {
    return SolarTerm(2 * (month.index() - 1) + 1);
  }
  constexpr std::string_view name() const { return kTermNames[std::size_t(index())]; }
};

// The four that begin the seasons (四立) and the four in their middle (二分二至).
inline constexpr std::array<SolarTerm, 4> kSeasonStarts{
    SolarTerm::named("立春"), SolarTerm::named("立夏"), SolarTerm::named("立秋"),
    SolarTerm::named("立冬")};
inline constexpr std::array<SolarTerm, 4> kMidSeasons{
    SolarTerm::named("春分"), SolarTerm::named("夏至"), SolarTerm::named("秋分"),
    SolarTerm::named("冬至")};

// A set of values of one cycle (at most 64 of them).
template <class C>
class CycleSet {
 public:
  constexpr CycleSet() = default;
  constexpr CycleSet(std::initializer_list<C> values) {
    for (C c : values) insert(c);
  }
  // The values named one after the other in `text` ("丙丁", "亥子", "甲子乙丑 丙寅");
  // spaces between names are allowed, "" is the empty set.
  static constexpr CycleSet in(std::string_view text) {
    CycleSet out;
    for (std::size_t at = 0; at < text.size();) {
      if (text[at] == ' ') {
        ++at;
        continue;
      }
      out.insert(C::named(text.substr(at, C::kNameBytes)));
      at += C::kNameBytes;
    }
    return out;
  }
  constexpr void insert(C c) { bits_ |= std::uint64_t{1} << c.index(); }
  constexpr bool contains(C c) const { return ((bits_ >> c.index()) & 1U) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  friend constexpr CycleSet operator|(CycleSet a, CycleSet b) {
    a.bits_ |= b.bits_;
    return a;
  }
  friend constexpr bool operator==(CycleSet, CycleSet) = default;

 private:
  static_assert(C::kSize <= 64);
  std::uint64_t bits_ = 0;
};
using StemSet = CycleSet<Stem>;
using BranchSet = CycleSet<Branch>;
using PillarSet = CycleSet<StemBranch>;

constexpr StemSet stemsIn(std::string_view text) { return StemSet::in(text); }
constexpr BranchSet branchesIn(std::string_view text) { return BranchSet::in(text); }
constexpr PillarSet pillarsIn(std::string_view text) { return PillarSet::in(text); }

// A sequence of one-character names in order ("寅巳申亥" → 寅, 巳, 申, 亥), as
// the book's month and season tables print them.
template <class C, std::size_t L>
constexpr std::array<C, (L - 1) / C::kNameBytes> sequenceOf(const char (&text)[L]) {
  static_assert((L - 1) % C::kNameBytes == 0, "names of one width");
  std::array<C, (L - 1) / C::kNameBytes> out{};
  const std::string_view s(text, L - 1);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = C::named(s.substr(i * C::kNameBytes, C::kNameBytes));
  return out;
}
template <std::size_t L>
constexpr auto stemSequence(const char (&text)[L]) {
  return sequenceOf<Stem>(text);
}
template <std::size_t L>
constexpr auto branchSequence(const char (&text)[L]) {
  return sequenceOf<Branch>(text);
}

// A table with one entry for every value of a cycle, read by that value:
// ByCycle<Branch, Element> holds the phase of each branch.
template <class C, class T>
struct ByCycle {
  std::array<T, C::kSize> entries;
  constexpr const T& operator[](C c) const { return entries[static_cast<std::size_t>(c.index())]; }
  constexpr T& operator[](C c) { return entries[static_cast<std::size_t>(c.index())]; }
};
// A ByCycle written out in the cycle's order; fewer or more entries than the
// cycle has values stop the build: byCycle<Stem>({…ten entries…}).
template <class C, class T, std::size_t N>
constexpr ByCycle<C, T> byCycle(const T (&entries)[N]) {
  static_assert(N == C::kSize, "one entry for every value of the cycle");
  ByCycle<C, T> out{};
  for (std::size_t i = 0; i < N; ++i) out.entries[i] = entries[i];
  return out;
}

// The months of the almanac from 正月 (寅) to 十二月 (丑), and the seasons 春 夏
// 秋 冬 they make three by three: the order of the book's month and season tables.
inline constexpr Branch kFirstMonth = Branch::named("寅");
constexpr std::size_t monthOfYear(Branch month) {
  return static_cast<std::size_t>(kFirstMonth.stepsTo(month));
}
constexpr std::size_t seasonOf(Branch month) { return monthOfYear(month) / 3; }
// The branch of the month the book numbers `number` (正月 = 1 寅 … 十二月 = 12 丑).
constexpr Branch monthNumbered(int number) { return kFirstMonth.next(number - 1); }

// A table of twelve entries from 正月 to 十二月, read by the month's branch.
template <class T>
struct ByMonth {
  std::array<T, 12> entries;
  constexpr const T& operator[](Branch month) const { return entries[monthOfYear(month)]; }
  constexpr T& operator[](Branch month) { return entries[monthOfYear(month)]; }
};
template <class T>
ByMonth(std::array<T, 12>) -> ByMonth<T>;

// A table of four entries, 春 夏 秋 冬, read by the month's branch.
template <class T>
struct BySeason {
  std::array<T, 4> entries;
  constexpr const T& operator[](Branch month) const { return entries[seasonOf(month)]; }
  constexpr T& operator[](Branch month) { return entries[seasonOf(month)]; }
};
template <class T>
BySeason(std::array<T, 4>) -> BySeason<T>;

// Month and season tables whose entries are runs of names ("" for none):
// monthTable<PillarSet>({"庚子庚午", "乙未癸丑", …}).
template <class Set>
constexpr ByMonth<Set> monthTable(const std::array<std::string_view, 12>& texts) {
  ByMonth<Set> out{};
  for (std::size_t i = 0; i < texts.size(); ++i) out.entries[i] = Set::in(texts[i]);
  return out;
}
template <class Set>
constexpr BySeason<Set> seasonTable(const std::array<std::string_view, 4>& texts) {
  BySeason<Set> out{};
  for (std::size_t i = 0; i < texts.size(); ++i) out.entries[i] = Set::in(texts[i]);
  return out;
}

}  // namespace mirvel::almanac
