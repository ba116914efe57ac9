// The main window under the offscreen platform: its layout against the
// window's table, tab order, menu, the day lookup through its handlers, and
// the error box of a failed handler. The clock, locale and time zone are pinned.
#include <QAbstractButton>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "platform/ui/application.h"
#include "platform/ui/qt/qt_widgetset.h"
#include "test_support.h"
#include "window/Form1Layout.h"
#include "window/Unit1.h"

using mirvel::platform::TApplication;
using mirvel::platform::TFixedClock;
using mirvel::platform::qt::Widget;
using mirvel::platform::qt::Window;
using mirvel::testing::ErrorBoxCloser;
using mirvel::testing::LocalTime;

namespace {

// Each result box with the column it shows.
const QList<QPair<QString, QString>> kBoxColumns = {
    {"Editgn", "gn"},     {"Editnn", "nn"},       {"Editwuxing", "wuhang"}, {"Editcong", "cong"},
    {"Edittszf", "tszf"}, {"Editsuici", "suici"}, {"Editpzbj", "pzbj"},     {"Editxsyj", "xsyq"},
    {"Editjsyq", "jsyq"}, {"Edityi", "yi"},       {"Editji", "ji"}};

// The value that SampleRow puts in `column` for the day `key`.
QString SampleValue(const QString& column, const QString& key) {
  return column == "gn" ? key : column + " " + key + " 值";
}

QLineEdit* Box(const TForm1& form, const QString& name) {
  return Window(form)->findChild<QLineEdit*>(name);
}

// The Qt widget of a component, as the kind of widget it is.
template <class QtWidget>
QtWidget* As(const mirvel::platform::TControl* control) {
  return qobject_cast<QtWidget*>(Widget(*control));
}

QString ControlText(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* date = qobject_cast<QDateEdit*>(control)) return date->text();
  return {};
}

// The named control that holds `widget` (a compound control's inner part counts as the control).
QString ControlName(QWidget* widget) {
  while (widget && (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")))
    widget = widget->parentWidget();
  return widget ? widget->objectName() : QString("(none)");
}

// A clock whose every reading is a day later than the one before, as when a
// start-up straddles midnight.
class TSteppingClock final : public mirvel::platform::TClock {
 public:
  explicit TSteppingClock(mirvel::platform::TLocalTime first) : next_(first) {}
  mirvel::platform::TLocalTime Now() const override {
    const auto now = next_;
    next_ += std::chrono::days(1);
    return now;
  }

 private:
  mutable mirvel::platform::TLocalTime next_;
};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<mirvel::platform::TWidgetSet> widgets_;
  std::unique_ptr<TApplication> app_;
  // A moment just before midnight: the key and the selector must still name the same day.
  const TFixedClock clock_{LocalTime(QDate(2011, 2, 10), QTime(23, 59, 59, 999))};

  QString DataFile() const { return dir_.path() + "/data/mirvel.dat"; }
  void WriteSampleDays() {
    mirvel::testing::WriteAlmanacFile(
        DataFile(), mirvel::testing::AlmanacColumns(),
        {mirvel::testing::SampleRow("2011-02-09"), mirvel::testing::SampleRow("2011-02-10"),
         mirvel::testing::SampleRow("2011-02-11"), [] {
           auto row = mirvel::testing::SampleRow("2011-02-12");
           row[1] = std::nullopt;  // nn is NULL
           return row;
         }()});
  }
  std::unique_ptr<TForm1> MakeForm() { return std::make_unique<TForm1>(*app_, clock_); }
  static void ShowActive(TForm1& form) {
    QWidget* window = Window(form);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
  }
  std::unique_ptr<TApplication> MakeApplication(const QString& exe) {
    return std::make_unique<TApplication>(*widgets_, exe.toStdString());
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    int argc = 0;
    widgets_ = mirvel::platform::qt::CreateQtWidgetSet(argc, nullptr);
  }
  void init() {
    QFile::remove(DataFile());
    app_ = MakeApplication(dir_.path() + "/Mirvel.test");
  }
  void cleanup() { app_.reset(); }

  // One row per control of the window's layout table, with what its Qt widget
  // must show: a label's or button's caption, the selector's date in the
  // Chinese short format; the accessible name of a box or the selector is the
  // caption of the label that names it.
  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accessibleName");
    const auto qt = [](std::string_view text) {
      return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    for (const auto& row : mirvel::window::kForm1Layout) {
      QString text = qt(row.Caption);
      QString accessible = text;
      if (row.Kind == mirvel::platform::TControlKind::DateTimePicker) text = "2011/2/10";
      for (const auto& label : mirvel::window::kForm1Layout)
        if (label.Names == row.Name) accessible = qt(label.Caption);
      const QByteArray name = qt(row.Name).toUtf8();
      QTest::newRow(name.constData())
          << qt(row.Name) << qt(row.Parent)
          << QRect(row.Bounds.Left, row.Bounds.Top, row.Bounds.Width, row.Bounds.Height) << text
          << accessible;
    }
  }

  // The table itself where a slip would not show in the widgets: the pairs of
  // label and box side by side, Label2 and Label12 8 pixels below their boxes.
  void layoutTable() {
    const auto find = [](std::string_view name) {
      for (const auto& row : mirvel::window::kForm1Layout)
        if (row.Name == name) return row;
      throw std::logic_error("no row " + std::string(name));
    };
    int labels = 0;
    for (const auto& row : mirvel::window::kForm1Layout) {
      if (row.Kind != mirvel::platform::TControlKind::Label) continue;
      ++labels;
      const auto box = find(row.Names);
      QCOMPARE(box.Parent, row.Parent);
      QVERIFY2(row.Bounds.Left + row.Bounds.Width <= box.Bounds.Left, row.Name.data());
      const int drop = row.Bounds.Top - box.Bounds.Top;
      QCOMPARE(drop, row.Name == "Label2" || row.Name == "Label12" ? 8 : 0);
    }
    QCOMPARE(labels, 12);
    QCOMPARE(find("Editji").Bounds, (mirvel::platform::TBounds{80, 232, 481, 21}));
    QCOMPARE(find("DateTimePicker1").Bounds, (mirvel::platform::TBounds{88, 8, 186, 21}));
  }

  // Every control by name, parent, place, size, text and accessible name; the
  // store has no row for the day, so the boxes stay empty.
  void layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(QString, accessibleName);
    mirvel::testing::WriteAlmanacFile(DataFile(), mirvel::testing::AlmanacColumns(), {});
    ErrorBoxCloser boxes;
    const auto form = MakeForm();
    QCOMPARE(boxes.Seen().size(), 0u);
    auto* control = Window(*form)->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable("no control " + name));
    QWidget* expectedParent = parent == "Form1" ? mirvel::platform::qt::ClientArea(*form)
                                                : Window(*form)->findChild<QWidget*>(parent);
    QCOMPARE(control->parentWidget(), expectedParent);
    QCOMPARE(control->geometry(), bounds);
    QCOMPARE(ControlText(control), text);
    QCOMPARE(control->accessibleName(), accessibleName);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) QVERIFY(!edit->isReadOnly());
    if (auto* button = qobject_cast<QPushButton*>(control))
      QVERIFY(!button->isDefault() && !button->autoDefault());
  }

  void window() {
    mirvel::testing::WriteAlmanacFile(DataFile(), mirvel::testing::AlmanacColumns(), {});
    const auto form = MakeForm();
    QMainWindow* window = Window(*form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->objectName(), QString("Form1"));
    QCOMPARE(window->windowTitle(), QString("Mirvel"));
    QCOMPARE(window->frameGeometry(), QRect(192, 114, 591, 375));
    QCOMPARE(window->menuBar()->objectName(), QString("MainMenu1"));
    QCOMPARE(As<QFrame>(form->Panel1)->frameShape(), QFrame::Panel);
    QCOMPARE(As<QFrame>(form->Panel1)->frameShadow(), QFrame::Raised);
    QVERIFY(As<QDateEdit>(form->DateTimePicker1)->calendarPopup());
    // The selector and its calendar speak Chinese, whatever the system's locale (C here).
    QCOMPARE(As<QDateEdit>(form->DateTimePicker1)->locale(),
             QLocale(QLocale::Chinese, QLocale::China));
    QCOMPARE(As<QDateEdit>(form->DateTimePicker1)->displayFormat(),
             QLocale(QLocale::Chinese, QLocale::China).dateFormat(QLocale::ShortFormat));
    // The program's icon: 32 by 32 in no more than 256 colours.
    const QImage icon = window->windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
    QVERIFY(colours.size() > 2 && colours.size() <= 256);
  }

  // Controls keep their places whatever the size; a window smaller than them
  // scrolls, and Tab brings the control it reaches into view.
  void resizing_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("larger") << QSize(900, 600) << false << "Editji"
                            << "Button2";
    QTest::newRow("narrower") << QSize(300, 375) << true << "Editji"
                              << "Button2";
    QTest::newRow("lower") << QSize(591, 150) << true << "Edityi"
                           << "Editji";
  }
  void resizing() {
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);
    QFETCH(QString, from);
    QFETCH(QString, to);
    mirvel::testing::WriteAlmanacFile(DataFile(), mirvel::testing::AlmanacColumns(), {});
    const auto form = MakeForm();
    ShowActive(*form);
    QMainWindow* window = Window(*form);
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    auto* scroller = window->findChild<QScrollArea*>();
    QVERIFY(scroller);
    const bool scrollable = scroller->horizontalScrollBar()->maximum() > 0 ||
                            scroller->verticalScrollBar()->maximum() > 0;
    QCOMPARE(scrollable, scrolls);
    QCOMPARE(Widget(*form->Button2)->geometry(), QRect(440, 8, 75, 25));
    QCOMPARE(Widget(*form->Panel1)->geometry(), QRect(8, 40, 569, 273));
    QCOMPARE(Widget(*form->Editji)->geometry(), QRect(80, 232, 481, 21));
    window->findChild<QWidget*>(from)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* target = window->findChild<QWidget*>(to);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(
        scroller->viewport()->rect().contains(target->mapTo(scroller->viewport(), QPoint(0, 0))));
  }

  // The window opens with the focus in the date selector; Tab walks the
  // selector, 查询, the eleven boxes and 结婚吉日, then comes round again.
  void tabChain() {
    WriteSampleDays();
    const auto form = MakeForm();
    ShowActive(*form);
    QCOMPARE(ControlName(QApplication::focusWidget()), QString("DateTimePicker1"));
    const QStringList expected = {"Button1",  "Editgn",    "Editnn",   "Editwuxing",     "Editcong",
                                  "Edittszf", "Editsuici", "Editpzbj", "Editxsyj",       "Editjsyq",
                                  "Edityi",   "Editji",    "Button2",  "DateTimePicker1"};
    QStringList walked;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << ControlName(QApplication::focusWidget());
    }
    QCOMPARE(walked, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(ControlName(QApplication::focusWidget()), QString("Button2"));
  }

  void menu() {
    WriteSampleDays();
    const auto form = MakeForm();
    const QList<QAction*> bar = Window(*form)->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    const QStringList names = {"N1", "N2", "N3"};
    const QStringList captions = {"免费算命", "星座运程", "周公解梦"};
    const QStringList items = {"N4 八字测算", "N5 今日运程", ""};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(bar[i]->objectName(), names[i]);
      QCOMPARE(bar[i]->text(), captions[i]);
      QStringList seen;
      if (QMenu* menu = bar[i]->menu())
        for (QAction* item : menu->actions()) seen << item->objectName() + " " + item->text();
      QCOMPARE(seen.join(","), items[i]);
    }
    // No entry has a keyboard accelerator.
    for (QAction* action : Window(*form)->findChildren<QAction*>()) {
      QVERIFY2(!action->text().contains('&'), qPrintable(action->text()));
      QVERIFY(action->shortcut().isEmpty());
    }
  }

  // Start-up shows the clock's day in the selector and the boxes, each box its column.
  void startupShowsToday() {
    WriteSampleDays();
    ErrorBoxCloser boxes;
    const auto form = MakeForm();
    QCOMPARE(boxes.Seen().size(), 0u);
    QCOMPARE(As<QDateEdit>(form->DateTimePicker1)->date(), QDate(2011, 2, 10));
    for (const auto& [box, column] : kBoxColumns)
      QCOMPARE(Box(*form, box)->text(), SampleValue(column, "2011-02-10"));
  }

  // The clock is read once: the selector and the boxes show the same day even
  // when the day changes between two readings.
  void startupReadsClockOnce() {
    WriteSampleDays();
    const TSteppingClock clock(LocalTime(QDate(2011, 2, 10), QTime(23, 59, 59, 999)));
    ErrorBoxCloser boxes;
    TForm1 form(*app_, clock);
    QCOMPARE(boxes.Seen().size(), 0u);
    QCOMPARE(As<QLineEdit>(form.Editgn)->text(), QString("2011-02-10"));
    QCOMPARE(As<QDateEdit>(form.DateTimePicker1)->date(), QDate(2011, 2, 10));
  }

  void query_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("shown");  // one text per box, in kBoxColumns order
    QStringList next;
    for (const auto& [box, column] : kBoxColumns) next << SampleValue(column, "2011-02-11");
    QStringList nullLunar;
    for (const auto& [box, column] : kBoxColumns)
      nullLunar << (column == "nn" ? "" : SampleValue(column, "2011-02-12"));
    QTest::newRow("day with a row") << QDate(2011, 2, 11) << next;
    QTest::newRow("the same day again") << QDate(2011, 2, 10) << [] {
      QStringList same;
      for (const auto& [box, column] : kBoxColumns) same << SampleValue(column, "2011-02-10");
      return same;
    }();
    QTest::newRow("lunar date NULL") << QDate(2011, 2, 12) << nullLunar;
    QTest::newRow("day without a row")
        << QDate(2011, 3, 1) << QStringList(kBoxColumns.size(), QString());
  }

  // 查询 shows the selector's day, replacing what the boxes held, typed text included.
  void query() {
    QFETCH(QDate, date);
    QFETCH(QStringList, shown);
    WriteSampleDays();
    ErrorBoxCloser boxes;
    const auto form = MakeForm();
    ShowActive(*form);
    QTest::keyClick(As<QLineEdit>(form->Editnn), Qt::Key_End);
    QTest::keyClicks(As<QLineEdit>(form->Editnn), "typed by the user");
    As<QDateEdit>(form->DateTimePicker1)->setDate(date);
    QCOMPARE(As<QLineEdit>(form->Editnn)->text(),
             SampleValue("nn", "2011-02-10") + "typed by the user");  // no lookup yet
    QTest::mouseClick(Widget(*form->Button1), Qt::LeftButton);
    for (qsizetype i = 0; i < kBoxColumns.size(); ++i) {
      QCOMPARE(Box(*form, kBoxColumns[i].first)->text(), shown[i]);
      QCOMPARE(Box(*form, kBoxColumns[i].first)->cursorPosition(), 0);  // shown from its start
    }
    QCOMPARE(As<QDateEdit>(form->DateTimePicker1)->date(), date);
    QCOMPARE(boxes.Seen().size(), 0u);
  }

  void failedLookup_data() {
    QTest::addColumn<QStringList>("columns");  // empty: no almanac file at all
    QTest::addColumn<QString>("message");      // the error box's text; empty: names the file
    QStringList noJi = mirvel::testing::AlmanacColumns();
    noJi.removeAll("ji");
    QStringList noCongYi = mirvel::testing::AlmanacColumns();
    noCongYi.removeAll("cong");
    noCongYi.removeAll("yi");
    QTest::newRow("no almanac file") << QStringList() << QString();
    QTest::newRow("last column read missing") << noJi << "ADOQuery1: Field 'ji' not found.";
    QTest::newRow("cong and yi missing names cong")
        << noCongYi << "ADOQuery1: Field 'cong' not found.";
  }

  // A failing start-up shows its box before the window, which then opens with
  // empty boxes and the clock's day; every 查询 fails again with a box of its
  // own and leaves the boxes and the selector as they were.
  void failedLookup() {
    QFETCH(QStringList, columns);
    QFETCH(QString, message);
    if (!columns.isEmpty()) {
      mirvel::testing::Row row;
      for (const QString& column : columns)
        row.emplace_back(column == "gn" ? "2011-02-10" : column);
      mirvel::testing::WriteAlmanacFile(DataFile(), columns, {row});
    }
    ErrorBoxCloser boxes;
    const auto form = MakeForm();
    QCOMPARE(boxes.Seen().size(), 1u);
    const mirvel::testing::SeenBox first = boxes.Seen()[0];  // a copy: more boxes follow
    QVERIFY(!first.mainWindowVisible);
    QCOMPARE(first.title, QString("Mirvel"));
    QCOMPARE(first.icon, int(QMessageBox::Critical));
    QCOMPARE(first.buttons.size(), 1);
    QVERIFY(first.applicationModal);
    if (message.isEmpty()) {
      QVERIFY2(first.text.contains("mirvel.dat") && first.text.endsWith('.'),
               qPrintable(first.text));
    } else {
      QCOMPARE(first.text, message);
    }
    ShowActive(*form);
    QCOMPARE(As<QDateEdit>(form->DateTimePicker1)->date(), QDate(2011, 2, 10));
    for (const auto& [box, column] : kBoxColumns) QCOMPARE(Box(*form, box)->text(), QString());

    for (const auto& [box, column] : kBoxColumns) Box(*form, box)->setText("before " + box);
    As<QDateEdit>(form->DateTimePicker1)->setDate(QDate(2011, 2, 11));
    for (std::size_t attempt = 2; attempt <= 3; ++attempt) {
      QTest::mouseClick(Widget(*form->Button1), Qt::LeftButton);
      QCOMPARE(boxes.Seen().size(), attempt);
      QCOMPARE(boxes.Seen().back().text, first.text);
      for (const auto& [box, column] : kBoxColumns)
        QCOMPARE(Box(*form, box)->text(), "before " + box);
      QCOMPARE(As<QDateEdit>(form->DateTimePicker1)->date(), QDate(2011, 2, 11));
      QVERIFY(Window(*form)->isVisible());
    }
  }

  // The application's title: the executable's name without directory, cut at
  // its first ".", all after the first character in lower case.
  void title_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "/opt/mirvel/mirvel"
                                << "mirvel";
    QTest::newRow("extension cut") << "/opt/Mirvel.exe"
                                   << "Mirvel";
    QTest::newRow("upper case after the first") << "/opt/MIRVEL.EXE"
                                                << "Mirvel";
    QTest::newRow("first character kept") << "/opt/mIRVEL"
                                          << "mirvel";
    QTest::newRow("cut at the first dot") << "/opt/Mirvel.Test.bin"
                                          << "Mirvel";
    QTest::newRow("dots in the directory") << "/opt/v1.2/Almanac"
                                           << "Almanac";
    QTest::newRow("Chinese name") << "/opt/黄历MIR.exe"
                                  << "黄历mir";
  }
  void title() {
    QFETCH(QString, exe);
    QFETCH(QString, title);
    const auto lower = [this](std::string_view text) { return widgets_->ToLower(text); };
    QCOMPARE(QString::fromStdString(mirvel::platform::ApplicationTitle(exe.toStdString(), lower)),
             title);
    QCOMPARE(QString::fromStdString(MakeApplication(exe)->Title()), title);
  }

  // The error box's text: a "." is appended when the message's last character sorts after it.
  void boxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letter") << "Field 'ji' not found"
                            << "Field 'ji' not found.";
    QTest::newRow("digit") << "error 42"
                           << "error 42.";
    QTest::newRow("slash sorts after") << "a/"
                                       << "a/.";
    QTest::newRow("already a dot") << "done."
                                   << "done.";
    QTest::newRow("hyphen sorts before") << "a-"
                                         << "a-";
    QTest::newRow("parenthesis sorts before") << "failed (locked)"
                                              << "failed (locked)";
    QTest::newRow("quote sorts before") << "file \"x\""
                                        << "file \"x\"";
    QTest::newRow("space sorts before") << "trailing "
                                        << "trailing ";
    QTest::newRow("Chinese sorts after") << "找不到文件"
                                         << "找不到文件.";
  }
  void boxText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(mirvel::platform::ErrorBoxText(message.toStdString())), text);
  }

  // A failure that leaves a handler is shown in the box and the program goes on;
  // a failing close handler does not keep the window open.
  void dispatch() {
    mirvel::platform::TForm form(*app_, "Form");
    auto& button = static_cast<mirvel::platform::TButton&>(
        form.CreateControl(mirvel::platform::TControlKind::Button, "x", form, {8, 8, 75, 25}, "x"));
    int calls = 0;
    button.OnClick([&](mirvel::platform::TObject* sender) {
      ++calls;
      QCOMPARE(sender, &button);
      if (calls == 1) throw std::runtime_error("查询失败");
      if (calls == 2) throw 42;
    });
    form.OnClose([](mirvel::platform::TObject*, mirvel::platform::TCloseAction&) {
      throw std::runtime_error("close failed");
    });
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(Window(form)));
    ErrorBoxCloser boxes;
    for (int i = 0; i < 3; ++i) QTest::mouseClick(Widget(button), Qt::LeftButton);
    QCOMPARE(calls, 3);
    QCOMPARE(boxes.Seen().size(), 2u);
    QCOMPARE(boxes.Seen()[0].text, QString("查询失败."));
    QCOMPARE(boxes.Seen()[0].title, QString("Mirvel"));
    QVERIFY(!boxes.Seen()[1].text.isEmpty());
    QVERIFY(Window(form)->close());
    QCOMPARE(boxes.Seen().size(), 3u);
    QCOMPARE(boxes.Seen()[2].text, QString("close failed."));
    QVERIFY(!Window(form)->isVisible());
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
