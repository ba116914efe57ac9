// The widget set: what the component classes (platform/ui/components.h) ask of
// a toolkit. One widget set is linked into a program and bound at start-up:
// Qt (platform/ui/qt) on Linux and other desktops, Win32 (platform/ui/win32) on
// Windows. Text crosses this seam as UTF-8; each widget set converts it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/components.h"

namespace mirvel::platform {

// The native side of one control. The defaults fit a control that has no such part.
class TWidget {
 public:
  virtual ~TWidget() = default;
  virtual std::string Text() const { return {}; }
  // Replaces the whole text; an edit shows it from its start.
  virtual void SetText(std::string_view /*text*/) {}
  // The tooltip; empty removes it.
  virtual void SetHint(std::string_view /*hint*/) {}
  virtual std::string Hint() const { return {}; }
  // Whether the whole text shows within the control.
  virtual bool TextFits() const { return true; }
  virtual void SetFocus() {}
  virtual bool Focused() const { return false; }
  virtual std::chrono::year_month_day Date() const { return {}; }
  virtual void SetDate(std::chrono::year_month_day /*date*/) {}
  // A label names `target` for screen readers and moves the focus to it.
  virtual void SetFocusTarget(TControl& /*target*/, std::string_view /*caption*/) {}
};

class TFormWidget : public TWidget {
 public:
  virtual void SetFont(const TFont& font) = 0;
  virtual void SetIcon(const TIcon& icon) = 0;
  virtual void SetBounds(TBounds outer) = 0;
  // Builds the native menu bar from `menu`.
  virtual void SetMenu(TMainMenu& menu) = 0;
  // The order in which Tab walks the form's controls.
  virtual void SetTabOrder(const std::vector<TControl*>& chain) = 0;
  virtual void Show() = 0;
  virtual bool Visible() const = 0;
  virtual void Close() = 0;
};

class TWidgetSet {
 public:
  virtual ~TWidgetSet() = default;
  virtual std::unique_ptr<TFormWidget> CreateForm(TForm& form) = 0;
  // The native control for `control`, inside its parent's.
  virtual std::unique_ptr<TWidget> CreateControl(TControl& control) = 0;

  // The running program's executable, as an absolute path.
  virtual std::string ExecutablePath() const = 0;
  // `text` with every letter in lower case.
  virtual std::string ToLower(std::string_view text) const = 0;
  // A modal box with the error icon, one OK button, `title` and `text`;
  // returns when it is closed.
  virtual void ShowErrorBox(std::string_view title, std::string_view text) = 0;
  // Hands `address` to the desktop's opener on behalf of `owner`.
  virtual bool ShellOpen(TForm* owner, std::string_view address) = 0;
  // Shows `mainForm` and runs the message loop until it closes.
  virtual int Run(TForm& mainForm) = 0;
};

// The widget set the program is linked with; made once, at start-up.
std::unique_ptr<TWidgetSet> CreateWidgetSet(int& argc, char** argv);

}  // namespace mirvel::platform
