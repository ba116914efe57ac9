#include "libmdb_reader.h"

#include <glib.h>  // before mdbtools.h, whose 1.0.0 header uses glib types without including it
#include <iconv.h>
#include <mdbtools.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mirvel::testing {

ReferenceRead ReadWithLibmdb(const std::filesystem::path& file, const std::string& table) {
  const auto fail = [&](const std::string& what) {
    throw std::runtime_error("libmdb: " + file.string() + ": " + what);
  };
  std::unique_ptr<MdbHandle, void (*)(MdbHandle*)> mdb(mdb_open(file.c_str(), MDB_NOFLAGS),
                                                       mdb_close);
  if (!mdb) fail("cannot open the file");
  // Text as UTF-8 whatever MDBICONV says.
  const iconv_t utf8 = iconv_open("UTF-8", "UTF-16LE");
  if (utf8 != reinterpret_cast<iconv_t>(-1)) {
    if (mdb->iconv_in != reinterpret_cast<iconv_t>(-1)) iconv_close(mdb->iconv_in);
    mdb->iconv_in = utf8;
  }
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) fail("no catalog");

  ReferenceRead read;
  for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
    const auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type == MDB_TABLE &&
        !mdb_is_system_table(const_cast<MdbCatalogEntry*>(entry)))
      read.tables.emplace_back(entry->object_name);
  }
  MdbTableDef* t = mdb_read_table_by_name(mdb.get(), const_cast<gchar*>(table.c_str()), MDB_TABLE);
  if (!t) fail("no table " + table);
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(t, mdb_free_tabledef);
  if (!mdb_read_columns(t)) fail("cannot read the columns of " + table);
  // Memo values are read up to the bind size: larger than any Memo of the tests
  // when the table has one (libmdb fills the whole buffer for every value, so
  // it is kept at its default otherwise).
  std::size_t bindSize = MDB_BIND_SIZE;
  for (unsigned int i = 0; i < t->num_cols; ++i)
    if (static_cast<const MdbColumn*>(g_ptr_array_index(t->columns, i))->col_type == MDB_MEMO)
      bindSize = 1024 * 1024;
  mdb_set_bind_size(mdb.get(), bindSize);
  std::vector<std::vector<char>> values(t->num_cols, std::vector<char>(bindSize));
  std::vector<int> lengths(t->num_cols, 0);
  for (unsigned int i = 0; i < t->num_cols; ++i) {
    read.columns.emplace_back(
        static_cast<const MdbColumn*>(g_ptr_array_index(t->columns, i))->name);
    mdb_bind_column(t, static_cast<int>(i) + 1, values[i].data(), &lengths[i]);
  }
  mdb_rewind_table(t);
  while (mdb_fetch_row(t)) {
    auto& row = read.rows.emplace_back();
    for (unsigned int i = 0; i < t->num_cols; ++i)
      row.emplace_back(
          std::string(values[i].data(), static_cast<std::size_t>(std::max(lengths[i], 0))));
  }
  return read;
}

}  // namespace mirvel::testing
