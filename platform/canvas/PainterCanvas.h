// The printer's canvas: the drawing calls of Canvas.h through a QPainter on any paint device (a
// printer, a PDF file), in the device's own pixels, with the clip rectangle printing sets per
// pane. Raster modes other than copy have no meaning on paper and draw as copy.
#pragma once

#include <QFont>
#include <QPainter>
#include <optional>

#include "platform/canvas/Canvas.h"

namespace vx {

// Restricts drawing to a rectangle (columns left..right-1, rows top..bottom-1), or lifts it.
class IPrinterClip {
 public:
  virtual ~IPrinterClip() = default;
  virtual void SetPrinterClip(int left, int top, int right, int bottom) = 0;
  virtual void RemovePrinterClip() = 0;
};

class PainterCanvas final : public TCanvas, public IPrinterClip {
 public:
  // Draws with the painter, which stays active for the canvas's life.
  explicit PainterCanvas(QPainter& painter);

  int Width() const override;
  int Height() const override;
  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;

  void LineTo(int x, int y) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, TColor color) override;
  // A printer cannot be read back.
  TColor Pixel(int, int) const override { return -1; }
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) const override;
  int TextHeight(const std::string& text) const override;

  void SetPrinterClip(int left, int top, int right, int bottom) override;
  void RemovePrinterClip() override;

 private:
  QPen QtPen() const;
  const QFont& QtFont() const;

  QPainter& painter_;
  mutable TFont cachedFor_;
  mutable std::optional<QFont> qfont_;
};

// The Qt font of a canvas font (its colour is the canvas's business), drawn without smoothing.
QFont QtFontOf(const TFont& font);

}  // namespace vx
