#include "charts/panes/ui/VxGraphBox.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/studies/Analysis.h"

namespace vx {

TVxGraphBox::TVxGraphBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  PaneFont.Name = "Tahoma";
  PaneFont.Size = 7;
  if (logicalDpiX() > 0) screenDpiX_ = logicalDpiX();
}

TVxGraphBox::~TVxGraphBox() = default;

void TVxGraphBox::SetPrintRect(int left, int top, int right, int bottom) {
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
  // The shown picture may still share the contents' pixels: it lets go of them, so rendering
  // into the contents copies nothing.
  shown_ = QImage();
  shownStale_ = true;
  if (CanPaint() && !size.isEmpty()) {
    if (content_.size() != size) {
      // The old picture goes first: a window-sized picture is megabytes, two at once double that.
      content_ = QImage();
      content_ = QImage(size, QImage::Format_RGB32);
      content_.setDotsPerMeterX(static_cast<int>(std::lround(screenDpiX_ / 0.0254)));
      content_.setDotsPerMeterY(content_.dotsPerMeterX());
    }
    // A render may ask for another (bar labels move the margins): one more pass settles it.
    for (int pass = 0; pass < 2 && (pass == 0 || contentDirty_); ++pass) {
      contentDirty_ = false;
      GdiCanvas canvas(content_);
      RenderContext ctx = ScreenContext(canvas);
      Render(ctx);
    }
  } else if (content_.size() != size) {
    content_ = QImage();
    content_ = QImage(size, QImage::Format_RGB32);
    content_.fill(RgbOfColor(ChartBackground));
  }
}

int TVxGraphBox::CanvasTextHeight(const std::string& text) const {
  QImage image(1, 1, QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(screenDpiX_ / 0.0254)));
  image.setDotsPerMeterY(image.dotsPerMeterX());
  GdiCanvas canvas(image);
  canvas.Font = PaneFont;
  return canvas.TextHeight(text);
}

void TVxGraphBox::InvalidateContent() {
  contentDirty_ = true;
  update();
}

void TVxGraphBox::ComposeOverlays() {
  if (shownStale_ || shown_.size() != content_.size() || shown_.format() != content_.format()) {
    // Shares the contents' pixels until an overlay draws: a pane without overlays copies none.
    shown_ = content_;
    overlayRects_.Clear();
    shownStale_ = false;
  }
  if (!overlayRects_.Empty()) {
    const qsizetype depth = content_.depth() / 8, line = content_.bytesPerLine();
    const uchar* from = content_.constBits();
    uchar* to = shown_.bits();
    for (const QRect& r : overlayRects_.Rects()) {
      const QRect at = r & content_.rect();
      const std::size_t bytes = static_cast<std::size_t>(at.width() * depth);
      qsizetype offset = at.top() * line + at.left() * depth;
      if (bytes == sizeof(quint32)) {  // the column of a cross-hair or a time line
        for (int y = at.top(); y <= at.bottom(); ++y, offset += line)
          *reinterpret_cast<quint32*>(to + offset) = *reinterpret_cast<const quint32*>(from + offset);
        continue;
      }
      for (int y = at.top(); y <= at.bottom(); ++y, offset += line)
        std::memcpy(to + offset, from + offset, bytes);
    }
  }
  overlayRects_.Clear();
  GdiCanvas canvas(shown_);
  canvas.TrackTouched(&overlayRects_);
  PaintOverlays(canvas);
}

const QImage& TVxGraphBox::ShownImage() {
  if (contentDirty_ || content_.size() != size()) RenderContent();
  ComposeOverlays();
  return shown_;
}

namespace {
// Posted ahead of the repaint that the update it asks for brings.
const QEvent::Type kOverlayEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

void TVxGraphBox::UpdateOverlays() {
  if (overlaysPosted_) return;
  overlaysPosted_ = true;
  QCoreApplication::postEvent(this, new QEvent(kOverlayEvent));
}

bool TVxGraphBox::event(QEvent* event) {
  if (event->type() != kOverlayEvent) return QWidget::event(event);
  overlaysPosted_ = false;
  if (contentDirty_ || shownStale_ || content_.size() != size()) {
    update();
    return true;
  }
  QRegion changed;
  for (const QRect& r : overlayRects_.Rects()) changed += r;
  ComposeOverlays();
  for (const QRect& r : overlayRects_.Rects()) changed += r;
  if (!changed.isEmpty()) update(changed);
  return true;
}

void TVxGraphBox::paintEvent(QPaintEvent* event) {
  const QImage& shown = ShownImage();
  QPainter p(this);
  const QRect r = event->rect() & shown.rect();
  p.drawImage(r.topLeft(), shown, r);
}

std::optional<std::pair<int, int>> TVxGraphBox::PointOf(double x, double y) const {
  const auto cf = XToColumnF(x);
  if (!cf || std::fabs(*cf) > kMaxDrawColumn) return std::nullopt;
  const auto row = ValueToRow(y);
  if (!row) return std::nullopt;
  return std::make_pair(static_cast<int>(std::nearbyint(*cf)), *row);
}

void TVxGraphBox::PlotPixel(TCanvas& canvas, double x, double y) {
  if (const auto p = PointOf(x, y)) canvas.SetPixel(p->first, p->second, canvas.Pen.Color);
}

bool TVxGraphBox::MoveToValue(TCanvas& canvas, double x, double y) {
  const auto p = PointOf(x, y);
  if (!p) return false;
  canvas.MoveTo(p->first, p->second);
  return true;
}

bool TVxGraphBox::LineToValue(TCanvas& canvas, double x, double y) {
  const auto p = PointOf(x, y);
  if (!p) return false;
  canvas.LineTo(p->first, p->second);
  return true;
}

std::optional<std::pair<int, int>> TVxGraphBox::PointOf(const TPixelMap& map, double x,
                                                        double y) {
  int column, row;
  if (!PixelOf(map, x, y, column, row)) return std::nullopt;
  return std::make_pair(column, row);
}

bool TVxGraphBox::MoveToValue(TCanvas& canvas, const TPixelMap& map, double x, double y) {
  int column, row;
  if (!PixelOf(map, x, y, column, row)) return false;
  canvas.MoveTo(column, row);
  return true;
}

bool TVxGraphBox::LineToValue(TCanvas& canvas, const TPixelMap& map, double x, double y) {
  int column, row;
  if (!PixelOf(map, x, y, column, row)) return false;
  canvas.LineTo(column, row);
  return true;
}

void TVxGraphBox::LineThroughValues(TCanvas& canvas, const double* xs, const double* ys,
                                    int count) {
  const TPixelMap map = PixelMap();
  auto pixel = [&map](double x, double y, int& column, int& row) {
    return PixelOf(map, x, y, column, row);
  };
  // The pixels gathered first and drawn as one polyline from the first of them.
  thread_local std::vector<int> columns, rows;
  columns.clear();
  rows.clear();
  auto to = [&](int column, int row) {
    columns.push_back(column);
    rows.push_back(row);
  };
  auto draw = [&] {
    if (columns.empty()) return;
    canvas.MoveTo(columns[0], rows[0]);
    canvas.PolylineTo(columns.data() + 1, rows.data() + 1, static_cast<int>(columns.size()) - 1);
  };
  const bool reduce = canvas.Pen.Style == TPenStyle::Solid && canvas.Pen.Mode == TPenMode::Copy;
  if (!reduce) {
    int column = 0, row = 0;
    for (int i = 0; i < count; ++i)
      if (pixel(xs[i], ys[i], column, row)) to(column, row);
    draw();
    return;
  }
  // The points of one column: the first, the lowest and the highest (first met) and the last,
  // with the order in which they came. Within a column every line is vertical, so these four
  // cover every pixel the others would set.
  struct Run {
    int column = 0;
    int first = 0, low = 0, high = 0, last = 0;  // rows
    int lowAt = 0, highAt = 0, lastAt = 0;       // 0 = the first point
    int points = 0;
  } run;
  auto flush = [&] {
    if (run.points == 0) return;
    to(run.column, run.first);
    // The extremes in the order they came, each once; the last point whenever it is not the first.
    const bool lowFirst = run.lowAt <= run.highAt;
    const int a = lowFirst ? run.lowAt : run.highAt, b = lowFirst ? run.highAt : run.lowAt;
    const int rowA = lowFirst ? run.low : run.high, rowB = lowFirst ? run.high : run.low;
    if (a != 0 && a != run.lastAt) to(run.column, rowA);
    if (b != 0 && b != a && b != run.lastAt) to(run.column, rowB);
    if (run.lastAt != 0) to(run.column, run.last);
  };
  int column = 0, row = 0;
  for (int i = 0; i < count; ++i) {
    if (!pixel(xs[i], ys[i], column, row)) continue;
    if (run.points > 0 && column == run.column) {
      const int at = run.points++;
      if (row < run.low) run.low = row, run.lowAt = at;
      if (row > run.high) run.high = row, run.highAt = at;
      run.last = row;
      run.lastAt = at;
      continue;
    }
    flush();
    run = Run{column, row, row, row, row, 0, 0, 0, 1};
  }
  flush();
  draw();
}

void TVxGraphBox::StrokesFromZero(TCanvas& canvas, const double* xs, const double* vs,
                                  const uint8_t* ups, int count, TColor upColor,
                                  TColor downColor) {
  if (canvas.Pen.Style != TPenStyle::Solid || canvas.Pen.Mode != TPenMode::Copy ||
      canvas.Pen.Width > 1) {
    DrawEachStroke(canvas, xs, vs, ups, count, upColor, downColor,
                   [this](TCanvas& c, double x, double y) { return MoveToValue(c, x, y); },
                   [this](TCanvas& c, double x, double y) { return LineToValue(c, x, y); });
    return;
  }
  // A stroke sets the rows from the zero row up to (not onto) its end, in one column; the last
  // stroke over a pixel gives its colour. Walking a column's strokes from the last back, each
  // one adds only the rows beyond what the later ones reached: no pixel is set twice.
  const TPixelMap map = PixelMap();
  struct Stroke {
    int column, zero, end;
    TColor color;
  };
  thread_local std::vector<Stroke> strokes;
  strokes.clear();
  for (int i = 0; i < count; ++i) {
    int column, zero, column2, end;
    if (!PixelOf(map, xs[i], 0, column, zero) || !PixelOf(map, xs[i], vs[i], column2, end))
      continue;
    // Rows beyond the picture set nothing either way; held near it they cannot overflow.
    const int limit = canvas.Height() + 2;
    end = std::clamp(end, -2, limit);
    zero = std::clamp(zero, -2, limit);
    if (end == zero) continue;  // a stroke of no length sets nothing
    strokes.push_back({column, zero, end, ups[i] ? upColor : downColor});
  }
  const TPen saved = canvas.Pen;
  auto run = [&canvas](int column, int from, int to, TColor color) {  // rows from..to
    if (from > to) return;
    canvas.Pen.Color = color;
    canvas.MoveTo(column, from);
    canvas.LineTo(column, to + 1);
  };
  for (size_t group = 0; group < strokes.size();) {
    size_t next = group;
    while (next < strokes.size() && strokes[next].column == strokes[group].column &&
           strokes[next].zero == strokes[group].zero)
      ++next;
    const int column = strokes[group].column, zero = strokes[group].zero;
    int above = zero, below = zero;  // the rows reached so far: above..below less the zero row
    bool zeroSet = false;
    for (size_t k = next; k-- > group;) {
      const Stroke& s = strokes[k];
      if (!zeroSet) run(column, zero, zero, s.color), zeroSet = true;
      if (s.end < zero) {
        run(column, s.end + 1, above - 1, s.color);
        above = std::min(above, s.end + 1);
      } else {
        run(column, below + 1, s.end - 1, s.color);
        below = std::max(below, s.end - 1);
      }
    }
    group = next;
  }
  canvas.Pen = saved;
}

void TVxGraphBox::SetPen(TCanvas& canvas, TPenStyle style, TColor color) {
  canvas.Pen.Style = style;
  canvas.Pen.Color = color;
}

}  // namespace vx
