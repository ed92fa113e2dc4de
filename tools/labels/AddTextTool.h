// The text tool: a dotted outline of the text's size follows the mouse over the chart; a click
// places the text there with its font; the next click ends the tool.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "tools/LineTool.h"

namespace vx {

// How wide a line of text is in a font, in pixels, and the pixels per inch the font's points
// are turned into pixels with.
struct TTextMeasure {
  std::function<int(const TFont& font, const std::string& line)> Width;
  int PixelsPerInch = 96;
};

// The widest line, and the height: (Ceil(|size| x ppi / 72) + 2) per line.
struct TTextSize {
  int32_t Width = 0, Height = 0;
};
TTextSize MeasureText(const std::vector<std::string>& lines, const TFont& font,
                      const TTextMeasure& measure);

class TAddTextTool : public TLineTool {
 public:
  // Cursor 12; waits for its click with the outline hidden.
  TAddTextTool(IToolPane& pane, std::vector<std::string> lines, TFont font,
               const TTextMeasure& measure);
  ~TAddTextTool() override;

  // Before the click the outline follows the mouse (a move to the same pixel draws nothing).
  void MouseMove(int x, int y, bool snapToPivot) override;
  TLineToolState FirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint) override { return tsFinished; }

  int32_t LastX = 0, LastY = 0;
  bool OutlineHidden = true;
  int32_t TextWidth = 0, TextHeight = 0;
  std::vector<std::string> Lines;
  TFont Font;

 private:
  void ToggleOutline();
  std::unique_ptr<TLine> outline_;
};

}  // namespace vx
