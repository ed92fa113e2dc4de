// The model code's canvas calls on a pane's drawing surface.
#pragma once

#include "GdiCanvas.h"
#include "VxCanvas.h"

namespace vx {

class TGdiCanvasAdapter : public TVxCanvas {
 public:
  explicit TGdiCanvasAdapter(GdiCanvas& canvas) : c_(canvas) {}

  TVxPenState Pen() const override;
  void SetPen(const TVxPenState& pen) override;
  TVxBrushState Brush() const override;
  void SetBrush(const TVxBrushState& brush) override;
  TVxFontState Font() const override;
  void SetFont(const TVxFontState& font) override;
  int Width() const override { return c_.Width(); }
  int Height() const override { return c_.Height(); }
  int PenX() const override { return c_.PenX(); }
  int PenY() const override { return c_.PenY(); }
  void MoveTo(int x, int y) override { c_.MoveTo(x, y); }
  void LineTo(int x, int y) override { c_.LineTo(x, y); }
  void SetPixel(int x, int y, TVxColor color) override { c_.SetPixel(x, y, color); }
  void FillRect(int l, int t, int r, int b) override { c_.FillRect(l, t, r, b); }
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) const override;
  int TextHeight(const std::string& text) const override;

 private:
  GdiCanvas& c_;
};

}  // namespace vx
