// Debian's libmdb (mdbtools) as a third reader of Jet files in tests, beside
// mdb-reader: the program's own reader must read every valid file as it does.
#pragma once

#include <filesystem>
#include <string>

#include "mdb_reader.h"

namespace mirvel::testing {

// The tables of `file` and the columns and rows of `table` as libmdb reads
// them, text as UTF-8. libmdb gives NULL as empty text, so no value is
// std::nullopt. Throws std::runtime_error when libmdb cannot read the table.
ReferenceRead ReadWithLibmdb(const std::filesystem::path& file, const std::string& table);

}  // namespace mirvel::testing
