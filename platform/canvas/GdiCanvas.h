// The canvas of the chart panes: the drawing rules of Canvas.h on a QImage in RGB32, pixel by
// pixel where the rules differ from QPainter's (lines without their end pixel, raster modes,
// styled thin pens), through QPainter for wide slanted lines and text.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>
#include <vector>

#include "platform/canvas/Canvas.h"

namespace vx {

inline QRgb RgbOfColor(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline TColor ColorOfRgb(QRgb rgb) { return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16); }

// The rectangles a canvas drew into, so that what was drawn over a picture can be taken back by
// copying those rectangles from the picture again. Many small rectangles fold into their bounding
// rectangle.
class TTouchedRects {
 public:
  void Add(const QRect& r);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<QRect>& Rects() const { return rects_; }

 private:
  static constexpr std::size_t kMaxRects = 32;
  std::vector<QRect> rects_;
};

class GdiCanvas final : public TCanvas {
 public:
  // Draws into image (converted to RGB32 when it is not) whose dots per metre give the pixels per
  // inch of the canvas.
  explicit GdiCanvas(QImage& image);
  ~GdiCanvas() override;

  int Width() const override { return img_.width(); }
  int Height() const override { return img_.height(); }
  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;
  QImage& Image() {
    EndText();
    return img_;
  }
  // Every drawing call from now on adds the rectangle it may have changed to touched (clipped to
  // the image); nullptr stops it.
  void TrackTouched(TTouchedRects* touched) { touched_ = touched; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void PolylineTo(const int* xs, const int* ys, int count) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, TColor color) override;
  TColor Pixel(int x, int y) const override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) const override;
  int TextHeight(const std::string& text) const override;

 private:
  // Takes the image's pixels for the drawing call that follows (one detach check per call); a
  // text painter still open is closed first.
  void BeginDraw();
  // Texts in a row share one painter; any other access to the pixels closes it.
  void EndText() const { text_.reset(); }
  void Plot(int x, int y, QRgb rgb);
  // Count pixels from p on, step pixels apart, in the pen's raster mode.
  void PlotRun(QRgb* p, qsizetype step, int count, QRgb rgb);
  void Touch(int left, int top, int right, int bottom);
  void ThinLine(int x0, int y0, int x1, int y1);
  // ThinLine once the pixels are at hand (BeginDraw).
  void ThinSegment(int x0, int y0, int x1, int y1);
  void WideLine(int x0, int y0, int x1, int y1);
  // The Qt font of Font and its metrics on the image, made again only when Font changed.
  const QFont& QtFont() const;
  const QFontMetrics& Metrics() const;

  QImage& img_;
  TTouchedRects* touched_ = nullptr;
  unsigned styleStep_ = 0;
  uchar* bits_ = nullptr;
  qsizetype bytesPerLine_ = 0;
  int width_ = 0, height_ = 0;
  mutable TFont cachedFor_;
  mutable std::optional<QFont> qfont_;
  mutable std::optional<QFontMetrics> metrics_;
  mutable std::optional<QPainter> text_;
  mutable std::string fontKey_;  // the font and resolution, as the laid-out texts are kept
};

}  // namespace vx
