/*
 * Connects the hot bar and the marker to one price pane: their questions are answered from the
 * pane's chart, view and display state, and their changes go back to it as drawing. The
 * constructor puts callbacks that capture this object into the pane and the destructor takes them
 * out, so the pane must outlive it. The marker's own number is the source, copied to the pane's
 * MarkerBar before a repaint. Pivot lookups read a fresh list, rely on its ascending order and
 * return 0 for no pivot.
 */
#include "charts/panes/ui/ChartBoxCursors.h"

#include <cstdlib>

#include "charts/panes/ui/VxChartBox.h"

namespace vx {

TChartBoxCursors::TChartBoxCursors(TVxChartBox& box) : box_(box) {
  box_.DrawMarker = [this](RenderContext& ctx) { Marker.Draw(*ctx.Canvas); };
  // A hook that is already set stays. The flag records which case applied, so the destructor
  // clears only a hook installed here.
  if (!box_.HasPrimarySwings) {
    box_.HasPrimarySwings = [this] { return HasPrimarySwings(); };
    ownsSwingsHook_ = true;
  }
  PrimaryPivotBars = [this] { return box_.PrimaryPivotBars(); };
  box_.OnResetMarker = [this] { ResetMarker(); };
}

TChartBoxCursors::~TChartBoxCursors() {
  box_.DrawMarker = nullptr;
  box_.OnResetMarker = nullptr;
  if (ownsSwingsHook_) box_.HasPrimarySwings = nullptr;
}

void TChartBoxCursors::ResetMarker() {
  const int last = LastPrimaryPivotBar();
  if (last >= 1)
    Marker.PlaceAtPivot(last);
  else
    Marker.Clear();
  // The pane's copy is updated before the listeners are told, so a listener that reads MarkerBar
  // finds the new bar.
  box_.MarkerBar = Marker.Number;
  Marker.TellListeners();
}

bool TChartBoxCursors::HasChart() const { return box_.Chart != nullptr; }
int TChartBoxCursors::TotalBarCount() const { return box_.Chart ? box_.Chart->TotalBarCount() : 0; }

int TChartBoxCursors::RealBarCount() const { return box_.Chart ? box_.Chart->RealBarCount() : 0; }

TBar TChartBoxCursors::GetBar(int n) const { return box_.BarOf(n); }

int TChartBoxCursors::IndexOfDate(double date) const {
  return box_.Chart ? box_.Chart->IndexOfDate(date) : 0;
}
bool TChartBoxCursors::BarsShown() const { return box_.State.BarsShown(); }
bool TChartBoxCursors::IsMarkerShown() const { return box_.State.IsMarkerShown(); }
void TChartBoxCursors::ShowMarker() { box_.State.ShowMarker(); }
void TChartBoxCursors::HideMarker() { box_.State.HideMarker(); }
bool TChartBoxCursors::HasSwingsSetting() const { return box_.State.HasSwingsSetting(); }
bool TChartBoxCursors::HasPrimarySwings() const { return !Pivots().empty(); }

int TChartBoxCursors::FirstPrimaryPivotBar() const {
  const auto p = Pivots();
  return p.empty() ? 0 : p.front();
}

int TChartBoxCursors::LastPrimaryPivotBar() const {
  const auto p = Pivots();
  return p.empty() ? 0 : p.back();
}

// The last match in ascending order wins, and the test is strict: with pivots 5, 12 and 20, bar 12
// gives 5, and PrimaryPivotBarAfter gives 20.
int TChartBoxCursors::PrimaryPivotBarBefore(int bar) const {
  int r = 0;
  for (int p : Pivots())
    if (p < bar) r = p;
  return r;
}

int TChartBoxCursors::PrimaryPivotBarAfter(int bar) const {
  for (int p : Pivots())
    if (p > bar) return p;
  return 0;
}

int TChartBoxCursors::NearestPrimaryPivotBar(int bar) const {
  int best = 0;
  // A best of 0 means none taken yet. The strict comparison keeps the earlier pivot on a tie: with
  // pivots 10 and 20, bar 15 gives 10.
  for (int p : Pivots())
    if (best == 0 || std::abs(p - bar) < std::abs(best - bar)) best = p;
  return best;
}

int TChartBoxCursors::BarAtColumn(int column, int row) const {
  return box_.Chart ? box_.View.BarAtColumn(column, row, ' ').Number : 0;
}

int TChartBoxCursors::FirstVisibleBar() const { return box_.View.FirstBar; }
int TChartBoxCursors::LastVisibleBar() const { return box_.View.LastBar; }
void TChartBoxCursors::ScrollTo(int firstBar) { box_.View.ScrollTo(firstBar); }
void TChartBoxCursors::Repaint() {
  box_.MarkerBar = Marker.Number;  // Home and End place the marker without drawing it
  box_.Refresh();
}
double TChartBoxCursors::ValueSpan() const { return box_.View.ValueSpan; }
int TChartBoxCursors::DateToColumn(double date) const { return box_.View.DateToColumn(date); }
int TChartBoxCursors::PaneHeight() const { return box_.height(); }

// The hot bar goes straight to DrawHotBar with the new number alone, where a marker change
// refreshes the pane.
void TChartBoxCursors::HotBarChanged(int, int newBar) { box_.DrawHotBar(newBar); }

void TChartBoxCursors::MarkerChanged() {
  box_.MarkerBar = Marker.Number;
  box_.Refresh();
}

}  // namespace vx
