// The store under libFuzzer: the input's bytes become the almanac file, which
// the store opens as the program does and asks for four days. The only
// failure allowed is a DatabaseError; anything else (a crash, a sanitizer
// report, another exception, a hang, a blow-up of memory) is a fault.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "lookup/day_lookup.h"
#include "platform/data/database.h"

namespace {

// One folder for the whole run, holding the file the store reads; removed at exit.
char folder[4096];

const std::filesystem::path& DataFile() {
  static const std::filesystem::path file = [] {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "mirvel-jet-fuzz-XXXXXX").string();
    if (pattern.size() >= sizeof folder) abort();
    pattern.copy(folder, pattern.size());
    if (!mkdtemp(folder)) abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return std::filesystem::path(folder) / "mirvel.dat";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& file = DataFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  mirvel::platform::TADOConnection connection;
  connection.ConnectionString =
      "provider=microsoft.jet.oledb.4.0;data source=" + file.string() + ";";
  mirvel::platform::TADOQuery query("ADOQuery1", connection);
  for (const char* key : {"2011-02-10", "2011-03-01", "2011-12-31", "1899-12-31"}) {
    try {
      mirvel::lookup::ReadDayEntry(query, key);
    } catch (const mirvel::platform::DatabaseError&) {
    }
  }
  return 0;
}
