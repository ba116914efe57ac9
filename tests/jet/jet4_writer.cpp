#include "jet4_writer.h"

#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace mirvel::testing::jet4 {
namespace {

// Column types and flags of a table definition.
enum ColumnType : std::uint8_t {
  kLong = 0x04,
  kInt = 0x03,
  kDateTime = 0x08,
  kBinary = 0x09,
  kText = 0x0A,
  kOle = 0x0B,
  kMemo = 0x0C
};
constexpr std::uint8_t kFixedColumn = 0x01;
constexpr std::uint8_t kUpdatable = 0x02;
constexpr std::uint8_t kCompressedUnicode = 0x01;  // in the second flags byte
constexpr std::uint32_t kStructureTag = 1625;      // heads the definition and each column block
constexpr std::uint16_t kGeneralSortOrder = 0x0409;
constexpr double kCreated = 40544.0;  // 2011-01-01 as a Jet date

void Put16(std::string& page, std::size_t at, std::uint32_t value) {
  page[at] = static_cast<char>(value & 0xFF);
  page[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& page, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) page[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Append16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Append32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void AppendDouble(std::string& out, double value) {
  char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);  // little-endian IEEE 754 on every machine we build on
  out.append(bytes, sizeof bytes);
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    if (i + static_cast<std::size_t>(extra) >= utf8.size())
      throw std::invalid_argument("jet4 writer: truncated UTF-8 in \"" + utf8 + "\"");
    for (int k = 1; k <= extra; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// A text value as stored: compressed when every character fits in one byte.
std::string EncodeText(const std::string& utf8) {
  const std::u16string units = Utf16(utf8);
  bool compressible = units.size() > 2;
  for (const char16_t u : units) compressible = compressible && u >= 0x01 && u <= 0xFF;
  std::string out;
  if (compressible) {
    out = "\xFF\xFE";
    for (const char16_t u : units) out += static_cast<char>(u);
  } else {
    for (const char16_t u : units) Append16(out, u);
  }
  if (units.size() > 255)
    throw std::invalid_argument("jet4 writer: text longer than 255 characters: " + utf8);
  return out;
}

std::string Ucs2(const std::string& utf8) {
  std::string out;
  for (const char16_t u : Utf16(utf8)) Append16(out, u);
  return out;
}

struct Column {
  std::string name;
  std::uint8_t type;
  std::uint16_t length;  // bytes; 0 for long values
  bool fixed;
};

// A stored value: the bytes of a fixed or variable column, or NULL.
using Value = std::optional<std::string>;

struct TableLayout {
  std::string name;
  bool system = false;
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
  std::uint32_t tdefPage = 0;
  std::vector<std::uint32_t> dataPages;
  std::uint8_t usedMapRow = 0, freeMapRow = 0;
};

// Fixed offsets and variable slots of a table's columns.
struct Slots {
  std::vector<std::uint16_t> fixedOffset, varIndex;
  std::uint16_t fixedSize = 0, varCount = 0;
};

Slots SlotsOf(const TableLayout& t) {
  Slots s;
  for (const auto& c : t.columns) {
    s.fixedOffset.push_back(c.fixed ? s.fixedSize : 0);
    s.varIndex.push_back(c.fixed ? 0 : s.varCount);
    if (c.fixed)
      s.fixedSize = static_cast<std::uint16_t>(s.fixedSize + c.length);
    else
      ++s.varCount;
  }
  return s;
}

// One row: column count, fixed area, variable data, end of data, the variable
// offsets from last to first, their count, and the null mask (1 = present).
std::string EncodeRow(const TableLayout& t, const Slots& s, const std::vector<Value>& values) {
  const std::size_t n = t.columns.size();
  std::string row;
  Append16(row, static_cast<std::uint32_t>(n));
  std::string fixed(s.fixedSize, '\0');
  std::vector<std::uint16_t> varStart;
  std::string var;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& c = t.columns[i];
    if (c.fixed) {
      if (values[i]) std::memcpy(fixed.data() + s.fixedOffset[i], values[i]->data(), c.length);
    } else {
      varStart.push_back(static_cast<std::uint16_t>(2 + s.fixedSize + var.size()));
      if (values[i]) var += *values[i];
    }
  }
  row += fixed;
  row += var;
  Append16(row, static_cast<std::uint32_t>(row.size()));  // end of data
  for (auto it = varStart.rbegin(); it != varStart.rend(); ++it) Append16(row, *it);
  Append16(row, s.varCount);
  std::string mask((n + 7) / 8, '\0');
  for (std::size_t i = 0; i < n; ++i)
    if (values[i]) mask[i / 8] = static_cast<char>(mask[i / 8] | (1 << (i % 8)));
  row += mask;
  return row;
}

std::string NewPage(std::uint8_t type) {
  std::string page(kPageSize, '\0');
  page[0] = static_cast<char>(type);
  page[1] = 1;
  return page;
}

// A data page of `tdefPage` holding `rows`, stored from the end of the page down.
std::string DataPage(std::uint32_t tdefPage, const std::vector<std::string>& rows) {
  std::string page = NewPage(0x01);
  Put32(page, 4, tdefPage);
  Put16(page, 12, static_cast<std::uint32_t>(rows.size()));
  std::size_t end = kPageSize;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    end -= rows[i].size();
    page.replace(end, rows[i].size(), rows[i]);
    Put16(page, 14 + 2 * i, static_cast<std::uint32_t>(end));
  }
  Put16(page, 2, static_cast<std::uint32_t>(end - (14 + 2 * rows.size())));
  return page;
}

constexpr std::size_t kDataHeader = 14;

// Splits encoded rows into page-sized groups in order.
std::vector<std::vector<std::string>> FillPages(const std::vector<std::string>& rows) {
  std::vector<std::vector<std::string>> pages;
  std::size_t used = kPageSize;  // forces a first page
  for (const auto& row : rows) {
    if (pages.empty() || used + row.size() + 2 > kPageSize) {
      pages.emplace_back();
      used = kDataHeader;
    }
    pages.back().push_back(row);
    used += row.size() + 2;
  }
  return pages;
}

std::string TdefPage(const TableLayout& t, const Slots& s) {
  std::string page = NewPage(0x02);
  Put32(page, 0x0C, kStructureTag);
  Put32(page, 0x10, static_cast<std::uint32_t>(t.rows.size()));
  page[0x28] = static_cast<char>(t.system ? 0x53 : 0x4E);
  const auto n = static_cast<std::uint32_t>(t.columns.size());
  Put16(page, 0x29, n);  // max_cols
  Put16(page, 0x2B, s.varCount);
  Put16(page, 0x2D, n);
  Put32(page, 0x2F, 0);                         // logical indexes
  Put32(page, 0x33, 0);                         // index entries
  Put32(page, 0x37, t.usedMapRow | (1u << 8));  // usage maps are rows of page 1
  Put32(page, 0x3B, t.freeMapRow | (1u << 8));
  std::string body;
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    const auto& c = t.columns[i];
    body += static_cast<char>(c.type);
    Append32(body, kStructureTag);
    Append16(body, static_cast<std::uint32_t>(i));  // column number
    Append16(body, s.varIndex[i]);
    Append16(body, static_cast<std::uint32_t>(i));  // column id
    Append16(body, c.type == kText || c.type == kMemo ? kGeneralSortOrder : 0);
    Append16(body, 0);
    body += static_cast<char>(kUpdatable | (c.fixed ? kFixedColumn : 0));
    body += static_cast<char>(c.type == kText || c.type == kMemo ? kCompressedUnicode : 0);
    Append32(body, 0);
    Append16(body, s.fixedOffset[i]);
    Append16(body, c.length);
  }
  for (const auto& c : t.columns) {
    const std::string name = Ucs2(c.name);
    Append16(body, static_cast<std::uint32_t>(name.size()));
    body += name;
  }
  Append16(body, 0xFFFF);  // no long-value columns with usage maps of their own
  if (0x3F + body.size() > kPageSize)
    throw std::invalid_argument("jet4 writer: table definition of " + t.name + " too long");
  page.replace(0x3F, body.size(), body);
  const std::size_t end = 0x3F + body.size();
  Put32(page, 0x08, static_cast<std::uint32_t>(end));
  Put16(page, 0x02, static_cast<std::uint32_t>(kPageSize - end - 8));
  return page;
}

// A usage map kept inline: type 0, the first page it covers, one bit per page.
std::string InlineMap(const std::vector<std::uint32_t>& pages, std::size_t pageCount) {
  std::string map;
  map += '\0';
  Append32(map, 0);
  std::string bits(std::max<std::size_t>(59, (pageCount + 7) / 8), '\0');
  for (const auto p : pages) bits[p / 8] = static_cast<char>(bits[p / 8] | (1 << (p % 8)));
  return map + bits;
}

// RC4, which masks 128 bytes of the header page from offset 0x18.
void Rc4(std::string& data, std::size_t from, std::size_t length,
         const std::array<std::uint8_t, 4>& key) {
  std::array<std::uint8_t, 256> s{};
  for (std::size_t i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[i % key.size()]);
    std::swap(s[i], s[j]);
  }
  std::uint8_t a = 0, b = 0;
  for (std::size_t k = 0; k < length; ++k) {
    a = static_cast<std::uint8_t>(a + 1);
    b = static_cast<std::uint8_t>(b + s[a]);
    std::swap(s[a], s[b]);
    data[from + k] = static_cast<char>(static_cast<std::uint8_t>(data[from + k]) ^
                                       s[static_cast<std::uint8_t>(s[a] + s[b])]);
  }
}

std::string HeaderPage() {
  std::string page(kPageSize, '\0');
  page[1] = 1;
  std::memcpy(page.data() + 4, "Standard Jet DB", 15);
  page[0x14] = 1;           // Jet 4
  Put16(page, 0x3C, 1252);  // code page
  Put32(page, 0x3E, 0);     // database key: pages are not encrypted
  // The empty password, masked with the integer part of the creation date.
  const auto mask = static_cast<std::uint32_t>(kCreated);
  for (std::size_t i = 0; i < 40; ++i)
    page[0x42 + i] = static_cast<char>((mask >> (8 * (i % 4))) & 0xFF);
  Put32(page, 0x6E, kGeneralSortOrder);
  std::string date;
  AppendDouble(date, kCreated);
  page.replace(0x72, 8, date);
  Rc4(page, 0x18, 128, {0xC7, 0xDA, 0x39, 0x6B});
  return page;
}

Value Long(std::uint32_t v) {
  std::string s;
  Append32(s, v);
  return s;
}
Value Int(std::uint16_t v) {
  std::string s;
  Append16(s, v);
  return s;
}
Value Date(double v) {
  std::string s;
  AppendDouble(s, v);
  return s;
}

constexpr std::uint32_t kSystemFlag = 0x80000000u;
constexpr std::uint32_t kTablesFolder = 0x0F000001u;

std::vector<Value> CatalogRow(std::uint32_t id, std::uint32_t parent, const std::string& name,
                              std::uint16_t type, std::uint32_t flags) {
  std::vector<Value> row(17);
  row[0] = Long(id);
  row[1] = Long(parent);
  row[2] = EncodeText(name);
  row[3] = Int(type);
  row[4] = Date(kCreated);
  row[5] = Date(kCreated);
  row[7] = Long(flags);
  return row;
}

}  // namespace

std::string Build(const std::vector<Table>& tables) {
  // Page 0 header, page 1 usage maps, page 2 the catalog's definition, then its
  // data, then each table's definition followed by its data.
  TableLayout catalog;
  catalog.name = "MSysObjects";
  catalog.system = true;
  catalog.columns = {{"Id", kLong, 4, true},
                     {"ParentId", kLong, 4, true},
                     {"Name", kText, 510, false},
                     {"Type", kInt, 2, true},
                     {"DateCreate", kDateTime, 8, true},
                     {"DateUpdate", kDateTime, 8, true},
                     {"Owner", kBinary, 255, false},
                     {"Flags", kLong, 4, true},
                     {"Database", kMemo, 0, false},
                     {"Connect", kMemo, 0, false},
                     {"ForeignName", kText, 510, false},
                     {"RmtInfoShort", kBinary, 255, false},
                     {"RmtInfoLong", kOle, 0, false},
                     {"Lv", kOle, 0, false},
                     {"LvProp", kOle, 0, false},
                     {"LvModule", kOle, 0, false},
                     {"LvExtra", kOle, 0, false}};
  catalog.tdefPage = 2;

  std::vector<TableLayout> user;
  for (const auto& t : tables) {
    TableLayout layout;
    layout.name = t.name;
    for (const auto& c : t.columns) layout.columns.push_back({c, kText, 510, false});
    for (const auto& r : t.rows) {
      if (r.size() != t.columns.size())
        throw std::invalid_argument("jet4 writer: a row of " + t.name + " has the wrong width");
      auto& values = layout.rows.emplace_back();
      for (const auto& v : r) values.push_back(v ? Value(EncodeText(*v)) : std::nullopt);
    }
    user.push_back(std::move(layout));
  }

  // The catalog's rows name the user tables by the pages of their definitions,
  // so place everything first. The catalog's rows are few: one data page.
  const std::size_t catalogRows = 4 + user.size();
  std::uint32_t next = 3;
  catalog.dataPages = {next++};
  std::vector<std::vector<std::vector<std::string>>> userPages;
  for (auto& t : user) {
    t.tdefPage = next++;
    const Slots s = SlotsOf(t);
    std::vector<std::string> encoded;
    for (const auto& r : t.rows) encoded.push_back(EncodeRow(t, s, r));
    userPages.push_back(FillPages(encoded));
    for (std::size_t p = 0; p < userPages.back().size(); ++p) t.dataPages.push_back(next++);
  }
  const std::size_t pageCount = next;

  catalog.rows.push_back(CatalogRow(kTablesFolder, 0x0F000000u, "Tables", 3, kSystemFlag));
  catalog.rows.push_back(CatalogRow(0x0F000002u, 0x0F000000u, "Databases", 3, kSystemFlag));
  catalog.rows.push_back(CatalogRow(0x0F000003u, 0x0F000000u, "Relationships", 3, kSystemFlag));
  catalog.rows.push_back(CatalogRow(2, kTablesFolder, "MSysObjects", 1, kSystemFlag));
  for (const auto& t : user)
    catalog.rows.push_back(CatalogRow(t.tdefPage, kTablesFolder, t.name, 1, 0));
  if (catalog.rows.size() != catalogRows)
    throw std::logic_error("jet4 writer: catalog rows miscounted");

  // Page 1: row 0 maps every page in use; then each table's used and free maps.
  std::vector<std::string> maps;
  std::vector<std::uint32_t> all;
  for (std::uint32_t p = 0; p < pageCount; ++p) all.push_back(p);
  maps.push_back(InlineMap(all, pageCount));
  auto addMaps = [&](TableLayout& t) {
    t.usedMapRow = static_cast<std::uint8_t>(maps.size());
    maps.push_back(InlineMap(t.dataPages, pageCount));
    t.freeMapRow = static_cast<std::uint8_t>(maps.size());
    maps.push_back(InlineMap({}, pageCount));
  };
  addMaps(catalog);
  for (auto& t : user) addMaps(t);

  std::string file = HeaderPage();
  std::string mapPage = DataPage(0, maps);
  file += mapPage;
  const Slots catalogSlots = SlotsOf(catalog);
  file += TdefPage(catalog, catalogSlots);
  std::vector<std::string> catalogEncoded;
  for (const auto& r : catalog.rows) catalogEncoded.push_back(EncodeRow(catalog, catalogSlots, r));
  const auto catalogPages = FillPages(catalogEncoded);
  if (catalogPages.size() != 1)
    throw std::invalid_argument("jet4 writer: too many tables for one catalog page");
  file += DataPage(catalog.tdefPage, catalogPages[0]);
  for (std::size_t i = 0; i < user.size(); ++i) {
    file += TdefPage(user[i], SlotsOf(user[i]));
    for (const auto& rows : userPages[i]) file += DataPage(user[i].tdefPage, rows);
  }
  if (file.size() != pageCount * kPageSize) throw std::logic_error("jet4 writer: pages miscounted");
  return file;
}

void Write(const std::filesystem::path& file, const std::vector<Table>& tables) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  const std::string bytes = Build(tables);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("jet4 writer: cannot write " + file.string());
}

}  // namespace mirvel::testing::jet4
