// The Andrews pitchfork: a median line from a first pivot through the midpoint of two later
// points, parallels through those points, dotted lines at the ticked ratios between them, and
// further channels of the same width outside (each its centre line with its ratio lines, then
// its outer boundary). With "AutoSchiff" the median starts halfway between the first two points'
// prices.
#pragma once

#include <memory>

#include "tools/LineTool.h"

namespace vx {

class TAndrewsOptions;
class TTrend;

class TAndrewsTool : public TLineTool {
 public:
  // Cursor 4; every click snaps to the bar's high, low or close (tolerance 500 percent of the
  // visible range); the line colour and the extend switch of [AndrewsOptions].
  explicit TAndrewsTool(IToolPane& pane);
  ~TAndrewsTool() override;

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterSecondClick(TChartPoint point) override;
  TLineToolState ThirdClick(TChartPoint point) override;

  bool ExtendFlag = false;
  // The parallels through the second and the third click (from the second click on).
  TTrend* SecondLine() const { return second_.get(); }
  TTrend* ThirdLine() const { return third_.get(); }

 private:
  // The median from P0 through the midpoint of P1 and P2, ended on a whole bar, and the two
  // parallels through P1 and P2.
  void UpdateMedian(const TChartPoint& p2);
  std::unique_ptr<TLineSet> BuildGroup();

  std::unique_ptr<TTrend> second_, third_;
  TChartPoint p1_, p2_;
};

// The point at fraction X of the way from A to B, on a whole bar: the price moves along a line
// of Slope (price per bar) from where the fraction falls between bars to that bar.
TChartPoint FractionPoint(const TObjectView& view, const TChartPoint& a, const TChartPoint& b,
                          float x, double slope);

}  // namespace vx
