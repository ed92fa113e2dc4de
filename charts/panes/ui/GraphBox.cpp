/*
 * Draws a pane in two layers and prints it with the same drawing code. Background and contents are
 * rendered into content_, which is kept until InvalidateContent marks it dirty or the size
 * changes; overlays go onto a fresh copy at each paint. While a context is in use, rendering_
 * points at it and Geometry answers with its plot area, so screen and printer share PaintContents.
 * SetPrintRect has to come before printing, since the print context takes its plot area from
 * there.
 */
#include "charts/panes/ui/GraphBox.h"

#include <QPainter>
#include <cmath>

namespace vx {

TVxGraphBox::TVxGraphBox(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the widget before a paint, so paintEvent has to cover all of it; it does
  // so with an image of the widget's full size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  PaneFont.Name = "Tahoma";
  PaneFont.Size = 7;
  if (logicalDpiX() > 0) screenDpiX_ = logicalDpiX();
}

TVxGraphBox::~TVxGraphBox() = default;

void TVxGraphBox::SetPrintRect(int left, int top, int right, int bottom) {
  // Right and bottom are exclusive here but inclusive in QRect, hence the minus one: left 10 and
  // right 110 give columns 10 to 109, a width of 100.
  printRect_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

RenderContext TVxGraphBox::PrintContext(TCanvas& canvas) const {
  RenderContext ctx;
  ctx.Canvas = &canvas;
  ctx.PlotLeft = printRect_.left();
  ctx.PlotTop = printRect_.top();
  ctx.PlotWidth = printRect_.width();
  ctx.PlotHeight = printRect_.height();
  ctx.DpiX = canvas.PixelsPerInchX();
  ctx.DpiY = canvas.PixelsPerInchY();
  ctx.ScreenDpiX = screenDpiX_;
  ctx.Printing = true;
  return ctx;
}

// From here until the scope ends, Geometry answers for the print area. The former pointer is put
// back rather than cleared, so scopes may be nested as long as they end in reverse order.
TVxGraphBox::TPrintScope::TPrintScope(TVxGraphBox& box, TCanvas& canvas)
    : box_(box), ctx_(box.PrintContext(canvas)), saved_(box.rendering_) {
  box_.rendering_ = &ctx_;
}

TVxGraphBox::TPrintScope::~TPrintScope() { box_.rendering_ = saved_; }

RenderContext TVxGraphBox::ScreenContext(TCanvas& canvas) const {
  RenderContext ctx;
  ctx.Canvas = &canvas;
  ctx.PlotWidth = width();
  ctx.PlotHeight = height();
  ctx.DpiX = ctx.DpiY = ctx.ScreenDpiX = screenDpiX_;
  return ctx;
}

PlotGeometry TVxGraphBox::Geometry() const {
  PlotGeometry g{width(), height(), 0, 0, width(), height()};
  if (rendering_) {
    g.PlotLeft = rendering_->PlotLeft;
    g.PlotTop = rendering_->PlotTop;
    g.PlotWidth = rendering_->PlotWidth;
    g.PlotHeight = rendering_->PlotHeight;
  }
  return g;
}

void TVxGraphBox::UseColors(TColor background, TColor foreground) {
  // Setting the same colours again must not cost a new render of the contents.
  if (ChartBackground == background && Foreground == foreground) return;
  ChartBackground = background;
  Foreground = foreground;
  InvalidateContent();
}

void TVxGraphBox::Render(RenderContext& ctx) {
  const RenderContext* saved = rendering_;
  rendering_ = &ctx;
  PaintBackground(ctx);
  PaintContents(ctx);
  rendering_ = saved;
}

void TVxGraphBox::PrintContents(TCanvas& canvas) {
  RenderContext ctx = PrintContext(canvas);
  const RenderContext* saved = rendering_;
  rendering_ = &ctx;
  canvas.Font = PaneFont;
  canvas.Pen = TPen{};
  canvas.Pen.Color = Foreground;
  canvas.Brush.Style = TBrushStyle::Clear;
  PaintContents(ctx);
  rendering_ = saved;
}

void TVxGraphBox::PaintBackground(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  c.Font = PaneFont;
  c.Pen = TPen{};
  c.Brush.Style = TBrushStyle::Solid;
  if (!chartBox_) return;
  c.Brush.Color = c.Pen.Color = ChartBackground;
  c.FillRect(ctx.PlotLeft, ctx.PlotTop, ctx.PlotLeft + ctx.PlotWidth, ctx.PlotTop + ctx.PlotHeight);
  c.Pen.Color = Foreground;
  c.Brush.Style = TBrushStyle::Clear;
}

void TVxGraphBox::RenderContent() {
  const QSize size(std::max(width(), 0), std::max(height(), 0));
  if (CanPaint() && !size.isEmpty()) {
    if (content_.size() != size) {
      content_ = QImage(size, QImage::Format_RGB32);
      // QImage wants dots per metre and an inch is 0.0254 m: 96 dpi becomes 3780.
      content_.setDotsPerMeterX(static_cast<int>(std::lround(screenDpiX_ / 0.0254)));
      content_.setDotsPerMeterY(content_.dotsPerMeterX());
    }
    // A render may ask for another (bar labels move the margins): one more pass settles it.
    for (int pass = 0; pass < 2 && (pass == 0 || contentDirty_); ++pass) {
      // Cleared before rendering, not after, so that an InvalidateContent made during the render
      // is still seen by the loop. If the second pass asks again, the flag stays set and the next
      // ShownImage renders once more.
      contentDirty_ = false;
      GdiCanvas canvas(content_);
      RenderContext ctx = ScreenContext(canvas);
      Render(ctx);
    }
  } else if (content_.size() != size) {
    // With nothing to paint, a resized pane gets a plain background; at an unchanged size the old
    // image stays. The dirty flag is left alone, so a later paint tries again.
    content_ = QImage(size, QImage::Format_RGB32);
    content_.fill(RgbOfColor(ChartBackground));
  }
}

void TVxGraphBox::InvalidateContent() {
  contentDirty_ = true;
  update();
}

QImage TVxGraphBox::ShownImage() {
  if (contentDirty_ || content_.size() != size()) RenderContent();
  // The overlays are drawn on a copy so that they leave no trace in content_ and can move without
  // the contents being rendered again.
  QImage shown = content_.copy();
  GdiCanvas canvas(shown);
  PaintOverlays(canvas);
  return shown;
}

void TVxGraphBox::paintEvent(QPaintEvent*) {
  const QImage shown = ShownImage();
  QPainter p(this);
  p.drawImage(0, 0, shown);
}

std::optional<std::pair<int, int>> TVxGraphBox::PointOf(double x, double y) const {
  const auto cf = XToColumnF(x);
  // The limit is checked before the conversion to int below, because a double too large for an int
  // has no defined result there.
  if (!cf || std::fabs(*cf) > kMaxDrawColumn) return std::nullopt;
  const auto row = ValueToRow(y);
  if (!row) return std::nullopt;
  return std::make_pair(static_cast<int>(std::nearbyint(*cf)), *row);
}

void TVxGraphBox::PlotPixel(TCanvas& canvas, double x, double y) {
  if (const auto p = PointOf(x, y)) canvas.SetPixel(p->first, p->second, canvas.Pen.Color);
}

bool TVxGraphBox::MoveToValue(TCanvas& canvas, double x, double y) {
  // On false the pen stays where it was, so a caller has to look at the result before drawing a
  // line from this point.
  const auto p = PointOf(x, y);
  if (!p) return false;
  canvas.MoveTo(p->first, p->second);
  return true;
}

bool TVxGraphBox::LineToValue(TCanvas& canvas, double x, double y) {
  // A point that cannot be placed is skipped without moving the pen; the next good one would be
  // joined straight across the gap unless the caller moves there first.
  const auto p = PointOf(x, y);
  if (!p) return false;
  canvas.LineTo(p->first, p->second);
  return true;
}

void TVxGraphBox::SetPen(TCanvas& canvas, TPenStyle style, TColor color) {
  canvas.Pen.Style = style;
  canvas.Pen.Color = color;
}

}  // namespace vx
