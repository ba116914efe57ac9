// The Qt widget set: the component classes on Qt 6 Widgets. Tests that drive
// the window as a Qt program reach the Qt widget of a component through here.
#pragma once

#include <memory>

#include "platform/ui/components.h"
#include "platform/ui/widgetset.h"

class QMainWindow;
class QWidget;

namespace mirvel::platform::qt {

// The Qt widget set; uses the running QApplication, or makes one from argc/argv.
std::unique_ptr<TWidgetSet> CreateQtWidgetSet(int& argc, char** argv);

// The Qt widget of a control.
QWidget* Widget(const TControl& control);
// The main window of a form, and the widget its controls sit in.
QMainWindow* Window(const TForm& form);
QWidget* ClientArea(const TForm& form);

}  // namespace mirvel::platform::qt
