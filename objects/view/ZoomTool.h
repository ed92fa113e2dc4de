// The rubber-band zoom: a first click picks a bar, a drag shows the band, a second click zooms
// the view to the bars between the two clicks. The band is overlay state the pane draws over its
// picture; BandChanged asks the pane to show the new band.
#pragma once

#include <functional>

namespace vx {

class TChartView;

class TZoomTool {
 public:
  explicit TZoomTool(TChartView& view) : View(view) {}

  // Returns the new stage: 2 after the first click, 0 when finished.
  int Click(int column, int row);
  void MouseMove(int column, int row);

  bool BandShown() const { return bandShown_; }

  TChartView& View;
  int Stage = 1;
  int FirstBar = 0, LastBar = 0;
  int AnchorColumn = 0, TopRow = 0, CurrentColumn = 0, BottomRow = 0;
  std::function<void()> BandChanged;

 private:
  void UpdateBandRows();
  void DrawBand();
  bool bandShown_ = false;
};

}  // namespace vx
