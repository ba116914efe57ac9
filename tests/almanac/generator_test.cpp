// mirvel-almanac's commands, run in process: the file it writes, read back
// with SQLite, and its refusals of bad arguments, which leave no file behind.
#include "almanac_file.h"
#include "commands.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mirvel::tools::runCommandLine;

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(std::vector<std::string> args, bool terminal = false) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runCommandLine(args, out, err, terminal);
  return {status, out.str(), err.str()};
}

// A fresh empty folder, removed with everything in it at the end of the test.
class Folder {
 public:
  Folder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("mirvel-generator-test-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

class Reader {
 public:
  explicit Reader(const fs::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
  }
  ~Reader() { sqlite3_close(db_); }
  // Every row of a query, each cell as text.
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
  }
  std::string value(const std::string& sql) {
    const auto result = rows(sql);
    return result.empty() || result[0].empty() ? "" : result[0][0];
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST(Generator, WritesTwoYearsThatReadBack) {
  Folder folder;
  const fs::path file = folder.path() / "mirvel.dat";
  const Outcome result =
      run({"build", "--from", "2011", "--to", "2012", "--output", file.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"mirvel.dat"})
      << "the temporary file is left behind";

  Reader db(file);
  std::vector<std::string> columns;
  for (const auto& row : db.rows("PRAGMA table_info(hdrl)")) {
    columns.push_back(row[1]);
    EXPECT_EQ(row[2], "TEXT") << row[1];
  }
  EXPECT_EQ(columns, (std::vector<std::string>{"gn", "nn", "wuhang", "cong", "tszf", "suici",
                                               "pzbj", "xsyq", "jsyq", "yi", "ji"}));
  EXPECT_EQ(db.value("SELECT count(*) FROM hdrl"), "731");
  EXPECT_EQ(db.value("SELECT count(DISTINCT gn) FROM hdrl"), "731");
  EXPECT_EQ(db.value("SELECT min(gn) FROM hdrl"), "2011-01-01");
  EXPECT_EQ(db.value("SELECT max(gn) FROM hdrl"), "2012-12-31");
  EXPECT_EQ(db.value("SELECT count(*) FROM hdrl WHERE length(gn) <> 10 OR nn = '' OR pzbj = ''"),
            "0");

  bool uniqueOnGn = false;
  for (const auto& index : db.rows("PRAGMA index_list(hdrl)")) {
    const auto indexed = db.rows("PRAGMA index_info('" + index[1] + "')");
    if (index[2] == "1" && indexed.size() == 1 && indexed[0][2] == "gn") uniqueOnGn = true;
  }
  EXPECT_TRUE(uniqueOnGn) << "no unique index on gn";
  const auto plan = db.rows("EXPLAIN QUERY PLAN SELECT * FROM hdrl WHERE gn='2011-02-10'");
  ASSERT_FALSE(plan.empty());
  EXPECT_NE(plan[0].back().find("USING INDEX"), std::string::npos) << plan[0].back();

  const auto row = db.rows("SELECT * FROM hdrl WHERE gn='2011-02-10'");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0][1], "二〇一一年正月初八");
  EXPECT_EQ(row[0][2], "山下火 破执位");
  EXPECT_EQ(row[0][3], "冲虎(庚寅)煞南");
  EXPECT_EQ(row[0][4], "厨灶炉 房内北");
  EXPECT_EQ(row[0][5], "辛卯年 庚寅月 丙申日");
  EXPECT_EQ(row[0][6], "丙不修灶必见灾殃 申不安床鬼祟入房");
}

TEST(Generator, ReplacesAnOlderFileWhole) {
  Folder folder;
  const std::string file = (folder.path() / "mirvel.dat").string();
  const Outcome first = run({"build", "--from", "2011", "--to", "2012", "--output", file});
  ASSERT_EQ(first.status, 0) << first.err;
  const Outcome second = run({"build", "--output", file, "--to", "1900", "--from", "1900"});
  ASSERT_EQ(second.status, 0) << second.err;
  Reader db(file);
  EXPECT_EQ(db.value("SELECT count(*) FROM hdrl"), "365");
  EXPECT_EQ(db.value("SELECT max(gn) FROM hdrl"), "1900-12-31");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"mirvel.dat"});
}

TEST(Generator, ShowsProgressOnlyOnATerminal) {
  Folder folder;
  const std::string file = (folder.path() / "mirvel.dat").string();
  const Outcome quiet = run({"build", "--from", "2011", "--to", "2012", "--output", file}, false);
  EXPECT_EQ(quiet.out.find("writing"), std::string::npos) << quiet.out;
  EXPECT_NE(quiet.out.find("731 days"), std::string::npos) << quiet.out;
  const Outcome shown = run({"build", "--from", "2011", "--to", "2012", "--output", file}, true);
  EXPECT_NE(shown.out.find("\rwriting 2011"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\rwriting 2012"), std::string::npos) << shown.out;
}

TEST(Generator, PrintsOneDayLabelled) {
  const Outcome result = run({"day", "2011-02-10"});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* line : {"gn     公历：2011-02-10\n", "nn     农历：二〇一一年正月初八\n",
                           "cong   冲煞：冲虎(庚寅)煞南\n", "suici  岁次：辛卯年 庚寅月 丙申日\n",
                           "tszf   胎神占方：厨灶炉 房内北\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin\n" << result.out;
  }
  for (const char* label : {"xsyq", "jsyq", "\nyi ", "\nji "}) {
    EXPECT_NE(result.out.find(label), std::string::npos) << label;
  }
}

struct BadArguments {
  const char* name;
  std::vector<std::string> args;  // "OUT" stands for the target file, "DIR" for its folder
  const char* message;
};

class GeneratorRefuses : public ::testing::TestWithParam<BadArguments> {};

TEST_P(GeneratorRefuses, WithAMessageAFailureStatusAndNoFile) {
  Folder folder;
  const fs::path target = folder.path() / "mirvel.dat";
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "OUT") arg = target.string();
    if (arg == "DIR") arg = folder.path().string();
    if (arg == "MISSING") arg = (folder.path() / "no-such-folder" / "mirvel.dat").string();
  }
  const Outcome result = run(args);
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_TRUE(result.err.starts_with("mirvel-almanac: ")) << result.err;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(folder.names(), std::vector<std::string>{}) << "a file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, GeneratorRefuses,
    ::testing::Values(
        BadArguments{"NoCommand", {}, "no command given"},
        BadArguments{"UnknownCommand",
                     {"bulid", "--from", "2011", "--to", "2011", "--output", "OUT"},
                     "unknown command 'bulid'"},
        BadArguments{"YearBeforeTheRange",
                     {"build", "--from", "1899", "--to", "2011", "--output", "OUT"},
                     "year 1899 is outside the supported years 1900-2100"},
        BadArguments{"YearAfterTheRange",
                     {"build", "--from", "2011", "--to", "2101", "--output", "OUT"},
                     "year 2101 is outside the supported years 1900-2100"},
        BadArguments{"FromAfterTo",
                     {"build", "--from", "2012", "--to", "2011", "--output", "OUT"},
                     "--from 2012 comes after --to 2011"},
        BadArguments{"YearNotANumber",
                     {"build", "--from", "20x1", "--to", "2011", "--output", "OUT"},
                     "--from needs a year, not '20x1'"},
        BadArguments{
            "MissingOutput", {"build", "--from", "2011", "--to", "2011"}, "needs --from YEAR"},
        BadArguments{
            "OptionWithoutValue", {"build", "--from", "2011", "--to"}, "--to needs a value"},
        BadArguments{"UnknownOption",
                     {"build", "--form", "2011", "--to", "2011", "--output", "OUT"},
                     "unknown option '--form'"},
        BadArguments{"FolderMissing",
                     {"build", "--from", "2011", "--to", "2011", "--output", "MISSING"},
                     "does not exist"},
        BadArguments{"OutputIsAFolder",
                     {"build", "--from", "2011", "--to", "2011", "--output", "DIR"},
                     "it is a folder"},
        BadArguments{"NoSuchDay", {"day", "2011-02-30"}, "there is no day 2011-02-30"},
        BadArguments{"MalformedDay",
                     {"day", "2011-2-10"},
                     "'2011-2-10' is not a date of the form yyyy-mm-dd"},
        BadArguments{"LettersInDay", {"day", "2011-0a-10"}, "is not a date of the form yyyy-mm-dd"},
        BadArguments{
            "DayOutsideTheRange", {"day", "1899-12-31"}, "outside the supported years 1900-2100"},
        BadArguments{"DayMissing", {"day"}, "day needs one date"}),
    [](const ::testing::TestParamInfo<BadArguments>& param) {
      return std::string(param.param.name);
    });

TEST(Generator, WriterRefusesABadRangeItself) {
  Folder folder;
  const fs::path target = folder.path() / "mirvel.dat";
  EXPECT_THROW(mirvel::tools::writeAlmanacFile(target, 2012, 2011), std::invalid_argument);
  EXPECT_THROW(mirvel::tools::writeAlmanacFile(target, 1800, 1900), std::invalid_argument);
  EXPECT_FALSE(fs::exists(target));
}

TEST(Generator, AFailureWhileWritingLeavesNoTemporaryAndTheOldFileAsItWas) {
  Folder folder;
  const fs::path target = folder.path() / "mirvel.dat";
  const auto failIn2012 = [](int year) {
    if (year == 2012) throw std::runtime_error("stopped in 2012");
  };
  EXPECT_THROW(mirvel::tools::writeAlmanacFile(target, 2011, 2013, failIn2012), std::runtime_error);
  EXPECT_EQ(folder.names(), std::vector<std::string>{}) << "a file is left behind";

  ASSERT_EQ(mirvel::tools::writeAlmanacFile(target, 1900, 1900).days, 365);
  EXPECT_THROW(mirvel::tools::writeAlmanacFile(target, 2011, 2013, failIn2012), std::runtime_error);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"mirvel.dat"});
  Reader db(target);
  EXPECT_EQ(db.value("SELECT count(*) FROM hdrl"), "365");
}
