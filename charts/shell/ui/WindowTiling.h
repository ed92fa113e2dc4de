// The arrangement of the workspace windows in the main window's document area: the grid tiling
// ("Tile Vertical"), the platform's horizontal tiling, cascade and the row of minimised windows.
#pragma once

#include <QRect>

namespace vx {

class TVexorMainForm;

class TWindowTiling {
 public:
  explicit TWindowTiling(TVexorMainForm& main) : main_(main) {}

  // The room the grid tiling fills: the main window's client area less its visible side panels,
  // top bar, status bar, tab bar and separator.
  QRect GetWorkArea() const;
  void TileGrid();
  void TileStandard();
  void Cascade();
  void ArrangeIcons();
  // The minimised windows brought in front of those standing normal, as the platform's own
  // document area keeps them; a maximised window in front covers them all the same.
  void KeepIconsInFront();

 private:
  TVexorMainForm& main_;
};

}  // namespace vx
