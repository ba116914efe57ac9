// Placement of the day's spirits by the rules of 钦定协纪辨方书.
//
// Most spirits depend only on the month branch and the day's stem-branch:
// those rules fill a 12 × 60 grid once (the grid the book's 月表 print), and
// a day's set is its grid cell plus the few spirits that depend on the date
// itself (the year, the lunar date, the distance to the terms).
//
// Month tables are written like the book: twelve entries from 正月 (寅) to
// 十二月 (丑); season tables run 春 夏 秋 冬. Stems and branches are spelled
// in characters and parsed at compile time.
#include "almanac/spirit.h"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "almanac/pillars.h"

namespace mirvel::almanac {
namespace {

// ---- spelling tables in characters -------------------------------------------------

constexpr std::string_view kStemChars = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kBranchChars = "子丑寅卯辰巳午未申酉戌亥";
constexpr std::size_t kCharBytes = 3;  // every stem and branch is three bytes of UTF-8

constexpr int indexIn(std::string_view chars, std::string_view one) {
  for (std::size_t i = 0; i + kCharBytes <= chars.size(); i += kCharBytes)
    if (chars.substr(i, kCharBytes) == one) return static_cast<int>(i / kCharBytes);
  return -1;
}

constexpr Stem stemOf(std::string_view one) {
  const int i = indexIn(kStemChars, one);
  if (i < 0) throw std::invalid_argument("not a stem");
  return Stem(i);
}

constexpr Branch branchOf(std::string_view one) {
  const int i = indexIn(kBranchChars, one);
  if (i < 0) throw std::invalid_argument("not a branch");
  return Branch(i);
}

// "寅巳申亥…" → branches, one per character.
template <std::size_t L>
constexpr std::array<Branch, (L - 1) / kCharBytes> branches(const char (&text)[L]) {
  std::array<Branch, (L - 1) / kCharBytes> out{};
  const std::string_view s(text, L - 1);
  if (s.size() % kCharBytes != 0) throw std::invalid_argument("branch list");
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = branchOf(s.substr(i * kCharBytes, kCharBytes));
  return out;
}

template <std::size_t L>
constexpr std::array<Stem, (L - 1) / kCharBytes> stems(const char (&text)[L]) {
  std::array<Stem, (L - 1) / kCharBytes> out{};
  const std::string_view s(text, L - 1);
  if (s.size() % kCharBytes != 0) throw std::invalid_argument("stem list");
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = stemOf(s.substr(i * kCharBytes, kCharBytes));
  return out;
}

constexpr StemBranch pillarOf(std::string_view two) {
  const Stem s = stemOf(two.substr(0, kCharBytes));
  const Branch b = branchOf(two.substr(kCharBytes, kCharBytes));
  if (s.yang() != b.yang()) throw std::invalid_argument("not a stem-branch pair");
  return StemBranch::of(s, b);
}

// Whether a list of stem-branch pairs written without separators ("甲子乙丑…")
// holds `day`. Spaces between pairs are allowed.
constexpr bool listHolds(std::string_view list, StemBranch day) {
  std::size_t i = 0;
  while (i < list.size()) {
    if (list[i] == ' ') {
      ++i;
      continue;
    }
    if (pillarOf(list.substr(i, 2 * kCharBytes)) == day) return true;
    i += 2 * kCharBytes;
  }
  return false;
}

// Every pair of a list is a valid pair (checked at compile time below).
constexpr bool listValid(std::string_view list) {
  listHolds(list, StemBranch(0));
  return true;
}

// clang-format off
// ---- 卷五 义例三 ----------------------------------------------------------------------

// 卷五 天德: 正丁 二坤 三壬 四辛 五乾 六甲 七癸 八艮 九丙 十乙 十一巽 十二庚. 天德 is a stem
// (考原: 支地也干天也名曰天德故用天干); in the four middle months it lies on a
// trigram, which has no stem, so no day is 天德 (as 天德合: 四维无十干则不得有其日) ("" = none).
constexpr std::array<std::string_view, 12> kTianDe{"丁", "", "壬", "辛", "", "甲",
                                                   "癸", "", "丙", "乙", "", "庚"};
static_assert(kTianDe.size() == 12);

// 卷五 天德合: 正壬 三丁 四丙 六己 七戊 九辛 十庚 十二乙; 四仲之月天德居四维故无合 ("" = none).
constexpr std::array<std::string_view, 12> kTianDeHe{"壬", "", "丁", "丙", "", "己",
                                                     "戊", "", "辛", "庚", "", "乙"};
static_assert(kTianDeHe.size() == 12);

// 卷五 月德: 正五九月丙 二六十月甲 三七十一月壬 四八十二月庚.
constexpr auto kYueDe = stems("丙甲壬庚丙甲壬庚丙甲壬庚");
static_assert(kYueDe.size() == 12);
// 卷五 月德合: 正五九月辛 二六十月己 三七十一月丁 四八十二月乙.
constexpr auto kYueDeHe = stems("辛己丁乙辛己丁乙辛己丁乙");
static_assert(kYueDeHe.size() == 12);
// 卷五 月空: 寅午戌月壬 亥卯未月庚 申子辰月丙 巳酉丑月甲.
constexpr auto kYueKong = stems("壬庚丙甲壬庚丙甲壬庚丙甲");
static_assert(kYueKong.size() == 12);

// 卷九 立成 天恩 (卷五: 甲子至戊辰 己卯至癸未 己酉至癸丑, 凡一十五日).
constexpr std::string_view kTianEn = "甲子乙丑丙寅丁卯戊辰 己卯庚辰辛巳壬午癸未 己酉庚戌辛亥壬子癸丑";
static_assert(listValid(kTianEn));

// 卷五 天赦: 春戊寅 夏甲午 秋戊申 冬甲子.
constexpr std::array<std::string_view, 4> kTianShe{"戊寅", "甲午", "戊申", "甲子"};
static_assert(kTianShe.size() == 4);

// 卷五 天愿, as the book corrects the 历例 from 神煞起例 (二十四字中误十三字): 正月乙亥
// 二月甲戌 三月乙酉 四月丙申 五月丁未 六月戊午 七月己巳 八月庚辰 九月辛卯 十月壬寅
// 十一月癸丑 十二月甲子.
constexpr std::array<std::string_view, 12> kTianYuan{"乙亥", "甲戌", "乙酉", "丙申", "丁未", "戊午",
                                                     "己巳", "庚辰", "辛卯", "壬寅", "癸丑", "甲子"};
static_assert(kTianYuan.size() == 12);

// 卷五 母仓: 春亥子 夏寅卯 秋辰戌丑未 冬申酉 (土王后巳午: see spiritsOn).
constexpr std::array<std::string_view, 4> kMuCang{"亥子", "寅卯", "辰戌丑未", "申酉"};
static_assert(kMuCang.size() == 4);

// 卷五 月恩: 正丙 二丁 三庚 四己 五戊 六辛 七壬 八癸 九庚 十乙 十一甲 十二辛.
constexpr auto kYueEn = stems("丙丁庚己戊辛壬癸庚乙甲辛");
static_assert(kYueEn.size() == 12);

// 卷五 四相: 春丙丁 夏戊己 秋壬癸 冬甲乙.
constexpr std::array<std::string_view, 4> kSiXiang{"丙丁", "戊己", "壬癸", "甲乙"};
static_assert(kSiXiang.size() == 4);

// 卷五 时德: 春午 夏辰 秋子 冬寅.
constexpr auto kShiDe = branches("午辰子寅");
static_assert(kShiDe.size() == 4);

// 卷五 王官守相民日, as the book settles them (后人两易其位 … 不如旧说为高; 春辰夏未秋戌冬丑
// … 故曰守日): 王日 春寅夏巳秋申冬亥, 官日 春卯夏午秋酉冬子, 守日 春辰夏未秋戌冬丑,
// 相日 春巳夏申秋亥冬寅, 民日 春午夏酉秋子冬卯.
constexpr auto kWangRi = branches("寅巳申亥");
constexpr auto kGuanRi = branches("卯午酉子");
constexpr auto kShouRi = branches("辰未戌丑");
constexpr auto kXiangRi = branches("巳申亥寅");
constexpr auto kMinRi = branches("午酉子卯");
static_assert(kWangRi.size() == 4 && kGuanRi.size() == 4 && kShouRi.size() == 4 &&
              kXiangRi.size() == 4 && kMinRi.size() == 4);

// 卷五 四击: 春戌 夏丑 秋辰 冬未.
constexpr auto kSiJi = branches("戌丑辰未");
static_assert(kSiJi.size() == 4);

// 卷五 九空: 正月在辰逆行四季.
constexpr auto kJiuKong = branches("辰丑戌未辰丑戌未辰丑戌未");
static_assert(kJiuKong.size() == 12);

// 卷五 五墓: 正二月乙未 四五月丙戌 七八月辛丑 十月十一月壬辰 四季月戊辰.
constexpr std::array<std::string_view, 12> kWuMu{"乙未", "乙未", "戊辰", "丙戌", "丙戌", "戊辰",
                                                 "辛丑", "辛丑", "戊辰", "壬辰", "壬辰", "戊辰"};
static_assert(kWuMu.size() == 12);

// 卷五 四耗: 春壬子 夏乙卯 秋戊午 冬辛酉.
constexpr std::array<std::string_view, 4> kSiHao{"壬子", "乙卯", "戊午", "辛酉"};
// 卷五 四废: 春庚申辛酉 夏壬子癸亥 秋甲寅乙卯 冬丙午丁巳.
constexpr std::array<std::string_view, 4> kSiFei{"庚申辛酉", "壬子癸亥", "甲寅乙卯", "丙午丁巳"};
// 卷五 四忌: 春甲子 夏丙子 秋庚子 冬壬子.
constexpr std::array<std::string_view, 4> kSiJiAvoid{"甲子", "丙子", "庚子", "壬子"};
// 卷五 四穷: 春乙亥 夏丁亥 秋辛亥 冬癸亥.
constexpr std::array<std::string_view, 4> kSiQiong{"乙亥", "丁亥", "辛亥", "癸亥"};
static_assert(kSiHao.size() == 4 && kSiFei.size() == 4 && kSiJiAvoid.size() == 4 && kSiQiong.size() == 4);
// 卷五 八龙七鸟九虎六蛇: 春甲子乙亥为八龙 夏丙子丁亥为七鸟 秋庚子辛亥为九虎 冬壬子癸亥为六蛇.
constexpr std::array<Spirit, 4> kSeasonBeast{Spirit::BaLong, Spirit::QiNiao, Spirit::JiuHu, Spirit::LiuShe};
static_assert(kSeasonBeast.size() == 4);

// 卷五 九坎 九焦: 正月在辰逆行四季 五月在卯逆行四仲 九月在寅逆行四孟.
constexpr auto kJiuKan = branches("辰丑戌未卯子酉午寅亥申巳");
static_assert(kJiuKan.size() == 12);

// 卷五 五虚: 春巳酉丑 夏申子辰 秋亥卯未 冬寅午戌.
constexpr std::array<std::string_view, 4> kWuXu{"巳酉丑", "申子辰", "亥卯未", "寅午戌"};
static_assert(kWuXu.size() == 4);

// 卷五 八风, as the book gives it after the 历例 (按灵枢经…): 春丁丑丁巳 夏甲申甲辰 秋丁未丁亥 冬甲戌甲寅.
constexpr std::array<std::string_view, 4> kBaFeng{"丁丑丁巳", "甲申甲辰", "丁未丁亥", "甲戌甲寅"};
static_assert(kBaFeng.size() == 4);

// 卷九 立成 (卷五 八专, 触水龙, 鸣吠, 鸣吠对): fixed stem-branch days.
constexpr std::string_view kBaZhuan = "甲寅丁未己未庚申癸丑";
constexpr std::string_view kChuShuiLong = "丙子癸未癸丑";
constexpr std::string_view kMingFei = "甲午丙午庚午壬午甲申丙申庚申壬申乙酉丁酉己酉辛酉癸酉";
constexpr std::string_view kMingFeiDui = "丙子庚子壬子甲寅丙寅庚寅壬寅乙卯丁卯辛卯癸卯";
static_assert(listValid(kBaZhuan) && listValid(kChuShuiLong) &&
              listValid(kMingFei) && listValid(kMingFeiDui));

// 卷五 解神: 正二月申 三四月戌 五六月子 七八月寅 九十月辰 十一月十二月午.
constexpr auto kJieShen = branches("申申戌戌子子寅寅辰辰午午");
static_assert(kJieShen.size() == 12);

// 卷五 复日 (地理新书, adopted): 正月甲 二月乙 三月戊 四月丙 五月丁 六月己 七月庚 八月辛
// 九月戊 十月壬 十一月癸 十二月己.
constexpr auto kFuRi = stems("甲乙戊丙丁己庚辛戊壬癸己");
static_assert(kFuRi.size() == 12);

// ---- 卷六 义例四 ----------------------------------------------------------------------

// 卷六 三合: 正月午戌 二月未亥 三月子申 四月丑酉 五月寅戌 六月卯亥 七月子辰 八月丑巳
// 九月寅午 十月卯未 十一月辰申 十二月巳酉 (the e-text's 十二月丑巳 is a slip for 巳酉).
constexpr std::array<std::string_view, 12> kSanHe{"午戌", "未亥", "子申", "丑酉", "寅戌", "卯亥",
                                                  "子辰", "丑巳", "寅午", "卯未", "辰申", "巳酉"};
static_assert(kSanHe.size() == 12);
// 卷六 临日: 正月午 二月亥 三月申 四月丑 五月戌 六月卯 七月子 八月巳 九月寅 十月未 十一月辰 十二月酉.
constexpr auto kLinRi = branches("午亥申丑戌卯子巳寅未辰酉");
// 卷六 驿马 (天后): 正月起申逆行四孟.
constexpr auto kYiMa = branches("申巳寅亥申巳寅亥申巳寅亥");
// 卷六 劫煞: 正月起亥逆行四孟.
constexpr auto kJieSha = branches("亥申巳寅亥申巳寅亥申巳寅");
// 卷六 灾煞 (天火): 正月起子逆行四仲.
constexpr auto kZaiSha = branches("子酉午卯子酉午卯子酉午卯");
// 卷六 月煞 (月虚): 正月起丑逆行四季.
constexpr auto kYueSha = branches("丑戌未辰丑戌未辰丑戌未辰");
// 卷六 月刑 (as 岁刑): 寅刑巳 卯刑子 辰自刑 巳刑申 午自刑 未刑丑 申刑寅 酉自刑 戌刑未 亥自刑 子刑卯 丑刑戌.
constexpr auto kYueXing = branches("巳子辰申午丑寅酉未亥卯戌");
// 卷六 月害: 正月起巳逆行十二辰.
constexpr auto kYueHai = branches("巳辰卯寅丑子亥戌酉申未午");
// 卷六 大时 (大败 咸池): 正月起卯逆行四仲.
constexpr auto kDaShi = branches("卯子酉午卯子酉午卯子酉午");
// 卷六 游祸: 正月起巳逆行四孟.
constexpr auto kYouHuo = branches("巳寅亥申巳寅亥申巳寅亥申");
// 卷六 天吏 (致死): 正月起酉逆行四仲.
constexpr auto kTianLi = branches("酉午卯子酉午卯子酉午卯子");
// 卷六 六合: 正月在亥逆行十二辰.
constexpr auto kLiuHe = branches("亥戌酉申未午巳辰卯寅丑子");
// 卷六 五富: 正月起亥顺行四孟.
constexpr auto kWuFu = branches("亥寅巳申亥寅巳申亥寅巳申");
// 卷六 天仓: 正月起寅逆行十二辰.
constexpr auto kTianCang = branches("寅丑子亥戌酉申未午巳辰卯");
// 卷六 天贼: 正月在丑逆行十二辰.
constexpr auto kTianZei = branches("丑子亥戌酉申未午巳辰卯寅");
static_assert(kLinRi.size() == 12 && kYiMa.size() == 12 && kJieSha.size() == 12 && kZaiSha.size() == 12 &&
              kYueSha.size() == 12 && kYueXing.size() == 12 && kYueHai.size() == 12 && kDaShi.size() == 12 &&
              kYouHuo.size() == 12 && kTianLi.size() == 12 && kLiuHe.size() == 12 && kWuFu.size() == 12 &&
              kTianCang.size() == 12 && kTianZei.size() == 12);

// 卷六 兵吉: 正月子丑寅卯 二月亥子丑寅 … 十二月丑寅卯辰 (each month one branch back).
constexpr auto kBingJiFirst = branches("子亥戌酉申未午巳辰卯寅丑");
static_assert(kBingJiFirst.size() == 12);

// 卷六 要安 玉宇 金堂 敬安 普护 福生 圣心 益后 续世 (血忌): the nine spirits, 正月 … 十二月.
constexpr auto kYaoAn = branches("寅申卯酉辰戌巳亥午子未丑");
constexpr auto kYuYu = branches("卯酉辰戌巳亥午子未丑申寅");
constexpr auto kJinTang = branches("辰戌巳亥午子未丑申寅酉卯");
constexpr auto kJingAn = branches("未丑申寅酉卯戌辰亥巳子午");
constexpr auto kPuHu = branches("申寅酉卯戌辰亥巳子午丑未");
constexpr auto kFuSheng = branches("酉卯戌辰亥巳子午丑未寅申");
constexpr auto kShengXin = branches("亥巳子午丑未寅申卯酉辰戌");
constexpr auto kYiHou = branches("子午丑未寅申卯酉辰戌巳亥");
constexpr auto kXuShi = branches("丑未寅申卯酉辰戌巳亥午子");
static_assert(kYaoAn.size() == 12 && kYuYu.size() == 12 && kJinTang.size() == 12 && kJingAn.size() == 12 &&
              kPuHu.size() == 12 && kFuSheng.size() == 12 && kShengXin.size() == 12 && kYiHou.size() == 12 &&
              kXuShi.size() == 12);

// 卷六 阳德: 正月起戌顺行六阳辰.
constexpr auto kYangDe = branches("戌子寅辰午申戌子寅辰午申");
// 卷六 阴德: 正月起酉逆行六阴辰.
constexpr auto kYinDe = branches("酉未巳卯丑亥酉未巳卯丑亥");
// 卷六 天马: 正月起午顺行六阳辰.
constexpr auto kTianMa = branches("午申戌子寅辰午申戌子寅辰");
// 卷六 兵禁: 正月起寅逆行六阳辰.
constexpr auto kBingJin = branches("寅子戌申午辰寅子戌申午辰");
// 卷六 土符: 正月丑 二月巳 三月酉 四月寅 五月午 六月戌 七月卯 八月未 九月亥 十月辰 十一月申 十二月子.
constexpr auto kTuFuTally = branches("丑巳酉寅午戌卯未亥辰申子");
// 卷六 大煞: 正月戌 二月巳 三月午 四月未 五月寅 六月卯 七月辰 八月亥 九月子 十月丑 十一月申 十二月酉.
constexpr auto kDaSha = branches("戌巳午未寅卯辰亥子丑申酉");
// 卷六 归忌: 孟月丑 仲月寅 季月子.
constexpr auto kGuiJi = branches("丑寅子丑寅子丑寅子丑寅子");
// 卷六 往亡: 正月寅 二月巳 三月申 四月亥 五月卯 六月午 七月酉 八月子 九月辰 十月未 十一月戌 十二月丑.
constexpr auto kWangWang = branches("寅巳申亥卯午酉子辰未戌丑");
static_assert(kYangDe.size() == 12 && kYinDe.size() == 12 && kTianMa.size() == 12 && kBingJin.size() == 12 &&
              kTuFuTally.size() == 12 && kDaSha.size() == 12 && kGuiJi.size() == 12 && kWangWang.size() == 12);

// 卷六 地囊, the book's correction of the 历例 (三合卦内外两初爻之纳甲; 四十八字中误二十三字):
// 正月庚子庚午 二月乙未癸丑 三月甲子壬午 四月己卯己酉 五月壬戌甲辰 六月丙辰丙戌
// 七月丁巳丁亥 八月丙寅丙申 九月辛丑辛未 十月戊寅戊申 十一月辛卯辛酉 十二月癸酉乙卯.
constexpr std::array<std::string_view, 12> kDiNang{"庚子庚午", "乙未癸丑", "甲子壬午", "己卯己酉",
                                                   "壬戌甲辰", "丙辰丙戌", "丁巳丁亥", "丙寅丙申",
                                                   "辛丑辛未", "戊寅戊申", "辛卯辛酉", "癸酉乙卯"};
static_assert(kDiNang.size() == 12);

// ---- 卷四 义例二: 月厌 and the meetings of the two 建 -------------------------------

// 卷四 月厌 (地火): 正月在戌逆行十二辰; 厌对 (招摇, 六仪) is the branch opposite.
constexpr auto kYueYan = branches("戌酉申未午巳辰卯寅丑子亥");
static_assert(kYueYan.size() == 12);

// 卷四 阴阳不将, month by month (历例; 八月癸己 read 癸巳).
constexpr std::array<std::string_view, 12> kBuJiang{
    "辛亥辛丑辛卯庚子庚寅己亥己丑己卯丁亥丁丑丁卯丙子丙寅",
    "庚戌庚子庚寅己亥己丑丁亥丁丑丙戌丙子丙寅乙亥乙丑",
    "己酉己亥己丑丁酉丁亥丁丑丙戌丙子乙酉乙亥乙丑甲戌甲子",
    "丁酉丁亥丙申丙戌丙子乙酉乙亥甲申甲戌甲子戊申戊戌戊子",
    "丙申丙戌乙未乙酉乙亥甲申甲戌戊申戊戌癸未癸酉癸亥",
    "乙未乙酉甲午甲申甲戌戊午戊申戊戌癸未癸酉壬午壬申壬戌",
    "乙巳乙未乙酉甲午甲申戊午戊申癸巳癸未癸酉壬午壬申",
    "甲辰甲午甲申戊辰戊午戊申癸巳癸未壬辰壬午壬申辛巳辛未",
    "戊辰戊午癸卯癸巳癸未壬辰壬午辛卯辛巳辛未庚辰庚午",
    "癸卯癸巳壬寅壬辰壬午辛卯辛巳庚寅庚辰庚午己卯己巳",
    "壬寅壬辰辛丑辛卯辛巳庚寅庚辰己丑己卯己巳丁丑丁卯丁巳",
    "辛丑辛卯庚子庚寅庚辰己丑己卯丁丑丁卯丙子丙寅丙辰"};
static_assert(kBuJiang.size() == 12);

// One day of one month: (month number 1–12, stem-branch), as 卷十 月厌 lists them.
struct MonthDay {
  int month;
  std::string_view day;
};

struct MeetingRule {
  Spirit spirit;
  std::array<MonthDay, 12> days;  // unused entries have month 0
  int count;
};

// 卷十 月厌 (叶 010-48a–49b), with 卷四's 堪舆经 readings: the days on which the
// 阳建 (月建) and the 阴建 (月厌) meet or clash. 阴道冲阳 follows 卷十
// (二月己酉 八月己卯); 卷四 names 二月己卯 八月己酉.
constexpr std::array<MeetingRule, 19> kMeetings{{
    {Spirit::YinYangDaHui,
     {{{1, "甲戌"}, {2, "乙酉"}, {5, "丙午"}, {6, "丁巳"}, {7, "庚辰"}, {8, "辛卯"}, {11, "壬子"}, {12, "癸亥"}}},
     8},
    {Spirit::YinYangXiaoHui,
     {{{2, "己卯"}, {3, "戊辰"}, {4, "己巳"}, {5, "戊午"}, {8, "己酉"}, {9, "戊戌"}, {10, "己亥"}, {11, "戊子"}}},
     8},
    // 卷四 行狠 了戾 孤辰: 三月 甲申 / 丙申 / 戊申庚申壬申; 四月 乙未 / 丁未 / 己未辛未癸未;
    // 九月 庚寅 / 壬寅 / 甲寅丙寅戊寅; 十月 辛丑 / 癸丑 / 乙丑丁丑己丑.
    {Spirit::XingHen, {{{3, "甲申"}, {4, "乙未"}, {9, "庚寅"}, {10, "辛丑"}}}, 4},
    {Spirit::LiaoLi, {{{3, "丙申"}, {4, "丁未"}, {9, "壬寅"}, {10, "癸丑"}}}, 4},
    {Spirit::GuChen,
     {{{3, "戊申"}, {3, "庚申"}, {3, "壬申"}, {4, "己未"}, {4, "辛未"}, {4, "癸未"},
       {9, "甲寅"}, {9, "丙寅"}, {9, "戊寅"}, {10, "乙丑"}, {10, "丁丑"}, {10, "己丑"}}},
     12},
    // 卷四 单阴 三月戊辰, 纯阳 四月己巳, 孤阳 九月戊戌, 纯阴 十月己亥.
    {Spirit::DanYin, {{{3, "戊辰"}}}, 1},
    {Spirit::ChunYin, {{{10, "己亥"}}}, 1},
    {Spirit::GuYang, {{{9, "戊戌"}}}, 1},
    {Spirit::ChunYang, {{{4, "己巳"}}}, 1},
    // 卷四 岁薄 四月丙午戊午 十月壬子戊子; 逐阵 六月丙午戊午 十二月壬子戊子.
    {Spirit::SuiBo, {{{4, "丙午"}, {4, "戊午"}, {10, "壬子"}, {10, "戊子"}}}, 4},
    {Spirit::ZhuZhen, {{{6, "丙午"}, {6, "戊午"}, {12, "壬子"}, {12, "戊子"}}}, 4},
    // 卷四 阴阳交破 四月癸亥 十月丁巳; 阴阳击冲 五月壬子 十一月丙午; 阳破阴冲 六月癸丑 十二月丁未.
    {Spirit::YinYangJiaoPo, {{{4, "癸亥"}, {10, "丁巳"}}}, 2},
    {Spirit::YinYangJiChong, {{{5, "壬子"}, {11, "丙午"}}}, 2},
    {Spirit::YangPoYinChong, {{{6, "癸丑"}, {12, "丁未"}}}, 2},
    {Spirit::YinDaoChongYang, {{{2, "己酉"}, {8, "己卯"}}}, 2},
    // 卷四 阴位 三月庚辰 九月甲戌; 三阴 正月辛酉 七月乙卯.
    {Spirit::YinWei, {{{3, "庚辰"}, {9, "甲戌"}}}, 2},
    {Spirit::SanYin, {{{1, "辛酉"}, {7, "乙卯"}}}, 2},
    // 卷四 绝阴 四月戊辰, 绝阳 十月戊戌.
    {Spirit::JueYin, {{{4, "戊辰"}}}, 1},
    {Spirit::JueYang, {{{10, "戊戌"}}}, 1},
}};
static_assert(kMeetings.size() == 19);

// 卷十 月厌: 阳错 正月甲寅 二月乙卯 三月甲辰 四月丁巳己巳 六月丁未己未 七月庚申 八月辛酉
// 九月庚戌 十月癸亥 十二月癸丑; 阴错 正月庚戌 二月辛酉 三月庚申 四月丁未己未 六月丁巳己巳
// 七月甲辰 八月乙卯 九月甲寅 十月癸丑 十二月癸亥; 阴阳俱错 五月丙午 十一月壬子.
// Months without an entry: "".
constexpr std::array<std::string_view, 12> kYangCuo{"甲寅", "乙卯", "甲辰", "丁巳己巳", "", "丁未己未",
                                                    "庚申", "辛酉", "庚戌", "癸亥", "", "癸丑"};
constexpr std::array<std::string_view, 12> kYinCuo{"庚戌", "辛酉", "庚申", "丁未己未", "", "丁巳己巳",
                                                   "甲辰", "乙卯", "甲寅", "癸丑", "", "癸亥"};
constexpr std::array<std::string_view, 12> kYinYangJuCuo{"", "", "", "", "丙午", "", "", "", "", "", "壬子", ""};
static_assert(kYangCuo.size() == 12 && kYinCuo.size() == 12 && kYinYangJuCuo.size() == 12);

// ---- 卷七 义例五: 黄道黑道 ----------------------------------------------------------

// 卷七 黄道黑道: 一青龙 二明堂 三天刑 四朱雀 五金匮 六天德(宝光) 七白虎 八玉堂 九天牢 十元武
// 十一司命 十二勾陈, 顺行十二辰.
constexpr std::array<Spirit, 12> kRoadSpirits{Spirit::QingLong, Spirit::MingTang, Spirit::TianXing,
                                              Spirit::ZhuQue,   Spirit::JinKui,   Spirit::BaoGuang,
                                              Spirit::BaiHu,    Spirit::YuTang,   Spirit::TianLao,
                                              Spirit::YuanWu,   Spirit::SiMing,   Spirit::GouChen};
static_assert(kRoadSpirits.size() == 12);
// 卷七 (考原): 寅申青龙起子 卯酉起寅 辰戌起辰 巳亥起午 子午起申 丑未起戌.
constexpr auto kQingLongStart = branches("子寅辰午申戌子寅辰午申戌");
static_assert(kQingLongStart.size() == 12);

// ---- 卷九 立成: spirits by the date -----------------------------------------------------

// 卷九 长星 短星, by lunar month (two days in 八月 and 九月; 0 = none).
struct TwoDays {
  int first;
  int second;
  constexpr bool holds(int day) const { return day == first || (second != 0 && day == second); }
};
constexpr std::array<TwoDays, 12> kChangXing{{{7, 0}, {4, 0}, {1, 0}, {9, 0}, {15, 0}, {10, 0},
                                              {8, 0}, {2, 5}, {3, 4}, {1, 0}, {12, 0}, {9, 0}}};
constexpr std::array<TwoDays, 12> kDuanXing{{{21, 0}, {19, 0}, {16, 0}, {25, 0}, {25, 0}, {20, 0},
                                             {22, 0}, {18, 19}, {16, 17}, {14, 0}, {22, 0}, {25, 0}}};
static_assert(kChangXing.size() == 12 && kDuanXing.size() == 12);

// 卷九 气往亡 (and each month's preamble): days after the month's sectional term,
// 立春后七日 惊蛰后十四日 清明后二十一日 立夏后八日 芒种后十六日 小暑后二十四日
// 立秋后九日 白露后十八日 寒露后二十七日 立冬后十日 大雪后二十日 小寒后三十日.
constexpr std::array<int, 12> kQiWangWangDays{7, 14, 21, 8, 16, 24, 9, 18, 27, 10, 20, 30};
static_assert(kQiWangWangDays.size() == 12);

// 卷一 历例: 土于四立之前各旺一十八日.
constexpr int kEarthRuleDays = 18;
// clang-format on

// ---- helpers -----------------------------------------------------------------------------

// 正月 (寅) = 0 … 十二月 (丑) = 11.
constexpr std::size_t monthIndex(Branch month) {
  return static_cast<std::size_t>(Branch(2).stepsTo(month));
}
// 春 = 0, 夏, 秋, 冬.
constexpr std::size_t seasonIndex(Branch month) { return monthIndex(month) / 3; }

constexpr bool hasBranch(std::string_view chars, Branch b) {
  for (std::size_t i = 0; i + kCharBytes <= chars.size(); i += kCharBytes)
    if (branchOf(chars.substr(i, kCharBytes)) == b) return true;
  return false;
}
constexpr bool hasStem(std::string_view chars, Stem s) {
  for (std::size_t i = 0; i + kCharBytes <= chars.size(); i += kCharBytes) {
    const std::string_view one = chars.substr(i, kCharBytes);
    if (indexIn(kStemChars, one) == s.index()) return true;
  }
  return false;
}

// 卷五 宝义制专伐: 干生支 宝, 支生干 义, 干克支 制, 支克干 伐, 干支同类 专.
// The phase of each branch: 子水 丑土 寅木 卯木 辰土 巳火 午火 未土 申金 酉金 戌土 亥水.
constexpr std::array<Element, 12> kBranchElement{
    Element::water(), Element::earth(), Element::wood(),  Element::wood(),
    Element::earth(), Element::fire(),  Element::fire(),  Element::earth(),
    Element::metal(), Element::metal(), Element::earth(), Element::water()};
static_assert(kBranchElement.size() == 12);

Spirit relationDay(StemBranch d) {
  const Element s = d.stem().element();
  const Element b = kBranchElement[static_cast<std::size_t>(d.branch().index())];
  if (s == b) return Spirit::ZhuanDay;
  if (s.next() == b) return Spirit::BaoDay;
  if (b.next() == s) return Spirit::YiDay;
  if (s.overcomes() == b) return Spirit::ZhiDay;
  return Spirit::FaDay;
}

// The officer's other names (卷四 建除同位异名), as far as the book keeps them:
// 建 兵福 小时 土府 (and 月建), 除 吉期 兵宝, 满 天巫 福德 (天狗 only on 申月戌日),
// 平 死神 (阳月天罡 阴月河魁), 定 时阴 死气, 执 小耗, 破 月破 大耗, 成 天喜 天医,
// 收 (阳月河魁 阴月天罡), 开 时阳 生气, 闭 血支. 枝德 and 官符 the book drops.
void addOfficerNames(int officer, Branch month, SpiritSet& s) {
  constexpr std::array<Spirit, 12> kOfficers{Spirit::Jian,  Spirit::Chu,  Spirit::Man, Spirit::Ping,
                                             Spirit::Ding,  Spirit::Zhi,  Spirit::Po,  Spirit::Wei,
                                             Spirit::Cheng, Spirit::Shou, Spirit::Kai, Spirit::Bi};
  s.insert(kOfficers[static_cast<std::size_t>(officer)]);
  const bool yangMonth = month.yang();
  switch (officer) {
    case 0:
      s.insert(Spirit::YueJian);
      s.insert(Spirit::XiaoShi);
      s.insert(Spirit::TuFu);
      s.insert(Spirit::BingFu);
      break;
    case 1:
      s.insert(Spirit::JiQi);
      s.insert(Spirit::BingBao);
      break;
    case 2:
      s.insert(Spirit::TianWu);
      s.insert(Spirit::FuDe);
      if (month == Branch(8)) s.insert(Spirit::TianGou);
      break;
    case 3:
      s.insert(Spirit::SiShen);
      s.insert(yangMonth ? Spirit::TianGang : Spirit::HeKui);
      break;
    case 4:
      s.insert(Spirit::ShiYin);
      s.insert(Spirit::SiQi);
      break;
    case 5: s.insert(Spirit::XiaoHao); break;
    case 6:
      s.insert(Spirit::YuePo);
      s.insert(Spirit::DaHao);
      break;
    case 8:
      s.insert(Spirit::TianXi);
      s.insert(Spirit::TianYi);
      break;
    case 9: s.insert(yangMonth ? Spirit::HeKui : Spirit::TianGang); break;
    case 10:
      s.insert(Spirit::ShiYang);
      s.insert(Spirit::ShengQi);
      break;
    case 11: s.insert(Spirit::XueZhi); break;
    default: break;
  }
}

bool listHoldsRuntime(std::string_view list, StemBranch d) { return listHolds(list, d); }

// The spirits that depend only on the month branch and the day's stem-branch.
SpiritSet monthDaySpirits(Branch month, StemBranch d) {
  SpiritSet s;
  const std::size_t m = monthIndex(month);
  const std::size_t q = seasonIndex(month);
  const Stem st = d.stem();
  const Branch br = d.branch();
  auto on = [&](Spirit sp, bool present) {
    if (present) s.insert(sp);
  };

  // 卷五
  on(Spirit::TianDe, !kTianDe[m].empty() && stemOf(kTianDe[m]) == st);
  on(Spirit::YueDe, st == kYueDe[m]);
  on(Spirit::TianDeHe, !kTianDeHe[m].empty() && stemOf(kTianDeHe[m]) == st);
  on(Spirit::YueDeHe, st == kYueDeHe[m]);
  on(Spirit::YueKong, st == kYueKong[m]);
  on(Spirit::TianEn, listHoldsRuntime(kTianEn, d));
  on(Spirit::TianShe, pillarOf(kTianShe[q]) == d);
  on(Spirit::MuCang, hasBranch(kMuCang[q], br));
  on(Spirit::TianYuan, pillarOf(kTianYuan[m]) == d);
  on(Spirit::YueEn, st == kYueEn[m]);
  on(Spirit::SiXiang, hasStem(kSiXiang[q], st));
  on(Spirit::ShiDe, br == kShiDe[q]);
  on(Spirit::WangRi, br == kWangRi[q]);
  on(Spirit::GuanRi, br == kGuanRi[q]);
  on(Spirit::ShouRi, br == kShouRi[q]);
  on(Spirit::XiangRi, br == kXiangRi[q]);
  on(Spirit::MinRi, br == kMinRi[q]);
  on(Spirit::SiJi, br == kSiJi[q]);
  on(Spirit::JiuKong, br == kJiuKong[m]);
  on(Spirit::WuMu, pillarOf(kWuMu[m]) == d);
  on(Spirit::SiHao, pillarOf(kSiHao[q]) == d);
  on(Spirit::SiFei, listHoldsRuntime(kSiFei[q], d));
  on(Spirit::SiJiAvoid, pillarOf(kSiJiAvoid[q]) == d);
  on(Spirit::SiQiong, pillarOf(kSiQiong[q]) == d);
  on(kSeasonBeast[q], pillarOf(kSiJiAvoid[q]) == d || pillarOf(kSiQiong[q]) == d);
  on(Spirit::JiuKan, br == kJiuKan[m]);
  on(Spirit::JiuJiao, br == kJiuKan[m]);
  on(Spirit::WuXu, hasBranch(kWuXu[q], br));
  on(Spirit::BaFeng, listHoldsRuntime(kBaFeng[q], d));
  on(Spirit::ChuShuiLong, listHoldsRuntime(kChuShuiLong, d));
  on(Spirit::BaZhuan, listHoldsRuntime(kBaZhuan, d));
  on(Spirit::ChongRi, br == Branch(5) || br == Branch(11));  // 卷五 重日: 巳亥日
  on(Spirit::WuHe, br == Branch(2) || br == Branch(3));      // 卷五 五合: 寅卯日
  on(Spirit::WuLi, br == Branch(8) || br == Branch(9));      // 卷五 五离: 申酉日
  on(Spirit::ChuShen, br == Branch(8) || br == Branch(9));   // 卷五 除神 (五离): 申酉日
  on(Spirit::JieShen, br == kJieShen[m]);
  on(Spirit::FuRi, st == kFuRi[m]);
  on(Spirit::MingFei, listHoldsRuntime(kMingFei, d));
  on(Spirit::MingFeiDui, listHoldsRuntime(kMingFeiDui, d));
  s.insert(relationDay(d));

  // 卷六
  on(Spirit::SanHe, hasBranch(kSanHe[m], br));
  on(Spirit::LinRi, br == kLinRi[m]);
  on(Spirit::YiMa, br == kYiMa[m]);
  on(Spirit::TianHou, br == kYiMa[m]);
  on(Spirit::JieSha, br == kJieSha[m]);
  on(Spirit::ZaiSha, br == kZaiSha[m]);
  on(Spirit::TianHuo, br == kZaiSha[m]);
  on(Spirit::YueSha, br == kYueSha[m]);
  on(Spirit::YueXu, br == kYueSha[m]);
  on(Spirit::YueXing, br == kYueXing[m]);
  on(Spirit::YueHai, br == kYueHai[m]);
  on(Spirit::DaShi, br == kDaShi[m]);
  on(Spirit::DaBai, br == kDaShi[m]);
  on(Spirit::XianChi, br == kDaShi[m]);
  on(Spirit::YouHuo, br == kYouHuo[m]);
  on(Spirit::TianLi, br == kTianLi[m]);
  on(Spirit::ZhiSi, br == kTianLi[m]);
  on(Spirit::LiuHe, br == kLiuHe[m]);
  on(Spirit::BingJi, kBingJiFirst[m].stepsTo(br) < 4);
  on(Spirit::WuFu, br == kWuFu[m]);
  on(Spirit::TianCang, br == kTianCang[m]);
  on(Spirit::TianZei, br == kTianZei[m]);
  on(Spirit::YaoAn, br == kYaoAn[m]);
  on(Spirit::YuYu, br == kYuYu[m]);
  on(Spirit::JinTang, br == kJinTang[m]);
  on(Spirit::JingAn, br == kJingAn[m]);
  on(Spirit::PuHu, br == kPuHu[m]);
  on(Spirit::FuSheng, br == kFuSheng[m]);
  on(Spirit::ShengXin, br == kShengXin[m]);
  on(Spirit::YiHou, br == kYiHou[m]);
  on(Spirit::XuShi, br == kXuShi[m]);
  on(Spirit::XueJi, br == kXuShi[m]);
  on(Spirit::YangDe, br == kYangDe[m]);
  on(Spirit::YinDe, br == kYinDe[m]);
  on(Spirit::TianMa, br == kTianMa[m]);
  on(Spirit::BingJin, br == kBingJin[m]);
  on(Spirit::DiNang, listHoldsRuntime(kDiNang[m], d));
  on(Spirit::TuFuTally, br == kTuFuTally[m]);
  on(Spirit::DaSha, br == kDaSha[m]);
  on(Spirit::GuiJi, br == kGuiJi[m]);
  on(Spirit::WangWang, br == kWangWang[m]);

  // 卷四
  addOfficerNames(month.stepsTo(br), month, s);
  on(Spirit::YueYan, br == kYueYan[m]);
  on(Spirit::DiHuo, br == kYueYan[m]);
  on(Spirit::YanDui, br == kYueYan[m].opposite());
  on(Spirit::ZhaoYao, br == kYueYan[m].opposite());
  on(Spirit::LiuYi, br == kYueYan[m].opposite());
  on(Spirit::BuJiang, listHoldsRuntime(kBuJiang[m], d));
  const int monthNumber = static_cast<int>(m) + 1;
  for (const MeetingRule& rule : kMeetings)
    for (int i = 0; i < rule.count; ++i) {
      const MonthDay& md = rule.days[static_cast<std::size_t>(i)];
      if (md.month == monthNumber && pillarOf(md.day) == d) s.insert(rule.spirit);
    }
  on(Spirit::YangCuo, listHoldsRuntime(kYangCuo[m], d));
  on(Spirit::YinCuo, listHoldsRuntime(kYinCuo[m], d));
  on(Spirit::YinYangJuCuo, listHoldsRuntime(kYinYangJuCuo[m], d));

  // 卷七
  s.insert(kRoadSpirits[static_cast<std::size_t>(kQingLongStart[m].stepsTo(br))]);
  return s;
}

// The 12 × 60 grid, by month branch index and day stem-branch index.
struct Grid {
  std::array<std::array<SpiritSet, 60>, 12> cells;
  Grid() {
    for (int b = 0; b < 12; ++b)
      for (int d = 0; d < 60; ++d)
        cells[static_cast<std::size_t>(b)][static_cast<std::size_t>(d)] =
            monthDaySpirits(Branch(b), StemBranch(d));
  }
};

const Grid& grid() {
  static const Grid g;
  return g;
}

// Days from `day` to the first later-or-same day of any of the given terms
// (term indexes in Gregorian order), or kTermOutOfReach past kLastYear.
int daysToNext(Day day, const std::array<int, 4>& terms) {
  const int year = static_cast<int>(std::chrono::year_month_day{day}.year());
  for (int y = year; y <= year + 1 && y <= kLastYear; ++y) {
    int best = -1;
    for (int t : terms) {
      const Day td = termDay(y, SolarTerm(t));
      if (td >= day) {
        const int n = static_cast<int>((td - day).count());
        if (best < 0 || n < best) best = n;
      }
    }
    if (best >= 0) return best;
  }
  return kTermOutOfReach;
}

}  // namespace

DayFacts factsOf(Day day) {
  DayFacts f;
  const AlmanacMonth month = almanacMonthOf(day);
  f.year = yearPillar(month.year);
  f.month = month.branch();
  f.day = dayPillar(day);
  f.daysSinceSectional = static_cast<int>((day - month.start).count());
  const Day dayBefore = month.start - std::chrono::days{1};
  f.daysSincePreviousSectional =
      static_cast<int>(std::chrono::year_month_day{dayBefore}.year()) < kFirstYear
          ? kTermOutOfReach
          : static_cast<int>((day - almanacMonthOf(dayBefore).start).count());
  // 立春 立夏 立秋 立冬 and 春分 夏至 秋分 冬至, as indexes of SolarTerm.
  f.daysToSeasonStart = daysToNext(day, {2, 8, 14, 20});
  f.daysToMidSeason = daysToNext(day, {5, 11, 17, 23});
  f.lunar = lunarDate(day);
  return f;
}

SpiritSet spiritsOn(const DayFacts& f) {
  SpiritSet s = grid().cells[static_cast<std::size_t>(f.month.index())]
                            [static_cast<std::size_t>(f.day.index())];
  const std::size_t m = monthIndex(f.month);
  const Branch br = f.day.branch();
  // 卷五 母仓 土王后巳午, and 卷一 土王用事: the eighteen days before each 四立.
  if (f.daysToSeasonStart >= 1 && f.daysToSeasonStart <= kEarthRuleDays) {
    s.insert(Spirit::TuWangYongShi);
    if (br == Branch(5) || br == Branch(6)) s.insert(Spirit::MuCang);
  }
  // 卷六 四离: 二分二至前一日; 四绝: 四立前一日.
  if (f.daysToMidSeason == 1) s.insert(Spirit::SiLi);
  if (f.daysToSeasonStart == 1) s.insert(Spirit::SiJue);
  // 卷九 气往亡, counted from each sectional term: 小寒后三十日 may fall in the next month.
  if (f.daysSinceSectional == kQiWangWangDays[m] ||
      f.daysSincePreviousSectional == kQiWangWangDays[(m + 11) % 12])
    s.insert(Spirit::QiWangWang);
  // 卷九 长星 短星.
  if (f.lunar.month >= 1 && f.lunar.month <= 12) {
    const std::size_t lm = static_cast<std::size_t>(f.lunar.month - 1);
    if (kChangXing[lm].holds(f.lunar.day)) s.insert(Spirit::ChangXing);
    if (kDuanXing[lm].holds(f.lunar.day)) s.insert(Spirit::DuanXing);
  }
  return s;
}

std::string spiritNames(const SpiritSet& set, Nature nature) {
  std::string out;
  set.forEach([&](Spirit sp) {
    const SpiritInfo& info = infoOf(sp);
    if (!info.listed || info.nature != nature) return;
    if (!out.empty()) out += ' ';
    out += info.name;
  });
  return out;
}

}  // namespace mirvel::almanac
