#include "platform/ui/components.h"

#include <algorithm>
#include <exception>

#include "platform/ui/application.h"
#include "platform/ui/text.h"
#include "platform/ui/widgetset.h"

namespace mirvel::platform {
namespace {

// The width in columns at which a tooltip's text is wrapped.
constexpr int kHintColumns = 60;

}  // namespace

TControl::TControl(TControlKind kind, std::string name, TWinControl& parent, TBounds bounds,
                   std::string caption)
    : TComponent(std::move(name)),
      kind_(kind),
      parent_(&parent),
      form_(&parent.Form()),
      bounds_(bounds),
      caption_(std::move(caption)) {
  parent.controls_.push_back(this);
  handle_ = form_->Application().WidgetSet().CreateControl(*this);
}

TControl::TControl(std::string name) : TComponent(std::move(name)) {}

void TControl::AdoptHandle(std::unique_ptr<TWidget> handle) { handle_ = std::move(handle); }

TControl::~TControl() = default;

TForm& TControl::Form() const {
  // Only the form itself has no form above it.
  return form_ ? *form_ : const_cast<TForm&>(static_cast<const TForm&>(*this));
}

void TControl::SetFocus() { handle_->SetFocus(); }
bool TControl::Focused() const { return handle_->Focused(); }

TLabel::TLabel(std::string name, TWinControl& parent, TBounds bounds, std::string caption)
    : TControl(TControlKind::Label, std::move(name), parent, bounds, std::move(caption)) {}

void TLabel::SetFocusControl(TControl& control) {
  focusControl_ = &control;
  Handle().SetFocusTarget(control, Caption());
}

TEdit::TEdit(std::string name, TWinControl& parent, TBounds bounds)
    : TControl(TControlKind::Edit, std::move(name), parent, bounds, {}) {}

std::string TEdit::Text() const { return Handle().Text(); }

void TEdit::SetText(std::string_view text) {
  Handle().SetText(text);
  hint_ = Handle().TextFits() ? std::string() : WrapText(text, kHintColumns);
  Handle().SetHint(hint_);
}

TButton::TButton(std::string name, TWinControl& parent, TBounds bounds, std::string caption)
    : TControl(TControlKind::Button, std::move(name), parent, bounds, std::move(caption)) {}

void TButton::Click() {
  if (onClick_) Form().Dispatch([this] { onClick_(this); });
}

TPanel::TPanel(std::string name, TWinControl& parent, TBounds bounds)
    : TWinControl(TControlKind::Panel, std::move(name), parent, bounds, {}) {}

TDateTimePicker::TDateTimePicker(std::string name, TWinControl& parent, TBounds bounds)
    : TControl(TControlKind::DateTimePicker, std::move(name), parent, bounds, {}) {}

std::chrono::year_month_day TDateTimePicker::Date() const { return Handle().Date(); }
void TDateTimePicker::SetDate(std::chrono::year_month_day date) { Handle().SetDate(date); }

TMenuItem& TMenuItem::Add(std::string name, std::string caption) {
  return *items_.emplace_back(
      std::make_unique<TMenuItem>(std::move(name), std::move(caption), form_));
}

void TMenuItem::Click() {
  if (onClick_) form_.Dispatch([this] { onClick_(this); });
}

TMenuItem& TMainMenu::Add(std::string name, std::string caption) {
  return *items_.emplace_back(
      std::make_unique<TMenuItem>(std::move(name), std::move(caption), form_));
}

TMenuItem* TMainMenu::Find(std::string_view name) const {
  for (const auto& entry : items_) {
    if (entry->Name() == name) return entry.get();
    for (const auto& item : entry->Items())
      if (item->Name() == name) return item.get();
  }
  return nullptr;
}

TForm::TForm(TApplication& application, std::string name)
    : TWinControl(std::move(name)), application_(application) {
  // The handle is made once the form is a form, so the widget set may look at it.
  auto handle = application.WidgetSet().CreateForm(*this);
  formHandle_ = handle.get();
  AdoptHandle(std::move(handle));
}

TForm::~TForm() {
  // Controls before the form's own handle, which takes the native controls with it.
  controls_.clear();
}

TFormWidget& TForm::FormHandle() const { return *formHandle_; }

void TForm::SetCaption(std::string_view caption) { FormHandle().SetText(caption); }
void TForm::SetFont(const TFont& font) { FormHandle().SetFont(font); }
void TForm::SetIcon(const TIcon& icon) { FormHandle().SetIcon(icon); }
void TForm::SetBounds(TBounds bounds) { FormHandle().SetBounds(bounds); }

TControl& TForm::CreateControl(TControlKind kind, std::string name, TWinControl& parent,
                               TBounds bounds, std::string caption) {
  std::unique_ptr<TControl> control;
  switch (kind) {
    case TControlKind::Label:
      control = std::make_unique<TLabel>(std::move(name), parent, bounds, std::move(caption));
      break;
    case TControlKind::Edit:
      control = std::make_unique<TEdit>(std::move(name), parent, bounds);
      break;
    case TControlKind::Button:
      control = std::make_unique<TButton>(std::move(name), parent, bounds, std::move(caption));
      break;
    case TControlKind::Panel:
      control = std::make_unique<TPanel>(std::move(name), parent, bounds);
      break;
    case TControlKind::DateTimePicker:
      control = std::make_unique<TDateTimePicker>(std::move(name), parent, bounds);
      break;
  }
  return *controls_.emplace_back(std::move(control));
}

TControl* TForm::FindControl(std::string_view name) const {
  for (const auto& control : controls_)
    if (control->Name() == name) return control.get();
  return nullptr;
}

TMainMenu& TForm::CreateMenu(std::string name) {
  menu_ = std::make_unique<TMainMenu>(std::move(name), *this);
  return *menu_;
}

void TForm::UpdateMenu() {
  if (menu_) FormHandle().SetMenu(*menu_);
}

namespace {

void AppendTabStops(const TWinControl& parent, std::vector<TControl*>& chain) {
  std::vector<TControl*> stops;
  for (TControl* control : parent.Controls())
    if (control->TabOrder() >= 0) stops.push_back(control);
  std::stable_sort(stops.begin(), stops.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (TControl* control : stops) {
    if (control->Kind() == TControlKind::Panel)
      AppendTabStops(static_cast<const TWinControl&>(*control), chain);
    else
      chain.push_back(control);
  }
}

}  // namespace

std::vector<TControl*> TForm::TabChain() const {
  std::vector<TControl*> chain;
  AppendTabStops(*this, chain);
  return chain;
}

void TForm::ApplyTabOrder() { FormHandle().SetTabOrder(TabChain()); }

void TForm::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    application_.ShowException(failure.what());
  } catch (...) {
    application_.ShowException("An unknown failure ended the last command");
  }
}

bool TForm::CloseQuery() noexcept {
  TCloseAction action = TCloseAction::caHide;
  if (onClose_) Dispatch([&] { onClose_(this, action); });
  return action != TCloseAction::caNone;
}

void TForm::Show() { FormHandle().Show(); }
bool TForm::Visible() const { return FormHandle().Visible(); }
void TForm::Close() { FormHandle().Close(); }

}  // namespace mirvel::platform
