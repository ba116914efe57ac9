#include "platform/ui/shell.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

namespace mirvel::platform {

bool ShellOpen(QWidget* owner, std::string_view address) {
  // The desktop's opener takes no owner window: the address goes out on its own.
  (void)owner;
  // From the encoded form, so that the address is handed over byte for byte.
  const QUrl url = QUrl::fromEncoded(
      QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::TolerantMode);
  return QDesktopServices::openUrl(url);
}

}  // namespace mirvel::platform
