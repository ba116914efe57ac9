// ReadDayEntry on an almanac file of every day from 1900-01-01 to 2100-12-31
// (73,414 rows, a unique index on gn, text as long as the almanac's, a
// checksum on every page as the generator writes it), timed lookup by lookup
// and interleaved with a bare prepared SQLite select of the same row in the
// same run (opened without the checksum VFS, so it checks nothing). Prints
// both medians and their ratio, and ReadDayEntry on the same rows in a file
// without checksums, for the cost of checking them.
//
//   lookup_bench [lookups]      (default 20000)
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "lookup/day_lookup.h"
#include "median.h"
#include "platform/data/checksum_vfs.h"
#include "platform/data/database.h"

using mirvel::bench::Median;

namespace {

using namespace std::chrono;
namespace lookup = mirvel::lookup;
namespace platform = mirvel::platform;

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// `count` CJK characters (three bytes each in UTF-8), varied by `rng`.
std::string Text(std::mt19937& rng, int min_chars, int max_chars) {
  static const char* const kWords[] = {"祭祀", "祈福", "求嗣", "开光", "出行", "嫁娶", "安葬",
                                       "破土", "修造", "动土", "天恩", "阳德", "月刑", "五虚",
                                       "重日", "冲鸡", "煞西", "厨灶", "碓外", "东北"};
  std::uniform_int_distribution<int> length(min_chars, max_chars), word(0, 19);
  const int chars = length(rng);
  std::string text;
  for (int i = 0; i < chars; i += 2) {
    if (i) text += ' ';
    text += kWords[word(rng)];
  }
  return text;
}

std::vector<std::string> AllKeys() {
  std::vector<std::string> keys;
  for (sys_days d = sys_days{1900y / January / 1d}; d <= sys_days{2100y / December / 31d};
       d += days{1})
    keys.push_back(lookup::DayKey(year_month_day{d}));
  return keys;
}

void WriteAlmanac(const std::filesystem::path& file, const std::vector<std::string>& keys,
                  bool checksums) {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        platform::ChecksumVfs()),
        db, "create");
  int reserved = checksums ? platform::kChecksumReservedBytes : 0;
  Check(sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved), db, "reserve");
  Check(sqlite3_exec(db,
                     "create table hdrl (gn text, nn text, wuhang text, cong text, tszf text, "
                     "suici text, pzbj text,"
                     " xsyq text, jsyq text, yi text, ji text);"
                     "create unique index hdrl_gn on hdrl (gn); begin;",
                     nullptr, nullptr, nullptr),
        db, "schema");
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "insert into hdrl values (?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                           nullptr),
        db, "insert");
  std::mt19937 rng(2011);
  for (const auto& key : keys) {
    const std::array<std::string, 11> row = {key,
                                             Text(rng, 7, 8),     // nn: 庚子年腊月廿三
                                             Text(rng, 3, 3),     // wuhang
                                             Text(rng, 7, 8),     // cong
                                             Text(rng, 5, 7),     // tszf
                                             Text(rng, 11, 11),   // suici
                                             Text(rng, 16, 16),   // pzbj
                                             Text(rng, 10, 40),   // xsyq
                                             Text(rng, 10, 40),   // jsyq
                                             Text(rng, 10, 60),   // yi
                                             Text(rng, 10, 60)};  // ji
    for (int i = 0; i < 11; ++i)
      sqlite3_bind_text(insert, i + 1, row[i].c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(insert), db, "insert row");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
}

// The baseline: one prepared select, bound, stepped and its eleven values copied out.
class BareSelect {
 public:
  BareSelect(const std::filesystem::path& file, const char* options) {
    const std::string uri = "file:" + file.string() + "?" + options;
    Check(sqlite3_open_v2(uri.c_str(), &db_,
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr),
          db_, "open");
    Check(sqlite3_prepare_v2(db_, "select * from hdrl where gn = ?1", -1, &stmt_, nullptr), db_,
          "prepare");
  }
  ~BareSelect() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  BareSelect(const BareSelect&) = delete;
  BareSelect& operator=(const BareSelect&) = delete;

  // The row's eleven values as text.
  std::array<std::string, 11> Read(const std::string& key) {
    std::array<std::string, 11> values;
    sqlite3_bind_text(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt_) == SQLITE_ROW) {
      for (int i = 0; i < 11; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        values[static_cast<std::size_t>(i)].assign(
            text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
      }
    }
    sqlite3_reset(stmt_);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::string pattern = (std::filesystem::temp_directory_path() / "mirvel-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  const auto keys = AllKeys();
  WriteAlmanac(dir / "data" / "mirvel.dat", keys, true);
  WriteAlmanac(dir / "plain" / "data" / "mirvel.dat", keys, false);

  {
    platform::TADOConnection connection;
    lookup::ConfigureStore(connection, dir.string() + "/");
    platform::TADOQuery query("ADOQuery1", connection);
    platform::TADOConnection plainConnection;
    lookup::ConfigureStore(plainConnection, (dir / "plain").string() + "/");
    platform::TADOQuery plainQuery("ADOQuery1", plainConnection);
    // Opened as the store opens its file; and, for comparison, read-only with locks.
    BareSelect bare(dir / "data" / "mirvel.dat", "mode=ro&immutable=1");
    BareSelect locking(dir / "data" / "mirvel.dat", "mode=ro");

    std::mt19937 rng(210);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::size_t sink = 0;
    for (int i = 0; i < 1000; ++i) {  // warm both caches
      sink += lookup::ReadDayEntry(query, keys[pick(rng)]).yi.size();
      sink += bare.Read(keys[pick(rng)])[9].size();
      sink += lookup::ReadDayEntry(plainQuery, keys[pick(rng)]).yi.size();
    }
    std::vector<double> store_us, bare_us, locking_us, plain_us;
    store_us.reserve(static_cast<std::size_t>(lookups));
    bare_us.reserve(static_cast<std::size_t>(lookups));
    for (int i = 0; i < lookups; ++i) {
      const std::string& key = keys[pick(rng)];
      // Alternate which goes first, so neither always meets a cache the other warmed.
      {
        const auto start = steady_clock::now();
        sink += locking.Read(key)[10].size();
        locking_us.push_back(duration<double, std::micro>(steady_clock::now() - start).count());
      }
      {
        const auto start = steady_clock::now();
        sink += lookup::ReadDayEntry(plainQuery, key).ji.size();
        plain_us.push_back(duration<double, std::micro>(steady_clock::now() - start).count());
      }
      for (int side = 0; side < 2; ++side) {
        const bool store_side = (side == 0) == (i % 2 == 0);
        const auto start = steady_clock::now();
        if (store_side)
          sink += lookup::ReadDayEntry(query, key).ji.size();
        else
          sink += bare.Read(key)[10].size();
        const double us = duration<double, std::micro>(steady_clock::now() - start).count();
        (store_side ? store_us : bare_us).push_back(us);
      }
    }
    const double store_median = Median(store_us), bare_median = Median(bare_us);
    const double ratio = store_median / bare_median;
    std::printf("rows: %zu, lookups: %d (random days, interleaved)\n", keys.size(), lookups);
    std::printf("ReadDayEntry:        median %.2f us, p90 %.2f us\n", store_median,
                Percentile(store_us, 0.9));
    std::printf("ReadDayEntry, the same rows in a file without checksums: median %.2f us\n",
                Median(plain_us));
    std::printf("bare prepared select: median %.2f us, p90 %.2f us\n", bare_median,
                Percentile(bare_us, 0.9));
    std::printf("bare select, file opened read-only with locks (mode=ro only): median %.2f us\n",
                Median(locking_us));
    std::printf("ratio (ReadDayEntry / bare): %.2f   targets: median < 20 us, ratio < 2.0  -> %s\n",
                ratio, store_median < 20.0 && ratio < 2.0 ? "met" : "NOT met");
    std::printf("(checksum %zu)\n", sink);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
