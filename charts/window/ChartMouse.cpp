/*
 * Decides what a mouse press or a pan move means for a chart and returns it as a value, leaving
 * the caller to carry it out. PaneMouseDownAction depends on its arguments alone. A pan keeps
 * state: Start must come before Move, which measures from the stored point.
 */
#include "charts/window/ChartMouse.h"

#include <cmath>
#include <cstdlib>

#include "core/text/NumberRounding.h"

namespace vx {

TPaneAction PaneMouseDownAction(int mode, TMouseButton button, bool shift, bool hasZoomTool,
                                bool hasDrawingTool) {
  const bool left = button == TMouseButton::Left, right = button == TMouseButton::Right;
  switch (mode) {
    case 0:
      if (right) return TPaneAction::ObjectPopup;
      return shift ? TPaneAction::ClearHitCrosshair : TPaneAction::ClearHit;
    case 1:
      // Comes before the button test, so without a zoom tool any button leaves the mode.
      if (!hasZoomTool) return TPaneAction::ArrowMode;
      return left ? TPaneAction::ZoomClick : right ? TPaneAction::CancelZoom : TPaneAction::None;
    case 2:
      if (right) return TPaneAction::EndTool;
      return left && hasDrawingTool ? TPaneAction::ToolClick : TPaneAction::None;
    case 3:
      return right ? TPaneAction::CrosshairOff : TPaneAction::CrosshairMenu;
    case 4:
      return TPaneAction::PickCompareSwings;
    case 5:
      return TPaneAction::PickTimeBetween;
    case 6:
      return TPaneAction::PickFuturePast;
    case 7:
      return right ? TPaneAction::EndSwingEdit : TPaneAction::EditPivot;
    case 8:
      return TPaneAction::PickSwingToUpdate;
    default:
      return TPaneAction::None;
  }
}

void TPanState::Start(int x, int y, int firstBar, int lastBar) {
  Panning = true;
  StartX = x;
  StartY = y;
  Axis = Undecided;
  FirstBar = firstBar;
  LastBar = lastBar;
}

TPanState::TStep TPanState::Move(int x, int y, double pixelsPerBar, int totalBars) {
  TStep s;
  const int dx = StartX - x, dy = StartY - y;
  if (Axis == Undecided) {
    // A tie goes to Horizontal, even on a first move of no distance.
    Axis = std::abs(dy) > std::abs(dx) ? Vertical : Horizontal;
    s.AxisDecided = true;
  }
  s.Axis = Axis;
  if (Axis == Horizontal) {
    if (pixelsPerBar > 0) {
      // Dragging 27 pixels left at 10 per bar gives n = 3, so bars 100..200 become 103..203.
      // FirstBar and LastBar stay as they were, so rounding does not add up over many moves.
      const int n = static_cast<int>(RoundHalfEven(dx / pixelsPerBar));
      s.First = FirstBar + n;
      s.Last = LastBar + n;
      s.ApplyRange = s.First > 0 && s.Last < totalBars;
    }
  } else {
    s.ShiftDy = dy;
    StartY = y;  // the price scale moves step by step
  }
  return s;
}

}  // namespace vx
