// mirvel-almanac's command line, run in process: --help and -h print the
// usage to standard output and succeed, --version prints the project's
// version, and every bad command line prints its message and the usage to
// standard error with status 2 and nothing to standard output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = mirvel::tools::runCommandLine(args, out, err, false);
  return {status, out.str(), err.str()};
}

// Whether `text` is the usage: a heading, then every command's usage line.
::testing::AssertionResult IsTheUsage(const std::string& text) {
  if (!text.starts_with("usage:\n"))
    return ::testing::AssertionFailure() << "no heading:\n" << text;
  for (const mirvel::tools::Command& command : mirvel::tools::commands()) {
    const std::string line = "  mirvel-almanac " + std::string(command.usage) + "\n";
    if (text.find(line) == std::string::npos)
      return ::testing::AssertionFailure() << "no line for " << command.name << ":\n" << text;
  }
  return ::testing::AssertionSuccess();
}

TEST(CommandLine, HelpPrintsTheUsageToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const Outcome result = run({option});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(IsTheUsage(result.out));
    EXPECT_EQ(result.err, "");
  }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  const Outcome result = run({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string("mirvel-almanac ") + MIRVEL_PROJECT_VERSION + "\n");
  EXPECT_EQ(result.err, "");
}

struct BadCommandLine {
  std::vector<std::string> args;
  const char* message;
};

TEST(CommandLine, BadArgumentsPrintTheMessageAndTheUsageToStandardError) {
  const BadCommandLine cases[] = {
      {{}, "no command given"},
      {{"--helpp"}, "unknown command '--helpp'"},
      {{"-v"}, "unknown command '-v'"},
      {{"help"}, "unknown command 'help'"},
      {{"dya", "2011-02-10"}, "unknown command 'dya'"},
      {{"day"}, "day needs one date"},
      {{"day", "--help"}, "'--help' is not a date"},
      {{"day", "2011-02-10", "2011-02-11"}, "day needs one date"},
      {{"why", "2011-13-01"}, "there is no day 2011-13-01"},
      {{"build", "--from", "2011", "--to", "2011", "--ouput", "x.dat"}, "unknown option '--ouput'"},
  };
  for (const BadCommandLine& bad : cases) {
    std::string shown;
    for (const std::string& arg : bad.args) shown += " " + arg;
    SCOPED_TRACE("mirvel-almanac" + shown);
    const Outcome result = run(bad.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    const std::string first = "mirvel-almanac: ";
    ASSERT_TRUE(result.err.starts_with(first)) << result.err;
    const std::size_t lineEnd = result.err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << result.err;
    EXPECT_NE(result.err.substr(0, lineEnd).find(bad.message), std::string::npos) << result.err;
    EXPECT_TRUE(IsTheUsage(result.err.substr(lineEnd + 1)));
  }
}

}  // namespace
