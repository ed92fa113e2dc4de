// The pictures of the right dock's view buttons and of the swing panel's picture buttons, drawn at
// 24 x 24 pixels: price bars in navy, arrows in dark grey, swings in the swing colours.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "charts/tooldock/ui/ButtonPicture.h"
#include "charts/shell/ui/ViewButtonIcons.h"

namespace vx {

namespace {

// kGreen and kRed double as the colours of rising and falling legs in Zigzag, so a change here
// alters the swing pictures as well.
const QColor kNavy(0, 0, 128), kInk(50, 50, 50), kRed(200, 0, 0), kGreen(0, 128, 0),
    kBlue(0, 70, 200), kYellow(255, 255, 200), kGold(220, 170, 0);

// Clears the brush along with setting the pen, so closed shapes drawn next are outlines only; a
// filled shape needs its brush set after this call. The flat cap ends a line exactly at its end
// point, which lets strokes of two colours meet without overlapping.
void Pen(QPainter& p, const QColor& c, double width = 1.5) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
}

// An open-high-low-close bar: the range from high to low at x, ticks left and right.
void Bar(QPainter& p, double x, double high, double low, double open, double close,
         double width = 1.4, const QColor& c = kNavy) {
  // y grows downwards, so high is the smaller number. Bar(p, 9, 6, 18, 9, 14) runs from y 6 to y
  // 18, with the open tick from x 6.5 to 9 at y 9 and the close tick from x 9 to 11.5 at y 14: a
  // falling bar.
  Pen(p, c, width);
  p.drawLine(QPointF(x, high), QPointF(x, low));
  p.drawLine(QPointF(x - 2.5, open), QPointF(x, open));
  p.drawLine(QPointF(x, close), QPointF(x + 2.5, close));
}

// A filled arrow head at (x, y) pointing in direction (dx, dy) (one of the four axes).
void Arrow(QPainter& p, double x, double y, int dx, int dy, const QColor& c = kInk,
           double size = 4) {
  QPainterPath a;
  a.moveTo(x, y);
  if (dx != 0) {
    // The base lies size pixels behind the tip. For a tip at (3, 12) with dx = -1 and size 5 the
    // corners are (8, 7) and (8, 17).
    a.lineTo(x - dx * size, y - size);
    a.lineTo(x - dx * size, y + size);
  } else {
    // With dx and dy both 0 the three points fall on one line, and no head shows.
    a.lineTo(x - size, y - dy * size);
    a.lineTo(x + size, y - dy * size);
  }
  a.closeSubpath();
  // Without a pen the head keeps its exact size. The painter is left with no pen and a filled
  // brush, so whatever is drawn next must set its own.
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(a);
}

// A shaft with its head, from (x1, y1) to (x2, y2) along one axis.
void Shaft(QPainter& p, double x1, double y1, double x2, double y2, const QColor& c = kInk) {
  Pen(p, c, 1.6);
  const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  // The line stops 3 pixels short of the tip, inside the 4-pixel head, so its blunt end does not
  // stick out past the point. From (21, 10) to (21, 2), dy is -1: the line ends at y 5, the head
  // spans y 6 to y 2.
  p.drawLine(QPointF(x1, y1), QPointF(x2 - dx * 3, y2 - dy * 3));
  Arrow(p, x2, y2, dx, dy, c);
}

// The size is in pixels, not points, so the letters keep their proportion to the picture whatever
// the screen's resolution. The changed font stays set on the painter.
void Text(QPainter& p, const QRectF& r, const QString& t, const QColor& c, int pixels,
          bool bold = true) {
  QFont f = p.font();
  f.setPixelSize(pixels);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, t);
}

void Magnifier(QPainter& p, bool plus) {
  Pen(p, kInk, 2);
  p.drawEllipse(QPointF(10, 10), 6, 6);
  // The ring's edge lies at about (14.2, 14.2) on the diagonal (10 + 6 x 0.707), so the handle
  // starts right at the ring.
  p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
  Pen(p, kInk, 1.4);
  p.drawLine(QPointF(7, 10), QPointF(13, 10));
  // The horizontal stroke alone reads as a minus; this one turns it into a plus.
  if (plus) p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

void Zigzag(QPainter& p, std::initializer_list<QPointF> points, double width = 1.6) {
  const QPointF* prev = nullptr;
  for (const QPointF& q : points) {
    if (prev) {
      // A smaller y is higher up, so a leg from (2, 18) to (8, 6) is green and the next one, to
      // (14, 15), is red. A level leg counts as red. The first point only sets the start, so fewer
      // than two points draw nothing.
      Pen(p, q.y() < prev->y() ? kGreen : kRed, width);
      p.drawLine(*prev, q);
    }
    // The pointer goes into the caller's list, which lives until the call returns.
    prev = &q;
  }
}

// A window frame with a caption band.
void Window(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
  // Frames are given at half pixels so that the 1-pixel pen fills whole ones; the extra 0.5 starts
  // the band just inside the left and top lines. A frame at (2.5, 2.5) gets its band from (3, 3).
  p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 2.5), kNavy);
}

}  // namespace

// Each case hands ButtonPicture a routine that draws one picture. There is no default, so a
// compiler that checks switches over enums can point out a button added without a case; such a
// button falls through to the empty icon at the end.
QIcon DockButtonIcon(TDockButton button) {
  using D = TDockButton;
  switch (button) {
    case D::ZoomIn:
      return ButtonPicture([](QPainter& p) { Magnifier(p, true); });
    case D::ZoomOut:
      return ButtonPicture([](QPainter& p) { Magnifier(p, false); });
    case D::TallerBars:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 9, 6, 18, 9, 14);
        Bar(p, 16, 5, 19, 15, 8);
        // Shaft puts the head at its second point: these two start near the middle and point
        // outwards. ShorterBars starts at the edges and points inwards.
        Shaft(p, 21, 10, 21, 2);
        Shaft(p, 21, 14, 21, 22);
      });
    case D::ShorterBars:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 9, 9, 15, 10, 13);
        Bar(p, 16, 8, 16, 14, 10);
        Shaft(p, 21, 2, 21, 9);
        Shaft(p, 21, 22, 21, 15);
      });
    case D::MoreBars:
      return ButtonPicture([](QPainter& p) {
        // The remainders vary the heights: i = 4 gives x 16.8, high 8 and low 15. The last bar
        // stands at x 20, so its close tick still ends inside the picture, at 22.5.
        for (int i = 0; i < 6; ++i)
          Bar(p, 4 + 3.2 * i, 6 + (i % 3) * 2, 15 + (i % 2) * 2, 9, 12, 1);
        Text(p, QRectF(0, 15, 24, 9), QStringLiteral("+"), kInk, 10);
      });
    case D::FewerBars:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 7, 5, 15, 8, 12, 1.6);
        Bar(p, 17, 7, 16, 13, 9, 1.6);
        // This is the minus sign, not the hyphen, to pair with the plus of MoreBars.
        Text(p, QRectF(0, 15, 24, 9), QStringLiteral("\u2212"), kInk, 10);
      });
    case D::HotPivots:
      return ButtonPicture([](QPainter& p) {
        Zigzag(p, {{2, 18}, {8, 6}, {14, 15}, {22, 4}});
        // Zigzag leaves its last leg's pen set, which would outline the dots. They sit on the two
        // inner turning points and repeat their coordinates, so move both together.
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QPointF(8, 6), 3, 3);
        p.drawEllipse(QPointF(14, 15), 3, 3);
      });
    case D::CalendarDays:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 4.5, 17, 16));
        p.fillRect(QRectF(4, 5, 16.5, 4), kRed);
        Pen(p, QColor(150, 150, 150), 0.8);
        // The grid starts at y 9.5, below the red band, which ends at y 9.
        for (double x : {8.0, 12.0, 16.0}) p.drawLine(QPointF(x, 9.5), QPointF(x, 20));
        for (double y : {13.0, 16.5}) p.drawLine(QPointF(4, y), QPointF(20.5, y));
      });
    case D::ThinBars:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 8, 4, 20, 8, 15, 1);
        Bar(p, 16, 6, 18, 14, 9, 1);
      });
    case D::ThickBars:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 8, 4, 20, 8, 15, 3);
        Bar(p, 16, 6, 18, 14, 9, 3);
      });
    case D::ToggleBars:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 6, 5, 17, 8, 13);
        Bar(p, 12, 7, 19, 15, 9);
        Bar(p, 18, 4, 14, 12, 6, 1.4, QColor(170, 170, 200));
        Pen(p, kInk, 1);
        p.drawLine(QPointF(3, 21.5), QPointF(21, 21.5));
      });
    case D::ToggleSwings:
      return ButtonPicture([](QPainter& p) {
        Zigzag(p, {{2, 17}, {7, 6}, {12, 14}, {17, 4}, {22, 12}}, 2);
      });
    case D::ShiftDown:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 8, 4, 14, 6, 11);
        Bar(p, 14, 6, 15, 12, 8);
        Shaft(p, 20, 4, 20, 21);
      });
    case D::ShiftUp:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 8, 10, 20, 12, 17);
        Bar(p, 14, 12, 21, 18, 14);
        Shaft(p, 20, 20, 20, 3);
      });
    case D::ShiftLeft:
      return ButtonPicture([](QPainter& p) {
        // The same three bars as in ShiftRight, set 5 pixels further right. The last close tick
        // ends at x 23.5, just inside the picture.
        Bar(p, 9, 4, 12, 6, 10, 1.2);
        Bar(p, 15, 5, 13, 11, 7, 1.2);
        Bar(p, 21, 3, 11, 9, 5, 1.2);
        // The order of the end points gives the direction: from x 21 to x 3 dx is -1, and the head
        // sits at the left.
        Shaft(p, 21, 18, 3, 18);
      });
    case D::ShiftRight:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 4, 4, 12, 6, 10, 1.2);
        Bar(p, 10, 5, 13, 11, 7, 1.2);
        Bar(p, 16, 3, 11, 9, 5, 1.2);
        Shaft(p, 3, 18, 21, 18);
      });
    case D::LastBarInfo:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow);
        p.drawRect(QRectF(1.5, 7.5, 21, 9));
        Pen(p, kNavy, 1.2);
        for (double x : {4.0, 10.0, 16.0}) p.drawLine(QPointF(x, 12), QPointF(x + 4, 12));
      });
    case D::TrainingNext:
      return ButtonPicture(
          [](QPainter& p) { Text(p, QRectF(0, 0, 24, 24), QStringLiteral("+1"), kGreen, 12); });
    case D::TrainingPrevious:
      return ButtonPicture(
          [](QPainter& p) { Text(p, QRectF(0, 0, 24, 24), QStringLiteral("\u22121"), kRed, 12); });
    case D::TrainingCutoff:
      return ButtonPicture([](QPainter& p) {
        // The remainders vary the bars: x = 4, 8, 12 give highs 12, 11, 10 and lows 17, 16, 18.
        // Each range still encloses the open at 12 and the close at 14.
        for (int x : {4, 8, 12}) Bar(p, x, 8 + x % 5, 18 - x % 3, 12, 14, 1.4, kBlue);
        Pen(p, kRed, 2);
        // Stands clear of the last bar, whose close tick ends at x 14.5; the 2-pixel line covers x
        // 15 to 17.
        p.drawLine(QPointF(16, 3), QPointF(16, 21));
      });
    case D::WhatIf:
      return ButtonPicture([](QPainter& p) {
        Bar(p, 7, 6, 18, 9, 14);
        Bar(p, 15, 8, 20, 16, 10, 1.4, kRed);
        Text(p, QRectF(12, 0, 12, 12), QStringLiteral("?"), kRed, 11);
      });
    case D::TrainingOff:
      return ButtonPicture([](QPainter& p) {
        Text(p, QRectF(0, 0, 18, 22), QStringLiteral("T"), kNavy, 15);
        Pen(p, kRed, 2);
        p.drawLine(QPointF(13, 13), QPointF(21, 21));
        p.drawLine(QPointF(21, 13), QPointF(13, 21));
      });
    case D::SnapToBar:
      return ButtonPicture([](QPainter& p) {
        // A horseshoe magnet pulling at a bar.
        Pen(p, kRed, 3);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This one starts at the top, (9, 3), and runs round the left to the bottom, (9, 15),
        // where the two straight arms take over.
        p.drawArc(QRectF(3, 3, 12, 12), 90 * 16, 180 * 16);
        p.drawLine(QPointF(9, 3), QPointF(13, 3));
        p.drawLine(QPointF(9, 15), QPointF(13, 15));
        Pen(p, QColor(160, 160, 160), 3);
        p.drawLine(QPointF(13, 3), QPointF(15, 3));
        p.drawLine(QPointF(13, 15), QPointF(15, 15));
        Bar(p, 20, 4, 20, 8, 14, 1.6);
      });
    case D::LogScale:
      return ButtonPicture([](QPainter& p) {
        Pen(p, kNavy, 1.6);
        QPainterPath c;
        c.moveTo(3, 20);
        // The curve climbs steeply and then flattens. It stays a line because Pen cleared the
        // brush; with one set, Qt would fill the open path.
        c.cubicTo(8, 9, 14, 5, 21, 4);
        p.drawPath(c);
        Text(p, QRectF(7, 12, 17, 11), QStringLiteral("log"), kInk, 9);
      });
  }
  return {};
}

QIcon PanelButtonIcon(TPanelButton button) {
  using P = TPanelButton;
  switch (button) {
    case P::NewChart:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 2.5, 14, 19));
        Bar(p, 8, 8, 17, 10, 14, 1.2);
        Bar(p, 13, 6, 15, 12, 8, 1.2);
        Text(p, QRectF(13, 0, 11, 11), QStringLiteral("*"), kGold, 14);
      });
    case P::OpenWorkspace:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(QColor(140, 100, 0), 1));
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(QRectF(2.5, 7.5, 17, 12));
        QPainterPath lid;
        lid.moveTo(5.5, 11.5);
        // The front has the body's width of 17, with its top edge moved 3 pixels right (5.5 to
        // 22.5) and its bottom edge on the body's own (2.5 to 19.5), so the folder looks open.
        lid.lineTo(22.5, 11.5);
        lid.lineTo(19.5, 19.5);
        lid.lineTo(2.5, 19.5);
        lid.closeSubpath();
        p.setBrush(QColor(255, 230, 130));
        p.drawPath(lid);
        p.drawRect(QRectF(2.5, 5.5, 6, 2));
      });
    case P::SaveWorkspace:
      return ButtonPicture([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(40, 60, 150));
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(7.5, 14.5, 9, 6));
      });
    case P::NewWorkspace:
      return ButtonPicture([](QPainter& p) {
        Window(p, QRectF(2.5, 2.5, 13, 10));
        // Window fills its inside with white, so the later call covers the corner of the earlier
        // one; swapping the two changes which window lies in front.
        Window(p, QRectF(7.5, 9.5, 13, 10));
        Text(p, QRectF(13, 12, 11, 12), QStringLiteral("+"), kGreen, 13);
      });
    case P::TileHorizontal:
      return ButtonPicture([](QPainter& p) {
        Window(p, QRectF(2.5, 2.5, 19, 9));
        // The first frame ends at y 11.5 and this one starts at 12.5, so the two lines lie side by
        // side. TileVertical does the same with x and y exchanged.
        Window(p, QRectF(2.5, 12.5, 19, 9));
      });
    case P::TileVertical:
      return ButtonPicture([](QPainter& p) {
        Window(p, QRectF(2.5, 2.5, 9, 19));
        Window(p, QRectF(12.5, 2.5, 9, 19));
      });
    case P::PreviousWorkspace:
      return ButtonPicture([](QPainter& p) {
        Window(p, QRectF(9.5, 4.5, 12, 15));
        Arrow(p, 3, 12, -1, 0, kBlue, 5);
      });
    case P::NextWorkspace:
      return ButtonPicture([](QPainter& p) {
        Window(p, QRectF(2.5, 4.5, 12, 15));
        // Mirrors PreviousWorkspace: the tip is at x 21 and the base at x 16, clear of the window,
        // which ends at 14.5.
        Arrow(p, 21, 12, 1, 0, kBlue, 5);
      });
    case P::ManualSwings:
      return ButtonPicture([](QPainter& p) {
        Zigzag(p, {{2, 18}, {8, 7}, {13, 15}, {18, 5}});
        // A pencil drawing the last swing.
        p.setPen(QPen(kInk, 1));
        // Zigzag has cleared the brush, so the pencil needs its own to be filled.
        p.setBrush(kGold);
        QPainterPath pencil;
        pencil.moveTo(17, 11);
        pencil.lineTo(22, 16);
        pencil.lineTo(20, 18);
        pencil.lineTo(15, 13);
        pencil.closeSubpath();
        p.drawPath(pencil);
      });
    case P::AutoSwings:
      return ButtonPicture([](QPainter& p) {
        Zigzag(p, {{2, 19}, {8, 8}, {13, 16}, {19, 6}});
        Text(p, QRectF(12, 11, 12, 13), QStringLiteral("A"), kNavy, 11);
      });
    case P::AlertList:
      return ButtonPicture([](QPainter& p) {
        // A bell.
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.cubicTo(7, 15, 6, 5, 12, 5);
        // The mirror image of the first curve about x = 12: 7 becomes 17 and 6 becomes 18. Change
        // both halves together; closing the path then draws the flat rim at y 17.
        bell.cubicTo(18, 5, 17, 15, 19, 17);
        bell.closeSubpath();
        p.setPen(QPen(QColor(140, 100, 0), 1));
        p.setBrush(kGold);
        p.drawPath(bell);
        p.drawEllipse(QPointF(12, 19), 2, 2);
        p.drawEllipse(QPointF(12, 4), 1.2, 1.2);
      });
    // Because of this default the compiler does not point out a new button that lacks a picture.
    default:
      return {};
  }
}

}  // namespace vx
