// Writing the almanac file: an SQLite database with one row per day in the
// table hdrl (its columns those of almanac/columns.h), written whole into a temporary file beside
// the target and then renamed into place, so that the target is either the complete new file or
// untouched.
#pragma once

#include <filesystem>
#include <functional>

namespace mirvel::tools {

struct BuildSummary {
  long long days = 0;
};

// Writes the days of the Gregorian years fromYear..toYear (within the years the
// calendar supports) to `target`. `onYear` is told each year before it is
// written. Throws std::invalid_argument for a bad range and std::runtime_error
// naming the file for anything that fails while writing; then the temporary
// file is gone and the target is as it was.
BuildSummary writeAlmanacFile(const std::filesystem::path& target, int fromYear, int toYear,
                              const std::function<void(int year)>& onYear = {});

}  // namespace mirvel::tools
