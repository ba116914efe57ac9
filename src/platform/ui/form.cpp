#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QScrollArea>
#include <QWindow>
#include <exception>

#include "platform/ui/application.h"

namespace mirvel::platform {

TForm::TForm(TApplication& application)
    : application_(application), scroller_(new QScrollArea(this)), client_(new QWidget) {
  // The form's background is the button face, like its controls'.
  setBackgroundRole(QPalette::Button);
  client_->setObjectName(QStringLiteral("ClientArea"));
  client_->setBackgroundRole(QPalette::Button);
  client_->setAutoFillBackground(true);
  scroller_->setObjectName(QStringLiteral("ClientScroller"));
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);  // only the controls take part in the tab order
  scroller_->setWidgetResizable(
      true);  // the client fills a larger window, scrolls in a smaller one
  scroller_->setWidget(client_);
  setCentralWidget(scroller_);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  bounds_ = QRect(left, top, width, height);
  ApplyBounds();
}

void TForm::ApplyBounds() {
  if (bounds_.isNull()) return;
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  move(bounds_.topLeft());
  resize(bounds_.width() - frame.left() - frame.right(),
         bounds_.height() - frame.top() - frame.bottom());
}

void TForm::FitScrollRange() {
  const QRect extent = client_->childrenRect();
  client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void TForm::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    application_.ShowException(failure.what());
  } catch (...) {
    application_.ShowException("An unknown failure ended the last command");
  }
}

void TForm::OnClick(QAbstractButton* button, TNotifyEvent handler) {
  connect(button, &QAbstractButton::clicked, this,
          [this, button, handler = std::move(handler)] { Dispatch([&] { handler(button); }); });
}

void TForm::OnClick(QAction* item, TNotifyEvent handler) {
  connect(item, &QAction::triggered, this,
          [this, item, handler = std::move(handler)] { Dispatch([&] { handler(item); }); });
}

void TForm::closeEvent(QCloseEvent* event) {
  TCloseAction action = TCloseAction::caHide;
  if (onClose_) Dispatch([&] { onClose_(this, action); });
  if (action == TCloseAction::caNone)
    event->ignore();
  else
    event->accept();
}

void TForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    ApplyBounds();  // the frame's size is known once the window exists
  }
}

}  // namespace mirvel::platform
