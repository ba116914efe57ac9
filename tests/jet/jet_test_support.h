// Helpers shared by the Jet tests: a store opened on any file, and the first
// row of each key as a second reader sees a table.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lookup/day_lookup.h"
#include "mdb_reader.h"
#include "platform/data/database.h"
#include "platform/data/jet_file.h"

namespace mirvel::testing {

// The store's connection and query on `file`, as the program holds them.
class StoreOn {
 public:
  explicit StoreOn(const std::filesystem::path& file) {
    connection.ConnectionString =
        "provider=microsoft.jet.oledb.4.0;password='';user id=admin;data source=" + file.string() +
        ";persist security info=true;jet oledb:database password=";
  }
  lookup::TDayEntry Read(const std::string& key) { return lookup::ReadDayEntry(query, key); }

  platform::TADOConnection connection;
  platform::TADOQuery query{"ADOQuery1", connection};
};

// The day entry of one row given by column names; NULL and a missing column read as empty text.
inline lookup::TDayEntry EntryOf(const std::vector<std::string>& columns,
                                 const std::vector<std::optional<std::string>>& row) {
  std::map<std::string, std::string> v;
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i)
    v[columns[i]] = row[i].value_or("");
  return {v["gn"],   v["nn"],   v["wuhang"], v["cong"], v["tszf"], v["suici"],
          v["pzbj"], v["xsyq"], v["jsyq"],   v["yi"],   v["ji"]};
}

// Each gn of `read` with the entry of its first row, in table order.
inline std::vector<std::pair<std::string, lookup::TDayEntry>> FirstRowsByKey(
    const ReferenceRead& read) {
  std::vector<std::pair<std::string, lookup::TDayEntry>> out;
  std::map<std::string, bool> seen;
  for (const auto& row : read.rows) {
    lookup::TDayEntry entry = EntryOf(read.columns, row);
    if (seen.emplace(entry.gn, true).second) out.emplace_back(entry.gn, std::move(entry));
  }
  return out;
}

// The Jet fixture `name` of another writer (tests/data/jet4); the full-size one
// is unpacked into the build tree.
inline std::filesystem::path JetFixture(const std::string& name) {
  const auto kept = std::filesystem::path(MIRVEL_TESTDATA_DIR) / "jet4" / name;
  if (std::filesystem::exists(kept)) return kept;
  return std::filesystem::path(MIRVEL_UNPACKED_TESTDATA_DIR) / "jet4" / name;
}

// The user tables of `file` and the columns and every row of `table` as the
// program's own Jet reader reads them (jet_file.h), for comparing with the
// other readers.
inline ReferenceRead ReadWithJetReader(const std::filesystem::path& file,
                                       const std::string& table) {
  std::ifstream in(file, std::ios::binary);
  platform::jet::Buffer bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const platform::jet::File jet(std::move(bytes));
  ReferenceRead read;
  for (const auto& name : jet.TableNames())
    if (!name.starts_with("MSys")) read.tables.push_back(name);
  const auto page = jet.FindTable(table);
  if (!page) throw std::runtime_error("the Jet reader finds no table " + table);
  const auto def = jet.ReadTableDef(*page, table);
  for (const auto& c : def.columns) read.columns.push_back(c.name);
  std::size_t budget = jet.LongValueBudget();
  jet.ScanRows(def, [&](platform::jet::RowPlace, const platform::jet::RowView& row) {
    auto& values = read.rows.emplace_back();
    for (std::size_t i = 0; i < def.columns.size(); ++i)
      values.push_back(jet.ValueOf(def, row, i, budget));
  });
  return read;
}

// `read` with every NULL as empty text, as libmdb reads it.
inline ReferenceRead NullsAsEmpty(ReferenceRead read) {
  for (auto& row : read.rows)
    for (auto& value : row) value = value.value_or("");
  return read;
}

}  // namespace mirvel::testing
