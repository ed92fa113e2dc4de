// Bar labels: a block of text lines (date, price, changes, counts, swing ratios) at the top or the
// bottom of the price pane with an arrow towards one bar. A bar-label group keeps its labels in
// date order and gives each its changes from the label before it.
#pragma once

#include <string>
#include <vector>

#include "objects/TimeLine.h"
#include "core/services/ToolServices.h"

namespace vx {

class TBarLabel : public TTime {
 public:
  // Its options from the desk settings file.
  explicit TBarLabel(TObjectView* view);
  // Black; label type 7 (at the low) when the bar's high lies above the point's price, else 6
  // (at the high); the bar price is the close with "ShowClose", else the labelled high or low.
  static std::unique_ptr<TBarLabel> CreateAt(TObjectView* view, const TChartPoint& point);
  static std::unique_ptr<TBarLabel> CreateAtHigh(TObjectView* view, const TChartPoint& point);
  static std::unique_ptr<TBarLabel> CreateAtLow(TObjectView* view, const TChartPoint& point);

  int32_t CalendarDays = 0;  // since the previous label of the group
  int32_t TradingDays = 0;   // bars since the previous label
  float PercentChange = 0;
  float BarPrice = 0;
  float NetChange = 0;
  TBarLabelOptions Options;
  int32_t AnchorRow = 0;  // the arrow's base row, set by each drawing on the screen

  // The changes from Previous (none: all zero).
  void ComputeChanges(const TBarLabel* previous);
  // The text lines, top to bottom for a label at the top.
  void LineTexts(std::vector<std::string>& lines) const;

  bool UsesVirtualBars() const override { return true; }
  void WriteXmlAttributes(pugi::xml_node element) const override;
  void ReadXmlAttributes(const TObjectAttributes& attributes) override;
  const char* XmlTag() const override { return "barLabel"; }
  void Paint(RenderContext& ctx) override;
  void DrawLabel(RenderContext& ctx) override;
  TLine* HitTest(int x, int y, int& best) override;
  std::string DetailsText() const override;
};

// Plot pixels that labels always leave to the bars.
constexpr int kMinBarLabelPlotHeight = 20;

}  // namespace vx
