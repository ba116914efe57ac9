// The application object: the program's title, its folder, its top-level
// failure handler (the modal error box) and the shell call, all on the widget
// set bound at start-up.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mirvel::platform {

class TForm;
class TWidgetSet;

// The title of a program whose executable is `exePath`: the file name without
// its directory, cut at its first ".", every character after the first in
// lower case as `lower` makes it ("/opt/MIRVEL.Bin" gives "Mirvel").
std::string ApplicationTitle(std::string_view exePath,
                             const std::function<std::string(std::string_view)>& lower);

// The text of the error box for a failure's message: the message with "."
// appended when it is not empty and its last character sorts after ".".
std::string ErrorBoxText(std::string_view message);

// The folder of the executable `exePath`, ending in its directory separator
// ("\" on Windows, where "/" also counts, "/" elsewhere).
std::string ProgramDirectoryOf(std::string_view exePath);

class TApplication {
 public:
  // Hands `address` to a browser on behalf of `owner`; whether one took it.
  using TShellOpener = std::function<bool(TForm* owner, std::string_view address)>;

  // `exePath` names the executable; by default the running program's.
  explicit TApplication(TWidgetSet& widgetSet, std::string exePath = {});

  TWidgetSet& WidgetSet() const { return widgetSet_; }
  const std::string& ExeName() const { return exeName_; }
  const std::string& Title() const { return title_; }
  // The directory that holds the executable, ending in a directory separator.
  std::string ProgramDirectory() const { return ProgramDirectoryOf(exeName_); }

  // The top-level failure handler: a modal box with the error icon, one OK
  // button, the title as caption and ErrorBoxText(message) as text.
  void ShowException(std::string_view message) const;

  // The shell call: the widget set's opener unless another one is set.
  bool ShellOpen(TForm* owner, std::string_view address) const;
  void SetShellOpener(TShellOpener opener) { opener_ = std::move(opener); }

  // Shows `mainForm` and runs the message loop until it closes.
  int Run(TForm& mainForm) const;

 private:
  TWidgetSet& widgetSet_;
  std::string exeName_;
  std::string title_;
  TShellOpener opener_;
};

}  // namespace mirvel::platform
