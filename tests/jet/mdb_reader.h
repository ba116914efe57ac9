// The npm package mdb-reader as a second reader of Jet files in tests: it
// shares no code with libmdb, so a file both read alike is read right.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirvel::testing {

struct ReferenceRead {
  std::vector<std::string> tables;   // user tables, as mdb-reader lists them
  std::vector<std::string> columns;  // of the table asked for
  std::vector<std::vector<std::optional<std::string>>> rows;  // in table order; nullopt is NULL
};

// What mdb-reader reads from `file`: its tables, and the columns and rows of
// `table`. Throws std::runtime_error with mdb-reader's message when it refuses
// the file or the table, and when node or the package is missing.
ReferenceRead ReadWithMdbReader(const std::filesystem::path& file, const std::string& table);

// The same for many (file, table) pairs with one run of node; a refused file
// gives its message in `error` instead of a throw.
struct ReferenceReadOrError {
  ReferenceRead read;
  std::string error;  // empty when mdb-reader read the file
};
std::vector<ReferenceReadOrError> ReadAllWithMdbReader(
    const std::vector<std::pair<std::filesystem::path, std::string>>& files);

}  // namespace mirvel::testing
