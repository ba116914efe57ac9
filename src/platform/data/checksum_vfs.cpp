#include "platform/data/checksum_vfs.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

// third_party/sqlite-cksumvfs/cksumvfs.c, compiled with SQLITE_CKSUMVFS_STATIC.
extern "C" int sqlite3_register_cksumvfs(const char* unused);

namespace mirvel::platform {

const char* ChecksumVfs() {
  static const char* const name = [] {
    constexpr const char* kName = "cksmvfs";
    sqlite3_vfs* const previous = sqlite3_vfs_find(nullptr);
    const int rc = sqlite3_register_cksumvfs(nullptr);
    if (rc != SQLITE_OK || !sqlite3_vfs_find(kName))
      throw std::runtime_error("SQLite's checksum VFS cannot be registered (" +
                               std::string(sqlite3_errstr(rc)) + ")");
    // The VFS makes itself the default; put the previous default back.
    if (previous && previous != sqlite3_vfs_find(kName)) sqlite3_vfs_register(previous, 1);
    return kName;
  }();
  return name;
}

}  // namespace mirvel::platform
