// The README's examples of mirvel-almanac: every line `$ build/bin/mirvel-almanac …`
// in a ```sh block is run as written, in a fresh folder whose build/bin is the
// build's output folder, and what it prints (standard output and error) must
// be the lines below it up to the next `$ ` line or the block's end. The README
// may leave output out with "…": a line that is only "…" stands for any run of
// lines (none too), and a "…" within a line for any text within that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_output.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kElided = "…";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Whether `text` is `pattern` with each "…" standing for any text.
bool LineMatches(std::string_view pattern, std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = pattern.find(kElided, from);
    parts.push_back(pattern.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) break;
    from = at + kElided.size();
  }
  if (parts.size() == 1) return pattern == text;
  if (!text.starts_with(parts.front()) || !text.ends_with(parts.back())) return false;
  if (parts.front().size() + parts.back().size() > text.size()) return false;
  std::size_t from = parts.front().size();
  const std::size_t end = text.size() - parts.back().size();
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    const std::size_t at = text.substr(0, end).find(parts[i], from);
    if (at == std::string_view::npos) return false;
    from = at + parts[i].size();
  }
  return true;
}

// Whether `actual` is the `shown` lines, a line "…" standing for any run of lines.
bool OutputMatches(const std::vector<std::string>& shown, const std::vector<std::string>& actual) {
  std::map<std::pair<std::size_t, std::size_t>, bool> known;
  auto match = [&](auto& self, std::size_t i, std::size_t j) -> bool {
    if (i == shown.size()) return j == actual.size();
    const auto key = std::make_pair(i, j);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    bool result;
    if (shown[i] == kElided)
      result = self(self, i + 1, j) || (j < actual.size() && self(self, i, j + 1));
    else
      result = j < actual.size() && LineMatches(shown[i], actual[j]) && self(self, i + 1, j + 1);
    known.emplace(key, result);
    return result;
  };
  return match(match, 0, 0);
}

struct Example {
  int line;             // of the command in the README
  std::string command;  // as typed, without the prompt
  std::vector<std::string> output;
};

std::vector<Example> ReadmeExamples(const fs::path& readme) {
  std::ifstream file(readme);
  if (!file) throw std::runtime_error("cannot read " + readme.string());
  std::vector<Example> examples;
  bool inShell = false;
  Example* open = nullptr;  // the example whose output lines are being read
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    if (!inShell) {
      inShell = line == "```sh";
      continue;
    }
    if (line.starts_with("```")) {
      inShell = false;
      open = nullptr;
    } else if (line.starts_with("$ ")) {
      open = nullptr;
      if (line.starts_with("$ build/bin/mirvel-almanac ")) {
        examples.push_back({number, line.substr(2), {}});
        open = &examples.back();
      }
    } else if (open != nullptr) {
      open->output.push_back(line);
    }
  }
  return examples;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReadmeExamples, ElidedOutputMatchesOnlyWhatItStandsFor) {
  struct Case {
    std::string shown, actual;
    bool matches;
  };
  const Case cases[] = {
      {"a\nb\n", "a\nb\n", true},
      {"a\nb\n", "a\nc\n", false},
      {"a\nb\n", "a\nb\nc\n", false},  // a line more than shown
      {"a\nb\nc\n", "a\nb\n", false},  // a line less
      {"a\n…\n", "a\nb\nc\n", true},
      {"a\n…\n", "a\n", true},  // "…" stands for no lines too
      {"…\nc\n", "a\nb\nc\n", true},
      {"a\n…\nd\n", "a\nb\nc\n", false},
      {"a\n…\nc\n…\n", "a\nb\nc\nd\nc\n", true},
      {"忌：祈福 … 启攒\n", "忌：祈福 求嗣 出行 启攒\n", true},
      {"忌：祈福 … 启攒\n", "忌：祈福 求嗣 出行\n", false},
      {"忌：祈福 … 启攒\n", "宜：祈福 求嗣 启攒\n", false},
      {"x…y…z\n", "xyz\n", true},
      {"x…y…z\n", "xzyz\n", true},
      {"x…y…z\n", "xzz\n", false},
      {"ab…ba\n", "aba\n", false},  // the two ends may not overlap
      {"a…\n", "a\nb\n", false},    // "…" within a line stays within the line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputMatches(Lines(c.shown), Lines(c.actual)), c.matches) << "shown:\n"
                                                                         << c.shown << "actual:\n"
                                                                         << c.actual;
  }
}

TEST(ReadmeExamples, PrintWhatTheReadmeShows) {
  const std::vector<Example> examples = ReadmeExamples(MIRVEL_README);
  ASSERT_FALSE(examples.empty()) << "no `$ build/bin/mirvel-almanac` line in " << MIRVEL_README;

  std::random_device random;
  const fs::path folder =
      fs::temp_directory_path() / ("mirvel-readme-test-" + std::to_string(random()));
  for (const Example& example : examples) {
    SCOPED_TRACE("README.md:" + std::to_string(example.line) + ": " + example.command);
    // A fresh folder for each, with build/bin standing for the build's output folder.
    fs::remove_all(folder);
    fs::create_directories(folder / "build");
    fs::create_directory_symlink(MIRVEL_BIN_DIR, folder / "build" / "bin");
    const mirvel::testing::CommandResult result =
        mirvel::testing::runCommand("cd '" + folder.string() + "' && " + example.command + " 2>&1");
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.status, 0) << mirvel::testing::describeStatus(result.status);
    EXPECT_TRUE(OutputMatches(example.output, Lines(result.output)))
        << "the README shows:\n"
        << Joined(example.output) << "the program prints:\n"
        << result.output;
  }
  fs::remove_all(folder);
}

}  // namespace
