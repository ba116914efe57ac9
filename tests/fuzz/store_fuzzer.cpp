// The store from file bytes to a day's entry, for libFuzzer: the input
// becomes the almanac file of a program folder (SQLite or Jet 4.0, as its
// first bytes say), which the store opens as the
// program does and reads four keys from. A DatabaseError is the store's
// answer to a bad file; any other exception, a crash, a sanitizer report, a
// hang or a memory blow-up is a fault.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "lookup/day_lookup.h"
#include "platform/data/backend.h"
#include "platform/data/database.h"

namespace {

namespace fs = std::filesystem;
using namespace mirvel;

// This process's program folder, removed when it ends.
const fs::path& ProgramDir() {
  static const fs::path dir = [] {
    const fs::path made =
        fs::temp_directory_path() / ("mirvel-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(made / "data");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ProgramDir(), ignored);
    });
    return made;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A hostile query is stopped sooner than in the program: one stopped input
  // costs the run a tenth of a second, not two.
  platform::SetSqliteQueryTimeLimit(std::chrono::milliseconds(100));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = ProgramDir() / "data" / "mirvel.dat";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::TADOConnection connection;
  lookup::ConfigureStore(connection, platform::Utf8(ProgramDir() / ""));
  platform::TADOQuery query("ADOQuery1", connection);
  for (const char* key : {"2011-02-10", "2011-03-01", "2011-12-31", "1899-12-31"}) {
    try {
      lookup::ReadDayEntry(query, key);
    } catch (const platform::DatabaseError&) {
    }
  }
  return 0;
}
