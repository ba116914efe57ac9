// Draws the program's icon, a wall-calendar page with one day circled, at any
// size: the shapes of the 32x32 pixel icon (src/window/mirvel.xpm) on its
// 32-unit grid, scaled and smoothed, for the sizes a desktop's icon theme uses.
//   mirvel-draw-icon SIZE OUTPUT.png
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const QColor kDark(0x3A, 0x2A, 0x1E);     // outline and rings
const QColor kRed(0xC8, 0x17, 0x1E);      // the header and the circled day
const QColor kDeepRed(0x8E, 0x0E, 0x12);  // the header's lower edge
const QColor kYellow(0xF5, 0xC2, 0x42);   // the bar across the header
const QColor kPaper(0xFF, 0xFD, 0xF4);
const QColor kGrey(0x9A, 0x93, 0x89);  // the days and the rings' holes
const QColor kShadow(0xB8, 0xB0, 0xA4);

QImage Draw(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);
  painter.setPen(Qt::NoPen);

  painter.fillRect(QRectF(4, 5, 26, 26), kShadow);
  painter.fillRect(QRectF(3, 4, 26, 26), kDark);
  painter.fillRect(QRectF(4, 5, 24, 6), kRed);
  painter.fillRect(QRectF(4, 11, 24, 1), kDeepRed);
  painter.fillRect(QRectF(4, 12, 24, 17), kPaper);
  painter.fillRect(QRectF(9, 8, 14, 1), kYellow);
  for (const double x : {8.0, 21.0}) {  // the rings the page hangs from
    painter.fillRect(QRectF(x, 2, 3, 5), kDark);
    painter.fillRect(QRectF(x + 1, 3, 1, 3), kGrey);
  }
  // Five days a row, four rows; the circled one is red.
  const QPointF circled(15, 19);
  for (const double y : {14.0, 18.0, 22.0, 26.0}) {
    for (const double x : {6.0, 10.0, 14.0, 18.0, 22.0}) {
      const QRectF day(x, y, 2, 2);
      painter.fillRect(day, day.center() == circled ? kRed : kGrey);
    }
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kRed, 1.3));
  painter.drawEllipse(circled, 3.5, 3.5);
  painter.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "usage: mirvel-draw-icon SIZE OUTPUT.png (SIZE 8-1024)\n");
    return 2;
  }
  if (!Draw(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "mirvel-draw-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
