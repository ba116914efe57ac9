// The program entry: the widget set, the application object, the main window
// Form1 (whose FormCreate shows today's entry, or an error box, before the
// window shows), then the message loop until the window is closed.
#include "platform/ui/application.h"
#include "platform/ui/widgetset.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  const auto widgetSet = mirvel::platform::CreateWidgetSet(argc, argv);
  mirvel::platform::TApplication Application(*widgetSet);
  TForm1 Form1(Application);
  return Application.Run(Form1);
}
