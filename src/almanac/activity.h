// The activities of the almanac: the sixty affairs (通书选择六十事) for which
// 钦定协纪辨方书 卷十一 names the favouring and forbidding spirits, and a small
// set type over them. The order of the enum is the book's order, which is
// also the order in which the lists of a day are printed.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirvel::almanac {

// 卷十一 通书选择六十事, in the book's order.
enum class Activity : std::uint8_t {
  sacrifice,        // 祭祀
  prayForBlessing,  // 祈福
  prayForHeirs,     // 求嗣
  receiveTitle,     // 上册受封
  presentMemorial,  // 上表章
  inheritTitle,     // 袭爵受封
  meetFriends,      // 会亲友
  enterSchool,      // 入学
  capping,          // 冠带
  travel,           // 出行
  takeOffice,       // 上官赴任
  governPeople,     // 临政亲民
  betrothal,        // 结婚姻
  proposal,         // 纳采问名
  wedding,          // 嫁娶
  takeInPeople,     // 进人口
  moveHouse,        // 移徙
  returnFromAfar,   // 远回
  placeBed,         // 安床
  exorcism,         // 解除
  bathing,          // 沐浴
  haircut,          // 剃头
  trimNails,        // 整手足甲
  seekTreatment,    // 求医疗病
  treatEyes,        // 疗目
  acupuncture,      // 针刺
  tailoring,        // 裁衣
  buildDikes,       // 筑堤防
  construction,     // 修造动土
  raiseBeams,       // 竖柱上梁
  repairGranary,    // 修仓库
  casting,          // 鼓铸
  thatching,        // 苫盖
  weaving,          // 经络
  brewing,          // 酝酿
  openShop,         // 开市
  signContract,     // 立券
  trade,            // 交易
  receiveWealth,    // 纳财
  openGranary,      // 开仓库
  payOutGoods,      // 出货财
  buyProperty,      // 修置产室
  digWells,         // 开渠穿井
  installMill,      // 安碓硙
  mendWalls,        // 补垣塞穴
  sweepHouse,       // 扫舍宇
  decorateWalls,    // 修饰垣墙
  levelRoads,       // 平治道涂
  demolish,         // 破屋坏垣
  fellTrees,        // 伐木
  catchAnimals,     // 捕捉
  hunt,             // 畋猎
  fish,             // 取鱼
  crossWater,       // 乘船渡水
  plant,            // 栽种
  herd,             // 牧养
  takeInLivestock,  // 纳畜
  breakGround,      // 破土
  burial,           // 安葬
  exhume,           // 启攒
};

inline constexpr int kActivityCount = 60;

// The printed names of the sixty affairs, 卷十一 通书选择六十事, in enum order.
inline constexpr std::array<std::string_view, kActivityCount> kActivityNames{
    "祭祀",     "祈福",     "求嗣",     "上册受封", "上表章",   "袭爵受封", "会亲友",   "入学",
    "冠带",     "出行",     "上官赴任", "临政亲民", "结婚姻",   "纳采问名", "嫁娶",     "进人口",
    "移徙",     "远回",     "安床",     "解除",     "沐浴",     "剃头",     "整手足甲", "求医疗病",
    "疗目",     "针刺",     "裁衣",     "筑堤防",   "修造动土", "竖柱上梁", "修仓库",   "鼓铸",
    "苫盖",     "经络",     "酝酿",     "开市",     "立券",     "交易",     "纳财",     "开仓库",
    "出货财",   "修置产室", "开渠穿井", "安碓硙",   "补垣塞穴", "扫舍宇",   "修饰垣墙", "平治道涂",
    "破屋坏垣", "伐木",     "捕捉",     "畋猎",     "取鱼",     "乘船渡水", "栽种",     "牧养",
    "纳畜",     "破土",     "安葬",     "启攒",
};
static_assert(kActivityNames.size() == kActivityCount);
static_assert(static_cast<int>(Activity::exhume) + 1 == kActivityCount);

constexpr std::string_view nameOf(Activity a) {
  return kActivityNames[static_cast<std::size_t>(a)];
}

// A set of activities; iteration and printing follow the enum's order.
class ActivitySet {
 public:
  constexpr ActivitySet() = default;
  constexpr ActivitySet(std::initializer_list<Activity> items) {
    for (Activity a : items) insert(a);
  }
  static constexpr ActivitySet all() { return fromBits((std::uint64_t{1} << kActivityCount) - 1); }
  static constexpr ActivitySet fromBits(std::uint64_t bits) {
    ActivitySet s;
    s.bits_ = bits;
    return s;
  }

  constexpr std::uint64_t bits() const { return bits_; }
  constexpr bool contains(Activity a) const { return (bits_ >> index(a)) & 1U; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr int size() const { return std::popcount(bits_); }
  constexpr void insert(Activity a) { bits_ |= std::uint64_t{1} << index(a); }
  constexpr void erase(Activity a) { bits_ &= ~(std::uint64_t{1} << index(a)); }

  constexpr ActivitySet operator|(ActivitySet o) const { return fromBits(bits_ | o.bits_); }
  constexpr ActivitySet operator&(ActivitySet o) const { return fromBits(bits_ & o.bits_); }
  constexpr ActivitySet operator-(ActivitySet o) const { return fromBits(bits_ & ~o.bits_); }
  constexpr ActivitySet& operator|=(ActivitySet o) {
    bits_ |= o.bits_;
    return *this;
  }
  constexpr ActivitySet& operator&=(ActivitySet o) {
    bits_ &= o.bits_;
    return *this;
  }
  constexpr ActivitySet& operator-=(ActivitySet o) {
    bits_ &= ~o.bits_;
    return *this;
  }
  friend constexpr bool operator==(ActivitySet, ActivitySet) = default;

  // Calls f(Activity) for each member, in the enum's order.
  template <class F>
  constexpr void forEach(F f) const {
    for (int i = 0; i < kActivityCount; ++i) {
      if ((bits_ >> i) & 1U) f(static_cast<Activity>(i));
    }
  }

 private:
  static constexpr int index(Activity a) { return static_cast<int>(a); }
  std::uint64_t bits_ = 0;
};

// The names of the set's members in the enum's order, separated by one space.
std::string formatActivities(ActivitySet set);

// The activity printed under `name`; throws std::invalid_argument naming it
// when the book's sixty affairs have no such name.
Activity activityNamed(std::string_view name);

// The book writes its lists of affairs as unbroken runs of names
// (祭祀祈福求嗣上册进表章…), in the vocabulary of the imperial almanac's
// sixty-seven affairs (御用六十七事) as well as the sixty. Each such name maps
// to the affairs of the sixty it covers: 卷十一 merges 上册进表章 with 上册受封,
// 施恩封拜 with 袭爵受封, 宴会 with 会亲友, 行幸遣使 with 出行, 般移 with 移徙,
// 裁制 with 裁衣, 兴造动土 with 修造动土; affairs of the court only (颁诏,
// 覃恩, 营建宫室, …) map to nothing.
struct BookTerm {
  std::string_view name;
  ActivitySet covers;
};

// Every affair name used in the 宜/忌 lists of 卷十 and 卷十一.
// clang-format off
inline constexpr auto kBookTerms = [] {
  using A = Activity;
  return std::to_array<BookTerm>({
      {"祭祀", {A::sacrifice}}, {"祈福", {A::prayForBlessing}}, {"求福", {A::prayForBlessing}},
      {"求嗣", {A::prayForHeirs}}, {"祈嗣", {A::prayForHeirs}},
      // 卷十: 上册进表章(上册受封/上表章同)
      {"上册进表章", {A::receiveTitle, A::presentMemorial}},
      {"上册受封", {A::receiveTitle}}, {"上表章", {A::presentMemorial}},
      {"颁诏", {}}, {"覃恩", {}}, {"肆赦", {}},
      {"施恩封拜", {A::inheritTitle}}, {"袭爵受封", {A::inheritTitle}}, {"封拜", {A::inheritTitle}},
      {"诏命公卿", {}}, {"招贤", {}}, {"举正直", {}}, {"施恩惠", {}}, {"恤孤惸", {}},
      {"宣布政事", {}}, {"宣政事", {}}, {"布政事", {}}, {"行惠爱", {}}, {"雪冤枉", {}},
      {"缓刑狱", {}}, {"庆赐", {}}, {"赏贺", {}},
      {"宴会", {A::meetFriends}}, {"会亲友", {A::meetFriends}},
      {"入学", {A::enterSchool}}, {"冠带", {A::capping}}, {"冠𢃄", {A::capping}},
      {"行幸", {A::travel}}, {"遣使", {A::travel}}, {"出行", {A::travel}},
      {"安抚边境", {}}, {"选将训兵", {}}, {"出师", {}},
      {"上官赴任", {A::takeOffice}}, {"上官", {A::takeOffice}}, {"临政亲民", {A::governPeople}},
      {"结婚姻", {A::betrothal}}, {"纳采问名", {A::proposal}}, {"嫁娶", {A::wedding}},
      {"进人口", {A::takeInPeople}}, {"般移", {A::moveHouse}}, {"移徙", {A::moveHouse}},
      {"远回", {A::returnFromAfar}}, {"安床", {A::placeBed}}, {"解除", {A::exorcism}},
      {"沐浴", {A::bathing}}, {"整容剃头", {A::haircut}}, {"剃头", {A::haircut}},
      {"整容", {A::haircut}}, {"整手足甲", {A::trimNails}},
      {"求医疗病", {A::seekTreatment}}, {"疗病", {A::seekTreatment}},
      // 卷十 闭日: 求医疗目, both affairs 卷十一 forbids on 闭日
      {"求医疗目", {A::seekTreatment, A::treatEyes}},
      {"疗目", {A::treatEyes}}, {"针刺", {A::acupuncture}},
      {"裁制", {A::tailoring}}, {"裁衣", {A::tailoring}},
      {"营建宫室", {}}, {"修宫室", {}}, {"缮城郭", {}}, {"筑堤防", {A::buildDikes}},
      {"兴造动土", {A::construction}}, {"修造动土", {A::construction}}, {"修造", {A::construction}},
      {"竖柱上梁", {A::raiseBeams}}, {"修仓库", {A::repairGranary}}, {"鼓铸", {A::casting}},
      {"苫盖", {A::thatching}}, {"经络", {A::weaving}}, {"酝酿", {A::brewing}},
      {"开市", {A::openShop}}, {"立券交易", {A::signContract, A::trade}},
      {"立券", {A::signContract}}, {"交易", {A::trade}}, {"纳财", {A::receiveWealth}},
      {"开仓库出货财", {A::openGranary, A::payOutGoods}},
      {"开仓库", {A::openGranary}}, {"出货财", {A::payOutGoods}},
      {"修置产室", {A::buyProperty}}, {"置产室", {A::buyProperty}},
      {"开渠穿井", {A::digWells}}, {"开渠", {A::digWells}}, {"穿井", {A::digWells}},
      {"安碓硙", {A::installMill}}, {"补垣塞穴", {A::mendWalls}}, {"补垣", {A::mendWalls}},
      {"塞穴", {A::mendWalls}}, {"扫舍宇", {A::sweepHouse}}, {"修饰垣墙", {A::decorateWalls}},
      {"平治道涂", {A::levelRoads}}, {"破屋坏垣", {A::demolish}}, {"伐木", {A::fellTrees}},
      {"捕捉", {A::catchAnimals}}, {"补捉", {A::catchAnimals}},  // 卷十 收日 writes 补捉
      {"畋猎", {A::hunt}}, {"取鱼", {A::fish}}, {"乘船渡水", {A::crossWater}},
      {"栽种", {A::plant}}, {"牧养", {A::herd}}, {"纳畜", {A::takeInLivestock}},
      {"破土", {A::breakGround}}, {"安葬", {A::burial}}, {"启攒", {A::exhume}},
      // affairs outside the sixty
      {"陈词讼", {}}, {"安神", {}}, {"修祠宇", {}}, {"运谋算画计策", {}}, {"修筑园圃", {}},
  });
}();
// clang-format on

// Whether `name` is written in `text` at byte offset `at` (cheap enough for
// the compile-time readers below).
constexpr bool namedAt(std::string_view text, std::size_t at, std::string_view name) {
  if (text.size() - at < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (text[at + i] != name[i]) return false;
  return true;
}

// Reads a run of affair names as the book writes it; the longest name
// matching at each point wins. Throws std::invalid_argument at the first
// character no name matches (which, in a constant expression, stops the build).
constexpr ActivitySet activitiesIn(std::string_view text) {
  ActivitySet result;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t best = 0;
    ActivitySet covers;
    for (const BookTerm& term : kBookTerms) {
      if (term.name.size() > best && namedAt(text, at, term.name)) {
        best = term.name.size();
        covers = term.covers;
      }
    }
    if (best == 0) throw std::invalid_argument("no affair of the book is named here");
    result |= covers;
    at += best;
  }
  return result;
}

}  // namespace mirvel::almanac
