#include "platform/data/backend.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace mirvel::platform {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
  throw DatabaseError("Cannot open the almanac file \"" + DisplayPath(file) + "\": " + what);
}

#ifdef MIRVEL_WITH_JET
constexpr std::string_view kThisBuildReads =
    "this build reads SQLite and Jet 4.0 (Access 2000) almanac files.";
#else
constexpr std::string_view kThisBuildReads = "this build reads SQLite almanac files.";
#endif

}  // namespace

FileFormat SniffFileFormat(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return FileFormat::missing;
  if (ec) return FileFormat::unknown;
  if (status.type() == std::filesystem::file_type::directory) return FileFormat::directory;
  if (status.type() != std::filesystem::file_type::regular)
    return FileFormat::special;  // a pipe would block

  std::ifstream in(file, std::ios::binary);
  if (!in) return FileFormat::unknown;
  std::array<char, 32> head{};
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) return FileFormat::empty;

  static constexpr char kSqlite[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (got >= sizeof kSqlite && std::memcmp(head.data(), kSqlite, sizeof kSqlite) == 0)
    return FileFormat::sqlite;

  static constexpr std::string_view kJet = "Standard Jet DB";
  static constexpr std::string_view kAce = "Standard ACE DB";
  if (got > 0x14) {
    const std::string_view magic(head.data() + 4, kJet.size());
    if (magic == kJet) return head[0x14] == 0 ? FileFormat::jet3 : FileFormat::jet4;
    if (magic == kAce) return FileFormat::ace;
  }
  return FileFormat::unknown;
}

std::unique_ptr<Backend> OpenBackend(const std::filesystem::path& file) {
  switch (SniffFileFormat(file)) {
    case FileFormat::missing: Fail(file, "the file does not exist.");
    case FileFormat::directory: Fail(file, "it is a directory, not a database file.");
    case FileFormat::special: Fail(file, "it is not a regular file.");
    case FileFormat::empty: Fail(file, "the file is empty.");
    case FileFormat::sqlite: return OpenSqliteBackend(file);
    case FileFormat::jet4:
#ifdef MIRVEL_WITH_JET
      return OpenJetBackend(file);
#else
      Fail(file, "it is a Jet (Access) database; " + std::string(kThisBuildReads));
#endif
    case FileFormat::jet3:
    case FileFormat::ace:
      Fail(file, "it is an Access database of a version this build cannot read; " +
                     std::string(kThisBuildReads));
    case FileFormat::unknown: break;
  }
  std::ifstream probe(file, std::ios::binary);
  if (!probe) Fail(file, "the file cannot be read (" + std::string(std::strerror(errno)) + ").");
  Fail(file, "the file is not an SQLite database.");
}

}  // namespace mirvel::platform
