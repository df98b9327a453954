// Paints the tray icons of the clipboard watch at run time, one pixmap per size.
#include "app/qt/watch_tray_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Drawn on a 32-unit grid and scaled, so every size is painted anew rather than resized.
QPixmap Paint(bool On, int Size) {
  QPixmap Pixmap(Size, Size);
  Pixmap.fill(Qt::transparent);
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing);
  P.scale(Size / 32.0, Size / 32.0);

  const QColor Outline(0x1b, 0x1b, 0x1b);
  const QColor Rim(0xff, 0xff, 0xff, 0xe0);  // keeps the outline apart from a dark panel
  QPainterPath Board;
  Board.addRoundedRect(QRectF(6, 5, 20, 25), 3, 3);
  QPainterPath Clip;
  Clip.addRoundedRect(QRectF(11, 2, 10, 6), 2, 2);

  auto Rimmed = [&](const QPainterPath& Path, const QColor& Fill) {
    P.strokePath(Path, QPen(Rim, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.fillPath(Path, Fill);
    P.strokePath(Path, QPen(Outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  };
  Rimmed(Board, On ? QColor(0x2e, 0x7d, 0x32) : QColor(0xcf, 0xd8, 0xdc));
  Rimmed(Clip, QColor(0x45, 0x5a, 0x64));

  // the lines of a page of text on the board
  P.setPen(
      QPen(On ? QColor(Qt::white) : QColor(0x78, 0x90, 0x9c), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int Y : {13, 18, 23}) P.drawLine(QPointF(10.5, Y), QPointF(Y == 23 ? 17.5 : 21.5, Y));

  if (!On) {
    // struck through: off reads without telling green from grey
    const QPointF From(4.5, 28.5), To(27.5, 4.5);
    P.setPen(QPen(Rim, 6, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(From, To);
    P.setPen(QPen(QColor(0xc6, 0x28, 0x28), 3, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(From, To);
  }
  return Pixmap;
}

}  // namespace

QIcon WatchTrayIcon(bool On) {
  QIcon Icon;
  for (int Size : {16, 22, 24, 32, 44, 48, 64, 96, 128}) Icon.addPixmap(Paint(On, Size));
  return Icon;
}
