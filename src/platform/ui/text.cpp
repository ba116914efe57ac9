#include "platform/ui/text.h"

#include <vector>

namespace mirvel::platform {
namespace {

// The length in bytes of the UTF-8 character that starts with `lead`.
std::size_t CharLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t Decode(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1 || at + length > text.size()) return byte(0);
  char32_t code = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

void WrapLine(std::string_view line, int columns, std::string& out) {
  std::string current;
  int currentColumns = 0;
  const auto flush = [&] {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += current;
    out += '\n';
    current.clear();
    currentColumns = 0;
  };
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(start, end - start);
    const int wordColumns = TextColumns(word);
    if (!word.empty()) {
      if (currentColumns > 0 && currentColumns + 1 + wordColumns <= columns) {
        current.append(" ").append(word);
        currentColumns += 1 + wordColumns;
      } else if (wordColumns <= columns) {
        if (currentColumns > 0) flush();
        current.assign(word);
        currentColumns = wordColumns;
      } else {
        if (currentColumns > 0) flush();
        for (std::size_t at = 0; at < word.size();) {
          const std::size_t length = CharLength(static_cast<unsigned char>(word[at]));
          const int width = Wide(Decode(word, at, length)) ? 2 : 1;
          if (currentColumns + width > columns) flush();
          current.append(word.substr(at, length));
          currentColumns += width;
          at += length;
        }
      }
    }
    start = end + 1;
  }
  if (!current.empty()) flush();
  if (!out.empty() && out.back() == '\n') out.pop_back();
}

}  // namespace

int TextColumns(std::string_view text) {
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharLength(static_cast<unsigned char>(text[at]));
    columns += Wide(Decode(text, at, length)) ? 2 : 1;
    at += length;
  }
  return columns;
}

std::string WrapText(std::string_view text, int columns) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    WrapLine(text.substr(start, end - start), columns, line);
    if (start > 0) out += '\n';
    out += line;
    start = end + 1;
  }
  return out;
}

}  // namespace mirvel::platform
