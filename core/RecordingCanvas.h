// A canvas that draws nothing and keeps a list of what was asked of it, with fixed text metrics
// (a width per character and one height). Layout and drawing rules are checked against it.
#pragma once

#include <string>
#include <vector>

#include "VxCanvas.h"

// Each drawing call appends one Entry with copies of the pen, brush and font in force, so a later
// Set call does not alter what is already recorded. Setting state and moving the pen leave no
// entry.
class TRecordingCanvas : public TVxCanvas {
 public:
  enum class Op { Line, Pixel, Fill, Text };
  struct Entry {
    Op Kind;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // Line: from/to; Fill: left, top, right, bottom
    std::string Text;
    TVxPenState Pen;
    TVxBrushState Brush;
    TVxFontState Font;
    TVxColor Color = 0;  // Pixel
  };

  TRecordingCanvas(int width, int height, int charWidth = 6, int textHeight = 12)
      : width_(width), height_(height), charWidth_(charWidth), textHeight_(textHeight) {}

  // In drawing order; grows until the owner clears it.
  std::vector<Entry> Entries;

  TVxPenState Pen() const override { return pen_; }
  void SetPen(const TVxPenState& p) override { pen_ = p; }
  TVxBrushState Brush() const override { return brush_; }
  void SetBrush(const TVxBrushState& b) override { brush_ = b; }
  TVxFontState Font() const override { return font_; }
  void SetFont(const TVxFontState& f) override { font_ = f; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int PenX() const override { return x_; }
  int PenY() const override { return y_; }
  void MoveTo(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y) override {
    // Positional values: they must stay in the order of Entry's fields, here and in the calls
    // below.
    Entries.push_back({Op::Line, x_, y_, x, y, {}, pen_, brush_, font_, 0});
    x_ = x;
    y_ = y;
  }
  void SetPixel(int x, int y, TVxColor c) override {
    Entries.push_back({Op::Pixel, x, y, x, y, {}, pen_, brush_, font_, c});
  }
  // The edges are kept as given, without clipping or swapping.
  void FillRect(int l, int t, int r, int b) override {
    Entries.push_back({Op::Fill, l, t, r, b, {}, pen_, brush_, font_, 0});
  }
  // Records the box the fixed metrics give: "abc" at 10, 20 with the default sizes ends at 28, 32.
  void TextOut(int x, int y, const std::string& text) override {
    Entries.push_back(
        {Op::Text, x, y, x + TextWidth(text), y + textHeight_, text, pen_, brush_, font_, 0});
  }
  int TextWidth(const std::string& text) const override {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;  // characters, not bytes
    return n * charWidth_;
  }
  int TextHeight(const std::string&) const override { return textHeight_; }

  // Returns copies, so the result stays valid when Entries grows.
  std::vector<Entry> Of(Op kind) const {
    std::vector<Entry> r;
    for (const auto& e : Entries)
      if (e.Kind == kind) r.push_back(e);
    return r;
  }

 private:
  int width_, height_, charWidth_, textHeight_;
  int x_ = 0, y_ = 0;
  TVxPenState pen_;
  TVxBrushState brush_;
  TVxFontState font_;
};
