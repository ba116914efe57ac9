// mirvel-almanac: writes the almanac file and shows single days of it.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define MIRVEL_ISATTY _isatty
#define MIRVEL_FILENO _fileno
#else
#include <unistd.h>
#define MIRVEL_ISATTY isatty
#define MIRVEL_FILENO fileno
#endif

#include "commands.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);  // the columns are UTF-8 text
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool terminal = MIRVEL_ISATTY(MIRVEL_FILENO(stdout)) != 0;
  return mirvel::tools::runCommandLine(args, std::cout, std::cerr, terminal);
}
