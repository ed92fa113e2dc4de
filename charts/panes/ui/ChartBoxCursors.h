// The hot bar and the marker of one price pane: their view of the pane (chart, view, display
// state, primary pivots) and their drawing through the pane's overlay and paint steps.
#pragma once

#include <functional>
#include <vector>

#include "charts/panes/ChartCursors.h"

namespace vx {

class TVxChartBox;

class TChartBoxCursors : public ICursorHost {
 public:
  // Installs the marker's paint step in the pane.
  explicit TChartBoxCursors(TVxChartBox& box);
  ~TChartBoxCursors() override;

  THotBar HotBar{*this};
  TMarkee Marker{*this};
  // Bar numbers of the primary pivots in bar order (the pane's swings manager unless replaced).
  std::function<std::vector<int>()> PrimaryPivotBars;

  // Primary swings were loaded, replaced or cleared (or a chart box element read): the marker
  // goes to the last primary pivot, or holds no bar where there is none, and its listeners
  // hear of it.
  void ResetMarker();

  bool HasChart() const override;
  int TotalBarCount() const override;
  int RealBarCount() const override;
  TBar GetBar(int n) const override;
  int IndexOfDate(double date) const override;
  bool BarsShown() const override;
  bool IsMarkerShown() const override;
  void ShowMarker() override;
  void HideMarker() override;
  bool HasSwingsSetting() const override;
  bool HasPrimarySwings() const override;
  int FirstPrimaryPivotBar() const override;
  int LastPrimaryPivotBar() const override;
  int PrimaryPivotBarBefore(int bar) const override;
  int PrimaryPivotBarAfter(int bar) const override;
  int NearestPrimaryPivotBar(int bar) const override;
  int BarAtColumn(int column, int row) const override;
  int FirstVisibleBar() const override;
  int LastVisibleBar() const override;
  void ScrollTo(int firstBar) override;
  void Repaint() override;
  double ValueSpan() const override;
  int DateToColumn(double date) const override;
  int PaneHeight() const override;
  void HotBarChanged(int oldBar, int newBar) override;
  void MarkerChanged() override;

 private:
  std::vector<int> Pivots() const {
    return PrimaryPivotBars ? PrimaryPivotBars() : std::vector<int>{};
  }
  TVxChartBox& box_;
  bool ownsSwingsHook_ = false;
};

}  // namespace vx
