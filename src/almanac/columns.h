// The eleven columns of a day's entry: one schema for the engine, the
// generator that writes them into the table hdrl, the store that reads them
// back and the window that shows them.
//
// kColumns holds each column's key (the column's name in hdrl) and label (its
// caption) in the order of the table. The store reads the columns in
// kReadOrder, so that a missing column's message names the first one missing,
// and shows them in kShowOrder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirvel::almanac {

// The columns, in the order of the table hdrl.
enum class Column : std::uint8_t { gn, nn, wuhang, cong, tszf, suici, pzbj, xsyq, jsyq, yi, ji };

inline constexpr std::size_t kColumnCount = 11;

struct ColumnInfo {
  Column column;
  std::string_view key;    // the column's name in hdrl
  std::string_view label;  // its caption
};

// clang-format off
inline constexpr std::array<ColumnInfo, kColumnCount> kColumns{{
    {Column::gn,     "gn",     "公历"},
    {Column::nn,     "nn",     "农历"},
    {Column::wuhang, "wuhang", "五行"},
    {Column::cong,   "cong",   "冲煞"},
    {Column::tszf,   "tszf",   "胎神占方"},
    {Column::suici,  "suici",  "岁次"},
    {Column::pzbj,   "pzbj",   "彭祖百忌"},
    {Column::xsyq,   "xsyq",   "凶神宜忌"},
    {Column::jsyq,   "jsyq",   "吉神宜趋"},
    {Column::yi,     "yi",     "宜"},
    {Column::ji,     "ji",     "忌"},
}};
// clang-format on

constexpr std::size_t indexOf(Column c) { return static_cast<std::size_t>(c); }

// Row i describes the column of index i.
static_assert([] {
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    if (indexOf(kColumns[i].column) != i) return false;
  return true;
}());

constexpr const ColumnInfo& infoOf(Column c) { return kColumns[indexOf(c)]; }
constexpr std::string_view keyOf(Column c) { return infoOf(c).key; }
constexpr std::string_view labelOf(Column c) { return infoOf(c).label; }

// The seven columns that follow from the calendar alone, gn … pzbj, come first.
inline constexpr std::size_t kFixedColumnCount = 7;

// The order in which the store reads a row's columns.
inline constexpr std::array<Column, kColumnCount> kReadOrder{
    Column::cong,  Column::tszf, Column::jsyq, Column::xsyq, Column::pzbj, Column::wuhang,
    Column::suici, Column::gn,   Column::nn,   Column::yi,   Column::ji};

// The order in which the window's boxes are filled.
inline constexpr std::array<Column, kColumnCount> kShowOrder{
    Column::jsyq, Column::xsyq, Column::pzbj, Column::tszf, Column::suici, Column::wuhang,
    Column::cong, Column::gn,   Column::nn,   Column::yi,   Column::ji};

// Each order names every column once.
constexpr bool namesEveryColumnOnce(const std::array<Column, kColumnCount>& order) {
  std::array<bool, kColumnCount> seen{};
  for (Column c : order) {
    if (seen[indexOf(c)]) return false;
    seen[indexOf(c)] = true;
  }
  return true;
}
static_assert(namesEveryColumnOnce(kReadOrder));
static_assert(namesEveryColumnOnce(kShowOrder));

// The value of column `c` in a row with one member per column, named by its
// key (DayEntry, the store's TDayEntry).
template <class Row>
constexpr auto& valueOf(Row& row, Column c) {
  switch (c) {
    case Column::gn: return row.gn;
    case Column::nn: return row.nn;
    case Column::wuhang: return row.wuhang;
    case Column::cong: return row.cong;
    case Column::tszf: return row.tszf;
    case Column::suici: return row.suici;
    case Column::pzbj: return row.pzbj;
    case Column::xsyq: return row.xsyq;
    case Column::jsyq: return row.jsyq;
    case Column::yi: return row.yi;
    case Column::ji: break;
  }
  return row.ji;
}

}  // namespace mirvel::almanac
