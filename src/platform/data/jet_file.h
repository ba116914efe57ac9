// A reader of the part of the Jet 4.0 (Access 2000) file format the almanac
// needs: the header page, the catalog (MSysObjects), table definitions, the
// data pages of a table with their row offset tables and usage maps, the NULL
// mask, text (UCS-2 and Jet's compressed form) and memo values, inline or on
// long-value pages.
//
// The reader works on the whole file held in memory and trusts none of it:
// every page number, offset, length and count is checked against the file
// before it is used, every walk from page to page is bounded by the number of
// pages, and nothing is allocated by a count the file claims beyond what the
// file can hold. Bytes that do not bear the format out throw Damaged; a file
// of a kind this reader does not read (another Jet version, an encrypted one,
// one without a catalog) throws Unreadable. Neither names the file: the caller
// does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mirvel::platform::jet {

inline constexpr std::size_t kPageSize = 4096;

// An allocator that leaves new elements uninitialised: a file's bytes are read
// over them at once, and zeroing tens of megabytes first would only cost time.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// The bytes of a whole file.
using Buffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

// The bytes contradict the format; what() says where.
class Damaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file this reader does not read; what() says why in plain words.
class Unreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ColumnType : std::uint8_t {
  boolean = 0x01,
  byte = 0x02,
  integer = 0x03,
  longInteger = 0x04,
  currency = 0x05,
  single = 0x06,
  doubleFloat = 0x07,
  dateTime = 0x08,
  binary = 0x09,
  text = 0x0A,
  ole = 0x0B,
  memo = 0x0C,
  guid = 0x0F,
  numeric = 0x10,
};

// The name Access gives a column type ("Date/Time"), or "type 0x.." for another code.
std::string TypeName(ColumnType type);

struct Column {
  std::string name;  // UTF-8
  ColumnType type{};
  std::uint16_t number = 0;       // its bit in the NULL mask
  std::uint16_t varIndex = 0;     // its slot among the variable columns
  std::uint16_t fixedOffset = 0;  // its place in the fixed area
  std::uint16_t length = 0;       // its size in bytes when fixed
  bool fixed = false;
};

struct TableDef {
  std::string name;
  std::uint32_t page = 0;  // of its definition
  std::uint32_t rowCount = 0;
  std::uint16_t varColumnCount = 0;
  std::uint32_t usedPages = 0;  // the pointer (page << 8 | row) to its usage map
  std::vector<Column> columns;
};

// Where a row is listed: a data page of its table and a slot of its offset table.
struct RowPlace {
  std::uint32_t page = 0;
  std::uint16_t slot = 0;
  friend bool operator==(const RowPlace&, const RowPlace&) = default;
};

// The bytes of one row, within the file's bytes.
struct RowView {
  std::span<const std::uint8_t> bytes;
};

using Value = std::optional<std::string>;  // UTF-8 text; std::nullopt is NULL

class File {
 public:
  // Checks the header page and reads the catalog. The bytes are the whole file.
  explicit File(Buffer bytes);

  std::uint32_t PageCount() const { return pageCount_; }

  // The definition page of the table `name` (ASCII case ignored), if the
  // catalog lists one.
  std::optional<std::uint32_t> FindTable(std::string_view name) const;
  // The names of the catalog's tables, system tables included, in its order.
  std::vector<std::string> TableNames() const;

  TableDef ReadTableDef(std::uint32_t page, std::string_view name) const;

  // How many rows the data pages of `table` list, deleted ones included: as
  // many rows as the file can hold for it, whatever its definition claims.
  std::size_t RowSlots(const TableDef& table) const;

  // Calls `visit` for every row of `table` in table order: its data pages in
  // the order of its usage map, each page's rows in slot order, deleted rows
  // left out and moved rows read where they were moved to.
  void ScanRows(const TableDef& table,
                const std::function<void(RowPlace, const RowView&)>& visit) const;

  // The row listed at `place`, read again: the page must still be a data page
  // of `table` and the slot a row; std::nullopt when it is not.
  std::optional<RowView> RowAt(const TableDef& table, RowPlace place) const;

  // The value of column `column` of `table` in `row`, as text.
  //
  // Memo and OLE values on long-value pages are charged to `budget`, in
  // bytes, which a reader of many values keeps across them: in a whole file
  // each long value belongs to one row, so reading every value of a table
  // never reads more long-value bytes than the file holds, and rows that share
  // one long value many times over (which would read it again for each) are
  // damage. The overload without a budget gives each call the file's size.
  Value ValueOf(const TableDef& table, const RowView& row, std::size_t column,
                std::size_t& budget) const;
  Value ValueOf(const TableDef& table, const RowView& row, std::size_t column) const;
  // A budget of long-value bytes for reading many values: the file's size.
  std::size_t LongValueBudget() const { return bytes_.size(); }

 private:
  struct TableEntry {
    std::string name;
    std::uint32_t page;
  };

  std::span<const std::uint8_t> Page(std::uint32_t page) const;
  bool IsDataPageOf(std::span<const std::uint8_t> page, std::uint32_t tdefPage) const;
  std::vector<std::uint32_t> UsedPages(const TableDef& table) const;
  std::optional<RowView> LiveRow(const TableDef& table, std::span<const std::uint8_t> page,
                                 std::uint32_t pageNumber, std::uint16_t slot) const;
  std::optional<std::span<const std::uint8_t>> FieldBytes(const TableDef& table, const RowView& row,
                                                          const Column& column) const;
  std::string MemoBytes(const TableDef& table, const Column& column,
                        std::span<const std::uint8_t> field, std::size_t& budget) const;
  std::span<const std::uint8_t> LongValueRow(std::uint32_t pointer) const;
  void ReadCatalog();

  Buffer bytes_;
  std::uint32_t pageCount_ = 0;
  std::vector<TableEntry> tables_;
};

// Jet text as UTF-8: UCS-2 little-endian, or the compressed form that starts
// with FF FE. Throws Damaged for an odd number of UCS-2 bytes.
std::string TextOf(std::span<const std::uint8_t> bytes);

}  // namespace mirvel::platform::jet
