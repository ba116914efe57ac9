// Start-up of the Windows program under wine: mirvel.exe from exec to its
// window "Mirvel" being mapped (today's entry looked up before it shows),
// against a bare Win32 window with one Chinese label (win32_baseline.exe,
// title "Baseline"), in interleaved runs on one virtual X display, in the same
// wine prefix with one persistent wineserver. Reports the medians, their ratio
// (target: within 1.3x) and the size of each executable.
//
//   WINEPREFIX=<prefix> wine_startup_bench <wine loader> <folder/mirvel.exe> <win32_baseline.exe>
//   [runs]
//
// The folder of mirvel.exe holds data/mirvel.dat (scripts/test-windows leaves
// one in build-windows64/window-e2e). The prefix is one scripts/test-windows
// has set up (fonts, Managed=N); its wineserver is stopped at the end.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "median.h"
#include "x_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using mirvel::testing::ChildProcess;
using mirvel::testing::VirtualDisplay;
using mirvel::testing::WindowWatcher;

using mirvel::bench::Median;

namespace {

double RunOnce(const std::string& loader, const std::string& exe, const std::string& title,
               const std::string& display) {
  WindowWatcher watcher(display);
  const auto start = std::chrono::steady_clock::now();
  ChildProcess child(loader, {"DISPLAY=" + display, "WINEDEBUG=-all"}, {exe});
  for (;;) {
    const auto window = watcher.WaitForMap(60s);
    if (!window) throw std::runtime_error(exe + " mapped no window \"" + title + "\"");
    if (window->title == title) break;
  }
  const auto mapped = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(200ms);
  child.Kill(SIGTERM);
  if (!child.Wait(20s)) throw std::runtime_error(exe + " did not end");
  return std::chrono::duration<double, std::milli>(mapped - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: wine_startup_bench <wine loader> <mirvel.exe> <win32_baseline.exe> "
                 "[runs]\n");
    return 2;
  }
  const std::string loader = argv[1], mirvel = argv[2], baseline = argv[3];
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;
  if (!std::getenv("WINEPREFIX")) {
    std::fprintf(stderr, "wine_startup_bench: set WINEPREFIX to the prefix to measure in\n");
    return 2;
  }
  if (!fs::exists(fs::path(mirvel).parent_path() / "data" / "mirvel.dat")) {
    std::fprintf(stderr, "wine_startup_bench: no data/mirvel.dat beside %s\n", mirvel.c_str());
    return 2;
  }
  // One wineserver for every run, as a desktop session has.
  if (std::system("wineserver -p </dev/null >/dev/null 2>&1") != 0)
    std::fprintf(stderr, "wine_startup_bench: wineserver -p failed\n");
  VirtualDisplay display;
  RunOnce(loader, mirvel, "Mirvel", display.Name());  // warm the caches for both
  RunOnce(loader, baseline, "Baseline", display.Name());
  std::vector<double> mirvelTimes, baselineTimes;
  for (int i = 0; i < runs; ++i)
    for (int turn = 0; turn < 2; ++turn) {
      const bool isMirvel = (i + turn) % 2 == 0;
      (isMirvel ? mirvelTimes : baselineTimes)
          .push_back(isMirvel ? RunOnce(loader, mirvel, "Mirvel", display.Name())
                              : RunOnce(loader, baseline, "Baseline", display.Name()));
    }
  if (std::system("wineserver -k </dev/null >/dev/null 2>&1") != 0) {
    // Nothing left to stop.
  }
  const double mirvelTime = Median(mirvelTimes), baselineTime = Median(baselineTimes);
  std::printf("runs: %d each, interleaved, under %s\n", runs, loader.c_str());
  std::printf(
      "exec to window mapped, median: mirvel.exe %.1f ms, baseline %.1f ms, ratio %.2f (target "
      "<= 1.30)\n",
      mirvelTime, baselineTime, mirvelTime / baselineTime);
  std::printf("executable size: mirvel.exe %ju bytes, baseline %ju bytes\n",
              std::uintmax_t(fs::file_size(mirvel)), std::uintmax_t(fs::file_size(baseline)));
  return 0;
}
