// The day's spirits against the book itself: the month tables' preambles and
// day headers (the parts of 月表 that survive), the 立成 lists of 卷九, and
// the rules of 卷四–卷七 cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/spirit_placement.h"

namespace mirvel::almanac {
namespace {

int indexIn(std::string_view chars, std::string_view one) {
  for (std::size_t i = 0; i + 3 <= chars.size(); i += 3)
    if (chars.substr(i, 3) == one) return static_cast<int>(i / 3);
  return -1;
}

// Whether `one` is one of `names`.
template <std::size_t N>
bool isName(const std::array<std::string_view, N>& names, std::string_view one) {
  return std::find(names.begin(), names.end(), one) != names.end();
}

// Stems and branches as the e-text prints them: 夘 for 卯, and 己/巳 swapped
// now and then (the position tells which is meant).
Stem stemNamed(std::string one) {
  if (one == "巳") one = "己";
  try {
    return Stem::named(one);
  } catch (const std::invalid_argument&) {
    throw std::runtime_error("not a stem: " + one);
  }
}
Branch branchNamed(std::string one) {
  if (one == "己") one = "巳";
  if (one == "夘") one = "卯";
  try {
    return Branch::named(one);
  } catch (const std::invalid_argument&) {
    throw std::runtime_error("not a branch: " + one);
  }
}
StemBranch pillarNamed(const std::string& two) {
  return StemBranch::of(stemNamed(two.substr(0, 3)), branchNamed(two.substr(3, 3)));
}
std::string nameOf(StemBranch d) {
  return std::string(d.stem().name()) + std::string(d.branch().name());
}

// Facts of a day in the middle of its month, far from every term.
DayFacts plainFacts(Branch month, StemBranch day) {
  DayFacts f;
  f.month = month;
  f.day = day;
  f.daysSinceSectional = 5;
  f.daysSincePreviousSectional = 35;
  f.daysToSeasonStart = 40;
  f.daysToMidSeason = 40;
  return f;
}

// The days of a month (by branch) on which a spirit falls, as pillar names.
std::set<std::string> daysOf(Spirit spirit, Branch month) {
  std::set<std::string> out;
  for (int d = 0; d < 60; ++d)
    if (spiritsOn(plainFacts(month, StemBranch(d))).contains(spirit))
      out.insert(nameOf(StemBranch(d)));
  return out;
}

// Every pillar whose stem or branch (one character) matches.
std::set<std::string> daysWith(const std::string& one) {
  std::set<std::string> out;
  for (int d = 0; d < 60; ++d) {
    const StemBranch p(d);
    if (p.stem().name() == one || p.branch().name() == one) out.insert(nameOf(p));
  }
  return out;
}

std::set<std::string> pillarNamesIn(const std::string& list) {
  std::set<std::string> out;
  for (std::size_t i = 0; i + 6 <= list.size(); i += 6)
    out.insert(nameOf(pillarNamed(list.substr(i, 6))));
  return out;
}

std::vector<std::vector<std::string>> readTsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream cs(line);
    for (std::string c; std::getline(cs, c, '\t');) cells.push_back(c);
    rows.push_back(cells);
  }
  return rows;
}

const std::string kBook = std::string(MIRVEL_TESTDATA_DIR) + "/xieji-bianfang-shu/";

// ---- the month tables' preambles (卷二十–三十一) ------------------------------------

// Each preamble names where the month's 德 and 煞 lie: "劫煞在亥", "天德在丁",
// "天德在坤" (a trigram: no day). Our placement must put the spirit on
// exactly the days of that stem or branch.
struct PreambleItem {
  Spirit spirit;
  const char* pattern;  // one capture: the stem, branch or trigram
  bool stem;
};
// clang-format off
const std::vector<PreambleItem> kPreambleItems{
    {Spirit::TianDe, "天(?:德|徳)在(...)", true},
    {Spirit::TianDeHe, "天(?:德|徳)合在(...)", true},
    {Spirit::YueDe, "月(?:德|徳)在(...)", true},
    {Spirit::YueDeHe, "月(?:德|徳)合在(...)", true},
    {Spirit::YueKong, "月空在(...)", true},
    {Spirit::YueJian, "月建在(...)", false},
    {Spirit::YuePo, "月破在(...)", false},
    {Spirit::YueYan, "月厭在(...)", false},
    {Spirit::YueXing, "月刑在(...)", false},
    {Spirit::YueHai, "月害在(...)", false},
    {Spirit::JieSha, "(?:劫|刼)煞在(...)", false},
    {Spirit::ZaiSha, "(?:災|灾)煞在(...)", false},
    {Spirit::YueSha, "月煞在(...)", false},
};
// clang-format on

TEST(SpiritsOfTheMonthPreambles, DeAndShaLieWhereEachMonthsPreambleSays) {
  const auto rows = readTsv(kBook + "yuebiao-month-preambles.tsv");
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& row : rows) {
    const Branch month = branchNamed(row[1]);
    const std::string& text = row[3];
    for (const PreambleItem& item : kPreambleItems) {
      std::smatch m;
      std::set<std::string> expected;  // stays empty when the month has none, or a trigram
      if (std::regex_search(text, m, std::regex(item.pattern))) {
        const std::string at = m[1].str();
        const bool trigram = at == "坤" || at == "乾" || at == "艮" || at == "巽";
        if (!trigram)
          expected = daysWith(item.stem ? std::string(stemNamed(at).name())
                                        : std::string(branchNamed(at).name()));
      }
      EXPECT_EQ(daysOf(item.spirit, month), expected)
          << infoOf(item.spirit).name << " in the " << row[1] << " month (" << row[2]
          << " preamble)";
    }
  }
}

int chineseNumber(const std::string& text) {
  // 七, 十四, 二十一, 三十: at most two digits.
  constexpr std::string_view kDigits = "一二三四五六七八九";
  int value = 0, digit = 0;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const std::string_view c = std::string_view(text).substr(i, 3);
    if (c == "十") {
      value += (digit == 0 ? 1 : digit) * 10;
      digit = 0;
    } else {
      digit = indexIn(kDigits, c) + 1;
    }
  }
  return value + digit;
}

TEST(SpiritsOfTheMonthPreambles, QiWangWangFallsTheNamedNumberOfDaysAfterTheTerm) {
  // "立春…後七日往亡": 气往亡 counted from the month's sectional term.
  const auto rows = readTsv(kBook + "yuebiao-month-preambles.tsv");
  int checked = 0;
  for (const auto& row : rows) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        row[3], m, std::regex("(?:後|后)((?:一|二|三|四|五|六|七|八|九|十)+)日(?:往|徃)亡")))
        << row[2];
    const int after = chineseNumber(m[1].str());
    const Branch month = branchNamed(row[1]);
    for (int since = 0; since <= 31; ++since) {
      DayFacts f = plainFacts(month, StemBranch(0));
      f.daysSinceSectional = since;
      f.daysSincePreviousSectional = since + 40;
      EXPECT_EQ(spiritsOn(f).contains(Spirit::QiWangWang), since == after)
          << row[1] << " month, day " << since << " after its term; the preamble says " << after;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 12 * 32);
}

// "初七日長星　二十一日短星", "二日五日長星": the days a preamble names before a word.
std::set<int> daysNamedBefore(const std::string& text, const std::string& word) {
  std::smatch m;
  const std::regex pattern("((?:(?:初|一|二|三|四|五|六|七|八|九|十)+日)+)" + word);
  if (!std::regex_search(text, m, pattern)) throw std::runtime_error("no " + word + " in " + text);
  std::set<int> days;
  std::string run = m[1].str();
  for (std::size_t at; (at = run.find("日")) != std::string::npos; run.erase(0, at + 3)) {
    std::string number = run.substr(0, at);
    if (number.rfind("初", 0) == 0) number.erase(0, 3);
    days.insert(chineseNumber(number));
  }
  return days;
}

TEST(SpiritsOfTheMonthPreambles, ChangXingAndDuanXingFallOnTheNamedLunarDays) {
  // The preambles name the days of 長星 and 短星 for each month, as 卷九 立成 does.
  const auto rows = readTsv(kBook + "yuebiao-month-preambles.tsv");
  for (const auto& row : rows) {
    const int month = std::stoi(row[0]);
    const std::set<int> chang = daysNamedBefore(row[3], "長星");
    const std::set<int> duan = daysNamedBefore(row[3], "短星");
    for (int day = 1; day <= 30; ++day) {
      DayFacts f = plainFacts(branchNamed(row[1]), StemBranch(0));
      f.lunar.month = month;
      f.lunar.day = day;
      const SpiritSet s = spiritsOn(f);
      EXPECT_EQ(s.contains(Spirit::ChangXing), chang.contains(day))
          << "month " << month << " day " << day;
      EXPECT_EQ(s.contains(Spirit::DuanXing), duan.contains(day))
          << "month " << month << " day " << day;
    }
  }
}

TEST(SpiritsOfTheMonthPreambles, QiWangWangOfTheChouMonthMayFallInTheNext) {
  // 小寒後三十日往亡: the 丑 month is often shorter than thirty days.
  DayFacts f = plainFacts(Branch(2), StemBranch(0));
  f.daysSinceSectional = 0;
  f.daysSincePreviousSectional = 30;
  EXPECT_TRUE(spiritsOn(f).contains(Spirit::QiWangWang));
  f.daysSincePreviousSectional = 29;
  EXPECT_FALSE(spiritsOn(f).contains(Spirit::QiWangWang));
}

TEST(SpiritsOfTheMonthPreambles, MuCangAddsSiWuDaysAfterTuWangYongShi) {
  // 辰未戌丑 preambles: 土王用事後…巳午日添母倉; 卷一: 土於四立之前各旺一十八日.
  for (const Branch month : {Branch(4), Branch(7), Branch(10), Branch(1)}) {
    const StemBranch siDay = StemBranch::of(Stem(1), Branch(5));  // 乙巳
    DayFacts f = plainFacts(month, siDay);
    EXPECT_FALSE(spiritsOn(f).contains(Spirit::MuCang)) << month.name();
    for (const int before : {1, 18}) {
      f.daysToSeasonStart = before;
      EXPECT_TRUE(spiritsOn(f).contains(Spirit::MuCang)) << month.name() << " " << before;
      EXPECT_TRUE(spiritsOn(f).contains(Spirit::TuWangYongShi)) << month.name() << " " << before;
    }
    f.daysToSeasonStart = 19;
    EXPECT_FALSE(spiritsOn(f).contains(Spirit::TuWangYongShi)) << month.name();
  }
}

// ---- the month tables' day headers -------------------------------------------------

TEST(SpiritsOfTheMonthDayHeaders, OfficerAndBaoYiZhiZhuanFaAgreeWithEveryHeader) {
  // Each surviving header reads like "甲子海中金義開日": the 寶義制專伐 day and the 建除 officer.
  // clang-format off
  const std::map<std::string, Spirit> kHeaderNames{
      {"建", Spirit::Jian}, {"除", Spirit::Chu},    {"滿", Spirit::Man},  {"平", Spirit::Ping},
      {"定", Spirit::Ding}, {"執", Spirit::Zhi},    {"破", Spirit::Po},   {"危", Spirit::Wei},
      {"成", Spirit::Cheng}, {"收", Spirit::Shou},  {"開", Spirit::Kai},  {"閉", Spirit::Bi},
      {"寶", Spirit::BaoDay}, {"義", Spirit::YiDay}, {"制", Spirit::ZhiDay}, {"專", Spirit::ZhuanDay},
      {"伐", Spirit::FaDay},
      // variant forms of the e-text
      {"寳", Spirit::BaoDay}, {"専", Spirit::ZhuanDay}, {"収", Spirit::Shou}};
  // clang-format on
  const auto rows = readTsv(kBook + "yuebiao-day-headers.tsv");
  ASSERT_EQ(rows.size(), 717u);
  for (const auto& row : rows) {
    const SpiritSet s = spiritsOn(plainFacts(branchNamed(row[1]), pillarNamed(row[2])));
    for (const std::string& word : {row[5], row[6]}) {
      ASSERT_TRUE(kHeaderNames.contains(word)) << word;
      EXPECT_TRUE(s.contains(kHeaderNames.at(word))) << row[10] << " in the " << row[1] << " month";
    }
  }
}

// ---- rules, cell by cell -------------------------------------------------------------

struct RuleCase {
  std::string_view name;  // the case, with its source
  Spirit spirit;
  std::string_view month;  // month branch
  std::string_view days;   // one stem or branch, or a list of stem-branch pairs
};

// Where the book places a spirit in a month: exactly these days, no others.
const std::vector<RuleCase> kRuleCases{
    {"卷五 天恩 甲子至戊辰 己卯至癸未 己酉至癸丑", Spirit::TianEn, "午",
     "甲子乙丑丙寅丁卯戊辰己卯庚辰辛巳壬午癸未己酉庚戌辛亥壬子癸丑"},
    {"卷五 月德 正五九月在丙", Spirit::YueDe, "戌", "丙"},
    {"卷五 月德 二六十月在甲", Spirit::YueDe, "亥", "甲"},
    {"卷五 天德 四月辛", Spirit::TianDe, "巳", "辛"},
    {"卷五 天德 十一月巽: no day", Spirit::TianDe, "子", ""},
    {"卷五 天赦 春戊寅", Spirit::TianShe, "卯", "戊寅"},
    {"卷五 天赦 秋戊申", Spirit::TianShe, "酉", "戊申"},
    {"卷五 天赦 冬甲子", Spirit::TianShe, "丑", "甲子"},
    {"卷五 天愿 (起例, as the book corrects) 四月丙申", Spirit::TianYuan, "巳", "丙申"},
    {"卷五 天愿 十二月甲子", Spirit::TianYuan, "丑", "甲子"},
    {"卷五 母仓 春亥子", Spirit::MuCang, "寅", "亥子"},
    {"卷五 母仓 秋辰戌丑未", Spirit::MuCang, "申", "辰戌丑未"},
    {"卷五 母仓 冬申酉", Spirit::MuCang, "子", "申酉"},
    {"卷五 四废 春庚申辛酉", Spirit::SiFei, "辰", "庚申辛酉"},
    {"卷五 四废 冬丙午丁巳", Spirit::SiFei, "亥", "丙午丁巳"},
    {"卷五 守日 春辰夏未秋戌冬丑 (the book's 守日)", Spirit::ShouRi, "午", "未"},
    {"卷五 王日 旧说 春寅", Spirit::WangRi, "卯", "寅"},
    {"卷五 八风 (as the book gives it) 春丁丑丁巳", Spirit::BaFeng, "寅", "丁丑丁巳"},
    {"卷六 劫煞 正月起亥逆行四孟: 四月寅", Spirit::JieSha, "巳", "寅"},
    {"卷六 灾煞 正月起子逆行四仲: 二月酉", Spirit::ZaiSha, "卯", "酉"},
    {"卷六 天火 = 灾煞 (天火亦应逆行四仲): 二月酉", Spirit::TianHuo, "卯", "酉"},
    {"卷六 往亡 正月在寅", Spirit::WangWang, "寅", "寅"},
    {"卷六 往亡 八月在子", Spirit::WangWang, "酉", "子"},
    {"卷六 地囊 (the book's correction) 二月乙未癸丑", Spirit::DiNang, "卯", "乙未癸丑"},
    {"卷六 兵吉 三月戌亥子丑", Spirit::BingJi, "辰", "戌亥子丑"},
    {"卷六 兵禁 正月起寅逆行六阳辰: 二月子", Spirit::BingJin, "卯", "子"},
    {"卷六 归忌 孟月丑", Spirit::GuiJi, "亥", "丑"},
    {"卷五 五墓 四季月戊辰", Spirit::WuMu, "未", "戊辰"},
    {"卷五 九坎 九月在寅逆行四孟: 十月亥", Spirit::JiuKan, "亥", "亥"},
    {"卷五 春甲子乙亥为八龙", Spirit::BaLong, "寅", "甲子乙亥"},
    {"卷五 八龙 in spring alone", Spirit::BaLong, "巳", ""},
    {"卷五 夏丙子丁亥为七鸟", Spirit::QiNiao, "午", "丙子丁亥"},
    {"卷五 冬壬子癸亥为六蛇", Spirit::LiuShe, "丑", "壬子癸亥"},
    {"卷四 厌对 正月起辰逆行十二辰: 三月寅", Spirit::YanDui, "辰", "寅"},
    {"卷四 六仪 = 厌对: 十二月巳", Spirit::LiuYi, "丑", "巳"},
    {"卷四 孤辰 三月戊申庚申壬申", Spirit::GuChen, "辰", "戊申庚申壬申"},
    {"卷四 月破 月建所冲: 寅月申", Spirit::YuePo, "寅", "申"},
    {"卷四 天狗 申建之戌", Spirit::TianGou, "申", "戌"},
    {"卷四 天狗 only in the 申 month", Spirit::TianGou, "寅", ""},
    {"卷四 阳月 平为天罡: 寅月巳", Spirit::TianGang, "寅", "巳"},
    {"卷四 阳月 收为河魁: 寅月亥", Spirit::HeKui, "寅", "亥"},
    {"卷四 阴月 收为天罡: 卯月子", Spirit::TianGang, "卯", "子"},
    {"卷四 阴月 平为河魁: 卯月午", Spirit::HeKui, "卯", "午"},
    {"卷四 阴阳不将 正月", Spirit::BuJiang, "寅",
     "辛亥辛丑辛卯庚子庚寅己亥己丑己卯丁亥丁丑丁卯丙子丙寅"},
    {"卷十 月厌 阳错 四月丁巳己巳", Spirit::YangCuo, "巳", "丁巳己巳"},
    {"卷十 月厌 阴错 四月丁未己未", Spirit::YinCuo, "巳", "丁未己未"},
    {"卷十 月厌 阴阳大会 十二月癸亥", Spirit::YinYangDaHui, "丑", "癸亥"},
    {"卷四 考原 阴道冲阳 二月己酉 (明原 互误)", Spirit::YinDaoChongYang, "卯", "己酉"},
    {"卷七 青龙 寅申起子", Spirit::QingLong, "申", "子"},
    {"卷七 白虎 (七) 卯酉月 青龙起寅", Spirit::BaiHu, "酉", "申"},
    {"卷七 宝光 (六, 黄道天德) 子午月 青龙起申", Spirit::BaoGuang, "午", "丑"},
    {"卷九 立成 鸣吠", Spirit::MingFei, "亥",
     "甲午丙午庚午壬午甲申丙申庚申壬申乙酉丁酉己酉辛酉癸酉"},
    {"卷九 立成 鸣吠对", Spirit::MingFeiDui, "亥", "丙子庚子壬子甲寅丙寅庚寅壬寅乙卯丁卯辛卯癸卯"},
};

std::set<std::string> expectedDays(std::string_view days) {
  const std::string text(days);
  if (text.empty()) return {};
  // One or more single stems/branches, or pairs of a stem and a branch.
  if (text.size() >= 6 && isName(kStemNames, text.substr(0, 3)) &&
      isName(kBranchNames, text.substr(3, 3)))
    return pillarNamesIn(text);
  std::set<std::string> out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const std::set<std::string> one = daysWith(text.substr(i, 3));
    out.insert(one.begin(), one.end());
  }
  return out;
}

TEST(SpiritRules, EachSpiritFallsOnExactlyTheDaysTheBookNames) {
  for (const RuleCase& c : kRuleCases) {
    const Branch month = branchNamed(std::string(c.month));
    EXPECT_EQ(daysOf(c.spirit, month), expectedDays(c.days)) << c.name;
  }
}

TEST(SpiritRules, BaoYiZhiZhuanFaMatchTheListsOfJuanNine) {
  // 卷九 立成: 宝日 … 伐日, twelve days each.
  const std::vector<std::pair<Spirit, std::string>> lists{
      {Spirit::BaoDay, "丁丑丙戌甲午庚子壬寅癸卯乙巳丁未戊申己酉辛亥丙辰"},
      {Spirit::YiDay, "甲子丙寅丁卯己巳辛未壬申癸酉乙亥庚辰辛丑庚戌戊午"},
      {Spirit::ZhiDay, "乙丑甲戌壬午戊子庚寅辛卯癸巳乙未丙申丁酉己亥甲辰"},
      {Spirit::ZhuanDay, "戊辰己丑戊戌丙午壬子甲寅乙卯丁巳己未庚申辛酉癸亥"},
      {Spirit::FaDay, "庚午丙子戊寅己卯辛巳癸未甲申乙酉丁亥壬辰癸丑壬戌"},
  };
  for (const auto& [spirit, list] : lists)
    EXPECT_EQ(daysOf(spirit, Branch(0)), pillarNamesIn(list)) << infoOf(spirit).name;
}

TEST(SpiritRules, OfficersAndTheirOtherNamesGoTogether) {
  // 卷四 建除同位异名: every day has exactly one officer; 建 is 月建 小时 土府 兵福,
  // 破 is 月破 大耗, 开 is 时阳 生气, 闭 is 血支.
  for (int m = 0; m < 12; ++m)
    for (int d = 0; d < 60; ++d) {
      const SpiritSet s = spiritsOn(plainFacts(Branch(m), StemBranch(d)));
      int officers = 0;
      for (Spirit o :
           {Spirit::Jian, Spirit::Chu, Spirit::Man, Spirit::Ping, Spirit::Ding, Spirit::Zhi,
            Spirit::Po, Spirit::Wei, Spirit::Cheng, Spirit::Shou, Spirit::Kai, Spirit::Bi})
        officers += s.contains(o) ? 1 : 0;
      ASSERT_EQ(officers, 1);
      for (Spirit alias : {Spirit::YueJian, Spirit::XiaoShi, Spirit::TuFu, Spirit::BingFu})
        EXPECT_EQ(s.contains(alias), s.contains(Spirit::Jian));
      for (Spirit alias : {Spirit::YuePo, Spirit::DaHao})
        EXPECT_EQ(s.contains(alias), s.contains(Spirit::Po));
      for (Spirit alias : {Spirit::ShiYang, Spirit::ShengQi})
        EXPECT_EQ(s.contains(alias), s.contains(Spirit::Kai));
      EXPECT_EQ(s.contains(Spirit::XueZhi), s.contains(Spirit::Bi));
      // The day's branch is the month's: 月建.
      EXPECT_EQ(s.contains(Spirit::YueJian), StemBranch(d).branch() == Branch(m));
    }
}

TEST(SpiritRules, EachDayHasOneOfTheTwelveRoadSpirits) {
  // 卷七 黄道黑道: the twelve spirits run over the twelve branches, one a day.
  const std::vector<Spirit> roads{Spirit::QingLong, Spirit::MingTang, Spirit::TianXing,
                                  Spirit::ZhuQue,   Spirit::JinKui,   Spirit::BaoGuang,
                                  Spirit::BaiHu,    Spirit::YuTang,   Spirit::TianLao,
                                  Spirit::YuanWu,   Spirit::SiMing,   Spirit::GouChen};
  for (int m = 0; m < 12; ++m)
    for (int d = 0; d < 60; ++d) {
      const SpiritSet s = spiritsOn(plainFacts(Branch(m), StemBranch(d)));
      int count = 0;
      for (Spirit r : roads) count += s.contains(r) ? 1 : 0;
      EXPECT_EQ(count, 1) << m << " " << d;
    }
}

// ---- spirits by the date (卷六, 卷九) -------------------------------------------------

TEST(SpiritsByTheDate, SiLiAndSiJueFallTheDayBeforeTheirTerms) {
  // 卷六/卷九: 四离 二分二至各前一日, 四绝 四立各前一日.
  for (int before = 0; before <= 20; ++before) {
    DayFacts f = plainFacts(Branch(3), StemBranch(7));
    f.daysToMidSeason = before;
    EXPECT_EQ(spiritsOn(f).contains(Spirit::SiLi), before == 1) << before;
    f = plainFacts(Branch(1), StemBranch(7));
    f.daysToSeasonStart = before;
    EXPECT_EQ(spiritsOn(f).contains(Spirit::SiJue), before == 1) << before;
  }
}

TEST(SpiritsByTheDate, ChangXingAndDuanXingByLunarMonthAndDay) {
  // 卷九: 长星 正月七日 八月二日五日; 短星 正月二十一日 九月十六日十七日.
  struct Case {
    int month, day;
    bool chang, duan;
  };
  for (const Case& c :
       {Case{1, 7, true, false}, Case{1, 21, false, true}, Case{8, 2, true, false},
        Case{8, 5, true, false}, Case{9, 17, false, true}, Case{1, 8, false, false}}) {
    DayFacts f = plainFacts(Branch(2), StemBranch(0));
    f.lunar.month = c.month;
    f.lunar.day = c.day;
    const SpiritSet s = spiritsOn(f);
    EXPECT_EQ(s.contains(Spirit::ChangXing), c.chang) << c.month << "/" << c.day;
    EXPECT_EQ(s.contains(Spirit::DuanXing), c.duan) << c.month << "/" << c.day;
  }
}

// ---- names and order ------------------------------------------------------------------

TEST(SpiritNames, UniqueAndListedInTheFixedOrder) {
  std::set<std::string_view> names;
  for (const SpiritInfo& info : kSpiritInfo)
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
  // 卷四: 月破 is also 大耗; 卷五: 五离 is also 除神. One set, two lists, the order of the table.
  const SpiritSet s{Spirit::ChuShen, Spirit::WuLi,  Spirit::DaHao,
                    Spirit::YuePo,   Spirit::YueDe, Spirit::Po};
  EXPECT_EQ(spiritNames(s, Nature::auspicious), "月德 除神");
  EXPECT_EQ(spiritNames(s, Nature::inauspicious), "月破 大耗 五离");
}

// ---- real days -------------------------------------------------------------------------

TEST(SpiritsOfRealDays, FactsOfKnownDays) {
  using namespace std::chrono;
  const DayFacts f = factsOf(sys_days{2011y / February / 10});
  EXPECT_EQ(nameOf(f.year), "辛卯");
  EXPECT_EQ(f.month, Branch(2));
  EXPECT_EQ(nameOf(f.day), "丙申");
  EXPECT_EQ(f.lunar.month, 1);
  EXPECT_EQ(f.lunar.day, 8);
  // 立春 2011-02-04: six days since; 春分 2011-03-21.
  EXPECT_EQ(f.daysSinceSectional, 6);
  EXPECT_EQ(f.daysToMidSeason, 39);
  // The example day of the almanac file's description (月破 大耗 五离; 月德 四相 普护), which
  // the reference library gives in full; the book adds 天牢 (卷七: 寅月 青龙起子, 申 is the
  // ninth). 丙申 is a 无禄 day (卷九 立成), which a perpetual almanac does not carry (卷十
  // 无禄日 按: 月表与万年书俱不论无禄日临时选用).
  const SpiritSet s = spiritsOn(f);
  EXPECT_EQ(spiritNames(s, Nature::inauspicious), "月破 大耗 五离 天牢");
  EXPECT_EQ(spiritNames(s, Nature::auspicious), "月德 月恩 四相 驿马 天后 普护 解神 除神 鸣吠");
}

TEST(SpiritsOfRealDays, WholeRangeCountsOfDateSpirits) {
  // Every Gregorian year of 1900–2100 has four 四离, four 四绝 and 4 × 18 days of
  // 土王用事.
  using namespace std::chrono;
  for (int y = 1900; y <= 2100; ++y) {
    int siLi = 0, siJue = 0, tuWang = 0;
    for (sys_days d = sys_days{year{y} / January / 1}; d <= sys_days{year{y} / December / 31};
         d += days{1}) {
      const DayFacts f = factsOf(d);
      const SpiritSet s = spiritsOn(f);
      siLi += s.contains(Spirit::SiLi) ? 1 : 0;
      siJue += s.contains(Spirit::SiJue) ? 1 : 0;
      tuWang += s.contains(Spirit::TuWangYongShi) ? 1 : 0;
    }
    EXPECT_EQ(siLi, 4) << y;
    EXPECT_EQ(siJue, 4) << y;
    EXPECT_EQ(tuWang, 72) << y;
  }
}

}  // namespace
}  // namespace mirvel::almanac
