// The engines behind the data components. A connection opens its file with
// OpenBackend, which looks at the file's first bytes and hands it to the
// reader of that format; a query asks its backend for the rows of one table
// whose column equals one value and keeps the first.
//
// A new file format plugs in at OpenBackend (backend.cpp): add its FileFormat,
// recognise it in SniffFileFormat and open it there.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/database.h"

namespace mirvel::platform {

// One row of a result: one value per column, std::nullopt for NULL.
using Row = std::vector<std::optional<std::string>>;

// The one shape of query the stand-in runs: select * from table where column = value.
struct SelectWhere {
  std::string table;
  std::string column;
  std::string value;
  friend bool operator==(const SelectWhere&, const SelectWhere&) = default;
};

// What a query holds after it has run: the table's columns in order and the
// first matching row in the engine's order, if any.
struct ResultSet {
  std::vector<std::string> columns;
  std::optional<Row> row;
};

// An open database file.
class Backend {
 public:
  virtual ~Backend() = default;
  // Runs `query`; throws DatabaseError naming the file when the table or the
  // column is missing or the file cannot be read.
  virtual ResultSet Select(const SelectWhere& query) = 0;
};

// What a file's first bytes say it is.
enum class FileFormat {
  missing,    // no file at the path
  directory,  // a directory, not a file
  special,    // a pipe, socket or device, which is never read
  empty,      // zero bytes
  sqlite,     // "SQLite format 3\0"
  jet3,       // "Standard Jet DB" at offset 4, version byte 0 (Access 97)
  jet4,       // "Standard Jet DB" at offset 4, version byte 1 (Access 2000-2003)
  ace,        // "Standard ACE DB" at offset 4 (Access 2007 and later)
  unknown,    // anything else, or unreadable
};

FileFormat SniffFileFormat(const std::filesystem::path& file);

// Opens `file` with the reader of its format; throws DatabaseError naming the
// file and saying in plain words what is wrong with it.
std::unique_ptr<Backend> OpenBackend(const std::filesystem::path& file);

// The SQLite reader (sqlite_backend.cpp). Opens read-only: the file is never
// created, written, journalled or locked for writing.
std::unique_ptr<Backend> OpenSqliteBackend(const std::filesystem::path& file);

// The bounds of the SQLite reader. A statement that runs longer than the time
// limit is stopped (an almanac lookup takes microseconds, a scan of a table
// without index a few milliseconds); a value longer than the value limit, in
// bytes, fails the read (the longest almanac text is a few hundred bytes).
inline constexpr std::chrono::milliseconds kSqliteQueryTimeLimit{2000};
inline constexpr int kSqliteValueLimit = 256 * 1024;
// Sets the time limit of the statements started from now on; the fuzzer
// lowers it so that a hostile input costs it little time.
void SetSqliteQueryTimeLimit(std::chrono::milliseconds limit);

#ifdef MIRVEL_WITH_JET
// The Jet 4.0 reader, when this build has one.
std::unique_ptr<Backend> OpenJetBackend(const std::filesystem::path& file);
#endif

// Reads "select * from <table> where <column>='<value>'" (keywords in any
// case, optional ';', '' inside the value for one quote); nullopt for any other
// text.
std::optional<SelectWhere> ParseSelectWhere(std::string_view sql);

// The "data source" of a connection string, backslashes turned into this
// system's separator; throws DatabaseError when there is none.
std::filesystem::path DataSourceOf(std::string_view connectionString);

// Paths to and from UTF-8 text, the encoding of every string of the program
// (on Windows a narrow path would be read in the ANSI code page).
std::string Utf8(const std::filesystem::path& path);
std::filesystem::path PathFromUtf8(std::string_view text);

// The path as shown in messages.
std::string DisplayPath(const std::filesystem::path& file);

}  // namespace mirvel::platform
