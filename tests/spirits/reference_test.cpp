// The day's spirits against a second opinion: the lunar-javascript library
// (pinned in package.json), run as a black box through its public interface
// by reference_days.mjs. Over the 720 (month branch, day stem-branch) pairs,
// every spirit that both name and that depends only on the month branch and
// the day's stem-branch is compared pair by pair. Where the two disagree the
// book decides: kKnownDifferences names each such spirit with its rule, and
// any other difference fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/spirit_placement.h"
#include "command_output.h"

namespace mirvel::almanac {
namespace {

struct ReferenceDay {
  Branch month;
  StemBranch day;
  std::string date;
  std::set<std::string> names;                  // both lists, auspicious and inauspicious
  std::vector<std::vector<std::string>> lists;  // each list in the library's order
};

struct KnownDifference {
  std::string_view spirit;
  std::string_view rule;   // the book's rule that our placement follows (卷, half-leaf, words)
  std::string_view cells;  // month branch + day + "+" (ours only) or "-" (the library's only)
};

// Spirits on which the library departs from the book's rules, each with the
// rule and the cells where it does. Every one is a slip of the library's own
// day tables: a whole cell copied from elsewhere (亥月己丑, 未月癸酉, 申月壬申),
// a spirit dropped from or added to a cell, or two spirits of a cell swapped
// (时阳/时阴, 土府/土符, 月德/月恩, 玉堂/玉宇, 福德/福生, 金匮/金堂, 阳德/阴德).
// The library agrees with the book's corrected tables where the book amends
// the older 历例 (天愿, 地囊, 八风, 王日/官日, 守日, 天德 of the middle months).
const std::vector<KnownDifference> kKnownDifferences{
    {"不将", "卷四 叶004-52b 阴阳不将者正月辛亥", "亥己丑- 申壬申+"},
    {"九空", "卷五 叶005-39b 九空者正月在辰", "亥己丑+"},
    {"五合", "卷五 叶005-57a 五合者寅卯日", "亥己丑-"},
    {"五富", "卷六 叶006-30b 五富者月中余盛之神", "亥己丑- 子庚午-"},
    {"五虚", "卷五 叶005-47b 五虚者春巳酉丑", "亥己丑- 申乙亥+ 未癸酉-"},
    {"八专", "卷五 叶005-53b 八专日忌出军嫁娶", "卯甲寅+"},
    {"六合", "卷六 叶006-26b 六合者月建与月将相合", "亥己丑-"},
    {"劫煞", "卷六 叶006-11b 正月起亥逆行四孟", "未癸酉-"},
    {"勾陈", "卷七 叶007-7b 寅申青龙起子", "未癸酉+"},
    {"四击", "卷五 叶005-38b 四击者春戌夏丑秋辰冬未", "午丁丑+"},
    {"土府", "卷四 叶004-10a 建为土府者", "申壬申+ 子庚子+"},
    {"土符", "卷六 叶006-59b 土符者正月丑", "申丁卯+ 申壬申- 子庚子-"},
    {"地火", "卷四 叶004-49a 地火者正月起戌逆行十二辰", "亥己丑+"},
    {"大煞", "卷六 叶006-61b 大煞者正月在戌", "亥己丑+"},
    {"天仓", "卷六 叶006-32b 天仓者正月起寅逆行十二辰", "申壬申+ 卯丁丑+"},
    {"天刑", "卷七 叶007-7b 寅申青龙起子", "申戊寅+"},
    {"天吏", "卷六 叶006-24b 天吏者正月起酉逆行四仲", "子丁卯+"},
    {"天巫", "卷四 叶004-14a 天巫者月中善神", "戌甲子+ 亥己丑+"},
    {"天德", "卷五 叶005-6a 支地也干天也", "申壬午- 辰壬寅+ 亥己卯-"},
    {"天恩", "卷五 叶005-18b 常以甲子至戊辰", "申壬午+ 寅乙酉- 寅丙戌- 亥己卯+"},
    {"天火", "卷六 叶006-15a 是故天火亦应逆行四仲", "申戊午+ 未癸酉+"},
    {"天牢", "卷七 叶007-7b 寅申青龙起子", "亥己丑- 寅丙申+"},
    {"天贼", "卷六 叶006-34b 天贼者正月在丑逆行十二辰", "未癸酉-"},
    {"孤辰", "卷四 叶004-58b 戊申庚申壬申为孤辰也", "亥己丑+"},
    {"守日", "卷五 叶005-36a 故曰守日", "亥己丑+"},
    {"小时", "卷四 叶004-9b 小时者月建也", "子戊子+"},
    {"小耗", "卷四 叶004-24b 小耗者常居月建前五辰", "子戊子-"},
    {"归忌", "卷六 叶006-63b 孟月丑仲月寅季月子", "亥己丑+"},
    {"时德", "卷五 叶005-32b 春午夏辰秋子冬寅", "亥己丑- 申甲子+ 丑丙寅+"},
    {"时阳", "卷四 叶004-31b 时阳者月中阳神也", "丑丁亥+ 巳辛卯+ 申甲子- 巳乙卯+"},
    {"时阴", "卷四 叶004-21b 时阴者月中阴神也", "丑丁亥- 丑癸巳+ 巳辛卯- 巳乙卯-"},
    {"普护", "卷六 叶006-39b 普护者正月申", "寅辛未- 午戊戌+"},
    {"月刑", "卷六 叶006-17b 月刑之义与岁刑同", "子丁卯+ 酉己酉+"},
    {"月厌", "卷四 叶004-47a 月厌者正月在戌逆行十二辰", "亥己丑+ 酉己酉-"},
    {"月德", "卷五 叶005-10b 月德者正五九月在丙", "午戊午- 亥己酉- 丑丙寅- 亥乙亥- 戌庚戌-"},
    {"月德合", "卷五 叶005-14b 月德合者正五九月在辛", "亥己酉+"},
    {"月恩", "卷五 叶005-28b 月恩者正月丙", "午戊午+ 寅丙戌+ 亥乙亥+ 戌庚戌+"},
    {"月空", "卷五 叶005-16b 寅午戌月壬亥卯未月庚", "亥己丑-"},
    {"月虚", "卷六 叶006-16b 月虚者正月起丑逆行四季", "辰辛未+"},
    {"朱雀", "卷七 叶007-7b 寅申青龙起子", "寅辛卯+"},
    {"死神", "卷四 叶004-17b 死神者月中凶神也", "亥己丑- 丑甲辰+"},
    {"河魁", "卷四 叶004-17b 阳建之月前三辰为天罡后三辰为河魁", "亥己丑-"},
    {"游祸", "卷六 叶006-22b 游祸者正月起巳逆行四孟", "亥己丑-"},
    {"灾煞", "卷六 叶006-15a 天狱即灾煞今用灾煞", "申戊午+ 未癸酉+"},
    {"玉堂", "卷七 叶007-7b 寅申青龙起子", "亥己丑+ 辰乙亥+ 申乙未+ 丑戊寅-"},
    {"玉宇", "卷六 叶006-36b 玉宇者月中贵神也", "亥己丑+ 辰乙亥- 丑戊寅+"},
    {"生气", "卷四 叶004-31b 生气者常居月建后二辰", "丑甲申-"},
    {"白虎", "卷七 叶007-7b 寅申青龙起子", "卯乙酉-"},
    {"相日", "卷五 叶005-34b 相日者春巳夏申秋亥冬寅", "亥己丑-"},
    {"福德", "卷四 叶004-13b 福德常居月建前二辰", "亥己丑+ 戌辛丑-"},
    {"福生", "卷六 叶006-40b 福生者正月酉", "丑甲申+ 戌辛丑+"},
    {"致死", "卷六 叶006-24b 天吏者三合之死气也故又为致死", "丑甲辰-"},
    {"血忌", "卷六 叶006-44b 续世者正月丑", "未癸酉+ 亥乙亥+"},
    {"血支", "卷四 叶004-34b 血支其日忌针刺出血", "亥乙亥-"},
    {"解神", "卷五 叶005-59b 正二月申三四月戌", "寅辛未- 申庚寅+ 子甲午+"},
    {"重日", "卷五 叶005-56b 重日者己亥二日也", "酉己巳+"},
    {"金匮", "卷七 叶007-7b 寅申青龙起子", "丑丁卯-"},
    {"金堂", "卷六 叶006-37b 金堂者月中善神也", "亥己丑- 丑丁卯+"},
    {"阳德", "卷六 叶006-48b 正月起戌顺行六阳辰", "酉乙未- 子庚午+ 亥乙卯- 巳庚辰+"},
    {"阳破阴冲", "卷四 叶004-62a 阳破阴冲堪舆经曰", "未癸丑+"},
    {"阴德", "卷六 叶006-49b 正月起酉逆行六阴辰", "丑癸巳- 酉乙未+ 亥乙卯+ 辰壬寅- 巳庚辰-"},
    {"阴阳大会", "卷四 叶004-54b 阴阳大会堪舆经曰", "卯乙酉+"},
    {"除神", "卷五 叶005-58a 以申酉日为除神", "申壬申+ 亥庚申+ 卯壬申+ 申戊申+"},
    {"鸣吠", "卷五 叶005-69a 通书误以庚寅壬寅为鸣吠", "卯辛卯- 申壬申+ 戌丙申+ 卯庚午+"},
    {"鸣吠对", "卷五 叶005-69a 通书误以庚寅壬寅为鸣吠", "亥己丑- 丑庚寅+ 卯辛卯+ 丑壬子+ 卯庚午-"},
};

// Names the library spells differently from the book.
const std::map<std::string, std::string> kLibraryNames{
    {"大会", "阴阳大会"},  // 卷四 heading 阴阳大会; 卷十 月厌 为阴阳大会
    {"小会", "阴阳小会"},  // 卷四 heading 阴阳小会; 卷十 月厌 为阴阳小会
};

// Spirits that depend on the date, not on the month branch and day alone (上朔 and
// 反支 the library gives, a perpetual almanac does not carry: 卷十 反支).
const std::set<std::string_view> kDateSpirits{"四离", "四绝", "气往亡", "上朔",
                                              "反支", "长星", "短星"};

std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    const auto renamed = kLibraryNames.find(word);
    out.push_back(renamed == kLibraryNames.end() ? word : renamed->second);
  }
  return out;
}

// Position of each spirit name in our fixed order.
std::map<std::string, std::size_t> ourOrder() {
  std::map<std::string, std::size_t> order;
  for (std::size_t i = 0; i < kSpiritInfo.size(); ++i) order[std::string(kSpiritInfo[i].name)] = i;
  return order;
}

std::vector<ReferenceDay> runReference() {
  const std::string command = std::string("\"") + MIRVEL_NODE + "\" \"" + MIRVEL_SOURCE_DIR +
                              "/tests/spirits/reference_days.mjs\"";
  const std::string output =
      mirvel::testing::commandOutput(command, "did scripts/test run `npm ci` in tests/spirits?");
  std::vector<ReferenceDay> days;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    fields.resize(5);
    Branch month;
    StemBranch pillar;
    try {
      month = Branch::named(fields[0]);
      pillar = StemBranch::named(fields[1]);
    } catch (const std::invalid_argument&) {
      throw std::runtime_error("unreadable line: " + line);
    }
    ReferenceDay day{month, pillar, fields[2], {}, {}};
    day.lists = {splitNames(fields[3]), splitNames(fields[4])};
    for (const auto& list : day.lists) day.names.insert(list.begin(), list.end());
    days.push_back(std::move(day));
  }
  return days;
}

// Our listed spirits of a (month, day) pair, with every date-dependent input
// set where no date-dependent spirit falls.
std::set<std::string> ourNames(Branch month, StemBranch day) {
  DayFacts facts;
  facts.month = month;
  facts.day = day;
  facts.daysSinceSectional = 1;
  facts.daysToSeasonStart = 40;
  facts.daysToMidSeason = 40;
  std::set<std::string> out;
  spiritsOn(facts).forEach([&](Spirit s) {
    if (infoOf(s).listed) out.insert(std::string(infoOf(s).name));
  });
  return out;
}

TEST(SpiritsAgainstLunarJavascript, AgreeOnEveryPairExceptWhereTheBookDecides) {
  const std::vector<ReferenceDay> days = runReference();
  ASSERT_EQ(days.size(), 720u) << "the reference must give every (month branch, day) pair";

  std::set<std::string> ours, theirs;
  for (const SpiritInfo& info : kSpiritInfo)
    if (info.listed && !kDateSpirits.contains(info.name)) ours.insert(std::string(info.name));
  for (const ReferenceDay& d : days) theirs.insert(d.names.begin(), d.names.end());
  std::set<std::string> shared;
  for (const std::string& name : theirs)
    if (ours.contains(name)) shared.insert(name);

  struct Cell {
    std::string key;   // e.g. 亥己丑+
    std::string date;  // the day the library was asked about
  };
  std::map<std::string, std::vector<Cell>> differences;  // spirit → cells
  int identical = 0;
  for (const ReferenceDay& d : days) {
    const std::set<std::string> mine = ourNames(d.month, d.day);
    bool same = true;
    for (const std::string& name : shared) {
      if (mine.contains(name) == d.names.contains(name)) continue;
      same = false;
      differences[name].push_back({std::string(d.month.name()) + std::string(d.day.stem().name()) +
                                       std::string(d.day.branch().name()) +
                                       (mine.contains(name) ? "+" : "-"),
                                   d.date});
    }
    identical += same ? 1 : 0;
  }

  std::cout << "compared spirits: " << shared.size() << "\nidentical pairs: " << identical
            << " / 720 (" << (100.0 * identical / 720.0) << " %)\n";
  std::cout << "named only by the library:";
  for (const std::string& name : theirs)
    if (!ours.contains(name)) std::cout << ' ' << name;
  std::cout << "\nnamed only by us:";
  for (const std::string& name : ours)
    if (!theirs.contains(name)) std::cout << ' ' << name;
  // The order of the printed lists is ours to fix (the book's cells are
  // lost); how often the library's order of the shared names agrees is a
  // figure, not a pass mark.
  const std::map<std::string, std::size_t> order = ourOrder();
  int sameOrder = 0;
  for (const ReferenceDay& d : days)
    for (const auto& list : d.lists) {
      std::vector<std::size_t> positions;
      for (const std::string& name : list)
        if (shared.contains(name)) positions.push_back(order.at(name));
      sameOrder += std::is_sorted(positions.begin(), positions.end()) ? 1 : 0;
    }
  std::cout << "\nlists whose shared names run in our order: " << sameOrder << " / "
            << 2 * days.size() << "\n";
  ::testing::Test::RecordProperty("identical_pairs", identical);

  std::map<std::string, std::set<std::string>> knownCells;
  for (const KnownDifference& k : kKnownDifferences) {
    std::istringstream in{std::string(k.cells)};
    for (std::string cell; in >> cell;) knownCells[std::string(k.spirit)].insert(cell);
  }
  for (const auto& [name, cells] : differences) {
    std::set<std::string> found;
    std::ostringstream unexpected;
    for (const Cell& cell : cells) {
      found.insert(cell.key);
      if (!knownCells[name].contains(cell.key))
        unexpected << ' ' << cell.key << " (" << cell.date << ")";
    }
    EXPECT_TRUE(unexpected.str().empty()) << name
                                          << " differs from the library where no known difference "
                                             "says so (+ ours only, - library only):"
                                          << unexpected.str();
    for (const std::string& cell : knownCells[name])
      EXPECT_TRUE(found.contains(cell))
          << name << " " << cell << " is a known difference but now agrees; remove it";
  }
  for (const auto& [name, cells] : knownCells)
    EXPECT_TRUE(differences.contains(name) || cells.empty())
        << name << " is a known difference but now agrees";
}

}  // namespace
}  // namespace mirvel::almanac
