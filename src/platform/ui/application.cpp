#include "platform/ui/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>

namespace mirvel::platform {

QString ApplicationTitle(const QString& exePath) {
  QString name = QFileInfo(exePath).fileName();
  if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.first(1) + name.sliced(1).toLower();
  return name;
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

TApplication::TApplication(QString exePath)
    : exeName_(exePath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(exePath)),
      title_(ApplicationTitle(exeName_)) {
  // The date selector and its calendar speak Chinese whatever the system's locale.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

QString TApplication::ProgramDirectory() const {
  QString dir = QFileInfo(exeName_).absolutePath();
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

void TApplication::ShowException(std::string_view message) const {
  const QString text =
      ErrorBoxText(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
  QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

int TApplication::Run(QWidget& mainForm) const {
  mainForm.show();
  return QApplication::exec();
}

}  // namespace mirvel::platform
