// The publisher links under the offscreen platform: each trigger of the window
// hands its exact address to the desktop's opener, which a recording opener
// stands in for; the bare referral tag stays bare.
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "links/publisher_links.h"
#include "platform/ui/application.h"
#include "platform/ui/qt/qt_widgetset.h"
#include "test_support.h"
#include "window/Unit1.h"

using mirvel::platform::TApplication;
using mirvel::platform::qt::Widget;
using mirvel::platform::qt::Window;
using mirvel::testing::ErrorBoxCloser;
using mirvel::testing::RecordingOpener;

namespace {

QString Site() {
  return QString::fromUtf8(mirvel::links::PublisherSite.data(),
                           qsizetype(mirvel::links::PublisherSite.size()));
}

void ClickBarEntry(QMenuBar* bar, QAction* entry) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
}

// The Qt menu or action of a menu item of the form.
template <class Part>
Part* Native(const TForm1& form, const mirvel::platform::TMenuItem* item) {
  return Window(form)->findChild<Part*>(QString::fromStdString(item->Name()));
}

}  // namespace

class LinksTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<mirvel::platform::TWidgetSet> widgets_;
  std::unique_ptr<TApplication> app_;
  const mirvel::platform::TFixedClock clock_{
      mirvel::testing::LocalTime(QDate(2011, 2, 10), QTime(12, 0))};

  std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>(*app_, clock_);
    Window(*form)->show();
    QApplication::setActiveWindow(Window(*form));
    if (!QTest::qWaitForWindowActive(Window(*form))) return nullptr;
    return form;
  }

 private slots:
  void initTestCase() {
    int argc = 0;
    widgets_ = mirvel::platform::qt::CreateQtWidgetSet(argc, nullptr);
  }
  void init() {
    QVERIFY(dir_.isValid());
    QFile::remove(dir_.path() + "/data/mirvel.dat");
    mirvel::testing::WriteAlmanacFile(dir_.path() + "/data/mirvel.dat",
                                      mirvel::testing::AlmanacColumns(),
                                      {mirvel::testing::SampleRow("2011-02-10")});
    app_ = std::make_unique<TApplication>(*widgets_, (dir_.path() + "/mirvel").toStdString());
  }
  void cleanup() { app_.reset(); }

  // The site is a scheme and host without a trailing slash.
  void site() {
    QVERIFY2(Site().startsWith("http://") || Site().startsWith("https://"), qPrintable(Site()));
    QVERIFY(!Site().endsWith('/'));
    QCOMPARE(QUrl(Site()).path(), QString());
  }

  void triggers_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("path");
    QTest::newRow("八字测算 under 免费算命") << "N4"
                                             << "/sm/index.asp?mirvel";
    QTest::newRow("今日运程 under 星座运程") << "N5"
                                             << "/astro/index.asp?mirvel";
    QTest::newRow("周公解梦 on the bar") << "N3"
                                         << "/chouqian/zgjm.asp?mirvel";
    QTest::newRow("结婚吉日") << "Button2"
                              << "/yuce/mirvel.asp?mirvel";
    QTest::newRow("closing the window") << "close"
                                        << "/yuce/mirvel.asp?mirvel";
  }

  // Each trigger opens its page once, the address exactly the site and the path.
  void triggers() {
    QFETCH(QString, trigger);
    QFETCH(QString, path);
    RecordingOpener opener;
    ErrorBoxCloser boxes;
    const auto form = ShownForm();
    QVERIFY(form);
    QMenuBar* bar = Window(*form)->menuBar();
    if (trigger == "N4" || trigger == "N5") {
      QMenu* menu = Native<QMenu>(*form, trigger == "N4" ? form->N1 : form->N2);
      QAction* item = Native<QAction>(*form, trigger == "N4" ? form->N4 : form->N5);
      ClickBarEntry(bar, menu->menuAction());
      QTRY_VERIFY(menu->isVisible());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    } else if (trigger == "N3") {
      ClickBarEntry(bar, Native<QAction>(*form, form->N3));
    } else if (trigger == "Button2") {
      QTest::mouseClick(Widget(*form->Button2), Qt::LeftButton);
    } else {
      QVERIFY(Window(*form)->close());
      QVERIFY(!Window(*form)->isVisible());
    }
    QCOMPARE(opener.Addresses(), QStringList{Site() + path});
    QCOMPARE(boxes.Seen().size(), 0u);
  }

  // 免费算命 and 星座运程 only open their menus.
  void barMenusOpenNothing() {
    RecordingOpener opener;
    const auto form = ShownForm();
    QVERIFY(form);
    for (QMenu* menu : {Native<QMenu>(*form, form->N1), Native<QMenu>(*form, form->N2)}) {
      ClickBarEntry(Window(*form)->menuBar(), menu->menuAction());
      QTRY_VERIFY(menu->isVisible());
      QTest::keyClick(menu, Qt::Key_Escape);
      QTRY_VERIFY(!menu->isVisible());
    }
    QCOMPARE(opener.Addresses(), QStringList());
    QVERIFY(Window(*form)->isVisible());
  }

  void weddingDaysThenClose() {
    RecordingOpener opener;
    const auto form = ShownForm();
    QVERIFY(form);
    QTest::mouseClick(Widget(*form->Button2), Qt::LeftButton);
    QVERIFY(Window(*form)->close());
    const QString wedding = Site() + "/yuce/mirvel.asp?mirvel";
    QCOMPARE(opener.Addresses(), (QStringList{wedding, wedding}));
  }

  void closeAfterFailedStartup() {
    QFile::remove(dir_.path() + "/data/mirvel.dat");
    RecordingOpener opener;
    ErrorBoxCloser boxes;
    const auto form = ShownForm();
    QVERIFY(form);
    QCOMPARE(boxes.Seen().size(), 1u);
    QVERIFY(Window(*form)->close());
    QCOMPARE(opener.Addresses(), QStringList{Site() + "/yuce/mirvel.asp?mirvel"});
  }

  // Without a browser (the offscreen desktop has none) the program shows
  // nothing of its own and goes on.
  void noBrowser() {
    ErrorBoxCloser boxes;
    const auto form = ShownForm();
    QVERIFY(form);
    QTest::mouseClick(Widget(*form->Button2), Qt::LeftButton);
    ClickBarEntry(Window(*form)->menuBar(), Native<QAction>(*form, form->N3));
    QTest::qWait(50);
    QCOMPARE(boxes.Seen().size(), 0u);
    QVERIFY(Window(*form)->isVisible());
    QVERIFY(Window(*form)->close());
  }

  // The shell call hands an address over byte for byte.
  void addressUnchanged_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("bare tag") << "http://www.example.com/sm/index.asp?mirvel";
    QTest::newRow("tag with a value") << "http://www.example.com/a.asp?mirvel=1&x";
    QTest::newRow("encoded bytes") << "https://www.example.com:8080/%E9%BB%84/?%E5%8E%86";
    QTest::newRow("empty query") << "http://www.example.com/a.asp?";
  }
  void addressUnchanged() {
    QFETCH(QString, address);
    RecordingOpener opener;
    QVERIFY(app_->ShellOpen(nullptr, address.toStdString()));
    QCOMPARE(opener.Addresses(), QStringList{address});
  }
};

QTEST_MAIN(LinksTest)
#include "links_test.moc"
