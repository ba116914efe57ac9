// Text helpers of the controls that need no toolkit.
#pragma once

#include <string>
#include <string_view>

namespace mirvel::platform {

// The width of UTF-8 `text` in columns: two for a wide (East Asian) character, one otherwise.
int TextColumns(std::string_view text);

// UTF-8 `text` broken into lines of at most `columns` columns: at a space where
// one is on the line (the space is dropped), else between characters. Lines
// already in the text are kept.
std::string WrapText(std::string_view text, int columns);

}  // namespace mirvel::platform
