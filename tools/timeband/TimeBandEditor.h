// The time-band window without its widgets: the market table being edited, the set-up buttons
// (which are enabled and which is down), the reference bar and its pivots, and what is handed to
// the time-study pane. The chart window sets the pane, the swings, itself and the marker's bar,
// then the window shows; while shown it follows the marker.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/Bars.h"
#include "core/chart/TimeBand.h"
#include "tools/timeband/TimeBandTable.h"

namespace vx {

class ITimeBandChartWindow;
class ITimeBandPane;
class TSwingsManager;

class TTimeBandEditor {
 public:
  TTimeBandEditor();
  ~TTimeBandEditor();
  TTimeBandEditor(const TTimeBandEditor&) = delete;
  TTimeBandEditor& operator=(const TTimeBandEditor&) = delete;

  TTimeBandTable Table;
  int CurrentRow = 0;
  int CurrentColumn = 0;
  // The down set-up button; "Bull High" at start.
  std::optional<TBandSetup> Down = TBandSetup::BullHigh;
  std::array<bool, kBandSetups> Enabled{true, true, true, true};
  bool Modified = false;
  // The table's file (the sets folder's "timeband.txt" unless a test gives another).
  std::string Path;
  // The marker moved (the band and the buttons changed): the window shows them again.
  std::function<void()> OnChanged;

  // ---- Set by the chart window before the show ----
  void SetChartBox(ITimeBandPane* pane) { pane_ = pane; }
  void SetSwings(TSwingsManager* swings) { swings_ = swings; }
  // Another window while shown: the marker followed is that window's from now on.
  void SetChartWindow(ITimeBandChartWindow* window);
  // Copies the bar of that number as the reference bar and recomputes.
  void SetBar(int barNumber);
  ITimeBandPane* Pane() const { return pane_; }
  ITimeBandChartWindow* ChartWindow() const { return window_; }
  // The pane or its window goes away: nothing is handed to them any more.
  void ForgetChart();

  // ---- Show and hide ----
  // Reads the file ("Unable to load " and the path when it is there and cannot be read; a
  // missing file is an empty table, as on a new root), removes the empty rows, applies, clears
  // the modified flag and starts following the marker.
  void Show();
  // Stops following the marker.
  void Hide();
  bool Following() const { return listener_ != nullptr; }

  // ---- The reference bar ----
  int ReferenceBarNumber() const { return referenceBar_.Number; }
  double ReferenceDate() const { return referenceBar_.Date; }
  int PivotBarNumber() const { return pivotBar_; }
  bool High() const { return high_; }
  // The pivot before the reference bar and the kind of the one nearest it; the set-up buttons
  // follow (a down button that is disabled hands its down state to its partner); then applies.
  void Recompute();

  // ---- What the pane gets ----
  // The band of the current row and the down set-up.
  TTimeBand Band() const;
  // Switches the pane's band on with Band().
  void Apply();
  bool IsGroupCell(int row, int column) const;

  // ---- The user's commands ----
  void ClickSetup(TBandSetup setup);
  // A click on a cell or an arrow key moved the current cell; applies.
  void SelectCell(int row, int column);
  // A count cell takes a whole number from 0 to 99999 only: anything else is refused with the
  // message naming the cell, and the cell keeps what it held. The market and date take any text.
  std::optional<std::string> EditCell(int row, int column, std::string text);
  // "&New Row": a row above the current one, which becomes current at its column 0.
  void NewRow();
  // The grid appended a row at the end (the down arrow on the last row).
  void AppendRow();
  // "&Delete Row" after ConfirmDelete("this row"); false when not confirmed or no row.
  bool DeleteRow();
  void SortByColumn(int column, bool ascending);
  // "&Save": the empty rows go, the file is written (after a failed read of an existing file
  // only when ConfirmReplace agrees), the band applied, the modified flag cleared. False when
  // nothing was written. The save is made against the file as it is then: the rows added here
  // since the show (or the last save) go in after the row they follow, the rows deleted here go,
  // and the rows another program added or changed meanwhile stay (the table takes them). A row
  // changed or deleted here that another program changed or deleted as well is told and
  // nothing is written.
  bool Save();
  // "&Close" and "Cancel": true when the window may close (unsaved edits: when
  // ConfirmCloseWithoutSaving agrees). Close applies the band, Cancel switches it off.
  bool Close();
  bool Cancel();

 private:
  bool MayClose();
  void Listen();
  ITimeBandPane* pane_ = nullptr;
  TSwingsManager* swings_ = nullptr;
  ITimeBandChartWindow* window_ = nullptr;
  TBar referenceBar_;
  int pivotBar_ = 0;
  double pivotDate_ = 0;
  bool high_ = false;
  std::shared_ptr<void> listener_;  // the marker's listener slot while shown
  // The file was there at the last show but could not be read: a save asks before replacing it.
  bool unreadFile_ = false;
  // The rows as the file held them at the last show or save; none after a failed read.
  std::optional<std::vector<TTimeBandTable::TRow>> read_;
};

}  // namespace vx
