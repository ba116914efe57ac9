// The worked example of README.md is the program's real output: each block
// that follows a "$ build/bin/mirvel-almanac day|why DATE" line is what the
// command prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

namespace {

// The lines after `command` up to the closing fence.
std::string blockAfter(const std::string& readme, const std::string& command) {
  const std::size_t at = readme.find("$ " + command + "\n");
  if (at == std::string::npos) return "(no block for " + command + ")";
  const std::size_t begin = at + command.size() + 3;
  return readme.substr(begin, readme.find("```", begin) - begin);
}

TEST(Readme, TheWorkedExampleIsTheProgramsOutput) {
  std::ifstream in(std::string(MIRVEL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "cannot read README.md";
  std::stringstream text;
  text << in.rdbuf();
  for (const char* command : {"day", "why"}) {
    std::ostringstream out, err;
    const std::vector<std::string> args{command, "2011-02-10"};
    ASSERT_EQ(mirvel::tools::runCommandLine(args, out, err, false), 0) << err.str();
    EXPECT_EQ(
        blockAfter(text.str(), std::string("build/bin/mirvel-almanac ") + command + " 2011-02-10"),
        out.str());
  }
}

}  // namespace
