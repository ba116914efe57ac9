// The npm package mdb-reader as a second reader of Jet files in tests: it
// shares no code with libmdb, so a file both read alike is read right.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mirvel::testing {

struct ReferenceRead {
  std::vector<std::string> tables;   // user tables, as mdb-reader lists them
  std::vector<std::string> columns;  // of the table asked for
  std::vector<std::vector<std::optional<std::string>>> rows;  // in table order; nullopt is NULL
};

// What mdb-reader reads from `file`: its tables and, when `table` is given,
// that table's columns and rows. Throws std::runtime_error with mdb-reader's
// message when it refuses the file, and when node or the package is missing.
ReferenceRead ReadWithMdbReader(const std::filesystem::path& file, const std::optional<std::string>& table);

}  // namespace mirvel::testing
