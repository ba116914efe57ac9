#include "platform/ui/application.h"

#include <algorithm>

#include "platform/ui/widgetset.h"

namespace mirvel::platform {
namespace {

std::string_view::size_type LastSeparator(std::string_view path) {
#ifdef _WIN32
  return path.find_last_of("\\/");
#else
  return path.rfind('/');
#endif
}

std::size_t FirstCharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size());
}

}  // namespace

std::string ApplicationTitle(std::string_view exePath,
                             const std::function<std::string(std::string_view)>& lower) {
  const auto separator = LastSeparator(exePath);
  std::string_view name =
      separator == std::string_view::npos ? exePath : exePath.substr(separator + 1);
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  const std::size_t first = FirstCharLength(name);
  return std::string(name.substr(0, first)) + lower(name.substr(first));
}

std::string ErrorBoxText(std::string_view message) {
  // A byte of a character beyond ASCII sorts after "." as the character does.
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ProgramDirectoryOf(std::string_view exePath) {
  const auto separator = LastSeparator(exePath);
  if (separator == std::string_view::npos) return {};
  return std::string(exePath.substr(0, separator + 1));
}

TApplication::TApplication(TWidgetSet& widgetSet, std::string exePath)
    : widgetSet_(widgetSet),
      exeName_(exePath.empty() ? widgetSet.ExecutablePath() : std::move(exePath)),
      title_(ApplicationTitle(exeName_,
                              [&](std::string_view text) { return widgetSet.ToLower(text); })) {}

void TApplication::ShowException(std::string_view message) const {
  widgetSet_.ShowErrorBox(title_, ErrorBoxText(message));
}

bool TApplication::ShellOpen(TForm* owner, std::string_view address) const {
  return opener_ ? opener_(owner, address) : widgetSet_.ShellOpen(owner, address);
}

int TApplication::Run(TForm& mainForm) const { return widgetSet_.Run(mainForm); }

}  // namespace mirvel::platform
