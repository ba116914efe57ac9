// The behaviour tests' driver for the Win32 widget set, run under wine: it
// works the window through the messages the system sends for the user's
// actions (IsDialogMessageW for Tab, BM_CLICK, WM_COMMAND of a menu command,
// WM_SYSCOMMAND SC_CLOSE) and reads back the standard controls.
#include "platform/ui/win32/win32_widgetset.h"
// <commctrl.h> after <windows.h>.
#include <commctrl.h>

#include <memory>

#include "summary.h"
#include "window_driver.h"

namespace mirvel::testing {
namespace {

using platform::win32::Handle;
using platform::win32::Utf8;

std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
  return Utf8(text);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Handles what is waiting in the thread's queue.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class Win32Driver;
Win32Driver* watching = nullptr;

class Win32Driver final : public WindowDriver {
 public:
  Win32Driver() : widgets_(platform::win32::CreateWin32WidgetSet()) {}
  platform::TWidgetSet& WidgetSet() override { return *widgets_; }

  void Show(platform::TForm& form) override {
    form.Show();
    SetForegroundWindow(Handle(form));
    Pump();
  }
  bool Visible(const platform::TForm& form) override {
    return IsWindowVisible(Handle(form)) != FALSE;
  }
  std::string Title(const platform::TForm& form) override { return WindowText(Handle(form)); }
  void CloseAsUser(platform::TForm& form) override {
    SendMessageW(Handle(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
  }

  void Resize(platform::TForm& form, int width, int height) override {
    SetWindowPos(Handle(form), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  bool InView(const platform::TControl& control) override {
    const HWND form = Handle(control.Form());
    RECT place{}, client{};
    GetWindowRect(Handle(control), &place);
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&place), 2);
    GetClientRect(form, &client);
    const POINT corner{place.left, place.top};
    return PtInRect(&client, corner) != FALSE;
  }
  bool Scrollable(const platform::TForm& form) override {
    for (int bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
      if (GetScrollInfo(Handle(form), bar, &info) && info.nMax - info.nMin + 1 > int(info.nPage))
        return true;
    }
    return false;
  }

  std::string Text(const platform::TControl& control) override {
    return WindowText(Handle(control));
  }
  std::string Hint(const platform::TControl& control) override {
    const platform::TForm& form = control.Form();
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = Handle(form);
    tool.uId = reinterpret_cast<UINT_PTR>(Handle(control));
    std::wstring text(8192, L'\0');
    tool.lpszText = text.data();
    const HWND tooltip = platform::win32::TooltipWindow(form);
    if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return {};
    tool.lpszText = text.data();
    SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(wcslen(text.c_str()));
    return Utf8(text);
  }
  platform::TBounds Bounds(const platform::TControl& control) override {
    const HWND window = Handle(control);
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  bool ParentIs(const platform::TControl& control, const platform::TWinControl& parent) override {
    return GetParent(Handle(control)) == Handle(parent);
  }
  std::chrono::year_month_day Date(const platform::TDateTimePicker& picker) override {
    SYSTEMTIME time{};
    SendMessageW(Handle(picker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return std::chrono::year{time.wYear} / std::chrono::month{time.wMonth} /
           std::chrono::day{time.wDay};
  }
  std::string Focused(const platform::TForm& form) override {
    for (HWND window = GetFocus(); window; window = GetParent(window))
      for (const auto& control : form.AllControls())
        if (Handle(*control) == window) return control->Name();
    return {};
  }

  void PressTab(platform::TForm& form, bool backward) override {
    // As the message loop does: Tab goes to IsDialogMessageW, which reads Shift's state.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = backward ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {}};
    IsDialogMessageW(Handle(form), &message);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    Pump();
  }
  void Click(platform::TButton& button) override {
    SendMessageW(Handle(button), BM_CLICK, 0, 0);
    Pump();
  }
  void Type(platform::TEdit& box, const std::string& text) override {
    const HWND edit = Handle(box);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageW(edit, EM_SETSEL, GetWindowTextLengthW(edit), GetWindowTextLengthW(edit));
    for (wchar_t c : platform::win32::Wide(text)) SendMessageW(edit, WM_CHAR, c, 1);
  }
  void PickDate(platform::TDateTimePicker& picker, std::chrono::year_month_day date) override {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(int(date.year()));
    time.wMonth = static_cast<WORD>(unsigned(date.month()));
    time.wDay = static_cast<WORD>(unsigned(date.day()));
    SendMessageW(Handle(picker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
  }

  std::vector<NativeMenuEntry> Menu(const platform::TForm& form) override {
    std::vector<NativeMenuEntry> entries;
    const HMENU bar = GetMenu(Handle(form));
    const auto caption = [](HMENU menu, int at) {
      wchar_t text[256] = {};
      GetMenuStringW(menu, UINT(at), text, 256, MF_BYPOSITION);
      return Utf8(text);
    };
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      NativeMenuEntry entry{caption(bar, i), false, {}};
      if (const HMENU popup = GetSubMenu(bar, i)) {
        entry.popup = true;
        for (int j = 0; j < GetMenuItemCount(popup); ++j) entry.items.push_back(caption(popup, j));
      }
      entries.push_back(entry);
    }
    return entries;
  }
  void Choose(platform::TForm& form, const platform::TMenuItem& item) override {
    // What the system sends when a menu command is chosen.
    const UINT id = platform::win32::CommandId(form, item);
    if (!id) ADD_FAILURE() << "no command for " << item.Name();
    SendMessageW(Handle(form), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
  }

  void WatchErrorBoxes(const platform::TForm* form) override {
    boxes_.clear();
    form_ = form;
    watching = this;
    timer_ = SetTimer(nullptr, 0, 20, &Win32Driver::Poll);
  }
  std::vector<SeenErrorBox> ErrorBoxes() override { return boxes_; }
  void StopWatching() override {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
    watching = nullptr;
    form_ = nullptr;
  }

 private:
  // Runs inside the message box's own loop: records the box and presses OK.
  static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
    if (!watching) return;
    EnumThreadWindows(GetCurrentThreadId(), &Win32Driver::Look, 0);
  }
  // Clears the flag at `data` when `other` is a form that still takes input.
  static BOOL CALLBACK NoteEnabledForm(HWND other, LPARAM data) {
    if (ClassOf(other) == L"MirvelForm" && IsWindowEnabled(other))
      *reinterpret_cast<bool*>(data) = false;
    return TRUE;
  }
  static BOOL CALLBACK Look(HWND window, LPARAM) {
    if (ClassOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    if (window == watching->answered_) return FALSE;  // OK is on its way
    watching->answered_ = window;
    SeenErrorBox box;
    box.title = WindowText(window);
    HWND ok = nullptr;
    const HICON stop = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring kind = ClassOf(child);
      const LONG style = GetWindowLongW(child, GWL_STYLE);
      if (kind == L"Button") {
        box.buttons.push_back(WindowText(child));
        ok = child;
      } else if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
        box.errorIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop;
      } else if (kind == L"Static" && box.text.empty()) {
        box.text = WindowText(child);
      }
    }
    const platform::TForm* form = watching->form_;
    box.formVisible = form && IsWindowVisible(Handle(*form));
    // Task-modal: the program's other windows are disabled while the box is open.
    bool othersDisabled = true;
    EnumThreadWindows(GetCurrentThreadId(), &Win32Driver::NoteEnabledForm,
                      reinterpret_cast<LPARAM>(&othersDisabled));
    box.modal = othersDisabled;
    watching->boxes_.push_back(box);
    if (ok)
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED),
                   reinterpret_cast<LPARAM>(ok));
    return FALSE;
  }

  std::unique_ptr<platform::TWidgetSet> widgets_;
  std::vector<SeenErrorBox> boxes_;
  const platform::TForm* form_ = nullptr;
  UINT_PTR timer_ = 0;
  HWND answered_ = nullptr;
};

}  // namespace

WindowDriver& Driver() {
  static Win32Driver driver;
  return driver;
}

}  // namespace mirvel::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return mirvel::testing::RunAllTests();
}
