// The pictures of the drawing-tool buttons, drawn at 24 x 24 pixels: the object each tool makes,
// in the colours the tools give them.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "charts/tooldock/ui/ButtonPicture.h"
#include "charts/tooldock/ui/ToolDock.h"

namespace vx {

namespace {

const QColor kRed(200, 0, 0), kBlue(0, 0, 200), kGreen(0, 128, 0), kFuchsia(190, 0, 190),
    kInk(40, 40, 40), kSilver(150, 150, 150);

void Pen(QPainter& p, const QColor& c, double width = 1.6) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
}

void Text(QPainter& p, const QRect& r, const QString& t, const QColor& c, int size = 8) {
  QFont f = p.font();
  f.setPixelSize(size);
  f.setBold(true);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, t);
}

void Levels(QPainter& p, const QColor& c, std::initializer_list<int> rows) {
  Pen(p, c, 1.2);
  for (int y : rows) p.drawLine(QPointF(3, y), QPointF(21, y));
}

void Verticals(QPainter& p, const QColor& c, std::initializer_list<int> columns) {
  Pen(p, c, 1.2);
  for (int x : columns) p.drawLine(QPointF(x, 4), QPointF(x, 20));
}

}  // namespace

QIcon PriceLineItemIcon(int item) {
  static const char* const kLetters[] = {"O", "H", "L", "C", "P"};
  if (item == 5) return ButtonPicture([](QPainter& p) { Verticals(p, kBlue, {12}); });
  return ButtonPicture([item](QPainter& p) {
    Levels(p, kInk, {15});
    if (item >= 0 && item < 5) Text(p, QRect(0, 1, 24, 12), kLetters[item], kBlue, 10);
  });
}

QIcon ToolButtonIcon(TToolButton button, int flyoutChoice) {
  using B = TToolButton;
  switch (button) {
    case B::Arrow:
      return ButtonPicture([](QPainter& p) {
        QPainterPath a;
        a.moveTo(7, 3);
        a.lineTo(7, 19);
        a.lineTo(11, 15);
        a.lineTo(14, 21);
        a.lineTo(16, 20);
        a.lineTo(13, 14);
        a.lineTo(18, 14);
        a.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(a);
      });
    case B::TrendLine:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kRed, 2);
        p.drawLine(QPointF(3, 20), QPointF(21, 4));
      });
    case B::ParallelLine:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kBlue, 1.8);
        p.drawLine(QPointF(2, 16), QPointF(16, 3));
        p.drawLine(QPointF(8, 21), QPointF(22, 8));
      });
    case B::PriceLineFlyout:
      return PriceLineItemIcon(flyoutChoice >= 0 && flyoutChoice <= 5 ? flyoutChoice : 4);
    case B::EraserFlyout:
      return ButtonPicture([](QPainter& p) {
        p.translate(12, 12);
        p.rotate(-35);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 150, 170));
        p.drawRect(QRectF(-8, -4, 12, 8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, -4, 5, 8));
      });
    case B::CrossHair:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kInk, 1.2);
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.drawEllipse(QPointF(12, 12), 5, 5);
      });
    case B::FibPrice:
      return ButtonPicture([](QPainter& p) {
        Levels(p, kGreen, {5, 11, 19});
        Text(p, QRect(0, 5, 24, 14), "W", kBlue, 9);
      });
    case B::PctPrice:
      return ButtonPicture([](QPainter& p) {
        Levels(p, kFuchsia, {4, 20});
        Text(p, QRect(0, 5, 24, 14), "%", kFuchsia, 11);
      });
    case B::PriceCounts:
      return ButtonPicture([](QPainter& p) {
        Levels(p, kBlue, {4, 9, 20});
        Text(p, QRect(0, 9, 24, 11), "PC", kInk, 8);
      });
    case B::TimeCounts:
      return ButtonPicture([](QPainter& p) {
        Verticals(p, kGreen, {4, 9, 20});
        Text(p, QRect(8, 6, 12, 12), "C", kInk, 9);
      });
    case B::FibTime2:
    case B::FibTime3:
      return ButtonPicture([button](QPainter& p) {
        Verticals(p, kInk, {3, 9, 21});
        Text(p, QRect(9, 4, 12, 16), button == B::FibTime2 ? "2" : "3", kBlue, 11);
      });
    case B::PivotLabels:
      return ButtonPicture([](QPainter& p) {
        Text(p, QRect(0, 0, 12, 12), "H", kRed, 9);
        Text(p, QRect(12, 12, 12, 12), "L", kGreen, 9);
        Pen(p, kInk, 1);
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
      });
    case B::Dates:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(QRectF(3, 4, 18, 11));
        Text(p, QRect(3, 4, 18, 11), "D", kBlue, 8);
        p.drawLine(QPointF(12, 15), QPointF(12, 21));
      });
    case B::AddText:
      return ButtonPicture([](QPainter& p) { Text(p, QRect(0, 0, 24, 24), "A", kInk, 16); });
    case B::CycleAccordion:
      return ButtonPicture([](QPainter& p) { Verticals(p, kBlue, {2, 4, 7, 11, 16, 22}); });
    case B::AndrewsLine:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kFuchsia, 1.4);
        p.drawLine(QPointF(2, 20), QPointF(20, 8));
        p.drawLine(QPointF(8, 3), QPointF(22, 3));
        p.drawLine(QPointF(8, 3), QPointF(20, 8));
        p.drawLine(QPointF(14, 20), QPointF(22, 15));
      });
    case B::BabsonLine:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kGreen, 1.4);
        for (int d : {0, 6, 12}) p.drawLine(QPointF(2, 6 + d), QPointF(22, 4 + d));
      });
    case B::GannAngles:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kInk, 1.2);
        for (double a : {15.0, 30.0, 45.0, 60.0, 75.0}) {
          const double r = a * 3.14159265 / 180;
          p.drawLine(QPointF(3, 21), QPointF(3 + 19 * std::cos(r), 21 - 19 * std::sin(r)));
        }
      });
    case B::PTSquares:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kSilver, 1.4);
        p.drawRect(QRectF(3, 3, 18, 18));
        Pen(p, kRed, 1.4);
        p.drawLine(QPointF(3, 21), QPointF(21, 3));
      });
    case B::RegressionLines:
      return ButtonPicture([](QPainter& p) {
        Pen(p, QColor(0, 128, 128), 1.6);
        p.drawLine(QPointF(2, 17), QPointF(22, 9));
        Pen(p, kSilver, 1);
        p.drawLine(QPointF(2, 12), QPointF(22, 4));
        p.drawLine(QPointF(2, 22), QPointF(22, 14));
      });
    case B::Box:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kRed, 1.6);
        p.drawRect(QRectF(4, 6, 16, 12));
      });
    case B::RetAngles:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kGreen, 1.2);
        for (int y : {4, 10, 15, 21}) p.drawLine(QPointF(2, 21), QPointF(22, y));
      });
    case B::DateFileCounts:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 3, 16, 18));
        Pen(p, kRed, 1.2);
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        Text(p, QRect(4, 7, 16, 14), "D", kInk, 9);
      });
  }
  return {};
}

}  // namespace vx
