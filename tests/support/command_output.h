// Runs a shell command and reads what it prints, for the tests and benchmarks
// that compare the engine with a reference library run under Node.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace mirvel::testing {

struct CommandResult {
  bool started = false;  // false when the shell could not be started at all
  int status = -1;       // as pclose returned it: 0 when the command exited with 0
  std::string output;    // everything the command wrote to its standard output
};

// Runs `command` through the shell and reads its standard output whole.
inline CommandResult runCommand(const std::string& command) {
#ifdef _WIN32
  FILE* pipe = _popen(command.c_str(), "r");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  CommandResult result;
  if (pipe == nullptr) return result;
  result.started = true;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, n);
#ifdef _WIN32
  result.status = _pclose(pipe);
#else
  result.status = pclose(pipe);
#endif
  return result;
}

// How a finished command ended, in words: "exit status 1", "signal 9".
inline std::string describeStatus(int status) {
#ifndef _WIN32
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
#endif
  return "exit status " + std::to_string(status);
}

// The standard output of `command`. Throws std::runtime_error naming the
// command, and how it ended, when it cannot be started or does not exit with
// 0; `hint` (when given) is added to that message.
inline std::string commandOutput(const std::string& command, const std::string& hint = {}) {
  CommandResult result = runCommand(command);
  const std::string advice = hint.empty() ? "" : " (" + hint + ")";
  if (!result.started) throw std::runtime_error("cannot run " + command + advice);
  if (result.status != 0)
    throw std::runtime_error(command + " failed with " + describeStatus(result.status) + advice);
  return std::move(result.output);
}

}  // namespace mirvel::testing
