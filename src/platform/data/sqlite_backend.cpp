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
// The value of the query reaches SQLite as a bound parameter of a statement
// prepared once per table and column and kept for the connection's life.
#include <sqlite3.h>

#include <map>
#include <utility>

#include "platform/data/backend.h"

namespace mirvel::platform {
namespace {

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
    const std::string uri = "file:" + UriPath(file_) + "?mode=ro&immutable=1";
    const int rc = sqlite3_open_v2(
        uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      Fail("the database cannot be opened (" + why + ").");
    }
    sqlite3_extended_result_codes(db_, 1);
    // Reading the schema now finds a damaged file at open time, as a connection should.
    sqlite3_stmt* probe = nullptr;
    const int prc =
        sqlite3_prepare_v2(db_, "select count(*) from sqlite_schema", -1, &probe, nullptr);
    const int src = prc == SQLITE_OK ? sqlite3_step(probe) : prc;
    sqlite3_finalize(probe);
    if (src != SQLITE_ROW) {
      const std::string why = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      db_ = nullptr;
      Fail("the file begins like an SQLite database but is damaged or incomplete (" + why + ").");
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
    if (sqlite3_bind_text(stmt, 1, query.value.data(), static_cast<int>(query.value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      Fail("the query cannot be run (" + std::string(sqlite3_errmsg(db_)) + ").");
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const int n = sqlite3_column_count(stmt);
      Row row;
      row.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          row.emplace_back(std::in_place, text ? text : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        }
      }
      result.row = std::move(row);
    }
    // Reset at once: no read transaction stays open between lookups.
    const std::string why =
        rc == SQLITE_ROW || rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!why.empty()) Fail("the table \"" + query.table + "\" cannot be read (" + why + ").");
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

  bool HasTable(const std::string& table) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "select 1 from sqlite_schema where type in ('table','view') and name = "
                           "?1 collate nocase",
                           -1, &stmt, nullptr) != SQLITE_OK)
      return true;  // let the real statement report
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
  }

  Statement& Prepare(const std::string& table, const std::string& column) {
    const auto key = std::make_pair(table, column);
    if (auto it = statements_.find(key); it != statements_.end()) return it->second;

    if (!HasTable(table)) Fail("the database has no table \"" + table + "\".");
    const std::string sql =
        "select * from " + QuoteName(table) + " where " + QuoteName(column) + " = ?1";
    Statement st;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st.stmt, nullptr) !=
        SQLITE_OK) {
      std::string why = sqlite3_errmsg(db_);
      sqlite3_finalize(st.stmt);
      if (why.rfind("no such column", 0) == 0)
        Fail("the table \"" + table + "\" has no column \"" + column + "\".");
      Fail("the table \"" + table + "\" cannot be read (" + why + ").");
    }
    const int n = sqlite3_column_count(st.stmt);
    for (int i = 0; i < n; ++i) st.columns.emplace_back(sqlite3_column_name(st.stmt, i));
    return statements_.emplace(key, std::move(st)).first->second;
  }

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::pair<std::string, std::string>, Statement> statements_;
};

}  // namespace

std::unique_ptr<Backend> OpenSqliteBackend(const std::filesystem::path& file) {
  return std::make_unique<SqliteBackend>(file);
}

}  // namespace mirvel::platform
