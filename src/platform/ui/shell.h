// The shell call: hands an address to the desktop's opener (the default web
// browser for a web address) and returns as soon as the opener has taken it.
#pragma once

#include <string_view>

class QWidget;

namespace mirvel::platform {

// Opens `address` exactly as given (a bare query such as "?tag" stays bare).
// `owner` is the window on whose behalf the address is opened. Returns whether
// an opener took the address; callers may ignore it.
bool ShellOpen(QWidget* owner, std::string_view address);

}  // namespace mirvel::platform
