// The two cursors of the price pane: the hot bar (the bar under the mouse, drawn in fuchsia) and
// the marker (a dotted vertical line the keyboard moves from pivot to pivot or bar by bar, whose
// moves windows that follow the chart listen to). Both hold a copy of the bar they mark. They do
// not draw on the screen themselves: they tell the pane what changed and the pane recomposes its
// overlays, drawing the marker line with TMarkee::Draw.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/chart/Bars.h"
#include "platform/canvas/Canvas.h"

namespace vx {

// What the cursors read and ask of their price pane, its chart, view, display state and swings.
class ICursorHost {
 public:
  virtual ~ICursorHost() = default;
  virtual bool HasChart() const = 0;
  virtual int TotalBarCount() const = 0;  // future bars included
  virtual int RealBarCount() const = 0;
  virtual TBar GetBar(int n) const = 0;
  virtual int IndexOfDate(double date) const = 0;

  virtual bool BarsShown() const = 0;
  virtual bool IsMarkerShown() const = 0;
  virtual void ShowMarker() = 0;
  virtual void HideMarker() = 0;
  virtual bool HasSwingsSetting() const = 0;

  // Primary pivots as bar numbers; 0 when there is none.
  virtual bool HasPrimarySwings() const = 0;
  virtual int FirstPrimaryPivotBar() const = 0;
  virtual int LastPrimaryPivotBar() const = 0;
  virtual int PrimaryPivotBarBefore(int bar) const = 0;
  virtual int PrimaryPivotBarAfter(int bar) const = 0;
  virtual int NearestPrimaryPivotBar(int bar) const = 0;

  // The bar drawn at a pixel (0 when none).
  virtual int BarAtColumn(int column, int row) const = 0;
  virtual int FirstVisibleBar() const = 0;
  virtual int LastVisibleBar() const = 0;
  virtual void ScrollTo(int firstBar) = 0;
  virtual void Repaint() = 0;
  virtual double ValueSpan() const = 0;
  virtual int DateToColumn(double date) const = 0;
  virtual int PaneHeight() const = 0;

  // Overlay changes: the old hot bar returns to its colours and the new one is drawn in fuchsia;
  // the marker line was drawn or erased.
  virtual void HotBarChanged(int /*oldBar*/, int /*newBar*/) {}
  virtual void MarkerChanged() {}
};

// Both cursors are bars: a copy of the bar they mark (number 0: no bar yet).
class THotBar : public TBar {
 public:
  explicit THotBar(ICursorHost& box) : ChartBox(box) {}
  ICursorHost& ChartBox;

  void SetBar(const TBar* bar) {
    if (bar) static_cast<TBar&>(*this) = *bar;
  }
  // Follows the mouse: the bar at the column (snapped to the nearest primary pivot when asked);
  // a column without a bar leaves the hot bar where it was.
  void MoveTo(int column, int row, bool snapToPivot);
};

// Keys the marker answers; the window maps its toolkit's key codes onto them.
enum class TMarkerKey { M, End, Home, Left, Right, Other };

class TMarkeeListener;

class TMarkee : public TBar {
 public:
  static constexpr int kListenerSlots = 15;
  using TListener = std::function<void(int barNumber)>;

  explicit TMarkee(ICursorHost& box);
  ~TMarkee();
  TMarkee(const TMarkee&) = delete;
  TMarkee& operator=(const TMarkee&) = delete;

  ICursorHost& ChartBox;

  bool IsShown() const { return ChartBox.IsMarkerShown(); }
  int BarIndex() const { return ChartBox.IndexOfDate(Date); }
  // The dotted maroon not-xor line at the marker's date column, 10 pixels short of both edges.
  void DrawLine(TCanvas& canvas) const;
  void Draw(TCanvas& canvas) const {
    if (IsShown()) DrawLine(canvas);
  }
  void DrawOnScreen() { ChartBox.MarkerChanged(); }
  void EraseOnScreen() { ChartBox.MarkerChanged(); }

  // When shown: moves to the bar and tells every listener, in slot order.
  void MoveToBar(const TBar* bar);
  void MoveToPivot(int pivotBar);
  // Takes the pivot's bar without drawing or telling the listeners.
  void PlaceAtPivot(int pivotBar);
  // Lets go of its bar (number 0): with no primary pivot to stand on, nothing that projects
  // from the marker may take the first bar of the chart for one.
  void Clear() { static_cast<TBar&>(*this) = TBar{}; }
  // Tells every listener, in slot order, the bar it stands on, shown or not: the primary swings
  // it steps over were loaded, replaced or cleared, and what a listener read of them at the
  // marker may have changed even where the bar did not.
  void TellListeners();
  void Hide();
  void Show();

  // The first free slot 1..15, or -1 when all are used.
  int AddListener(TListener listener);
  void RemoveListener(int slot);
  // A listener that leaves its slot when the returned object goes away.
  TMarkeeListener Listen(TListener listener);
  int ListenerCount() const;

  void HandleKey(TMarkerKey key, bool ctrl);

 private:
  struct Slots {
    TListener Items[kListenerSlots];
    // Bumped whenever a slot is filled, so a token only ever empties the registration it made.
    unsigned Generation[kListenerSlots] = {};
  };
  friend class TMarkeeListener;
  std::shared_ptr<Slots> slots_;
};

// Owns one listener slot of a marker; the slot is freed when this goes away (or on Reset), also
// after the marker itself is gone.
class TMarkeeListener {
 public:
  TMarkeeListener() = default;
  TMarkeeListener(TMarkeeListener&& o) noexcept
      : slots_(std::move(o.slots_)), slot_(o.slot_), generation_(o.generation_) {
    o.slot_ = -1;
  }
  TMarkeeListener& operator=(TMarkeeListener&& o) noexcept;
  ~TMarkeeListener() { Reset(); }
  int Slot() const { return slot_; }
  void Reset();

 private:
  friend class TMarkee;
  TMarkeeListener(std::weak_ptr<TMarkee::Slots> table, int slot, unsigned generation)
      : slots_(std::move(table)), slot_(slot), generation_(generation) {}
  std::weak_ptr<TMarkee::Slots> slots_;
  int slot_ = -1;
  unsigned generation_ = 0;
};

}  // namespace vx
