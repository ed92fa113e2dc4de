#include "GdiCanvasAdapter.h"

namespace vx {

TVxPenState TGdiCanvasAdapter::Pen() const {
  return {c_.Pen.Color, c_.Pen.Width, static_cast<TVxPenStyle>(static_cast<int>(c_.Pen.Style)),
          static_cast<TVxPenMode>(static_cast<int>(c_.Pen.Mode))};
}

void TGdiCanvasAdapter::SetPen(const TVxPenState& p) {
  c_.Pen.Color = p.Color;
  c_.Pen.Width = p.Width;
  c_.Pen.Style = static_cast<TPenStyle>(static_cast<int>(p.Style));
  c_.Pen.Mode = static_cast<TPenMode>(static_cast<int>(p.Mode));
}

TVxBrushState TGdiCanvasAdapter::Brush() const {
  return {c_.Brush.Color,
          c_.Brush.Style == TBrushStyle::Solid ? TVxBrushStyle::Solid : TVxBrushStyle::Clear};
}

void TGdiCanvasAdapter::SetBrush(const TVxBrushState& b) {
  c_.Brush.Color = b.Color;
  c_.Brush.Style = b.Style == TVxBrushStyle::Solid ? TBrushStyle::Solid : TBrushStyle::Clear;
}

TVxFontState TGdiCanvasAdapter::Font() const {
  return {c_.Font.Name.toStdString(), c_.Font.Size, c_.Font.Color};
}

void TGdiCanvasAdapter::SetFont(const TVxFontState& f) {
  c_.Font.Name = QString::fromStdString(f.Name);
  c_.Font.Size = f.Size;
  c_.Font.Color = f.Color;
}

void TGdiCanvasAdapter::TextOut(int x, int y, const std::string& text) {
  c_.TextOut(x, y, QString::fromStdString(text));
}

int TGdiCanvasAdapter::TextWidth(const std::string& text) const {
  return c_.TextWidth(QString::fromStdString(text));
}

int TGdiCanvasAdapter::TextHeight(const std::string& text) const {
  return c_.TextHeight(QString::fromStdString(text));
}

}  // namespace vx
