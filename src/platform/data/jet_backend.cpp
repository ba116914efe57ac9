// The Jet 4.0 (Access 2000) reader behind the data components, on libmdb
// (mdbtools).
//
// Opening the connection reads the whole file into memory once and hands that
// copy to libmdb (read-only, MDB_NOFLAGS), so the file itself is only ever read
// and is not held open, and libmdb's page reads cost no system calls: through
// a file it makes four per page, which made one pass over a full-size almanac
// two to three times slower on a busy machine. An almanac file is tens of
// megabytes at most. Opening also reads the catalog (MSysObjects), so a file
// without one fails at once, as an SQLite file with an unreadable schema does.
//
// The first query of a table and key column reads the whole table once, in the
// order libmdb returns its rows, into an index from each key to the place
// (page, row) of the first row holding it; later queries find the row there and
// read just that row again. Reading the whole table also checks it: libmdb
// returns fewer rows from a truncated file without any error, so the rows read
// are compared with the count the table's definition keeps, and a shortfall is
// reported as a damaged file rather than passed off as a smaller table.
//
// Text comes out as UTF-8 whatever the environment says (libmdb would follow
// MDBICONV): Jet 4 stores text as UTF-16 or in its compressed form, which
// libmdb expands before converting.
#include <glib.h>  // before mdbtools.h, whose 1.0.0 header uses glib types without including it
#include <iconv.h>
#include <mdbtools.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/backend.h"

namespace mirvel::platform {
namespace {

constexpr std::uintmax_t kJet4PageSize = 4096;
// Flags in the high bits of a row's offset on a data page: a deleted row, and a
// row that lives on another page and is reached through a pointer.
constexpr int kRowFlags = 0xC000;
constexpr int kRowOffsetMask = 0x1FFF;

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](char x, char y) { return g_ascii_tolower(x) == g_ascii_tolower(y); });
}

// One table as read for one key column.
struct TableIndex {
  MdbTableDef* table = nullptr;  // owned by JetBackend
  std::vector<std::string> columns;
  struct Place {
    std::uint32_t page;
    unsigned int row;
  };
  std::unordered_map<std::string, Place> first;  // key -> first row holding it
  // One bind buffer per column, filled by libmdb when a row is read.
  std::vector<std::vector<char>> values;
  std::vector<int> lengths;
};

class JetBackend final : public Backend {
 public:
  explicit JetBackend(std::filesystem::path file) : file_(std::move(file)) {
    ReadWholeFile();
    if (size_ < kJet4PageSize || size_ % kJet4PageSize != 0)
      Damaged("its size, " + std::to_string(size_) +
              " bytes, is not a whole number of 4096-byte pages.");

    mdb_ = mdb_open_buffer(bytes_.get(), size_, MDB_NOFLAGS);
    if (!mdb_) Fail("libmdb cannot open it as a Jet database.");
    try {
      if (mdb_->f->jet_version != MDB_VER_JET4) Fail("it is not a Jet 4.0 (Access 2000) database.");
      ReadTextAsUtf8();
      if (!mdb_read_catalog(mdb_, MDB_ANY))
        Fail(
            "the database has no catalog of tables (its system table MSysObjects cannot be read).");
      CheckCatalogComplete();
    } catch (...) {
      Close();
      throw;
    }
  }

  ~JetBackend() override { Close(); }
  JetBackend(const JetBackend&) = delete;
  JetBackend& operator=(const JetBackend&) = delete;

  ResultSet Select(const SelectWhere& query) override {
    TableIndex& index = IndexOf(query.table, query.column);
    ResultSet result;
    result.columns = index.columns;
    if (const auto it = index.first.find(query.value); it != index.first.end())
      result.row = ReadRow(index, query.table, it->second);
    return result;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw DatabaseError("Cannot read the almanac file \"" + DisplayPath(file_) + "\": " + what);
  }
  [[noreturn]] void Damaged(const std::string& what) const { Fail("the file is damaged: " + what); }

  void ReadWholeFile() {
    std::ifstream in(file_, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (!in || ec)
      Fail("the file cannot be read" + (ec ? " (" + ec.message() + ")." : std::string(".")));
    bytes_ = std::make_unique_for_overwrite<char[]>(
        static_cast<std::size_t>(size));  // no zeroing: read over at once
    in.read(bytes_.get(), static_cast<std::streamsize>(size));
    size_ = static_cast<std::size_t>(in.gcount());
    if (in.bad()) Fail("the file cannot be read.");
  }

  void Close() {
    for (auto& [key, index] : indexes_) mdb_free_tabledef(index.table);
    indexes_.clear();
    if (mdb_) mdb_close(mdb_);
    mdb_ = nullptr;
  }

  // libmdb converts text with the converter it opened from MDBICONV (UTF-8 when
  // unset); this one always gives UTF-8, and takes surrogate pairs as well.
  void ReadTextAsUtf8() {
    const iconv_t utf8 = iconv_open("UTF-8", "UTF-16LE");
    if (utf8 == reinterpret_cast<iconv_t>(-1)) return;
    if (mdb_->iconv_in != reinterpret_cast<iconv_t>(-1)) iconv_close(mdb_->iconv_in);
    mdb_->iconv_in = utf8;
  }

  // The catalog is the table MSysObjects, whose definition is always on page 2;
  // a file cut short loses catalog rows as silently as it loses table rows.
  void CheckCatalogComplete() {
    MdbCatalogEntry catalog{};
    catalog.mdb = mdb_;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    g_strlcpy(catalog.object_name, "MSysObjects", sizeof catalog.object_name);
    MdbTableDef* table = mdb_read_table(&catalog);
    if (!table) Damaged("the definition of its catalog (MSysObjects) cannot be read.");
    const unsigned int expected = table->num_rows;
    mdb_free_tabledef(table);
    if (mdb_->num_catalog < expected)
      Damaged("its catalog lists " + std::to_string(expected) + " objects but only " +
              std::to_string(mdb_->num_catalog) + " can be read.");
  }

  MdbCatalogEntry* FindTable(const std::string& name) const {
    for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry->object_type == MDB_TABLE && SameName(entry->object_name, name)) return entry;
    }
    return nullptr;
  }

  // The index of a table by a key column, built on first use. A table that
  // cannot be read fails alike on every later query: the file was read once at
  // open, so nothing can change, and libmdb's state after a failed read is not
  // to be trusted with a second attempt.
  TableIndex& IndexOf(const std::string& tableName, const std::string& keyColumn) {
    const auto key = std::make_pair(tableName, keyColumn);
    if (auto it = indexes_.find(key); it != indexes_.end()) return it->second;
    if (auto it = failures_.find(key); it != failures_.end()) throw DatabaseError(it->second);
    try {
      return indexes_.emplace(key, BuildIndex(tableName, keyColumn)).first->second;
    } catch (const DatabaseError& e) {
      failures_.emplace(key, e.what());
      throw;
    }
  }

  TableIndex BuildIndex(const std::string& tableName, const std::string& keyColumn) {
    MdbCatalogEntry* entry = FindTable(tableName);
    if (!entry) Fail("the database has no table \"" + tableName + "\".");
    TableIndex index;
    index.table = mdb_read_table(entry);
    if (!index.table) Damaged("the definition of table \"" + tableName + "\" cannot be read.");
    // From here on the table definition is freed with the backend, or now if the read fails.
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(index.table, mdb_free_tabledef);
    if (!mdb_read_columns(index.table))
      Damaged("the columns of table \"" + tableName + "\" cannot be read.");

    MdbTableDef* table = index.table;
    std::size_t keyAt = table->num_cols;
    for (unsigned int i = 0; i < table->num_cols; ++i) {
      const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
      index.columns.emplace_back(column->name);
      if (keyAt == table->num_cols && SameName(column->name, keyColumn)) keyAt = i;
    }
    if (keyAt == table->num_cols)
      Fail("the table \"" + tableName + "\" has no column \"" + keyColumn + "\".");

    // One pass over the table, converting only the key column.
    const std::size_t bindSize = std::max<std::size_t>(mdb_->bind_size, MDB_BIND_SIZE);
    index.values.assign(table->num_cols, std::vector<char>(bindSize));
    index.lengths.assign(table->num_cols, 0);
    mdb_bind_column(table, static_cast<int>(keyAt) + 1, index.values[keyAt].data(),
                    &index.lengths[keyAt]);
    mdb_rewind_table(table);
    index.first.reserve(table->num_rows);
    unsigned int rows = 0;
    while (mdb_fetch_row(table)) {
      ++rows;
      const auto length = static_cast<std::size_t>(std::max(index.lengths[keyAt], 0));
      if (length > 0)
        index.first.try_emplace(std::string(index.values[keyAt].data(), length),
                                TableIndex::Place{table->cur_phys_pg, table->cur_row - 1});
    }
    if (rows != table->num_rows)
      Damaged("table \"" + tableName + "\" counts " + std::to_string(table->num_rows) +
              " rows but " + std::to_string(rows) + " can be read.");

    // Later reads fill every column.
    for (unsigned int i = 0; i < table->num_cols; ++i)
      mdb_bind_column(table, static_cast<int>(i) + 1, index.values[i].data(), &index.lengths[i]);
    guard.release();
    return index;
  }

  Row ReadRow(TableIndex& index, const std::string& tableName, TableIndex::Place place) {
    MdbTableDef* table = index.table;
    if (mdb_read_pg(mdb_, place.page) != static_cast<ssize_t>(kJet4PageSize))
      Damaged("page " + std::to_string(place.page) + " of table \"" + tableName +
              "\" cannot be read again.");

    // libmdb gives NULL and empty text alike as zero bytes; the row's null
    // mask tells them apart. A row kept on another page is read through
    // libmdb alone, and its empty values count as NULL.
    std::vector<bool> isNull(table->num_cols, false);
    bool haveNullMask = false;
    int start = 0;
    std::size_t length = 0;
    if (mdb_find_row(mdb_, static_cast<int>(place.row), &start, &length) != 0)
      Damaged("a row of table \"" + tableName + "\" cannot be found again.");
    if ((start & kRowFlags) == 0) {
      std::vector<MdbField> fields(std::max<std::size_t>(table->num_cols, MDB_MAX_COLS));
      const int cracked = mdb_crack_row(table, start & kRowOffsetMask, length, fields.data());
      if (cracked < 0) Damaged("a row of table \"" + tableName + "\" cannot be decoded.");
      for (int i = 0; i < cracked; ++i) {
        const auto column = static_cast<std::size_t>(fields[static_cast<std::size_t>(i)].colnum);
        if (column < isNull.size())
          isNull[column] = fields[static_cast<std::size_t>(i)].is_null != 0;
      }
      haveNullMask = true;
    }

    table->cur_phys_pg = place.page;
    if (!mdb_read_row(table, place.row))
      Damaged("a row of table \"" + tableName + "\" cannot be read again.");
    Row row;
    row.reserve(table->num_cols);
    for (unsigned int i = 0; i < table->num_cols; ++i) {
      const auto size = static_cast<std::size_t>(std::max(index.lengths[i], 0));
      if ((haveNullMask && isNull[i]) || (!haveNullMask && size == 0))
        row.emplace_back(std::nullopt);
      else
        row.emplace_back(std::in_place, index.values[i].data(), size);
    }
    return row;
  }

  std::filesystem::path file_;
  std::unique_ptr<char[]> bytes_;  // the file as read at open; libmdb reads its pages from here
  std::size_t size_ = 0;
  MdbHandle* mdb_ = nullptr;
  std::map<std::pair<std::string, std::string>, TableIndex> indexes_;
  std::map<std::pair<std::string, std::string>, std::string> failures_;
};

}  // namespace

std::unique_ptr<Backend> OpenJetBackend(const std::filesystem::path& file) {
  return std::make_unique<JetBackend>(file);
}

}  // namespace mirvel::platform
