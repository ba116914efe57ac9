#include "platform/ui/qt/qt_widgetset.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QWindow>

namespace mirvel::platform::qt {
namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) { return text.toStdString(); }

// The main window of a form: the controls sit in a client area that scrolls
// when the window is made smaller than they are.
class FormWindow final : public QMainWindow {
 public:
  explicit FormWindow(TForm& form)
      : form_(form), scroller_(new QScrollArea(this)), client_(new QWidget) {
    setObjectName(QString::fromStdString(form.Name()));
    // The form's background is the button face, like its controls'.
    setBackgroundRole(QPalette::Button);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setBackgroundRole(QPalette::Button);
    client_->setAutoFillBackground(true);
    scroller_->setObjectName(QStringLiteral("ClientScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);  // only the controls take part in the tab order
    // The client fills a larger window, scrolls in a smaller one.
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
    setCentralWidget(scroller_);
  }

  QWidget* Client() const { return client_; }

  void SetBounds(TBounds bounds) {
    bounds_ = QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    ApplyBounds();
  }

  // Makes the scroll range the extent of the controls placed so far.
  void FitScrollRange() {
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (form_.CloseQuery())
      event->accept();
    else
      event->ignore();
  }

  void showEvent(QShowEvent* event) override {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
      shownOnce_ = true;
      ApplyBounds();  // the frame's size is known once the window exists
    }
  }

 private:
  void ApplyBounds() {
    if (bounds_.isNull()) return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    move(bounds_.topLeft());
    resize(bounds_.width() - frame.left() - frame.right(),
           bounds_.height() - frame.top() - frame.bottom());
  }

  TForm& form_;
  QScrollArea* scroller_;
  QWidget* client_;
  QRect bounds_;
  bool shownOnce_ = false;
};

// The date selector: a drop-down calendar in date mode showing the date in the
// locale's short format. Tab leaves it for the next control (Qt's date edit
// would step through its sections); the arrow keys move between sections.
class DatePicker final : public QDateEdit {
 public:
  explicit DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(locale().dateFormat(QLocale::ShortFormat));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(forward);
        return true;
      }
    }
    return QDateEdit::event(event);
  }
};

// The Qt side of every control: its widget, owned by its parent widget.
class ControlWidget : public TWidget {
 public:
  explicit ControlWidget(QWidget* widget) : widget_(widget) {}
  QWidget* Get() const { return widget_; }
  void SetFocus() override { widget_->setFocus(); }
  bool Focused() const override { return widget_->hasFocus(); }
  void SetHint(std::string_view hint) override { widget_->setToolTip(ToQt(hint)); }
  std::string Hint() const override { return FromQt(widget_->toolTip()); }

 private:
  QWidget* widget_;
};

class LabelWidget final : public ControlWidget {
 public:
  explicit LabelWidget(QLabel* label) : ControlWidget(label), label_(label) {}
  std::string Text() const override { return FromQt(label_->text()); }
  void SetText(std::string_view text) override { label_->setText(ToQt(text)); }
  void SetFocusTarget(TControl& target, std::string_view caption) override {
    QWidget* widget = Widget(target);
    label_->setBuddy(widget);
    widget->setAccessibleName(ToQt(caption));
  }

 private:
  QLabel* label_;
};

class EditWidget final : public ControlWidget {
 public:
  explicit EditWidget(QLineEdit* edit) : ControlWidget(edit), edit_(edit) {}
  std::string Text() const override { return FromQt(edit_->text()); }
  void SetText(std::string_view text) override {
    edit_->setText(ToQt(text));
    edit_->setCursorPosition(0);  // a long value shows from its start
  }
  bool TextFits() const override {
    // The line edit's text area: inside its frame and Qt's fixed inner margin of 2 pixels.
    const int frame = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_);
    const QMargins margins = edit_->textMargins();
    const int room = edit_->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
    return QFontMetrics(edit_->font()).horizontalAdvance(edit_->text()) <= room;
  }

 private:
  QLineEdit* edit_;
};

class ButtonWidget final : public ControlWidget {
 public:
  ButtonWidget(QPushButton* button, TButton& control) : ControlWidget(button), button_(button) {
    QObject::connect(button, &QPushButton::clicked, button, [&control] { control.Click(); });
  }
  std::string Text() const override { return FromQt(button_->text()); }
  void SetText(std::string_view text) override { button_->setText(ToQt(text)); }

 private:
  QPushButton* button_;
};

class DateWidget final : public ControlWidget {
 public:
  explicit DateWidget(DatePicker* picker) : ControlWidget(picker), picker_(picker) {}
  std::string Text() const override { return FromQt(picker_->text()); }
  std::chrono::year_month_day Date() const override {
    const QDate date = picker_->date();
    return std::chrono::year{date.year()} / std::chrono::month{unsigned(date.month())} /
           std::chrono::day{unsigned(date.day())};
  }
  void SetDate(std::chrono::year_month_day date) override {
    picker_->setDate(
        QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))));
  }

 private:
  DatePicker* picker_;
};

class FormWidget final : public TFormWidget {
 public:
  explicit FormWidget(TForm& form) : window_(std::make_unique<FormWindow>(form)) {}
  FormWindow* Window() const { return window_.get(); }

  std::string Text() const override { return FromQt(window_->windowTitle()); }
  void SetText(std::string_view text) override { window_->setWindowTitle(ToQt(text)); }
  void SetFocus() override { window_->setFocus(); }
  bool Focused() const override { return window_->isActiveWindow(); }

  void SetFont(const TFont& font) override {
    QFont qtFont;
    QStringList families;
    for (const std::string& family : font.Families) families << ToQt(family);
    qtFont.setFamilies(families);
    qtFont.setPixelSize(font.PixelHeight);
    window_->setFont(qtFont);
  }
  void SetIcon(const TIcon& icon) override {
    if (!icon.Xpm) return;
    const QIcon picture(QPixmap(icon.Xpm));
    window_->setWindowIcon(picture);
    // Also the program's: the error box carries it too.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(picture);
  }
  void SetBounds(TBounds outer) override { window_->SetBounds(outer); }

  void SetMenu(TMainMenu& menu) override {
    QMenuBar* bar = window_->menuBar();
    bar->setObjectName(ToQt(menu.Name()));
    bar->clear();
    for (const auto& entry : menu.Items()) {
      if (entry->IsPopup()) {
        QMenu* popup = bar->addMenu(ToQt(entry->Caption()));
        popup->setObjectName(ToQt(entry->Name()));
        popup->menuAction()->setObjectName(ToQt(entry->Name()));
        for (const auto& item : entry->Items()) AddCommand(popup, *item);
      } else {
        AddCommand(bar, *entry);
      }
    }
  }

  void SetTabOrder(const std::vector<TControl*>& chain) override {
    for (std::size_t i = 1; i < chain.size(); ++i)
      QWidget::setTabOrder(Widget(*chain[i - 1]), Widget(*chain[i]));
    window_->FitScrollRange();
  }

  void Show() override { window_->show(); }
  bool Visible() const override { return window_->isVisible(); }
  void Close() override { window_->close(); }

 private:
  template <class Container>
  void AddCommand(Container* container, TMenuItem& item) {
    QAction* action = container->addAction(ToQt(item.Caption()));
    action->setObjectName(ToQt(item.Name()));
    QObject::connect(action, &QAction::triggered, window_.get(), [&item] { item.Click(); });
  }

  std::unique_ptr<FormWindow> window_;
};

QWidget* ContainerOf(TWinControl& parent) {
  if (auto* form = dynamic_cast<TForm*>(&parent)) return ClientArea(*form);
  return Widget(parent);
}

class QtWidgetSet final : public TWidgetSet {
 public:
  QtWidgetSet(int& argc, char** argv) {
    if (!QApplication::instance()) ownApplication_ = std::make_unique<QApplication>(argc, argv);
    // The date selector and its calendar speak Chinese whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  }

  std::unique_ptr<TFormWidget> CreateForm(TForm& form) override {
    return std::make_unique<FormWidget>(form);
  }

  std::unique_ptr<TWidget> CreateControl(TControl& control) override {
    QWidget* parent = ContainerOf(*control.Parent());
    const QString caption = ToQt(control.Caption());
    std::unique_ptr<ControlWidget> widget;
    switch (control.Kind()) {
      case TControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAccessibleName(caption);
        widget = std::make_unique<LabelWidget>(label);
        break;
      }
      case TControlKind::Edit: widget = std::make_unique<EditWidget>(new QLineEdit(parent)); break;
      case TControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setAccessibleName(caption);
        button->setAutoDefault(false);
        button->setDefault(false);
        widget = std::make_unique<ButtonWidget>(button, static_cast<TButton&>(control));
        break;
      }
      case TControlKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        widget = std::make_unique<ControlWidget>(panel);
        break;
      }
      case TControlKind::DateTimePicker:
        widget = std::make_unique<DateWidget>(new DatePicker(parent));
        break;
    }
    QWidget* native = widget->Get();
    native->setObjectName(ToQt(control.Name()));
    const TBounds& b = control.Bounds();
    native->setGeometry(b.Left, b.Top, b.Width, b.Height);
    if (parent->isVisible()) native->show();
    return widget;
  }

  std::string ExecutablePath() const override {
    return FromQt(QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
  }

  std::string ToLower(std::string_view text) const override { return FromQt(ToQt(text).toLower()); }

  void ShowErrorBox(std::string_view title, std::string_view text) override {
    QMessageBox box(QMessageBox::Critical, ToQt(title), ToQt(text), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  }

  bool ShellOpen(TForm* /*owner*/, std::string_view address) override {
    // The desktop's opener takes no owner window: the address goes out on its
    // own, from its encoded form, so that it is handed over byte for byte.
    const QUrl url = QUrl::fromEncoded(
        QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::TolerantMode);
    return QDesktopServices::openUrl(url);
  }

  int Run(TForm& mainForm) override {
    mainForm.Show();
    return QApplication::exec();
  }

 private:
  std::unique_ptr<QApplication> ownApplication_;
};

}  // namespace

std::unique_ptr<TWidgetSet> CreateQtWidgetSet(int& argc, char** argv) {
  return std::make_unique<QtWidgetSet>(argc, argv);
}

QWidget* Widget(const TControl& control) {
  if (auto* form = dynamic_cast<const TForm*>(&control)) return Window(*form);
  return static_cast<const ControlWidget&>(control.Handle()).Get();
}

QMainWindow* Window(const TForm& form) {
  return static_cast<const FormWidget&>(form.FormHandle()).Window();
}

QWidget* ClientArea(const TForm& form) {
  return static_cast<const FormWidget&>(form.FormHandle()).Window()->Client();
}

}  // namespace mirvel::platform::qt

namespace mirvel::platform {

std::unique_ptr<TWidgetSet> CreateWidgetSet(int& argc, char** argv) {
  return qt::CreateQtWidgetSet(argc, argv);
}

}  // namespace mirvel::platform
