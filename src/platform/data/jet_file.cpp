#include "platform/data/jet_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mirvel::platform::jet {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Page types, the first byte of every page.
constexpr std::uint8_t kHeaderPage = 0x00;
constexpr std::uint8_t kDataPage = 0x01;
constexpr std::uint8_t kTableDefinitionPage = 0x02;
constexpr std::uint8_t kUsageMapPage = 0x05;

// A data page: its type, a constant, its free space, the page of its table's
// definition (or "LVAL" on a long-value page), a write stamp, its row count,
// then one 16-bit offset per row.
constexpr std::size_t kOwnerAt = 4;
constexpr std::size_t kRowCountAt = 12;
constexpr std::size_t kRowOffsetsAt = 14;
constexpr std::uint16_t kDeletedRow = 0x8000;
constexpr std::uint16_t kMovedRow = 0x4000;  // the row holds a pointer to where it lives
constexpr std::uint16_t kRowOffsetMask = 0x1FFF;

// A table definition.
constexpr std::size_t kNextDefinitionPageAt = 4;
constexpr std::size_t kRowsAt = 0x10;
constexpr std::size_t kVarColumnsAt = 0x2B;
constexpr std::size_t kColumnsAt = 0x2D;
constexpr std::size_t kRealIndexesAt = 0x33;
constexpr std::size_t kUsedPagesAt = 0x37;
constexpr std::size_t kDefinitionBodyAt = 0x3F;
constexpr std::size_t kRealIndexSize = 12;
constexpr std::size_t kColumnBlockSize = 25;
constexpr std::uint8_t kFixedColumnFlag = 0x01;

// A memo or OLE value in a row: its length and kind, then where it lives.
constexpr std::size_t kLongValueHeader = 12;
constexpr std::uint32_t kLongValueLengthMask = 0x3FFFFFFF;
constexpr std::uint32_t kInlineLongValue = 0x80000000;
constexpr std::uint32_t kSingleLongValuePage = 0x40000000;

// A usage map kept in a row: type 0 holds the bitmap, type 1 lists pages of bitmaps.
constexpr std::size_t kBitsPerMapPage = (kPageSize - 4) * 8;

// The header page: the engine's name, the version, and an area masked with RC4.
constexpr std::string_view kJetSignature = "Standard Jet DB";
constexpr std::size_t kVersionAt = 0x14;
constexpr std::size_t kMaskedAt = 0x18;
constexpr std::size_t kMaskedLength = 128;
constexpr std::size_t kDatabaseKeyAt = 0x3E;
constexpr std::array<std::uint8_t, 4> kHeaderMaskKey = {0xC7, 0xDA, 0x39, 0x6B};

[[noreturn]] void Fail(const std::string& what) { throw Damaged(what); }

std::uint8_t U8(Bytes b, std::size_t at, const char* what) {
  if (at >= b.size()) Fail(std::string(what) + " lies outside its page");
  return b[at];
}
std::uint16_t U16(Bytes b, std::size_t at, const char* what) {
  if (at > b.size() || b.size() - at < 2) Fail(std::string(what) + " lies outside its page");
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(Bytes b, std::size_t at, const char* what) {
  if (at > b.size() || b.size() - at < 4) Fail(std::string(what) + " lies outside its page");
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
Bytes Slice(Bytes b, std::size_t at, std::size_t length, const char* what) {
  if (at > b.size() || b.size() - at < length) Fail(std::string(what) + " lies outside its page");
  return b.subspan(at, length);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 code units to UTF-8; a surrogate without its partner becomes U+FFFD.
class Utf16ToUtf8 {
 public:
  explicit Utf16ToUtf8(std::string& out) : out_(out) {}
  ~Utf16ToUtf8() { Flush(); }
  Utf16ToUtf8(const Utf16ToUtf8&) = delete;
  Utf16ToUtf8& operator=(const Utf16ToUtf8&) = delete;

  void Put(char16_t unit) {
    if (high_) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        AppendUtf8(out_, 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) +
                             (static_cast<char32_t>(unit) - 0xDC00));
        high_ = 0;
        return;
      }
      Flush();
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
      high_ = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
      AppendUtf8(out_, 0xFFFD);
    else if (unit < 0x80)
      out_ += static_cast<char>(unit);  // the common case, kept short
    else
      AppendUtf8(out_, unit);
  }
  void Flush() {
    if (high_) AppendUtf8(out_, 0xFFFD);
    high_ = 0;
  }

 private:
  std::string& out_;
  char16_t high_ = 0;
};

// RC4 over `data`, which is how the header page masks its settings.
void Rc4(std::span<std::uint8_t> data, const std::array<std::uint8_t, 4>& key) {
  std::array<std::uint8_t, 256> s{};
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[i % key.size()]);
    std::swap(s[i], s[j]);
  }
  std::uint8_t a = 0, b = 0;
  for (auto& byte : data) {
    a = static_cast<std::uint8_t>(a + 1);
    b = static_cast<std::uint8_t>(b + s[a]);
    std::swap(s[a], s[b]);
    byte = static_cast<std::uint8_t>(byte ^ s[static_cast<std::uint8_t>(s[a] + s[b])]);
  }
}

std::string Decimal(long long value) {
  std::array<char, 24> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

template <typename Float>
std::string Shortest(Float value) {
  std::array<char, 40> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

std::string Hex(Bytes bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

template <typename T>
T LittleEndian(Bytes bytes) {
  std::array<std::uint8_t, sizeof(T)> raw{};
  std::copy_n(bytes.begin(), sizeof(T), raw.begin());
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
  T value;
  std::memcpy(&value, raw.data(), sizeof(T));
  return value;
}

// A Jet date: days since 1899-12-30, the fraction the time of day (of the
// same sign as the days before 1899-12-30).
std::string DateTimeText(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return Shortest(value);
  const double wholeDays = std::trunc(value);
  auto seconds = static_cast<long long>(std::llround(std::fabs(value - wholeDays) * 86400.0));
  auto dayCount = static_cast<long long>(wholeDays);
  if (seconds >= 86400) {
    seconds -= 86400;
    dayCount += value < 0 ? -1 : 1;
  }
  using namespace std::chrono;
  const year_month_day date{sys_days{1899y / December / 30} + std::chrono::days{dayCount}};
  std::string out;
  auto two = [&](long long v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
  };
  out += Decimal(static_cast<int>(date.year()));
  out += '-';
  two(static_cast<unsigned>(date.month()));
  out += '-';
  two(static_cast<unsigned>(date.day()));
  out += ' ';
  two(seconds / 3600);
  out += ':';
  two(seconds / 60 % 60);
  out += ':';
  two(seconds % 60);
  return out;
}

}  // namespace

std::string TypeName(ColumnType type) {
  switch (type) {
    case ColumnType::boolean: return "Yes/No";
    case ColumnType::byte: return "Byte";
    case ColumnType::integer: return "Integer";
    case ColumnType::longInteger: return "Long Integer";
    case ColumnType::currency: return "Currency";
    case ColumnType::single: return "Single";
    case ColumnType::doubleFloat: return "Double";
    case ColumnType::dateTime: return "Date/Time";
    case ColumnType::binary: return "Binary";
    case ColumnType::text: return "Text";
    case ColumnType::ole: return "OLE Object";
    case ColumnType::memo: return "Memo";
    case ColumnType::guid: return "Replication ID";
    case ColumnType::numeric: return "Decimal";
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto code = static_cast<std::uint8_t>(type);
  return std::string("type 0x") + kDigits[code >> 4] + kDigits[code & 0xF];
}

std::string TextOf(Bytes bytes) {
  std::string out;
  out.reserve(bytes.size());
  Utf16ToUtf8 text(out);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    // Compressed: one byte a character; a zero byte switches between that and
    // two bytes a character.
    bool compressed = true;
    for (std::size_t i = 2; i < bytes.size();) {
      if (bytes[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        text.Put(bytes[i++]);
      } else {
        if (bytes.size() - i < 2) Fail("a compressed text value ends inside a character");
        text.Put(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        i += 2;
      }
    }
    return out;
  }
  if (bytes.size() % 2 != 0) Fail("a text value has an odd number of bytes");
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    text.Put(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  text.Flush();
  return out;
}

File::File(Buffer bytes) : bytes_(std::move(bytes)) {
  if (bytes_.size() < kPageSize || bytes_.size() % kPageSize != 0)
    Fail("its size, " + std::to_string(bytes_.size()) +
         " bytes, is not a whole number of 4096-byte pages");
  if (bytes_.size() / kPageSize > 0xFFFFFF)
    throw Unreadable("it has more pages than a Jet 4.0 database can have.");
  pageCount_ = static_cast<std::uint32_t>(bytes_.size() / kPageSize);

  const Bytes header = Page(0);
  if (header[0] != kHeaderPage) Fail("its first page is not a database header page");
  if (std::string_view(reinterpret_cast<const char*>(header.data()) + 4, kJetSignature.size()) !=
      kJetSignature)
    throw Unreadable("it is not a Jet database.");
  if (header[kVersionAt] != 1) throw Unreadable("it is not a Jet 4.0 (Access 2000) database.");
  std::array<std::uint8_t, kMaskedLength> masked{};
  std::copy_n(header.begin() + kMaskedAt, kMaskedLength, masked.begin());
  Rc4(masked, kHeaderMaskKey);
  if (U32(masked, kDatabaseKeyAt - kMaskedAt, "the database key") != 0)
    throw Unreadable("it is an encrypted Jet database, which this program cannot read.");
  ReadCatalog();
}

std::span<const std::uint8_t> File::Page(std::uint32_t page) const {
  if (page >= pageCount_)
    Fail("page " + std::to_string(page) + " is named but the file has " +
         std::to_string(pageCount_) + " pages");
  return Bytes(bytes_).subspan(std::size_t{page} * kPageSize, kPageSize);
}

bool File::IsDataPageOf(Bytes page, std::uint32_t tdefPage) const {
  return page[0] == kDataPage && U32(page, kOwnerAt, "a page's owner") == tdefPage;
}

// The catalog's definition is always page 2; its rows name every table by the
// page of its definition.
void File::ReadCatalog() {
  if (pageCount_ <= 2 || Page(2)[0] != kTableDefinitionPage)
    throw Unreadable(
        "the database has no catalog of tables (its system table MSysObjects cannot be read).");
  const TableDef catalog = ReadTableDef(2, "MSysObjects");
  std::size_t idAt = catalog.columns.size(), nameAt = idAt, typeAt = idAt;
  for (std::size_t i = 0; i < catalog.columns.size(); ++i) {
    const Column& c = catalog.columns[i];
    if (SameName(c.name, "Id") && c.type == ColumnType::longInteger) idAt = i;
    if (SameName(c.name, "Name") && c.type == ColumnType::text) nameAt = i;
    if (SameName(c.name, "Type") && c.type == ColumnType::integer) typeAt = i;
  }
  if (idAt == catalog.columns.size() || nameAt == catalog.columns.size() ||
      typeAt == catalog.columns.size())
    Fail("its catalog (MSysObjects) lacks the column Id, Name or Type");
  std::uint32_t rows = 0;
  ScanRows(catalog, [&](RowPlace, const RowView& row) {
    ++rows;
    const auto type = FieldBytes(catalog, row, catalog.columns[typeAt]);
    if (!type || U16(*type, 0, "an object's type") != 1) return;  // not a table
    const auto id = FieldBytes(catalog, row, catalog.columns[idAt]);
    const auto name = FieldBytes(catalog, row, catalog.columns[nameAt]);
    if (!id || !name) Fail("a table in its catalog has no name or no definition page");
    tables_.push_back({TextOf(*name), U32(*id, 0, "an object's id") & 0x00FFFFFF});
  });
  if (rows < catalog.rowCount)
    Fail("its catalog lists " + std::to_string(catalog.rowCount) + " objects but only " +
         std::to_string(rows) + " can be read");
}

std::optional<std::uint32_t> File::FindTable(std::string_view name) const {
  for (const auto& t : tables_)
    if (SameName(t.name, name)) return t.page;
  return std::nullopt;
}

std::vector<std::string> File::TableNames() const {
  std::vector<std::string> names;
  for (const auto& t : tables_) names.push_back(t.name);
  return names;
}

TableDef File::ReadTableDef(std::uint32_t page, std::string_view name) const {
  const std::string where = "the definition of table \"" + std::string(name) + "\"";
  // A definition may go on over further pages, each linked from the one before.
  std::vector<std::uint8_t> def;
  std::vector<bool> seen(pageCount_, false);
  for (std::uint32_t at = page;;) {
    const Bytes p = Page(at);
    if (p[0] != kTableDefinitionPage)
      Fail(where + " (page " + std::to_string(at) + ") is not a table definition page");
    if (seen[at]) Fail(where + " goes round in a circle of pages");
    seen[at] = true;
    def.insert(def.end(), p.begin() + (def.empty() ? 0 : 8), p.end());
    at = U32(p, kNextDefinitionPageAt, "a definition's next page");
    if (at == 0) break;
  }
  const Bytes d(def);

  TableDef table;
  table.name = std::string(name);
  table.page = page;
  table.rowCount = U32(d, kRowsAt, "a row count");
  table.varColumnCount = U16(d, kVarColumnsAt, "a column count");
  const std::uint16_t columnCount = U16(d, kColumnsAt, "a column count");
  const std::uint32_t realIndexes = U32(d, kRealIndexesAt, "an index count");
  table.usedPages = U32(d, kUsedPagesAt, "a usage map pointer");
  const std::uint64_t columnsAt = kDefinitionBodyAt + std::uint64_t{realIndexes} * kRealIndexSize;
  if (columnsAt + std::uint64_t{columnCount} * kColumnBlockSize > d.size())
    Fail(where + " counts more columns or indexes than it holds");
  table.columns.resize(columnCount);
  std::size_t at = static_cast<std::size_t>(columnsAt);
  for (auto& c : table.columns) {
    const Bytes block = d.subspan(at, kColumnBlockSize);
    c.type = static_cast<ColumnType>(block[0]);
    c.number = U16(block, 5, "a column number");
    c.varIndex = U16(block, 7, "a column slot");
    c.fixed = (block[15] & kFixedColumnFlag) != 0;
    c.fixedOffset = U16(block, 21, "a column offset");
    c.length = U16(block, 23, "a column length");
    at += kColumnBlockSize;
  }
  for (auto& c : table.columns) {
    const std::uint16_t length = U16(d, at, "a column name");
    c.name = TextOf(Slice(d, at + 2, length, "a column name"));
    at += 2 + std::size_t{length};
  }
  return table;
}

// The pages the table's usage map marks as its own, in page order.
std::vector<std::uint32_t> File::UsedPages(const TableDef& table) const {
  const std::string where = "the usage map of table \"" + table.name + "\"";
  const std::uint32_t mapPage = table.usedPages >> 8;
  const auto mapRow = static_cast<std::uint16_t>(table.usedPages & 0xFF);
  const Bytes page = Page(mapPage);
  if (page[0] != kDataPage) Fail(where + " is not on a data page");
  const auto row = LiveRow(table, page, mapPage, mapRow);
  if (!row) Fail(where + " is a deleted row");
  const Bytes map = row->bytes;

  std::vector<std::uint32_t> pages;
  auto mark = [&](Bytes bits, std::uint64_t first) {
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (bits[i] == 0) continue;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if (!(bits[i] & (1u << bit))) continue;
        const std::uint64_t p = first + i * 8 + bit;
        if (p >= pageCount_)
          Fail(where + " names page " + std::to_string(p) + " but the file has " +
               std::to_string(pageCount_) + " pages");
        pages.push_back(static_cast<std::uint32_t>(p));
      }
    }
  };
  switch (U8(map, 0, "a usage map")) {
    case 0:  // the bitmap itself, from a first page on
      mark(Slice(map, 5, map.size() - std::min<std::size_t>(map.size(), 5), "a usage map"),
           U32(map, 1, "a usage map"));
      break;
    case 1:  // pointers to pages of bitmaps
      for (std::size_t k = 0; 1 + 4 * k + 4 <= map.size(); ++k) {
        const std::uint32_t bitmapPage = U32(map, 1 + 4 * k, "a usage map");
        if (bitmapPage == 0) continue;
        const Bytes bitmap = Page(bitmapPage);
        if (bitmap[0] != kUsageMapPage)
          Fail(where + " points to page " + std::to_string(bitmapPage) +
               ", which is no usage map page");
        mark(bitmap.subspan(4), std::uint64_t{k} * kBitsPerMapPage);
      }
      break;
    default: Fail(where + " is of an unknown kind");
  }
  return pages;
}

namespace {

// The extent of the row in `slot` of a data or long-value page and the flags of
// its offset; a deleted row's extent is left empty unless `evenDeleted`.
struct Slot {
  std::uint16_t flags = 0;
  Bytes bytes;
};
Slot SlotOf(Bytes page, std::uint32_t pageNumber, std::uint16_t slot, bool evenDeleted) {
  const std::uint16_t rows = U16(page, kRowCountAt, "a row count");
  if (slot >= rows || kRowOffsetsAt + 2 * std::size_t{rows} > kPageSize)
    Fail("page " + std::to_string(pageNumber) + " has no row " + std::to_string(slot));
  const std::uint16_t raw = U16(page, kRowOffsetsAt + 2 * std::size_t{slot}, "a row offset");
  Slot out;
  out.flags = raw & static_cast<std::uint16_t>(~kRowOffsetMask);
  if ((out.flags & kDeletedRow) && !evenDeleted) return out;
  const std::size_t start = raw & kRowOffsetMask;
  const std::size_t end =
      slot == 0
          ? kPageSize
          : U16(page, kRowOffsetsAt + 2 * (std::size_t{slot} - 1), "a row offset") & kRowOffsetMask;
  if (start < kRowOffsetsAt + 2 * std::size_t{rows} || start >= end || end > kPageSize)
    Fail("page " + std::to_string(pageNumber) + ": row " + std::to_string(slot) +
         " lies outside its page's free space");
  out.bytes = page.subspan(start, end - start);
  return out;
}

}  // namespace

// The row in `slot` of a page, following a moved row to where it lives;
// std::nullopt for a deleted row.
std::optional<RowView> File::LiveRow(const TableDef& table, Bytes page, std::uint32_t pageNumber,
                                     std::uint16_t slot) const {
  const Slot row = SlotOf(page, pageNumber, slot, false);
  if (row.flags & kDeletedRow) return std::nullopt;
  if (!(row.flags & kMovedRow)) return RowView{row.bytes};

  // A moved row: the pointer names another data page of the same table, where
  // the row is marked deleted so that a scan does not read it twice.
  const std::uint32_t pointer = U32(row.bytes, 0, "a moved row's pointer");
  const std::uint32_t targetPage = pointer >> 8;
  const Bytes target = Page(targetPage);
  if (!IsDataPageOf(target, table.page))
    Fail("page " + std::to_string(pageNumber) + ": a moved row points to page " +
         std::to_string(targetPage) + ", which is no data page of table \"" + table.name + "\"");
  const Slot moved = SlotOf(target, targetPage, static_cast<std::uint16_t>(pointer & 0xFF), true);
  if (moved.flags & kMovedRow)
    Fail("page " + std::to_string(pageNumber) + ": a moved row points to another moved row");
  return RowView{moved.bytes};
}

void File::ScanRows(const TableDef& table,
                    const std::function<void(RowPlace, const RowView&)>& visit) const {
  for (const std::uint32_t pageNumber : UsedPages(table)) {
    const Bytes page = Page(pageNumber);
    // A page the map marks but that holds no rows of this table is passed over.
    if (!IsDataPageOf(page, table.page)) continue;
    const std::uint16_t rows = U16(page, kRowCountAt, "a row count");
    if (kRowOffsetsAt + 2 * std::size_t{rows} > kPageSize)
      Fail("page " + std::to_string(pageNumber) + " counts more rows than it can hold");
    for (std::uint16_t slot = 0; slot < rows; ++slot) {
      if (const auto row = LiveRow(table, page, pageNumber, slot))
        visit(RowPlace{pageNumber, slot}, *row);
    }
  }
}

std::size_t File::RowSlots(const TableDef& table) const {
  std::size_t slots = 0;
  for (const std::uint32_t pageNumber : UsedPages(table)) {
    const Bytes page = Page(pageNumber);
    if (IsDataPageOf(page, table.page)) slots += U16(page, kRowCountAt, "a row count");
  }
  return slots;
}

std::optional<RowView> File::RowAt(const TableDef& table, RowPlace place) const {
  if (place.page >= pageCount_) return std::nullopt;
  const Bytes page = Page(place.page);
  if (!IsDataPageOf(page, table.page)) return std::nullopt;
  return LiveRow(table, page, place.page, place.slot);
}

// A row: its column count, the fixed columns, the variable columns, and from
// the end: the NULL mask (a set bit for a value), the count of variable
// columns, their offsets from first (last stored) to last, and the end of their data.
std::optional<std::span<const std::uint8_t>> File::FieldBytes(const TableDef& table,
                                                              const RowView& row,
                                                              const Column& column) const {
  const Bytes r = row.bytes;
  const std::uint16_t columns = U16(r, 0, "a row's column count");
  const std::size_t maskSize = (std::size_t{columns} + 7) / 8;
  if (r.size() < 2 + maskSize) Fail("a row of table \"" + table.name + "\" is cut short");
  if (column.number >= columns) return std::nullopt;  // a column added after the row
  const bool present = (r[r.size() - maskSize + column.number / 8] >> (column.number % 8)) & 1;
  if (column.type == ColumnType::boolean)  // the value is the mask bit itself
    return present ? Bytes(r.data() + r.size() - maskSize + column.number / 8, 1) : Bytes();

  std::size_t dataEnd = r.size() - maskSize;  // where the fixed and variable data must end
  std::size_t varCount = 0, tableAt = 0;
  if (table.varColumnCount > 0) {
    if (dataEnd < 4) Fail("a row of table \"" + table.name + "\" is cut short");
    varCount = U16(r, dataEnd - 2, "a row's variable column count");
    tableAt = dataEnd - 2;  // the offsets lie below it, two bytes each, then the end of data
    if (tableAt < 2 + 2 * (varCount + 1))
      Fail("a row of table \"" + table.name + "\" counts more variable columns than it holds");
    dataEnd = tableAt - 2 * (varCount + 1);
  }
  if (!present) return std::nullopt;

  if (column.fixed) {
    const std::size_t start = 2 + std::size_t{column.fixedOffset};
    if (start + column.length > dataEnd)
      Fail("a value of column \"" + column.name + "\" lies outside its row");
    return r.subspan(start, column.length);
  }
  if (column.varIndex >= varCount) return std::nullopt;  // a column added after the row
  const std::size_t start = U16(r, tableAt - 2 * (std::size_t{column.varIndex} + 1), "an offset");
  const std::size_t end =
      U16(r, tableAt - 2 * (std::size_t{column.varIndex} + 2), "an offset");  // the next, or eod
  if (start < 2 || start > end || end > dataEnd)
    Fail("a value of column \"" + column.name + "\" lies outside its row");
  return r.subspan(start, end - start);
}

// The row a long-value pointer (page << 8 | row) names on a long-value page.
std::span<const std::uint8_t> File::LongValueRow(std::uint32_t pointer) const {
  const std::uint32_t pageNumber = pointer >> 8;
  const Bytes page = Page(pageNumber);
  if (page[0] != kDataPage || std::memcmp(page.data() + kOwnerAt, "LVAL", 4) != 0)
    Fail("a memo value points to page " + std::to_string(pageNumber) +
         ", which is no long-value page");
  const Slot row = SlotOf(page, pageNumber, static_cast<std::uint16_t>(pointer & 0xFF), false);
  if (row.flags & (kDeletedRow | kMovedRow))
    Fail("a memo value points to a deleted or moved row of page " + std::to_string(pageNumber));
  return row.bytes;
}

std::string File::MemoBytes(const TableDef& table, const Column& column, Bytes field,
                            std::size_t& budget) const {
  const std::string where = "a value of column \"" + column.name + "\" of table \"" + table.name;
  const std::uint32_t word = U32(field, 0, "a memo value's header");
  const std::size_t length = word & kLongValueLengthMask;
  if (field.size() < kLongValueHeader) Fail(where + "\" is cut short");
  if (length > bytes_.size()) Fail(where + "\" is longer than the whole file");
  if (!(word & kInlineLongValue)) {
    if (length > budget)
      Fail(where + "\" is read from long-value pages that other values use as well");
    budget -= length;
  }
  if (word & kInlineLongValue) {
    if (word & kSingleLongValuePage) Fail(where + "\" is of an unknown kind");
    const Bytes data = Slice(field, kLongValueHeader, length, "a memo value");
    return std::string(data.begin(), data.end());
  }
  const std::uint32_t pointer = U32(field, 4, "a memo value's pointer");
  if (word & kSingleLongValuePage) {
    const Bytes row = LongValueRow(pointer);
    if (row.size() < length) Fail(where + "\" is longer than the row that holds it");
    return std::string(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(length));
  }
  // A chain of rows, each beginning with the pointer to the next.
  std::string out;
  out.reserve(length);
  std::unordered_set<std::uint32_t> seen;
  for (std::uint32_t at = pointer; out.size() < length;) {
    if (at == 0) Fail(where + "\" ends before its length");
    if (!seen.insert(at).second) Fail(where + "\" goes round in a circle of pages");
    const Bytes row = LongValueRow(at);
    if (row.size() <= 4) Fail(where + "\" has an empty part");
    const Bytes part = row.subspan(4);
    // The last part may hold more than the value needs; the length says where it ends.
    const std::size_t take = std::min(part.size(), length - out.size());
    out.append(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(take));
    at = U32(row, 0, "a memo value's next part");
  }
  return out;
}

Value File::ValueOf(const TableDef& table, const RowView& row, std::size_t index) const {
  std::size_t budget = LongValueBudget();
  return ValueOf(table, row, index, budget);
}

Value File::ValueOf(const TableDef& table, const RowView& row, std::size_t index,
                    std::size_t& budget) const {
  const Column& column = table.columns.at(index);
  const auto field = FieldBytes(table, row, column);
  if (!field) return std::nullopt;
  const Bytes b = *field;
  auto need = [&](std::size_t size) {
    if (b.size() < size) Fail("a value of column \"" + column.name + "\" is shorter than its type");
  };
  switch (column.type) {
    case ColumnType::text: return TextOf(b);
    case ColumnType::memo: {
      const std::string bytes = MemoBytes(table, column, b, budget);
      return TextOf(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    case ColumnType::boolean: return std::string(b.empty() ? "0" : "1");
    case ColumnType::byte: need(1); return Decimal(b[0]);
    case ColumnType::integer: need(2); return Decimal(LittleEndian<std::int16_t>(b));
    case ColumnType::longInteger: need(4); return Decimal(LittleEndian<std::int32_t>(b));
    case ColumnType::currency: {
      need(8);
      const auto units = LittleEndian<std::int64_t>(b);  // ten-thousandths
      const std::string whole = Decimal(units / 10000);
      std::string fraction = Decimal(10000 + (units < 0 ? -(units % 10000) : units % 10000));
      return (units < 0 && units > -10000 ? "-" : "") + whole + "." + fraction.substr(1);
    }
    case ColumnType::single: need(4); return Shortest(LittleEndian<float>(b));
    case ColumnType::doubleFloat: need(8); return Shortest(LittleEndian<double>(b));
    case ColumnType::dateTime: need(8); return DateTimeText(LittleEndian<double>(b));
    case ColumnType::ole: {
      const std::string bytes = MemoBytes(table, column, b, budget);
      return Hex(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    case ColumnType::binary:
    case ColumnType::guid:
    case ColumnType::numeric: break;
  }
  return Hex(b);
}

}  // namespace mirvel::platform::jet
