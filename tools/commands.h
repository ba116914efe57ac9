// The commands of mirvel-almanac. Each command is one entry of the table in
// commands.cpp: its name, a line of usage, and a function that gets the
// arguments after the name. A command reports bad arguments by throwing
// UsageError and other failures by throwing any std::exception.
#pragma once

#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "almanac/calendar.h"

namespace mirvel::tools {

// Bad command-line arguments: the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandContext {
  std::span<const std::string> args;  // the arguments after the command's name
  std::ostream& out;
  bool terminal;  // whether `out` is a terminal, where progress may be shown
};

struct Command {
  std::string_view name;
  std::string_view usage;  // e.g. "day yyyy-mm-dd"
  std::string_view summary;
  void (*run)(const CommandContext&);
};

std::span<const Command> commands();

// A day given as yyyy-mm-dd within the years the calendar supports; throws
// UsageError naming the text when it is malformed or no such day exists.
almanac::Day parseDay(std::string_view text);

// Runs the command named by args[0]; returns the process's exit status:
// 0 done, 1 failed, 2 bad arguments. Messages go to `err`, and after bad
// arguments the usage too; --help (-h) prints the usage to `out` and
// --version the program's version.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   bool terminal);

}  // namespace mirvel::tools
