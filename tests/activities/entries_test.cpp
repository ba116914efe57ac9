// The entries of 卷十 宜忌 and the spirits they speak of: every heading of the
// engine as the book prints it, every spirit the engine can place tied to its
// entry (or to the reason 卷十 gives it none), and the names an entry heads
// together ruled as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/activity.h"
#include "almanac/activity_book.h"
#include "almanac/activity_judge.h"
#include "almanac/day_lists.h"
#include "almanac/spirit_placement.h"

namespace mirvel::almanac {
namespace {

using namespace std::chrono;
using S = Spirit;

constexpr std::string_view kIndent = "　";  // the book's full-width space

std::vector<std::string> juan10Lines() {
  const std::string path = std::string(MIRVEL_TESTDATA_DIR) + "/xieji-bianfang-shu/simp/juan10.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// One heading of 卷十 as printed: "大时(大败/)　(咸池/)".
struct BookHeading {
  std::string leaf;
  Side side;
  std::vector<std::string> names;   // side by side, in the book's order
  std::vector<std::string> others;  // in parentheses
};

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t next = line.find(kIndent, at);
    const std::string token =
        line.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (!token.empty()) out.push_back(token);
    if (next == std::string::npos) break;
    at = next + kIndent.size();
  }
  return out;
}

// The headings of the entries (from 天德 to 百忌日), with the half-leaf each stands on.
std::vector<BookHeading> bookHeadings() {
  const std::vector<std::string> lines = juan10Lines();
  std::vector<BookHeading> out;
  std::string leaf;
  bool inEntries = false;
  Side side = Side::favours;
  for (const std::string& line : lines) {
    if (startsWith(line, "〔叶 ")) {
      leaf = line.substr(std::string_view("〔叶 ").size());
      leaf = leaf.substr(0, leaf.find("｜"));
      continue;
    }
    if (line.find("表例附") != std::string::npos) {
      inEntries = true;
      continue;
    }
    if (!inEntries || line.empty() || startsWith(line, kIndent) || startsWith(line, "#")) continue;
    if (line == "宜忌等第表") break;
    BookHeading h{leaf, side, {}, {}};
    for (const std::string& token : split(line)) {
      const std::size_t open = token.find('(');
      if (open != 0) h.names.push_back(token.substr(0, open));
      if (open != std::string::npos)
        h.others.push_back(token.substr(open + 1, token.find("/)") - open - 1));
    }
    out.push_back(h);
    if (line == "午申日") side = Side::forbids;  // 以上所宜
  }
  return out;
}

std::vector<std::string> namesOf(const SpiritSet& mask) {
  std::vector<std::string> out;
  mask.forEach([&](Spirit s) { out.emplace_back(infoOf(s).name); });
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// The headings of 卷十 that no spirit of the engine stands under, and why.
struct Unplaced {
  const char* heading;
  const char* reason;
};
constexpr Unplaced kHeadingsWithoutSpirits[] = {
    {"亥子日", "a day branch: 宜沐浴, applied to the day's branch"},
    {"午申日", "a day branch: 立冬后立春前宜伐木, applied to the day's branch"},
    {"无禄日", "故月表与万年书俱不论无禄日临时选用"},
    {"反支", "以下诸日皆每年不同亦月表万年书所不能载临时选用"},
    {"冬至", "以下诸日 … 月表万年书所不能载"},
    {"伏社", "以下诸日 … 月表万年书所不能载"},
    {"朔弦望", "以下诸日 … 月表万年书所不能载"},
    {"月忌日", "以下诸日 … 月表万年书所不能载"},
    {"十五日", "以下诸日 … 月表万年书所不能载"},
    {"人神所在日", "以下诸日 … 月表万年书所不能载"},
    {"百忌日", "day stems and branches, applied to the day's pillar"},
};

TEST(Juan10Entries, EveryHeadingAsTheBookPrintsIt) {
  const std::vector<BookHeading> book = bookHeadings();
  ASSERT_GT(book.size(), 90U);
  std::set<std::size_t> matched;
  for (std::size_t i = 0; i < kHeadings.size(); ++i) {
    const Heading& h = kHeadings[i];
    const book::HeadingText& text = book::kHeadings[i];
    std::vector<std::string> names = namesOf(h.names);
    std::istringstream uncarried{std::string(text.uncarried)};
    for (std::string n; uncarried >> n;) names.push_back(n);
    names = sorted(names);
    bool found = false;
    for (std::size_t b = 0; b < book.size(); ++b) {
      if (book[b].leaf != h.leaf || book[b].side != h.side || sorted(book[b].names) != names)
        continue;
      found = true;
      matched.insert(b);
      EXPECT_EQ(joined(sorted(book[b].others)), joined(namesOf(h.otherNames))) << h.leaf;
      // The head: the first name the lists carry.
      std::string head;
      for (const std::string& n : book[b].names)
        if (head.empty() && text.uncarried.find(n) == std::string_view::npos) head = n;
      EXPECT_EQ(head, infoOf(h.head).name) << "the head of " << joined(names);
    }
    EXPECT_TRUE(found) << "no heading " << joined(names) << " on 叶 " << h.leaf;
  }
  for (std::size_t b = 0; b < book.size(); ++b) {
    if (matched.count(b) != 0) continue;
    const bool stated =
        std::any_of(std::begin(kHeadingsWithoutSpirits), std::end(kHeadingsWithoutSpirits),
                    [&](const Unplaced& u) { return book[b].names.front() == u.heading; });
    EXPECT_TRUE(stated) << "卷十 heading " << joined(book[b].names) << " on 叶 " << book[b].leaf
                        << " has no entry in the engine";
  }
}

// The spirits 卷十 gives no entry of their own, and where it speaks of them.
struct NoEntry {
  Spirit spirit;
  const char* reason;
};
constexpr NoEntry kWithoutEntry[] = {
    {S::TianGang,
     "卷四 names the 平 day of a 阳 month and the 收 day of a 阴 month 天罡; 卷十 "
     "rules those days by 平日 (010-31a) and 收日 (010-34a)"},
    {S::HeKui,
     "卷四 names the 收 day of a 阳 month and the 平 day of a 阴 month 河魁; 卷十 "
     "rules those days by 收日 (010-34a) and 平日 (010-31a)"},
    {S::YinYangDaHui, "listed under 月厌 (010-48a): 为阴阳大会与月德并仍诸事皆忌"},
    {S::YinYangXiaoHui, "listed under 月厌 (010-48a) and 月建 (010-27b): 为阴阳小会 … 诸事皆忌"},
    {S::DanYin, "listed under 月厌 (010-48a): 三月又为单阴 … 亦诸事皆忌"},
    {S::ChunYang, "listed under 月厌 (010-48a): 四月又为纯阳 … 亦诸事皆忌"},
    {S::GuYang, "listed under 月厌 (010-48a): 九月又为孤阳 … 亦诸事皆忌"},
    {S::ChunYin, "listed under 月厌 (010-48a): 十月又为纯阴 亦诸事皆忌"},
    {S::YinWei, "listed under 月厌 (010-48b) and 月建 (010-27b): 为阴位 … 诸事皆忌"},
    {S::YinYangJiaoPo, "listed under 月厌 (010-48b): 为阴阳交破 … 亦诸事皆忌"},
    {S::YinYangJiChong, "listed under 月厌 (010-48b): 为阴阳击冲 … 亦诸事皆忌"},
    {S::YangPoYinChong, "listed under 月厌 (010-48b): 为阳破阴冲 … 亦诸事皆忌"},
    {S::YinDaoChongYang, "listed under 月厌 (010-48b): 为阴道冲阳 亦诸事皆忌"},
    {S::SuiBo, "listed under 月厌 (010-48b): 为岁薄 … 皆从月厌所忌"},
    {S::ZhuZhen, "listed under 月厌 (010-48b): 为逐阵 皆从月厌所忌"},
    {S::SanYin, "listed under 月厌 (010-48b): 为三阴诸事皆忌"},
    {S::YangCuo, "listed under 月厌 (010-49a): 为阳错 … 余皆从建所忌"},
    {S::YinCuo, "listed under 月厌 (010-49a): 为阴错 … 余俱从厌所忌"},
    {S::YinYangJuCuo, "listed under 月厌 (010-49a): 为阴阳俱错虽值月德仍诸事皆忌"},
    {S::JueYin, "listed under 月厌 (010-49b): 四月戊辰为绝阴 … 亦诸事皆忌"},
    {S::JueYang, "listed under 月厌 (010-49b): 十月戊戌为绝阳亦诸事皆忌"},
    {S::XingHen, "named in 月厌's note (010-50a) only: 行狠了戾孤辰殆无虚日"},
    {S::LiaoLi, "named in 月厌's note (010-50a) only: 行狠了戾孤辰殆无虚日"},
    {S::GuChen, "named in 月厌's note (010-50a) only: 行狠了戾孤辰殆无虚日"},
};

// The spirits that change no list of a day when they stand alone: their
// entries speak only of affairs outside the sixty, or rule through others.
constexpr NoEntry kSilentAlone[] = {
    {S::YangDe, "阳德阴德 (010-13a) 宜施恩惠恤孤惸行惠爱雪冤枉缓刑狱: court affairs"},
    {S::YinDe, "阳德阴德 (010-13a) 宜施恩惠恤孤惸行惠爱雪冤枉缓刑狱: court affairs"},
    {S::BingJi, "兵吉 (010-22a) 宜安抚边境选将训兵出师: military"},
    {S::YaoAn, "要安敬安 (010-24a) 宜安神: outside the sixty"},
    {S::JingAn, "要安敬安 (010-24a) 宜安神: outside the sixty"},
    {S::YuYu, "玉宇金堂 (010-24a) 宜修祠宇: outside the sixty"},
    {S::JinTang, "玉宇金堂 (010-24a) 宜修祠宇: outside the sixty"},
    {S::BaoDay, "宝日义日制日 (010-25a) 与吉神并宜安抚边境选将训兵出师: military"},
    {S::YiDay, "宝日义日制日 (010-25a) 与吉神并宜安抚边境选将训兵出师: military"},
    {S::ZhiDay, "宝日义日制日 (010-25a) 与吉神并宜安抚边境选将训兵出师: military"},
    {S::SiJi, "四击 (010-56b) 忌安抚边境选将训兵出师: military"},
    {S::BingJin, "兵禁 (010-62b) 忌安抚边境选将训兵出师: military"},
    {S::DaSha, "大煞 (010-62b) 忌安抚边境选将训兵出师: military"},
    {S::ZhuanDay, "专日伐日 (010-66b) 忌安抚边境选将训兵出师: military"},
    {S::FaDay, "专日伐日 (010-66b) 忌安抚边境选将训兵出师: military"},
    {S::QingLong, "六黄道 (010-25b) 与吉神并则从所宜与凶神并则从所忌"},
    {S::MingTang, "六黄道 (010-25b) 与吉神并则从所宜与凶神并则从所忌"},
    {S::JinKui, "六黄道 (010-25b) 与吉神并则从所宜与凶神并则从所忌"},
    {S::BaoGuang, "六黄道 (010-25b) 与吉神并则从所宜与凶神并则从所忌"},
    {S::YuTang, "六黄道 (010-25b) 与吉神并则从所宜与凶神并则从所忌"},
    {S::SiMing, "六黄道 (010-25b) 与吉神并则从所宜与凶神并则从所忌"},
    {S::TianXing, "六黑道 (010-67a) 与凶神并则从所忌与吉神并则从所宜"},
    {S::ZhuQue, "六黑道 (010-67a) 与凶神并则从所忌与吉神并则从所宜"},
    {S::BaiHu, "六黑道 (010-67a) 与凶神并则从所忌与吉神并则从所宜"},
    {S::TianLao, "六黑道 (010-67a) 与凶神并则从所忌与吉神并则从所宜"},
    {S::YuanWu, "六黑道 (010-67a) 与凶神并则从所忌与吉神并则从所宜"},
    {S::GouChen, "六黑道 (010-67a) 与凶神并则从所忌与吉神并则从所宜"},
    {S::TianGang, "no entry: the 平 or 收 day's entry rules it"},
    {S::HeKui, "no entry: the 平 or 收 day's entry rules it"},
    {S::XingHen, "named in 月厌's note only"},
    {S::LiaoLi, "named in 月厌's note only"},
    {S::GuChen, "named in 月厌's note only"},
    {S::YangCuo, "acts through 月建's clause (010-27b): 阳错不作德合论"},
    {S::YinCuo, "acts through 月厌's clause (010-49a): 余俱从厌所忌"},
};

template <std::size_t N>
const NoEntry* find(const NoEntry (&table)[N], Spirit s) {
  for (const NoEntry& e : table)
    if (e.spirit == s) return &e;
  return nullptr;
}

// Every spirit spiritsOn() gives some day of 1900–2100.
SpiritSet everySpiritPlaced() {
  SpiritSet placed;
  for (Day d = sys_days{year{kFirstYear} / January / 1};
       d <= sys_days{year{kLastYear} / December / 31}; d += days{1})
    spiritsOn(factsOf(d)).forEach([&](Spirit s) { placed.insert(s); });
  return placed;
}

TEST(Juan10Entries, EverySpiritPlacedHasItsEntryOrAStatedReason) {
  const SpiritSet placed = everySpiritPlaced();
  placed.forEach([&](Spirit s) {
    const bool headed = std::any_of(kHeadings.begin(), kHeadings.end(), [&](const Heading& h) {
      return (h.names | h.otherNames).contains(s);
    });
    EXPECT_TRUE(headed || find(kWithoutEntry, s) != nullptr)
        << infoOf(s).name << " is placed but no entry of 卷十 heads it";
    EXPECT_FALSE(headed && find(kWithoutEntry, s) != nullptr)
        << infoOf(s).name << " has an entry and a reason for none";
  });
  for (const NoEntry& e : kWithoutEntry)
    EXPECT_TRUE(placed.contains(e.spirit)) << infoOf(e.spirit).name << " is never placed";
}

// No placed spirit may forbid and favour nothing in silence: alone on a day,
// in some month, it changes the day's lists, unless its entry speaks only of
// affairs outside the sixty (or of none).
TEST(Juan10Entries, EverySpiritPlacedActsUnlessItsEntrySpeaksOfNoneOfTheSixty) {
  const SpiritSet placed = everySpiritPlaced();
  placed.forEach([&](Spirit s) {
    bool acts = false;
    for (int m = 0; m < 12 && !acts; ++m) {
      for (int d : {0, 1, 30, 31}) {  // 甲子 乙丑 甲午 乙未
        const Judgement without = judgeDay({{}, Branch(m), StemBranch(d), false});
        const Judgement with = judgeDay({{s}, Branch(m), StemBranch(d), false});
        if (with.suitable != without.suitable || with.avoid != without.avoid ||
            with.favoured != without.favoured ||
            with.forbidsEverything != without.forbidsEverything)
          acts = true;
      }
    }
    const NoEntry* outside = find(kSilentAlone, s);
    EXPECT_TRUE(acts || outside != nullptr) << infoOf(s).name << " forbids and favours nothing";
    EXPECT_FALSE(acts && outside != nullptr) << infoOf(s).name << " acts: " << outside->reason;
  });
}

// 卷十's 忌 of an entry, read from the book: the run after 忌 on the lines
// that follow the heading.
ActivitySet juan10Forbids(const std::string& heading) {
  const std::vector<std::string> lines = juan10Lines();
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != heading) ++at;  // the contents indent theirs
  std::string run;
  for (++at; at < lines.size(); ++at) {
    if (startsWith(lines[at], "〔")) continue;
    std::string text = lines[at].substr(kIndent.size());
    if (run.empty() && !startsWith(text, "忌")) break;
    if (!run.empty() && startsWith(text, "与")) break;
    run += run.empty() ? text.substr(std::string_view("忌").size()) : text;
  }
  // Affairs of the court and of war map to none of the sixty.
  return activitiesIn(run);
}

// 2011-02-11 (寅月丁酉, 立春 + 7) carries 气往亡 and 天德: 卷十 heads one entry
// "往亡　气往亡" (叶 010-63b), whose 忌 "与德合赦愿并犹忌" hold for both.
TEST(Juan10Entries, QiWangWangForbidsWhatWangWangForbids) {
  const ActivitySet wangWang = juan10Forbids("往亡　气往亡");
  ASSERT_EQ(formatActivities(wangWang),
            "上册受封 上表章 出行 上官赴任 临政亲民 嫁娶 进人口 移徙 求医疗病 捕捉 畋猎 取鱼");
  const Day day = sys_days{year{2011} / February / 11};
  ASSERT_TRUE(spiritsOn(factsOf(day)).contains(S::QiWangWang));
  const DayLists lists = dayLists(day);
  std::string run;
  for (char c : lists.avoid)
    if (c != ' ') run += c;
  EXPECT_EQ(formatActivities(wangWang - activitiesIn(run)), "") << "忌 " << lists.avoid;
  // Either name, with any 德 合 赦 愿, in every month: the same 忌.
  for (int m = 0; m < 12; ++m) {
    for (Spirit virtue : {S::TianDe, S::YueDe, S::TianDeHe, S::YueDeHe, S::TianShe, S::TianYuan}) {
      const Judgement one = judgeDay({{S::WangWang, virtue}, Branch(m), StemBranch(3), false});
      const Judgement other = judgeDay({{S::QiWangWang, virtue}, Branch(m), StemBranch(3), false});
      EXPECT_EQ(formatActivities(wangWang - other.avoid), "") << Branch(m).name() << "月";
      EXPECT_EQ(formatActivities(one.avoid), formatActivities(other.avoid))
          << Branch(m).name() << "月";
    }
  }
}

// Each name an entry heads is ruled by the entry's clauses, and forbids what
// the entry forbids, but for what the entry gives one of them alone.
TEST(Juan10Entries, TheNamesOfOneEntryForbidAsOne) {
  for (const Heading& h : kHeadings) {
    if (h.side != Side::forbids) continue;
    (h.names | h.otherNames).forEach([&](Spirit s) {
      if (ruledBy(s) != h.head) return;  // a clause of its own (天狗 血支 土府)
      const ActivitySet alone = h.also.contains(s) ? h.alsoAffairs : ActivitySet{};
      EXPECT_EQ(formatActivities(entryForbids(s) - alone),
                formatActivities(entryForbids(h.head) - h.alsoAffairs))
          << infoOf(s).name << " under " << infoOf(h.head).name;
    });
  }
  // 卷十 四忌四穷: "四穷又忌进人口…" is 四穷's alone.
  EXPECT_FALSE(entryForbids(S::SiJiAvoid).contains(Activity::takeInPeople));
  EXPECT_TRUE(entryForbids(S::SiQiong).contains(Activity::takeInPeople));
  // Names with a clause of their own keep it: 满日 does not take 天狗's 祭祀.
  EXPECT_FALSE(entryForbids(S::Man).contains(Activity::sacrifice));
  EXPECT_EQ(ruledBy(S::TianGou), S::TianGou);
  EXPECT_EQ(ruledBy(S::XianChi), S::DaShi);
  EXPECT_EQ(ruledBy(S::QiWangWang), S::WangWang);
}

}  // namespace
}  // namespace mirvel::almanac
