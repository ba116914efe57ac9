// The Win32 widget set: the component classes on the Win32 API with the
// standard control classes (Static, Edit, Button, SysDateTimePick32, a menu
// bar, MessageBoxW, ShellExecuteW), Unicode throughout. Tests that drive the
// window as a Windows program reach the window handle of a component here.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/components.h"
#include "platform/ui/widgetset.h"

namespace mirvel::platform::win32 {

std::unique_ptr<TWidgetSet> CreateWin32WidgetSet();

// UTF-8 to UTF-16 and back, as every text crosses the seam.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// The window of a control or a form.
HWND Handle(const TControl& control);
// The native menu command id of a menu item of a form (for WM_COMMAND).
UINT CommandId(const TForm& form, const TMenuItem& item);
// The form's tooltip window, which shows the hints of its controls.
HWND TooltipWindow(const TForm& form);

}  // namespace mirvel::platform::win32
