// The baseline of the start-up benchmark: a Qt main window of Mirvel's place
// and size showing one line of Chinese text in the default font, and nothing
// else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Baseline"));
  window.setCentralWidget(new QLabel(QStringLiteral("按日期查询：今日黄历"), &window));
  window.setGeometry(192, 114, 591, 375);
  window.show();
  return QApplication::exec();
}
