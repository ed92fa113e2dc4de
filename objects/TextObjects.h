// Objects that carry text instead of lines: a block of text lines in a chosen font with its
// top-left corner at a chart point, and a pivot label, a short caption centred on a point. A text
// that would run past the plot's right edge (a note by the last bar) is drawn moved left so that
// it ends inside the plot; its point stays where it was placed.
#pragma once

#include <string>
#include <vector>

#include "objects/Line.h"

namespace vx {

class TText : public TLine {
 public:
  using TLine::TLine;
  // The text in Font's colour at the point; the block's size is the one the tool measured.
  static std::unique_ptr<TText> Create(TObjectView* view, const TChartPoint& point,
                                       int32_t textWidth, int32_t textHeight,
                                       const std::vector<std::string>& lines, const TFont& font);

  std::vector<std::string> Lines;
  TFont Font;
  int32_t TextWidth = 0, TextHeight = 0;

  // The lines joined by line breaks.
  std::string LinesText() const;

  void Draw(RenderContext& ctx) override;
  bool UsesVirtualBars() const override { return true; }
  void WriteXmlAttributes(pugi::xml_node element) const override;
  void ReadXmlAttributes(const TObjectAttributes& attributes) override;
  const char* XmlTag() const override { return "text"; }
  void Paint(RenderContext& ctx) override;
  // Inside the block as last drawn: hit with distance 1 whatever the distance so far.
  TLine* HitTest(int x, int y, int& best) override;
  bool CanMoveSelection() const override { return true; }

 private:
  mutable int shift_ = 0;  // how far left of its point the block was last drawn
};

class TPivotLabel : public TLine {
 public:
  using TLine::TLine;
  // The first 8 characters of Text in Font's colour.
  static std::unique_ptr<TPivotLabel> Create(TObjectView* view, const TChartPoint& point,
                                             const std::string& text, const TFont& font);

  TFont Font;
  std::string Caption;

  void Draw(RenderContext& ctx) override;
  bool UsesVirtualBars() const override { return true; }
  void WriteXmlAttributes(pugi::xml_node element) const override;
  void ReadXmlAttributes(const TObjectAttributes& attributes) override;
  const char* XmlTag() const override { return "pivotLabel"; }
  void Paint(RenderContext& ctx) override;
  TLine* HitTest(int x, int y, int& best) override;
  bool CanMoveSelection() const override { return true; }

 private:
  mutable int shift_ = 0;
};

constexpr size_t kPivotCaptionLength = 8;

// The left column of a text Width wide wanted at Left: moved left so that it ends inside the
// plot (never past its left edge).
int FitTextLeft(const RenderContext& ctx, int left, int width);

// Splits text at CR LF, LF or CR.
std::vector<std::string> SplitTextLines(const std::string& text);

}  // namespace vx
