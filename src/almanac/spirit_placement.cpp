// Placement of the day's spirits by the rules of 钦定协纪辨方书.
//
// Most spirits depend only on the month branch and the day's stem-branch:
// those rules fill a 12 × 60 grid once (the grid the book's 月表 print), and
// a day's set is its grid cell plus the few spirits that depend on the date
// itself (the year, the lunar date, the distance to the terms).
//
// Month tables are written like the book: twelve entries from 正月 (寅) to
// 十二月 (丑) (ByMonth); season tables run 春 夏 秋 冬 (BySeason). Stems,
// branches and pillars are spelled in characters and read at compile time by
// the readers of cycle.h, so a misspelt or impossible entry stops the build.
// Below the tables, kPlacements reads like the book's 义例: one row a spirit,
// the 卷 that gives its rule, and what the rule matches (the day's stem,
// branch or pillar in a month or season table, or a set of fixed days). The
// few rules that count along a cycle (建除, 黄道黑道, 宝义制专伐) and 同位异名
// follow the rows.
#include "almanac/spirit_placement.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "almanac/pillars.h"

namespace mirvel::almanac {
namespace {

// clang-format off
// ---- 卷五 义例三 ----------------------------------------------------------------------

// 卷五 天德: 正丁 二坤 三壬 四辛 五乾 六甲 七癸 八艮 九丙 十乙 十一巽 十二庚. 天德 is a stem
// (考原: 支地也干天也名曰天德故用天干); in the four middle months it lies on a
// trigram, which has no stem, so no day is 天德 (as 天德合: 四维无十干则不得有其日) ("" = none).
constexpr auto kTianDe = monthTable<StemSet>({"丁", "", "壬", "辛", "", "甲",
                                                   "癸", "", "丙", "乙", "", "庚"});

// 卷五 天德合: 正壬 三丁 四丙 六己 七戊 九辛 十庚 十二乙; 四仲之月天德居四维故无合 ("" = none).
constexpr auto kTianDeHe = monthTable<StemSet>({"壬", "", "丁", "丙", "", "己",
                                                     "戊", "", "辛", "庚", "", "乙"});

// 卷五 月德: 正五九月丙 二六十月甲 三七十一月壬 四八十二月庚.
constexpr ByMonth kYueDe{stemSequence("丙甲壬庚丙甲壬庚丙甲壬庚")};
// 卷五 月德合: 正五九月辛 二六十月己 三七十一月丁 四八十二月乙.
constexpr ByMonth kYueDeHe{stemSequence("辛己丁乙辛己丁乙辛己丁乙")};
// 卷五 月空: 寅午戌月壬 亥卯未月庚 申子辰月丙 巳酉丑月甲.
constexpr ByMonth kYueKong{stemSequence("壬庚丙甲壬庚丙甲壬庚丙甲")};

// 卷九 立成 天恩 (卷五: 甲子至戊辰 己卯至癸未 己酉至癸丑, 凡一十五日).
constexpr PillarSet kTianEn = pillarsIn("甲子乙丑丙寅丁卯戊辰 己卯庚辰辛巳壬午癸未 己酉庚戌辛亥壬子癸丑");

// 卷五 天赦: 春戊寅 夏甲午 秋戊申 冬甲子.
constexpr auto kTianShe = seasonTable<PillarSet>({"戊寅", "甲午", "戊申", "甲子"});

// 卷五 天愿, as the book corrects the 历例 from 神煞起例 (二十四字中误十三字): 正月乙亥
// 二月甲戌 三月乙酉 四月丙申 五月丁未 六月戊午 七月己巳 八月庚辰 九月辛卯 十月壬寅
// 十一月癸丑 十二月甲子.
constexpr auto kTianYuan = monthTable<PillarSet>({"乙亥", "甲戌", "乙酉", "丙申", "丁未", "戊午",
                                                     "己巳", "庚辰", "辛卯", "壬寅", "癸丑", "甲子"});

// 卷五 母仓: 春亥子 夏寅卯 秋辰戌丑未 冬申酉 (土王后巳午: see spiritsOn).
constexpr auto kMuCang = seasonTable<BranchSet>({"亥子", "寅卯", "辰戌丑未", "申酉"});
// 卷五 母仓 土王后巳午: by the date, in spiritsOn.
constexpr BranchSet kMuCangEarthRule = branchesIn("巳午");

// 卷五 月恩: 正丙 二丁 三庚 四己 五戊 六辛 七壬 八癸 九庚 十乙 十一甲 十二辛.
constexpr ByMonth kYueEn{stemSequence("丙丁庚己戊辛壬癸庚乙甲辛")};

// 卷五 四相: 春丙丁 夏戊己 秋壬癸 冬甲乙.
constexpr auto kSiXiang = seasonTable<StemSet>({"丙丁", "戊己", "壬癸", "甲乙"});

// 卷五 时德: 春午 夏辰 秋子 冬寅.
constexpr BySeason kShiDe{branchSequence("午辰子寅")};

// 卷五 王官守相民日, as the book settles them (后人两易其位 … 不如旧说为高; 春辰夏未秋戌冬丑
// … 故曰守日): 王日 春寅夏巳秋申冬亥, 官日 春卯夏午秋酉冬子, 守日 春辰夏未秋戌冬丑,
// 相日 春巳夏申秋亥冬寅, 民日 春午夏酉秋子冬卯.
constexpr BySeason kWangRi{branchSequence("寅巳申亥")};
constexpr BySeason kGuanRi{branchSequence("卯午酉子")};
constexpr BySeason kShouRi{branchSequence("辰未戌丑")};
constexpr BySeason kXiangRi{branchSequence("巳申亥寅")};
constexpr BySeason kMinRi{branchSequence("午酉子卯")};

// 卷五 四击: 春戌 夏丑 秋辰 冬未.
constexpr BySeason kSiJi{branchSequence("戌丑辰未")};

// 卷五 九空: 正月在辰逆行四季.
constexpr ByMonth kJiuKong{branchSequence("辰丑戌未辰丑戌未辰丑戌未")};

// 卷五 五墓: 正二月乙未 四五月丙戌 七八月辛丑 十月十一月壬辰 四季月戊辰.
constexpr auto kWuMu = monthTable<PillarSet>({"乙未", "乙未", "戊辰", "丙戌", "丙戌", "戊辰",
                                                 "辛丑", "辛丑", "戊辰", "壬辰", "壬辰", "戊辰"});

// 卷五 四耗: 春壬子 夏乙卯 秋戊午 冬辛酉.
constexpr auto kSiHao = seasonTable<PillarSet>({"壬子", "乙卯", "戊午", "辛酉"});
// 卷五 四废: 春庚申辛酉 夏壬子癸亥 秋甲寅乙卯 冬丙午丁巳.
constexpr auto kSiFei = seasonTable<PillarSet>({"庚申辛酉", "壬子癸亥", "甲寅乙卯", "丙午丁巳"});
// 卷五 四忌: 春甲子 夏丙子 秋庚子 冬壬子.
constexpr auto kSiJiAvoid = seasonTable<PillarSet>({"甲子", "丙子", "庚子", "壬子"});
// 卷五 四穷: 春乙亥 夏丁亥 秋辛亥 冬癸亥.
constexpr auto kSiQiong = seasonTable<PillarSet>({"乙亥", "丁亥", "辛亥", "癸亥"});
// 卷五 八龙七鸟九虎六蛇: 春甲子乙亥为八龙 夏丙子丁亥为七鸟 秋庚子辛亥为九虎 冬壬子癸亥为六蛇
// (the 四忌 and 四穷 days of each season).
constexpr auto kBaLong = seasonTable<PillarSet>({"甲子乙亥", "", "", ""});
constexpr auto kQiNiao = seasonTable<PillarSet>({"", "丙子丁亥", "", ""});
constexpr auto kJiuHu = seasonTable<PillarSet>({"", "", "庚子辛亥", ""});
constexpr auto kLiuShe = seasonTable<PillarSet>({"", "", "", "壬子癸亥"});

// 卷五 九坎 九焦: 正月在辰逆行四季 五月在卯逆行四仲 九月在寅逆行四孟.
constexpr ByMonth kJiuKan{branchSequence("辰丑戌未卯子酉午寅亥申巳")};

// 卷五 五虚: 春巳酉丑 夏申子辰 秋亥卯未 冬寅午戌.
constexpr auto kWuXu = seasonTable<BranchSet>({"巳酉丑", "申子辰", "亥卯未", "寅午戌"});

// 卷五 八风, as the book gives it after the 历例 (按灵枢经…): 春丁丑丁巳 夏甲申甲辰 秋丁未丁亥 冬甲戌甲寅.
constexpr auto kBaFeng = seasonTable<PillarSet>({"丁丑丁巳", "甲申甲辰", "丁未丁亥", "甲戌甲寅"});

// 卷九 立成 (卷五 八专, 触水龙, 鸣吠, 鸣吠对): fixed stem-branch days.
constexpr PillarSet kBaZhuan = pillarsIn("甲寅丁未己未庚申癸丑");
constexpr PillarSet kChuShuiLong = pillarsIn("丙子癸未癸丑");
constexpr PillarSet kMingFei = pillarsIn("甲午丙午庚午壬午甲申丙申庚申壬申乙酉丁酉己酉辛酉癸酉");
constexpr PillarSet kMingFeiDui = pillarsIn("丙子庚子壬子甲寅丙寅庚寅壬寅乙卯丁卯辛卯癸卯");

// 卷五 解神: 正二月申 三四月戌 五六月子 七八月寅 九十月辰 十一月十二月午.
constexpr ByMonth kJieShen{branchSequence("申申戌戌子子寅寅辰辰午午")};

// 卷五 重日 巳亥日, 五合 寅卯日, 五离 (除神) 申酉日.
constexpr BranchSet kChongRi = branchesIn("巳亥");
constexpr BranchSet kWuHe = branchesIn("寅卯");
constexpr BranchSet kWuLi = branchesIn("申酉");

// 卷五 复日 (地理新书, adopted): 正月甲 二月乙 三月戊 四月丙 五月丁 六月己 七月庚 八月辛
// 九月戊 十月壬 十一月癸 十二月己.
constexpr ByMonth kFuRi{stemSequence("甲乙戊丙丁己庚辛戊壬癸己")};

// ---- 卷六 义例四 ----------------------------------------------------------------------

// 卷六 三合: 正月午戌 二月未亥 三月子申 四月丑酉 五月寅戌 六月卯亥 七月子辰 八月丑巳
// 九月寅午 十月卯未 十一月辰申 十二月巳酉 (the e-text's 十二月丑巳 is a slip for 巳酉).
constexpr auto kSanHe = monthTable<BranchSet>({"午戌", "未亥", "子申", "丑酉", "寅戌", "卯亥",
                                                  "子辰", "丑巳", "寅午", "卯未", "辰申", "巳酉"});
// 卷六 临日: 正月午 二月亥 三月申 四月丑 五月戌 六月卯 七月子 八月巳 九月寅 十月未 十一月辰 十二月酉.
constexpr ByMonth kLinRi{branchSequence("午亥申丑戌卯子巳寅未辰酉")};
// 卷六 驿马 (天后): 正月起申逆行四孟.
constexpr ByMonth kYiMa{branchSequence("申巳寅亥申巳寅亥申巳寅亥")};
// 卷六 劫煞: 正月起亥逆行四孟.
constexpr ByMonth kJieSha{branchSequence("亥申巳寅亥申巳寅亥申巳寅")};
// 卷六 灾煞 (天火): 正月起子逆行四仲.
constexpr ByMonth kZaiSha{branchSequence("子酉午卯子酉午卯子酉午卯")};
// 卷六 月煞 (月虚): 正月起丑逆行四季.
constexpr ByMonth kYueSha{branchSequence("丑戌未辰丑戌未辰丑戌未辰")};
// 卷六 月刑 (as 岁刑): 寅刑巳 卯刑子 辰自刑 巳刑申 午自刑 未刑丑 申刑寅 酉自刑 戌刑未 亥自刑 子刑卯 丑刑戌.
constexpr ByMonth kYueXing{branchSequence("巳子辰申午丑寅酉未亥卯戌")};
// 卷六 月害: 正月起巳逆行十二辰.
constexpr ByMonth kYueHai{branchSequence("巳辰卯寅丑子亥戌酉申未午")};
// 卷六 大时 (大败 咸池): 正月起卯逆行四仲.
constexpr ByMonth kDaShi{branchSequence("卯子酉午卯子酉午卯子酉午")};
// 卷六 游祸: 正月起巳逆行四孟.
constexpr ByMonth kYouHuo{branchSequence("巳寅亥申巳寅亥申巳寅亥申")};
// 卷六 天吏 (致死): 正月起酉逆行四仲.
constexpr ByMonth kTianLi{branchSequence("酉午卯子酉午卯子酉午卯子")};
// 卷六 六合: 正月在亥逆行十二辰.
constexpr ByMonth kLiuHe{branchSequence("亥戌酉申未午巳辰卯寅丑子")};
// 卷六 五富: 正月起亥顺行四孟.
constexpr ByMonth kWuFu{branchSequence("亥寅巳申亥寅巳申亥寅巳申")};
// 卷六 天仓: 正月起寅逆行十二辰.
constexpr ByMonth kTianCang{branchSequence("寅丑子亥戌酉申未午巳辰卯")};
// 卷六 天贼: 正月在丑逆行十二辰.
constexpr ByMonth kTianZei{branchSequence("丑子亥戌酉申未午巳辰卯寅")};

// 卷六 兵吉 (历例): 正月子丑寅卯 二月亥子丑寅 三月戌亥子丑 四月酉戌亥子 五月申酉戌亥 六月未申酉戌
// 七月午未申酉 八月巳午未申 九月辰巳午未 十月卯辰巳午 十一月寅卯辰巳 十二月丑寅卯辰.
constexpr auto kBingJi = monthTable<BranchSet>({"子丑寅卯", "亥子丑寅", "戌亥子丑", "酉戌亥子",
                                                   "申酉戌亥", "未申酉戌", "午未申酉", "巳午未申",
                                                   "辰巳午未", "卯辰巳午", "寅卯辰巳", "丑寅卯辰"});

// 卷六 要安 玉宇 金堂 敬安 普护 福生 圣心 益后 续世 (血忌): the nine spirits, 正月 … 十二月.
constexpr ByMonth kYaoAn{branchSequence("寅申卯酉辰戌巳亥午子未丑")};
constexpr ByMonth kYuYu{branchSequence("卯酉辰戌巳亥午子未丑申寅")};
constexpr ByMonth kJinTang{branchSequence("辰戌巳亥午子未丑申寅酉卯")};
constexpr ByMonth kJingAn{branchSequence("未丑申寅酉卯戌辰亥巳子午")};
constexpr ByMonth kPuHu{branchSequence("申寅酉卯戌辰亥巳子午丑未")};
constexpr ByMonth kFuSheng{branchSequence("酉卯戌辰亥巳子午丑未寅申")};
constexpr ByMonth kShengXin{branchSequence("亥巳子午丑未寅申卯酉辰戌")};
constexpr ByMonth kYiHou{branchSequence("子午丑未寅申卯酉辰戌巳亥")};
constexpr ByMonth kXuShi{branchSequence("丑未寅申卯酉辰戌巳亥午子")};

// 卷六 阳德: 正月起戌顺行六阳辰.
constexpr ByMonth kYangDe{branchSequence("戌子寅辰午申戌子寅辰午申")};
// 卷六 阴德: 正月起酉逆行六阴辰.
constexpr ByMonth kYinDe{branchSequence("酉未巳卯丑亥酉未巳卯丑亥")};
// 卷六 天马: 正月起午顺行六阳辰.
constexpr ByMonth kTianMa{branchSequence("午申戌子寅辰午申戌子寅辰")};
// 卷六 兵禁: 正月起寅逆行六阳辰.
constexpr ByMonth kBingJin{branchSequence("寅子戌申午辰寅子戌申午辰")};
// 卷六 土符: 正月丑 二月巳 三月酉 四月寅 五月午 六月戌 七月卯 八月未 九月亥 十月辰 十一月申 十二月子.
constexpr ByMonth kTuFuTally{branchSequence("丑巳酉寅午戌卯未亥辰申子")};
// 卷六 大煞: 正月戌 二月巳 三月午 四月未 五月寅 六月卯 七月辰 八月亥 九月子 十月丑 十一月申 十二月酉.
constexpr ByMonth kDaSha{branchSequence("戌巳午未寅卯辰亥子丑申酉")};
// 卷六 归忌: 孟月丑 仲月寅 季月子.
constexpr ByMonth kGuiJi{branchSequence("丑寅子丑寅子丑寅子丑寅子")};
// 卷六 往亡: 正月寅 二月巳 三月申 四月亥 五月卯 六月午 七月酉 八月子 九月辰 十月未 十一月戌 十二月丑.
constexpr ByMonth kWangWang{branchSequence("寅巳申亥卯午酉子辰未戌丑")};

// 卷六 地囊, the book's correction of the 历例 (三合卦内外两初爻之纳甲; 四十八字中误二十三字):
// 正月庚子庚午 二月乙未癸丑 三月甲子壬午 四月己卯己酉 五月壬戌甲辰 六月丙辰丙戌
// 七月丁巳丁亥 八月丙寅丙申 九月辛丑辛未 十月戊寅戊申 十一月辛卯辛酉 十二月癸酉乙卯.
constexpr auto kDiNang = monthTable<PillarSet>({"庚子庚午", "乙未癸丑", "甲子壬午", "己卯己酉",
                                                   "壬戌甲辰", "丙辰丙戌", "丁巳丁亥", "丙寅丙申",
                                                   "辛丑辛未", "戊寅戊申", "辛卯辛酉", "癸酉乙卯"});

// ---- 卷四 义例二: 月厌 and the meetings of the two 建 -------------------------------

// 卷四 月厌 (地火): 正月在戌逆行十二辰.
constexpr ByMonth kYueYan{branchSequence("戌酉申未午巳辰卯寅丑子亥")};
// 卷四 厌对 (招摇, 六仪): 月厌所冲之辰, 正月起辰逆行十二辰.
constexpr ByMonth kYanDui{branchSequence("辰卯寅丑子亥戌酉申未午巳")};
static_assert([] {
  for (int m = 0; m < Branch::kSize; ++m)
    if (kYanDui[Branch(m)] != kYueYan[Branch(m)].opposite()) return false;
  return true;
}());

// 卷四 天狗: 天狗者戌日值满也 … 满既是戌建必在申: the 满 day of the 申 month (七月) alone.
constexpr auto kTianGou = monthTable<BranchSet>({"", "", "", "", "", "", "戌", "", "", "", "", ""});

// 卷四 阴阳不将, month by month (历例; 八月癸己 read 癸巳).
constexpr auto kBuJiang = monthTable<PillarSet>({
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
    "辛丑辛卯庚子庚寅庚辰己丑己卯丁丑丁卯丙子丙寅丙辰"});

// 卷十 月厌: 阳错 正月甲寅 二月乙卯 三月甲辰 四月丁巳己巳 六月丁未己未 七月庚申 八月辛酉
// 九月庚戌 十月癸亥 十二月癸丑; 阴错 正月庚戌 二月辛酉 三月庚申 四月丁未己未 六月丁巳己巳
// 七月甲辰 八月乙卯 九月甲寅 十月癸丑 十二月癸亥; 阴阳俱错 五月丙午 十一月壬子.
// Months without an entry: "".
constexpr auto kYangCuo = monthTable<PillarSet>({"甲寅", "乙卯", "甲辰", "丁巳己巳", "", "丁未己未",
                                                    "庚申", "辛酉", "庚戌", "癸亥", "", "癸丑"});
constexpr auto kYinCuo = monthTable<PillarSet>({"庚戌", "辛酉", "庚申", "丁未己未", "", "丁巳己巳",
                                                   "甲辰", "乙卯", "甲寅", "癸丑", "", "癸亥"});
constexpr auto kYinYangJuCuo = monthTable<PillarSet>({"", "", "", "", "丙午", "", "", "", "", "", "壬子", ""});

// ---- 卷七 义例五: 黄道黑道 ----------------------------------------------------------

// 卷七 黄道黑道: 一青龙 二明堂 三天刑 四朱雀 五金匮 六天德(宝光) 七白虎 八玉堂 九天牢 十元武
// 十一司命 十二勾陈, 顺行十二辰.
constexpr std::array<Spirit, 12> kRoadSpirits{Spirit::QingLong, Spirit::MingTang, Spirit::TianXing,
                                              Spirit::ZhuQue,   Spirit::JinKui,   Spirit::BaoGuang,
                                              Spirit::BaiHu,    Spirit::YuTang,   Spirit::TianLao,
                                              Spirit::YuanWu,   Spirit::SiMing,   Spirit::GouChen};
// 卷七 (考原): 寅申青龙起子 卯酉起寅 辰戌起辰 巳亥起午 子午起申 丑未起戌.
constexpr ByMonth kQingLongStart{branchSequence("子寅辰午申戌子寅辰午申戌")};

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

// 卷九 气往亡 (and each month's preamble): days after the month's sectional term,
// 立春后七日 惊蛰后十四日 清明后二十一日 立夏后八日 芒种后十六日 小暑后二十四日
// 立秋后九日 白露后十八日 寒露后二十七日 立冬后十日 大雪后二十日 小寒后三十日.
constexpr ByMonth<int> kQiWangWangDays{{7, 14, 21, 8, 16, 24, 9, 18, 27, 10, 20, 30}};

// 卷一 历例: 土于四立之前各旺一十八日.
constexpr int kEarthRuleDays = 18;
// clang-format on

// ---- the rules, row by row ---------------------------------------------------------------

// One rule of placement (义例): the spirit, the 卷 that gives the rule, and the days it
// falls on, as the day pillars of each month.
struct Placement {
  Spirit spirit;
  Volume volume;
  ByMonth<PillarSet> days;
};

// The entry of a month or season table for `month`; a set of fixed days is its own entry.
template <class Table>
constexpr auto entryFor(const Table& table, Branch month) {
  if constexpr (requires { table[month]; })
    return table[month];
  else
    return table;
}

// Adds to `days` the days of one stem or one branch, or of every member of a
// set of stems, branches or pillars.
constexpr void addDaysOf(Stem s, PillarSet& days) {
  for (int i = s.index(); i < StemBranch::kSize; i += Stem::kSize) days.insert(StemBranch(i));
}
constexpr void addDaysOf(Branch b, PillarSet& days) {
  for (int i = b.index(); i < StemBranch::kSize; i += Branch::kSize) days.insert(StemBranch(i));
}
constexpr void addDaysOf(PillarSet set, PillarSet& days) { days = days | set; }
template <class C>
constexpr void addDaysOf(CycleSet<C> set, PillarSet& days) {
  for (int c = 0; c < C::kSize; ++c)
    if (set.contains(C(c))) addDaysOf(C(c), days);
}

// The days of each month that the month's entry of the table names, where the
// entries are values of the cycle C or sets of them.
template <class C, class Table>
constexpr ByMonth<PillarSet> daysNamed(const Table& table) {
  using Entry = std::remove_cvref_t<decltype(entryFor(table, Branch{}))>;
  static_assert(std::is_same_v<Entry, C> || std::is_same_v<Entry, CycleSet<C>>,
                "the table names values of another cycle");
  ByMonth<PillarSet> out{};
  for (int m = 0; m < Branch::kSize; ++m) addDaysOf(entryFor(table, Branch(m)), out[Branch(m)]);
  return out;
}

// The days whose stem, branch or pillar the table names: a month table (ByMonth,
// monthTable), a season table (BySeason, seasonTable), or a set of fixed days
// (branchesIn, pillarsIn).
template <class Table>
constexpr ByMonth<PillarSet> onStem(const Table& table) {
  return daysNamed<Stem>(table);
}
template <class Table>
constexpr ByMonth<PillarSet> onBranch(const Table& table) {
  return daysNamed<Branch>(table);
}
template <class Table>
constexpr ByMonth<PillarSet> onPillar(const Table& table) {
  return daysNamed<StemBranch>(table);
}

// One day of one month, as 卷十 月厌 lists them: (month number 1–12, stem-branch).
struct MonthDay {
  int month;
  StemBranch day;
  constexpr MonthDay(int m, std::string_view d) : month(m), day(StemBranch::named(d)) {}
};
constexpr ByMonth<PillarSet> onMonthDays(std::initializer_list<MonthDay> days) {
  ByMonth<PillarSet> out{};
  for (const MonthDay& md : days) out[monthNumbered(md.month)].insert(md.day);
  return out;
}

using S = Spirit;
using V = Volume;

// clang-format off
constexpr auto kPlacements = std::to_array<Placement>({
    // ---- 卷五 义例三
    {S::TianDe,      V::five, onStem(kTianDe)},
    {S::YueDe,       V::five, onStem(kYueDe)},
    {S::TianDeHe,    V::five, onStem(kTianDeHe)},
    {S::YueDeHe,     V::five, onStem(kYueDeHe)},
    {S::YueKong,     V::five, onStem(kYueKong)},
    {S::TianEn,      V::five, onPillar(kTianEn)},
    {S::TianShe,     V::five, onPillar(kTianShe)},
    {S::MuCang,      V::five, onBranch(kMuCang)},
    {S::TianYuan,    V::five, onPillar(kTianYuan)},
    {S::YueEn,       V::five, onStem(kYueEn)},
    {S::SiXiang,     V::five, onStem(kSiXiang)},
    {S::ShiDe,       V::five, onBranch(kShiDe)},
    {S::WangRi,      V::five, onBranch(kWangRi)},
    {S::GuanRi,      V::five, onBranch(kGuanRi)},
    {S::ShouRi,      V::five, onBranch(kShouRi)},
    {S::XiangRi,     V::five, onBranch(kXiangRi)},
    {S::MinRi,       V::five, onBranch(kMinRi)},
    {S::SiJi,        V::five, onBranch(kSiJi)},
    {S::JiuKong,     V::five, onBranch(kJiuKong)},
    {S::WuMu,        V::five, onPillar(kWuMu)},
    {S::SiHao,       V::five, onPillar(kSiHao)},
    {S::SiFei,       V::five, onPillar(kSiFei)},
    {S::SiJiAvoid,   V::five, onPillar(kSiJiAvoid)},
    {S::SiQiong,     V::five, onPillar(kSiQiong)},
    {S::BaLong,      V::five, onPillar(kBaLong)},
    {S::QiNiao,      V::five, onPillar(kQiNiao)},
    {S::JiuHu,       V::five, onPillar(kJiuHu)},
    {S::LiuShe,      V::five, onPillar(kLiuShe)},
    {S::JiuKan,      V::five, onBranch(kJiuKan)},
    {S::WuXu,        V::five, onBranch(kWuXu)},
    {S::BaFeng,      V::five, onPillar(kBaFeng)},
    {S::ChuShuiLong, V::five, onPillar(kChuShuiLong)},
    {S::BaZhuan,     V::five, onPillar(kBaZhuan)},
    {S::ChongRi,     V::five, onBranch(kChongRi)},
    {S::WuHe,        V::five, onBranch(kWuHe)},
    {S::WuLi,        V::five, onBranch(kWuLi)},
    {S::JieShen,     V::five, onBranch(kJieShen)},
    {S::FuRi,        V::five, onStem(kFuRi)},
    {S::MingFei,     V::five, onPillar(kMingFei)},
    {S::MingFeiDui,  V::five, onPillar(kMingFeiDui)},
    // ---- 卷六 义例四
    {S::SanHe,       V::six, onBranch(kSanHe)},
    {S::LinRi,       V::six, onBranch(kLinRi)},
    {S::YiMa,        V::six, onBranch(kYiMa)},
    {S::JieSha,      V::six, onBranch(kJieSha)},
    {S::ZaiSha,      V::six, onBranch(kZaiSha)},
    {S::YueSha,      V::six, onBranch(kYueSha)},
    {S::YueXing,     V::six, onBranch(kYueXing)},
    {S::YueHai,      V::six, onBranch(kYueHai)},
    {S::DaShi,       V::six, onBranch(kDaShi)},
    {S::YouHuo,      V::six, onBranch(kYouHuo)},
    {S::TianLi,      V::six, onBranch(kTianLi)},
    {S::LiuHe,       V::six, onBranch(kLiuHe)},
    {S::BingJi,      V::six, onBranch(kBingJi)},
    {S::WuFu,        V::six, onBranch(kWuFu)},
    {S::TianCang,    V::six, onBranch(kTianCang)},
    {S::TianZei,     V::six, onBranch(kTianZei)},
    {S::YaoAn,       V::six, onBranch(kYaoAn)},
    {S::YuYu,        V::six, onBranch(kYuYu)},
    {S::JinTang,     V::six, onBranch(kJinTang)},
    {S::JingAn,      V::six, onBranch(kJingAn)},
    {S::PuHu,        V::six, onBranch(kPuHu)},
    {S::FuSheng,     V::six, onBranch(kFuSheng)},
    {S::ShengXin,    V::six, onBranch(kShengXin)},
    {S::YiHou,       V::six, onBranch(kYiHou)},
    {S::XuShi,       V::six, onBranch(kXuShi)},
    {S::YangDe,      V::six, onBranch(kYangDe)},
    {S::YinDe,       V::six, onBranch(kYinDe)},
    {S::TianMa,      V::six, onBranch(kTianMa)},
    {S::BingJin,     V::six, onBranch(kBingJin)},
    {S::DiNang,      V::six, onPillar(kDiNang)},
    {S::TuFuTally,   V::six, onBranch(kTuFuTally)},
    {S::DaSha,       V::six, onBranch(kDaSha)},
    {S::GuiJi,       V::six, onBranch(kGuiJi)},
    {S::WangWang,    V::six, onBranch(kWangWang)},
    // ---- 卷四 义例二
    {S::TianGou,     V::four, onBranch(kTianGou)},
    {S::YueYan,      V::four, onBranch(kYueYan)},
    {S::YanDui,      V::four, onBranch(kYanDui)},
    {S::BuJiang,     V::four, onPillar(kBuJiang)},
    // 卷四 the days on which the 阳建 (月建) and the 阴建 (月厌) meet or clash, as 卷十 月厌
    // (叶 010-48a–49b) lists them by month number and day, with 卷四's 堪舆经 readings.
    {S::YinYangDaHui, V::four, onMonthDays({{1, "甲戌"}, {2, "乙酉"}, {5, "丙午"}, {6, "丁巳"},
                                            {7, "庚辰"}, {8, "辛卯"}, {11, "壬子"}, {12, "癸亥"}})},
    {S::YinYangXiaoHui, V::four, onMonthDays({{2, "己卯"}, {3, "戊辰"}, {4, "己巳"}, {5, "戊午"},
                                              {8, "己酉"}, {9, "戊戌"}, {10, "己亥"}, {11, "戊子"}})},
    // 卷四 行狠 了戾 孤辰: 三月 甲申 / 丙申 / 戊申庚申壬申; 四月 乙未 / 丁未 / 己未辛未癸未;
    // 九月 庚寅 / 壬寅 / 甲寅丙寅戊寅; 十月 辛丑 / 癸丑 / 乙丑丁丑己丑.
    {S::XingHen, V::four, onMonthDays({{3, "甲申"}, {4, "乙未"}, {9, "庚寅"}, {10, "辛丑"}})},
    {S::LiaoLi,  V::four, onMonthDays({{3, "丙申"}, {4, "丁未"}, {9, "壬寅"}, {10, "癸丑"}})},
    {S::GuChen,  V::four, onMonthDays({{3, "戊申"}, {3, "庚申"}, {3, "壬申"}, {4, "己未"}, {4, "辛未"}, {4, "癸未"},
                                       {9, "甲寅"}, {9, "丙寅"}, {9, "戊寅"}, {10, "乙丑"}, {10, "丁丑"}, {10, "己丑"}})},
    // 卷四 单阴 三月戊辰, 纯阳 四月己巳, 孤阳 九月戊戌, 纯阴 十月己亥.
    {S::DanYin,   V::four, onMonthDays({{3, "戊辰"}})},
    {S::ChunYin,  V::four, onMonthDays({{10, "己亥"}})},
    {S::GuYang,   V::four, onMonthDays({{9, "戊戌"}})},
    {S::ChunYang, V::four, onMonthDays({{4, "己巳"}})},
    // 卷四 岁薄 四月丙午戊午 十月壬子戊子; 逐阵 六月丙午戊午 十二月壬子戊子.
    {S::SuiBo,    V::four, onMonthDays({{4, "丙午"}, {4, "戊午"}, {10, "壬子"}, {10, "戊子"}})},
    {S::ZhuZhen,  V::four, onMonthDays({{6, "丙午"}, {6, "戊午"}, {12, "壬子"}, {12, "戊子"}})},
    // 卷四 阴阳交破 四月癸亥 十月丁巳; 阴阳击冲 五月壬子 十一月丙午; 阳破阴冲 六月癸丑 十二月丁未;
    // 阴道冲阳 follows 卷十 (二月己酉 八月己卯); 卷四 names 二月己卯 八月己酉.
    {S::YinYangJiaoPo,   V::four, onMonthDays({{4, "癸亥"}, {10, "丁巳"}})},
    {S::YinYangJiChong,  V::four, onMonthDays({{5, "壬子"}, {11, "丙午"}})},
    {S::YangPoYinChong,  V::four, onMonthDays({{6, "癸丑"}, {12, "丁未"}})},
    {S::YinDaoChongYang, V::four, onMonthDays({{2, "己酉"}, {8, "己卯"}})},
    // 卷四 阴位 三月庚辰 九月甲戌; 三阴 正月辛酉 七月乙卯.
    {S::YinWei,   V::four, onMonthDays({{3, "庚辰"}, {9, "甲戌"}})},
    {S::SanYin,   V::four, onMonthDays({{1, "辛酉"}, {7, "乙卯"}})},
    // 卷四 绝阴 四月戊辰, 绝阳 十月戊戌.
    {S::JueYin,   V::four, onMonthDays({{4, "戊辰"}})},
    {S::JueYang,  V::four, onMonthDays({{10, "戊戌"}})},
    // ---- 卷十 月厌: 阳错 阴错 阴阳俱错
    {S::YangCuo,      V::ten, onPillar(kYangCuo)},
    {S::YinCuo,       V::ten, onPillar(kYinCuo)},
    {S::YinYangJuCuo, V::ten, onPillar(kYinYangJuCuo)},
});
// clang-format on

// No spirit is placed by two rows.
static_assert([] {
  SpiritSet seen;
  for (const Placement& row : kPlacements) {
    if (seen.contains(row.spirit)) return false;
    seen.insert(row.spirit);
  }
  return true;
}());

// ---- the rules that are not a table of days -----------------------------------------------

// 卷五 宝义制专伐: 干生支 宝, 支生干 义, 干克支 制, 支克干 伐, 干支同类 专.
// The phase of each branch: 子水 丑土 寅木 卯木 辰土 巳火 午火 未土 申金 酉金 戌土 亥水.
constexpr auto kBranchElement =
    byCycle<Branch>({Element::water(), Element::earth(), Element::wood(), Element::wood(),
                     Element::earth(), Element::fire(), Element::fire(), Element::earth(),
                     Element::metal(), Element::metal(), Element::earth(), Element::water()});

Spirit relationDay(StemBranch d) {
  const Element s = d.stem().element();
  const Element b = kBranchElement[d.branch()];
  if (s == b) return Spirit::ZhuanDay;
  if (s.next() == b) return Spirit::BaoDay;
  if (b.next() == s) return Spirit::YiDay;
  if (s.overcomes() == b) return Spirit::ZhiDay;
  return Spirit::FaDay;
}

// 卷四 the twelve officers (建除十二神), from 建 on the month's own branch.
constexpr std::array<Spirit, 12> kOfficers{Spirit::Jian,  Spirit::Chu,  Spirit::Man, Spirit::Ping,
                                           Spirit::Ding,  Spirit::Zhi,  Spirit::Po,  Spirit::Wei,
                                           Spirit::Cheng, Spirit::Shou, Spirit::Kai, Spirit::Bi};

// Places the other names (kSamePosition) of every head in `s`.
void addOtherNames(Branch month, SpiritSet& s) {
  for (const SamePosition& row : kSamePosition) {
    if (!s.contains(row.head)) continue;
    s = s | row.others | (month.yang() ? row.inYangMonths : row.inYinMonths);
  }
}

// The spirits that depend only on the month branch and the day's stem-branch.
SpiritSet monthDaySpirits(Branch month, StemBranch d) {
  SpiritSet s;
  for (const Placement& row : kPlacements)
    if (row.days[month].contains(d)) s.insert(row.spirit);
  // 卷五 宝义制专伐, by the phases of the day's stem and branch.
  s.insert(relationDay(d));
  // 卷四 建除: the officer of the day, counted from the month's branch.
  s.insert(kOfficers[static_cast<std::size_t>(month.stepsTo(d.branch()))]);
  // 卷七 黄道黑道: the road spirit of the day, counted from the month's 青龙.
  s.insert(kRoadSpirits[static_cast<std::size_t>(kQingLongStart[month].stepsTo(d.branch()))]);
  // 同位异名: the other names of every position placed.
  addOtherNames(month, s);
  return s;
}

// The 12 × 60 grid, by month branch and day stem-branch.
struct Grid {
  ByCycle<Branch, ByCycle<StemBranch, SpiritSet>> cells;
  Grid() {
    for (int b = 0; b < Branch::kSize; ++b)
      for (int d = 0; d < StemBranch::kSize; ++d)
        cells[Branch(b)][StemBranch(d)] = monthDaySpirits(Branch(b), StemBranch(d));
  }
};

const Grid& grid() {
  static const Grid g;
  return g;
}

// Days from `day` to the first later-or-same day of any of the given terms;
// none when that day lies past kLastYear.
std::optional<int> daysToNext(Day day, const std::array<SolarTerm, 4>& terms) {
  const int year = static_cast<int>(std::chrono::year_month_day{day}.year());
  for (int y = year; y <= year + 1 && y <= kLastYear; ++y) {
    int best = -1;
    for (const SolarTerm t : terms) {
      const Day td = termDay(y, t);
      if (td >= day) {
        const int n = static_cast<int>((td - day).count());
        if (best < 0 || n < best) best = n;
      }
    }
    if (best >= 0) return best;
  }
  return std::nullopt;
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
  if (static_cast<int>(std::chrono::year_month_day{dayBefore}.year()) >= kFirstYear)
    f.daysSincePreviousSectional =
        static_cast<int>((day - almanacMonthOf(dayBefore).start).count());
  f.daysToSeasonStart = daysToNext(day, kSeasonStarts);
  f.daysToMidSeason = daysToNext(day, kMidSeasons);
  f.lunar = lunarDate(day);
  return f;
}

SpiritSet spiritsOn(const DayFacts& f) {
  SpiritSet s = grid().cells[f.month][f.day];
  const Branch br = f.day.branch();
  // 卷五 母仓 土王后巳午, and 卷一 土王用事: the eighteen days before each 四立.
  if (f.daysToSeasonStart && *f.daysToSeasonStart >= 1 && *f.daysToSeasonStart <= kEarthRuleDays) {
    s.insert(Spirit::TuWangYongShi);
    if (kMuCangEarthRule.contains(br)) s.insert(Spirit::MuCang);
  }
  // 卷六 四离: 二分二至前一日; 四绝: 四立前一日.
  if (f.daysToMidSeason == 1) s.insert(Spirit::SiLi);
  if (f.daysToSeasonStart == 1) s.insert(Spirit::SiJue);
  // 卷九 气往亡, counted from each sectional term: 小寒后三十日 may fall in the next month.
  if (f.daysSinceSectional == kQiWangWangDays[f.month] ||
      f.daysSincePreviousSectional == kQiWangWangDays[f.month.next(-1)])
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
