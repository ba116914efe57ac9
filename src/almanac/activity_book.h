// The book's tables of 宜 and 忌 (钦定协纪辨方书 卷十 and 卷十一), written as
// the book writes them: runs of spirit names and affair names, read at
// compile time into sets. A name the reader does not know stops the build.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "almanac/activity.h"
#include "almanac/cycle.h"
#include "almanac/spirit_placement.h"

namespace mirvel::almanac {

// Reads a run of spirit names as the book writes them (天德月德天德合…): the
// longest printed name matching at each point wins. Throws
// std::invalid_argument where no spirit's name matches.
constexpr SpiritSet spiritsIn(std::string_view text) {
  SpiritSet result;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t best = 0;
    std::size_t which = 0;
    for (std::size_t i = 0; i < kSpiritCount; ++i) {
      std::string_view name = kSpiritInfo[i].name;
      if (name.size() > best && namedAt(text, at, name)) {
        best = name.size();
        which = i;
      }
    }
    if (best == 0) throw std::invalid_argument("no spirit of the book is named here");
    result.insert(static_cast<Spirit>(which));
    at += best;
  }
  return result;
}

// One affair of 卷十一 用事: the spirits that favour it (宜) and forbid it (忌).
struct AffairRule {
  ActivitySet affairs;
  SpiritSet favour;
  SpiritSet forbid;
};

namespace book {

struct AffairText {
  std::string_view affairs, favour, forbid;
};

// 卷十一 用事, the rows of the sixty affairs (叶 6a–26a), 宜 and 忌 as printed.
// The book's heading is given where it names the affair differently. Left out
// of the runs and applied in code instead (activity.cpp): the day stems and
// branches of 百忌日 (寅日 酉日 丑日 巳日 亥日 申日 丁日 庚日 辛日 甲日 壬日 卯日
// 乙日 午日 未日), the days of the lunar month (每月十五日 …, 朔弦望), 亥子日 for
// 沐浴, the seasons of 伐木 畋猎 取鱼, and the 并者 clause of 修仓库. 禄空, 上朔
// and 伏社 (year-dependent; 卷十: 月表万年书所不能载) are not placed. 土王用事后 is written
// 土王用事.
// clang-format off
inline constexpr auto kJuan11 = std::to_array<AffairText>({
    {"祭祀", "天德月德天德合月德合天赦天愿月恩四相时德天巫开日普护福生圣心益后续世", "天狗"},
    {"祈福", "天德月德天德合月德合天赦天愿月恩四相时德天巫开日普护福生圣心益后续世",
     "月建月破平日收日劫煞灾煞月煞月刑月害月厌大时游祸天吏四废"},
    {"求嗣", "天德月德天德合月德合天赦天愿月恩四相时德开日益后续世",
     "月建月破平日收日劫煞灾煞月煞月刑月害月厌大时游祸天吏四废"},
    // 上册进表章(上册受封同)
    {"上册受封", "天德月德天德合月德合天赦天愿临日福德开日",
     "月建月破平日收日闭日劫煞灾煞月煞月刑月害月厌大时天吏四废往亡"},
    {"上表章", "天德月德天德合月德合月空天赦天愿临日福德开日解神",
     "月建月破平日收日闭日劫煞灾煞月煞月刑月害月厌大时天吏四废往亡"},
    // 施恩封拜(袭爵受封同); 官日守日相日止宜袭爵受封
    {"袭爵受封", "天德月德天德合月德合天赦天愿月恩四相时德王日建日吉期天喜开日官日守日相日",
     "月破平日收日满日闭日劫煞灾煞月煞月刑月厌大时天吏四废"},
    // 宴会(会亲友同)
    {"会亲友", "天德月德天德合月德合天恩天赦天愿月恩四相时德王日民日三合福德天喜开日六合五合",
     "月破平日收日闭日劫煞灾煞月煞月刑月害月厌四废五离"},
    {"入学", "成日开日", ""},
    {"冠带", "定日", "月破平日收日劫煞灾煞月煞月刑月厌大时天吏四废五墓"},
    // 行幸遣使(出行同)
    {"出行", "天德月德天德合月德合天赦天愿月恩四相时德王日驿马天马建日吉期天喜开日",
     "月破平日收日闭日劫煞灾煞月煞月刑月厌大时天吏天贼四废五墓往亡"},
    {"上官赴任", "天德月德天德合月德合天赦天愿月恩四相时德王日官日守日相日临日建日吉期天喜开日",
     "月破平日收日满日闭日劫煞灾煞月煞月刑月厌大时天吏四废五墓往亡"},
    {"临政亲民",
     "天德月德天德合月德合天赦天愿月恩四相时德王日官日守日相日临日建日吉期天喜开日六仪",
     "月破平日收日满日闭日劫煞灾煞月煞月刑月厌大时天吏四废五墓往亡"},
    {"结婚姻", "天德月德天德合月德合天赦天愿月恩四相时德民日三合天喜六合五合",
     "月建月破平日收日满日闭日劫煞灾煞月煞月刑月害月厌大时天吏四废四忌四穷五墓五离八专"},
    {"纳采问名", "天德月德天德合月德合天赦天愿月恩四相时德民日三合天喜",
     "月建月破平日收日满日闭日劫煞灾煞月煞月刑月害月厌大时天吏四废四忌四穷五墓五离八专"},
    {"嫁娶", "天德月德天德合月德合天赦天愿三合天喜六合不将",
     "月破平日收日闭日劫煞灾煞月煞月刑月害月厌厌对大时天吏四废四忌四穷五墓往亡八专"},
    {"进人口", "天愿民日三合满日收日六合天仓",
     "月破平日死神闭日劫煞灾煞月煞月刑月害月厌大时天吏四废四穷五墓九空往亡"},
    // 般移(移徙同)
    {"移徙", "天德月德天德合月德合天赦天愿月恩四相时德民日驿马天马成日开日",
     "月破平日收日闭日劫煞灾煞月煞月刑月厌大时天吏四废五墓归忌往亡"},
    {"远回", "", "月厌归忌"},
    {"安床", "危日", "月破平日收日闭日劫煞灾煞月煞月刑月厌大时天吏四废五墓"},
    {"解除", "天德月德天德合月德合天赦月恩四相时德除日开日解神除神",
     "月建平日死神收日劫煞灾煞月煞月刑月厌大时游祸天吏死气四废五墓"},
    {"沐浴", "除日解神除神", ""},
    // 整容剃头
    {"剃头", "除日解神除神", "月建月破劫煞灾煞月煞月刑月厌"},
    {"整手足甲", "除日解神除神", "月建月破劫煞灾煞月煞月刑月厌"},
    {"求医疗病", "天德月德天德合月德合天赦月恩四相时德天后除日破日天医开日解神除神",
     "月建平日死神收日满日闭日劫煞灾煞月煞月刑月害月厌大时游祸天吏死气四废五墓往亡"},
    {"疗目", "", "闭日"},
    {"针刺", "", "血支血忌"},
    // 裁制(裁衣同)
    {"裁衣", "天德月德天德合月德合天赦天愿月恩四相时德王日三合满日开日复日",
     "月破平日收日劫煞灾煞月煞月刑月厌四废"},
    {"筑堤防", "成日闭日", "土府月破平日收日劫煞灾煞月煞月刑月厌大时天吏四废土符地囊土王用事"},
    // 兴造动土(修造同)
    {"修造动土", "天德月德天德合月德合天赦天愿月恩四相时德三合开日",
     "月建土府月破平日收日闭日劫煞灾煞月煞月刑月厌大时天吏四废五墓土符地囊土王用事"},
    {"竖柱上梁", "天德月德天德合月德合天赦天愿月恩四相时德三合开日",
     "月建月破平日收日闭日劫煞灾煞月煞月刑月厌大时天吏四废五墓"},
    {"修仓库", "天德月德天德合月德合天赦天愿三合满日",
     "月建土府月破大耗平日劫煞灾煞月煞月虚月刑月害月厌大时天吏小耗天贼四耗四废四穷五虚九空"
     "土符地囊土王用事"},
    {"鼓铸", "", "月破平日收日劫煞灾煞月煞月刑月厌四废九焦"},
    {"苫盖", "", "天火"},
    {"经络", "天愿三合满日六合五富", "月破平日收日劫煞灾煞月煞月刑月害月厌四废"},
    {"酝酿", "天愿三合六合五富", "月破平日收日劫煞灾煞月煞月刑月害月厌四废"},
    {"开市", "天愿民日满日成日开日五富",
     "月破大耗平日收日闭日劫煞灾煞月煞月刑月害月厌大时天吏小耗四耗四废四穷五墓九空"},
    {"立券交易", "天愿民日三合满日六合五富五合",
     "月破大耗平日收日劫煞灾煞月煞月刑月害月厌大时天吏小耗四耗四废四穷五墓九空五离"},
    {"纳财", "母仓天愿月恩四相时德民日三合满日收日六合五富天仓",
     "月破大耗平日劫煞灾煞月煞月刑月害月厌大时天吏小耗四耗四废四穷九空"},
    {"开仓库出货财", "月恩四相时德满日五富",
     "月建月破大耗平日收日闭日劫煞灾煞月煞月虚月刑月害月厌大时天吏小耗天贼四耗四废四穷五虚九空"},
    {"修置产室", "开日",
     "月建土府月破平日死神收日闭日劫煞灾煞月煞月刑月害月厌大时天吏死气四废五墓土符地囊土王用事"},
    {"开渠穿井", "开日", "土府月破平日收日闭日劫煞灾煞月煞月刑月厌四废土符地囊土王用事"},
    {"安碓硙", "三合开日", "土府月破劫煞灾煞月煞月刑月厌四废土符地囊土王用事"},
    // 土府土符地囊土王用事后止忌补垣
    {"补垣塞穴", "满日闭日", "月破劫煞灾煞月煞月刑月厌四废九坎土府土符地囊土王用事"},
    {"扫舍宇", "除日除神", ""},
    {"修饰垣墙", "平日", "土府月破劫煞灾煞月煞月刑月厌四废土符地囊土王用事"},
    {"平治道涂", "平日", "土府月厌土符地囊土王用事"},
    {"破屋坏垣", "月破", "月建土府劫煞灾煞月煞月刑月厌土符地囊土王用事"},
    {"伐木", "", "月建月破月厌生气"},
    {"捕捉", "执日收日", "往亡"},
    {"畋猎", "", "天德月德天德合月德合天赦生气往亡"},
    {"取鱼", "", "天德月德天德合月德合天赦生气招摇咸池八风九坎往亡触水龙"},
    {"乘船渡水", "", "招摇咸池八风九坎触水龙"},
    {"栽种", "天德月德天德合月德合天赦母仓天愿月恩四相时德民日开日五富",
     "月建土府月破平日死神劫煞灾煞月煞月刑月厌地火大时天吏死气四废五墓九焦土符地囊土王用事"},
    {"牧养", "天德月德天德合月德合天赦母仓天愿月恩四相时德民日开日五富",
     "月破平日死神劫煞灾煞月煞月刑月害月厌大时天吏四废五墓"},
    {"纳畜", "天德月德天德合月德合天赦母仓天愿民日三合收日六合五富天仓",
     "月破平日死神劫煞灾煞月煞月刑月害月厌大时天吏四废五墓"},
    {"破土", "鸣吠鸣吠对",
     "月建土府月破平日收日劫煞灾煞月煞月刑月害月厌四废五墓土符地囊复日重日土王用事"},
    {"安葬", "天德月德天德合月德合天赦天愿六合鸣吠",
     "月建月破平日收日劫煞灾煞月煞月刑月害月厌四废四忌四穷五墓复日重日"},
    {"启攒", "鸣吠对", "月建月破平日收日劫煞灾煞月煞月刑月害月厌四废五墓复日重日"},
});
// clang-format on
static_assert(kJuan11.size() == 58);  // 60 affairs; 立券交易 and 开仓库出货财 are one row each

}  // namespace book

// 卷十一 read into sets, one rule per affair, indexed by Activity.
inline constexpr auto kAffairRules = [] {
  std::array<AffairRule, kActivityCount> rules{};
  ActivitySet seen;
  for (const book::AffairText& row : book::kJuan11) {
    ActivitySet affairs = activitiesIn(row.affairs);
    if (affairs.empty() || !(affairs & seen).empty())
      throw std::invalid_argument("an affair row names no new affair");
    seen |= affairs;
    affairs.forEach([&](Activity a) {
      rules[static_cast<std::size_t>(a)] = {ActivitySet{a}, spiritsIn(row.favour),
                                            spiritsIn(row.forbid)};
    });
  }
  if (seen != ActivitySet::all()) throw std::invalid_argument("an affair has no row");
  return rules;
}();
static_assert(kAffairRules.size() == kActivityCount);

// ---- 卷十 宜忌: how a forbidding spirit fares when it meets others ----

// A set of month branches (月建), read from the book's runs such as 寅申巳亥.
constexpr std::uint16_t monthsIn(std::string_view text) {
  std::uint16_t months = 0;
  const BranchSet set = branchesIn(text);
  for (int i = 0; i < Branch::kSize; ++i)
    if (set.contains(Branch(i))) months = static_cast<std::uint16_t>(months | (1U << i));
  return months;
}
inline constexpr std::uint16_t kEveryMonth = 0x0FFF;

// What a forbidding spirit does to the affairs it forbids on a given day.
enum class Outcome : std::uint8_t {
  usual,        // 如常例 / 犹忌: what it forbids is 忌, even where a spirit favours it
  onlyForbids,  // 止忌…余皆不忌: only the listed affairs stay 忌, the rest follow the 宜
  balanced,     // 吉凶相抵: 凡所忌者则不注宜，所宜者亦不注忌
  everything,   // 诸事皆忌
  unnoted,      // 不忌亦不注宜: the affairs it forbids are printed neither way
  cleared,      // 则不忌
  deferred,     // 从…论: another spirit of the day decides
};

// The six grades of a day where good and bad spirits meet (卷十 平日 按语):
// each is a pair of outcomes, with and without the 德 that the rule names.
enum class Grade : std::uint8_t {
  top,          // 上吉: 吉足胜凶，从宜不从忌
  nearTop,      // 上次吉: 遇德从宜不从忌，不遇从宜亦从忌
  middle,       // 中: 遇德则吉胜从宜不从忌，不遇从忌不从宜
  belowMiddle,  // 中次: 遇德始相抵，不遇从忌不从宜
  low,          // 下: 遇德从忌不从宜，不遇诸事皆忌
  lowest,       // 最下: 遇德仍诸事皆忌
  none,         // not a graded meeting (建破等日条例简易及专忌之日)
};

// 卷十 宜忌等第, the names of the grades.
// clang-format off
inline constexpr std::array<std::string_view, 7> kGradeNames{"上吉", "上次吉", "中", "中次",
                                                             "下", "最下", "常例"};
// clang-format on
static_assert(kGradeNames.size() == static_cast<std::size_t>(Grade::none) + 1);

// One exception of 卷十: a forbidding spirit in some months (and with some
// other spirits present) fares as `helped` when one of `helpers` is present
// and as `unhelped` otherwise. `forbids` lists the affairs an onlyForbids
// outcome keeps (or, for usual, adds to the spirit's own).
struct Meeting {
  Spirit bad;
  std::uint16_t months;
  SpiritSet with;
  SpiritSet helpers;
  Outcome helped;
  Outcome unhelped;
  ActivitySet forbids;
  std::string_view rule;  // the book's words, abridged

  constexpr Grade grade() const {
    using O = Outcome;
    if (helped == O::onlyForbids && unhelped == O::onlyForbids) return Grade::top;
    if (helped == O::onlyForbids && unhelped == O::balanced) return Grade::nearTop;
    if (helped == O::onlyForbids && unhelped == O::usual) return Grade::middle;
    if (helped == O::balanced && unhelped == O::usual) return Grade::belowMiddle;
    if (helped == O::usual && unhelped == O::everything) return Grade::low;
    if (helped == O::everything && unhelped == O::everything) return Grade::lowest;
    return Grade::none;
  }
};

namespace book {

// The 德 groups the exceptions name.
inline constexpr std::string_view kDeHe = "天德月德天德合月德合";                 // 德合, 德神
inline constexpr std::string_view kDeHeSheYuan = "天德月德天德合月德合天赦天愿";  // 德合赦愿
// 军事 (安抚边境 选将训兵 出师) lie outside the sixty; of 止忌军事疗病 the sixty keep 疗病.
inline constexpr std::string_view kWarAndMedicine = "安抚边境选将训兵出师求医疗病";
inline constexpr std::string_view kWar = "安抚边境选将训兵出师";

struct MeetingText {
  Spirit bad;
  std::string_view months, with, helpers;
  Outcome helped, unhelped;
  std::string_view forbids, rule;
};

using S = Spirit;
using O = Outcome;

// clang-format off
// 卷十 宜忌, the exceptions of each forbidding spirit, in the book's order.
// The first row that fits a day decides; a spirit without a fitting row keeps
// its standing (kStandings).
inline constexpr auto kMeetings = std::to_array<MeetingText>({
    // 月建: 未月己未为阳错不作德合论; 子午月值月厌、辰午酉亥月值月刑从刑厌论
    {S::YueJian, "", "阳错", "", O::usual, O::usual, "", "月建 阳错 从建所忌，不作德合论"},
    {S::YueJian, "子午", "", "", O::deferred, O::deferred, "", "月建 子午月值月厌 从厌论"},
    {S::YueJian, "辰午酉亥", "", "", O::deferred, O::deferred, "", "月建 辰午酉亥月值月刑 从刑论"},
    {S::YueJian, "", "", "天德月德天德合月德合天赦月恩四相", O::onlyForbids, O::usual,
     "营建宫室修宫室缮城郭筑堤防兴造动土修仓库修置产室开渠穿井安碓硙补垣修饰垣墙平治道涂破屋坏垣"
     "伐木栽种破土",
     "月建 与德合赦月恩四相并 止忌土功伐木栽种破土，余皆不忌"},
    // 月破
    {S::YuePo, "", "四废", "", O::everything, O::everything, "", "四废 与月破并诸事皆忌"},
    {S::YuePo, "卯酉", "月厌", "", O::everything, O::everything, "",
     "月破 卯酉月值灾煞又值月厌 虽与德合并仍诸事皆忌"},
    {S::YuePo, "子午未申", "", "月德天德合月德合", O::usual, O::everything, "解除求医疗病破屋坏垣",
     "月破 子午月值灾煞未申月值月刑 与德合并不忌祭祀等事，仍忌解除求医疗病破屋坏垣；不与德合并诸事皆忌"},
    // 平日
    {S::Ping, "寅巳", "", "", O::deferred, O::deferred, "", "平日 寅巳月值月刑 从月刑论"},
    {S::Ping, "亥", "", "", O::onlyForbids, O::onlyForbids, kWarAndMedicine,
     "平日 亥月值相日又值时德六合 止忌军事疗病，余皆不忌"},
    {S::Ping, "申", "", kDeHe, O::onlyForbids, O::usual, kWarAndMedicine,
     "平日 申月值相日月害 与德合并止忌军事疗病，不与德合并如常例"},
    {S::Ping, "子", "", "", O::deferred, O::deferred, "", "平日 子月又值月刑 从月刑论"},
    {S::Ping, "卯酉", "", "月德", O::balanced, O::usual, "",
     "平日 卯酉月值天吏 与月德并 忌则不宜宜则不忌，不与德并如常例"},
    {S::Ping, "午", "", "月德合", O::balanced, O::usual, "",
     "平日 午月值天吏 与月德合并 忌则不宜宜则不忌，不与德合并如常例"},
    {S::Ping, "辰戌丑未", "", "", O::deferred, O::deferred, "", "平日 辰戌丑未月值月煞 从月煞论"},
    // 收日
    {S::Shou, "寅申巳亥", "", "", O::deferred, O::deferred, "", "收日 寅申巳亥月值劫煞 从劫煞论"},
    {S::Shou, "卯丑戌", "", "", O::deferred, O::deferred, "", "收日 卯月丑戌月值月刑 从月刑论"},
    {S::Shou, "子午", "", "月德合", O::balanced, O::usual, "",
     "收日 子午月值大时 与月德合并 忌则不宜宜则不忌，不与德合并如常例"},
    {S::Shou, "酉", "", "月德", O::balanced, O::usual, "",
     "收日 酉月值大时 与月德并 忌则不宜宜则不忌，不与德并如常例"},
    {S::Shou, "辰未", "", kDeHe, O::onlyForbids, O::usual, kWarAndMedicine,
     "收日 辰未月与德合并 止忌军事疗病，不与德合并如常例"},
    // 满日
    {S::Man, "辰戌丑未", "", "", O::deferred, O::deferred, "", "满日 辰戌丑未月值灾煞 从灾煞论"},
    {S::Man, "巳亥", "", "", O::deferred, O::deferred, "", "满日 巳亥月值月厌 从月厌论"},
    {S::Man, "寅申子午卯酉", "", "月德天德合月德合月恩四相", O::cleared, O::usual, "",
     "满日 寅申月值守日子午卯酉月值相日 与德合月恩四相并则不忌"},
    // 闭日
    {S::Bi, "寅申巳亥", "", "", O::deferred, O::deferred, "", "闭日 寅申巳亥月值月煞 从月煞论"},
    {S::Bi, "子午卯酉辰戌丑未", "", kDeHeSheYuan, O::balanced, O::usual, "",
     "闭日 子午卯酉月值王日、辰戌丑未月值官日天吏 与德合赦愿并 忌则不宜宜则不忌，不并如常例"},
    // 劫煞
    {S::JieSha, "寅申", "", "", O::onlyForbids, O::onlyForbids, kWarAndMedicine,
     "劫煞 寅申月值收日为月令长生又值六合 止忌军事疗病，余皆不忌"},
    {S::JieSha, "巳亥", "", "月德天德合", O::onlyForbids, O::usual, kWarAndMedicine,
     "劫煞 巳亥月值月害 与月德天德合并止忌军事疗病，不并如常例"},
    {S::JieSha, "辰戌丑未", "", kDeHe, O::onlyForbids, O::balanced, kWarAndMedicine,
     "劫煞 辰戌丑未月值除日相日 与德合并止忌军事疗病，不并 忌则不宜宜则不忌"},
    {S::JieSha, "子午卯酉", "", "月德月德合", O::balanced, O::usual, "",
     "劫煞 子午卯酉月值执日 与月德月德合并 忌则不宜宜则不忌，不并如常例"},
    // 灾煞
    {S::ZaiSha, "子午卯酉", "", "", O::deferred, O::deferred, "", "灾煞 子午卯酉月值破日 从月破论"},
    {S::ZaiSha, "寅申巳亥", "", kDeHe, O::onlyForbids, O::balanced, kWarAndMedicine,
     "灾煞 寅申巳亥月值开日 与德合并止忌军事疗病，不并 忌则不宜宜则不忌"},
    {S::ZaiSha, "辰戌丑未", "", kDeHe, O::onlyForbids, O::usual, kWarAndMedicine,
     "灾煞 辰戌丑未月值满日 与德合并止忌军事疗病，不并如常例"},
    // 月煞
    {S::YueSha, "卯酉", "", "月德天愿", O::onlyForbids, O::balanced, kWarAndMedicine,
     "月煞 卯酉月值六合 与月德天愿并止忌军事疗病，不并 忌则不宜宜则不忌"},
    {S::YueSha, "子午", "", "月德合", O::balanced, O::usual, "",
     "月煞 子午月值月害 与月德合并 忌则不宜宜则不忌，不并如常例"},
    {S::YueSha, "寅申巳亥辰戌丑未", "", kDeHe, O::usual, O::everything, "",
     "月煞 寅申巳亥月值闭日辰戌丑未月值平日 与德合并如常例，不并诸事皆忌"},
    // 月刑
    {S::YueXing, "午", "", "", O::deferred, O::deferred, "", "月刑 午月值月厌 从月厌论"},
    {S::YueXing, "巳", "", "月德天德合天愿", O::onlyForbids, O::balanced, kWarAndMedicine,
     "月刑 巳月值平日相日六合 与德愿并止忌军事疗病，不并 忌则不宜宜则不忌"},
    {S::YueXing, "寅辰酉亥丑戌", "", kDeHe, O::balanced, O::usual, "",
     "月刑 寅月值平日六害、辰酉亥月值建日、丑戌月值收日 与德合并 忌则不宜宜则不忌，不并如常例"},
    {S::YueXing, "子卯未申", "", kDeHe, O::usual, O::everything, "",
     "月刑 子月值平日天吏、卯月值收日大时、未申月值月破 与德合并如常例，不并诸事皆忌"},
    // 月害
    {S::YueHai, "子午巳亥寅申", "", "", O::deferred, O::deferred, "",
     "月害 子午月值月煞、巳亥月值劫煞、寅月值月刑、申月值平日 各从重论"},
    {S::YueHai, "卯酉丑未", "", "天德月德", O::onlyForbids, O::usual, kWarAndMedicine,
     "月害 卯酉月值除日守日、丑未月值执日大时 与天德月德并止忌军事疗病，不并如常例"},
    {S::YueHai, "辰戌", "", "天德合月德合", O::balanced, O::usual, "",
     "月害 辰戌月值闭日官日天吏 与天德合月德合并 忌则不宜宜则不忌，不并如常例"},
    // 月厌 and the days of its kind
    {S::YueYan, "", "阴错", "", O::usual, O::usual, "", "阴错 从厌所忌，不从德合所宜"},
    {S::YueYan, "卯酉", "", "", O::everything, O::everything, "",
     "月厌 卯酉月值月破灾煞 虽与德合并仍诸事皆忌"},
    {S::YueYan, "子午", "", "天赦", O::usual, O::everything, "",
     "月厌 子午月厌建会 与天赦并如常例，不与天赦并诸事皆忌"},
    {S::YueYan, "寅申丑未", "", "月德天德合月德合", O::onlyForbids, O::usual,
     "行幸遣使安抚边境选将训兵出师上官赴任临政亲民结婚姻纳采问名嫁娶求医疗病般移远回栽种",
     "月厌 寅申月值成日丑未月值开日 与德合并止忌行幸遣使…般移远回栽种，不并如常例"},
    {S::YueYan, "辰戌巳亥", "", "天德月德月德合", O::balanced, O::usual, "",
     "月厌 辰戌月值定日巳亥月值满日 与德并 忌则不宜宜则不忌，不并如常例"},
    // 大时 (铺注条例: 遇四废岁薄逐阵仍以败论, see activity.cpp)
    {S::DaShi, "卯", "", "", O::deferred, O::deferred, "", "大时 卯月又值月刑 从月刑论"},
    {S::DaShi, "寅申巳亥辰戌", "", "", O::onlyForbids, O::onlyForbids, kWar,
     "大时 寅申巳亥月值除日官日、辰戌月值执日六合 止忌军事，余皆不忌"},
    {S::DaShi, "丑未", "", "天德月德", O::onlyForbids, O::usual, kWar,
     "大时 丑未月值执日六害 与二德并止忌军事，不并如常例"},
    {S::DaShi, "子午", "", "月德合", O::balanced, O::usual, "",
     "大时 子午月值收日 与月德合并 忌则不宜宜则不忌，不并如常例"},
    {S::DaShi, "酉", "", "月德", O::balanced, O::usual, "",
     "大时 酉月值收日 与月德并 忌则不宜宜则不忌，不并如常例"},
    // 天吏 (铺注条例: 遇四废岁薄逐阵仍以死论)
    {S::TianLi, "午卯酉子", "", "", O::deferred, O::deferred, "",
     "天吏 午卯酉月值平日从平日论，子月又值月刑从月刑论"},
    {S::TianLi, "寅申巳亥", "", kDeHe, O::onlyForbids, O::usual, kWarAndMedicine,
     "天吏 寅申巳亥月值危日 与德合并止忌军事疗病，不并如常例"},
    {S::TianLi, "辰戌丑未", "", kDeHeSheYuan, O::balanced, O::usual, "",
     "天吏 辰戌丑未月值闭日 与德合赦愿并 忌则不宜宜则不忌，不并如常例"},
    // 死气
    {S::SiQi, "辰戌", "月厌", "", O::usual, O::usual, "", "死气 辰戌月值月厌 虽与德合并犹忌"},
    {S::SiQi, "", "", kDeHe, O::onlyForbids, O::usual, kWarAndMedicine,
     "死气 与德合并止忌军事疗病，余不忌"},
    // 小耗
    {S::XiaoHao, "子午卯酉", "劫煞", "", O::usual, O::usual, "", "小耗 子午卯酉月值劫煞 虽与德合并犹忌"},
    // 厌对 招摇: 子午月与月破并则尤忌 (德合赦 no longer clear it)
    {S::YanDui, "子午", "月破", "", O::usual, O::usual, "", "厌对(招摇) 子午月与月破并则尤忌"},
    // 四耗
    {S::SiHao, "辰", "", "天德月德", O::onlyForbids, O::usual, kWar, "四耗 辰月与天德月德并 止忌军事"},
    {S::SiHao, "寅申", "", "天德合", O::onlyForbids, O::usual, kWar, "四耗 寅申月与天德合并 止忌军事"},
    {S::SiHao, "巳", "", "月德合", O::onlyForbids, O::usual, kWar, "四耗 巳月与月德合并 止忌军事"},
    {S::SiHao, "辰戌丑未", "", "三合", O::onlyForbids, O::usual, kWar, "四耗 辰戌丑未月与三合并 止忌军事"},
    // 四忌 四穷: 惟正月乙亥与天愿并止忌军事
    {S::SiJiAvoid, "寅", "", "天愿", O::onlyForbids, O::usual, kWar, "四忌四穷 惟正月乙亥与天愿并 止忌军事"},
    // 五墓: 五月十一月与月德并则不忌
    {S::WuMu, "子午", "", "月德", O::cleared, O::usual, "", "五墓 五月十一月与月德并则不忌"},
    // 九空
    {S::JiuKong, "寅申子午卯酉", "", "月德天德合月德合", O::cleared, O::usual, "",
     "九空 寅申月值满日子午卯酉月值开日 与德合并则不忌"},
    // 八专: 与天愿并止忌军事
    {S::BaZhuan, "", "", "天愿", O::onlyForbids, O::usual, kWar, "八专 与天愿并止忌军事"},
});

// 卷十: a forbidding spirit's standing when no exception fits. `clearedBy`
// are the spirits whose presence gives `whenCleared`; `holds` marks 犹忌
// (与德…并犹忌): its 忌 stands even on days of 德合赦愿月恩四相时德.
struct StandingText {
  Spirit bad;
  std::string_view clearedBy;
  Outcome whenCleared;
  bool holds;
  std::string_view rule;
};

inline constexpr auto kStandings = std::to_array<StandingText>({
    {S::YuePo, "", O::usual, true, "月破 与德合并犹忌之"},
    {S::YanDui, "天德月德天德合月德合天赦", O::cleared, false, "厌对(招摇) 与德合赦并则不忌"},
    {S::YouHuo, "", O::usual, true, "游祸 与德合天赦并犹忌"},
    {S::XiaoHao, "天德月德天德合月德合天愿", O::cleared, false, "小耗 与德合天愿并则不忌"},
    {S::TianZei, "", O::usual, true, "天贼 与德合并犹忌"},
    {S::SiJi, "", O::usual, true, "四击 与德合天愿并犹忌"},
    {S::SiFei, "", O::usual, true, "四废 与德合并犹忌"},
    {S::SiJiAvoid, "", O::usual, true, "四忌四穷 与月德天德合月德合并犹忌"},
    {S::WuXu, "天德月德天德合月德合六合", O::cleared, false, "五虚 与德合六合并则不忌"},
    {S::BaFeng, "天德月德天德合月德合六合", O::cleared, false, "八风 与德合六合并则不忌"},
    {S::JiuKan, "", O::usual, true, "九坎(九焦) 与德合并犹忌"},
    {S::TuFuTally, "", O::usual, true, "土符地囊 与德合赦愿并犹忌"},
    {S::BingJin, "", O::usual, true, "兵禁 与德合赦愿并犹忌"},
    {S::DaSha, "", O::usual, true, "大煞 与德合并犹忌"},
    {S::GuiJi, "", O::usual, true, "归忌 与德合赦愿并犹忌"},
    {S::XueJi, "", O::usual, true, "血忌 与德合赦愿并犹忌"},
    {S::XueZhi, "", O::usual, true, "血支 专忌针刺"},
    {S::WangWang, "", O::usual, true, "往亡气往亡 与德合赦愿并犹忌"},
    {S::FuRi, "天德月德天德合月德合天赦六合", O::unnoted, false,
     "复日重日 与德合赦六合并则不忌亦不注宜"},
    {S::WuLi, "天德月德天德合月德合天赦三合六合", O::cleared, false, "五离 与德合赦三合六合并则不忌"},
    {S::BaZhuan, "", O::usual, true, "八专 与德合并犹忌"},
    {S::ChuShuiLong, "", O::usual, true, "触水龙 与德合天愿并犹忌"},
    {S::ZhuanDay, "", O::usual, true, "专日伐日 与德合赦愿并犹忌"},
    {S::TuFu, "", O::usual, true, "土府 专忌土功"},
    {S::TuWangYongShi, "", O::usual, true, "土王用事 义同土府"},
    {S::TianGou, "", O::usual, true, "天狗 忌祭祀，与德合并犹忌"},
    // 诸事皆忌: the days 卷十 月厌 names from the two 建's meeting and clashing
    {S::YinYangDaHui, "", O::everything, true, "阴阳大会 与月德并仍诸事皆忌"},
    {S::YinYangXiaoHui, "", O::everything, true, "阴阳小会 诸事皆忌"},
    {S::DanYin, "", O::everything, true, "单阴 诸事皆忌"},
    {S::ChunYang, "", O::everything, true, "纯阳 诸事皆忌"},
    {S::GuYang, "", O::everything, true, "孤阳 诸事皆忌"},
    {S::ChunYin, "", O::everything, true, "纯阴 诸事皆忌"},
    {S::YinWei, "", O::everything, true, "阴位 诸事皆忌"},
    {S::YinYangJiaoPo, "", O::everything, true, "阴阳交破 诸事皆忌"},
    {S::YinYangJiChong, "", O::everything, true, "阴阳击冲 诸事皆忌"},
    {S::YangPoYinChong, "", O::everything, true, "阳破阴冲 诸事皆忌"},
    {S::YinDaoChongYang, "", O::everything, true, "阴道冲阳 诸事皆忌"},
    {S::SanYin, "", O::everything, true, "三阴 诸事皆忌"},
    {S::YinYangJuCuo, "", O::everything, true, "阴阳俱错 虽值月德仍诸事皆忌"},
    {S::JueYin, "", O::everything, true, "绝阴 诸事皆忌"},
    {S::JueYang, "", O::everything, true, "绝阳 诸事皆忌"},
});
// clang-format on

}  // namespace book

// 卷十 宜忌 heads each entry with the names it speaks of: side by side (往亡
// 气往亡), or, for the other names of the same day, in parentheses (大时(大败)
// (咸池)). An entry is one rule: its 宜 and 忌, with what it adds "又为…", and
// its clauses hold for every name it heads. `names` are the names side by
// side, the first of them heading the entry; `otherNames` those in
// parentheses; `uncarried` the names a perpetual almanac does not carry (卷十
// 无禄日, 反支: 月表万年书所不能载), left out of the lists. `alsoName` and
// `alsoAffairs` are what the entry gives one of its names alone ("四穷又忌…").
enum class Side : std::uint8_t { favours, forbids };

namespace book {

struct HeadingText {
  std::string_view leaf;  // the half-leaf of 卷十 the heading stands on (叶 010-…)
  Side side;              // 以上所宜 or 以上所忌
  std::string_view names, otherNames, uncarried;
  std::string_view alsoName = "", alsoAffairs = "";
};

// clang-format off
inline constexpr auto kHeadings = std::to_array<HeadingText>({
    {"010-8a", Side::favours, "天德月德天德合月德合", "", ""},
    {"010-9a", Side::favours, "月空", "", ""},
    {"010-9a", Side::favours, "天恩", "", ""},
    {"010-10a", Side::favours, "天赦", "", ""},
    {"010-10b", Side::favours, "母仓", "", ""},
    {"010-11a", Side::favours, "天愿", "", ""},
    {"010-12b", Side::favours, "月恩四相时德", "", ""},
    {"010-13a", Side::favours, "阳德阴德", "", ""},
    {"010-13b", Side::favours, "王日", "", ""},
    {"010-14a", Side::favours, "官日守日相日", "", ""},
    {"010-14a", Side::favours, "民日", "", ""},
    {"010-14b", Side::favours, "三合", "", ""},
    {"010-15b", Side::favours, "临日", "", ""},
    {"010-16a", Side::favours, "驿马", "天后", ""},
    {"010-16b", Side::favours, "天马", "", ""},
    {"010-17a", Side::favours, "建日", "兵福", ""},
    {"010-17b", Side::favours, "除日", "吉期兵宝", ""},
    {"010-18a", Side::favours, "满日", "天巫福德", ""},
    {"010-18b", Side::favours, "平日", "", ""},
    {"010-19a", Side::favours, "定日", "时阴", ""},
    {"010-19b", Side::favours, "执日", "", ""},
    {"010-19b", Side::favours, "破日", "", ""},
    {"010-19b", Side::favours, "危日", "", ""},
    {"010-20a", Side::favours, "成日", "天喜天医", ""},
    {"010-21a", Side::favours, "收日", "", ""},
    {"010-21b", Side::favours, "开日", "时阳生气", ""},
    {"010-22a", Side::favours, "闭日", "", ""},
    {"010-22a", Side::favours, "兵吉", "", ""},
    {"010-22b", Side::favours, "六合", "", ""},
    {"010-23a", Side::favours, "六仪", "", ""},
    {"010-23a", Side::favours, "五富", "", ""},
    {"010-23b", Side::favours, "天仓", "", ""},
    {"010-23b", Side::favours, "不将", "", ""},
    {"010-24a", Side::favours, "要安敬安", "", ""},
    {"010-24a", Side::favours, "玉宇金堂", "", ""},
    {"010-24a", Side::favours, "普护福生圣心", "", ""},
    {"010-24a", Side::favours, "益后续世", "", ""},
    {"010-24b", Side::favours, "解神", "", ""},
    {"010-25a", Side::favours, "除神", "", ""},
    {"010-25a", Side::favours, "五合", "", ""},
    {"010-25a", Side::favours, "宝日义日制日", "", ""},
    {"010-25b", Side::favours, "青龙明堂金匮宝光玉堂司命", "", ""},
    {"010-26a", Side::favours, "鸣吠", "", ""},
    {"010-26a", Side::favours, "鸣吠对", "", ""},
    {"010-26b", Side::forbids, "月建", "小时土府", ""},
    {"010-28b", Side::forbids, "月破", "大耗", ""},
    {"010-31a", Side::forbids, "平日", "死神", ""},
    {"010-34a", Side::forbids, "收日", "", ""},
    {"010-36a", Side::forbids, "满日", "天狗", ""},
    {"010-37a", Side::forbids, "闭日", "血支", ""},
    {"010-38b", Side::forbids, "劫煞", "", ""},
    {"010-40b", Side::forbids, "灾煞", "天火", ""},
    {"010-41b", Side::forbids, "月煞", "月虚", ""},
    {"010-43a", Side::forbids, "月刑", "", ""},
    {"010-45a", Side::forbids, "月害", "", ""},
    {"010-46b", Side::forbids, "月厌", "地火", ""},
    {"010-51b", Side::forbids, "厌对", "招摇", ""},
    {"010-52a", Side::forbids, "大时", "大败咸池", ""},
    {"010-53b", Side::forbids, "游祸", "", ""},
    {"010-54a", Side::forbids, "天吏", "致死", ""},
    {"010-55a", Side::forbids, "死气", "", ""},
    {"010-56a", Side::forbids, "小耗", "", ""},
    {"010-56b", Side::forbids, "天贼", "", ""},
    {"010-56b", Side::forbids, "四击", "", ""},
    {"010-57a", Side::forbids, "四耗", "", ""},
    {"010-57b", Side::forbids, "四废", "", ""},
    {"010-58b", Side::forbids, "四忌四穷", "八龙七鸟九虎六蛇", "",
     "四穷", "进人口修仓库开市立券交易纳财开仓库出货财"},
    {"010-59b", Side::forbids, "五虚", "", ""},
    {"010-60a", Side::forbids, "八风", "", ""},
    {"010-60b", Side::forbids, "五墓", "", ""},
    {"010-61a", Side::forbids, "九空", "", ""},
    {"010-61b", Side::forbids, "九坎", "九焦", ""},
    {"010-62a", Side::forbids, "土符地囊", "", ""},
    {"010-62b", Side::forbids, "兵禁", "", ""},
    {"010-62b", Side::forbids, "大煞", "", ""},
    {"010-63a", Side::forbids, "归忌", "", ""},
    {"010-63a", Side::forbids, "血忌", "", ""},
    {"010-63b", Side::forbids, "往亡气往亡", "", ""},
    {"010-64a", Side::forbids, "复日重日", "", ""},
    {"010-65a", Side::forbids, "五离", "", ""},
    {"010-65b", Side::forbids, "八专", "", ""},
    {"010-66b", Side::forbids, "触水龙", "", ""},
    {"010-66b", Side::forbids, "专日伐日", "", ""},
    {"010-67a", Side::forbids, "天刑朱雀白虎天牢元武勾陈", "", ""},
    {"010-69a", Side::forbids, "四离四绝", "", "上朔 晦日"},
    {"010-70a", Side::forbids, "土王用事", "", ""},
    {"010-71b", Side::forbids, "长星短星", "", ""},
});
// clang-format on

// The first spirit named in a run of names.
constexpr Spirit firstSpiritIn(std::string_view text) {
  Spirit first{};
  spiritsIn(text).forEach([&](Spirit s) {
    std::size_t at = text.find(kSpiritInfo[static_cast<std::size_t>(s)].name);
    if (at == 0) first = s;
  });
  return first;
}

}  // namespace book

struct Heading {
  std::string_view leaf;
  Side side;
  Spirit head;
  SpiritSet names;       // side by side, the head among them
  SpiritSet otherNames;  // in parentheses: those of 同位异名 and those placed apart
  SpiritSet also;        // the name given `alsoAffairs` alone
  ActivitySet alsoAffairs;
};

// The other names 同位异名 (kSamePosition) gives the names of a heading, of the
// nature of its side: the 宜 entry 建日 speaks for 兵福, the 忌 entry 月建 for 小时
// and 土府.
constexpr SpiritSet samePositionOthersOf(const SpiritSet& names, Side side) {
  const Nature nature = side == Side::favours ? Nature::auspicious : Nature::inauspicious;
  SpiritSet out;
  names.forEach([&](Spirit n) {
    samePositionOthers(n).forEach([&](Spirit o) {
      if (infoOf(o).nature == nature && !names.contains(o)) out.insert(o);
    });
  });
  return out;
}

// What 卷十 prints in a heading's parentheses is what 同位异名 gives its names, and
// besides that only names placed apart (满日's 天狗, 四忌四穷's 八龙七鸟九虎六蛇).
static_assert([] {
  for (const book::HeadingText& h : book::kHeadings)
    if ((spiritsIn(h.otherNames) & kNamedInSamePosition) !=
        samePositionOthersOf(spiritsIn(h.names), h.side))
      return false;
  return true;
}());

inline constexpr auto kHeadings = [] {
  std::array<Heading, book::kHeadings.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const book::HeadingText& h = book::kHeadings[i];
    const SpiritSet names = spiritsIn(h.names);
    out[i] = {
        h.leaf,
        h.side,
        book::firstSpiritIn(h.names),
        names,
        samePositionOthersOf(names, h.side) | (spiritsIn(h.otherNames) - kNamedInSamePosition),
        spiritsIn(h.alsoName),
        activitiesIn(h.alsoAffairs)};
  }
  return out;
}();

struct Standing {
  Spirit bad;
  SpiritSet clearedBy;
  Outcome whenCleared;
  bool holds;
  std::string_view rule;
};

inline constexpr auto kMeetingRules = [] {
  std::array<Meeting, book::kMeetings.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const book::MeetingText& m = book::kMeetings[i];
    out[i] = {m.bad,
              m.months.empty() ? kEveryMonth : monthsIn(m.months),
              spiritsIn(m.with),
              spiritsIn(m.helpers),
              m.helped,
              m.unhelped,
              activitiesIn(m.forbids),
              m.rule};
  }
  return out;
}();

inline constexpr auto kStandingRules = [] {
  std::array<Standing, book::kStandings.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const book::StandingText& s = book::kStandings[i];
    out[i] = {s.bad, spiritsIn(s.clearedBy), s.whenCleared, s.holds, s.rule};
  }
  return out;
}();

// 卷十 上朔四离四绝晦日: 止不忌祭祀解除沐浴整容剃头整手足甲补垣塞穴扫舍宇修饰垣墙
// 平治道涂破屋坏垣伐木，余事皆忌，与德合赦愿并犹忌.
inline constexpr ActivitySet kStillAllowedOnEndingDays =
    activitiesIn("祭祀解除沐浴整容剃头整手足甲补垣塞穴扫舍宇修饰垣墙平治道涂破屋坏垣伐木");
// 铺注条例: 凡德合赦愿月恩四相时德等日不注忌进人口安床经络酝酿开市立券交易纳财开仓库出货财.
inline constexpr ActivitySet kSparedOnVirtueDays =
    activitiesIn("进人口安床经络酝酿开市立券交易纳财开仓库出货财");
inline constexpr SpiritSet kVirtueDays = spiritsIn("天德月德天德合月德合天赦天愿月恩四相时德");

// clang-format off
// 卷十 百忌日: a day stem or branch and the affair it forbids, as the book
// words it (甲日忌开仓库出货财 …); empty for those it does not name.
struct DayTaboo {
  std::string_view words;
  ActivitySet forbids;
};
constexpr DayTaboo dayTaboo(std::string_view words) {
  // 甲日忌 + the affair: three characters of three bytes each before it.
  return {words, words.empty() ? ActivitySet{} : activitiesIn(words.substr(9))};
}
// 百忌日 by day stem: 甲日忌开仓库出货财 乙日忌栽种 丁日忌剃头 庚日忌经络 辛日忌酝酿 壬日忌开渠.
inline constexpr auto kStemTaboos = byCycle<Stem>({
    dayTaboo("甲日忌开仓库出货财"), dayTaboo("乙日忌栽种"), dayTaboo(""), dayTaboo("丁日忌剃头"),
    dayTaboo(""), dayTaboo(""), dayTaboo("庚日忌经络"), dayTaboo("辛日忌酝酿"),
    dayTaboo("壬日忌开渠"), dayTaboo("")});
// 百忌日 by day branch: 丑日忌冠带 寅日忌祭祀 卯日忌穿井 巳日忌出行 午日忌苫盖
// 未日忌求医疗病 申日忌安床 酉日忌宴会 亥日忌嫁娶.
inline constexpr auto kBranchTaboos = byCycle<Branch>({
    dayTaboo(""), dayTaboo("丑日忌冠带"), dayTaboo("寅日忌祭祀"), dayTaboo("卯日忌穿井"),
    dayTaboo(""), dayTaboo("巳日忌出行"), dayTaboo("午日忌苫盖"), dayTaboo("未日忌求医疗病"),
    dayTaboo("申日忌安床"), dayTaboo("酉日忌宴会"), dayTaboo(""), dayTaboo("亥日忌嫁娶")});

// 铺注条例 吉凶相抵: an affair left unnoted carries the related ones with it
// (凡吉凶相抵不注忌X亦不注忌Y).
struct Carry {
  ActivitySet when;
  ActivitySet also;
};
inline constexpr auto kCarries = std::to_array<Carry>({
    {activitiesIn("祈福"), activitiesIn("求嗣")},
    {activitiesIn("结婚姻"), activitiesIn("冠带纳采问名嫁娶进人口")},
    {activitiesIn("嫁娶"), activitiesIn("冠带结婚姻纳采问名进人口般移安床")},
    {activitiesIn("般移"), activitiesIn("安床")},
    {activitiesIn("安床"), activitiesIn("般移")},
    {activitiesIn("解除"), activitiesIn("整容剃头整手足甲")},
    {activitiesIn("修造动土竖柱上梁"),
     activitiesIn("筑堤防修仓库鼓铸苫盖修置产室开渠穿井安碓硙补垣塞穴修饰垣墙平治道涂破屋坏垣")},
    {activitiesIn("开市"), activitiesIn("立券交易纳财开仓库出货财")},
    {activitiesIn("纳财"), activitiesIn("开市立券交易")},
    {activitiesIn("立券交易"), activitiesIn("开市纳财开仓库出货财")},
    {activitiesIn("牧养"), activitiesIn("纳畜")},
    {activitiesIn("纳畜"), activitiesIn("牧养")},
    {activitiesIn("安葬"), activitiesIn("启攒")},
    {activitiesIn("启攒"), activitiesIn("安葬")},
});

// 铺注条例: 二月甲戌 四月丙申 六月甲子 七月戊申 八月庚辰 九月辛卯 十月甲子 十二月甲子
// 德合与赦愿所会之辰诸事不忌 (month branch, day pillar).
struct FreeDay {
  Branch month;
  StemBranch day;
};
inline constexpr std::array<FreeDay, 8> kFreeDays{{
    {Branch::named("卯"), StemBranch::named("甲戌")},
    {Branch::named("巳"), StemBranch::named("丙申")},
    {Branch::named("未"), StemBranch::named("甲子")},
    {Branch::named("申"), StemBranch::named("戊申")},
    {Branch::named("酉"), StemBranch::named("庚辰")},
    {Branch::named("戌"), StemBranch::named("辛卯")},
    {Branch::named("亥"), StemBranch::named("甲子")},
    {Branch::named("丑"), StemBranch::named("甲子")},
}};

// clang-format on
}  // namespace mirvel::almanac
