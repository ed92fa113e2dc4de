// The drawing vocabulary of every chart pane, study, analysis, chart object and axis, free of
// any toolkit: colours, pens, brushes and fonts as plain values, the canvas they draw with, and
// the render context of one paint (which canvas, which plot rectangle, which resolution, print
// or screen). The panes draw on a GdiCanvas (an image); tests hand a TRecordingCanvas.
//
// The rules every drawing is written against: the pen has a position (MoveTo/LineTo) and a line
// leaves its end pixel unset; a rectangle stops one pixel short on the right and bottom; text is
// placed by its top-left corner on an opaque background when the brush is solid and on a clear
// one otherwise; pens draw with a raster mode (copy, xor, not, not-xor). Colours are Windows
// colour integers (0x00BBGGRR); texts are UTF-8.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

using TColor = int32_t;  // 0x00BBGGRR

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clTeal = 0x808000;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clPurple = 0x800080;
constexpr TColor clOlive = 0x008080;

// The numbers are the pen styles of the settings files.
enum class TPenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Clear = 5 };
enum class TPenMode { Copy, Xor, Not, NotXor };
enum class TBrushStyle { Solid, Clear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::Solid;
  TPenMode Mode = TPenMode::Copy;
  bool operator==(const TPen&) const = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
  bool operator==(const TBrush&) const = default;
};

struct TFont {
  std::string Name = "Tahoma";
  int Size = 8;  // points
  TColor Color = clBlack;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool operator==(const TFont&) const = default;
};

// Widths and heights of texts in the current font, in pixels.
class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight(const std::string& text) const = 0;
};

// A drawing surface. Pen, brush and font are plain values the drawing calls read when they
// draw, so a caller sets them directly (canvas.Pen.Color = clRed) and saves them by copy.
class TCanvas : public ITextMetrics {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;

  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  virtual void MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
  }
  // Draws from the pen position to (x, y) without the end pixel; the pen moves there.
  virtual void LineTo(int x, int y) = 0;
  // LineTo each point in turn: xs[i], ys[i] for i below count.
  virtual void PolylineTo(const int* xs, const int* ys, int count) {
    for (int i = 0; i < count; ++i) LineTo(xs[i], ys[i]);
  }
  // Outline in the pen, inside in the brush; covers columns left..right-1 and rows top..bottom-1.
  // The pen position is kept.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // Fills columns left..right-1 and rows top..bottom-1 with the brush (no outline).
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  virtual void SetPixel(int x, int y, TColor color) = 0;
  // The colour at (x, y); -1 outside the surface or where the canvas cannot tell.
  virtual TColor Pixel(int x, int y) const = 0;
  // Text with its top-left corner at (x, y), in the font's colour; the background of the text
  // cell is filled with the brush colour when the brush is solid.
  virtual void TextOut(int x, int y, const std::string& text) = 0;

 protected:
  int penX_ = 0, penY_ = 0;
};

// Where and at which resolution a paint goes: the pane's plot rectangle on the target (the whole
// image on screen, the pane's place on the page when printing) and the target's pixels per inch
// next to the screen's, so pen widths and tick lengths keep their proportions on paper.
struct RenderContext {
  TCanvas* Canvas = nullptr;
  int PlotLeft = 0, PlotTop = 0, PlotWidth = 0, PlotHeight = 0;
  int DpiX = 96, DpiY = 96;
  int ScreenDpiX = 96;
  bool Printing = false;

  int PlotRight() const { return PlotLeft + PlotWidth; }
  int PlotBottom() const { return PlotTop + PlotHeight; }
};

// Clips the segment (x1, y1)-(x2, y2) to the rectangle (Liang-Barsky); false when nothing of it
// lies inside.
inline bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                        double right, double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
    return true;
  };
  if (!edge(-dx, x1 - left) || !edge(dx, right - x1) || !edge(-dy, y1 - top) ||
      !edge(dy, bottom - y1))
    return false;
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

// round(n x target dpi / screen dpi), halves to even.
inline int ScaledPixels(const RenderContext& ctx, int n) {
  if (ctx.ScreenDpiX <= 0) return n;
  return static_cast<int>(std::nearbyint(static_cast<double>(n) * ctx.DpiX / ctx.ScreenDpiX));
}

// Saved pens and brushes, restored in reverse order by the callers that pushed them.
class PenBrushStack {
 public:
  void PushPen(const TCanvas& c) { pens_.push_back(c.Pen); }
  void PopPen(TCanvas& c) {
    if (pens_.empty()) return;
    c.Pen = pens_.back();
    pens_.pop_back();
  }
  void PushBrush(const TCanvas& c) { brushes_.push_back(c.Brush); }
  void PopBrush(TCanvas& c) {
    if (brushes_.empty()) return;
    c.Brush = brushes_.back();
    brushes_.pop_back();
  }
  bool Empty() const { return pens_.empty() && brushes_.empty(); }

 private:
  std::vector<TPen> pens_;
  std::vector<TBrush> brushes_;
};

}  // namespace vx
