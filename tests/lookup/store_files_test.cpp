// Files that are not almanac databases: each gives a failure that names the
// file and says what is wrong, the connection stays closed, nothing crashes.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>

#include "lookup/day_lookup.h"
#include "platform/data/backend.h"
#include "platform/data/database.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using platform::DatabaseError;
using platform::FileFormat;
using platform::TADOConnection;
using platform::TADOQuery;

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

const std::filesystem::path kJetFixture =
    std::filesystem::path(MIRVEL_TESTDATA_DIR) / "jet4/hdrl-2011.mdb";

struct BadFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // leaves nothing at the path when empty
  FileFormat format;
  const char* says;
};

std::vector<BadFileCase> BadFileCases() {
  return {
      {"missing file", nullptr, FileFormat::missing, "the file does not exist"},
      {"a directory", [](const auto& f) { std::filesystem::create_directories(f); },
       FileFormat::directory, "it is a directory"},
      {"an empty file", [](const auto& f) { WriteBytes(f, ""); }, FileFormat::empty,
       "the file is empty"},
      {"a text file", [](const auto& f) { WriteBytes(f, "gn,nn\n2011-02-10,正月初八\n"); },
       FileFormat::unknown, "not an SQLite database"},
      {"one byte", [](const auto& f) { WriteBytes(f, "S"); }, FileFormat::unknown,
       "not an SQLite database"},
      {"an SQLite header and nothing else",
       [](const auto& f) {
         WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(84, '\0'));
       },
       FileFormat::sqlite, "the file is damaged"},
      {"an SQLite file cut short",
       [](const auto& f) {
         WriteSqliteFixture(f, {"hdrl", {"gn", "nn"}, {{"2011-02-10", "x"}}});
         const std::string whole = ReadBytes(f);
         WriteBytes(f, whole.substr(0, 150));
       },
       FileFormat::sqlite, "the file is damaged"},
      {"an Access 2000 (Jet 4) database",
       [](const auto& f) {
         std::filesystem::create_directories(f.parent_path());
         std::filesystem::copy_file(kJetFixture, f);
       },
       FileFormat::jet4,
#ifdef MIRVEL_WITH_JET
       nullptr
#else
       "it is a Jet (Access) database; this build reads SQLite almanac files"
#endif
      },
      {"an Access 97 (Jet 3) database",
       [](const auto& f) {
         std::string head = ReadBytes(kJetFixture).substr(0, 4096);
         head[0x14] = 0;
         WriteBytes(f, head);
       },
       FileFormat::jet3, "a version this build cannot read; this build reads SQLite"},
      {"an Access 2007 database",
       [](const auto& f) {
         std::string head = ReadBytes(kJetFixture).substr(0, 4096);
         head.replace(4, 15, "Standard ACE DB");
         WriteBytes(f, head);
       },
       FileFormat::ace, "a version this build cannot read; this build reads SQLite"},
#ifndef _WIN32
      {"a named pipe",
       [](const auto& f) {
         std::filesystem::create_directories(f.parent_path());
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       },
       FileFormat::special, "it is not a regular file"},
#endif
  };
}

TEST(StoreFiles, ABadFileFailsNamingTheFileAndWhatIsWrong) {
  for (const auto& c : BadFileCases()) {
    if (!c.says) continue;  // this build reads the format
    SCOPED_TRACE(c.name);
    TempProgramDir dir;
    if (c.make) c.make(dir.dataFile());
    EXPECT_EQ(platform::SniffFileFormat(dir.dataFile()), c.format);

    TADOConnection connection;
    lookup::ConfigureStore(connection, dir.programDir());
    TADOQuery query("ADOQuery1", connection);
    // The second attempt opens again and fails alike.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string message = ReadFailure(query, "2011-02-10");
      EXPECT_NE(message.find('"' + Shown(dir.dataFile()) + '"'), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_FALSE(connection.Connected());
      EXPECT_FALSE(query.Active());
    }
  }
}

// A file name with characters that mean something in a URI is still the same file.
TEST(StoreFiles, AProgramFolderWithUnusualCharactersIsFound) {
  TempProgramDir outer;
#ifdef _WIN32
  const char* const folders[] = {"with space", "a#b%41", "程序 目录"};  // no '?' in a Windows name
#else
  const char* const folders[] = {"with space", "a?b#c%41", "程序 目录"};
#endif
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    const std::filesystem::path program = outer.path() / platform::PathFromUtf8(folder);
    WriteSqliteFixture(
        program / "data" / "mirvel.dat",
        {"hdrl",
         {"gn", "nn", "wuhang", "cong", "tszf", "suici", "pzbj", "xsyq", "jsyq", "yi", "ji"},
         {{"2011-02-10", folder, "b", "c", "d", "e", "f", "g", "h", "i", "j"}}});
    TADOConnection connection;
    lookup::ConfigureStore(connection, platform::Utf8(program / ""));
    TADOQuery query("ADOQuery1", connection);
    EXPECT_EQ(lookup::ReadDayEntry(query, "2011-02-10").nn, folder);
  }
}

}  // namespace
}  // namespace mirvel::testing
