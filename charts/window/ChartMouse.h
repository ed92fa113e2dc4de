// How a chart window answers the mouse on its price pane and axes, without the window: what a
// button press does in each mouse mode, the double-click pan (its axis decided once, the bars
// moved by whole bars measured from the start, the price scale moved step by step) and the axis
// drags.
#pragma once

#include <cstdint>

namespace vx {

enum class TMouseButton { Left, Right, Middle };

enum class TPaneAction {
  None,
  ArrowMode,           // zoom mode without a zoom tool: back to the arrow, nothing else
  ClearHit,            // arrow: forget the hit object
  ClearHitCrosshair,   // arrow with Shift: forget it, then the cross-hair command
  ObjectPopup,         // arrow, right: the object's menu (with Shift and no object: cross-hair)
  ZoomClick,           // the zoom tool takes the click
  CancelZoom,
  ToolClick,           // the current drawing tool takes the click
  EndTool,             // the main window ends the tool
  CrosshairMenu,       // the cross-hair's menu at the pointer
  CrosshairOff,        // cross-hair off, then the main window ends its tool
  PickCompareSwings,   // the hot bar to the compare-two-swings window
  PickTimeBetween,     // ... to the time-between-dates window
  PickFuturePast,      // ... to the future-and-past-dates window
  PickSwingToUpdate,   // ... to the swing-update window
  EditPivot,           // the pivot at the hot bar to the pointer's price
  EndSwingEdit,
};

// The press of a button in a mouse mode (0 arrow ... 8 select a swing to update).
TPaneAction PaneMouseDownAction(int mode, TMouseButton button, bool shift, bool hasZoomTool,
                                bool hasDrawingTool);

// A double-click drag of the chart.
class TPanState {
 public:
  enum TAxis : uint8_t { Undecided = 0, Horizontal = 1, Vertical = 2 };

  struct TStep {
    bool AxisDecided = false;  // this move decided the axis (the cursor changes)
    TAxis Axis = Undecided;
    bool ApplyRange = false;  // horizontal: show First..Last
    int First = 0, Last = 0;
    int ShiftDy = 0;  // vertical: move the price scale by this many pixels
  };

  void Start(int x, int y, int firstBar, int lastBar);
  // A pointer move while panning; totalBars counts the future bars too.
  TStep Move(int x, int y, double pixelsPerBar, int totalBars);
  void End() { Panning = false; }

  bool Panning = false;
  int StartX = 0, StartY = 0;
  TAxis Axis = Undecided;
  int FirstBar = 0, LastBar = 0;
};

// A drawing tool's press that was dragged: the press that took a line's first point, held and
// let go five pixels or more away from it, ends the line as a second click would, as users of
// other charting programs expect. A release closer to the press leaves the line to the next
// click.
class TToolDrag {
 public:
  // A left press the tool took; firstPoint: the press began a line (its state went from the
  // first to the second click) and the tool ends lines on a release.
  void Press(int x, int y, bool firstPoint) {
    Armed = firstPoint;
    X = x;
    Y = y;
  }
  // The left button let go at (x, y): whether that ends the line. Disarms either way.
  bool Release(int x, int y) {
    const bool ends = Armed && (x - X >= kMinDrag || X - x >= kMinDrag || y - Y >= kMinDrag ||
                                Y - y >= kMinDrag);
    Armed = false;
    return ends;
  }

  static constexpr int kMinDrag = 5;
  bool Armed = false;
  int X = 0, Y = 0;
};

// Drags on the axes: the price axis narrows the margins when the pointer moves up and widens them
// otherwise; the time axis shows two bars more on the left when it moves right and two fewer
// otherwise.
enum class TAxisDrag { NarrowMargins, WidenMargins, ExtendLeft2, ShrinkLeft2 };
inline TAxisDrag PriceAxisDrag(int lastRow, int row) {
  return row < lastRow ? TAxisDrag::NarrowMargins : TAxisDrag::WidenMargins;
}
inline TAxisDrag TimeAxisDrag(int lastColumn, int column) {
  return column > lastColumn ? TAxisDrag::ExtendLeft2 : TAxisDrag::ShrinkLeft2;
}

}  // namespace vx
