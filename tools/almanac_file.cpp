#include "almanac_file.h"

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "almanac/calendar.h"
#include "almanac/columns.h"
#include "almanac/entry.h"
#include "platform/data/checksum_vfs.h"

namespace mirvel::tools {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// A new SQLite file, written through the checksum VFS with the reserved bytes
// that make it keep a checksum on every page; reports failures naming the file.
class Database {
 public:
  explicit Database(const fs::path& path) : name_(utf8(path)) {
    const int rc = sqlite3_open_v2(name_.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   platform::ChecksumVfs());
    if (rc != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot create " + name_ + ": " + why);
    }
    // Before anything is written: the page layout is fixed by the first write.
    int reserved = platform::kChecksumReservedBytes;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved) != SQLITE_OK) {
      const std::string why = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot create " + name_ + " with page checksums: " + why);
    }
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() { sqlite3_close(db_); }

  void execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string why = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw std::runtime_error("writing " + name_ + " failed (" + sql + "): " + why);
    }
  }
  void check(int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
      throw std::runtime_error("writing " + name_ + " failed (" + what +
                               "): " + sqlite3_errmsg(db_));
    }
  }
  void close() {
    if (sqlite3_close(db_) != SQLITE_OK)
      throw std::runtime_error("cannot close " + name_ + ": " + sqlite3_errmsg(db_));
    db_ = nullptr;
  }
  sqlite3* handle() { return db_; }

 private:
  std::string name_;
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(Database& db, const char* sql) : db_(db) {
    db_.check(sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr), "prepare");
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  void bind(int column, const std::string& text) {
    db_.check(
        sqlite3_bind_text(stmt_, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC),
        "bind");
  }
  void step() {
    db_.check(sqlite3_step(stmt_), "insert");
    db_.check(sqlite3_reset(stmt_), "reset");
  }

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  const fs::path& path() const { return path_; }
  void moveTo(const fs::path& target) {
    std::error_code error;
    fs::rename(path_, target, error);
    if (error)
      throw std::runtime_error("cannot rename " + utf8(path_) + " to " + utf8(target) + ": " +
                               error.message());
    path_.clear();
  }

 private:
  fs::path path_;
};

fs::path temporaryBeside(const fs::path& target) {
  std::random_device random;
  fs::path name = target.filename();
  name += ".tmp" + std::to_string(random() % 1000000u);
  return target.parent_path() / name;
}

// CREATE TABLE hdrl (gn TEXT, nn TEXT, …, ji TEXT): the columns in the table's order.
std::string createTableSql() {
  std::string sql = "CREATE TABLE hdrl (";
  for (const almanac::ColumnInfo& column : almanac::kColumns) {
    if (column.column != almanac::kColumns.front().column) sql += ", ";
    sql.append(column.key).append(" TEXT");
  }
  return sql + ")";
}

// INSERT INTO hdrl VALUES (?1, ?2, …, ?11): one parameter per column.
std::string insertSql() {
  std::string sql = "INSERT INTO hdrl VALUES (";
  for (std::size_t i = 1; i <= almanac::kColumnCount; ++i) {
    if (i > 1) sql += ", ";
    sql += "?" + std::to_string(i);
  }
  return sql + ")";
}

void checkTarget(const fs::path& target) {
  if (target.empty() || !target.has_filename()) throw std::invalid_argument("no output file named");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw std::runtime_error("cannot write " + utf8(target) + ": the folder " + utf8(folder) +
                             " does not exist");
  }
  if (fs::is_directory(target, error))
    throw std::runtime_error("cannot write " + utf8(target) + ": it is a folder");
}

}  // namespace

BuildSummary writeAlmanacFile(const fs::path& target, int fromYear, int toYear,
                              const std::function<void(int year)>& onYear) {
  using almanac::kFirstYear;
  using almanac::kLastYear;
  for (const int year : {fromYear, toYear}) {
    if (year < kFirstYear || year > kLastYear) {
      throw std::invalid_argument("year " + std::to_string(year) +
                                  " is outside the supported years " + std::to_string(kFirstYear) +
                                  "-" + std::to_string(kLastYear));
    }
  }
  if (fromYear > toYear) {
    throw std::invalid_argument("the first year " + std::to_string(fromYear) +
                                " comes after the last year " + std::to_string(toYear));
  }
  checkTarget(target);

  TemporaryFile temporary(temporaryBeside(target));
  BuildSummary summary;
  {
    Database db(temporary.path());
    // UTF-16 holds a Chinese character in two bytes against UTF-8's three: the
    // file is a fifth smaller, and readers still get UTF-8 from sqlite3_column_text.
    // No journal: the file is new and is renamed into place only when complete.
    db.execute(
        "PRAGMA encoding='UTF-16le'; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA application_id=" +
        std::to_string(platform::kAlmanacApplicationId) + ";");
    db.execute(createTableSql().c_str());
    db.execute("BEGIN");
    {
      Statement insert(db, insertSql().c_str());
      for (int year = fromYear; year <= toYear; ++year) {
        if (onYear) onYear(year);
        const almanac::Day end = sys_days{std::chrono::year{year + 1} / January / 1};
        for (almanac::Day day = sys_days{std::chrono::year{year} / January / 1}; day < end;
             day += days{1}) {
          const almanac::DayEntry entry = almanac::entryOf(day);
          for (const almanac::ColumnInfo& column : almanac::kColumns)
            insert.bind(static_cast<int>(almanac::indexOf(column.column)) + 1,
                        almanac::valueOf(entry, column.column));
          insert.step();
          ++summary.days;
        }
      }
    }
    db.execute("CREATE UNIQUE INDEX hdrl_gn ON hdrl (gn)");
    db.execute("COMMIT");
    db.close();
  }
  temporary.moveTo(target);
  return summary;
}

}  // namespace mirvel::tools
