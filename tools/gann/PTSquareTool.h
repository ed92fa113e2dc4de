// The price-time square and the box: two corners make a rectangle whose horizontal, vertical and
// angle lines divide it at the ticked ratios, optionally mirrored to the right ("Reflect") and
// repeated over the visible chart ("Repeat": tiles no bar touches are left out). The box tool
// draws the plain red rectangle. The size comes from the mouse, from the options (price and time
// given: one click) or from a price per bar. A cross-hair stands in for the cursor.
#pragma once

#include "core/settings/Vxdesk.h"
#include "tools/LineTool.h"

namespace vx {

class TPTSqrLineSet;

// Tiles one second click builds at most.
constexpr int kMaxSquareTiles = 10000;

class TPTSquareTool : public TLineTool {
 public:
  // Cursor 36 for the box (the "Draw Box" button), 3 for the square.
  TPTSquareTool(IToolPane& pane, bool box);

  bool DrawsOwnMarker() const override { return true; }
  void MoveBeforeFirstClick(TChartPoint point) override;
  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;

  TRatioList Options;  // [PTSquareOptions]
  bool BoxFlag = false;
  bool SnapFlag = false;
  int32_t RowCount = 12;
  // The squares the last second click added to the chart.
  int32_t SquaresBuilt = 0;

 private:
  struct TLists;
  TChartPoint Snapped(const TChartPoint& point) const;
  // The point's price set by the price-per-bar rule (its date stays).
  TChartPoint PricePerBarPoint(TChartPoint point) const;
  TLineToolState Finish(TChartPoint corner, bool snap);
  void BuildSquare(const TChartPoint& a, const TChartPoint& b, bool rangeTest, const TLists& lists);
  bool AddSquare(const TChartPoint& a, const TChartPoint& b, bool rangeTest, const TLists& lists);
  void Tile(const TChartPoint& a, const TChartPoint& b, const TLists& lists);
  bool Reflects() const;
  // The date Step bars (or days) after Date.
  double Shifted(double date, double step) const;
};

}  // namespace vx
