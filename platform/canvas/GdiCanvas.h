// A drawing surface with the rules every chart pane is written against: the pen has a position
// (MoveTo/LineTo) and a line leaves its end pixel unset; a rectangle stops one pixel short on the
// right and bottom; text is placed by its top-left corner on an opaque background when the brush
// is solid and on a clear one otherwise; pens draw with a raster mode (copy, xor, not, not-xor).
// Colours are Windows colour integers (0x00BBGGRR). The surface is a QImage in RGB32.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

namespace vx {

using TColor = int;  // 0x00BBGGRR

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clGray = 0x808080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clYellow = 0x00FFFF;

inline QRgb RgbOfColor(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline TColor ColorOfRgb(QRgb rgb) { return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16); }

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

struct TFontSpec {
  QString Name = QStringLiteral("Tahoma");
  int Size = 8;  // points
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  TColor Color = clBlack;
};

class GdiCanvas {
 public:
  // Draws into image (converted to RGB32 when it is not) whose dots per metre give the pixels per
  // inch of the canvas.
  explicit GdiCanvas(QImage& image);

  TPen Pen;
  TBrush Brush;
  TFontSpec Font;

  int Width() const { return img_.width(); }
  int Height() const { return img_.height(); }
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  QImage& Image() { return img_; }

  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y) without the end pixel; the pen moves there.
  void LineTo(int x, int y);
  // Outline in the pen, inside in the brush; covers columns left..right-1 and rows top..bottom-1.
  void Rectangle(int left, int top, int right, int bottom);
  // Fills columns left..right-1 and rows top..bottom-1 with the brush (no outline).
  void FillRect(int left, int top, int right, int bottom);
  void SetPixel(int x, int y, TColor color);
  TColor Pixel(int x, int y) const;

  // Text with its top-left corner at (x, y), in the font's colour; the background of the text
  // cell is filled with the brush colour when the brush is solid.
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;

 private:
  void Plot(int x, int y, QRgb rgb);
  void ThinLine(int x0, int y0, int x1, int y1);
  void WideLine(int x0, int y0, int x1, int y1);
  QFont QtFont() const;

  QImage& img_;
  int penX_ = 0, penY_ = 0;
  unsigned styleStep_ = 0;
};

// Where and at which resolution a paint goes: the pane's plot rectangle on the target (the whole
// image on screen, the pane's place on the page when printing) and the target's pixels per inch
// next to the screen's, so pen widths and tick lengths keep their proportions on paper.
struct RenderContext {
  GdiCanvas* Canvas = nullptr;
  int PlotLeft = 0, PlotTop = 0, PlotWidth = 0, PlotHeight = 0;
  int DpiX = 96, DpiY = 96;
  int ScreenDpiX = 96;
  bool Printing = false;
};

// round(n x target dpi / screen dpi), halves to even.
int ScaledPixels(const RenderContext& ctx, int n);

// Saved pens and brushes, restored in reverse order by the callers that pushed them.
class PenBrushStack {
 public:
  void PushPen(const GdiCanvas& c) { pens_.push_back(c.Pen); }
  void PopPen(GdiCanvas& c);
  void PushBrush(const GdiCanvas& c) { brushes_.push_back(c.Brush); }
  void PopBrush(GdiCanvas& c);
  bool Empty() const { return pens_.empty() && brushes_.empty(); }

 private:
  std::vector<TPen> pens_;
  std::vector<TBrush> brushes_;
};

}  // namespace vx
