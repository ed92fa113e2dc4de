// The drawing-tool base: a short-lived object that turns the clicks of the user on one price pane
// into chart objects. The chart window hands it the left-button presses and the mouse moves of
// its pane; the tool counts the clicks it still expects in its state, shows what it builds in the
// pane's drag overlay while the mouse moves (the pane is not painted again), and on its last click
// takes an undo snapshot of the window and hands the finished object to the pane's root group.
// Its last click either waits for a new first click (2) or ends the tool (0).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "objects/ChartPoint.h"
#include "objects/view/CursorNumbers.h"

namespace vx {
class TChartView;
class TLine;
class TLineSet;
class TPaneObjects;
class TVxState;
struct TBarValues;

// What a drawing tool asks of the price pane it draws on and of the chart window holding it.
class IToolPane {
 public:
  virtual ~IToolPane() = default;
  // The pane's objects: the root group, the drag overlay and the view and chart they read.
  virtual vx::TPaneObjects& Objects() = 0;
  // The pane's display state (its mouse mode and calendar days).
  virtual vx::TVxState& State() = 0;
  // The program's cursor of that number over the pane; -1 hides the cursor.
  virtual void SetCursor(int number) = 0;
  // The chart window writes its objects as its next undo copy.
  virtual void SaveUndoSnapshot() = 0;
  // Whether the window shows the pane's price-label column, and laying the panes out again.
  virtual bool ShowsPriceLabels() const = 0;
  virtual void Relayout() = 0;
  // The pane paints its contents again.
  virtual void Repaint() = 0;
  // The price axis marks a price (nullopt: the mark goes); the pane's cross-hair for tools that
  // draw their own marker.
  virtual void ShowPriceCursor(std::optional<float> price) = 0;
  virtual void DrawCrosshair() = 0;
  virtual void HideCrosshair() = 0;
  virtual void MoveCrosshair(int x, int y) = 0;
  // The height of a text on the pane's canvas in the chart's font, in pixels.
  virtual int TextHeight(const std::string& text) const = 0;
  // The program's busy cursor while a long click works; the two calls come in pairs, also when
  // the click fails.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
};

// Clicks still expected: 2 the first, 3 the second, 4 the third; 0 the tool has finished.
using TLineToolState = uint8_t;
enum : uint8_t { tsFinished = 0, tsFirstClick = 2, tsSecondClick = 3, tsThirdClick = 4 };

class TLineTool {
 public:
  // Cursor 5, state 2, the pane's snap weight as tolerance, the pane's root group as owner list.
  explicit TLineTool(IToolPane& pane);
  // Frees what the tool still owns (an unfinished object disappears); the pane's mouse mode goes
  // back to the arrow when it is still the drawing-tool mode.
  virtual ~TLineTool();
  TLineTool(const TLineTool&) = delete;
  TLineTool& operator=(const TLineTool&) = delete;

  // ---- Calls of the chart window ----
  // A left-button press at pixel (x, y) of the pane; the new state.
  TLineToolState MouseDown(int x, int y, bool snapToPivot);

  // ---- Virtual operations, in slot order ----
  virtual void ApplyCursor();
  virtual void UpdatePrompts(const vx::TChartPoint& point);
  // A tool that answers true hides the mouse cursor and drives the pane's cross-hair itself.
  virtual bool DrawsOwnMarker() const { return false; }
  virtual void MouseMove(int x, int y, bool snapToPivot);
  virtual void Reserved() {}
  virtual void KeyPageDown() {}
  virtual TLineToolState FirstClick(vx::TChartPoint point);
  virtual TLineToolState SecondClick(vx::TChartPoint point);
  virtual TLineToolState ThirdClick(vx::TChartPoint point);
  virtual void MoveBeforeFirstClick(vx::TChartPoint point);
  virtual void MoveAfterFirstClick(vx::TChartPoint point);
  virtual void MoveAfterSecondClick(vx::TChartPoint point);
  // Whether a press held and let go away from the first point ends the line as a second click
  // (the chart window hands the release over as that click).
  virtual bool EndsOnDragRelease() const { return false; }
  // The tool is ended by another command while it shows a drawing that waits only for a closing
  // click (the regression channel after its second click): the drawing is kept as that click
  // would keep it. A tool whose drawing is unfinished keeps nothing.
  virtual void KeepFinishedDrawing() {}

  // ---- Fields ----
  vx::TLineSet* OwnerList = nullptr;  // the pane's root group; not owned
  TLineToolState State = tsFirstClick;
  // Shown in blue in the main window's two status panels while the tool is current; an empty
  // prompt leaves its panel alone.
  std::string Prompt1, Prompt2;
  bool GroupDrawn = false;
  // Price snapping in percent of the visible price range (the eraser and the parallel tool use it
  // as a hit distance in pixels).
  int32_t Tolerance = 5;
  int16_t CursorNumber = crLine;
  // The view of the pane: only that pane's window feeds the tool, and closing it ends the tool.
  vx::TChartView* View = nullptr;
  int32_t LineColor = 0;
  bool ReportFlag = false;

  // The object being drawn (nullptr when none) and the group being built.
  vx::TLine* Line() const { return line_; }
  vx::TLineSet* OwnSet() const { return ownSet_.get(); }
  IToolPane& Pane() const { return pane_; }

  // ---- Helpers ----
  const vx::TPaneObjects& Objects() const;
  vx::TPaneObjects& Objects();
  bool IsCalendarDayMode() const;
  bool IsIntraday() const;
  int BarIndexAtDate(double date) const;
  vx::TBarValues BarAtDate(double date) const;
  double LastBarDate() const;  // the date of the chart's last real bar
  // The clicked price moved onto the bar's high, low or close when it lies within the tolerance
  // of it ("Snap to bar" on); date and pixel never change.
  vx::TChartPoint SnapPrice(const vx::TChartPoint& point) const;
  vx::TChartPoint PointAtOpen(vx::TChartPoint point) const;
  vx::TChartPoint PointAtHigh(vx::TChartPoint point) const;
  vx::TChartPoint PointAtLow(vx::TChartPoint point) const;
  vx::TChartPoint PointAtClose(vx::TChartPoint point) const;
  // The point at the bar's high ('H') or low ('L'): beyond either, that one; inside, the nearer
  // (a tie gives the low).
  std::pair<vx::TChartPoint, char> PointAtNearestExtreme(vx::TChartPoint point) const;
  // The chart's price text of a price.
  std::string PriceText(float price) const;
  void SaveUndoSnapshot();
  // Undo snapshot, then the object goes to the owner list (leaving the drag overlay); the object.
  vx::TLine* CommitLine(std::unique_ptr<vx::TLine> object);
  // Frees an object the tool holds: through the own group when there is one.
  void DisposeLine(vx::TLine* object);
  // Default margins, the price-label column laid out again when the owner list's need of it
  // changed, and the pane painted again.
  void RefreshChart();
  // The last-bar rule: the point lies on a future bar.
  bool IsPastLastBar(const vx::TChartPoint& point) const { return point.Date > LastBarDate(); }
  // The same rule refusing a click: the second status panel says why.
  bool RefusesPastLastBar(const vx::TChartPoint& point);
  // The five-pixel rule: the point lies at least five pixels from the anchor line along the
  // line's free axis (projections are computed only then).
  static bool IsFarFromAnchor(const vx::TLine& anchor, const vx::TChartPoint& point);

 protected:
  // The object being drawn, owned by the tool.
  vx::TLine* SetLine(std::unique_ptr<vx::TLine> line);
  // The object being drawn, which another holder owns (the copy tool's clone in the owner list).
  void SetLineRef(vx::TLine* line);
  // Hands over the object being drawn (nullptr when the tool does not own it).
  std::unique_ptr<vx::TLine> TakeLine();
  void ClearLine();
  void SetOwnSet(std::unique_ptr<vx::TLineSet> set);
  std::unique_ptr<vx::TLineSet> TakeOwnSet();
  // The object (a group: each member) shown in the drag overlay or taken out of it, whatever it
  // shows now.
  void ShowXor(vx::TLine* object, bool on);
  // Clicks build their points without pivot snapping (the eraser).
  void DisablePivotSnap() { pivotSnap_ = false; }
  // A tool whose DrawsOwnMarker answers true starts the cross-hair from its constructor.
  void StartOwnMarker();
  // The price axis marks the price; the mark goes with the tool, however the tool ends.
  void ShowPriceCursor(float price);

 private:
  vx::TChartPoint PointAtPixel(int x, int y, bool snap) const;

  IToolPane& pane_;
  vx::TLine* line_ = nullptr;
  std::unique_ptr<vx::TLine> ownedLine_;
  std::unique_ptr<vx::TLineSet> ownSet_;
  bool pivotSnap_ = true;
  bool ownMarker_ = false;
  bool priceCursor_ = false;
};

// The object and the group members leave the drag overlay (nothing for those not in it).
void ForgetXorImage(vx::TLine& object);

// The one current drawing tool, empty when there is none; the main window makes, replaces and
// frees it.
std::unique_ptr<TLineTool>& CurrentLineTool();
// A tool change: the current tool keeps the finished drawing it shows, then goes. (A window that
// closes frees its tool without this.)
void EndCurrentLineTool();

}  // namespace vx
