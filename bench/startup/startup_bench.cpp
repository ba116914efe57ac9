// Start-up benchmark: Mirvel from exec to its window being mapped (with
// today's entry looked up before it shows), against a baseline Qt window of
// the same size with one line of Chinese text in the default font, in
// interleaved runs on one virtual X display. Reports the median times, their
// ratio (target: within 1.15x) and the peak resident memory of each (target:
// within 8 MB). On a shared machine the time to the window tells mostly how
// busy the machine is, so the processor time each run used (start-up, the
// first paint and 300 ms idle) is reported beside it.
//
//   startup_bench [runs]      (default 15; needs Xvfb)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

struct Sample {
  double milliseconds;
  double processorMilliseconds;  // user and system time of the whole run
  long peakKilobytes;
};

double Milliseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

std::string Today(int offsetDays) {
  std::time_t now = std::time(nullptr) + offsetDays * 86400;
  char key[11];
  std::strftime(key, sizeof key, "%Y-%m-%d", std::localtime(&now));
  return key;
}

// A program folder with a copy of the program and an almanac file holding today and tomorrow.
fs::path MakeProgramFolder(const fs::path& program) {
  char pattern[] = "/tmp/mirvel-bench-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  fs::copy_file(program, dir / "mirvel");
  fs::create_directories(dir / "data");
  sqlite3* db = nullptr;
  sqlite3_open((dir / "data" / "mirvel.dat").c_str(), &db);
  std::string sql =
      "create table hdrl (gn text, nn text, wuhang text, cong text, tszf text, suici text, pzbj "
      "text, "
      "xsyq text, jsyq text, yi text, ji text);";
  for (int offset : {0, 1})
    sql += "insert into hdrl values ('" + Today(offset) +
           "', '农历', '金', '冲', '占门', '岁次', '彭祖', '凶神', '吉神', '宜', '忌');";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_close(db);
  return dir;
}

Sample RunOnce(const std::string& program, const std::string& display) {
  WindowWatcher watcher(display);
  const auto start = std::chrono::steady_clock::now();
  ChildProcess child(program, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"});
  const auto window = watcher.WaitForMap(30s);
  const auto mapped = std::chrono::steady_clock::now();
  if (!window) throw std::runtime_error(program + " mapped no window");
  std::this_thread::sleep_for(300ms);  // let it paint before its memory is taken
  child.Kill(SIGTERM);
  const auto ended = child.Wait(10s);
  if (!ended) throw std::runtime_error(program + " did not end");
  const rusage& usage = ended->second;
  return {std::chrono::duration<double, std::milli>(mapped - start).count(),
          Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  if (!mirvel::testing::OnPath("Xvfb")) {
    std::fprintf(stderr, "startup_bench: Xvfb is not installed\n");
    return 2;
  }
  const fs::path built = MIRVEL_PROGRAM;
  fs::path folder;
  std::string program = built;
  const bool realAlmanac = fs::exists(built.parent_path() / "data" / "mirvel.dat");
  if (!realAlmanac) {
    folder = MakeProgramFolder(built);
    program = folder / "mirvel";
  }
  const std::string baseline = BASELINE_PROGRAM;
  std::printf("almanac file: %s\n",
              realAlmanac ? "the build's data/mirvel.dat" : "a two-day fixture");

  VirtualDisplay display;
  RunOnce(program, display.Name());  // warm the caches for both
  RunOnce(baseline, display.Name());
  std::vector<double> mirvelTimes, baselineTimes, mirvelPeaks, baselinePeaks;
  std::vector<double> mirvelProcessor, baselineProcessor;
  for (int i = 0; i < runs; ++i) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool mirvel = (i + turn) % 2 == 0;
      const Sample sample = RunOnce(mirvel ? program : baseline, display.Name());
      (mirvel ? mirvelTimes : baselineTimes).push_back(sample.milliseconds);
      (mirvel ? mirvelProcessor : baselineProcessor).push_back(sample.processorMilliseconds);
      (mirvel ? mirvelPeaks : baselinePeaks).push_back(static_cast<double>(sample.peakKilobytes));
    }
  }
  const double mirvelTime = Median(mirvelTimes), baselineTime = Median(baselineTimes);
  const double mirvelPeak = Median(mirvelPeaks) / 1024, baselinePeak = Median(baselinePeaks) / 1024;
  std::printf("runs: %d each, interleaved\n", runs);
  std::printf(
      "exec to window mapped, median: mirvel %.1f ms, baseline %.1f ms, ratio %.2f (target <= "
      "1.15)\n",
      mirvelTime, baselineTime, mirvelTime / baselineTime);
  const double mirvelCpu = Median(mirvelProcessor), baselineCpu = Median(baselineProcessor);
  std::printf("processor time of a run, median: mirvel %.1f ms, baseline %.1f ms, ratio %.2f\n",
              mirvelCpu, baselineCpu, mirvelCpu / baselineCpu);
  std::printf(
      "peak resident memory, median: mirvel %.1f MB, baseline %.1f MB, difference %.1f MB (target "
      "<= 8)\n",
      mirvelPeak, baselinePeak, mirvelPeak - baselinePeak);
  if (!folder.empty()) fs::remove_all(folder);
  return 0;
}
