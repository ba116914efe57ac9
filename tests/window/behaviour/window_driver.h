// The window's behaviour tests run on every widget set: a driver per widget
// set works the native window as its user (or another program) would and reads
// back what the native controls show.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/components.h"
#include "platform/ui/widgetset.h"

namespace mirvel::testing {

// What an error box showed while it was open.
struct SeenErrorBox {
  std::string title;
  std::string text;
  bool errorIcon = false;
  std::vector<std::string> buttons;  // their captions
  bool modal = false;                // the program's other windows waited for it
  bool formVisible = false;          // the form watched was on screen
};

// An entry of the native menu bar.
struct NativeMenuEntry {
  std::string caption;
  bool popup = false;
  std::vector<std::string> items;  // the captions of a popup's items
  friend bool operator==(const NativeMenuEntry&, const NativeMenuEntry&) = default;
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;
  virtual platform::TWidgetSet& WidgetSet() = 0;

  // Shows the form as the active window and waits until it is on screen.
  virtual void Show(platform::TForm& form) = 0;
  virtual bool Visible(const platform::TForm& form) = 0;
  virtual std::string Title(const platform::TForm& form) = 0;
  // Closes the form as its close box does.
  virtual void CloseAsUser(platform::TForm& form) = 0;
  // Gives the form the outer size `width` by `height`, as dragging its frame does.
  virtual void Resize(platform::TForm& form, int width, int height) = 0;
  // Whether the form's client area can be scrolled.
  virtual bool Scrollable(const platform::TForm& form) = 0;
  // Whether the control's top left corner is within the visible part of the client area.
  virtual bool InView(const platform::TControl& control) = 0;

  virtual std::string Text(const platform::TControl& control) = 0;
  virtual std::string Hint(const platform::TControl& control) = 0;
  virtual platform::TBounds Bounds(const platform::TControl& control) = 0;
  virtual bool ParentIs(const platform::TControl& control, const platform::TWinControl& parent) = 0;
  virtual std::chrono::year_month_day Date(const platform::TDateTimePicker& picker) = 0;
  // The name of the control that has the keyboard focus; empty for none.
  virtual std::string Focused(const platform::TForm& form) = 0;

  virtual void PressTab(platform::TForm& form, bool backward) = 0;
  virtual void Click(platform::TButton& button) = 0;
  // Types `text` at the end of the box's text.
  virtual void Type(platform::TEdit& box, const std::string& text) = 0;
  virtual void PickDate(platform::TDateTimePicker& picker, std::chrono::year_month_day date) = 0;

  virtual std::vector<NativeMenuEntry> Menu(const platform::TForm& form) = 0;
  // Chooses a command of the menu as the user does.
  virtual void Choose(platform::TForm& form, const platform::TMenuItem& item) = 0;

  // From now on every error box is recorded and closed with its OK button;
  // `form` (may be null) is the window whose visibility is noted.
  virtual void WatchErrorBoxes(const platform::TForm* form) = 0;
  virtual std::vector<SeenErrorBox> ErrorBoxes() = 0;
  virtual void StopWatching() = 0;
};

// The driver of the widget set this test program is built with.
WindowDriver& Driver();

}  // namespace mirvel::testing
