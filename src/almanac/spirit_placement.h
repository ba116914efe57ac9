// The day's spirits (神煞), placed by the rules of 钦定协纪辨方书 (卷四–卷七).
//
// factsOf(day) gathers what the rules look at (the year, month and day
// pillars, how far the day lies from the terms, the lunar date); spiritsOn()
// applies the book's tables to those facts and returns the set of spirits
// present. The order of `Spirit` is the order of the printed lists:
// auspicious spirits first, then inauspicious ones, each block in the order
// of 卷十's table of contents, with a spirit's other names right after it;
// where the book leaves the printed order open, as the printed almanacs have
// it: 天罡 河魁 before 死神 (as 卷四 names the 平 day), 血支 after 天吏, 天狗
// after 厌对, and the meetings of the two 建 (卷四 阴阳大会 … 绝阳) after the
// 黄道黑道 spirits.
//
// Some members are not printed in the lists but still carry 宜忌 in 卷十: the
// twelve 建除 officers and the 宝义制专伐 days (the day header shows them),
// and 土王用事. `SpiritInfo::listed` tells them apart.
//
// The lists are those of a perpetual almanac (万年书): the 12 × 60 grid of the
// month tables and the spirits the month preambles name by the date. What
// 卷十 leaves to 临时选用 because the month tables and the 万年书 cannot carry
// it (无禄日 按: 月表与万年书俱不论无禄日; 反支: 以下诸日皆每年不同亦月表万年书
// 所不能载: 反支, 上朔, 晦日, …) is not placed.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "almanac/calendar.h"
#include "almanac/cycle.h"

namespace mirvel::almanac {

enum class Spirit : std::uint8_t {
  // ---- auspicious (卷十 所宜) ----
  TianDe,      // 天德
  YueDe,       // 月德
  TianDeHe,    // 天德合
  YueDeHe,     // 月德合
  YueKong,     // 月空
  TianEn,      // 天恩
  TianShe,     // 天赦
  MuCang,      // 母仓
  TianYuan,    // 天愿
  YueEn,       // 月恩
  SiXiang,     // 四相
  ShiDe,       // 时德
  YangDe,      // 阳德
  YinDe,       // 阴德
  WangRi,      // 王日
  GuanRi,      // 官日
  ShouRi,      // 守日
  XiangRi,     // 相日
  MinRi,       // 民日
  SanHe,       // 三合
  LinRi,       // 临日
  YiMa,        // 驿马
  TianHou,     // 天后 (= 驿马)
  TianMa,      // 天马
  BingFu,      // 兵福 (= 建)
  JiQi,        // 吉期 (= 除)
  BingBao,     // 兵宝 (= 除)
  TianWu,      // 天巫 (= 满)
  FuDe,        // 福德 (= 满)
  ShiYin,      // 时阴 (= 定)
  TianXi,      // 天喜 (= 成)
  TianYi,      // 天医 (= 成)
  ShiYang,     // 时阳 (= 开)
  ShengQi,     // 生气 (= 开)
  BingJi,      // 兵吉
  LiuHe,       // 六合
  LiuYi,       // 六仪 (= 厌对)
  WuFu,        // 五富
  TianCang,    // 天仓
  BuJiang,     // 不将 (阴阳不将)
  YaoAn,       // 要安
  JingAn,      // 敬安
  YuYu,        // 玉宇
  JinTang,     // 金堂
  PuHu,        // 普护
  FuSheng,     // 福生
  ShengXin,    // 圣心
  YiHou,       // 益后
  XuShi,       // 续世
  JieShen,     // 解神
  ChuShen,     // 除神
  WuHe,        // 五合
  QingLong,    // 青龙
  MingTang,    // 明堂
  JinKui,      // 金匮
  BaoGuang,    // 宝光 (黄道 天德)
  YuTang,      // 玉堂
  SiMing,      // 司命
  MingFei,     // 鸣吠
  MingFeiDui,  // 鸣吠对
  // ---- inauspicious (卷十 所忌) ----
  YueJian,          // 月建
  XiaoShi,          // 小时 (= 月建)
  TuFu,             // 土府 (= 月建)
  YuePo,            // 月破
  DaHao,            // 大耗 (= 月破)
  TianGang,         // 天罡 (阳月平, 阴月收)
  HeKui,            // 河魁 (阳月收, 阴月平)
  SiShen,           // 死神 (= 平)
  JieSha,           // 劫煞
  ZaiSha,           // 灾煞
  TianHuo,          // 天火 (= 灾煞)
  YueSha,           // 月煞
  YueXu,            // 月虚 (= 月煞)
  YueXing,          // 月刑
  YueHai,           // 月害
  YueYan,           // 月厌
  DiHuo,            // 地火 (= 月厌)
  YanDui,           // 厌对
  ZhaoYao,          // 招摇 (= 厌对)
  TianGou,          // 天狗 (申月满日 戌)
  DaShi,            // 大时
  DaBai,            // 大败 (= 大时)
  XianChi,          // 咸池 (= 大时)
  YouHuo,           // 游祸
  TianLi,           // 天吏
  ZhiSi,            // 致死 (= 天吏)
  XueZhi,           // 血支 (= 闭)
  SiQi,             // 死气
  XiaoHao,          // 小耗
  TianZei,          // 天贼
  SiJi,             // 四击
  SiHao,            // 四耗
  SiFei,            // 四废
  SiJiAvoid,        // 四忌
  SiQiong,          // 四穷
  BaLong,           // 八龙
  QiNiao,           // 七鸟
  JiuHu,            // 九虎
  LiuShe,           // 六蛇
  WuXu,             // 五虚
  BaFeng,           // 八风
  WuMu,             // 五墓
  JiuKong,          // 九空
  JiuKan,           // 九坎
  JiuJiao,          // 九焦 (= 九坎)
  TuFuTally,        // 土符
  DiNang,           // 地囊
  BingJin,          // 兵禁
  DaSha,            // 大煞
  GuiJi,            // 归忌
  XueJi,            // 血忌
  WangWang,         // 往亡
  QiWangWang,       // 气往亡
  FuRi,             // 复日
  ChongRi,          // 重日
  WuLi,             // 五离
  BaZhuan,          // 八专
  ChuShuiLong,      // 触水龙
  TianXing,         // 天刑
  ZhuQue,           // 朱雀
  BaiHu,            // 白虎
  TianLao,          // 天牢
  YuanWu,           // 元武 (玄武)
  GouChen,          // 勾陈
  YinYangDaHui,     // 阴阳大会
  YinYangXiaoHui,   // 阴阳小会
  XingHen,          // 行狠
  LiaoLi,           // 了戾
  GuChen,           // 孤辰
  DanYin,           // 单阴
  ChunYin,          // 纯阴
  GuYang,           // 孤阳
  ChunYang,         // 纯阳
  SuiBo,            // 岁薄
  ZhuZhen,          // 逐阵
  YinYangJiaoPo,    // 阴阳交破
  YinYangJiChong,   // 阴阳击冲
  YangPoYinChong,   // 阳破阴冲
  YinDaoChongYang,  // 阴道冲阳
  YinWei,           // 阴位
  SanYin,           // 三阴
  YangCuo,          // 阳错
  YinCuo,           // 阴错
  YinYangJuCuo,     // 阴阳俱错
  JueYin,           // 绝阴
  JueYang,          // 绝阳
  SiLi,             // 四离
  SiJue,            // 四绝
  ChangXing,        // 长星
  DuanXing,         // 短星
  // ---- not printed in the lists; their 宜忌 still count ----
  Jian,           // 建日
  Chu,            // 除日
  Man,            // 满日
  Ping,           // 平日
  Ding,           // 定日
  Zhi,            // 执日
  Po,             // 破日
  Wei,            // 危日
  Cheng,          // 成日
  Shou,           // 收日
  Kai,            // 开日
  Bi,             // 闭日
  BaoDay,         // 宝日
  YiDay,          // 义日
  ZhiDay,         // 制日
  ZhuanDay,       // 专日
  FaDay,          // 伐日
  TuWangYongShi,  // 土王用事
};

inline constexpr std::size_t kSpiritCount = static_cast<std::size_t>(Spirit::TuWangYongShi) + 1;

enum class Nature : std::uint8_t { auspicious, inauspicious };

struct SpiritInfo {
  Spirit spirit;          // the enumerator the row describes
  std::string_view name;  // simplified characters, as printed
  Nature nature;
  bool listed;  // printed in the day's spirit lists
};

// Name and nature of every spirit, in the order of `Spirit` (卷十 宜忌, contents).
// clang-format off
inline constexpr std::array<SpiritInfo, kSpiritCount> kSpiritInfo{{
    {Spirit::TianDe, "天德", Nature::auspicious, true},
    {Spirit::YueDe, "月德", Nature::auspicious, true},
    {Spirit::TianDeHe, "天德合", Nature::auspicious, true},
    {Spirit::YueDeHe, "月德合", Nature::auspicious, true},
    {Spirit::YueKong, "月空", Nature::auspicious, true},
    {Spirit::TianEn, "天恩", Nature::auspicious, true},
    {Spirit::TianShe, "天赦", Nature::auspicious, true},
    {Spirit::MuCang, "母仓", Nature::auspicious, true},
    {Spirit::TianYuan, "天愿", Nature::auspicious, true},
    {Spirit::YueEn, "月恩", Nature::auspicious, true},
    {Spirit::SiXiang, "四相", Nature::auspicious, true},
    {Spirit::ShiDe, "时德", Nature::auspicious, true},
    {Spirit::YangDe, "阳德", Nature::auspicious, true},
    {Spirit::YinDe, "阴德", Nature::auspicious, true},
    {Spirit::WangRi, "王日", Nature::auspicious, true},
    {Spirit::GuanRi, "官日", Nature::auspicious, true},
    {Spirit::ShouRi, "守日", Nature::auspicious, true},
    {Spirit::XiangRi, "相日", Nature::auspicious, true},
    {Spirit::MinRi, "民日", Nature::auspicious, true},
    {Spirit::SanHe, "三合", Nature::auspicious, true},
    {Spirit::LinRi, "临日", Nature::auspicious, true},
    {Spirit::YiMa, "驿马", Nature::auspicious, true},
    {Spirit::TianHou, "天后", Nature::auspicious, true},
    {Spirit::TianMa, "天马", Nature::auspicious, true},
    {Spirit::BingFu, "兵福", Nature::auspicious, true},
    {Spirit::JiQi, "吉期", Nature::auspicious, true},
    {Spirit::BingBao, "兵宝", Nature::auspicious, true},
    {Spirit::TianWu, "天巫", Nature::auspicious, true},
    {Spirit::FuDe, "福德", Nature::auspicious, true},
    {Spirit::ShiYin, "时阴", Nature::auspicious, true},
    {Spirit::TianXi, "天喜", Nature::auspicious, true},
    {Spirit::TianYi, "天医", Nature::auspicious, true},
    {Spirit::ShiYang, "时阳", Nature::auspicious, true},
    {Spirit::ShengQi, "生气", Nature::auspicious, true},
    {Spirit::BingJi, "兵吉", Nature::auspicious, true},
    {Spirit::LiuHe, "六合", Nature::auspicious, true},
    {Spirit::LiuYi, "六仪", Nature::auspicious, true},
    {Spirit::WuFu, "五富", Nature::auspicious, true},
    {Spirit::TianCang, "天仓", Nature::auspicious, true},
    {Spirit::BuJiang, "不将", Nature::auspicious, true},
    {Spirit::YaoAn, "要安", Nature::auspicious, true},
    {Spirit::JingAn, "敬安", Nature::auspicious, true},
    {Spirit::YuYu, "玉宇", Nature::auspicious, true},
    {Spirit::JinTang, "金堂", Nature::auspicious, true},
    {Spirit::PuHu, "普护", Nature::auspicious, true},
    {Spirit::FuSheng, "福生", Nature::auspicious, true},
    {Spirit::ShengXin, "圣心", Nature::auspicious, true},
    {Spirit::YiHou, "益后", Nature::auspicious, true},
    {Spirit::XuShi, "续世", Nature::auspicious, true},
    {Spirit::JieShen, "解神", Nature::auspicious, true},
    {Spirit::ChuShen, "除神", Nature::auspicious, true},
    {Spirit::WuHe, "五合", Nature::auspicious, true},
    {Spirit::QingLong, "青龙", Nature::auspicious, true},
    {Spirit::MingTang, "明堂", Nature::auspicious, true},
    {Spirit::JinKui, "金匮", Nature::auspicious, true},
    {Spirit::BaoGuang, "宝光", Nature::auspicious, true},
    {Spirit::YuTang, "玉堂", Nature::auspicious, true},
    {Spirit::SiMing, "司命", Nature::auspicious, true},
    {Spirit::MingFei, "鸣吠", Nature::auspicious, true},
    {Spirit::MingFeiDui, "鸣吠对", Nature::auspicious, true},
    {Spirit::YueJian, "月建", Nature::inauspicious, true},
    {Spirit::XiaoShi, "小时", Nature::inauspicious, true},
    {Spirit::TuFu, "土府", Nature::inauspicious, true},
    {Spirit::YuePo, "月破", Nature::inauspicious, true},
    {Spirit::DaHao, "大耗", Nature::inauspicious, true},
    {Spirit::TianGang, "天罡", Nature::inauspicious, true},
    {Spirit::HeKui, "河魁", Nature::inauspicious, true},
    {Spirit::SiShen, "死神", Nature::inauspicious, true},
    {Spirit::JieSha, "劫煞", Nature::inauspicious, true},
    {Spirit::ZaiSha, "灾煞", Nature::inauspicious, true},
    {Spirit::TianHuo, "天火", Nature::inauspicious, true},
    {Spirit::YueSha, "月煞", Nature::inauspicious, true},
    {Spirit::YueXu, "月虚", Nature::inauspicious, true},
    {Spirit::YueXing, "月刑", Nature::inauspicious, true},
    {Spirit::YueHai, "月害", Nature::inauspicious, true},
    {Spirit::YueYan, "月厌", Nature::inauspicious, true},
    {Spirit::DiHuo, "地火", Nature::inauspicious, true},
    {Spirit::YanDui, "厌对", Nature::inauspicious, true},
    {Spirit::ZhaoYao, "招摇", Nature::inauspicious, true},
    {Spirit::TianGou, "天狗", Nature::inauspicious, true},
    {Spirit::DaShi, "大时", Nature::inauspicious, true},
    {Spirit::DaBai, "大败", Nature::inauspicious, true},
    {Spirit::XianChi, "咸池", Nature::inauspicious, true},
    {Spirit::YouHuo, "游祸", Nature::inauspicious, true},
    {Spirit::TianLi, "天吏", Nature::inauspicious, true},
    {Spirit::ZhiSi, "致死", Nature::inauspicious, true},
    {Spirit::XueZhi, "血支", Nature::inauspicious, true},
    {Spirit::SiQi, "死气", Nature::inauspicious, true},
    {Spirit::XiaoHao, "小耗", Nature::inauspicious, true},
    {Spirit::TianZei, "天贼", Nature::inauspicious, true},
    {Spirit::SiJi, "四击", Nature::inauspicious, true},
    {Spirit::SiHao, "四耗", Nature::inauspicious, true},
    {Spirit::SiFei, "四废", Nature::inauspicious, true},
    {Spirit::SiJiAvoid, "四忌", Nature::inauspicious, true},
    {Spirit::SiQiong, "四穷", Nature::inauspicious, true},
    {Spirit::BaLong, "八龙", Nature::inauspicious, true},
    {Spirit::QiNiao, "七鸟", Nature::inauspicious, true},
    {Spirit::JiuHu, "九虎", Nature::inauspicious, true},
    {Spirit::LiuShe, "六蛇", Nature::inauspicious, true},
    {Spirit::WuXu, "五虚", Nature::inauspicious, true},
    {Spirit::BaFeng, "八风", Nature::inauspicious, true},
    {Spirit::WuMu, "五墓", Nature::inauspicious, true},
    {Spirit::JiuKong, "九空", Nature::inauspicious, true},
    {Spirit::JiuKan, "九坎", Nature::inauspicious, true},
    {Spirit::JiuJiao, "九焦", Nature::inauspicious, true},
    {Spirit::TuFuTally, "土符", Nature::inauspicious, true},
    {Spirit::DiNang, "地囊", Nature::inauspicious, true},
    {Spirit::BingJin, "兵禁", Nature::inauspicious, true},
    {Spirit::DaSha, "大煞", Nature::inauspicious, true},
    {Spirit::GuiJi, "归忌", Nature::inauspicious, true},
    {Spirit::XueJi, "血忌", Nature::inauspicious, true},
    {Spirit::WangWang, "往亡", Nature::inauspicious, true},
    {Spirit::QiWangWang, "气往亡", Nature::inauspicious, true},
    {Spirit::FuRi, "复日", Nature::inauspicious, true},
    {Spirit::ChongRi, "重日", Nature::inauspicious, true},
    {Spirit::WuLi, "五离", Nature::inauspicious, true},
    {Spirit::BaZhuan, "八专", Nature::inauspicious, true},
    {Spirit::ChuShuiLong, "触水龙", Nature::inauspicious, true},
    {Spirit::TianXing, "天刑", Nature::inauspicious, true},
    {Spirit::ZhuQue, "朱雀", Nature::inauspicious, true},
    {Spirit::BaiHu, "白虎", Nature::inauspicious, true},
    {Spirit::TianLao, "天牢", Nature::inauspicious, true},
    {Spirit::YuanWu, "元武", Nature::inauspicious, true},
    {Spirit::GouChen, "勾陈", Nature::inauspicious, true},
    {Spirit::YinYangDaHui, "阴阳大会", Nature::inauspicious, true},
    {Spirit::YinYangXiaoHui, "阴阳小会", Nature::inauspicious, true},
    {Spirit::XingHen, "行狠", Nature::inauspicious, true},
    {Spirit::LiaoLi, "了戾", Nature::inauspicious, true},
    {Spirit::GuChen, "孤辰", Nature::inauspicious, true},
    {Spirit::DanYin, "单阴", Nature::inauspicious, true},
    {Spirit::ChunYin, "纯阴", Nature::inauspicious, true},
    {Spirit::GuYang, "孤阳", Nature::inauspicious, true},
    {Spirit::ChunYang, "纯阳", Nature::inauspicious, true},
    {Spirit::SuiBo, "岁薄", Nature::inauspicious, true},
    {Spirit::ZhuZhen, "逐阵", Nature::inauspicious, true},
    {Spirit::YinYangJiaoPo, "阴阳交破", Nature::inauspicious, true},
    {Spirit::YinYangJiChong, "阴阳击冲", Nature::inauspicious, true},
    {Spirit::YangPoYinChong, "阳破阴冲", Nature::inauspicious, true},
    {Spirit::YinDaoChongYang, "阴道冲阳", Nature::inauspicious, true},
    {Spirit::YinWei, "阴位", Nature::inauspicious, true},
    {Spirit::SanYin, "三阴", Nature::inauspicious, true},
    {Spirit::YangCuo, "阳错", Nature::inauspicious, true},
    {Spirit::YinCuo, "阴错", Nature::inauspicious, true},
    {Spirit::YinYangJuCuo, "阴阳俱错", Nature::inauspicious, true},
    {Spirit::JueYin, "绝阴", Nature::inauspicious, true},
    {Spirit::JueYang, "绝阳", Nature::inauspicious, true},
    {Spirit::SiLi, "四离", Nature::inauspicious, true},
    {Spirit::SiJue, "四绝", Nature::inauspicious, true},
    {Spirit::ChangXing, "长星", Nature::inauspicious, true},
    {Spirit::DuanXing, "短星", Nature::inauspicious, true},
    {Spirit::Jian, "建日", Nature::inauspicious, false},
    {Spirit::Chu, "除日", Nature::auspicious, false},
    {Spirit::Man, "满日", Nature::inauspicious, false},
    {Spirit::Ping, "平日", Nature::inauspicious, false},
    {Spirit::Ding, "定日", Nature::auspicious, false},
    {Spirit::Zhi, "执日", Nature::auspicious, false},
    {Spirit::Po, "破日", Nature::inauspicious, false},
    {Spirit::Wei, "危日", Nature::auspicious, false},
    {Spirit::Cheng, "成日", Nature::auspicious, false},
    {Spirit::Shou, "收日", Nature::inauspicious, false},
    {Spirit::Kai, "开日", Nature::auspicious, false},
    {Spirit::Bi, "闭日", Nature::inauspicious, false},
    {Spirit::BaoDay, "宝日", Nature::auspicious, false},
    {Spirit::YiDay, "义日", Nature::auspicious, false},
    {Spirit::ZhiDay, "制日", Nature::auspicious, false},
    {Spirit::ZhuanDay, "专日", Nature::inauspicious, false},
    {Spirit::FaDay, "伐日", Nature::inauspicious, false},
    {Spirit::TuWangYongShi, "土王用事", Nature::inauspicious, false},
}};
// clang-format on
// Row i describes the spirit of index i, so two rows swapped stop the build.
static_assert([] {
  for (std::size_t i = 0; i < kSpiritInfo.size(); ++i)
    if (static_cast<std::size_t>(kSpiritInfo[i].spirit) != i) return false;
  return true;
}());

constexpr const SpiritInfo& infoOf(Spirit s) { return kSpiritInfo[static_cast<std::size_t>(s)]; }

// A set of spirits, usable in constant expressions (the book's tables) and
// per day alike; iteration runs in the order of `Spirit`.
class SpiritSet {
 public:
  static constexpr std::size_t kWords = (kSpiritCount + 63) / 64;

  constexpr SpiritSet() = default;
  constexpr SpiritSet(std::initializer_list<Spirit> spirits) {
    for (Spirit s : spirits) insert(s);
  }

  constexpr void insert(Spirit s) { words_[word(s)] |= bit(s); }
  constexpr void erase(Spirit s) { words_[word(s)] &= ~bit(s); }
  constexpr bool contains(Spirit s) const { return (words_[word(s)] & bit(s)) != 0; }
  constexpr std::size_t size() const {
    std::size_t n = 0;
    for (std::uint64_t w : words_) n += static_cast<std::size_t>(std::popcount(w));
    return n;
  }
  constexpr bool empty() const {
    for (std::uint64_t w : words_)
      if (w != 0) return false;
    return true;
  }
  // Whether the two sets share a member.
  constexpr bool meets(const SpiritSet& o) const { return !(*this & o).empty(); }
  // Whether every member of `o` is in this set.
  constexpr bool holds(const SpiritSet& o) const { return (*this & o) == o; }

  constexpr SpiritSet operator|(const SpiritSet& o) const {
    SpiritSet r;
    for (std::size_t i = 0; i < kWords; ++i) r.words_[i] = words_[i] | o.words_[i];
    return r;
  }
  constexpr SpiritSet operator&(const SpiritSet& o) const {
    SpiritSet r;
    for (std::size_t i = 0; i < kWords; ++i) r.words_[i] = words_[i] & o.words_[i];
    return r;
  }
  // The members of this set that are not in `o`.
  constexpr SpiritSet operator-(const SpiritSet& o) const {
    SpiritSet r;
    for (std::size_t i = 0; i < kWords; ++i) r.words_[i] = words_[i] & ~o.words_[i];
    return r;
  }
  friend constexpr bool operator==(const SpiritSet&, const SpiritSet&) = default;

  // Calls f(Spirit) for each member, in the order of `Spirit`.
  template <class F>
  constexpr void forEach(F&& f) const {
    for (std::size_t w = 0; w < kWords; ++w) {
      for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        f(static_cast<Spirit>(64 * w + static_cast<std::size_t>(std::countr_zero(bits))));
    }
  }
  constexpr const std::array<std::uint64_t, kWords>& words() const { return words_; }

 private:
  static constexpr std::size_t word(Spirit s) { return static_cast<std::size_t>(s) / 64; }
  static constexpr std::uint64_t bit(Spirit s) {
    return std::uint64_t{1} << (static_cast<std::size_t>(s) % 64);
  }
  std::array<std::uint64_t, kWords> words_{};
};

// A 卷 of 钦定协纪辨方书, by its number: where a rule of placement or a row of
// 同位异名 stands (卷四 义例二 … 卷七 义例五, 卷九 立成, 卷十 宜忌).
// clang-format off
enum class Volume : std::uint8_t { one = 1, two, three, four, five, six, seven, eight, nine, ten, eleven };
// clang-format on

// 同位异名: the other names of one position. Wherever the head of a row is
// placed, its other names are placed with it; some only in 阳 months (子寅辰午申
// 戌) or only in 阴 months. 天狗 (满日 in the 申 month alone) is placed apart.
struct SamePosition {
  Spirit head;
  SpiritSet others;        // in every month
  SpiritSet inYangMonths;  // in 阳 months only
  SpiritSet inYinMonths;   // in 阴 months only
  Volume where;            // the 卷 that names them
};

// clang-format off
inline constexpr auto kSamePosition = std::to_array<SamePosition>({
    // 卷四 建除同位异名 (枝德 and 官符 the book drops)
    {Spirit::Jian,   {Spirit::YueJian, Spirit::XiaoShi, Spirit::TuFu, Spirit::BingFu}, {}, {}, Volume::four},
    {Spirit::Chu,    {Spirit::JiQi, Spirit::BingBao},   {}, {}, Volume::four},
    {Spirit::Man,    {Spirit::TianWu, Spirit::FuDe},    {}, {}, Volume::four},
    {Spirit::Ping,   {Spirit::SiShen}, {Spirit::TianGang}, {Spirit::HeKui}, Volume::four},
    {Spirit::Ding,   {Spirit::ShiYin, Spirit::SiQi},    {}, {}, Volume::four},
    {Spirit::Zhi,    {Spirit::XiaoHao},                 {}, {}, Volume::four},
    {Spirit::Po,     {Spirit::YuePo, Spirit::DaHao},    {}, {}, Volume::four},
    {Spirit::Cheng,  {Spirit::TianXi, Spirit::TianYi},  {}, {}, Volume::four},
    {Spirit::Shou,   {},               {Spirit::HeKui},    {Spirit::TianGang}, Volume::four},
    {Spirit::Kai,    {Spirit::ShiYang, Spirit::ShengQi}, {}, {}, Volume::four},
    {Spirit::Bi,     {Spirit::XueZhi},                  {}, {}, Volume::four},
    // 卷四 月厌 (地火), 厌对 (招摇, 六仪)
    {Spirit::YueYan, {Spirit::DiHuo},                   {}, {}, Volume::four},
    {Spirit::YanDui, {Spirit::ZhaoYao, Spirit::LiuYi},  {}, {}, Volume::four},
    // 卷五 九坎 九焦, 五离 除神
    {Spirit::JiuKan, {Spirit::JiuJiao},                 {}, {}, Volume::five},
    {Spirit::WuLi,   {Spirit::ChuShen},                 {}, {}, Volume::five},
    // 卷六 驿马 (天后), 灾煞 (天火), 月煞 (月虚), 大时 (大败 咸池), 天吏 (致死), 续世 (血忌)
    {Spirit::YiMa,   {Spirit::TianHou},                 {}, {}, Volume::six},
    {Spirit::ZaiSha, {Spirit::TianHuo},                 {}, {}, Volume::six},
    {Spirit::YueSha, {Spirit::YueXu},                   {}, {}, Volume::six},
    {Spirit::DaShi,  {Spirit::DaBai, Spirit::XianChi},  {}, {}, Volume::six},
    {Spirit::TianLi, {Spirit::ZhiSi},                   {}, {}, Volume::six},
    {Spirit::XuShi,  {Spirit::XueJi},                   {}, {}, Volume::six},
});
// clang-format on

// No spirit heads a row and is another's other name, or is named in two rows
// (天罡 and 河魁 aside, named by 平 and 收 in months of opposite polarity).
static_assert([] {
  SpiritSet heads;
  SpiritSet always;
  for (const SamePosition& row : kSamePosition) {
    if (heads.contains(row.head) || always.contains(row.head) || always.meets(row.others))
      return false;
    heads.insert(row.head);
    always = always | row.others;
  }
  return !always.meets(heads);
}());

// Every spirit kSamePosition names, as a head or as another name.
inline constexpr SpiritSet kNamedInSamePosition = [] {
  SpiritSet out;
  for (const SamePosition& row : kSamePosition)
    out = out | SpiritSet{row.head} | row.others | row.inYangMonths | row.inYinMonths;
  return out;
}();

// The names that share the position of `name` in every month: the rest of its
// row, less the row's head when `name` is one of the others (月建 and 月破 are
// named apart from the 建 and 破 days whose positions they share).
constexpr SpiritSet samePositionOthers(Spirit name) {
  for (const SamePosition& row : kSamePosition) {
    if (row.head == name) return row.others;
    if (row.others.contains(name)) return row.others - SpiritSet{name};
  }
  return {};
}

// What the placement rules of a day look at. A distance to a term outside the
// supported years is none (std::nullopt).
struct DayFacts {
  StemBranch year;             // the year pillar (changes on 立春)
  Branch month;                // 月建: the branch of the almanac month
  StemBranch day;              // the day pillar
  int daysSinceSectional = 0;  // days since the month's sectional term (0 on the term's day)
  // days since the sectional term of the month before
  std::optional<int> daysSincePreviousSectional = 0;
  // days until the next 四立 (立春 立夏 立秋 立冬); 1 = the next day
  std::optional<int> daysToSeasonStart = 0;
  // days until the next 二分二至 (春分 夏至 秋分 冬至); 1 = the next day
  std::optional<int> daysToMidSeason = 0;
  LunarDate lunar;  // the lunar date
};

// The facts of a civil day. Throws std::out_of_range outside the supported years.
DayFacts factsOf(Day day);

// The spirits present on a day with these facts.
SpiritSet spiritsOn(const DayFacts& facts);

// Names of the printed members of a set, in order, one category at a time.
std::string spiritNames(const SpiritSet& set, Nature nature);

}  // namespace mirvel::almanac
