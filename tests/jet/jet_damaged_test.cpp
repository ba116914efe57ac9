// Damaged and unusual Jet files (tests/data/damaged, each described in its
// README), and files the reader refuses by their size: every lookup gives a
// clear message naming the file, or the right answer, and the file is left as
// it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jet4_writer.h"
#include "jet_test_support.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using lookup::TDayEntry;

std::filesystem::path Damaged(const std::string& name) {
  // In the form the store names its file in messages (on Windows, with backslashes).
  return (std::filesystem::path(MIRVEL_TESTDATA_DIR) / "damaged" / name).lexically_normal();
}

std::size_t CodePoints(const std::string& utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

const char* const kKeys[] = {"2011-02-10", "2011-03-01", "2011-12-31", "1899-12-31"};

// Each file fails every lookup with a message that names the file and says what is wrong.
TEST(JetDamagedFiles, EachFailsEveryLookupNamingTheFileAndTheFault) {
  struct Case {
    const char* caught;  // what the file caught in the store before this reader
    const char* file;
    std::vector<const char*> says;
  } cases[] = {
      {"a row count of 3.7 billion reserved for: std::bad_alloc",
       "jet-OOM-BuildIndex-reserve-rowcount.mdb",
       {"the file is damaged", "table \"hdrl\" counts 3775019484 rows but 33 can be read"}},
      {"a row count of 2.4 billion reserved for: 40 s and 22 GB",
       "jet-hang-BuildIndex-reserve-rowcount-2g.mdb",
       {"the file is damaged", "counts 2393012750 rows"}},
      {"a row count of 500 million reserved for: 4 GB",
       "jet-slow-BuildIndex-reserve-rowcount-500m.mdb",
       {"the file is damaged", "counts 505578910 rows"}},
      {"a usage map of an unknown kind, read as another page's rows and then a crash",
       "jet-SEGV-mdb_crack_row-ReadRow.mdb",
       {"the file is damaged", "the usage map of table \"hdrl\" is of an unknown kind"}},
      {"a usage map of an unknown kind, answered with another day's row",
       "jet-SEGV-mdb_crack_row-ReadRow-wrong-day.mdb",
       {"the file is damaged", "the usage map of table \"hdrl\" is of an unknown kind"}},
      {"a usage map pointer to a missing row, a crash at open",
       "jet-SEGV-mdb_map_find_next-null-usage-map.mdb",
       {"the file is damaged", "page 1 has no row 255"}},
      {"a usage map pointer to a missing row found by mutation",
       "jet-SEGV-mdb_map_find_next-null-usage-map-fuzzed.mdb",
       {"the file is damaged", "page 1 has no row 255"}},
      {"catalog properties read past their buffer; the file holds no hdrl, only \"other\"",
       "jet-heap-overflow-mdb_kkd_to_props-mdb_read_catalog.mdb",
       {"the database has no table \"hdrl\""}},
      {"a gn of Date/Time, every lookup \"no row\" without an error",
       "jet-silent-gn-datetime-never-found.mdb",
       {"the column \"gn\" of table \"hdrl\" is of type Date/Time", "must be Text or Memo"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caught) + ": " + c.file);
    const auto file = Damaged(c.file);
    const std::string before = ReadBytes(file);
    ASSERT_FALSE(before.empty());
    StoreOn store(file);
    for (const char* key : kKeys) {
      const std::string message = ReadFailure(store.query, key);
      EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos)
          << key << ": " << message;
      for (const char* part : c.says)
        EXPECT_NE(message.find(part), std::string::npos) << key << ": " << message;
    }
    EXPECT_EQ(ReadBytes(file), before);
  }
}

std::uint16_t Get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::string With16(std::string b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
  return b;
}
std::string With32(std::string b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

// Damage aimed at each structure the reader walks, in a file of our writer
// (page 1 the usage maps, 2 and 3 the catalog, 4 hdrl's definition, 5 its
// rows): each is reported as damage, never read as other rows or past a page.
TEST(JetDamagedFiles, DamageToEachStructureIsReportedAsDamage) {
  std::vector<std::optional<std::string>> day(11, "x");
  day[0] = "2011-02-10";
  const std::string good = jet4::Build(
      {{"hdrl",
        {"gn", "nn", "wuhang", "cong", "tszf", "suici", "pzbj", "xsyq", "jsyq", "yi", "ji"},
        {day, day, day}}});
  constexpr std::size_t kPage = jet4::kPageSize;
  const std::size_t usageMaps = 1 * kPage, catalogRows = 3 * kPage, hdrlDef = 4 * kPage,
                    hdrlRows = 5 * kPage;
  const std::size_t firstRow = hdrlRows + Get16(good, hdrlRows + 14);  // ends at the page's end
  const std::size_t hdrlUsedMap = usageMaps + Get16(good, usageMaps + 14 + 2 * 3);
  const std::size_t hdrlCatalogRow = catalogRows + Get16(good, catalogRows + 14 + 2 * 4);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"a row offset inside the page header", With16(good, hdrlRows + 14, 5),
       "lies outside its page's free space"},
      // Found by reading the code: the end of a row is the offset of the one
      // before, whose 13 bits reach past the page; it was taken unchecked.
      {"a deleted row's offset past the page's end, where the next row then ended",
       With16(good, hdrlRows + 14, 0x8000 | 0x1F00), "page 5: row 1 lies outside"},
      {"a row count larger than a page holds", With16(good, hdrlRows + 12, 0xFFFF),
       "counts more rows than it can hold"},
      {"a row marked as moved to a page that does not exist",
       With32(
           With16(good, hdrlRows + 14, static_cast<std::uint16_t>(0x4000 | (firstRow - hdrlRows))),
           firstRow, 0x7FFFFF00u),
       "page 8388607 is named but the file has"},
      {"a variable column's offset past its row", With16(good, kPage * 6 - 2 - 2 - 2, 0x0FFF),
       "a value of column \"gn\" lies outside its row"},
      {"a definition continued on itself", With32(good, hdrlDef + 4, 4),
       "goes round in a circle of pages"},
      {"a definition counting more columns than it holds", With16(good, hdrlDef + 0x2D, 0xFFFF),
       "counts more columns or indexes than it holds"},
      {"a usage map starting past the file's end", With32(good, hdrlUsedMap + 1, 0x00FFFFFF),
       "the usage map of table \"hdrl\" names page"},
      {"a catalog entry naming the usage map page as hdrl's definition",
       With32(good, hdrlCatalogRow + 2, 1), "(page 1) is not a table definition page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramDir dir;
    const auto file = dir.path() / "almanac.mdb";
    std::ofstream(file, std::ios::binary)
        .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    StoreOn store(file);
    for (const char* key : kKeys) {
      const std::string message = ReadFailure(store.query, key);
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find("the file is damaged"), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

// A Memo of 100,000 characters on long-value pages was cut to the 16 KiB of a
// bind buffer without an error; it reads whole, and the days around it as well.
TEST(JetDamagedFiles, AMemoOver16KiBIsReadWhole) {
  StoreOn store(Damaged("jet-silent-memo-cut-at-16k.mdb"));
  const TDayEntry feb10 = store.Read("2011-02-10");
  EXPECT_EQ(feb10.gn, "2011-02-10");
  EXPECT_EQ(feb10.nn, "二〇一一年正月初八");
  EXPECT_EQ(CodePoints(feb10.yi), 100000u);
  EXPECT_GT(feb10.yi.size(), 16u * 1024);
  const TDayEntry march1 = store.Read("2011-03-01");
  EXPECT_EQ(march1.gn, "2011-03-01");
  EXPECT_FALSE(march1.yi.empty());
  EXPECT_EQ(store.Read("1899-12-31"), TDayEntry{});
}

// A file larger than any almanac is refused by its size, before it is read
// (a sparse file: the disk holds one page of it).
TEST(JetFileSize, AFileOver256MBIsRefusedBeforeReading) {
  TempProgramDir dir;
  const auto file = dir.path() / "huge.mdb";
  const std::string good = jet4::Build({{"hdrl", {"gn"}, {{"2011-02-10"}}}});
  std::ofstream(file, std::ios::binary)
      .write(good.data(), static_cast<std::streamsize>(good.size()));
  std::filesystem::resize_file(file, 256u * 1024 * 1024 + jet4::kPageSize);
  StoreOn store(file);
  const std::string message = ReadFailure(store.query, "2011-02-10");
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find("268439552 bytes, more than the 256 MB an almanac file can be"),
            std::string::npos)
      << message;

  // At the cap itself the file is read: the day is found, and then the
  // first column the lookup reads missing from this small table.
  std::filesystem::resize_file(file, 256u * 1024 * 1024);
  StoreOn atCap(file);
  EXPECT_EQ(ReadFailure(atCap.query, "2011-02-10"), "ADOQuery1: Field 'cong' not found");
}

}  // namespace
}  // namespace mirvel::testing
