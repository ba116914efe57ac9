// Almanac files for tests: a table shape written by a format's writer into a
// program folder of its own, laid out as the program finds it
// (<folder>/data/mirvel.dat).
//
// The store cases (store_cases.cpp) run on every format that has a writer:
// instantiate them with INSTANTIATE_TEST_SUITE_P(<Format>, StoreCases,
// testing::Values(FixtureFormat{"<format>", <writer>}), FormatName).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lookup/day_lookup.h"
#include "platform/data/database.h"

namespace mirvel::testing {

// A table to write: its name, its columns (all text) and its rows in order;
// std::nullopt is NULL.
struct FixtureTable {
  std::string name = "hdrl";
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;
};

// Writes `table` as a new database file at `file`.
using FixtureWriter =
    std::function<void(const std::filesystem::path& file, const FixtureTable& table)>;

struct FixtureFormat {
  std::string name;
  FixtureWriter write;
};

inline std::string FormatName(const ::testing::TestParamInfo<FixtureFormat>& info) {
  return info.param.name;
}

// An index on the table's gn column: none, one that allows duplicate keys, or
// the unique one the generator writes.
enum class GnIndex { none, plain, unique };

// The SQLite writer (sqlite_fixture.cpp).
void WriteSqliteFixture(const std::filesystem::path& file, const FixtureTable& table,
                        GnIndex index = GnIndex::none);

// A fresh program folder under the system's temporary folder, removed with the object.
class TempProgramDir {
 public:
  TempProgramDir();
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir&) = delete;
  TempProgramDir& operator=(const TempProgramDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  // The folder as the program names it, in UTF-8, ending in a separator.
  std::string programDir() const;
  std::filesystem::path dataFile() const { return dir_ / "data" / "mirvel.dat"; }

 private:
  std::filesystem::path dir_;
};

// A path as the store's messages name it.
std::string Shown(const std::filesystem::path& file);

// The message with which reading `key` through `query` fails, or "no failure"
// when it reads.
inline std::string ReadFailure(platform::TADOQuery& query, const std::string& key) {
  try {
    lookup::ReadDayEntry(query, key);
  } catch (const platform::DatabaseError& e) {
    return e.what();
  }
  return "no failure";
}

// The whole content of a file.
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace mirvel::testing
