#include "platform/canvas/GdiCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace vx {

namespace {

// On/off runs of the styled thin pens, in pixels.
const std::vector<int>& Pattern(TPenStyle s) {
  static const std::vector<int> solid{};
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (s) {
    case TPenStyle::Dash:
      return dash;
    case TPenStyle::Dot:
      return dot;
    case TPenStyle::DashDot:
      return dashDot;
    case TPenStyle::DashDotDot:
      return dashDotDot;
    default:
      return solid;
  }
}

bool PatternOn(const std::vector<int>& p, unsigned step) {
  if (p.empty()) return true;
  int period = 0;
  for (int n : p) period += n;
  int pos = static_cast<int>(step % static_cast<unsigned>(period));
  for (size_t i = 0; i < p.size(); ++i) {
    if (pos < p[i]) return i % 2 == 0;
    pos -= p[i];
  }
  return true;
}

// Texts laid out once per font and resolution: chart labels repeat from paint to paint.
struct LaidOutText {
  QStaticText text;
  int advance = 0;
};

// FontKey names the font and resolution the text is laid out in.
const LaidOutText& LayOut(const std::string& text, const std::string& fontKey, const QFont& qfont,
                          const QFontMetrics& metrics) {
  thread_local std::unordered_map<std::string, LaidOutText> cache;
  thread_local std::string key;
  key.assign(fontKey);
  key += text;
  auto at = cache.find(key);
  if (at != cache.end()) return at->second;
  if (cache.size() >= 8192) cache.clear();
  LaidOutText laid;
  const QString s = QString::fromStdString(text);
  laid.text = QStaticText(s);
  laid.text.setTextFormat(Qt::PlainText);
  laid.text.setPerformanceHint(QStaticText::AggressiveCaching);
  laid.text.prepare(QTransform(), qfont);
  laid.advance = metrics.horizontalAdvance(s);
  return cache.emplace(std::move(key), std::move(laid)).first->second;
}

int DotsPerInch(int dotsPerMeter) {
  return dotsPerMeter > 0 ? static_cast<int>(std::nearbyint(dotsPerMeter * 0.0254)) : 96;
}

}  // namespace

void TTouchedRects::Add(const QRect& r) {
  if (r.isEmpty()) return;
  for (QRect& have : rects_)
    if (have.contains(r)) return;
  if (rects_.size() < kMaxRects) {
    rects_.push_back(r);
    return;
  }
  QRect all = r;
  for (const QRect& have : rects_) all |= have;
  rects_.assign(1, all);
}

// Columns left..right and rows top..bottom (inclusive), clipped to the image.
void GdiCanvas::Touch(int left, int top, int right, int bottom) {
  if (!touched_) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, img_.width() - 1);
  bottom = std::min(bottom, img_.height() - 1);
  if (left > right || top > bottom) return;
  touched_->Add(QRect(QPoint(left, top), QPoint(right, bottom)));
}

GdiCanvas::GdiCanvas(QImage& image) : img_(image) {
  if (img_.format() != QImage::Format_RGB32 && img_.format() != QImage::Format_ARGB32 &&
      img_.format() != QImage::Format_ARGB32_Premultiplied)
    img_ = img_.convertToFormat(QImage::Format_RGB32);
}

GdiCanvas::~GdiCanvas() { EndText(); }

int GdiCanvas::PixelsPerInchX() const { return DotsPerInch(img_.dotsPerMeterX()); }
int GdiCanvas::PixelsPerInchY() const { return DotsPerInch(img_.dotsPerMeterY()); }

void GdiCanvas::BeginDraw() {
  EndText();
  bits_ = img_.bits();
  bytesPerLine_ = img_.bytesPerLine();
  width_ = img_.width();
  height_ = img_.height();
}

void GdiCanvas::Plot(int x, int y, QRgb rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto* p = reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_) + x;
  switch (Pen.Mode) {
    case TPenMode::Copy:
      *p = rgb;
      break;
    case TPenMode::Xor:
      *p = 0xFF000000u | ((*p ^ rgb) & 0xFFFFFFu);
      break;
    case TPenMode::Not:
      *p = 0xFF000000u | (~*p & 0xFFFFFFu);
      break;
    case TPenMode::NotXor:
      *p = 0xFF000000u | (~(*p ^ rgb) & 0xFFFFFFu);
      break;
  }
}

void GdiCanvas::PlotRun(QRgb* p, qsizetype step, int count, QRgb rgb) {
  // The raster modes of a cross-hair or a rubber band run over whole rows and columns.
  switch (Pen.Mode) {
    case TPenMode::Copy:
      for (int i = 0; i < count; ++i, p += step) *p = 0xFF000000u | rgb;
      break;
    case TPenMode::Xor:
      for (int i = 0; i < count; ++i, p += step) *p = 0xFF000000u | ((*p ^ rgb) & 0xFFFFFFu);
      break;
    case TPenMode::Not:
      for (int i = 0; i < count; ++i, p += step) *p = 0xFF000000u | (~*p & 0xFFFFFFu);
      break;
    case TPenMode::NotXor:
      for (int i = 0; i < count; ++i, p += step) *p = 0xFF000000u | (~(*p ^ rgb) & 0xFFFFFFu);
      break;
  }
}

void GdiCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
  styleStep_ = 0;
}

void GdiCanvas::LineTo(int x, int y) {
  if (Pen.Style != TPenStyle::Clear) {
    // Wide pens reach half their width beyond the line, with round caps at the ends.
    const int reach = Pen.Width <= 1 ? 0 : Pen.Width / 2 + 1;
    Touch(std::min(penX_, x) - reach, std::min(penY_, y) - reach, std::max(penX_, x) + reach,
          std::max(penY_, y) + reach);
    if (Pen.Width <= 1)
      ThinLine(penX_, penY_, x, y);
    else
      WideLine(penX_, penY_, x, y);
  }
  penX_ = x;
  penY_ = y;
}

void GdiCanvas::PolylineTo(const int* xs, const int* ys, int count) {
  // The pixels are reached once for the whole line: a line of many short segments spent most
  // of its time asking for them again.
  if (Pen.Style == TPenStyle::Clear || Pen.Width > 1 || touched_) {
    TCanvas::PolylineTo(xs, ys, count);
    return;
  }
  if (count <= 0) return;
  BeginDraw();
  for (int i = 0; i < count; ++i) {
    // Steps on down (or up) one column are one segment: it sets the same pixels in the same
    // order, so a pen pattern and the raster modes come out the same.
    // Rows far off the picture are clipped on their own, so they stay out of a merged step.
    constexpr int kNear = 1 << 16;
    auto near = [](int v) { return v >= -kNear && v <= kNear; };
    int y = ys[i];
    if (xs[i] == penX_ && y != penY_ && near(penX_) && near(penY_) && near(y)) {
      const bool down = y > penY_;
      while (i + 1 < count && xs[i + 1] == penX_ && near(ys[i + 1]) &&
             (down ? ys[i + 1] >= y : ys[i + 1] <= y))
        y = ys[++i];
    }
    ThinSegment(penX_, penY_, xs[i], y);
    penX_ = xs[i];
    penY_ = y;
  }
}

void GdiCanvas::ThinLine(int x0, int y0, int x1, int y1) {
  BeginDraw();
  ThinSegment(x0, y0, x1, y1);
}

// Bresenham from (x0, y0) towards (x1, y1); the end pixel stays unset, so joined segments set
// every pixel once (an xor polyline erases itself cleanly when drawn twice).
void GdiCanvas::ThinSegment(int x0, int y0, int x1, int y1) {
  const QRgb rgb = RgbOfColor(Pen.Color);
  const auto& pat = Pattern(Pen.Style);
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  const int w = width_, h = height_;
  // Wholly beside the image: nothing to set (the pen pattern still moves on).
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h)) {
    if (!pat.empty()) styleStep_ += static_cast<unsigned>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
    return;
  }
  // Pure vertical and horizontal runs are the common case of bar charts: do them directly.
  if (dx == 0 && pat.empty()) {
    if (x < 0 || x >= w) return;
    int a = y0, b = y1 - sy;  // end pixel excluded
    if (y0 == y1) return;
    if (a > b) std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, h - 1);
    PlotRun(reinterpret_cast<QRgb*>(bits_ + a * bytesPerLine_) + x,
            bytesPerLine_ / qsizetype(sizeof(QRgb)), b - a + 1, rgb);
    return;
  }
  if (dy == 0 && pat.empty()) {
    if (y < 0 || y >= h) return;
    int a = x0, b = x1 - sx;
    if (x0 == x1) return;
    if (a > b) std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, w - 1);
    PlotRun(reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_) + a, 1, b - a + 1, rgb);
    return;
  }
  // A far-off end (a row or column many screens away) is clipped first, so the walk stays short;
  // such lines are only approximately placed, which cannot show on the image.
  const int far = 1 << 16;
  if (std::abs(x0) > far || std::abs(y0) > far || std::abs(x1) > far || std::abs(y1) > far) {
    double bx = x0, by = y0, ex = x1, ey = y1;
    if (!ClipSegment(bx, by, ex, ey, -2.0, -2.0, w + 1.0, h + 1.0)) return;
    const int ix = static_cast<int>(std::lround(bx)), iy = static_cast<int>(std::lround(by));
    const int jx = static_cast<int>(std::lround(ex)), jy = static_cast<int>(std::lround(ey));
    if (ix == jx && iy == jy) return;
    ThinSegment(ix, iy, jx, jy);
    return;
  }
  if (pat.empty() && Pen.Mode == TPenMode::Copy) {
    // The common solid line, pixels set directly.
    const auto uw = static_cast<unsigned>(w), uh = static_cast<unsigned>(h);
    while (!(x == x1 && y == y1)) {
      if (static_cast<unsigned>(x) < uw && static_cast<unsigned>(y) < uh)
        reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_)[x] = rgb;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  while (!(x == x1 && y == y1)) {
    if (PatternOn(pat, styleStep_)) Plot(x, y, rgb);
    ++styleStep_;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Wide pens draw solid with both ends covered, as geometric pens do. Straight runs become
// rectangles of the pen's width; slanted ones go through QPainter with round caps.
void GdiCanvas::WideLine(int x0, int y0, int x1, int y1) {
  const int wd = Pen.Width, lo = wd / 2, hi = wd - 1 - wd / 2;
  const QRgb rgb = RgbOfColor(Pen.Color);
  if (x0 == x1 || y0 == y1) {
    BeginDraw();
    int l = std::min(x0, x1) - lo, r = std::max(x0, x1) + hi;
    int t = std::min(y0, y1) - lo, b = std::max(y0, y1) + hi;
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, img_.width() - 1);
    b = std::min(b, img_.height() - 1);
    for (int yy = t; yy <= b; ++yy)
      for (int xx = l; xx <= r; ++xx) Plot(xx, yy, rgb);
    return;
  }
  EndText();
  QPainter p(&img_);
  p.setRenderHint(QPainter::Antialiasing, false);
  switch (Pen.Mode) {
    case TPenMode::Copy:
      break;
    case TPenMode::Xor:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case TPenMode::Not:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      break;
    case TPenMode::NotXor:
      p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      break;
  }
  QPen pen{QColor(rgb)};
  pen.setWidth(wd);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
}

void GdiCanvas::FillRect(int left, int top, int right, int bottom) {
  if (Brush.Style == TBrushStyle::Clear) return;
  EndText();
  Touch(left, top, right - 1, bottom - 1);
  const QRgb rgb = 0xFF000000u | RgbOfColor(Brush.Color);
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(right, img_.width()), b = std::min(bottom, img_.height());
  if (t >= b || l >= r) return;
  // The pixels reached once: a scan line asked for by row would check the sharing of the image
  // at every row.
  uchar* bits = img_.bits();
  const qsizetype line = img_.bytesPerLine();
  // A colour of four equal bytes (white) is the C library's fill, the fastest there is for rows.
  const bool bytes = ((rgb >> 8) & 0xFFFFFFu) == (rgb & 0xFFFFFFu);
  for (int y = t; y < b; ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits + y * line);
    if (bytes)
      std::memset(row + l, int(rgb & 0xFFu), std::size_t(r - l) * sizeof(QRgb));
    else
      std::fill(row + l, row + r, rgb);
  }
}

void GdiCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  FillRect(left + 1, top + 1, right - 1, bottom - 1);
  if (Pen.Style == TPenStyle::Clear || right - left < 1 || bottom - top < 1) {
    if (Pen.Style == TPenStyle::Clear) FillRect(left, top, right, bottom);
    return;
  }
  const int sx = penX_, sy = penY_;
  const unsigned ss = styleStep_;
  // The outline runs around the covered pixels: the right edge at right - 1, the bottom at
  // bottom - 1; each segment leaves its end pixel to the next, so the ring closes once.
  const int r = right - 1, b = bottom - 1;
  if (r == left || b == top) {
    MoveTo(left, top);
    if (r == left)
      LineTo(left, b + 1);
    else
      LineTo(r + 1, top);
  } else {
    MoveTo(left, top);
    LineTo(r, top);
    LineTo(r, b);
    LineTo(left, b);
    LineTo(left, top);
  }
  penX_ = sx;
  penY_ = sy;
  styleStep_ = ss;
}

void GdiCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return;
  EndText();
  Touch(x, y, x, y);
  reinterpret_cast<QRgb*>(img_.scanLine(y))[x] = 0xFF000000u | RgbOfColor(color);
}

TColor GdiCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return -1;
  EndText();
  return ColorOfRgb(img_.pixel(x, y));
}

const QFont& GdiCanvas::QtFont() const {
  // The font's colour is not part of the Qt font.
  const TFont& f0 = cachedFor_;
  const bool same = f0.Name == Font.Name && f0.Size == Font.Size && f0.Bold == Font.Bold &&
                    f0.Italic == Font.Italic && f0.Underline == Font.Underline &&
                    f0.StrikeOut == Font.StrikeOut;
  if (!qfont_ || !same) {
    QFont f(QString::fromStdString(Font.Name));
    f.setPointSize(std::max(1, Font.Size));
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStrikeOut(Font.StrikeOut);
    f.setStyleStrategy(QFont::NoAntialias);
    qfont_ = f;
    metrics_.reset();
    cachedFor_ = Font;
    fontKey_ = Font.Name + '\x1f' + std::to_string(Font.Size) + (Font.Bold ? "b" : "") +
               (Font.Italic ? "i" : "") + (Font.Underline ? "u" : "") +
               (Font.StrikeOut ? "s" : "") + std::to_string(PixelsPerInchY()) + '\x1f';
  }
  return *qfont_;
}

const QFontMetrics& GdiCanvas::Metrics() const {
  const QFont& f = QtFont();
  if (!metrics_) metrics_.emplace(f, &img_);
  return *metrics_;
}

void GdiCanvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  const QFontMetrics& fm = Metrics();
  // Texts wholly beside the image cost no painter.
  if (x >= img_.width() || y >= img_.height() || y + fm.height() <= 0) return;
  const LaidOutText& laid = LayOut(text, fontKey_, QtFont(), fm);
  if (x + laid.advance <= 0) return;
  // Glyphs may reach a little beyond their advance and cell (italics, accents).
  const int slack = fm.height() / 2 + 2;
  Touch(x - slack, y - slack, x + laid.advance + slack, y + fm.height() + slack);
  if (!text_) {
    text_.emplace(&img_);
    text_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  QPainter& p = *text_;
  if (p.font() != QtFont()) p.setFont(QtFont());
  if (Brush.Style == TBrushStyle::Solid)
    p.fillRect(QRect(x, y, laid.advance, fm.height()), QColor(RgbOfColor(Brush.Color)));
  p.setPen(QColor(RgbOfColor(Font.Color)));
  p.drawStaticText(QPoint(x, y), laid.text);
}

int GdiCanvas::TextWidth(const std::string& text) const {
  const QFontMetrics& fm = Metrics();
  return LayOut(text, fontKey_, QtFont(), fm).advance;
}

int GdiCanvas::TextHeight(const std::string&) const { return Metrics().height(); }

}  // namespace vx
