/*
 * Carries out the canvas calls on a QPainter owned by the caller. Pen, Brush and Font are read
 * when a call draws and turned into Qt objects at that moment, so a change to them takes effect
 * with the next call. Only LineTo here moves the pen position kept in the base class; Rectangle
 * leaves it alone. Text drawing and text measuring share one cached font and the metrics of the
 * painter's device, so measured sizes agree with the background cells drawn.
 */
#include "platform/canvas/PainterCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>

#include "platform/canvas/GdiCanvas.h"

namespace vx {

namespace {

QColor ColorOf(TColor c) { return QColor(RgbOfColor(c)); }

Qt::PenStyle StyleOf(TPenStyle s) {
  switch (s) {
    case TPenStyle::Dash:
      return Qt::DashLine;
    case TPenStyle::Dot:
      return Qt::DotLine;
    case TPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::Clear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace

QFont QtFontOf(const TFont& font) {
  // Qt accepts only point sizes above zero, so a Size of 0 or less becomes 1.
  QFont f(QString::fromStdString(font.Name));
  f.setPointSize(std::max(1, font.Size));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  return f;
}

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

// A painter that is not active has no device: the size then reads 0 and the resolution 96.
int PainterCanvas::Width() const { return painter_.device() ? painter_.device()->width() : 0; }
int PainterCanvas::Height() const { return painter_.device() ? painter_.device()->height() : 0; }
int PainterCanvas::PixelsPerInchX() const {
  return painter_.device() ? painter_.device()->logicalDpiX() : 96;
}
int PainterCanvas::PixelsPerInchY() const {
  return painter_.device() ? painter_.device()->logicalDpiY() : 96;
}

QPen PainterCanvas::QtPen() const {
  QPen pen(ColorOf(Pen.Color));
  // Width 0 would make a cosmetic Qt pen, which ignores the painter's scaling; at least 1 keeps
  // thin lines in proportion.
  pen.setWidth(std::max(1, Pen.Width));
  pen.setStyle(StyleOf(Pen.Style));
  // Wide pens end round, as they do on the panes.
  pen.setCapStyle(Pen.Width > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

const QFont& PainterCanvas::QtFont() const {
  // The comparison covers the whole TFont, so a change of colour alone also rebuilds the font.
  if (!qfont_ || !(cachedFor_ == Font)) {
    qfont_ = QtFontOf(Font);
    cachedFor_ = Font;
  }
  return *qfont_;
}

void PainterCanvas::LineTo(int x, int y) {
  if (Pen.Style != TPenStyle::Clear && (x != penX_ || y != penY_)) {
    painter_.setPen(QtPen());
    painter_.drawLine(QPoint(penX_, penY_), QPoint(x, y));
  }
  penX_ = x;
  penY_ = y;
}

void PainterCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  if (Brush.Style == TBrushStyle::Solid)
    painter_.fillRect(QRect(left, top, right - left, bottom - top), ColorOf(Brush.Color));
  if (Pen.Style == TPenStyle::Clear) return;
  painter_.setPen(QtPen());
  // Without this, drawRect would fill the inside with whatever brush the painter holds. Qt's
  // outline reaches left + width: for columns 10 to 20 the width passed is 9, so the last column
  // is 19, the same as the fill's.
  painter_.setBrush(Qt::NoBrush);
  // The outline runs through the outer pixels: columns left..right-1, rows top..bottom-1.
  painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void PainterCanvas::FillRect(int left, int top, int right, int bottom) {
  // Reversed edges draw nothing here, whereas Rectangle swaps them.
  if (Brush.Style == TBrushStyle::Clear || right <= left || bottom <= top) return;
  painter_.fillRect(QRect(left, top, right - left, bottom - top), ColorOf(Brush.Color));
}

void PainterCanvas::SetPixel(int x, int y, TColor color) {
  painter_.fillRect(QRect(x, y, 1, 1), ColorOf(color));
}

void PainterCanvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  const QString s = QString::fromStdString(text);
  painter_.setFont(QtFont());
  const QFontMetrics fm(QtFont(), painter_.device());
  if (Brush.Style == TBrushStyle::Solid)
    painter_.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ColorOf(Brush.Color));
  painter_.setPen(ColorOf(Font.Color));
  // Qt places text by its baseline, so the ascent is added to y: a top of 100 with an ascent of 11
  // gives 111.
  painter_.drawText(QPoint(x, y + fm.ascent()), s);
}

int PainterCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(QtFont(), painter_.device()).horizontalAdvance(QString::fromStdString(text));
}

int PainterCanvas::TextHeight(const std::string&) const {
  return QFontMetrics(QtFont(), painter_.device()).height();
}

void PainterCanvas::SetPrinterClip(int left, int top, int right, int bottom) {
  // Replaces any clip set before; reversed edges give an empty rectangle.
  painter_.setClipRect(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
}

// Switches clipping off altogether; an earlier clip does not come back.
void PainterCanvas::RemovePrinterClip() { painter_.setClipping(false); }

}  // namespace vx
