#include "almanac/items.h"

#include <array>
#include <cstddef>

namespace mirvel::almanac {
namespace {

// clang-format off
// 六十甲子纳音: one sound element for each pair 甲子乙丑, 丙寅丁卯, … 壬戌癸亥.
constexpr std::array<std::string_view, 30> kSoundElementNames{
    "海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火",  // 甲子 … 癸酉
    "涧下水", "城头土", "白蜡金", "杨柳木", "泉中水", "屋上土",  // 甲戌 … 癸未
    "霹雳火", "松柏木", "长流水", "沙中金", "山下火", "平地木",  // 甲申 … 癸巳
    "壁上土", "金箔金", "覆灯火", "天河水", "大驿土", "钗钏金",  // 甲午 … 癸卯
    "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水",  // 甲辰 … 癸亥
};
static_assert(kSoundElementNames.size() == SoundElement::kSize);

// 建除十二神, from the day whose branch is the month's own (建) onwards.
constexpr std::array<std::string_view, 12> kOfficerNames{"建", "除", "满", "平", "定", "执",
                                                         "破", "危", "成", "收", "开", "闭"};
static_assert(kOfficerNames.size() == DayOfficer::kSize);

constexpr std::array<std::string_view, 4> kDirectionNames{"东", "南", "西", "北"};
static_assert(kDirectionNames.size() == 4);

// 六十甲子胎神占方. The place joins the stem's part of the rhyme (甲己门, 乙庚碓磨,
// 丙辛厨灶, 丁壬仓库, 戊癸房床) to the branch's (子午碓, 丑未厕, 寅申炉, 卯酉门,
// 辰戌栖, 巳亥床), in the table's customary wording (占门…, 占大门, 占碓磨, 占房床). The direction follows the rule of 协纪辨方书 卷三 for the roaming god:
// 癸巳–丁酉 房内北, 戊戌己亥 房内中, 庚子–壬寅 房内南, 癸卯 房内西, 甲辰–丁未
// 房内东, 戊申 房内中; outside, from 己酉, six days 东北, five 正东, six 东南,
// five 正南, six 西南, five 正西, six 西北, five 正北.
constexpr std::array<FetalGodPosition, 60> kFetalGod{{
    {"占门碓", "外东南"}, {"碓磨厕", "外东南"}, {"厨灶炉", "外正南"}, {"仓库门", "外正南"},  // 甲子 乙丑 丙寅 丁卯
    {"房床栖", "外正南"}, {"占门床", "外正南"}, {"占碓磨", "外正南"}, {"厨灶厕", "外西南"},  // 戊辰 己巳 庚午 辛未
    {"仓库炉", "外西南"}, {"房床门", "外西南"}, {"占门栖", "外西南"}, {"碓磨床", "外西南"},  // 壬申 癸酉 甲戌 乙亥
    {"厨灶碓", "外西南"}, {"仓库厕", "外正西"}, {"房床炉", "外正西"}, {"占大门", "外正西"},  // 丙子 丁丑 戊寅 己卯
    {"碓磨栖", "外正西"}, {"厨灶床", "外正西"}, {"仓库碓", "外西北"}, {"房床厕", "外西北"},  // 庚辰 辛巳 壬午 癸未
    {"占门炉", "外西北"}, {"碓磨门", "外西北"}, {"厨灶栖", "外西北"}, {"仓库床", "外西北"},  // 甲申 乙酉 丙戌 丁亥
    {"房床碓", "外正北"}, {"占门厕", "外正北"}, {"碓磨炉", "外正北"}, {"厨灶门", "外正北"},  // 戊子 己丑 庚寅 辛卯
    {"仓库栖", "外正北"}, {"占房床", "房内北"}, {"占门碓", "房内北"}, {"碓磨厕", "房内北"},  // 壬辰 癸巳 甲午 乙未
    {"厨灶炉", "房内北"}, {"仓库门", "房内北"}, {"房床栖", "房内中"}, {"占门床", "房内中"},  // 丙申 丁酉 戊戌 己亥
    {"占碓磨", "房内南"}, {"厨灶厕", "房内南"}, {"仓库炉", "房内南"}, {"房床门", "房内西"},  // 庚子 辛丑 壬寅 癸卯
    {"占门栖", "房内东"}, {"碓磨床", "房内东"}, {"厨灶碓", "房内东"}, {"仓库厕", "房内东"},  // 甲辰 乙巳 丙午 丁未
    {"房床炉", "房内中"}, {"占大门", "外东北"}, {"碓磨栖", "外东北"}, {"厨灶床", "外东北"},  // 戊申 己酉 庚戌 辛亥
    {"仓库碓", "外东北"}, {"房床厕", "外东北"}, {"占门炉", "外东北"}, {"碓磨门", "外正东"},  // 壬子 癸丑 甲寅 乙卯
    {"厨灶栖", "外正东"}, {"仓库床", "外正东"}, {"房床碓", "外正东"}, {"占门厕", "外正东"},  // 丙辰 丁巳 戊午 己未
    {"碓磨炉", "外东南"}, {"厨灶门", "外东南"}, {"仓库栖", "外东南"}, {"占房床", "外东南"},  // 庚申 辛酉 壬戌 癸亥
}};
static_assert(kFetalGod.size() == StemBranch::kSize);

// 彭祖百忌, the sayings of the ten stems: 甲不开仓 … 癸不词讼 (壬不泱水 as the
// almanacs print it; older texts write 汲水).
constexpr std::array<std::string_view, 10> kPengzuStemSayings{
    "甲不开仓财物耗散", "乙不栽植千株不长", "丙不修灶必见灾殃", "丁不剃头头必生疮",
    "戊不受田田主不祥", "己不破券二比并亡", "庚不经络织机虚张", "辛不合酱主人不尝",
    "壬不泱水更难提防", "癸不词讼理弱敌强",
};
static_assert(kPengzuStemSayings.size() == Stem::kSize);

// 彭祖百忌, the sayings of the twelve branches: 子不问卜 … 亥不嫁娶.
constexpr std::array<std::string_view, 12> kPengzuBranchSayings{
    "子不问卜自惹祸殃", "丑不冠带主不还乡", "寅不祭祀神鬼不尝", "卯不穿井水泉不香",
    "辰不哭泣必主重丧", "巳不远行财物伏藏", "午不苫盖屋主更张", "未不服药毒气入肠",
    "申不安床鬼祟入房", "酉不会客醉坐颠狂", "戌不吃犬作怪上床", "亥不嫁娶不利新郎",
};
static_assert(kPengzuBranchSayings.size() == Branch::kSize);
// clang-format on

constexpr std::size_t at(int index) { return static_cast<std::size_t>(index); }

}  // namespace

std::string_view SoundElement::name() const { return kSoundElementNames[at(index())]; }
std::string_view DayOfficer::name() const { return kOfficerNames[at(index())]; }
std::string_view nameOf(Direction direction) {
  return kDirectionNames[at(static_cast<int>(direction))];
}

FetalGodPosition fetalGodOf(StemBranch day) { return kFetalGod[at(day.index())]; }

PengzuTaboos pengzuTaboosOf(StemBranch day) {
  return {kPengzuStemSayings[at(day.stem().index())],
          kPengzuBranchSayings[at(day.branch().index())]};
}

}  // namespace mirvel::almanac
