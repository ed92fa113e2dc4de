// A canvas that draws nothing and keeps a list of what was asked of it, with fixed text metrics
// (a width per character and one height). Layout and drawing rules are checked against it.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"

namespace vx {

class TRecordingCanvas : public TCanvas {
 public:
  enum class Op { Line, Rect, Pixel, Fill, Text };
  struct Entry {
    Op Kind;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // Line: from/to; Rect, Fill: left, top, right, bottom
    std::string Text;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TColor Color = 0;  // Pixel
  };

  TRecordingCanvas(int width, int height, int charWidth = 6, int textHeight = 12, int dpi = 96)
      : width_(width), height_(height), charWidth_(charWidth), textHeight_(textHeight), dpi_(dpi) {}

  std::vector<Entry> Entries;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int PixelsPerInchX() const override { return dpi_; }
  int PixelsPerInchY() const override { return dpi_; }
  void LineTo(int x, int y) override {
    Add(Op::Line, penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
  }
  void Rectangle(int l, int t, int r, int b) override { Add(Op::Rect, l, t, r, b); }
  void FillRect(int l, int t, int r, int b) override { Add(Op::Fill, l, t, r, b); }
  void SetPixel(int x, int y, TColor c) override { Add(Op::Pixel, x, y, x, y).Color = c; }
  // The colour last set at (x, y) by SetPixel; -1 where none was.
  TColor Pixel(int x, int y) const override {
    for (auto e = Entries.rbegin(); e != Entries.rend(); ++e)
      if (e->Kind == Op::Pixel && e->X1 == x && e->Y1 == y) return e->Color;
    return -1;
  }
  void TextOut(int x, int y, const std::string& text) override {
    Add(Op::Text, x, y, x + TextWidth(text), y + textHeight_).Text = text;
  }
  int TextWidth(const std::string& text) const override {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;  // characters, not bytes
    return n * charWidth_;
  }
  int TextHeight(const std::string&) const override { return textHeight_; }

  std::vector<Entry> Of(Op kind) const {
    std::vector<Entry> r;
    for (const auto& e : Entries)
      if (e.Kind == kind) r.push_back(e);
    return r;
  }

 private:
  Entry& Add(Op kind, int x1, int y1, int x2, int y2) {
    return Entries.emplace_back(Entry{kind, x1, y1, x2, y2, {}, Pen, Brush, Font, 0});
  }

  int width_, height_, charWidth_, textHeight_, dpi_;
};

}  // namespace vx
