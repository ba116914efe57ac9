// The store on the Jet 4 file of every day from 1900-01-01 to 2100-12-31
// (tests/data/jet4/hdrl-1900-2100.mdb, 73,414 rows, unpacked by the build), against two
// baselines taken in the same run:
//
// - first lookup (open, catalog, one pass over hdrl to build the index, the
//   row) against a bare libmdb pass over the same table that converts every
//   value, the least a reader of the whole table could do with libmdb;
// - later lookups against the same store on an SQLite file holding the same
//   rows (with the unique index on gn the generator writes), interleaved
//   lookup by lookup.
//
//   jet_lookup_bench [lookups]      (default 20000)
#include <glib.h>  // before mdbtools.h, whose 1.0.0 header needs it
#include <mdbtools.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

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
#include "platform/data/database.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace lookup = mirvel::lookup;
namespace platform = mirvel::platform;
using Rows = std::vector<std::array<std::string, 11>>;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This thread's processor time in milliseconds: on a busy machine it shows the
// work done where wall time also shows the waiting.
double CpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// The baseline of the first lookup: libmdb alone reads every value of hdrl.
Rows BareLibmdbPass(const std::filesystem::path& file) {
  MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
  if (!mdb) throw std::runtime_error("libmdb cannot open " + file.string());
  if (!mdb_read_catalog(mdb, MDB_TABLE)) throw std::runtime_error("no catalog in " + file.string());
  MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>("hdrl"), MDB_TABLE);
  if (!table || !mdb_read_columns(table) || table->num_cols != 11)
    throw std::runtime_error("no 11-column hdrl in " + file.string());
  std::vector<std::vector<char>> values(11, std::vector<char>(MDB_BIND_SIZE));
  std::array<int, 11> lengths{};
  for (int i = 0; i < 11; ++i)
    mdb_bind_column(table, i + 1, values[static_cast<std::size_t>(i)].data(),
                    &lengths[static_cast<std::size_t>(i)]);
  mdb_rewind_table(table);
  Rows rows;
  while (mdb_fetch_row(table)) {
    auto& row = rows.emplace_back();
    for (std::size_t i = 0; i < 11; ++i)
      row[i].assign(values[i].data(), static_cast<std::size_t>(std::max(lengths[i], 0)));
  }
  mdb_free_tabledef(table);
  mdb_close(mdb);
  return rows;
}

void WriteSqlite(const std::filesystem::path& file, const Rows& rows) {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  auto check = [&](int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
      throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
  };
  check(sqlite3_open(file.c_str(), &db), "create");
  check(sqlite3_exec(db,
                     "create table hdrl (gn text, nn text, wuhang text, cong text, tszf text, "
                     "suici text, pzbj text,"
                     " xsyq text, jsyq text, yi text, ji text); create unique index hdrl_gn on "
                     "hdrl (gn); begin;",
                     nullptr, nullptr, nullptr),
        "schema");
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db, "insert into hdrl values (?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                           nullptr),
        "insert");
  for (const auto& row : rows) {
    for (int i = 0; i < 11; ++i)
      sqlite3_bind_text(insert, i + 1, row[static_cast<std::size_t>(i)].c_str(), -1,
                        SQLITE_TRANSIENT);
    check(sqlite3_step(insert), "insert row");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr), "commit");
  sqlite3_close(db);
}

// The store as the program holds it, on `file`.
struct Store {
  explicit Store(const std::filesystem::path& file) {
    connection.ConnectionString =
        "provider=microsoft.jet.oledb.4.0;data source=" + file.string() + ";";
  }
  platform::TADOConnection connection;
  platform::TADOQuery query{"ADOQuery1", connection};
};

}  // namespace

int main(int argc, char** argv) {
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 20000;
  const auto jetFile =
      (std::filesystem::path(MIRVEL_UNPACKED_TESTDATA_DIR) / "jet4" / "hdrl-1900-2100.mdb")
          .lexically_normal();
  std::string pattern =
      (std::filesystem::temp_directory_path() / "mirvel-jet-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  int status = 0;
  try {
    // First lookups, each on a fresh connection, alternating with the bare pass.
    constexpr int kRounds = 5;
    std::vector<double> first, bare, firstCpu, bareCpu;
    Rows rows;
    for (int round = 0; round < kRounds; ++round) {
      auto start = Clock::now();
      double cpu = CpuMillis();
      rows = BareLibmdbPass(jetFile);
      bare.push_back(MillisSince(start));
      bareCpu.push_back(CpuMillis() - cpu);
      Store store(jetFile);
      start = Clock::now();
      cpu = CpuMillis();
      const auto entry = lookup::ReadDayEntry(store.query, "2011-02-10");
      first.push_back(MillisSince(start));
      firstCpu.push_back(CpuMillis() - cpu);
      if (entry.gn != "2011-02-10")
        throw std::runtime_error("the Jet store did not find 2011-02-10");
    }
    const auto sqliteFile = dir / "almanac.sqlite";
    WriteSqlite(sqliteFile, rows);

    // Later lookups, Jet and SQLite interleaved on random days.
    Store jet(jetFile), sqlite(sqliteFile);
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row[0]);
    lookup::ReadDayEntry(jet.query, keys.front());
    lookup::ReadDayEntry(sqlite.query, keys.front());
    std::mt19937 rng(2011);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::vector<double> jetTimes, sqliteTimes;
    for (int i = 0; i < lookups; ++i) {
      const std::string& key = keys[pick(rng)];
      auto start = Clock::now();
      const auto a = lookup::ReadDayEntry(jet.query, key);
      jetTimes.push_back(MillisSince(start) * 1000.0);
      start = Clock::now();
      const auto b = lookup::ReadDayEntry(sqlite.query, key);
      sqliteTimes.push_back(MillisSince(start) * 1000.0);
      if (a != b) throw std::runtime_error("the Jet and SQLite stores differ on " + key);
    }

    const double firstMs = Percentile(first, 0.5), bareMs = Percentile(bare, 0.5);
    const double jetUs = Percentile(jetTimes, 0.5), sqliteUs = Percentile(sqliteTimes, 0.5);
    std::printf("Jet store on %s (%zu rows)\n", jetFile.string().c_str(), rows.size());
    std::printf(
        "first lookup (open + index): median %.1f ms of %d (min %.1f, max %.1f), processor time "
        "%.1f ms;"
        " target < 300 ms: %s\n",
        firstMs, kRounds, Percentile(first, 0), Percentile(first, 1), Percentile(firstCpu, 0.5),
        firstMs < 300 ? "met" : "MISSED");
    std::printf(
        "  baseline, bare libmdb pass through the file converting every value: median %.1f ms, "
        "processor time"
        " %.1f ms; ratio %.2f (processor time %.2f)\n",
        bareMs, Percentile(bareCpu, 0.5), firstMs / bareMs,
        Percentile(firstCpu, 0.5) / Percentile(bareCpu, 0.5));
    std::printf("later lookups: median %.2f us, p90 %.2f us of %d; target median < 20 us: %s\n",
                jetUs, Percentile(jetTimes, 0.9), lookups, jetUs < 20 ? "met" : "MISSED");
    std::printf(
        "  baseline, the same store on SQLite with the same rows: median %.2f us, p90 %.2f us; "
        "ratio %.2f\n",
        sqliteUs, Percentile(sqliteTimes, 0.9), jetUs / sqliteUs);
    if (firstMs >= 300 || jetUs >= 20) status = 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jet_lookup_bench: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return status;
}
