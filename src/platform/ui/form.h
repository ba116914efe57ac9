// The form: a main window whose controls sit at fixed places in a client area
// that scrolls when the window is made smaller than they are, and the event
// dispatch that runs the form's handlers. A failure that leaves a handler goes
// to the application's top-level handler and never into Qt's event loop.
#pragma once

#include <QMainWindow>
#include <functional>

class QAbstractButton;
class QAction;
class QScrollArea;

namespace mirvel::platform {

class TApplication;

// What happens to a form after its close handler: caNone keeps it open.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QMainWindow {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;
  using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;

  explicit TForm(TApplication& application);

  TApplication& Application() const { return application_; }
  // The parent of the form's controls; positions within it are the layout's.
  QWidget* ClientArea() const { return client_; }

  // Places the form with its outer frame at (left, top), width by height.
  void SetBounds(int left, int top, int width, int height);
  // Makes the scroll range the extent of the controls placed so far.
  void FitScrollRange();

  // Runs `handler`; a failure goes to the application's top-level handler.
  void Dispatch(const std::function<void()>& handler) noexcept;

  // Wires an event to a handler through Dispatch.
  void OnClick(QAbstractButton* button, TNotifyEvent handler);
  void OnClick(QAction* item, TNotifyEvent handler);
  void OnClose(TCloseEvent handler) { onClose_ = std::move(handler); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyBounds();

  TApplication& application_;
  QScrollArea* scroller_;
  QWidget* client_;
  QRect bounds_;
  bool shownOnce_ = false;
  TCloseEvent onClose_;
};

}  // namespace mirvel::platform
