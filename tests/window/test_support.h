// Helpers for the window's tests: almanac files made with SQLite, a closer for
// the modal error box, and an address opener that records what it is given.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <vector>

#include "platform/ui/clock.h"

namespace mirvel::testing {

// The local time of `date` at `time`, as the program's clock gives it.
mirvel::platform::TLocalTime LocalTime(QDate date, QTime time);

// The eleven columns the program reads, in table order.
QStringList AlmanacColumns();

using Row = std::vector<std::optional<QString>>;  // std::nullopt is NULL

// Writes an SQLite almanac file at `path` with table hdrl of `columns` (all
// text) holding `rows`; creates the directory.
void WriteAlmanacFile(const QString& path, const QStringList& columns,
                      const std::vector<Row>& rows);

// A row of AlmanacColumns() for the day `key` whose every value names its
// column and the day ("nn 2011-02-10").
Row SampleRow(const QString& key);

// What an error box showed.
struct SeenBox {
  QString title;
  QString text;
  int icon = 0;         // QMessageBox::Icon
  QStringList buttons;  // texts of its buttons
  bool applicationModal = false;
  bool mainWindowVisible = false;  // whether Form1 was on screen while it showed
};

// Watches for modal message boxes, records each and closes it with its OK
// button, so that a test never hangs on one.
class ErrorBoxCloser : public QObject {
  Q_OBJECT
 public:
  ErrorBoxCloser();
  const std::vector<SeenBox>& Seen() const { return seen_; }

 private slots:
  void Poll();

 private:
  QTimer timer_;
  std::vector<SeenBox> seen_;
};

// Stands in for the desktop's opener of web addresses while it lives: records
// each address exactly as it would reach the browser.
class RecordingOpener : public QObject {
  Q_OBJECT
 public:
  RecordingOpener();
  ~RecordingOpener() override;
  const QStringList& Addresses() const { return addresses_; }

 public slots:
  void Open(const QUrl& url);

 private:
  QStringList addresses_;
};

}  // namespace mirvel::testing
