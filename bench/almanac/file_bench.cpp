// How fast the almanac file of 1900-2100 is written, how large it is, and how
// the engine's seven fixed columns compare in speed with the reference
// library computing the same columns for the same days, all in one run.
//
//   almanac_file_bench [folder]   (the file is written there, default: the temp folder)
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "almanac/day_lists.h"
#include "almanac/entry.h"
#include "almanac_file.h"
#include "command_output.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seven fixed columns of every day of 1900-2100; returns their total length
// so that nothing is optimised away.
std::size_t engineFixedColumns() {
  using namespace std::chrono;
  std::size_t bytes = 0;
  for (sys_days day = 1900y / January / 1; day <= sys_days{2100y / December / 31}; day += days{1}) {
    const mirvel::almanac::DayEntry entry = mirvel::almanac::fixedItemsOf(day);
    bytes += entry.gn.size() + entry.nn.size() + entry.wuhang.size() + entry.cong.size() +
             entry.tszf.size() + entry.suici.size() + entry.pzbj.size();
  }
  return bytes;
}

// The four lists of every day of 1900-2100; returns their total length.
std::size_t engineLists() {
  using namespace std::chrono;
  std::size_t bytes = 0;
  for (sys_days day = 1900y / January / 1; day <= sys_days{2100y / December / 31}; day += days{1}) {
    const mirvel::almanac::DayLists lists = mirvel::almanac::dayLists(day);
    bytes += lists.inauspicious.size() + lists.auspicious.size() + lists.suitable.size() +
             lists.avoid.size();
  }
  return bytes;
}

// The reference library's dump of the same columns, read whole; -1 when it failed.
long long libraryFixedColumns() {
  const std::string command = std::string("\"") + MIRVEL_NODE + "\" \"" + MIRVEL_SOURCE_DIR +
                              "/tests/reference/dump-fixed-columns.js\" 1900 2100";
  const mirvel::testing::CommandResult result = mirvel::testing::runCommand(command);
  return result.started && result.status == 0 ? static_cast<long long>(result.output.size()) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const fs::path file = folder / "mirvel-bench.dat";

  // The first run also builds the calendar's tables of terms and months.
  // On a shared machine the processor time of this process tells more than
  // the wall clock, so both are shown.
  double firstWrite = 0;
  double bestWrite = 1e9;
  double bestWriteCpu = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    mirvel::tools::writeAlmanacFile(file, 1900, 2100);
    const double seconds = secondsSince(start);
    bestWriteCpu =
        std::min(bestWriteCpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    if (run == 0) firstWrite = seconds;
    bestWrite = std::min(bestWrite, seconds);
  }
  const auto fileBytes = fs::file_size(file);
  fs::remove(file);

  double bestEngine = 1e9;
  std::size_t engineBytes = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    engineBytes = engineFixedColumns();
    bestEngine = std::min(bestEngine, secondsSince(start));
  }

  const auto listsStart = Clock::now();
  const std::size_t listBytes = engineLists();
  const double listSeconds = secondsSince(listsStart);

  std::cout << "almanac file 1900-2100, 73414 days, eleven columns\n"
            << "  write, first run (with the calendar's tables): " << firstWrite << " s\n"
            << "  write, best of 3:                              " << bestWrite << " s\n"
            << "  write, best of 3, processor time:              " << bestWriteCpu << " s\n"
            << "  file size:                                     "
            << static_cast<double>(fileBytes) / 1e6 << " MB\n"
            << "seven fixed columns, every day of 1900-2100\n"
            << "  engine, best of 3:    " << bestEngine << " s (" << engineBytes
            << " bytes of text)\n"
            << "the four lists alone (spirits and activities), every day: " << listSeconds << " s ("
            << listBytes << " bytes of text)\n";

  if (std::string(MIRVEL_NODE).empty()) {
    std::cout << "  reference library:    not run (node was not found)\n";
    return 0;
  }
  double bestLibrary = 1e9;
  for (int run = 0; run < 2; ++run) {
    const auto start = Clock::now();
    const long long bytes = libraryFixedColumns();
    const double seconds = secondsSince(start);
    if (bytes < 0) {
      std::cout << "  reference library:    failed (is tests/reference/node_modules installed?)\n";
      return 1;
    }
    bestLibrary = std::min(bestLibrary, seconds);
  }
  std::cout << "  reference library (node, best of 2, with start-up): " << bestLibrary << " s\n"
            << "  ratio library / engine (seven columns):  " << bestLibrary / bestEngine << "x\n"
            << "  ratio library / whole file write:        " << bestLibrary / bestWrite << "x\n";
  return 0;
}
