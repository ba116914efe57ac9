// The tables of 宜 and 忌 against the book: the sixty affairs and the rows of
// 卷十一 read from the book's text, and 卷十's lists (per spirit) checked
// against 卷十一's (per affair).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/activity.h"
#include "almanac/activity_book.h"

namespace mirvel::almanac {
namespace {

std::string readJuan(const char* name) {
  const std::string path = std::string(MIRVEL_TESTDATA_DIR) + "/xieji-bianfang-shu/simp/" + name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

constexpr std::string_view kIndent = "　";  // the book's full-width space

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string withoutIndent(std::string s) {
  while (startsWith(s, kIndent)) s.erase(0, kIndent.size());
  return s;
}

void eraseAll(std::string& s, std::string_view what) {
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what)) s.erase(at, what.size());
}

// What the affairs covered by every spirit's 忌 in 卷十一 are.
ActivitySet forbiddenBy(Spirit s) {
  ActivitySet out;
  for (int a = 0; a < kActivityCount; ++a)
    if (kAffairRules[static_cast<std::size_t>(a)].forbid.contains(s))
      out.insert(static_cast<Activity>(a));
  return out;
}

ActivitySet favouredBy(Spirit s) {
  ActivitySet out;
  for (int a = 0; a < kActivityCount; ++a)
    if (kAffairRules[static_cast<std::size_t>(a)].favour.contains(s))
      out.insert(static_cast<Activity>(a));
  return out;
}

TEST(Vocabulary, TheSixtyAffairsInTheBooksOrder) {
  // 卷十一: the list under 通书选择六十事, three names a line.
  const std::vector<std::string> lines = linesOf(readJuan("juan11.txt"));
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : lines) {
    if (line.find("通书选择六十事") != std::string::npos) {
      inList = true;
      continue;
    }
    if (!inList || startsWith(line, "〔")) continue;
    if (!startsWith(line, kIndent)) break;  // the first affair's heading ends the list
    std::string rest = withoutIndent(line);
    while (!rest.empty()) {
      const auto gap = rest.find(kIndent);
      names.push_back(rest.substr(0, gap));
      rest = gap == std::string::npos ? "" : withoutIndent(rest.substr(gap));
    }
  }
  ASSERT_EQ(names.size(), kActivityNames.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(names[i], kActivityNames[i]) << "affair " << i;
}

TEST(Vocabulary, EveryNameReadsBackAsItsAffair) {
  for (int i = 0; i < kActivityCount; ++i) {
    const auto a = static_cast<Activity>(i);
    EXPECT_EQ(activitiesIn(nameOf(a)), ActivitySet{a}) << nameOf(a);
    EXPECT_EQ(activityNamed(nameOf(a)), a);
  }
  EXPECT_THROW(activityNamed("颁诏"), std::invalid_argument);
  // A set prints in the book's order whatever order it was built in.
  EXPECT_EQ(formatActivities(ActivitySet{Activity::exhume, Activity::sacrifice, Activity::wedding}),
            "祭祀 嫁娶 启攒");
}

// 卷十一's rows, read from the book: heading, 宜 run, 忌 run.
struct BookRow {
  std::string heading, favour, forbid;
};

std::vector<BookRow> juan11Rows() {
  std::vector<BookRow> rows;
  bool started = false;
  std::string* current = nullptr;
  for (const std::string& line : linesOf(readJuan("juan11.txt"))) {
    if (line.find("011-6a") != std::string::npos) started = true;
    if (!started || startsWith(line, "〔") || line.empty()) continue;
    if (startsWith(line, "　右")) break;
    if (!startsWith(line, kIndent)) {
      rows.push_back({line, "", ""});
      current = nullptr;
    } else if (startsWith(line, "　宜")) {
      current = &rows.back().favour;
      *current += line.substr(kIndent.size() + std::string_view("宜").size());
    } else if (startsWith(line, "　忌")) {
      current = &rows.back().forbid;
      *current += line.substr(kIndent.size() + std::string_view("忌").size());
    } else if (current != nullptr) {
      *current += withoutIndent(line);
    }
  }
  return rows;
}

// The words of 卷十一's runs that are not spirits: day stems and branches
// (百忌日), days of the month, seasons with the officers they go with, 并者
// clauses, notes, and 土王用事后 (the spirit 土王用事, put back below). The judgement
// applies them in code; the test takes them out before reading the spirits.
// clang-format off
constexpr std::string_view kNotSpirits[] = {
    "又天恩与驿马天马建日并者", "又月恩四相时德吉期天喜与驿马天马并者",
    "又收日母仓六合五富天仓与月德四相时德开日并者", "止宜袭爵受封",
    "(又忌禄空上朔等日/见铺注条例余仿此)", "壬日止忌开渠卯日止忌穿井", "止忌补垣",
    "立冬后立春前危日午日申日", "霜降后立春前执日危日收日", "雨水后立夏前执日危日收日", "每月一日六日十五日十九日二十一日二十三日",
    "每月十二日十五日", "每月十五日朔弦望日", "伏社日", "亥子日", "土王用事后",
    "寅日", "酉日", "丑日", "巳日", "亥日", "申日", "丁日", "未日", "庚日", "辛日", "甲日",
    "乙日", "午日"};
// clang-format on

TEST(Juan11, EveryRowOfTheSixtyAsTheBookPrintsIt) {
  int rowsChecked = 0;
  for (const BookRow& row : juan11Rows()) {
    // The affair of the sixty a heading stands for: 般移(移徙同/) is 移徙.
    std::string heading = row.heading;
    const auto same = heading.find("同/)");
    if (same != std::string::npos) {
      const auto open = heading.find('(');
      heading = heading.substr(open + 1, same - open - 1);
    }
    const ActivitySet affairs = activitiesIn(heading);
    if (affairs.empty()) continue;  // an affair of the court only
    std::string favour = row.favour, forbid = row.forbid;
    for (std::string_view w : kNotSpirits) {
      eraseAll(favour, w);
      eraseAll(forbid, w);
    }
    if (favour == "无") favour.clear();
    if (forbid == "无") forbid.clear();
    const bool earthKing = row.forbid.find("土王用事") != std::string::npos;
    SpiritSet wantFavour, wantForbid;
    try {
      wantFavour = spiritsIn(favour);
      wantForbid = spiritsIn(forbid);
    } catch (const std::invalid_argument&) {
      ADD_FAILURE() << "卷十一 " << row.heading << ": 宜 [" << favour << "] 忌 [" << forbid << "]";
      continue;
    }
    if (earthKing) wantForbid.insert(Spirit::TuWangYongShi);
    affairs.forEach([&](Activity a) {
      ++rowsChecked;
      const AffairRule& rule = kAffairRules[static_cast<std::size_t>(a)];
      EXPECT_TRUE(rule.favour == wantFavour)
          << nameOf(a) << " 宜 differs from 卷十一 " << row.heading;
      EXPECT_TRUE(rule.forbid == wantForbid)
          << nameOf(a) << " 忌 differs from 卷十一 " << row.heading;
    });
  }
  EXPECT_EQ(rowsChecked, kActivityCount);
}

// 卷十 宜忌: a spirit's lists, as the book prints them under the spirit.
struct Juan10List {
  Spirit spirit;
  std::string_view text;
  std::string_view knownDifference;  // affairs where 卷十一 differs, with the reason
};

// 卷十's 宜 of the favouring spirits (the first run under each; conditional
// clauses such as 与驿马天马并 left out).
constexpr Juan10List kJuan10Favours[] = {
    {Spirit::TianDe,
     "祭祀祈福求嗣上册进表章颁诏覃恩肆赦施恩封拜诏命公卿招贤举正直施恩惠恤孤惸宣政事行惠爱雪冤枉"
     "缓刑狱庆赐赏贺宴会行幸遣使安抚边境选将训兵出师上官赴任临政亲民结婚姻纳采问名嫁娶般移解除"
     "求医疗病裁制营建宫室缮城郭兴造动土竖柱上梁修仓库栽种牧养纳畜安葬",
     ""},
    {Spirit::TianShe,
     "祭祀祈福求嗣上册进表章颁诏覃恩肆赦施恩封拜诏命公卿招贤举正直施恩惠恤孤惸宣政事行惠爱雪冤枉"
     "缓刑狱庆赐赏贺宴会行幸遣使安抚边境选将训兵上官赴任临政亲民结婚姻纳采问名嫁娶般移解除求医"
     "疗病裁制营建宫室缮城郭兴造动土竖柱上梁修仓库栽种牧养纳畜安葬",
     ""},
    {Spirit::TianYuan,
     "祭祀祈福求嗣上册进表章颁诏覃恩肆赦施恩封拜诏命公卿招贤举正直施恩惠恤孤惸宣政事行惠爱雪冤枉"
     "缓刑狱庆赐赏贺宴会行幸遣使安抚边境选将训兵上官赴任临政亲民结婚姻纳采问名嫁娶进人口般移裁制"
     "营建宫室缮城郭兴造动土竖柱上梁修仓库经络酝酿开市立券交易纳财栽种牧养纳畜安葬",
     ""},
    {Spirit::YueEn,
     "祭祀祈福求嗣施恩封拜举正直庆赐赏贺宴会行幸遣使上官赴任临政亲民结婚姻纳采问名般移解除求医疗病"
     "裁制修宫室缮城郭兴造动土竖柱上梁纳财开仓库出货财栽种牧养",
     ""},
    {Spirit::MuCang, "纳财栽种牧养纳畜", ""},
    {Spirit::WangRi,
     "颁诏覃恩肆赦施恩封拜诏命公卿招贤举正直施恩惠恤孤惸宣政事行惠爱雪冤枉缓刑狱庆赐赏贺宴会行幸"
     "遣使安抚边境选将训兵上官赴任临政亲民裁制",
     ""},
    {Spirit::GuanRi, "袭爵受封上官赴任临政亲民", ""},
    {Spirit::MinRi, "宴会结婚姻纳采问名进人口般移开市立券交易纳财栽种牧养纳畜", ""},
    {Spirit::SanHe,
     "庆赐赏贺宴会结婚姻纳采问名嫁娶进人口裁制修宫室缮城郭兴造动土竖柱上梁修仓库经络酝酿立券交易"
     "纳财安碓硙纳畜",
     ""},
    {Spirit::LinRi, "上册进表章上官赴任临政亲民陈词讼", ""},
    {Spirit::YiMa, "行幸遣使般移", ""},
    {Spirit::TianHou, "求医疗病", ""},
    {Spirit::Jian, "施恩封拜诏命公卿招贤举正直行幸遣使上官赴任临政亲民", ""},
    {Spirit::Chu, "解除沐浴整容剃头整手足甲求医疗病扫舍宇", ""},
    {Spirit::JiQi, "施恩封拜举正直行幸遣使上官赴任临政亲民", ""},
    {Spirit::Man, "进人口裁制修仓库经络开市立券交易纳财开仓库出货财补垣塞穴", ""},
    {Spirit::TianWu, "祭祀祈福", ""},
    {Spirit::FuDe, "上册进表章庆赐赏贺宴会修宫室缮城郭", ""},
    {Spirit::Ping, "修饰垣墙平治道涂", ""},
    {Spirit::Ding, "冠带", ""},
    {Spirit::Zhi, "捕捉", ""},
    {Spirit::Po, "求医疗病破屋坏垣", "破屋坏垣"},  // 卷十一 破屋坏垣 宜月破, the same day
    {Spirit::Wei, "安抚边境选将训兵安床", ""},
    {Spirit::Cheng, "入学安抚边境般移筑堤防开市", ""},
    {Spirit::TianXi, "施恩封拜举正直庆赐赏贺宴会行幸遣使上官赴任临政亲民结婚姻纳采问名嫁娶", ""},
    {Spirit::TianYi, "求医疗病", ""},
    {Spirit::Shou, "进人口纳财捕捉纳畜", ""},
    {Spirit::Kai,
     "祭祀祈福求嗣上册进表章颁诏覃恩肆赦施恩封拜诏命公卿招贤举正直施恩惠恤孤惸宣政事行惠爱雪冤枉"
     "缓刑狱庆赐赏贺宴会入学行幸遣使上官赴任临政亲民般移解除求医疗病裁制修宫室缮城郭兴造动土竖柱"
     "上梁开市修置产室开渠穿井安碓硙栽种牧养",
     ""},
    {Spirit::Bi, "筑堤防补垣塞穴", ""},
    {Spirit::LiuHe, "宴会结婚姻嫁娶进人口经络酝酿立券交易纳财纳畜安葬", ""},
    {Spirit::LiuYi, "临政亲民", ""},
    {Spirit::WuFu, "经络酝酿开市立券交易纳财开仓库出货财栽种牧养纳畜", ""},
    {Spirit::TianCang, "进人口纳财纳畜", ""},
    {Spirit::BuJiang, "嫁娶", ""},
    {Spirit::PuHu, "祭祀祈福", ""},
    {Spirit::YiHou, "祭祀祈福求嗣", ""},
    {Spirit::JieShen, "上表章陈词讼解除沐浴整容剃头整手足甲求医疗病", ""},
    {Spirit::ChuShen, "解除沐浴整容剃头整手足甲求医疗病扫舍宇", ""},
    {Spirit::WuHe, "宴会结婚姻立券交易", ""},
    {Spirit::MingFei, "破土安葬", ""},
    {Spirit::MingFeiDui, "破土启攒", ""},
    {Spirit::YueKong, "上表章", ""},
    {Spirit::FuRi, "裁制", ""},
};

TEST(Juan10AgainstJuan11, EachFavouringSpiritFavoursTheSameAffairs) {
  for (const Juan10List& row : kJuan10Favours) {
    const ActivitySet juan10 = activitiesIn(row.text);
    const ActivitySet juan11 = favouredBy(row.spirit);
    const ActivitySet known = activitiesIn(row.knownDifference);
    EXPECT_EQ(formatActivities((juan10 - juan11) - known), "")
        << infoOf(row.spirit).name << ": 卷十 only";
    EXPECT_EQ(formatActivities((juan11 - juan10) - known), "")
        << infoOf(row.spirit).name << ": 卷十一 only";
  }
}

// 卷十's 忌 of the forbidding spirits with short lists.
constexpr Juan10List kJuan10Forbids[] = {
    {Spirit::Man, "施恩封拜诏命公卿招贤举正直上官赴任临政亲民结婚姻纳采问名求医疗病", ""},
    {Spirit::Bi,
     "上册进表章颁诏施恩封拜诏命公卿招贤举正直宣布政事庆赐赏贺宴会行幸遣使出师上官赴任临政亲民"
     "结婚姻纳采问名嫁娶进人口般移安床求医疗目营建宫室修宫室兴造动土竖柱上梁开市开仓库出货财"
     "修置产室开渠穿井",
     ""},
    {Spirit::YueHai,
     "祈福求嗣上册进表章庆赐赏贺宴会安抚边境选将训兵出师结婚姻纳采问名嫁娶进人口求医疗病修仓库"
     "经络酝酿开市立券交易纳财开仓库出货财置产室牧养纳畜破土安葬启攒",
     ""},
    {Spirit::DaShi,
     "祈福求嗣上册进表章施恩封拜诏命公卿招贤举正直冠𢃄行幸遣使安抚边境选将训兵出师上官赴任临政"
     "亲民结婚姻纳采问名嫁娶进人口般移安床解除求医疗病营建宫室修宫室缮城郭筑堤防兴造动土竖柱上梁"
     "修仓库开市立券交易纳财开仓库出货财修置产室栽种牧养纳畜",
     ""},
    {Spirit::TianLi,
     "祈福求嗣上册进表章施恩封拜诏命公卿招贤举正直冠带行幸遣使安抚边境选将训兵出师上官赴任临政亲民"
     "结婚姻纳采问名嫁娶进人口般移安床解除求医疗病营建宫室修宫室缮城郭筑堤防兴造动土竖柱上梁修仓库"
     "开市立券交易纳财开仓库出货财修置产室栽种牧养纳畜",
     ""},
    {Spirit::YouHuo, "祈福求嗣解除求医疗病", ""},
    {Spirit::SiQi, "安抚边境选将训兵出师解除求医疗病修置产室栽种", ""},
    {Spirit::XiaoHao, "修仓库开市立券交易纳财开仓库出货财", ""},
    {Spirit::TianZei, "行幸遣使修仓库开仓库出货财", ""},
    {Spirit::SiHao, "安抚边境选将训兵出师修仓库开市立券交易纳财开仓库出货财", ""},
    {Spirit::SiJiAvoid, "安抚边境选将训兵出师结婚姻纳采问名嫁娶安葬", ""},
    {Spirit::SiQiong,
     "安抚边境选将训兵出师结婚姻纳采问名嫁娶安葬进人口修仓库开市立券交易纳财开仓库出货财", ""},
    {Spirit::WuXu, "修仓库开仓库出货财", ""},
    {Spirit::BaFeng, "取鱼乘船渡水", ""},
    {Spirit::WuMu,
     "冠带行幸遣使安抚边境选将训兵出师上官赴任临政亲民结婚姻纳采问名嫁娶进人口般移安床解除求医疗病"
     "营建宫室修宫室缮城郭兴造动土竖柱上梁开市立券交易修置产室栽种牧养纳畜破土安葬启攒",
     ""},
    {Spirit::JiuKong, "进人口修仓库开市立券交易纳财开仓库出货财", ""},
    {Spirit::JiuKan, "补垣塞穴取鱼乘船渡水", ""},
    {Spirit::JiuJiao, "鼓铸栽种修筑园圃", ""},
    {Spirit::TuFuTally,
     "营建宫室修宫室缮城郭筑堤防兴造动土修仓库修置产室开渠穿井安碓硙补垣修饰垣墙平治道涂破屋坏垣"
     "栽种破土",
     ""},
    {Spirit::TuFu,
     "营建宫室修宫室缮城郭筑堤防兴造动土修仓库修置产室开渠穿井安碓硙补垣修饰垣墙平治道涂破屋坏垣"
     "栽种破土",
     ""},
    {Spirit::GuiJi, "般移远回", ""},
    {Spirit::XueJi, "针刺", ""},
    {Spirit::XueZhi, "针刺", ""},
    {Spirit::WangWang,
     "上册进表章颁诏诏命公卿招贤宣政事行幸遣使安抚边境选将训兵出师上官赴任临政亲民嫁娶进人口般移"
     "求医疗病捕捉畋猎取鱼",
     ""},
    {Spirit::FuRi, "破土安葬启攒", ""},
    {Spirit::WuLi, "庆赐赏贺宴会结婚姻纳采问名立券交易", ""},
    {Spirit::BaZhuan, "安抚边境选将训兵出师结婚姻纳采问名嫁娶", ""},
    {Spirit::ChuShuiLong, "取鱼乘船渡水", ""},
    {Spirit::YanDui, "嫁娶", ""},
    {Spirit::ZhaoYao, "取鱼乘船渡水", ""},
    {Spirit::XianChi, "取鱼乘船渡水", ""},
    {Spirit::TianHuo, "苫盖", ""},
    {Spirit::DiHuo, "栽种修筑园圃", ""},
    {Spirit::TianGou, "祭祀", ""},
    {Spirit::DaHao, "修仓库开市立券交易纳财开仓库出货财", ""},
    {Spirit::YueXu, "修仓库开仓库出货财", ""},
    {Spirit::SiShen, "安抚边境选将训兵出师进人口解除求医疗病修置产室栽种牧养纳畜", ""},
    {Spirit::YueJian,
     "祈福求嗣上册进表章结婚姻纳采问名解除整容剃头整手足甲求医疗病营建宫室修宫室缮城郭兴造动土竖柱"
     "上梁修仓库开仓库出货财修置产室破屋坏垣伐木栽种破土安葬启攒",
     ""},
    // 开日 又为生气: 忌伐木畋猎取鱼破土安葬启攒; 卷十一 names 生气 for the first three and
    // 铺注条例 leaves 破土安葬启攒 unnoted on 开日.
    {Spirit::ShengQi, "伐木畋猎取鱼破土安葬启攒", "破土安葬启攒"},
    {Spirit::TianDe, "畋猎取鱼", ""},
    {Spirit::TianShe, "畋猎取鱼", ""},
};

TEST(Juan10AgainstJuan11, EachForbiddingSpiritForbidsTheSameAffairs) {
  for (const Juan10List& row : kJuan10Forbids) {
    const ActivitySet juan10 = activitiesIn(row.text);
    const ActivitySet juan11 = forbiddenBy(row.spirit);
    const ActivitySet known = activitiesIn(row.knownDifference);
    EXPECT_EQ(formatActivities((juan10 - juan11) - known), "")
        << infoOf(row.spirit).name << ": 卷十 only";
    EXPECT_EQ(formatActivities((juan11 - juan10) - known), "")
        << infoOf(row.spirit).name << ": 卷十一 only";
  }
}

// 卷十's 止不忌 runs: what the great forbidding spirits leave alone. 卷十一 must
// not list the spirit against any of them, and between them the two must
// cover the sixty but for the affairs 卷十 says nothing of under that spirit.
struct Spared {
  Spirit spirit;
  std::string_view spared;
  std::string_view unmentioned;
};
constexpr Spared kSpared[] = {
    {Spirit::YuePo,
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学解除沐浴求医疗病扫舍宇平治道涂破屋坏垣捕捉畋猎"
     "取鱼",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::Ping,
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴整容剃头整手足甲安碓硙补垣塞穴扫舍宇修饰垣"
     "墙"
     "平治道涂破屋坏垣伐木捕捉畋猎取鱼",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::Shou,
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学进人口沐浴整容剃头整手足甲修仓库纳财安碓硙补垣"
     "塞穴"
     "扫舍宇修饰垣墙平治道涂破屋坏垣伐木补捉畋猎取鱼栽种牧养纳畜",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::JieSha,
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴扫舍宇平治道涂伐木捕捉畋猎取鱼",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::ZaiSha,  // 忌同劫煞
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴扫舍宇平治道涂伐木捕捉畋猎取鱼",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::YueSha,  // 忌同劫煞
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴扫舍宇平治道涂伐木捕捉畋猎取鱼",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::YueXing,
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴扫舍宇平治道涂伐木捕捉畋猎取鱼",
     "远回疗目针刺苫盖乘船渡水"},
    {Spirit::YueYan, "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴扫舍宇捕捉畋猎取鱼",
     "疗目针刺苫盖乘船渡水"},
    {Spirit::SiFei,
     "祭祀覃恩肆赦施恩惠恤孤惸行惠爱雪冤枉缓刑狱入学沐浴整容剃头整手足甲扫舍宇平治道涂破屋坏垣伐木"
     "捕捉畋猎取鱼",
     "远回疗目针刺苫盖乘船渡水"},
};

TEST(Juan10AgainstJuan11, WhatTheGreatSpiritsSpareIsNotForbidden) {
  for (const Spared& row : kSpared) {
    const ActivitySet spared = activitiesIn(row.spared);
    const ActivitySet forbidden = forbiddenBy(row.spirit);
    EXPECT_EQ(formatActivities(spared & forbidden), "") << infoOf(row.spirit).name;
    EXPECT_EQ(
        formatActivities(ActivitySet::all() - spared - forbidden - activitiesIn(row.unmentioned)),
        "")
        << infoOf(row.spirit).name;
  }
}

TEST(Juan10, ExceptionsAreGradedAsTheSixGrades) {
  // 卷十 平日 按语: the six grades. Each graded exception names its grade by
  // the pair of outcomes; count the exceptions of each grade the book gives.
  std::array<int, 7> count{};
  for (const Meeting& m : kMeetingRules) ++count[static_cast<std::size_t>(m.grade())];
  for (std::size_t g = 0; g < 6; ++g) EXPECT_GT(count[g], 0) << kGradeNames[g];
  // 劫煞 in 寅申 months (收日, 六合) is 上吉; 月厌 in 卯酉 months (月破, 灾煞) 最下.
  auto gradeOf = [](Spirit s, int month) {
    for (const Meeting& m : kMeetingRules)
      if (m.bad == s && m.with.empty() && ((m.months >> month) & 1)) return m.grade();
    return Grade::none;
  };
  EXPECT_EQ(gradeOf(Spirit::JieSha, 2), Grade::top);
  EXPECT_EQ(gradeOf(Spirit::JieSha, 4), Grade::nearTop);
  EXPECT_EQ(gradeOf(Spirit::JieSha, 5), Grade::middle);
  EXPECT_EQ(gradeOf(Spirit::JieSha, 0), Grade::belowMiddle);
  EXPECT_EQ(gradeOf(Spirit::YueSha, 2), Grade::low);
  EXPECT_EQ(gradeOf(Spirit::YueYan, 3), Grade::lowest);
}

}  // namespace
}  // namespace mirvel::almanac
