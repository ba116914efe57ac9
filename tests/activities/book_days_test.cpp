// Real days worked by hand from 钦定协纪辨方书: for each, the spirits placed by
// the rules of 卷四–卷九, then the 宜 and 忌 by 卷十一's rows, the clauses of
// 卷十 and the write-up rules (铺注条例), and the clause that decides the day
// (卷, half-leaf, the book's words, checked against the text). The engine's
// lists for the day must be the worked ones.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "almanac/activity.h"
#include "almanac/day_lists.h"

namespace mirvel::almanac {
namespace {

using namespace std::chrono;

// The text of each half-leaf of a 卷 (simplified), its lines joined without the
// indent, so that a clause can be found on the leaf it stands on.
std::map<std::string, std::string> halfLeaves(const std::string& juan) {
  const std::string path = std::string(MIRVEL_TESTDATA_DIR) + "/xieji-bianfang-shu/simp/" + juan;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::string, std::string> out;
  std::string leaf;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("〔叶 ")) {
      leaf = line.substr(std::string_view("〔叶 ").size());
      leaf = leaf.substr(0, leaf.find("｜"));
      continue;
    }
    for (std::string_view indent = "　"; line.starts_with(indent);) line.erase(0, indent.size());
    out[leaf] += line;
  }
  return out;
}

// Everything but these affairs (for the long 忌 columns).
std::string allBut(std::string_view spared) {
  return formatActivities(ActivitySet::all() - activitiesIn(spared));
}

struct BookDay {
  const char* name;
  year_month_day date;
  const char* pillars;  // the day and its month, as worked
  const char* jsyq;     // 吉神, in the fixed order
  const char* xsyq;     // 凶神
  std::string yi, ji;   // worked by hand
  const char* grade;    // what `why` names as the day's grade
  const char* leaf;     // the half-leaf of 卷十 of the deciding clause
  const char* clause;   // its words
};

// clang-format off
const BookDay kBookDays[] = {
    // 寅月丙申, 破日: 月德 月恩 四相 (卷五), 驿马(天后) 普护 (卷六), 解神 除神 五离 鸣吠, 天牢
    // (卷七 寅月青龙起子). A 无禄 day (卷九 立成 丙申), which a perpetual almanac does not carry.
    // 月破 keeps its 忌 against 月德 but for what it spares; 月德 五离 并则不忌; 申日忌安床;
    // 求医疗病 宜 (月德 天后 破日 解神 除神), so 疗目 and 针刺 with it (卷十一 叶 011-26a).
    {"BreakDayMeetsYueDe", 2011y / February / 10, "寅月丙申",
     "月德 月恩 四相 驿马 天后 普护 解神 除神 鸣吠", "月破 大耗 五离 天牢",
     "祭祀 解除 沐浴 求医疗病 疗目 针刺 扫舍宇 破屋坏垣",
     allBut("祭祀入学远回解除沐浴求医疗病疗目针刺苫盖扫舍宇平治道涂破屋坏垣捕捉乘船渡水"),
     "常例", "010-29a", "与天德月德天德合月德合并"},
    // 寅月丁酉, 立春 + 7: 气往亡 (卷九). 天吏 寅申巳亥月值危日 与天德并 止忌军事疗病 (中);
    // 往亡气往亡 犹忌; 五虚 五离 与德并不忌; 丁日忌剃头 酉日忌宴会; 忌诏命公卿招贤 (往亡)
    // 不注宜袭爵受封; 修造动土 宜, so 鼓铸 苫盖.
    {"QiWangWangWithTianDe", 2011y / February / 11, "寅月丁酉",
     "天德 四相 阴德 福生 除神 鸣吠", "天吏 致死 五虚 气往亡 五离 元武",
     "祭祀 祈福 求嗣 结婚姻 纳采问名 安床 解除 沐浴 整手足甲 裁衣 修造动土 竖柱上梁 修仓库 "
     "鼓铸 苫盖 纳财 开仓库 出货财 扫舍宇 栽种 牧养 纳畜 破土 安葬",
     "上册受封 上表章 会亲友 出行 上官赴任 临政亲民 嫁娶 进人口 移徙 剃头 求医疗病 捕捉 畋猎 "
     "取鱼",
     "中", "010-63b", "气往亡忌上册进表章颁诏诏命公卿招贤宣政事"},
    // 寅月癸卯, 除日 and 官日: 大时(大败)(咸池) 止忌军事 (上吉), which lifts 咸池's 取鱼
    // 乘船渡水 too; 卯日忌穿井.
    {"DaShiOnChuAndGuanRi", 2011y / February / 17, "寅月癸卯",
     "官日 吉期 兵宝 兵吉 玉宇 五合 鸣吠对", "大时 大败 咸池 朱雀",
     "袭爵受封 会亲友 出行 上官赴任 临政亲民 结婚姻 解除 沐浴 剃头 整手足甲 求医疗病 疗目 针刺 "
     "立券 交易 扫舍宇 破土 启攒",
     "开渠穿井", "上吉", "010-52b", "寅申巳亥月值除日官日辰戌月值执日六合止忌"},
    // 辰月戊辰, 建日, 立夏 − 1 (四绝), 土王用事: 阴阳小会 and 单阴 诸事皆忌.
    {"LesserMeetingOnJianDay", 2024y / May / 4, "辰月戊辰",
     "天恩 守日 兵福 玉宇 青龙", "月建 小时 土府 月刑 五墓 复日 阴阳小会 单阴 四绝",
     "诸事不宜", "诸事不宜", "最下（阴阳小会 诸事皆忌）", "010-48a",
     "一月戊子为阴阳小会三月又为单阴"},
    // 巳月丙午: 岁薄 (四月丙午). 大时 寅申巳亥月值除日官日 would 止忌军事, but 遇岁薄仍以败论:
    // its 忌, 咸池's with them, stand (从忌不从宜, no 德 spare); 所宜事照月厌所忌删; 复日 与天德合
    // 并不忌亦不注宜; 午日忌苫盖.
    {"SuiBoKeepsDaShi", 2018y / May / 14, "巳月丙午",
     "天德合 官日 吉期 兵宝 圣心 青龙 鸣吠", "大时 大败 咸池 复日 岁薄",
     "祭祀 沐浴 扫舍宇",
     "祈福 求嗣 上册受封 上表章 袭爵受封 冠带 出行 上官赴任 临政亲民 结婚姻 纳采问名 嫁娶 进人口 "
     "移徙 安床 解除 求医疗病 筑堤防 修造动土 竖柱上梁 修仓库 苫盖 开市 立券 交易 纳财 开仓库 "
     "出货财 修置产室 畋猎 取鱼 乘船渡水 栽种 牧养 纳畜",
     "常例", "010-76b", "凡天吏大时不以死败论者遇四废岁薄逐阵仍以死败论"},
    // 卯月己酉, 破日: 月厌 and 灾煞 on the break, 阴道冲阳 (二月己酉): 虽与德合并仍诸事皆忌.
    {"BreakWithYueYanIsLowest", 2018y / March / 18, "卯月己酉",
     "月德合 天恩 玉宇 除神 玉堂 鸣吠", "月破 大耗 灾煞 天火 月厌 地火 五虚 五离 阴道冲阳",
     "诸事不宜", "诸事不宜", "最下（月破 诸事皆忌）", "010-48a", "卯酉月值月破灾煞虽与德合并仍诸事皆忌"},
    // 寅月戊寅, 建日 and 往亡 (正月寅), with 天赦: 月建 止忌土功伐木栽种破土 (中, 遇德); 往亡
    // 犹忌; 寅日忌祭祀 and 不注宜求福祈嗣; 往亡 不注宜袭爵受封.
    {"JianDayWithWangWangAndTianShe", 2018y / February / 15, "寅月戊寅",
     "天赦 王日 兵福 兵吉 天仓 要安 五合", "月建 小时 土府 兵禁 往亡 天刑",
     "会亲友 结婚姻 纳采问名 解除 裁衣 竖柱上梁 立券 交易 纳财 牧养 纳畜 安葬",
     "祭祀 上册受封 上表章 出行 上官赴任 临政亲民 嫁娶 进人口 移徙 求医疗病 筑堤防 修造动土 修仓库 "
     "修置产室 开渠穿井 安碓硙 补垣塞穴 修饰垣墙 平治道涂 破屋坏垣 伐木 捕捉 畋猎 取鱼 栽种 破土",
     "中", "010-27b", "止忌营建宫室修宫室缮城郭筑堤防兴造动"},
    // 卯月甲午, 平日 and 天吏, with 月德: 凡所忌者则不注宜所宜者亦不注忌 (中次); what 平日 leaves
    // 忌 of 经络 酝酿 is spared on a 德 day (铺注条例); 甲日忌开仓库出货财, 午日忌苫盖.
    {"PingOnTianLiWithYueDe", 2024y / March / 31, "卯月甲午",
     "月德 时德 民日 益后 金匮 鸣吠", "河魁 死神 天吏 致死",
     "祭祀 修饰垣墙 平治道涂", "苫盖 开仓库 出货财 畋猎 取鱼", "中次", "010-32a",
     "子午卯酉月值天吏卯酉月与月德并午月与月德合并凡所忌者则不注宜所宜者亦不注忌"},
    // 寅月丁丑, 闭日: 月煞 寅申巳亥月值闭日 与德合并如常例 (下, 遇德): 从忌不从宜, no 德 spare;
    // 五虚 八风 与德并不忌; 天贼 土符 归忌 血忌 犹忌; 丁日忌剃头 丑日忌冠带.
    {"YueShaOnBiWithTianDe", 2019y / February / 9, "寅月丁丑",
     "天德 四相 兵吉 不将 续世 明堂", "月煞 月虚 血支 天贼 五虚 八风 土符 归忌 血忌",
     "祭祀", allBut("祭祀入学沐浴疗目苫盖扫舍宇伐木捕捉乘船渡水"), "下", "010-42a",
     "寅申巳亥月值闭日"},
    // 辰月丁巳, 除日 and 相日: 劫煞 与天德合月德合并 止忌军事疗病 (上次吉); 重日 与德合并不忌
    // 亦不注宜 (安葬); 五虚 八风 不忌; 巳日忌出行, 丁日忌剃头.
    {"JieShaOnChuWithDeHe", 2015y / April / 11, "辰月丁巳",
     "天德合 月德合 四相 阴德 相日 吉期 兵宝 五富 金堂 明堂", "劫煞 五虚 八风 重日",
     "祭祀 祈福 求嗣 上册受封 上表章 袭爵受封 会亲友 上官赴任 临政亲民 结婚姻 纳采问名 嫁娶 移徙 "
     "解除 沐浴 整手足甲 裁衣 修造动土 竖柱上梁 修仓库 鼓铸 苫盖 经络 酝酿 开市 立券 交易 纳财 "
     "开仓库 出货财 扫舍宇 栽种 牧养 纳畜",
     "出行 剃头 求医疗病 畋猎 取鱼", "上次吉", "010-39b", "辰戌丑未月值除日相日与天德月"},
    // 卯月壬午, 春分 − 1: 四离 止不忌祭祀…伐木余事皆忌; 惊蛰 + 14: 气往亡.
    {"SiLiAndQiWangWang", 2024y / March / 19, "卯月壬午",
     "天恩 时德 民日 益后 金匮 鸣吠", "河魁 死神 天吏 致死 气往亡 四离",
     "祭祀 修饰垣墙 平治道涂", "诸事不宜", "最下（四离 诸事皆忌）", "010-69a",
     "止不忌祭祀解除沐浴整容剃头整手足甲补垣塞穴扫舍宇修饰垣墙平治道涂破屋坏垣伐木余事皆忌"},
};
// clang-format on

class BookDays : public testing::TestWithParam<BookDay> {};

TEST_P(BookDays, TheListsAreTheWorkedOnes) {
  const BookDay& w = GetParam();
  const Day day = sys_days{w.date};
  const DayLists lists = dayLists(day);
  EXPECT_EQ(lists.auspicious, w.jsyq);
  EXPECT_EQ(lists.inauspicious, w.xsyq);
  EXPECT_EQ(lists.suitable, w.yi);
  EXPECT_EQ(lists.avoid, w.ji);
  const std::string why = explainDay(day);
  const std::string pillars = w.pillars;
  EXPECT_NE(why.find(pillars.substr(pillars.find("月") + 3) + "日  " +
                     pillars.substr(0, pillars.find("月") + 3)),
            std::string::npos)
      << why;
  EXPECT_NE(why.find("\n等第: " + std::string(w.grade) + "\n"), std::string::npos) << why;
}

TEST_P(BookDays, TheDecidingClauseStandsOnItsLeaf) {
  static const std::map<std::string, std::string> juan10 = halfLeaves("juan10.txt");
  const BookDay& w = GetParam();
  const auto leaf = juan10.find(w.leaf);
  ASSERT_NE(leaf, juan10.end()) << w.leaf;
  // A clause may run on to the next half-leaf.
  const auto next = std::next(leaf);
  const std::string text = leaf->second + (next == juan10.end() ? "" : next->second);
  EXPECT_NE(text.find(w.clause), std::string::npos) << "叶 " << w.leaf << ": " << w.clause;
}

INSTANTIATE_TEST_SUITE_P(Worked, BookDays, testing::ValuesIn(kBookDays),
                         [](const testing::TestParamInfo<BookDay>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace mirvel::almanac
