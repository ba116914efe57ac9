// Damaged and hostile SQLite almanac files: each gives a clear failure that
// names the file, or the right day; none hangs, blows up or answers with
// another day's row.
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "almanac_file.h"
#include "lookup/day_lookup.h"
#include "platform/data/backend.h"
#include "platform/data/database.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using platform::DatabaseError;
using platform::TADOConnection;
using platform::TADOQuery;

const std::filesystem::path kDamaged = std::filesystem::path(MIRVEL_TESTDATA_DIR) / "damaged";
const std::vector<std::string> kKeys = {"2011-02-10", "2011-03-01", "2011-12-31", "1899-12-31"};
const std::vector<std::string> kColumns = {"gn",   "nn",   "wuhang", "cong", "tszf", "suici",
                                           "pzbj", "xsyq", "jsyq",   "yi",   "ji"};

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What reading one key gives: the day's entry (all empty for "no row") or the
// failure's message.
struct Answer {
  std::optional<lookup::TDayEntry> entry;
  std::string failure;
};

std::vector<Answer> ReadKeys(const std::filesystem::path& programDir) {
  TADOConnection connection;
  lookup::ConfigureStore(connection, platform::Utf8(programDir / ""));
  TADOQuery query("ADOQuery1", connection);
  std::vector<Answer> answers;
  for (const auto& key : kKeys) {
    Answer answer;
    try {
      answer.entry = lookup::ReadDayEntry(query, key);
    } catch (const DatabaseError& e) {
      answer.failure = e.what();
    }
    answers.push_back(std::move(answer));
  }
  return answers;
}

// The generator's file of 2011, made once for the tests of this file.
const std::string& GeneratedFile() {
  static const std::string bytes = [] {
    TempProgramDir dir;
    std::filesystem::create_directories(dir.dataFile().parent_path());
    tools::writeAlmanacFile(dir.dataFile(), 2011, 2011, nullptr);
    return ReadBytes(dir.dataFile());
  }();
  return bytes;
}

std::size_t PageSize(const std::string& file) {
  const auto size = static_cast<std::size_t>(static_cast<unsigned char>(file[16])) << 8 |
                    static_cast<unsigned char>(file[17]);
  return size == 1 ? 65536 : size;
}

TEST(DamagedSqlite, TheGeneratorsFileCarriesPageChecksumsAndItsMark) {
  const std::string& file = GeneratedFile();
  EXPECT_EQ(file[20], 8) << "reserved bytes per page";
  EXPECT_EQ(file.substr(68, 4), "MRVL") << "application id";
}

// Every page of the generator's file with one byte changed: each key reads
// its own day as the whole file gives it, or fails saying the file is
// damaged; never another day's row, another text or "no row".
TEST(DamagedSqlite, AChangedByteInAnyPageOfTheGeneratorsFileIsDamageNeverAnotherDay) {
  const std::string& good = GeneratedFile();
  TempProgramDir dir;
  WriteBytes(dir.dataFile(), good);
  const std::vector<Answer> right = ReadKeys(dir.path());
  ASSERT_TRUE(right[0].entry && right[1].entry && right[2].entry) << right[0].failure;
  ASSERT_EQ(right[0].entry->nn, "二〇一一年正月初八");
  ASSERT_TRUE(right[3].entry && right[3].entry->gn.empty()) << "1899 is not in the file";

  const std::size_t pageSize = PageSize(good);
  ASSERT_EQ(good.size() % pageSize, 0u);
  int damagedPages = 0;
  for (std::size_t page = 0; page < good.size() / pageSize; ++page) {
    // The b-tree page header, the middle and the end of the page's content.
    for (const std::size_t at : {page == 0 ? std::size_t{100} : 0, pageSize / 2, pageSize - 9}) {
      std::string bad = good;
      bad[page * pageSize + at] = static_cast<char>(bad[page * pageSize + at] ^ 0x5A);
      WriteBytes(dir.dataFile(), bad);
      const std::vector<Answer> answers = ReadKeys(dir.path());
      bool saidDamaged = false;
      for (std::size_t k = 0; k < kKeys.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(page + 1) + ", byte " + std::to_string(at) +
                     ", key " + kKeys[k]);
        const Answer& a = answers[k];
        if (!a.failure.empty()) {
          EXPECT_NE(a.failure.find("the file is damaged"), std::string::npos) << a.failure;
          EXPECT_NE(a.failure.find(Shown(dir.dataFile())), std::string::npos) << a.failure;
          saidDamaged = true;
        } else {
          ASSERT_TRUE(a.entry);
          EXPECT_EQ(*a.entry, *right[k].entry)
              << "read instead: " << a.entry->gn << " " << a.entry->nn;
        }
      }
      damagedPages += saidDamaged;
    }
  }
  EXPECT_GT(damagedPages, 0);
}

// Whole pages swapped or copied over others: each page still matches its own
// checksum, yet no key may read as "no row" where the file has its day.
TEST(DamagedSqlite, AWholePageMovedInTheGeneratorsFileIsDamageNotNoRow) {
  const std::string& good = GeneratedFile();
  const std::size_t pageSize = PageSize(good);
  const std::size_t pages = good.size() / pageSize;
  TempProgramDir dir;
  WriteBytes(dir.dataFile(), good);
  const std::vector<Answer> right = ReadKeys(dir.path());
  int damaged = 0;
  for (std::size_t p = 1; p + 1 < pages; ++p) {
    const std::string page = good.substr(p * pageSize, pageSize);
    const std::string next = good.substr((p + 1) * pageSize, pageSize);
    for (const bool swap : {true, false}) {
      std::string bad = good;
      bad.replace((p + 1) * pageSize, pageSize, page);
      if (swap) bad.replace(p * pageSize, pageSize, next);
      if (bad == good) continue;
      WriteBytes(dir.dataFile(), bad);
      const std::vector<Answer> answers = ReadKeys(dir.path());
      for (std::size_t k = 0; k < kKeys.size(); ++k) {
        SCOPED_TRACE((swap ? "pages swapped: " : "page copied over the next: ") +
                     std::to_string(p + 1) + ", key " + kKeys[k]);
        if (!answers[k].failure.empty()) {
          EXPECT_NE(answers[k].failure.find("the file is damaged"), std::string::npos)
              << answers[k].failure;
          ++damaged;
        } else {
          ASSERT_TRUE(answers[k].entry);
          EXPECT_EQ(*answers[k].entry, *right[k].entry) << "read instead: " << answers[k].entry->gn;
        }
      }
    }
  }
  EXPECT_GT(damaged, 0);
}

TEST(DamagedSqlite, IndexPagesSwappedSaysDamagedNotNoRow) {
  TempProgramDir dir;
  std::filesystem::create_directories(dir.dataFile().parent_path());
  std::filesystem::copy_file(kDamaged / "sqlite-silent-no-row-index-pages-swapped.dat",
                             dir.dataFile());
  const std::vector<Answer> answers = ReadKeys(dir.path());
  ASSERT_TRUE(answers[0].entry) << answers[0].failure;
  EXPECT_EQ(answers[0].entry->nn, "二〇一一年正月初八");
  for (const std::size_t k : {2, 3})
    EXPECT_NE(answers[k].failure.find("the file is damaged: its pages are not where its tables "
                                      "lead (row 152 missing from index hdrl_gn)"),
              std::string::npos)
        << kKeys[k] << ": " << answers[k].failure;
}

// The page that holds 2011-02-10's row, one of its characters changed: other
// SQLite programs read the changed text, the store reports the damage.
TEST(DamagedSqlite, AChangedCharacterOfADayIsReportedWhereOtherReadersShowIt) {
  std::string bad = GeneratedFile();
  // 二〇一一年正月初八 in UTF-16LE, as the generator writes it.
  static constexpr char kNn[] =
      "\x8c\x4e\x07\x30\x00\x4e\x00\x4e\x74\x5e\x63\x6b\x08\x67\x1d\x52\x6b\x51";
  const std::string nn(kNn, sizeof kNn - 1);
  const std::size_t at = bad.find(nn);
  ASSERT_NE(at, std::string::npos);
  bad[at + nn.size() - 2] = '\x94';  // 八 (U+516B) -> 五 (U+4E94)
  bad[at + nn.size() - 1] = '\x4e';
  TempProgramDir dir;
  WriteBytes(dir.dataFile(), bad);

  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(platform::Utf8(dir.dataFile()).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "select nn from hdrl where gn = '2011-02-10'", -1, &stmt, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "二〇一一年正月初五");
  sqlite3_finalize(stmt);
  sqlite3_close(db);

  const std::vector<Answer> answers = ReadKeys(dir.path());
  EXPECT_NE(
      answers[0].failure.find("the file is damaged: a page of it does not match its checksum"),
      std::string::npos)
      << answers[0].failure;
}

TEST(DamagedSqlite, AFileShorterThanItsHeaderSaysIsDamaged) {
  const std::string& good = GeneratedFile();
  const std::size_t pageSize = PageSize(good);
  for (const std::size_t size :
       {good.size() - pageSize, good.size() / 2, good.size() - 1, pageSize + 10, pageSize}) {
    SCOPED_TRACE(size);
    TempProgramDir dir;
    WriteBytes(dir.dataFile(), good.substr(0, size));
    const std::vector<Answer> answers = ReadKeys(dir.path());
    for (const Answer& a : answers)
      EXPECT_NE(a.failure.find("the file is damaged: it is shorter than its header says"),
                std::string::npos)
          << a.failure;
  }
}

// The header's reserved bytes changed from 8: the pages would be read without
// their checksums.
TEST(DamagedSqlite, AGeneratorsFileWhoseHeaderLostItsChecksumsIsDamaged) {
  for (const char reserved : {'\0', '\x04', '\x10'}) {
    std::string bad = GeneratedFile();
    bad[20] = reserved;
    TempProgramDir dir;
    WriteBytes(dir.dataFile(), bad);
    const std::string message = ReadKeys(dir.path())[0].failure;
    EXPECT_NE(message.find("the file is damaged"), std::string::npos) << message;
  }
}

// The rows of a file in WAL mode may be in a -wal file, which a read-only,
// immutable open never reads: it is refused, and nothing is created beside it.
TEST(DamagedSqlite, AFileInWalModeIsRefusedWithoutFilesBesideIt) {
  TempProgramDir dir;
  WriteSqliteFixture(dir.dataFile(),
                     {"hdrl",
                      kColumns,
                      {{"2011-02-10", "正月初八", "b", "c", "d", "e", "f", "g", "h", "i", "j"}}});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(platform::Utf8(dir.dataFile()).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const std::string before = ReadBytes(dir.dataFile());
  ASSERT_EQ(before[18], 2) << "the fixture is not in WAL mode";

  for (const Answer& a : ReadKeys(dir.path())) {
    EXPECT_NE(a.failure.find("the file is in SQLite's WAL (write-ahead log) mode"),
              std::string::npos)
        << a.failure;
    EXPECT_NE(a.failure.find(Shown(dir.dataFile())), std::string::npos) << a.failure;
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.dataFile().parent_path()))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"mirvel.dat"});
  EXPECT_EQ(ReadBytes(dir.dataFile()), before);
}

// Writes a file whose hdrl is a view over `query`, eleven columns.
void WriteView(const std::filesystem::path& file, const std::string& query) {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(platform::Utf8(file).c_str(), &db), SQLITE_OK);
  const std::string sql = "create view hdrl (" + [] {
    std::string names;
    for (const auto& c : kColumns) names += (names.empty() ? "" : ",") + c;
    return names;
  }() + ") as " + query;
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Views named hdrl over hostile queries: each is stopped by one of the
// reader's bounds, with a message that says which, and the file is left as it was.
TEST(DamagedSqlite, HostileViewsNamedHdrlAreStoppedByTheReadersBounds) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;
  };
  const auto copy = [](const char* name) {
    return [name](const std::filesystem::path& file) {
      std::filesystem::create_directories(file.parent_path());
      std::filesystem::copy_file(kDamaged / name, file);
    };
  };
  const std::string values = ", 'n', 'w', 'c', 't', 's', 'p', 'x', 'j', 'y', 'i'";
  const Case cases[] = {
      {"an endless recursive query (tests/data/damaged)",
       copy("sqlite-hang-view-hdrl-endless-cte.dat"), "calls printf()"},
      {"a 900-million-character value (tests/data/damaged)",
       copy("sqlite-hang-view-hdrl-900m-value.dat"), "calls printf()"},
      {"an endless recursive query of arithmetic",
       [&](const auto& file) {
         WriteView(file,
                   "with recursive c(x) as (select 1 union all select x + 1 from c) "
                   "select x" +
                       values + " from c");
       },
       "was stopped after 2000 ms"},
      {"a 400,000-character value",
       [&](const auto& file) {
         WriteView(file, "select '2011-02-10', hex(zeroblob(200000))" +
                             values.substr(values.find(',', 1)));
       },
       "a value is longer than 262144 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramDir dir;
    c.make(dir.dataFile());
    const std::string before = ReadBytes(dir.dataFile());
    const std::vector<Answer> answers = ReadKeys(dir.path());
    // 2011-02-10 is in every view; the other keys fail alike or have no row.
    EXPECT_FALSE(answers[0].failure.empty());
    for (const Answer& a : answers) {
      if (a.failure.empty()) {
        EXPECT_TRUE(a.entry && a.entry->gn.empty()) << a.entry->gn;
        continue;
      }
      EXPECT_NE(a.failure.find(c.says), std::string::npos) << a.failure;
      EXPECT_NE(a.failure.find("the table \"hdrl\" cannot be read"), std::string::npos)
          << a.failure;
    }
    EXPECT_EQ(ReadBytes(dir.dataFile()), before);
  }
}

TEST(DamagedSqlite, AValueIsReadWholeUpToTheSizeBoundAndRefusedBeyondIt) {
  const std::size_t bound = platform::kSqliteValueLimit;
  for (const std::size_t size : {bound - 1000, bound + 1000}) {
    SCOPED_TRACE(size);
    TempProgramDir dir;
    const std::string yi(size, 'y');
    WriteSqliteFixture(
        dir.dataFile(),
        {"hdrl", kColumns, {{"2011-02-10", "n", "w", "c", "t", "s", "p", "x", "j", yi, "ji"}}});
    const Answer a = ReadKeys(dir.path())[0];
    if (size < bound) {
      ASSERT_TRUE(a.entry) << a.failure;
      EXPECT_EQ(a.entry->yi, yi);
    } else {
      EXPECT_NE(a.failure.find("a value is longer than 262144 bytes"), std::string::npos)
          << a.failure;
    }
  }
}

// SQLite running out of memory, at open or at a lookup, is a DatabaseError
// naming the file, not a bare std::bad_alloc.
TEST(DamagedSqlite, RunningOutOfMemoryIsADatabaseErrorNamingTheFile) {
  TempProgramDir dir;
  WriteSqliteFixture(
      dir.dataFile(),
      {"hdrl",
       kColumns,
       {{"2011-02-10", "n", "w", "c", "t", "s", "p", "x", "j", std::string(100000, 'y'), "ji"}}});
  const sqlite3_int64 previous = sqlite3_hard_heap_limit64(-1);
  struct Restore {
    sqlite3_int64 limit;
    ~Restore() { sqlite3_hard_heap_limit64(limit); }
  } restore{previous};

  {  // at open
    TADOConnection connection;
    lookup::ConfigureStore(connection, dir.programDir());
    TADOQuery query("ADOQuery1", connection);
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + 1024);
    const std::string message = ReadFailure(query, "2011-02-10");
    sqlite3_hard_heap_limit64(previous);
    EXPECT_NE(message.find("needs more memory than there is"), std::string::npos) << message;
    EXPECT_NE(message.find(Shown(dir.dataFile())), std::string::npos) << message;
    EXPECT_FALSE(connection.Connected());
  }
  {  // at a lookup, the connection open: the 100,000-byte value needs more
    TADOConnection connection;
    lookup::ConfigureStore(connection, dir.programDir());
    TADOQuery query("ADOQuery1", connection);
    EXPECT_EQ(ReadFailure(query, "2011-02-11"), "no failure");
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + 50000);
    const std::string message = ReadFailure(query, "2011-02-10");
    sqlite3_hard_heap_limit64(previous);
    EXPECT_NE(message.find("ADOQuery1: cannot read the almanac file"), std::string::npos)
        << message;
    EXPECT_NE(message.find("needs more memory than there is"), std::string::npos) << message;
    EXPECT_EQ(ReadFailure(query, "2011-02-10"), "no failure") << "and reads once there is";
  }
}

}  // namespace
}  // namespace mirvel::testing
