#include "commands.h"

#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <optional>
#include <ostream>

#include "almanac/day_lists.h"
#include "almanac/entry.h"
#include "almanac_file.h"

namespace mirvel::tools {
namespace {

using namespace std::chrono;

constexpr std::string_view kProgram = "mirvel-almanac";

int parseYear(std::string_view option, std::string_view text) {
  int year = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    throw UsageError(std::string(option) + " needs a year, not '" + std::string(text) + "'");
  }
  if (year < almanac::kFirstYear || year > almanac::kLastYear) {
    throw UsageError("year " + std::string(text) + " is outside the supported years " +
                     std::to_string(almanac::kFirstYear) + "-" +
                     std::to_string(almanac::kLastYear));
  }
  return year;
}

// build --from YEAR --to YEAR --output FILE
void build(const CommandContext& context) {
  std::optional<int> from;
  std::optional<int> to;
  std::optional<std::string> output;
  const auto args = context.args;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (option != "--from" && option != "--to" && option != "--output") {
      throw UsageError("build: unknown option '" + option + "'");
    }
    if (i + 1 >= args.size()) throw UsageError("build: " + option + " needs a value");
    const std::string& value = args[i + 1];
    if (option == "--from") from = parseYear(option, value);
    if (option == "--to") to = parseYear(option, value);
    if (option == "--output") output = value;
  }
  if (!from || !to || !output)
    throw UsageError("build needs --from YEAR, --to YEAR and --output FILE");
  if (*from > *to) {
    throw UsageError("--from " + std::to_string(*from) + " comes after --to " +
                     std::to_string(*to));
  }
  const int years = *to - *from + 1;
  std::function<void(int)> progress;
  if (context.terminal) {
    progress = [&](int year) {
      context.out << "\rwriting " << year << " (" << (year - *from) * 100 / years << "%)"
                  << std::flush;
    };
  }
  const BuildSummary summary = writeAlmanacFile(
      std::filesystem::path(std::u8string(output->begin(), output->end())), *from, *to, progress);
  if (context.terminal) context.out << '\r';
  context.out << "wrote " << summary.days << " days of " << *from << "-" << *to << " to " << *output
              << '\n';
}

// day yyyy-mm-dd
void day(const CommandContext& context) {
  if (context.args.size() != 1) throw UsageError("day needs one date, yyyy-mm-dd");
  const almanac::DayEntry entry = almanac::entryOf(parseDay(context.args[0]));
  // Each line: the key, padded to the longest key and a space, the label and the value.
  constexpr std::size_t kKeyWidth = 7;
  for (const almanac::ColumnInfo& column : almanac::kColumns) {
    context.out << column.key << std::string(kKeyWidth - column.key.size(), ' ') << column.label
                << "：" << almanac::valueOf(entry, column.column) << '\n';
  }
}

// why yyyy-mm-dd
void why(const CommandContext& context) {
  if (context.args.size() != 1) throw UsageError("why needs one date, yyyy-mm-dd");
  context.out << almanac::explainDay(parseDay(context.args[0]));
}

// The commands, in the order the usage lists them.
constexpr std::array<Command, 3> kCommands{{
    {"build", "build --from YEAR --to YEAR --output FILE", "write the almanac file for whole years",
     build},
    {"day", "day yyyy-mm-dd", "print one day's eleven columns", day},
    {"why", "why yyyy-mm-dd", "explain one day's spirits, grade and 宜忌", why},
}};

void printUsage(std::ostream& stream) {
  stream << "usage:\n";
  for (const Command& command : kCommands) {
    stream << "  " << kProgram << ' ' << command.usage << "\n      " << command.summary << '\n';
  }
}

}  // namespace

std::span<const Command> commands() { return kCommands; }

almanac::Day parseDay(std::string_view text) {
  const auto bad = [&] {
    return UsageError("'" + std::string(text) + "' is not a date of the form yyyy-mm-dd");
  };
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') throw bad();
  const auto number = [&](std::size_t from, std::size_t length) {
    unsigned value = 0;
    for (std::size_t i = from; i < from + length; ++i) {
      if (text[i] < '0' || text[i] > '9') throw bad();
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
  };
  const int y = static_cast<int>(number(0, 4));
  const year_month_day date{year{y}, month{number(5, 2)}, std::chrono::day{number(8, 2)}};
  if (!date.ok()) throw UsageError("there is no day " + std::string(text));
  if (y < almanac::kFirstYear || y > almanac::kLastYear) {
    throw UsageError("the day " + std::string(text) + " is outside the supported years " +
                     std::to_string(almanac::kFirstYear) + "-" +
                     std::to_string(almanac::kLastYear));
  }
  return sys_days{date};
}

int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   bool terminal) {
  if (args.empty()) {
    err << kProgram << ": no command given\n";
    printUsage(err);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    printUsage(out);
    return 0;
  }
  if (args[0] == "--version") {
    out << kProgram << ' ' << MIRVEL_VERSION << '\n';
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.name != args[0]) continue;
    try {
      command.run({args.subspan(1), out, terminal});
      return 0;
    } catch (const UsageError& error) {
      out << std::flush;
      err << kProgram << ": " << error.what() << '\n';
      printUsage(err);
      return 2;
    } catch (const std::exception& error) {
      out << std::flush;
      err << kProgram << ": " << error.what() << '\n';
      return 1;
    }
  }
  err << kProgram << ": unknown command '" << args[0] << "'\n";
  printUsage(err);
  return 2;
}

}  // namespace mirvel::tools
