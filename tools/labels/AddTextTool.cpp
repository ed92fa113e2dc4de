/*
 * Places a block of text with one click while a dotted outline shows where it would land. The
 * constructor measures the text once, and those sizes serve both the outline and the placed
 * object. MouseMove takes the outline off at its old pixel and draws it at the new one; FirstClick
 * removes it and commits the text. OutlineHidden must match what is on screen, since the same call
 * both draws and erases.
 */
#include "tools/labels/AddTextTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/PaneObjects.h"
#include "objects/TextObjects.h"

namespace vx {

namespace {

// The outline of the text on the pane: a dotted rectangle at pixels, drawn in the pane's
// overlay (a second draw takes it off).
class TTextOutline : public TLine {
 public:
  using TLine::TLine;
  int X = 0, Y = 0, W = 0, H = 0;
  void Draw(RenderContext& ctx) override {
    TCanvas& c = *ctx.Canvas;
    c.MoveTo(X, Y);
    c.LineTo(X + W, Y);
    c.LineTo(X + W, Y + H);
    c.LineTo(X, Y + H);
    c.LineTo(X, Y);
  }
};

}  // namespace

TTextSize MeasureText(const std::vector<std::string>& lines, const TFont& font,
                      const TTextMeasure& measure) {
  TTextSize size;
  for (const std::string& line : lines)
    size.Width = std::max(size.Width, measure.Width ? measure.Width(font, line) : 0);
  // A 12 point font at 96 pixels per inch gives 16, so two lines are (16 + 2) x 2 = 36 pixels
  // high.
  const int lineHeight = static_cast<int>(
      std::ceil(std::abs(font.Size) * static_cast<double>(measure.PixelsPerInch) / 72));
  size.Height = (lineHeight + 2) * static_cast<int32_t>(lines.size());
  return size;
}

TAddTextTool::TAddTextTool(IToolPane& pane, std::vector<std::string> lines, TFont font,
                           const TTextMeasure& measure)
    : TLineTool(pane), Lines(std::move(lines)), Font(std::move(font)) {
  CursorNumber = crText;
  ApplyCursor();
  State = tsFirstClick;
  const TTextSize size = MeasureText(Lines, Font, measure);
  TextWidth = size.Width;
  TextHeight = size.Height;
  auto outline = std::make_unique<TTextOutline>(&Objects());
  outline->PenStyle = 2;
  outline->W = TextWidth;
  outline->H = TextHeight;
  outline_ = std::move(outline);
}

TAddTextTool::~TAddTextTool() = default;

// Erasing works only at the pixel where the outline was drawn, so callers toggle before they
// change LastX and LastY.
void TAddTextTool::ToggleOutline() {
  auto& o = static_cast<TTextOutline&>(*outline_);
  o.X = LastX;
  o.Y = LastY;
  o.DrawXor();
}

void TAddTextTool::MouseMove(int x, int y, bool) {
  // The same-pixel test counts only while the outline is visible; otherwise a first move to 0, 0,
  // the initial position, would draw nothing.
  if (State != tsFirstClick || (!OutlineHidden && x == LastX && y == LastY)) return;
  if (!OutlineHidden) ToggleOutline();
  LastX = x;
  LastY = y;
  ToggleOutline();
  OutlineHidden = false;
}

TLineToolState TAddTextTool::FirstClick(TChartPoint point) {
  if (!OutlineHidden) ToggleOutline();
  OutlineHidden = true;
  CommitLine(TText::Create(&Objects(), point, TextWidth, TextHeight, Lines, Font));
  Pane().Repaint();
  return tsSecondClick;
}

}  // namespace vx
