// The application object: the program's title and its top-level failure
// handler, which shows a failure in a modal error box and lets the program go on.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace mirvel::platform {

// The title of a program whose executable is `exePath`: the file name without
// its directory, cut at its first ".", every character after the first in
// lower case ("/opt/MIRVEL.Bin" gives "Mirvel").
QString ApplicationTitle(const QString& exePath);

// The text of the error box for a failure's message: the message with "."
// appended when it is not empty and its last character sorts after ".".
QString ErrorBoxText(const QString& message);

class TApplication {
 public:
  // `exePath` names the executable; by default the running program's.
  // Sets the locale of the program's controls to Chinese (China).
  explicit TApplication(QString exePath = {});

  const QString& ExeName() const { return exeName_; }
  const QString& Title() const { return title_; }
  // The directory that holds the executable, ending in a directory separator.
  QString ProgramDirectory() const;

  // The top-level failure handler: a modal box with the error icon, one OK
  // button, the title as caption and ErrorBoxText(message) as text.
  void ShowException(std::string_view message) const;

  // Shows `mainForm` and runs the message loop until the last window closes.
  int Run(QWidget& mainForm) const;

 private:
  QString exeName_;
  QString title_;
};

}  // namespace mirvel::platform
