#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/data/backend.h"

#include "store_fixture.h"

namespace mirvel::testing {
namespace {

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("fixture: " + sql + ": " + why);
  }
}

}  // namespace

void WriteSqliteFixture(const std::filesystem::path& file, const FixtureTable& table,
                        GnIndex index) {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(platform::Utf8(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("fixture: cannot create " + platform::Utf8(file));
  }
  std::string create = "create table [" + table.name + "] (";
  std::string insert = "insert into [" + table.name + "] values (";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    create += (i ? ", [" : "[") + table.columns[i] + "] text";
    insert += i ? ", ?" : "?";
  }
  create += ")";
  insert += ")";
  Exec(db, create);
  if (index != GnIndex::none)
    Exec(db, std::string(index == GnIndex::unique ? "create unique index" : "create index") +
                 " hdrl_gn on [" + table.name + "] (gn)");
  Exec(db, "begin");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error("fixture: " + insert + ": " + sqlite3_errmsg(db));
  for (const auto& row : table.rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int slot = static_cast<int>(i) + 1;
      if (row[i])
        sqlite3_bind_text(stmt, slot, row[i]->data(), static_cast<int>(row[i]->size()),
                          SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(stmt, slot);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE)
      throw std::runtime_error("fixture: insert: " + std::string(sqlite3_errmsg(db)));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  Exec(db, "commit");
  sqlite3_close(db);
}

TempProgramDir::TempProgramDir() {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("mirvel-store-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      dir_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

std::string TempProgramDir::programDir() const { return platform::Utf8(dir_ / ""); }

std::string Shown(const std::filesystem::path& file) {
  return platform::DisplayPath(file.lexically_normal());
}

TempProgramDir::~TempProgramDir() {
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + platform::Utf8(file));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace mirvel::testing
