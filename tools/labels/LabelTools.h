// The pivot-label tool, which stamps the caption of the label palette's pressed button (a wave
// number, an arrow, "Buy") at each click and then takes the palette's next button; and the bar
// label tool, which attaches a label with the bar's date, price and changes to each clicked bar.
// Both stay current for further clicks.
#pragma once

#include <optional>
#include <string>

#include "platform/canvas/Canvas.h"
#include "tools/LineTool.h"

namespace vx {

// A label button of the palette: its caption and font make the label.
struct TPivotLabelButton {
  std::string Caption;
  TFont Font;
};

// The palette the pivot-label tool asks for its next button after each label.
class IPivotLabelPalette {
 public:
  virtual ~IPivotLabelPalette() = default;
  // The button pressed now (the next in a wave count, or the same); none when none is down.
  virtual std::optional<TPivotLabelButton> AdvanceLabelButton() = 0;
};

class TPivotLabelsTool : public TLineTool {
 public:
  // Cursor 13; Palette may be nullptr (the button stays).
  TPivotLabelsTool(IToolPane& pane, TPivotLabelButton button, IPivotLabelPalette* palette);
  void MouseMove(int, int, bool) override {}
  TLineToolState FirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint) override { return tsFinished; }

  TPivotLabelButton Button;

 private:
  IPivotLabelPalette* palette_;
};

class TBarLabelsTool : public TLineTool {
 public:
  explicit TBarLabelsTool(IToolPane& pane);  // cursor 31
  // The label joins the chart's one bar-label group in date order (made with the first label),
  // after an undo copy of its own.
  TLineToolState FirstClick(TChartPoint point) override;
};

}  // namespace vx
