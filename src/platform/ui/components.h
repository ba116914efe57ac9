// The component classes of the window, free of any toolkit: the form and its
// controls (label, edit, button, panel, date selector), the main menu and its
// items, and the events they raise. Each component keeps its layout (name,
// parent, bounds, caption, tab order) and holds a handle made by the widget set
// that the application was bound to at start-up (platform/ui/widgetset.h);
// text crosses that seam as UTF-8.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mirvel::platform {

class TApplication;
class TForm;
class TFormWidget;
class TWidget;
class TWinControl;

// The root of everything that can raise an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

// What happens to a form after its close handler: caNone keeps it open.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A place and size in pixels, within the parent's client area (a form's: on the screen).
struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TBounds&, const TBounds&) = default;
};

enum class TControlKind { Label, Edit, Button, Panel, DateTimePicker };

// The program's icon: its picture as XPM text for toolkits that draw it, and
// its number among the executable's resources for those that load it from there.
struct TIcon {
  const char* const* Xpm = nullptr;
  int ResourceId = 0;
};

// A font by the families to try, in order, and its height in pixels.
struct TFont {
  std::vector<std::string> Families;
  int PixelHeight = 0;
};

class TComponent : public TObject {
 public:
  explicit TComponent(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A visible control. Its handle exists from its construction to its destruction.
class TControl : public TComponent {
 public:
  TControl(TControlKind kind, std::string name, TWinControl& parent, TBounds bounds,
           std::string caption);
  ~TControl() override;

  TControlKind Kind() const { return kind_; }
  TWinControl* Parent() const { return parent_; }
  TForm& Form() const;
  const TBounds& Bounds() const { return bounds_; }
  // The text the control was made with: a label's or a button's caption.
  const std::string& Caption() const { return caption_; }
  // The position among the tab stops of its parent; negative: not a tab stop.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }

  void SetFocus();
  bool Focused() const;
  TWidget& Handle() const { return *handle_; }

 protected:
  // For the form, which has no parent and makes its own handle.
  explicit TControl(std::string name);
  void AdoptHandle(std::unique_ptr<TWidget> handle);

 private:
  TControlKind kind_ = TControlKind::Panel;
  TWinControl* parent_ = nullptr;
  TForm* form_ = nullptr;
  TBounds bounds_;
  std::string caption_;
  int tabOrder_ = -1;
  std::unique_ptr<TWidget> handle_;
};

// A control that holds controls.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  // Its controls, in the order they were made.
  const std::vector<TControl*>& Controls() const { return controls_; }

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

class TLabel final : public TControl {
 public:
  TLabel(std::string name, TWinControl& parent, TBounds bounds, std::string caption);
  // The control this label names (for screen readers, and its mnemonic target).
  TControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TControl& control);

 private:
  TControl* focusControl_ = nullptr;
};

// A one-line text box. A text that does not fit is also shown whole, wrapped,
// as the box's tooltip (Hint), which follows every SetText.
class TEdit final : public TControl {
 public:
  TEdit(std::string name, TWinControl& parent, TBounds bounds);
  std::string Text() const;
  // Replaces the whole text and shows it from its start.
  void SetText(std::string_view text);
  // The tooltip set by the last SetText; empty when the text fits.
  const std::string& Hint() const { return hint_; }

 private:
  std::string hint_;
};

class TButton final : public TControl {
 public:
  TButton(std::string name, TWinControl& parent, TBounds bounds, std::string caption);
  void OnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
  // What the widget set calls when the button is pressed: runs OnClick under the form's dispatch.
  void Click();

 private:
  TNotifyEvent onClick_;
};

// A raised panel without a caption.
class TPanel final : public TWinControl {
 public:
  TPanel(std::string name, TWinControl& parent, TBounds bounds);
};

// The date selector: a drop-down calendar in date mode, showing the date in
// the short date format.
class TDateTimePicker final : public TControl {
 public:
  TDateTimePicker(std::string name, TWinControl& parent, TBounds bounds);
  std::chrono::year_month_day Date() const;
  void SetDate(std::chrono::year_month_day date);
};

// An entry of the main menu: a command, or a popup when it has items.
class TMenuItem final : public TComponent {
 public:
  TMenuItem(std::string name, std::string caption, TForm& form)
      : TComponent(std::move(name)), caption_(std::move(caption)), form_(form) {}
  const std::string& Caption() const { return caption_; }
  bool IsPopup() const { return !items_.empty(); }
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  TMenuItem& Add(std::string name, std::string caption);

  void OnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
  // What the widget set calls when the command is chosen.
  void Click();

 private:
  std::string caption_;
  TForm& form_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
  TNotifyEvent onClick_;
};

// The menu bar: its entries, commands or popups.
class TMainMenu final : public TComponent {
 public:
  TMainMenu(std::string name, TForm& form) : TComponent(std::move(name)), form_(form) {}
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  TMenuItem& Add(std::string name, std::string caption);
  TMenuItem* Find(std::string_view name) const;

 private:
  TForm& form_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

// A top-level window whose controls sit at fixed places in a client area that
// scrolls when the window is smaller than they are. Every handler runs under
// Dispatch: a failure goes to the application's error box, never into the
// toolkit's event loop.
class TForm : public TWinControl {
 public:
  TForm(TApplication& application, std::string name);
  ~TForm() override;

  TApplication& Application() const { return application_; }
  TFormWidget& FormHandle() const;

  void SetCaption(std::string_view caption);
  void SetFont(const TFont& font);
  void SetIcon(const TIcon& icon);
  // Places the form with its outer frame at the bounds' place and size.
  void SetBounds(TBounds bounds);

  // Makes a control of `kind` in `parent` (this form or one of its panels).
  TControl& CreateControl(TControlKind kind, std::string name, TWinControl& parent, TBounds bounds,
                          std::string caption = {});
  TControl* FindControl(std::string_view name) const;
  template <class Control>
  Control& Find(std::string_view name) const;
  // Every control, in the order made.
  const std::vector<std::unique_ptr<TControl>>& AllControls() const { return controls_; }

  // The menu bar; made empty, shown once UpdateMenu is called.
  TMainMenu& CreateMenu(std::string name);
  TMainMenu* Menu() const { return menu_.get(); }
  void UpdateMenu();

  // The tab chain: the tab stops of the form by TabOrder, each container
  // replaced by its own tab stops; hands it to the widget set.
  std::vector<TControl*> TabChain() const;
  void ApplyTabOrder();

  // Runs `handler`; a failure goes to the application's top-level handler.
  void Dispatch(const std::function<void()>& handler) noexcept;
  void OnClose(TCloseEvent handler) { onClose_ = std::move(handler); }
  // What the widget set calls when the user closes the form: runs the close
  // handler and tells whether the form may close.
  bool CloseQuery() noexcept;

  void Show();
  bool Visible() const;
  // Closes the form as the user would (the close handler runs).
  void Close();

 private:
  TApplication& application_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::unique_ptr<TMainMenu> menu_;
  TCloseEvent onClose_;
  TFormWidget* formHandle_ = nullptr;
};

// The control `name` of the form as a `Control`; throws when there is none of that kind.
template <class Control>
Control& TForm::Find(std::string_view name) const {
  TControl* control = FindControl(name);
  auto* typed = dynamic_cast<Control*>(control);
  if (!typed)
    throw std::logic_error("The form " + Name() + " has no control " + std::string(name) +
                           " of the kind asked for");
  return *typed;
}

}  // namespace mirvel::platform
