// SQLite's checksum VFS (third_party/sqlite-cksumvfs): the generator writes
// the almanac file through it, so that each page carries a checksum in its
// reserved bytes, and the program reads every SQLite file through it, so that
// a page whose checksum does not match fails to read instead of being read as
// something else. Files without checksums pass through it unchanged.
#pragma once

#include <cstdint>

namespace mirvel::platform {

// The VFS's name for sqlite3_open_v2. Registers it on first use without making
// it SQLite's default, so other connections of the process are left as they
// were. Throws std::runtime_error when SQLite refuses it.
const char* ChecksumVfs();

// The reserved bytes per page that make the VFS keep and check checksums.
inline constexpr int kChecksumReservedBytes = 8;

// The application id (header offset 68) of the almanac files the generator
// writes: a file that has it and no checksums has been damaged.
inline constexpr std::uint32_t kAlmanacApplicationId = 0x4D52564C;  // "MRVL"

}  // namespace mirvel::platform
