#include "almanac/activity.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "almanac/activity_book.h"
#include "almanac/activity_judge.h"

namespace mirvel::almanac {

std::string formatActivities(ActivitySet set) {
  std::string out;
  set.forEach([&out](Activity a) {
    if (!out.empty()) out += ' ';
    out += nameOf(a);
  });
  return out;
}

Activity activityNamed(std::string_view name) {
  for (std::size_t i = 0; i < kActivityNames.size(); ++i)
    if (kActivityNames[i] == name) return static_cast<Activity>(i);
  throw std::invalid_argument("no affair of the sixty is named " + std::string(name));
}

std::string_view nameOf(Grade grade) { return kGradeNames[static_cast<std::size_t>(grade)]; }

std::string_view nameOf(Outcome outcome) {
  // How the book words each outcome.
  static constexpr std::array<std::string_view, 7> kWords{
      "如常例",   "止忌所列，余皆不忌", "吉凶相抵，不注宜亦不注忌",
      "诸事皆忌", "不忌亦不注宜",       "不忌",
      "从重论"};
  static_assert(kWords.size() == static_cast<std::size_t>(Outcome::deferred) + 1);
  return kWords[static_cast<std::size_t>(outcome)];
}

namespace {

using S = Spirit;

constexpr std::size_t idx(Spirit s) { return static_cast<std::size_t>(s); }

// The 忌 heading of 卷十 that names each spirit, as a place in kHeadings.
// (A place, not a pointer: GCC does not fold a pointer into kHeadings
// compared with null in a constant expression when sanitizers are on.)
constexpr auto kHeadingOf = [] {
  std::array<std::optional<std::size_t>, kSpiritCount> out{};
  for (std::size_t i = 0; i < kHeadings.size(); ++i) {
    const Heading& h = kHeadings[i];
    if (h.side != Side::forbids) continue;
    (h.names | h.otherNames).forEach([&](Spirit s) { out[idx(s)] = i; });
  }
  return out;
}();

// Whether 卷十 gives the spirit a clause of its own (天狗 犹忌, 血支 专忌针刺,
// 土府 专忌土功 under their heads' entries).
constexpr bool hasOwnClause(Spirit s) {
  for (const Meeting& m : kMeetingRules)
    if (m.bad == s) return true;
  for (const Standing& st : kStandingRules)
    if (st.bad == s) return true;
  return false;
}

// The spirit whose clauses of 卷十 decide for each spirit: the head of its
// entry, unless the entry gives it a clause of its own.
constexpr auto kRuledBy = [] {
  std::array<Spirit, kSpiritCount> out{};
  for (std::size_t s = 0; s < kSpiritCount; ++s) {
    out[s] = static_cast<Spirit>(s);
    if (kHeadingOf[s] && !hasOwnClause(static_cast<Spirit>(s)))
      out[s] = kHeadings[*kHeadingOf[s]].head;
  }
  return out;
}();

// The affairs 卷十一 lists a spirit against, as printed.
constexpr ActivitySet listedAgainst(Spirit s) {
  ActivitySet out;
  for (std::size_t a = 0; a < kAffairRules.size(); ++a)
    if (kAffairRules[a].forbid.contains(s)) out.insert(static_cast<Activity>(a));
  return out;
}

// For every spirit, the 忌 of its entry (its own 忌): what 卷十一 lists
// against any name the entry rules alike, but for what the entry gives one
// name alone ("四穷又忌…").
constexpr auto kForbiddenBy = [] {
  std::array<ActivitySet, kSpiritCount> out{};
  for (std::size_t s = 0; s < kSpiritCount; ++s) {
    out[s] = listedAgainst(static_cast<Spirit>(s));
    if (!kHeadingOf[s] || kRuledBy[s] != kHeadings[*kHeadingOf[s]].head) continue;
    const Heading& heading = kHeadings[*kHeadingOf[s]];
    (heading.names | heading.otherNames).forEach([&](Spirit m) {
      if (kRuledBy[idx(m)] != heading.head) return;
      const bool alone = heading.also.contains(m) && !heading.also.contains(static_cast<Spirit>(s));
      out[s] |= listedAgainst(m) - (alone ? heading.alsoAffairs : ActivitySet{});
    });
  }
  return out;
}();

// For every affair, the spirits that favour it: those 卷十一 names, with
// every other name of their 卷十 entry.
constexpr auto kFavouredBy = [] {
  std::array<SpiritSet, kActivityCount> out{};
  for (std::size_t a = 0; a < kAffairRules.size(); ++a) {
    out[a] = kAffairRules[a].favour;
    for (const Heading& h : kHeadings)
      if (h.side == Side::favours && out[a].meets(h.names | h.otherNames))
        out[a] = out[a] | h.names | h.otherNames;
  }
  return out;
}();

// The 忌 of the spirits that fall on different days each year, which 卷十一
// leaves to the write-up rules (又忌禄空上朔等日，见铺注条例): 卷十 长星 短星
// 忌进人口裁制经络开市立券交易纳财纳畜.
struct YearlyTaboo {
  Spirit spirit;
  ActivitySet forbids;
};
constexpr std::array<YearlyTaboo, 2> kYearlyTaboos{{
    {Spirit::ChangXing, activitiesIn("进人口裁制经络开市立券交易纳财纳畜")},
    {Spirit::DuanXing, activitiesIn("进人口裁制经络开市立券交易纳财纳畜")},
}};

// The affairs and spirits the write-up rules name, read once.
constexpr ActivitySet kPrayers = activitiesIn("祈福求嗣");
constexpr ActivitySet kGroundAndGrave = activitiesIn("破土安葬启攒");
constexpr ActivitySet kGroundAndExhuming = activitiesIn("破土启攒");
constexpr ActivitySet kTitles = activitiesIn("袭爵受封");
constexpr SpiritSet kDeathAndDefeatStay{Spirit::SiFei, Spirit::SuiBo, Spirit::ZhuZhen};
constexpr SpiritSet kCatchingOfficers{Spirit::Zhi, Spirit::Wei, Spirit::Shou};
constexpr SpiritSet kGranaryStores{Spirit::Shou, Spirit::MuCang, Spirit::LiuHe, Spirit::WuFu,
                                   Spirit::TianCang};
constexpr SpiritSet kGranaryHelpers{Spirit::YueEn, Spirit::SiXiang, Spirit::ShiDe, Spirit::Kai};
constexpr SpiritSet kFourAvoid{Spirit::SiJiAvoid, Spirit::SiQiong};
constexpr SpiritSet kGoneAway{Spirit::WangWang, Spirit::QiWangWang};
constexpr SpiritSet kThinYears{Spirit::SuiBo, Spirit::ZhuZhen};

// For every spirit, where its rules of 卷十 are: the exceptions (in the
// book's order) and its standing (none: null). Every member's
// "none" is its zero, so the table holds whether or not a compiler keeps the
// members' default initializers in a table built by a constexpr lambda (GCC
// 12 at -O2 stored a default of -1 as zero here).
struct SpiritRules {
  std::array<const Meeting*, 12> meetings{};
  std::size_t meetingCount = 0;
  const Standing* standing = nullptr;
  bool matters = false;  // forbids anything or has a rule at all
};

constexpr auto kRulesOf = [] {
  std::array<SpiritRules, kSpiritCount> out{};
  for (const Meeting& m : kMeetingRules) {
    SpiritRules& r = out[idx(m.bad)];
    if (r.meetingCount == r.meetings.size())
      throw std::length_error("too many exceptions for one spirit");
    r.meetings[r.meetingCount++] = &m;
    r.matters = true;
  }
  for (std::size_t i = 0; i < kStandingRules.size(); ++i) {
    out[idx(kStandingRules[i].bad)].standing = &kStandingRules[i];
    out[idx(kStandingRules[i].bad)].matters = true;
  }
  for (std::size_t s = 0; s < kSpiritCount; ++s)
    if (!kForbiddenBy[s].empty()) out[s].matters = true;
  for (const YearlyTaboo& t : kYearlyTaboos) out[idx(t.spirit)].matters = true;
  // A name ruled by the head of its entry matters as the head does.
  for (std::size_t s = 0; s < kSpiritCount; ++s)
    if (out[idx(kRuledBy[s])].matters) out[s].matters = true;
  return out;
}();

// The first exception of 卷十 that fits the spirit on this day, if any.
const Meeting* meetingFor(Spirit s, const SpiritSet& mask, Branch month) {
  const SpiritRules& r = kRulesOf[idx(s)];
  for (std::size_t i = 0; i < r.meetingCount; ++i) {
    const Meeting& m = *r.meetings[i];
    if (((m.months >> month.index()) & 1U) && mask.holds(m.with)) return &m;
  }
  return nullptr;
}

const Standing* standingFor(Spirit s) { return kRulesOf[idx(s)].standing; }

// How one forbidding spirit stands on the day, before the write-up rules.
struct Decision {
  Outcome outcome = Outcome::usual;
  Grade grade = Grade::none;
  ActivitySet kept;    // onlyForbids: what stays 忌; usual: added to its own 忌
  bool holds = false;  // 犹忌, or a graded 从忌不从宜: not spared on 德 days
  std::string_view rule;
};

Decision decide(Spirit s, const SpiritSet& mask, Branch month) {
  const Meeting* m = meetingFor(s, mask, month);
  if (m != nullptr) {
    const bool helped = !m->helpers.empty() && mask.meets(m->helpers);
    Decision d{helped ? m->helped : m->unhelped, m->grade(), m->forbids, false, m->rule};
    // 铺注条例: 凡天吏大时不以死败论者，遇四废岁薄逐阵仍以死败论.
    if ((s == S::DaShi || s == S::TianLi) && d.outcome != Outcome::deferred &&
        mask.meets(kDeathAndDefeatStay)) {
      return {Outcome::usual, Grade::none, {}, true, "铺注条例 天吏大时遇四废岁薄逐阵仍以死败论"};
    }
    // A meeting that keeps the spirit's 忌 (如常例, 犹忌) is a 从忌不从宜 day.
    d.holds = d.outcome == Outcome::usual;
    return d;
  }
  if (const Standing* st = standingFor(s)) {
    if (!st->clearedBy.empty() && mask.meets(st->clearedBy))
      return {st->whenCleared, Grade::none, {}, false, st->rule};
    return {st->whenCleared == Outcome::everything ? Outcome::everything : Outcome::usual,
            Grade::none,
            {},
            st->holds,
            st->rule};
  }
  return {Outcome::usual, Grade::none, {}, false, "卷十一 用事 所忌"};
}

// 铺注条例 吉凶相抵: what a balanced spirit leaves unnoted carries its kin.
ActivitySet carryUnnoted(ActivitySet unnoted, ActivitySet forbids) {
  for (int round = 0; round < 2; ++round) {
    for (const Carry& c : kCarries)
      if (!(unnoted & c.when).empty()) unnoted |= c.also & forbids;
  }
  return unnoted;
}

// 卷十一's closing note: the affairs that have no favouring spirits of their
// own and suit the days on which another affair does.
struct FollowingAffairs {
  Activity lead;
  ActivitySet follow;
};
constexpr std::array<FollowingAffairs, 2> kFollowingAffairs{{
    {Activity::seekTreatment, activitiesIn("疗目针刺")},
    {Activity::construction, activitiesIn("鼓铸苫盖")},
}};

bool isVirtueDay(const SpiritSet& mask) { return mask.meets(kVirtueDays); }

// 卷十's seasonal 宜: an affair favoured on the days that meet one of the
// spirits or fall on one of the branches, in the months named, or in the
// months named for after their principal term once it has come.
struct SeasonalFavour {
  Activity affair;
  SpiritSet spirits;
  BranchSet dayBranches;
  BranchSet months;
  BranchSet monthsAfterPrincipalTerm;
  std::string_view words;
};

// clang-format off
constexpr auto kSeasonalFavours = std::to_array<SeasonalFavour>({
    {Activity::bathing, {}, branchesIn("亥子"), branchesIn("子丑寅卯辰巳午未申酉戌亥"), {},
     "卷十 亥子日 宜沐浴"},
    {Activity::fellTrees, {S::Wei}, branchesIn("午申"), branchesIn("亥子丑"), {},
     "卷十 危日、午申日: 立冬后立春前宜伐木"},
    {Activity::hunt, kCatchingOfficers, {}, branchesIn("亥子丑"), branchesIn("戌"),
     "卷十 执日危日收日: 霜降后立春前宜畋猎"},
    {Activity::fish, kCatchingOfficers, {}, branchesIn("卯辰"), branchesIn("寅"),
     "卷十 执日危日收日: 雨水后立夏前宜取鱼"},
});
// clang-format on

// What the stages of judging one day share.
struct Judging {
  explicit Judging(const DayContext& c) : context(c) {}
  const DayContext& context;
  Judgement j;
  ActivitySet hard;                               // printed 忌
  ActivitySet unnoted;                            // printed neither way
  ActivitySet stillAllowed = ActivitySet::all();  // what a day of 诸事皆忌 still allows
  bool graveDay = false;  // a graded 从忌不从宜 (or worse) decided some spirit
  struct Soft {
    std::size_t verdict;
    ActivitySet forbids;
  };
  std::vector<Soft> soft;             // the 忌 that 德 days spare
  Outcome yueYan = Outcome::cleared;  // how 月厌 fared, for the write-up rules

  // A spirit that forbids everything decides the day's grade: a graded meeting
  // by its grade (下 without 德, 最下), a day 卷十 names 诸事皆忌 outright as 最下.
  void forbidsAll(std::string_view who, Grade grade) {
    const Grade g = grade == Grade::none ? Grade::lowest : grade;
    if (j.decidedBy.empty() || g > j.grade) {
      j.decidedBy = who;
      j.grade = g;
    }
  }
};

// 卷十一 宜, with 卷十's seasonal 宜 and 修仓库's 并者: what the day's spirits favour.
void favour(Judging& g) {
  const SpiritSet& mask = g.context.spirits;
  const Branch month = g.context.month;
  const Branch dayBranch = g.context.day.branch();
  for (std::size_t a = 0; a < kFavouredBy.size(); ++a)
    if (mask.meets(kFavouredBy[a])) g.j.favoured.insert(static_cast<Activity>(a));
  for (const SeasonalFavour& f : kSeasonalFavours) {
    const bool day = mask.meets(f.spirits) || f.dayBranches.contains(dayBranch);
    const bool season = f.months.contains(month) || (f.monthsAfterPrincipalTerm.contains(month) &&
                                                     g.context.afterPrincipalTerm);
    if (day && season) g.j.favoured.insert(f.affair);
  }
  // 卷十一 修仓库: 又收日母仓六合五富天仓与月恩四相时德开日并者.
  if (mask.meets(kGranaryStores) && mask.meets(kGranaryHelpers))
    g.j.favoured.insert(Activity::repairGranary);
}

// 卷十 宜忌: each forbidding spirit weighed by its exceptions and standing.
void weighForbiddingSpirits(Judging& g) {
  Judgement& j = g.j;
  const SpiritSet& mask = g.context.spirits;
  j.verdicts.reserve(16);
  // The decisions of the heads of 卷十's entries, for the other names they head.
  std::array<std::optional<Decision>, kSpiritCount> headDecisions;
  mask.forEach([&](Spirit s) {
    ActivitySet own = kForbiddenBy[idx(s)];
    for (const YearlyTaboo& t : kYearlyTaboos)
      if (t.spirit == s) own |= t.forbids;
    if (!kRulesOf[idx(s)].matters) return;
    if (s == S::SiLi || s == S::SiJue) return;

    // 卷十: an entry's clauses hold for every name it heads.
    const Spirit head = kRuledBy[idx(s)];
    std::optional<Decision>& decided = headDecisions[idx(head)];
    if (!decided) decided = decide(head, mask, g.context.month);
    Decision d = *decided;
    if (head != s && d.outcome == Outcome::onlyForbids) d.kept &= own;
    if (s == S::YueYan) g.yueYan = d.outcome;
    if (d.grade != Grade::none && d.outcome != Outcome::deferred && j.decidedBy.empty())
      j.grade = j.grade == Grade::none ? d.grade : std::max(j.grade, d.grade);
    if (d.grade != Grade::none && (d.outcome == Outcome::usual || d.outcome == Outcome::everything))
      g.graveDay = true;

    Verdict v{infoOf(s).name, d.outcome, d.grade, {}, {}, d.rule};
    switch (d.outcome) {
      case Outcome::usual:
        v.forbidden = own | d.kept;
        if (!d.holds) g.soft.push_back({j.verdicts.size(), v.forbidden});
        break;
      case Outcome::onlyForbids: v.forbidden = d.kept; break;
      case Outcome::balanced:
        v.unnoted = own & j.favoured;
        v.forbidden = own - v.unnoted;
        // 吉凶相抵 is neither 德犹忌 nor 从忌不从宜: what it leaves 忌 is spared on
        // the days of 德合赦愿月恩四相时德 like any other 忌.
        g.soft.push_back({j.verdicts.size(), v.forbidden});
        break;
      case Outcome::everything:
        v.forbidden = ActivitySet::all();
        j.forbidsEverything = true;
        g.stillAllowed = ActivitySet{};
        g.forbidsAll(v.who, d.grade);
        break;
      case Outcome::unnoted: v.unnoted = own; break;
      case Outcome::cleared:
      case Outcome::deferred: break;
    }
    j.verdicts.push_back(v);
  });
}

// 铺注条例 吉凶相抵: what the balanced spirits leave unnoted carries its kin
// (a host and its other names, 平日 and 死神, count as one).
void carryBalance(Judging& g) {
  ActivitySet balancedUnnoted;
  for (const Verdict& v : g.j.verdicts)
    if (v.outcome == Outcome::balanced) balancedUnnoted |= v.unnoted;
  const ActivitySet carried = carryUnnoted(balancedUnnoted, ActivitySet::all());
  for (Verdict& v : g.j.verdicts) {
    if (v.outcome != Outcome::balanced) continue;
    v.unnoted |= v.forbidden & carried;
    v.forbidden -= carried;
  }
}

// 卷十 上朔四离四绝晦日: 余事皆忌，与德合赦愿并犹忌 (四离 四绝; the others a
// perpetual almanac does not carry).
void forbidOnEndingDays(Judging& g) {
  for (Spirit s : {S::SiLi, S::SiJue}) {
    if (!g.context.spirits.contains(s)) continue;
    g.j.forbidsEverything = true;
    g.forbidsAll(infoOf(s).name, Grade::none);
    g.stillAllowed &= kStillAllowedOnEndingDays;
    g.j.verdicts.push_back({infoOf(s).name,
                            Outcome::everything,
                            Grade::none,
                            ActivitySet::all() - kStillAllowedOnEndingDays,
                            {},
                            "上朔四离四绝晦日 止不忌祭祀解除沐浴…伐木，余事皆忌"});
  }
}

// 卷十 百忌日, by the day's stem and branch.
void forbidHundredTabooDays(Judging& g) {
  const StemBranch day = g.context.day;
  for (const DayTaboo& taboo : {kStemTaboos[day.stem()], kBranchTaboos[day.branch()]}) {
    if (!taboo.forbids.empty())
      g.j.verdicts.push_back(
          {"百忌日", Outcome::usual, Grade::none, taboo.forbids, {}, taboo.words});
  }
}

// 铺注条例: 凡德合赦愿月恩四相时德等日不注忌进人口…出货财，如遇德犹忌及从忌不从宜之日则仍注忌.
// Then the verdicts are summed into what is printed 忌 and what neither way.
void spareOnVirtueDays(Judging& g) {
  if (isVirtueDay(g.context.spirits) && !g.graveDay) {
    for (const Judging::Soft& s : g.soft) g.j.verdicts[s.verdict].forbidden -= kSparedOnVirtueDays;
  }
  for (const Verdict& v : g.j.verdicts) {
    g.hard |= v.forbidden;
    g.unnoted |= v.unnoted;
  }
}

// The write-up rules (铺注条例) that hold back a 宜.
void holdBackByWriteUpRules(Judging& g) {
  const SpiritSet& mask = g.context.spirits;
  ActivitySet heldBack;
  // 凡天狗寅日忌祭祀不注宜求福祈嗣.
  if (g.hard.contains(Activity::sacrifice)) heldBack |= kPrayers;
  // 凡开日不注宜破土安葬启攒.
  if (mask.contains(S::Kai)) heldBack |= kGroundAndGrave;
  // 凡四忌四穷止忌安葬，如遇鸣吠鸣吠对亦不注宜破土启攒.
  if (mask.meets(kFourAvoid)) heldBack |= kGroundAndExhuming;
  // 凡忌诏命公卿招贤不注宜施恩封拜…袭爵受封 (往亡 forbids the one and not the other);
  // 凡月厌忌行幸上官不注宜…施恩封拜.
  if (mask.meets(kGoneAway) || g.yueYan == Outcome::onlyForbids) heldBack |= kTitles;
  // 凡岁薄逐阵日所宜事照月厌所忌删，所忌仍从本日.
  if (mask.meets(kThinYears)) heldBack |= kForbiddenBy[idx(S::YueYan)];
  if (!heldBack.empty())
    g.j.verdicts.push_back({"铺注条例",
                            Outcome::unnoted,
                            Grade::none,
                            {},
                            heldBack & g.j.favoured,
                            "铺注条例 不注宜"});
  g.unnoted |= heldBack;
}

// What is printed: 忌 as summed, 宜 what is favoured and neither forbidden nor
// held back; on the days of 德合 meeting 赦愿 (铺注条例) 诸事不忌.
void writeUp(Judging& g) {
  Judgement& j = g.j;
  j.avoid = g.hard;
  j.suitable = j.favoured - g.hard - g.unnoted;
  if (j.forbidsEverything) j.suitable &= g.stillAllowed;
  for (const FreeDay& f : kFreeDays) {
    if (f.month == g.context.month && f.day == g.context.day && !j.forbidsEverything) {
      j.freeDay = true;
      j.avoid = {};
      j.suitable = j.favoured - g.unnoted;
    }
  }
}

// 卷十一 (叶 011-26a): 疗目针刺无宜日与疗病同也鼓铸苫盖无宜日与修造同也. No spirit
// favours them; they suit the days on which 求医疗病 and 修造动土 are printed 宜,
// unless their own 忌 hold. 远回 and 乘船渡水 (无宜日除所忌之外无日不宜) are
// never printed 宜.
void followTheLeads(Judging& g) {
  Judgement& j = g.j;
  for (const FollowingAffairs& f : kFollowingAffairs) {
    if (!j.suitable.contains(f.lead)) continue;
    j.favoured |= f.follow;
    ActivitySet suits = f.follow - j.avoid - g.unnoted;
    if (j.forbidsEverything) suits &= g.stillAllowed;
    j.suitable |= suits;
  }
}

}  // namespace

// The stages in the order the book works a day.
Judgement judgeDay(const DayContext& context) {
  Judging g(context);
  favour(g);
  weighForbiddingSpirits(g);
  carryBalance(g);
  forbidOnEndingDays(g);
  forbidHundredTabooDays(g);
  spareOnVirtueDays(g);
  holdBackByWriteUpRules(g);
  writeUp(g);
  followTheLeads(g);
  return g.j;
}

Spirit ruledBy(Spirit s) { return kRuledBy[idx(s)]; }

ActivitySet entryForbids(Spirit s) { return kForbiddenBy[idx(s)]; }

Activity leadOf(Activity a) {
  for (const FollowingAffairs& f : kFollowingAffairs)
    if (f.follow.contains(a)) return f.lead;
  return a;
}

SpiritSet favouringSpirits(Activity a) { return kFavouredBy[static_cast<std::size_t>(a)]; }

std::string suitableText(const Judgement& j) {
  if (j.suitable.empty()) return "诸事不宜";
  return formatActivities(j.suitable);
}

std::string avoidText(const Judgement& j) {
  if (j.forbidsEverything) return "诸事不宜";
  if (j.avoid.empty()) return "诸事不忌";
  return formatActivities(j.avoid);
}

}  // namespace mirvel::almanac
