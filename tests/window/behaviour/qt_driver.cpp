// The behaviour tests' driver for the Qt widget set, under the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "platform/ui/qt/qt_widgetset.h"
#include "summary.h"
#include "test_support.h"
#include "window_driver.h"

namespace mirvel::testing {
namespace {

using platform::qt::Widget;
using platform::qt::Window;

std::string Utf8(const QString& text) { return text.toStdString(); }

class QtDriver final : public WindowDriver {
 public:
  QtDriver() {
    int argc = 0;
    widgets_ = platform::qt::CreateQtWidgetSet(argc, nullptr);
  }
  platform::TWidgetSet& WidgetSet() override { return *widgets_; }

  void Show(platform::TForm& form) override {
    QWidget* window = Window(form);
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window did not become active";
  }
  bool Visible(const platform::TForm& form) override { return Window(form)->isVisible(); }
  std::string Title(const platform::TForm& form) override {
    return Utf8(Window(form)->windowTitle());
  }
  void CloseAsUser(platform::TForm& form) override { Window(form)->close(); }
  void Resize(platform::TForm& form, int width, int height) override {
    // The offscreen platform draws no frame: the outer size is the window's.
    Window(form)->resize(width, height);
    if (!QTest::qWaitFor([&] { return Window(form)->size() == QSize(width, height); }))
      ADD_FAILURE() << "the window did not take the size " << width << "x" << height;
  }
  bool InView(const platform::TControl& control) override {
    auto* scroller = Window(control.Form())->findChild<QScrollArea*>();
    QWidget* widget = Widget(control);
    return scroller->viewport()->rect().contains(widget->mapTo(scroller->viewport(), QPoint(0, 0)));
  }
  bool Scrollable(const platform::TForm& form) override {
    auto* scroller = Window(form)->findChild<QScrollArea*>();
    return scroller && (scroller->horizontalScrollBar()->maximum() > 0 ||
                        scroller->verticalScrollBar()->maximum() > 0);
  }

  std::string Text(const platform::TControl& control) override {
    QWidget* widget = Widget(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) return Utf8(label->text());
    if (auto* button = qobject_cast<QPushButton*>(widget)) return Utf8(button->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return Utf8(edit->text());
    if (auto* date = qobject_cast<QDateEdit*>(widget)) return Utf8(date->text());
    return {};
  }
  std::string Hint(const platform::TControl& control) override {
    return Utf8(Widget(control)->toolTip());
  }
  platform::TBounds Bounds(const platform::TControl& control) override {
    const QRect r = Widget(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  bool ParentIs(const platform::TControl& control, const platform::TWinControl& parent) override {
    const auto* form = dynamic_cast<const platform::TForm*>(&parent);
    return Widget(control)->parentWidget() ==
           (form ? platform::qt::ClientArea(*form) : Widget(parent));
  }
  std::chrono::year_month_day Date(const platform::TDateTimePicker& picker) override {
    const QDate date = qobject_cast<QDateEdit*>(Widget(picker))->date();
    return std::chrono::year{date.year()} / std::chrono::month{unsigned(date.month())} /
           std::chrono::day{unsigned(date.day())};
  }
  std::string Focused(const platform::TForm& form) override {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
      for (const auto& control : form.AllControls())
        if (Widget(*control) == widget) return control->Name();
    return {};
  }

  void PressTab(platform::TForm& /*form*/, bool backward) override {
    QTest::keyClick(QApplication::focusWidget(), backward ? Qt::Key_Backtab : Qt::Key_Tab);
  }
  void Click(platform::TButton& button) override {
    QTest::mouseClick(Widget(button), Qt::LeftButton);
  }
  void Type(platform::TEdit& box, const std::string& text) override {
    QTest::keyClick(Widget(box), Qt::Key_End);
    QTest::keyClicks(Widget(box), QString::fromStdString(text));
  }
  void PickDate(platform::TDateTimePicker& picker, std::chrono::year_month_day date) override {
    qobject_cast<QDateEdit*>(Widget(picker))
        ->setDate(QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))));
  }

  std::vector<NativeMenuEntry> Menu(const platform::TForm& form) override {
    std::vector<NativeMenuEntry> entries;
    for (QAction* action : Window(form)->menuBar()->actions()) {
      NativeMenuEntry entry{Utf8(action->text()), action->menu() != nullptr, {}};
      if (QMenu* menu = action->menu())
        for (QAction* item : menu->actions()) entry.items.push_back(Utf8(item->text()));
      entries.push_back(entry);
    }
    return entries;
  }
  void Choose(platform::TForm& form, const platform::TMenuItem& item) override {
    Window(form)->findChild<QAction*>(QString::fromStdString(item.Name()))->trigger();
  }

  void WatchErrorBoxes(const platform::TForm* /*form*/) override {
    closer_ = std::make_unique<ErrorBoxCloser>();
  }
  std::vector<SeenErrorBox> ErrorBoxes() override {
    std::vector<SeenErrorBox> boxes;
    if (!closer_) return boxes;
    for (const SeenBox& seen : closer_->Seen()) {
      SeenErrorBox box{
          Utf8(seen.title),      Utf8(seen.text),       seen.icon == QMessageBox::Critical, {},
          seen.applicationModal, seen.mainWindowVisible};
      for (const QString& button : seen.buttons) box.buttons.push_back(Utf8(button));
      boxes.push_back(box);
    }
    return boxes;
  }
  void StopWatching() override { closer_.reset(); }

 private:
  std::unique_ptr<platform::TWidgetSet> widgets_;
  std::unique_ptr<ErrorBoxCloser> closer_;
};

}  // namespace

WindowDriver& Driver() {
  static QtDriver driver;
  return driver;
}

}  // namespace mirvel::testing

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return mirvel::testing::RunAllTests();
}
