// The Jet 4.0 (Access 2000) reader behind the data components, on the format
// reader of jet_file.h.
//
// Opening the connection reads the whole file into memory once, so the file
// itself is only ever read and is not held open. A file larger than any
// almanac could be is refused before a byte of it is read. Opening also reads
// the catalog (MSysObjects), so a file without one fails at once, as an SQLite
// file with an unreadable schema does.
//
// The first query of a table and key column reads the whole table once, in
// table order, into an index from each key to the place (page and slot) of the
// first row holding it; later queries read just that row again from the bytes
// held in memory, after checking that the page is still a data page of the
// table and that the row's key is the one asked for. Reading the whole table
// also checks it: the rows read are compared with the count the table's
// definition keeps, and a shortfall is reported as a damaged file rather than
// passed off as a smaller table.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/backend.h"
#include "platform/data/jet_file.h"

namespace mirvel::platform {
namespace {

// Far beyond any almanac (the full 1900-2100 file is 24 MB), and refused
// before reading: a larger file is not an almanac.
constexpr std::uintmax_t kMaxFileSize = 256u * 1024 * 1024;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

// One table as read for one key column.
struct TableIndex {
  jet::TableDef table;
  std::size_t keyColumn = 0;
  std::vector<std::string> columns;
  std::unordered_map<std::string, jet::RowPlace> first;  // key -> first row holding it
};

class JetBackend final : public Backend {
 public:
  explicit JetBackend(std::filesystem::path file) : file_(std::move(file)) {
    Guarded([&] { jet_ = std::make_unique<jet::File>(ReadWholeFile()); });
  }

  ResultSet Select(const SelectWhere& query) override {
    ResultSet result;
    Guarded([&] {
      TableIndex& index = IndexOf(query.table, query.column);
      result.columns = index.columns;
      if (const auto it = index.first.find(query.value); it != index.first.end())
        result.row = ReadRow(index, query.value, it->second);
    });
    return result;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw DatabaseError("Cannot read the almanac file \"" + DisplayPath(file_) + "\": " + what);
  }
  [[noreturn]] void Damaged(const std::string& what) const {
    Fail("the file is damaged: " + what + ".");
  }

  // Runs `read`, turning what the format reader finds into messages naming the file.
  template <typename Read>
  void Guarded(Read&& read) {
    try {
      read();
    } catch (const jet::Damaged& e) {
      Damaged(e.what());
    } catch (const jet::Unreadable& e) {
      Fail(e.what());
    } catch (const std::bad_alloc&) {
      Fail("there is not enough memory to read it.");
    }
  }

  jet::Buffer ReadWholeFile() const {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec) Fail("the file cannot be read (" + ec.message() + ").");
    if (size > kMaxFileSize)
      Fail("the file is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMaxFileSize / (1024 * 1024)) +
           " MB an almanac file can be; it is not read.");
    std::ifstream in(file_, std::ios::binary);
    if (!in) Fail("the file cannot be read.");
    jet::Buffer bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (in.bad()) Fail("the file cannot be read.");
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // a file that shrank meanwhile
    return bytes;
  }

  // The index of a table by a key column, built on first use. A table that
  // cannot be read fails alike on every later query: the file was read once at
  // open, so nothing can change.
  TableIndex& IndexOf(const std::string& tableName, const std::string& keyColumn) {
    const auto key = std::make_pair(tableName, keyColumn);
    if (auto it = indexes_.find(key); it != indexes_.end()) return it->second;
    if (auto it = failures_.find(key); it != failures_.end()) throw DatabaseError(it->second);
    try {
      try {
        return indexes_.emplace(key, BuildIndex(tableName, keyColumn)).first->second;
      } catch (const jet::Damaged& e) {
        Damaged(e.what());
      }
    } catch (const DatabaseError& e) {
      failures_.emplace(key, e.what());
      throw;
    }
  }

  TableIndex BuildIndex(const std::string& tableName, const std::string& keyColumn) {
    const auto page = jet_->FindTable(tableName);
    if (!page) Fail("the database has no table \"" + tableName + "\".");
    TableIndex index;
    index.table = jet_->ReadTableDef(*page, tableName);
    const jet::TableDef& table = index.table;
    index.keyColumn = table.columns.size();
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      index.columns.push_back(table.columns[i].name);
      if (index.keyColumn == table.columns.size() && SameName(table.columns[i].name, keyColumn))
        index.keyColumn = i;
    }
    if (index.keyColumn == table.columns.size())
      Fail("the table \"" + tableName + "\" has no column \"" + keyColumn + "\".");
    const jet::Column& key = table.columns[index.keyColumn];
    if (key.type != jet::ColumnType::text && key.type != jet::ColumnType::memo)
      Fail("the column \"" + key.name + "\" of table \"" + tableName + "\" is of type " +
           jet::TypeName(key.type) +
           "; the days are looked up by text, so it must be Text or Memo.");

    // One pass over the table, reading only the key column.
    std::uint32_t rows = 0;
    std::size_t budget = jet_->LongValueBudget();
    index.first.reserve(std::min<std::size_t>(table.rowCount, jet_->RowSlots(table)));
    jet_->ScanRows(table, [&](jet::RowPlace place, const jet::RowView& row) {
      ++rows;
      auto value = jet_->ValueOf(table, row, index.keyColumn, budget);
      if (value && !value->empty()) index.first.try_emplace(std::move(*value), place);
    });
    if (rows != table.rowCount)
      Damaged("table \"" + tableName + "\" counts " + std::to_string(table.rowCount) +
              " rows but " + std::to_string(rows) + " can be read");
    return index;
  }

  // The row at `place`, read again and checked to be a row of the table holding `key`.
  Row ReadRow(const TableIndex& index, const std::string& key, jet::RowPlace place) const {
    const auto row = jet_->RowAt(index.table, place);
    if (!row || jet_->ValueOf(index.table, *row, index.keyColumn) != key)
      Damaged("the row of \"" + key + "\" in table \"" + index.table.name +
              "\" cannot be found again");
    Row out;
    out.reserve(index.table.columns.size());
    std::size_t budget = jet_->LongValueBudget();
    for (std::size_t i = 0; i < index.table.columns.size(); ++i)
      out.push_back(jet_->ValueOf(index.table, *row, i, budget));
    return out;
  }

  std::filesystem::path file_;
  std::unique_ptr<jet::File> jet_;
  std::map<std::pair<std::string, std::string>, TableIndex> indexes_;
  std::map<std::pair<std::string, std::string>, std::string> failures_;
};

}  // namespace

std::unique_ptr<Backend> OpenJetBackend(const std::filesystem::path& file) {
  return std::make_unique<JetBackend>(file);
}

}  // namespace mirvel::platform
