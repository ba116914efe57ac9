// The program entry: the application object, the main window Form1 (whose
// FormCreate shows today's entry, or an error box, before the window shows),
// then the message loop until the window is closed.
#include <QApplication>

#include "platform/ui/application.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  QApplication::setWindowIcon(ProgramIcon());
  mirvel::platform::TApplication Application;
  TForm1 Form1(Application);
  return Application.Run(Form1);
}
