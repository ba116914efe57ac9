// The SQLite reader behind the data components.
//
// The file is opened with SQLITE_OPEN_READONLY through the URI
// "file:<path>?mode=ro&immutable=1". Read-only alone already keeps SQLite
// from creating, writing or journalling the file, but it still takes a shared
// lock, looks for a hot journal and re-reads the header before every lookup,
// and on a file in WAL mode it creates -wal and -shm files beside it.
// immutable=1 drops all of that: no lock is ever taken, no file is ever made,
// and a lookup costs about half as much (see bench/lookup). Its price is that a
// change made to the file in place while the program runs is not noticed;
// the almanac file is shipped with the program and replaced, not edited, and
// a replaced file keeps serving the open connection from the old one, as the
// Jet reader serves the table it loaded when it opened.
//
// A file may be damaged or hostile, and nothing it holds may crash, hang or
// pass off wrong content as a day:
// - It is read through SQLite's checksum VFS (checksum_vfs.h): in a file with
//   page checksums, as the generator writes them, a page that does not match
//   its checksum fails to read and the file is reported damaged. A file made
//   by another tool, without checksums, is read as it is.
// - Its header is checked before SQLite sees it: a file shorter than the pages
//   its header counts is damaged, one of ours without checksums too, and a
//   file in WAL mode is refused (its latest rows would be in a -wal file
//   beside it, which an immutable open never reads).
// - A query runs under a time bound and each value under a size bound, so a
//   view named hdrl over an endless or enormous query is stopped.
//
// The value of the query reaches SQLite as a bound parameter of a statement
// prepared once per table and column and kept for the connection's life.
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <new>
#include <system_error>
#include <utility>

#include "platform/data/backend.h"
#include "platform/data/checksum_vfs.h"

namespace mirvel::platform {
namespace {

using std::chrono::steady_clock;

// The most memory SQLite may hold in this process, when nothing else set a
// cap: a lookup needs a few megabytes (the page cache), a hostile view far more.
constexpr sqlite3_int64 kSqliteMemoryLimit = 256 * 1024 * 1024;
// The integrity check of a whole file may take this many times a query's time limit.
constexpr int kIntegrityCheckTimes = 10;

std::atomic<std::chrono::milliseconds> queryTimeLimit{kSqliteQueryTimeLimit};

// What the first 100 bytes of an SQLite file say about it (SQLite's "Database
// File Format": big-endian fields at fixed offsets).
struct SqliteHeader {
  std::uint32_t pageSize = 0;       // 0 when the header gives none that SQLite allows
  bool walMode = false;             // file format write or read version 2
  unsigned reservedBytes = 0;       // per page, at the end of each
  std::uint32_t pageCount = 0;      // 0 when the header's count is not valid
  std::uint32_t applicationId = 0;  // set by PRAGMA application_id
};

std::uint32_t BigEndian(const std::array<unsigned char, 100>& h, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | h[at + static_cast<std::size_t>(i)];
  return value;
}

SqliteHeader ParseHeader(const std::array<unsigned char, 100>& h) {
  SqliteHeader header;
  const std::uint32_t size = BigEndian(h, 16, 2);
  const std::uint32_t pageSize = size == 1 ? 65536 : size;
  if (pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0)
    header.pageSize = pageSize;
  header.walMode = h[18] == 2 || h[19] == 2;
  header.reservedBytes = h[20];
  // The page count is valid only when it was written by a version that keeps
  // it: its "version-valid-for" (offset 92) equals the change counter (24).
  if (BigEndian(h, 92, 4) == BigEndian(h, 24, 4)) header.pageCount = BigEndian(h, 28, 4);
  header.applicationId = BigEndian(h, 68, 4);
  return header;
}

// A file name as the path of a "file:" URI, in UTF-8: '%', '?' and '#'
// escaped, so any name round-trips; a Windows drive path gets a leading '/'.
std::string UriPath(const std::filesystem::path& file) {
  const std::u8string generic = std::filesystem::absolute(file).generic_u8string();
  const std::string path(generic.begin(), generic.end());
  std::string out = path.starts_with('/') ? "" : "/";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Brackets, not double quotes: SQLite reads an unknown double-quoted name as a
// text literal, which would hide a missing column. Names are [A-Za-z0-9_].
std::string QuoteName(const std::string& name) { return '[' + name + ']'; }

class SqliteBackend final : public Backend {
 public:
  explicit SqliteBackend(std::filesystem::path file) : file_(std::move(file)) {
    CheckHeader();
    const std::string uri = "file:" + UriPath(file_) + "?mode=ro&immutable=1";
    const int rc = sqlite3_open_v2(uri.c_str(), &db_,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   ChecksumVfs());
    if (rc != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      if (rc == SQLITE_NOMEM) throw std::bad_alloc();
      Fail("the database cannot be opened (" + why + ").");
    }
    sqlite3_extended_result_codes(db_, 1);
    // A file is input of unknown origin: its schema's views may call only
    // functions without side effects, it attaches nothing, no value is longer
    // than the bound, and all of SQLite's memory stays under a cap.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kSqliteValueLimit);
    if (sqlite3_hard_heap_limit64(-1) == 0) sqlite3_hard_heap_limit64(kSqliteMemoryLimit);
    sqlite3_progress_handler(db_, 1000, &SqliteBackend::OnProgress, this);
    sqlite3_set_authorizer(db_, &SqliteBackend::OnAuthorize, this);
    // Reading the schema now finds a damaged file at open time, as a connection should.
    sqlite3_stmt* probe = nullptr;
    const int prc =
        sqlite3_prepare_v2(db_, "select count(*) from sqlite_schema", -1, &probe, nullptr);
    StartClock();
    const int src = prc == SQLITE_OK ? sqlite3_step(probe) : prc;
    sqlite3_finalize(probe);
    if (src != SQLITE_ROW) {
      try {
        Failed(src, "the database's list of tables cannot be read");
      } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
      }
    }
  }

  ~SqliteBackend() override {
    for (auto& [key, statement] : statements_) sqlite3_finalize(statement.stmt);
    sqlite3_close(db_);
  }
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  ResultSet Select(const SelectWhere& query) override {
    Statement& st = Prepare(query.table, query.column);
    sqlite3_stmt* stmt = st.stmt;
    ResultSet result;
    result.columns = st.columns;
    const int brc = sqlite3_bind_text(stmt, 1, query.value.data(),
                                      static_cast<int>(query.value.size()), SQLITE_TRANSIENT);
    if (brc != SQLITE_OK) Failed(brc, "the query cannot be run");
    StartClock();
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const int n = sqlite3_column_count(stmt);
      Row row;
      row.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n && rc == SQLITE_ROW; ++i) {
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
          continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        if (!text) {
          // No text for a value that is there: SQLite could not convert it.
          rc = sqlite3_errcode(db_);
          if (rc == SQLITE_OK || rc == SQLITE_ROW) rc = SQLITE_NOMEM;
          break;
        }
        row.emplace_back(std::in_place, text,
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
      }
      if (rc == SQLITE_ROW) result.row = std::move(row);
    }
    // Reset at once: no read transaction stays open between lookups.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      const int code =
          sqlite3_extended_errcode(db_) != SQLITE_OK ? sqlite3_extended_errcode(db_) : rc;
      const std::string why = sqlite3_errmsg(db_);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      Failed(code, "the table \"" + query.table + "\" cannot be read", why);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!result.row) CheckPagesInPlace();
    return result;
  }

 private:
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> columns;
  };

  [[noreturn]] void Fail(const std::string& what) const {
    throw DatabaseError("Cannot read the almanac file \"" + DisplayPath(file_) + "\": " + what);
  }
  [[noreturn]] void Damaged(const std::string& what) const {
    Fail("the file is damaged: " + what + ".");
  }

  // The checks of the header, before SQLite reads the file.
  void CheckHeader() {
    std::array<unsigned char, 100> bytes{};
    std::ifstream in(file_, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<std::size_t>(in ? bytes.size() : in.gcount());
    if (got < bytes.size())
      Damaged("it ends inside its header, after " + std::to_string(got) + " bytes");
    const SqliteHeader header = ParseHeader(bytes);
    checksums_ = header.reservedBytes == static_cast<unsigned>(kChecksumReservedBytes);
    if (header.pageSize == 0) Damaged("its header gives no valid page size");
    if (header.walMode)
      Fail(
          "the file is in SQLite's WAL (write-ahead log) mode, which the program does not read: "
          "its latest rows may be in a separate \"-wal\" file. Save it in the ordinary "
          "(rollback journal) mode.");
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec) Fail("the file's size cannot be read (" + ec.message() + ").");
    const std::uintmax_t expected = std::uintmax_t{header.pageCount} * header.pageSize;
    if (size < expected)
      Damaged("it is shorter than its header says (" + std::to_string(size) + " bytes, " +
              std::to_string(header.pageCount) + " pages of " + std::to_string(header.pageSize) +
              " bytes expected)");
    if (header.applicationId == kAlmanacApplicationId &&
        header.reservedBytes != static_cast<unsigned>(kChecksumReservedBytes))
      Damaged(
          "it is an almanac file of the generator whose header no longer gives its pages' "
          "checksums");
  }

  // Throws the DatabaseError for the SQLite failure `rc` of `doing` (the
  // connection's message unless `why` is given); std::bad_alloc when SQLite
  // ran out of memory.
  [[noreturn]] void Failed(int rc, const std::string& doing, std::string why = {}) const {
    if (why.empty()) why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (!refusedFunction_.empty())
      Fail(doing + ": its query calls " + refusedFunction_ +
           "(), which the program does not run (one call can take minutes).");
    if (timedOut_)
      Fail(doing + ": it was stopped after " + std::to_string(timeLimit_.count()) +
           " ms, far longer than any almanac lookup takes (is \"hdrl\" a view over an endless "
           "query?).");
    switch (rc & 0xFF) {
      case SQLITE_NOMEM: throw std::bad_alloc();
      case SQLITE_TOOBIG:
        Fail(doing + ": a value is longer than " + std::to_string(kSqliteValueLimit) +
             " bytes, far longer than any almanac text.");
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB:
      case SQLITE_FORMAT: Damaged(why);
      case SQLITE_IOERR:
        if (rc == SQLITE_IOERR_DATA) Damaged("a page of it does not match its checksum");
        break;
      default: break;
    }
    Fail(doing + " (" + why + ").");
  }

  // In a file with checksums every page read matches its own checksum, but
  // whole pages copied or swapped within the file still do: a key then reads
  // as no row, never as another day's row, since SQLite finds rows by their
  // key. So before a lookup of such a file answers "no row", SQLite's
  // integrity check runs once on it (a few hundred milliseconds for the file
  // of 1900-2100), and a file that fails it is damaged.
  void CheckPagesInPlace() {
    if (!checksums_ || pagesChecked_) return;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "pragma integrity_check(1)", -1, &stmt, nullptr);
    StartClock(kIntegrityCheckTimes);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const int code = sqlite3_extended_errcode(db_);
    const std::string why = sqlite3_errmsg(db_);
    const auto* first = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
    const std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) Failed(code, "the file's pages cannot be checked", why);
    if (verdict == "ok") {
      pagesChecked_ = true;
      return;
    }
    // "*** in database main ***\nPage 21: unable to get the page. error code=8202"
    if (verdict.find("error code=" + std::to_string(SQLITE_IOERR_DATA)) != std::string::npos)
      Damaged("a page of it does not match its checksum");
    const std::size_t line = verdict.find('\n');
    Damaged("its pages are not where its tables lead (" +
            (line == std::string::npos ? verdict : verdict.substr(line + 1)) + ")");
  }

  void StartClock(int times = 1) {
    refusedFunction_.clear();
    timeLimit_ = queryTimeLimit.load() * times;
    deadline_ = steady_clock::now() + timeLimit_;
    timedOut_ = false;
  }

  // SQLite's authorizer, asked while a statement is prepared, a view's query
  // included. printf() and format() are refused: one call with a large width or
  // precision runs for seconds inside one step of the statement, where the
  // progress handler cannot stop it, and yields at most an empty text under the
  // size bound.
  static int OnAuthorize(void* self, int action, const char*, const char* function, const char*,
                         const char*) {
    if (action != SQLITE_FUNCTION || !function) return SQLITE_OK;
    if (sqlite3_stricmp(function, "printf") != 0 && sqlite3_stricmp(function, "format") != 0)
      return SQLITE_OK;
    static_cast<SqliteBackend*>(self)->refusedFunction_ = function;
    return SQLITE_DENY;
  }

  // SQLite's progress handler: a non-zero result interrupts the statement.
  static int OnProgress(void* self) {
    auto* backend = static_cast<SqliteBackend*>(self);
    if (steady_clock::now() < backend->deadline_) return 0;
    backend->timedOut_ = true;
    return 1;
  }

  bool HasTable(const std::string& table) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "select 1 from sqlite_schema where type in ('table','view') and name = "
                           "?1 collate nocase",
                           -1, &stmt, nullptr) != SQLITE_OK)
      return true;  // let the real statement report
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    StartClock();
    const int rc = sqlite3_step(stmt);
    const int code = sqlite3_extended_errcode(db_);
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
      Failed(code, "the database's list of tables cannot be read", why);
    return rc == SQLITE_ROW;
  }

  Statement& Prepare(const std::string& table, const std::string& column) {
    const auto key = std::make_pair(table, column);
    if (auto it = statements_.find(key); it != statements_.end()) return it->second;

    if (!HasTable(table)) Fail("the database has no table \"" + table + "\".");
    const std::string sql =
        "select * from " + QuoteName(table) + " where " + QuoteName(column) + " = ?1";
    Statement st;
    StartClock();
    const int rc =
        sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st.stmt, nullptr);
    if (rc != SQLITE_OK) {
      const int code = sqlite3_extended_errcode(db_);
      std::string why = sqlite3_errmsg(db_);
      sqlite3_finalize(st.stmt);
      if (why.rfind("no such column", 0) == 0)
        Fail("the table \"" + table + "\" has no column \"" + column + "\".");
      Failed(code, "the table \"" + table + "\" cannot be read", why);
    }
    const int n = sqlite3_column_count(st.stmt);
    for (int i = 0; i < n; ++i) st.columns.emplace_back(sqlite3_column_name(st.stmt, i));
    return statements_.emplace(key, std::move(st)).first->second;
  }

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  steady_clock::time_point deadline_;
  std::chrono::milliseconds timeLimit_{};
  bool timedOut_ = false;
  bool checksums_ = false;       // the header gives the checksums' reserved bytes
  bool pagesChecked_ = false;    // the integrity check found the file whole
  std::string refusedFunction_;  // by the authorizer, while a statement was prepared
  std::map<std::pair<std::string, std::string>, Statement> statements_;
};

}  // namespace

std::unique_ptr<Backend> OpenSqliteBackend(const std::filesystem::path& file) {
  return std::make_unique<SqliteBackend>(file);
}

void SetSqliteQueryTimeLimit(std::chrono::milliseconds limit) { queryTimeLimit.store(limit); }

}  // namespace mirvel::platform
