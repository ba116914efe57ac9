// A virtual X display for end-to-end runs of the program: the display server
// (Xvfb), a watcher that sees top-level windows being mapped and can ask them
// to close as a window manager would, and child processes with their resource
// usage. Shared by the end-to-end test and the start-up benchmark; no Qt.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirvel::testing {

// Whether an executable of that name is on PATH.
bool OnPath(const std::string& name);

// An Xvfb server on a free display, stopped with the object.
class VirtualDisplay {
 public:
  VirtualDisplay();  // throws std::runtime_error when the server does not come up
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& Name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A top-level window as it was mapped.
struct MappedWindow {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;
};

// A client of the display that sees every top-level window being mapped.
class WindowWatcher {
 public:
  explicit WindowWatcher(const std::string& display);  // throws when it cannot connect
  ~WindowWatcher();
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

  // The next top-level window mapped, or nothing within `timeout`.
  std::optional<MappedWindow> WaitForMap(std::chrono::milliseconds timeout);
  // Asks the window to close, as a window manager's close box does.
  void RequestClose(const MappedWindow& window);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

// A child process started with extra environment settings ("NAME=value"; a
// bare "NAME" removes the variable) and the given arguments.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& environment,
               const std::vector<std::string>& arguments = {});
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the child to end; its exit status and resource usage, or nothing within `timeout`.
  std::optional<std::pair<int, rusage>> Wait(std::chrono::milliseconds timeout);
  void Kill(int signal);

 private:
  pid_t pid_ = -1;
};

}  // namespace mirvel::testing
