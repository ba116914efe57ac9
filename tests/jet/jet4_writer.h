// A small writer of Jet 4.0 (Access 2000) database files for tests, made from
// the published notes on the format: the header page with its masked area,
// the system catalog MSysObjects, one table definition page per table, data
// pages, and usage maps. Tables hold text columns only; there are no indexes
// and no long-value pages, so every value must fit in a text column (255
// characters).
//
// Text is stored the way Access stores it by default: UCS-2, or Jet's
// compressed form (FF FE and one byte per character) when every character is
// in U+0001..U+00FF and the value is longer than two characters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mirvel::testing::jet4 {

// A table of text columns; std::nullopt is NULL. Values are UTF-8.
struct Table {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;
};

inline constexpr std::size_t kPageSize = 4096;

// The bytes of a database holding `tables`, in that order.
std::string Build(const std::vector<Table>& tables);

// Writes Build(tables) to `file`, creating its folder.
void Write(const std::filesystem::path& file, const std::vector<Table>& tables);

}  // namespace mirvel::testing::jet4
