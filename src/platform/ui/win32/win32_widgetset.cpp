#include "platform/ui/win32/win32_widgetset.h"

// <commctrl.h> after <windows.h>.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace mirvel::platform::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"MirvelForm";
constexpr wchar_t kPanelClass[] = L"MirvelPanel";
// Menu commands are numbered from here, above the dialog ids IDOK and IDCANCEL
// that IsDialogMessage sends for Enter and Escape.
constexpr UINT kFirstCommand = 100;
// The widest tooltip, in pixels; longer lines are wrapped by the tooltip too.
constexpr int kTooltipWidth = 480;

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

TControl* ControlOf(HWND window) {
  return reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

class FormWidget;

// The Win32 side of a control: its window, destroyed with its parent's.
class ControlWidget : public TWidget {
 public:
  ControlWidget(HWND window, FormWidget& form) : window_(window), form_(form) {}
  HWND Window() const { return window_; }
  std::string Text() const override { return Utf8(WindowText(window_)); }
  void SetText(std::string_view text) override { SetWindowTextW(window_, Wide(text).c_str()); }
  void SetFocus() override;
  bool Focused() const override {
    const HWND focus = GetFocus();
    return focus && (focus == window_ || IsChild(window_, focus));
  }
  void SetHint(std::string_view hint) override;
  std::string Hint() const override;
  void SetFocusTarget(TControl& target, std::string_view /*caption*/) override {
    // Screen readers name a control by the static text just before it in the
    // tab order; SetTabOrder keeps each label there.
    target_ = &target;
  }
  TControl* Target() const { return target_; }

 protected:
  HWND window_;
  FormWidget& form_;
  TControl* target_ = nullptr;
};

class EditWidget final : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  void SetText(std::string_view text) override {
    SetWindowTextW(window_, Wide(text).c_str());
    // A long value shows from its start.
    SendMessageW(window_, EM_SETSEL, 0, 0);
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
  }
  bool TextFits() const override {
    const std::wstring text = WindowText(window_);
    RECT room{};
    SendMessageW(window_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    HDC dc = GetDC(window_);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return size.cx <= room.right - room.left;
  }
};

class DateWidget final : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  std::string Text() const override {
    SYSTEMTIME time{};
    SendMessageW(window_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    wchar_t text[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 128);
    return Utf8(text);
  }
  std::chrono::year_month_day Date() const override {
    SYSTEMTIME time{};
    SendMessageW(window_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return std::chrono::year{time.wYear} / std::chrono::month{time.wMonth} /
           std::chrono::day{time.wDay};
  }
  void SetDate(std::chrono::year_month_day date) override {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(int(date.year()));
    time.wMonth = static_cast<WORD>(unsigned(date.month()));
    time.wDay = static_cast<WORD>(unsigned(date.day()));
    time.wDayOfWeek =
        static_cast<WORD>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
    SendMessageW(window_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
  }
};

class FormWidget final : public TFormWidget {
 public:
  explicit FormWidget(TForm& form) : form_(form) {
    window_ = CreateWindowExW(0, kFormClass, L"",
                              WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) throw std::runtime_error("The window could not be made (CreateWindowExW)");
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
  }
  ~FormWidget() override {
    if (window_) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    if (font_) DeleteObject(font_);
    if (menu_ && !IsWindow(window_)) DestroyMenu(menu_);
  }

  HWND Window() const { return window_; }
  HWND Tooltip() const { return tooltip_; }
  HFONT Font() const { return font_; }
  bool MainForm() const { return mainForm_; }
  void SetMainForm() { mainForm_ = true; }
  UINT CommandOf(const TMenuItem& item) const {
    for (const auto& [id, entry] : commands_)
      if (entry == &item) return id;
    return 0;
  }

  std::string Text() const override { return Utf8(WindowText(window_)); }
  void SetText(std::string_view text) override { SetWindowTextW(window_, Wide(text).c_str()); }
  void SetFocus() override { ::SetFocus(window_); }
  bool Focused() const override { return GetActiveWindow() == window_; }

  void SetFont(const TFont& font) override {
    // The system's dialog font (the simplified-Chinese face on Chinese
    // Windows) at the font's height; the families name faces of other desktops.
    if (font_) DeleteObject(font_);
    font_ = CreateFontW(-font.PixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg");
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  void SetIcon(const TIcon& icon) override {
    if (!icon.ResourceId) return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    auto* large = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon.ResourceId),
                                                IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    auto* small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon.ResourceId),
                                                IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    if (large) SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    if (small) SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
  void SetBounds(TBounds outer) override {
    MoveWindow(window_, outer.Left, outer.Top, outer.Width, outer.Height, FALSE);
  }

  void SetMenu(TMainMenu& menu) override {
    HMENU bar = CreateMenu();
    commands_.clear();
    UINT next = kFirstCommand;
    const auto command = [&](HMENU into, TMenuItem& item) {
      commands_[next] = &item;
      AppendMenuW(into, MF_STRING, next++, Wide(item.Caption()).c_str());
    };
    for (const auto& entry : menu.Items()) {
      if (entry->IsPopup()) {
        HMENU popup = CreatePopupMenu();
        for (const auto& item : entry->Items()) command(popup, *item);
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                    Wide(entry->Caption()).c_str());
      } else {
        command(bar, *entry);
      }
    }
    const HMENU old = ::GetMenu(window_);
    ::SetMenu(window_, bar);
    if (old) DestroyMenu(old);
    menu_ = bar;
  }

  void SetTabOrder(const std::vector<TControl*>& chain) override {
    // Tab follows the order of the windows within each parent; a container
    // takes its place among its parent's windows before its first control,
    // and a label that names a control goes just before it.
    std::map<HWND, HWND> last;
    std::set<HWND> placed;
    const auto place = [&](auto& self, HWND control) -> void {
      const HWND parent = GetParent(control);
      if (parent != window_ && !placed.count(parent)) self(self, parent);
      const auto previous = last.find(parent);
      SetWindowPos(control, previous == last.end() ? HWND_TOP : previous->second, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      last[parent] = control;
      placed.insert(control);
    };
    for (TControl* control : chain) {
      for (const auto& other : form_.AllControls())
        if (other->Kind() == TControlKind::Label &&
            static_cast<ControlWidget&>(other->Handle()).Target() == control)
          place(place, Handle(*other));
      place(place, Handle(*control));
    }
    UpdateScrollRange();
  }

  void Show() override {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    if (focus_) ::SetFocus(focus_);
  }
  bool Visible() const override { return IsWindowVisible(window_) != FALSE; }
  void Close() override { SendMessageW(window_, WM_CLOSE, 0, 0); }

  // Where the focus goes when the form is shown or activated.
  void RememberFocus(HWND control) { focus_ = control; }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWidget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) return self->OnMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }

 private:
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        if (lParam && (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS)) {
          EnsureVisible(reinterpret_cast<HWND>(lParam));
        } else if (lParam) {
          TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
          if (control && control->Kind() == TControlKind::Button && HIWORD(wParam) == BN_CLICKED)
            static_cast<TButton*>(control)->Click();
        } else if (HIWORD(wParam) == 0) {
          if (const auto found = commands_.find(LOWORD(wParam)); found != commands_.end())
            found->second->Click();
        }
        return 0;
      case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->code == NM_SETFOCUS) EnsureVisible(notice->hwndFrom);
        break;
      }
      case WM_CLOSE:
        if (form_.CloseQuery()) ShowWindow(window, SW_HIDE);
        if (mainForm_ && !IsWindowVisible(window)) PostQuitMessage(0);
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
          const HWND focus = GetFocus();
          if (focus && IsChild(window, focus)) focus_ = focus;
        } else if (focus_ && IsWindowVisible(window)) {
          ::SetFocus(focus_);
          return 0;
        }
        break;
      case WM_SETFOCUS:
        if (focus_) ::SetFocus(focus_);
        return 0;
      case WM_SIZE: UpdateScrollRange(); break;
      case WM_HSCROLL:
      case WM_VSCROLL: Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); return 0;
      default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Scrolls the client area so that `control`, which has just taken the focus, is in view.
  void EnsureVisible(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&place), 2);
    RECT client{};
    GetClientRect(window_, &client);
    const auto bring = [&](int bar, int low, int high, int size) {
      int delta = high > size ? high - size : 0;
      if (low - delta < 0) delta = low;
      if (!delta) return;
      SetScrollPos(window_, bar, GetScrollPos(window_, bar) + delta, TRUE);
      MoveTo(bar, GetScrollPos(window_, bar));
    };
    bring(SB_HORZ, place.left, place.right, client.right);
    bring(SB_VERT, place.top, place.bottom, client.bottom);
  }

  // The scroll ranges: the extent of the controls against the client area.
  void UpdateScrollRange() {
    int right = 0, bottom = 0;
    for (TControl* control : form_.Controls()) {
      const TBounds& b = control->Bounds();
      right = std::max(right, b.Left + b.Width);
      bottom = std::max(bottom, b.Top + b.Height);
    }
    RECT client{};
    GetClientRect(window_, &client);
    SetRange(SB_HORZ, right, client.right);
    SetRange(SB_VERT, bottom, client.bottom);
  }

  void SetRange(int bar, int extent, int page) {
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE,
                    0,
                    std::max(extent - 1, 0),
                    static_cast<UINT>(std::max(page, 0)),
                    0,
                    0};
    SetScrollInfo(window_, bar, &info, TRUE);
    MoveTo(bar, GetScrollPos(window_, bar));
  }

  void Scroll(int bar, int request) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    switch (request) {
      case SB_LINEUP: position -= 8; break;
      case SB_LINEDOWN: position += 8; break;
      case SB_PAGEUP: position -= int(info.nPage); break;
      case SB_PAGEDOWN: position += int(info.nPage); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: position = info.nTrackPos; break;
      case SB_TOP: position = info.nMin; break;
      case SB_BOTTOM: position = info.nMax; break;
      default: break;
    }
    SetScrollPos(window_, bar, position, TRUE);
    MoveTo(bar, GetScrollPos(window_, bar));
  }

  // Moves the controls so that `position` (clamped by the bar) is at the client's edge.
  void MoveTo(int bar, int position) {
    int& shown = bar == SB_HORZ ? scrollX_ : scrollY_;
    const int delta = shown - position;
    if (!delta) return;
    shown = position;
    ScrollWindowEx(window_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr,
                   nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }

  TForm& form_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HFONT font_ = nullptr;
  HMENU menu_ = nullptr;
  HWND focus_ = nullptr;
  bool mainForm_ = false;
  int scrollX_ = 0;
  int scrollY_ = 0;
  std::map<UINT, TMenuItem*> commands_;
};

void ControlWidget::SetFocus() {
  form_.RememberFocus(window_);
  if (IsWindowVisible(form_.Window())) ::SetFocus(window_);
}

TTTOOLINFOW ToolOf(HWND owner, HWND control) {
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  return tool;
}

void ControlWidget::SetHint(std::string_view hint) {
  TTTOOLINFOW tool = ToolOf(form_.Window(), window_);
  SendMessageW(form_.Tooltip(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (hint.empty()) return;
  std::wstring text = Wide(hint);
  tool.lpszText = text.data();
  SendMessageW(form_.Tooltip(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string ControlWidget::Hint() const {
  TTTOOLINFOW tool = ToolOf(form_.Window(), window_);
  std::wstring text(8192, L'\0');
  tool.lpszText = text.data();
  if (!SendMessageW(form_.Tooltip(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
    return {};
  tool.lpszText = text.data();
  SendMessageW(form_.Tooltip(), TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  text.resize(wcslen(text.c_str()));
  return Utf8(text);
}

// The procedure `name` of the system DLL `dll` (loaded from the system
// folder only, and kept loaded), or null when either is missing.
template <typename Procedure>
Procedure SystemProcedure(const wchar_t* dll, const char* name) {
  const HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  // Through void (*)(), the type that casts to any procedure's without a warning.
  return reinterpret_cast<Procedure>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The panel: a raised edge around its controls, whose notices go to the form.
LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT edge{};
      GetClientRect(window, &edge);
      DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return SendMessageW(GetParent(window), message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

FormWidget& FormOf(const TControl& control) {
  return static_cast<FormWidget&>(control.Form().FormHandle());
}

class Win32WidgetSet final : public TWidgetSet {
 public:
  Win32WidgetSet() {
    const INITCOMMONCONTROLSEX controls{
        sizeof controls, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &FormWidget::Procedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = kFormClass;
    form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&form);
    WNDCLASSEXW panel = form;
    panel.lpfnWndProc = &PanelProcedure;
    panel.lpszClassName = kPanelClass;
    panel.hIcon = nullptr;
    RegisterClassExW(&panel);
  }

  std::unique_ptr<TFormWidget> CreateForm(TForm& form) override {
    return std::make_unique<FormWidget>(form);
  }

  std::unique_ptr<TWidget> CreateControl(TControl& control) override {
    FormWidget& form = FormOf(control);
    const HWND parent =
        control.Parent() == &control.Form() ? form.Window() : Handle(*control.Parent());
    const std::wstring caption = Wide(control.Caption());
    const wchar_t* windowClass = L"Static";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extended = 0;
    switch (control.Kind()) {
      case TControlKind::Label: style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX; break;
      case TControlKind::Edit:
        windowClass = L"Edit";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        extended = WS_EX_CLIENTEDGE;
        break;
      case TControlKind::Button:
        windowClass = L"Button";
        style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
        break;
      case TControlKind::Panel:
        windowClass = kPanelClass;
        extended = WS_EX_CONTROLPARENT;
        break;
      case TControlKind::DateTimePicker:
        windowClass = DATETIMEPICK_CLASSW;
        style |= WS_TABSTOP | DTS_SHORTDATEFORMAT;
        break;
    }
    const TBounds& b = control.Bounds();
    const HWND window =
        CreateWindowExW(extended, windowClass, caption.c_str(), style, b.Left, b.Top, b.Width,
                        b.Height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
      throw std::runtime_error("The control " + control.Name() +
                               " could not be made (CreateWindowExW)");
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    if (form.Font()) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
    switch (control.Kind()) {
      case TControlKind::Edit: return std::make_unique<EditWidget>(window, form);
      case TControlKind::DateTimePicker: return std::make_unique<DateWidget>(window, form);
      default: return std::make_unique<ControlWidget>(window, form);
    }
  }

  std::string ExecutablePath() const override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
      if (length < path.size()) {
        path.resize(length);
        return Utf8(path);
      }
      path.resize(path.size() * 2);
    }
  }

  std::string ToLower(std::string_view text) const override {
    std::wstring wide = Wide(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), DWORD(wide.size()));
    return Utf8(wide);
  }

  void ShowErrorBox(std::string_view title, std::string_view text) override {
    // Task-modal: every window of the program waits until the box is closed.
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }

  bool ShellOpen(TForm* owner, std::string_view address) override {
    // shell32 and ole32 are loaded at the first call, not linked: at start-up
    // they and the DLLs they bring (shlwapi, shcore, combase, rpcrt4) would
    // be loaded and set up before the window shows, for links that are
    // seldom followed. The shell may hand the address to COM objects, so the
    // thread then joins a single-threaded apartment.
    static const auto shellExecute =
        SystemProcedure<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    static const bool comReady = [] {
      const auto coInitializeEx =
          SystemProcedure<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
      return coInitializeEx &&
             SUCCEEDED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }();
    static_cast<void>(comReady);
    if (!shellExecute) return false;
    const HWND window = owner ? Handle(*owner) : nullptr;
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(window, nullptr, Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
  }

  int Run(TForm& mainForm) override {
    auto& form = static_cast<FormWidget&>(mainForm.FormHandle());
    form.SetMainForm();
    form.Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (IsDialogMessageW(form.Window(), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
  }
};

}  // namespace

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

std::unique_ptr<TWidgetSet> CreateWin32WidgetSet() { return std::make_unique<Win32WidgetSet>(); }

HWND Handle(const TControl& control) {
  if (auto* form = dynamic_cast<const TForm*>(&control))
    return static_cast<const FormWidget&>(form->FormHandle()).Window();
  return static_cast<const ControlWidget&>(control.Handle()).Window();
}

UINT CommandId(const TForm& form, const TMenuItem& item) {
  return static_cast<const FormWidget&>(form.FormHandle()).CommandOf(item);
}

HWND TooltipWindow(const TForm& form) {
  return static_cast<const FormWidget&>(form.FormHandle()).Tooltip();
}

}  // namespace mirvel::platform::win32

namespace mirvel::platform {

std::unique_ptr<TWidgetSet> CreateWidgetSet(int& /*argc*/, char** /*argv*/) {
  return win32::CreateWin32WidgetSet();
}

}  // namespace mirvel::platform
