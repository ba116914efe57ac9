// The program itself on a virtual X display (skipped when Xvfb is missing):
// where its window opens, that the error box of a missing almanac file comes
// before it, and that closing the window hands the wedding-days address to
// the desktop's opener, here a fake xdg-open first on PATH that records it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "links/publisher_site.h"
#include "test_support.h"
#include "x_session.h"

using namespace std::chrono_literals;
using mirvel::testing::MappedWindow;

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void closeOpensWeddingDays_data() {
    QTest::addColumn<bool>("withAlmanac");
    QTest::addColumn<QStringList>("titles");  // of the windows mapped, in order
    QTest::newRow("with the almanac file") << true << QStringList{"Mirvel"};
    QTest::newRow("without the almanac file") << false << QStringList{"mirvel", "Mirvel"};
  }

  void closeOpensWeddingDays() {
    QFETCH(bool, withAlmanac);
    QFETCH(QStringList, titles);
    if (!mirvel::testing::OnPath("Xvfb")) QSKIP("Xvfb is not installed");

    // A program folder of its own: the program, and its almanac file when wanted.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.path() + "/mirvel";
    QVERIFY(QFile::copy(MIRVEL_PROGRAM, program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (withAlmanac) {
      // Today and tomorrow, so a run across midnight still finds its day.
      const QDate today = QDate::currentDate();
      mirvel::testing::WriteAlmanacFile(
          dir.path() + "/data/mirvel.dat", mirvel::testing::AlmanacColumns(),
          {mirvel::testing::SampleRow(today.toString(Qt::ISODate)),
           mirvel::testing::SampleRow(today.addDays(1).toString(Qt::ISODate))});
    }
    // The desktop's opener: records the address it is given.
    QVERIFY(QDir().mkpath(dir.path() + "/bin"));
    const QString record = dir.path() + "/opened.txt";
    {
      QFile opener(dir.path() + "/bin/xdg-open");
      QVERIFY(opener.open(QIODevice::WriteOnly));
      opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$MIRVEL_OPENED\"\n");
    }
    QVERIFY(QFile::setPermissions(dir.path() + "/bin/xdg-open",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    mirvel::testing::VirtualDisplay display;
    mirvel::testing::WindowWatcher watcher(display.Name());
    mirvel::testing::ChildProcess child(
        program.toStdString(),
        {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb", "BROWSER", "DEFAULT_BROWSER",
         "XDG_CURRENT_DESKTOP",
         "PATH=" + (dir.path() + "/bin:").toStdString() + qgetenv("PATH").toStdString(),
         "MIRVEL_OPENED=" + record.toStdString()});

    QStringList seen;
    std::optional<MappedWindow> window;
    for (qsizetype i = 0; i < titles.size(); ++i) {
      window = watcher.WaitForMap(20s);
      QVERIFY2(window, "no window was mapped");
      seen << QString::fromStdString(window->title);
      if (i + 1 < titles.size())
        watcher.RequestClose(*window);  // the error box: its close is its OK
    }
    QCOMPARE(seen, titles);
    // The main window where the layout places it, at its outer size (no window manager frames it).
    QCOMPARE(QRect(window->x, window->y, window->width, window->height), QRect(192, 114, 591, 375));
    QVERIFY2(!watcher.WaitForMap(300ms), "an unexpected window (an error box?) opened");

    watcher.RequestClose(*window);
    const auto ended = child.Wait(20s);
    QVERIFY2(ended, "the program did not end when its window was closed");
    QVERIFY(WIFEXITED(ended->first));
    QCOMPARE(WEXITSTATUS(ended->first), 0);

    const QString wedding = QString::fromUtf8(mirvel::links::PublisherSite.data(),
                                              qsizetype(mirvel::links::PublisherSite.size())) +
                            "/yuce/mirvel.asp?mirvel\n";
    QFile opened(record);
    QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() >= wedding.toUtf8().size(), 10000);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(opened.readAll()), wedding);
  }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
