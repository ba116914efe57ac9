#include "test_support.h"

#include <sqlite3.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <stdexcept>

namespace mirvel::testing {
namespace {

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE)
    throw std::runtime_error(std::string(what) + ": " +
                             (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

}  // namespace

mirvel::platform::TLocalTime LocalTime(QDate date, QTime time) {
  using namespace std::chrono;
  const local_days midnight{year{date.year()} / month{unsigned(date.month())} /
                            std::chrono::day{unsigned(date.day())}};
  return midnight + milliseconds{time.msecsSinceStartOfDay()};
}

QStringList AlmanacColumns() {
  return {"gn", "nn", "wuhang", "cong", "tszf", "suici", "pzbj", "xsyq", "jsyq", "yi", "ji"};
}

void WriteAlmanacFile(const QString& path, const QStringList& columns,
                      const std::vector<Row>& rows) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
  QStringList declared, marks;
  for (const QString& column : columns) {
    declared << column + " text";
    marks << "?";
  }
  const QByteArray create = ("create table hdrl (" + declared.join(", ") + ")").toUtf8();
  Check(sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr), db, "create");
  const QByteArray insert = ("insert into hdrl values (" + marks.join(", ") + ")").toUtf8();
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(db, insert.constData(), -1, &statement, nullptr), db, "prepare");
  for (const Row& row : rows) {
    sqlite3_reset(statement);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      if (row[i]) {
        const QByteArray value = row[i]->toUtf8();
        sqlite3_bind_text(statement, index, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(statement, index);
      }
    }
    Check(sqlite3_step(statement), db, "insert");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

Row SampleRow(const QString& key) {
  Row row;
  for (const QString& column : AlmanacColumns())
    row.emplace_back(column == "gn" ? key : column + " " + key + " 值");
  return row;
}

ErrorBoxCloser::ErrorBoxCloser() {
  connect(&timer_, &QTimer::timeout, this, &ErrorBoxCloser::Poll);
  timer_.start(10);
}

void ErrorBoxCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  SeenBox seen;
  seen.title = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
  seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "Form1" && window->isVisible()) seen.mainWindowVisible = true;
  seen_.push_back(seen);
  if (QAbstractButton* ok = box->button(QMessageBox::Ok))
    ok->click();
  else
    box->reject();
}

RecordingOpener::RecordingOpener() {
  QDesktopServices::setUrlHandler("http", this, "Open");
  QDesktopServices::setUrlHandler("https", this, "Open");
}

RecordingOpener::~RecordingOpener() {
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
}

void RecordingOpener::Open(const QUrl& url) { addresses_ << QString::fromUtf8(url.toEncoded()); }

}  // namespace mirvel::testing
