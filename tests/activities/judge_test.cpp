// Hand-worked days: spirit sets as the placement rules give them, judged by
// 卷十 宜忌 and the write-up rules (铺注条例), with the lists worked out by
// hand from the book's words quoted on each case.
#include <gtest/gtest.h>

#include <string>

#include "almanac/activity.h"
#include "almanac/activity_judge.h"

namespace mirvel::almanac {
namespace {

using S = Spirit;

StemBranch pillar(std::string_view two) {
  int stem = 0, branch = 0;
  while (Stem(stem).name() != two.substr(0, 3)) ++stem;
  while (Branch(branch).name() != two.substr(3, 3)) ++branch;
  return StemBranch::of(Stem(stem), Branch(branch));
}

Branch monthBranch(std::string_view one) {
  int b = 0;
  while (Branch(b).name() != one) ++b;
  return Branch(b);
}

struct WorkedDay {
  const char* name;   // the case and the 卷 it follows
  const char* month;  // 月建
  const char* day;    // 日干支
  SpiritSet spirits;
  Grade grade;
  const char* suitable;  // the yi column, worked by hand
  const char* avoid;     // the ji column, or the affairs it must hold
  const char* notAvoid;  // affairs the ji column must not hold
  bool exactAvoid;
};

// The affairs named in a space-separated list.
ActivitySet named(std::string_view list) {
  std::string run;
  for (char c : list)
    if (c != ' ') run += c;
  return activitiesIn(run);
}

// Everything but these affairs (for the long 忌 columns).
std::string allBut(std::string_view spared) {
  return formatActivities(ActivitySet::all() - activitiesIn(spared));
}

class WorkedDays : public testing::TestWithParam<WorkedDay> {};

TEST_P(WorkedDays, ListsAsTheBookWorksThem) {
  const WorkedDay& w = GetParam();
  const Judgement j = judgeDay({w.spirits, monthBranch(w.month), pillar(w.day), false});
  EXPECT_EQ(nameOf(j.grade), nameOf(w.grade));
  EXPECT_EQ(suitableText(j), w.suitable);
  const std::string avoid = avoidText(j);
  if (w.exactAvoid) {
    EXPECT_EQ(avoid, w.avoid);
  } else {
    const ActivitySet must = named(w.avoid);
    EXPECT_EQ(formatActivities(must - j.avoid), "") << "missing from 忌: " << avoid;
  }
  EXPECT_EQ(formatActivities(named(w.notAvoid) & j.avoid), "") << "wrongly in 忌";
  // What is forbidden is never also printed as suitable.
  EXPECT_TRUE((j.suitable & j.avoid).empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Juan10, WorkedDays,
    testing::Values(
        // 卷十 月破: 与天德月德天德合月德合并犹忌之，止不忌祭祀…入学解除沐浴求医疗病扫舍宇
        // 平治道涂破屋坏垣捕捉畋猎取鱼. 寅月丙申 (2011-02-10): 月德 favours 祭祀 解除 求医疗病,
        // 解神除神 沐浴 扫舍宇, 月破 破屋坏垣; 申日忌安床 and 月德 忌畋猎取鱼 (百忌日, 卷十 天德月德).
        WorkedDay{"YuePoMeetsYueDe", "寅", "丙申",
                  {S::YueDe, S::YueEn, S::SiXiang, S::YiMa, S::TianHou, S::PuHu, S::JieShen,
                   S::ChuShen, S::MingFei, S::YuePo, S::DaHao, S::WuLi, S::TianLao, S::Po,
                   S::ZhiDay},
                  Grade::none, "祭祀 解除 沐浴 求医疗病 疗目 针刺 扫舍宇 破屋坏垣",
                  "", "", false},
        // 卷十 月破 未申月值月刑: 与月德天德合月德合并不忌祭祀覃恩肆赦等事，仍忌解除求医疗病破屋
        // 坏垣; 月刑 子卯未申月: 与德合并如常例 (grade 下). 未月己丑 with 月德合.
        WorkedDay{"YuePoAndYueXingMeetYueDeHe", "未", "己丑",
                  {S::YueDeHe, S::YuePo, S::DaHao, S::YueXing, S::Po}, Grade::low, "祭祀",
                  "", "祭祀入学沐浴扫舍宇平治道涂捕捉", false},
        // The same without 德: 不与德合并诸事皆忌. 未月辛丑.
        WorkedDay{"YuePoAndYueXingAlone", "未", "辛丑",
                  {S::YuePo, S::DaHao, S::YueXing, S::Po}, Grade::low, "诸事不宜", "诸事不宜", "",
                  true},
        // 卷十 劫煞: 寅申巳亥月值收日为月令长生，寅申月又值六合，止忌军事疗病，余皆不忌 (上吉).
        // 申月乙巳: 六合 and 收日 favour; 乙日忌栽种, 巳日忌出行 (百忌日).
        WorkedDay{"JieShaOnShouAndLiuHeIsTop", "申", "乙巳", {S::LiuHe, S::JieSha, S::Shou},
                  Grade::top, "会亲友 结婚姻 嫁娶 进人口 经络 酝酿 立券 交易 纳财 捕捉 纳畜 安葬",
                  "出行 求医疗病 栽种", "", true},
        // 卷十 劫煞: 辰戌丑未月值除日相日，与天德月德天德合月德合并止忌军事疗病 (上次吉, 遇德).
        // 辰月丁巳 with 天德合: 丁日忌剃头, 巳日忌出行, 天德合 忌畋猎取鱼.
        WorkedDay{"JieShaOnChuWithTianDeHe", "辰", "丁巳",
                  {S::TianDeHe, S::XiangRi, S::JieSha, S::Chu}, Grade::nearTop,
                  "祭祀 祈福 求嗣 上册受封 上表章 袭爵受封 会亲友 上官赴任 临政亲民 结婚姻 纳采问名 "
                  "嫁娶 移徙 解除 沐浴 整手足甲 裁衣 修造动土 竖柱上梁 修仓库 鼓铸 苫盖 扫舍宇 栽种 牧养 "
                  "纳畜 安葬",
                  "出行 剃头 求医疗病 畋猎 取鱼", "", true},
        // …不与德神并，凡所忌者则不注宜，所宜者亦不注忌 (上次吉, 不遇): what 相日 and 除日
        // favour and 劫煞 forbids is printed neither way, and 解除 carries 剃头 整手足甲
        // (铺注条例). 辰月己巳.
        WorkedDay{"JieShaOnChuAlone", "辰", "己巳", {S::XiangRi, S::JieSha, S::Chu},
                  Grade::nearTop, "沐浴 扫舍宇", "出行 嫁娶 修造动土",
                  "袭爵受封上官赴任临政亲民解除剃头整手足甲求医疗病", false},
        // 卷十 平日: 子午卯酉月值天吏，卯酉月与月德并，凡所忌者则不注宜，所宜者亦不注忌 (中次).
        // 卯月甲午: 月德's 宜 that 平日 forbids are unnoted; 平日 宜修饰垣墙平治道涂; 铺注条例
        // 吉凶相抵不注忌嫁娶亦不注忌冠带…进人口般移安床, 不注忌修造动土亦不注忌…修置产室….
        // What 平日 leaves 忌 (开市 立券 交易 经络 酝酿 …) is spared on a 月德 day: 凡德合赦愿月恩
        // 四相时德等日不注忌…开市立券交易纳财…, 相抵 being neither 德犹忌 nor 从忌不从宜.
        // 甲日忌开仓库出货财 and 午日忌苫盖 (百忌日) stand.
        WorkedDay{"PingOnTianLiWithYueDe", "卯", "甲午",
                  {S::YueDe, S::Ping, S::SiShen, S::TianLi, S::ZhiSi}, Grade::belowMiddle,
                  "祭祀 修饰垣墙 平治道涂", "开仓库 出货财 苫盖 畋猎 取鱼",
                  "祈福 求嗣 会亲友 冠带 嫁娶 进人口 安床 解除 剃头 求医疗病 修造动土 修置产室 安葬 "
                  "启攒 经络 酝酿 开市 立券 交易",
                  false},
        // 卷十 月厌: 卯酉月值月破灾煞，虽与德合并仍诸事皆忌 (最下). 卯月己酉 with 月德合.
        WorkedDay{"YueYanOnYuePoIsLowest", "卯", "己酉",
                  {S::YueDeHe, S::YuePo, S::DaHao, S::ZaiSha, S::TianHuo, S::YueYan, S::DiHuo,
                   S::Po},
                  Grade::lowest, "诸事不宜", "诸事不宜", "", true},
        // 卷十 月煞: 寅申巳亥月值闭日…与德合并如常例，不与德合并诸事皆忌 (下). 寅月癸亥 with
        // 天德: 月煞 forbids as usual, 天德's 宜 stand only where 月煞 and 闭日 spare them;
        // 亥子日宜沐浴.
        WorkedDay{"YueShaOnBiWithTianDe", "寅", "丁亥", {S::TianDe, S::YueSha, S::YueXu, S::Bi},
                  Grade::low, "祭祀 沐浴", "嫁娶 修造动土 修仓库 开仓库 出货财",
                  "", false},
        // 铺注条例: 凡开日不注宜破土安葬启攒; 天德 favours 安葬, and 生气 忌伐木畋猎取鱼.
        WorkedDay{"KaiHoldsBackBurial", "子", "丙子",
                  {S::TianDe, S::Kai, S::ShiYang, S::ShengQi}, Grade::none,
                  "祭祀 祈福 求嗣 上册受封 上表章 袭爵受封 会亲友 入学 出行 上官赴任 临政亲民 结婚姻 "
                  "纳采问名 嫁娶 移徙 解除 沐浴 求医疗病 疗目 针刺 裁衣 修造动土 竖柱上梁 修仓库 鼓铸 苫盖 开市 "
                  "修置产室 "
                  "开渠穿井 安碓硙 栽种 牧养 纳畜",
                  "伐木 畋猎 取鱼", "安葬 破土 启攒", true},
        // 百忌日 寅日忌祭祀 甲日忌开仓库出货财; 铺注条例: 凡天狗寅日忌祭祀不注宜求福祈嗣.
        WorkedDay{"TigerDayHoldsBackPrayers", "子", "甲寅", {S::TianDe}, Grade::none,
                  "上册受封 上表章 袭爵受封 会亲友 出行 上官赴任 临政亲民 结婚姻 纳采问名 嫁娶 移徙 "
                  "解除 求医疗病 疗目 针刺 裁衣 修造动土 竖柱上梁 修仓库 鼓铸 苫盖 栽种 牧养 纳畜 安葬",
                  "祭祀 开仓库 出货财 畋猎 取鱼", "祈福 求嗣", true},
        // 铺注条例: 二月甲戌…十月甲子十二月甲子，德合与赦愿所会之辰诸事不忌; even 天贼 (犹忌) yields.
        WorkedDay{"VirtuesMeetingFreeEverything", "亥", "甲子",
                  {S::TianDeHe, S::TianYuan, S::TianZei}, Grade::none,
                  "祭祀 祈福 求嗣 上册受封 上表章 袭爵受封 会亲友 出行 上官赴任 临政亲民 结婚姻 "
                  "纳采问名 嫁娶 进人口 移徙 解除 沐浴 求医疗病 疗目 针刺 裁衣 修造动土 竖柱上梁 修仓库 鼓铸 苫盖 "
                  "经络 酝酿 开市 立券 "
                  "交易 纳财 栽种 牧养 纳畜 安葬",
                  "诸事不忌", "", true},
        // 铺注条例: 凡德合赦愿月恩四相时德等日不注忌进人口安床经络酝酿开市立券交易纳财开仓库
        // 出货财; 五墓 (no exception of 卷十 in 辰月) keeps the rest of its 忌. 亥子日宜沐浴.
        WorkedDay{"VirtueDaySparesTrade", "辰", "丙子", {S::YueEn, S::WuMu}, Grade::none,
                  "祭祀 祈福 求嗣 袭爵受封 会亲友 沐浴 裁衣 纳财 开仓库 出货财",
                  "冠带 出行 上官赴任 临政亲民 结婚姻 纳采问名 嫁娶 移徙 解除 求医疗病 修造动土 "
                  "竖柱上梁 修置产室 栽种 牧养 纳畜 破土 安葬 启攒",
                  "", true},
        // 卷十 厌对(招摇): 与德合赦并则不忌，子午月与月破并则尤忌. 午月丙子 with 月德: 招摇
        // still forbids 乘船渡水, which 月破 leaves alone; and 月破 子午月值灾煞，与德并不忌
        // 祭祀等事，仍忌解除求医疗病破屋坏垣 (下).
        WorkedDay{"YanDuiOnYuePoHoldsAgainstYueDe", "午", "丙子",
                  {S::YueDe, S::YuePo, S::DaHao, S::YanDui, S::ZhaoYao, S::Po}, Grade::low,
                  "祭祀 沐浴", "嫁娶 解除 求医疗病 破屋坏垣 取鱼 乘船渡水", "", false},
        // A day with nothing to avoid and nothing that suits it.
        WorkedDay{"NothingEitherWay", "子", "戊辰", {S::TianLao}, Grade::none, "诸事不宜",
                  "诸事不忌", "", true}),
    [](const testing::TestParamInfo<WorkedDay>& p) { return std::string(p.param.name); });
// clang-format on

TEST(WorkedDays, TheFirstCaseForbidsAllButWhatTheBreakSpares) {
  // 卷十 月破 止不忌 … plus the affairs 月破 does not speak of; 申日 adds 安床.
  const Judgement j = judgeDay({{S::YueDe, S::YuePo, S::DaHao, S::Po, S::JieShen, S::ChuShen},
                                monthBranch("寅"),
                                pillar("丙申"),
                                false});
  EXPECT_EQ(avoidText(j),
            allBut("祭祀入学解除沐浴求医疗病扫舍宇平治道涂破屋坏垣捕捉远回疗目针刺苫盖乘船渡水"));
}

TEST(WorkedDays, SeasonsOfHuntingFishingAndFelling) {
  // 卷十 执日危日收日: 霜降后立春前宜畋猎，雨水后立夏前宜取鱼; 危日午申日 立冬后立春前宜伐木.
  struct Case {
    const char* month;
    const char* day;
    bool afterPrincipal;
    const char* suitable;
  };
  const Case cases[] = {
      {"戌", "甲子", false, "诸事不宜"},  // 寒露后霜降前: not yet
      {"戌", "甲子", true, "畋猎"},      {"子", "甲午", false, "伐木 畋猎"},  // 午日 in winter
      {"寅", "甲子", false, "诸事不宜"},                                      // 立春后雨水前
      {"寅", "甲子", true, "取鱼"},      {"辰", "甲子", false, "取鱼"},
  };
  for (const Case& c : cases) {
    const Judgement j = judgeDay({{S::Wei}, monthBranch(c.month), pillar(c.day), c.afterPrincipal});
    EXPECT_EQ(formatActivities(j.suitable & activitiesIn("伐木畋猎取鱼")),
              std::string(c.suitable) == "诸事不宜" ? "" : c.suitable)
        << c.month << "月" << c.day;
  }
}

}  // namespace
}  // namespace mirvel::almanac

namespace mirvel::almanac {
namespace {

// 卷十 大时(大败/)(咸池/) (叶 010-52a): one entry, "又为咸池忌取鱼乘船渡水" among its
// 忌, and its clauses hold for all three names.
TEST(OneHeadingOneEntry, DaShisClausesHoldForXianChi) {
  const ActivitySet xianChi = activitiesIn("取鱼乘船渡水");
  // 寅申巳亥月值除日官日 … 止忌安抚边境选将训兵出师余皆不忌: 寅月癸卯 is 除日 and 官日.
  const SpiritSet onChu{S::DaShi, S::DaBai, S::XianChi, S::GuanRi, S::Chu, S::JiQi, S::BingBao};
  const Judgement lifted = judgeDay({onChu, monthBranch("寅"), pillar("癸卯"), false});
  EXPECT_EQ(formatActivities(lifted.avoid & xianChi), "");
  EXPECT_EQ(formatActivities(lifted.avoid), "开渠穿井");  // 卯日忌穿井 (百忌日)
  // 子午卯酉月值收日 … 不与德合并如常例: 子月酉日, the entry's 忌 stand, 咸池's with them.
  const SpiritSet onShou{S::DaShi, S::DaBai, S::XianChi, S::Shou};
  const Judgement usual = judgeDay({onShou, monthBranch("子"), pillar("己酉"), false});
  EXPECT_EQ(formatActivities(xianChi - usual.avoid), "");
  // 咸池 alone is ruled by the entry as 大时 would be (寅月: 止忌军事).
  const Judgement alone = judgeDay({{S::XianChi}, monthBranch("寅"), pillar("癸卯"), false});
  EXPECT_EQ(formatActivities(alone.avoid & xianChi), "");
}

// 卷十 往亡 气往亡 (叶 010-63b) and 复日 重日 (叶 010-64a): names side by side share the
// entry's 忌 and clauses; 四忌 四穷 (叶 010-58b) share all but "四穷又忌…".
TEST(OneHeadingOneEntry, NamesSideBySideShareTheEntry) {
  const Judgement fu = judgeDay({{S::FuRi, S::TianDe}, monthBranch("寅"), pillar("甲子"), false});
  const Judgement chong =
      judgeDay({{S::ChongRi, S::TianDe}, monthBranch("寅"), pillar("甲子"), false});
  // 与天德…并则不忌亦不注宜: 天德 favours 安葬, which neither prints.
  EXPECT_FALSE(fu.suitable.contains(Activity::burial));
  EXPECT_FALSE(chong.suitable.contains(Activity::burial));
  EXPECT_EQ(formatActivities(fu.avoid), formatActivities(chong.avoid));
  const Judgement siJi = judgeDay({{S::SiJiAvoid}, monthBranch("寅"), pillar("甲子"), false});
  const Judgement siQiong = judgeDay({{S::SiQiong}, monthBranch("寅"), pillar("乙亥"), false});
  EXPECT_TRUE(siJi.avoid.contains(Activity::burial));
  EXPECT_FALSE(siJi.avoid.contains(Activity::openShop));
  EXPECT_TRUE(siQiong.avoid.contains(Activity::openShop));
  // 惟正月乙亥与天愿并止忌安抚边境选将训兵出师余皆不忌.
  const Judgement tianYuan =
      judgeDay({{S::SiQiong, S::TianYuan}, monthBranch("寅"), pillar("乙亥"), false});
  EXPECT_FALSE(tianYuan.avoid.contains(Activity::burial));
  EXPECT_FALSE(tianYuan.avoid.contains(Activity::openShop));
}

}  // namespace
}  // namespace mirvel::almanac

namespace mirvel::almanac {
namespace {

// 卷十一 (叶 011-26a): 疗目针刺无宜日与疗病同也鼓铸苫盖无宜日与修造同也远回乘船渡水
// 无宜日除所忌之外无日不宜也.
TEST(ClosingNoteOfJuan11, EyesNeedlesCastingAndThatchingFollowTheirLeads) {
  // 天德 favours 求医疗病 and 修造动土; 血忌 (犹忌) keeps 针刺 忌; 午日忌苫盖 (百忌日).
  const Judgement j = judgeDay({{S::TianDe, S::XueJi}, monthBranch("子"), pillar("甲午"), false});
  EXPECT_TRUE(j.suitable.contains(Activity::seekTreatment));
  EXPECT_TRUE(j.suitable.contains(Activity::treatEyes));
  EXPECT_FALSE(j.suitable.contains(Activity::acupuncture));
  EXPECT_TRUE(j.avoid.contains(Activity::acupuncture));
  EXPECT_TRUE(j.suitable.contains(Activity::construction));
  EXPECT_TRUE(j.suitable.contains(Activity::casting));
  EXPECT_FALSE(j.suitable.contains(Activity::thatching));
  EXPECT_TRUE(j.avoid.contains(Activity::thatching));
  // Where the lead is not printed 宜, neither are they: 子月丁亥, 闭日 (忌求医疗目 兴造动土)
  // with 月德合: 子午卯酉月值王日 与德合赦愿并 凡所忌者则不注宜.
  const Judgement closed = judgeDay(
      {{S::YueDeHe, S::WangRi, S::Bi, S::XueZhi}, monthBranch("子"), pillar("丁亥"), false});
  EXPECT_FALSE(closed.suitable.contains(Activity::seekTreatment));
  EXPECT_EQ(formatActivities(closed.suitable & activitiesIn("疗目针刺鼓铸苫盖远回乘船渡水")), "");
}

}  // namespace
}  // namespace mirvel::almanac
