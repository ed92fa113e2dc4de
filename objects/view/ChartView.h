// The visible window of one price pane: which bars are shown, the margins above and below them,
// the price scale that follows (linear and log) and the x origin and span that place bars on
// columns. Every conversion between bars, dates, x values, columns, prices and rows goes through
// it, and so do the commands that scroll and zoom.
#pragma once

#include <utility>

#include <optional>
#include <string>

#include "objects/view/ChartBars.h"
#include "objects/view/ScaleInterface.h"

namespace vx {

// What the view needs from its price pane.
class IChartViewHost {
 public:
  virtual ~IChartViewHost() = default;
  virtual const IChartBars* Bars() const = 0;  // nullptr without a chart
  virtual const TScaleInterface& Scale() const = 0;
  // The one predicate that decides calendar against trading days for every conversion.
  virtual bool IsCalendarDays() const = 0;
  virtual void VisiblePriceRange(int first, int last, float& high, float& low) = 0;
  virtual int HotBarNumber() const { return 0; }  // 0: no hot bar
  virtual void SetHotBarNumber(int) {}
  virtual int MarkerBarNumber() const { return 0; }
  virtual void SetZoomed(bool) {}
  virtual void Beep() {}
};

class TChartView {
 public:
  explicit TChartView(IChartViewHost& host) : host_(host) {}

  // Scale fields (prices single as the bars carry them; x values double so one-minute bars keep
  // their own columns in calendar mode).
  float TopValue = 0, ValueSpan = 0, LogTopValue = 0, LogValueSpan = 0;
  int TopMargin = 7, BottomMargin = 4;
  int DefaultTopMargin = 6, DefaultBottomMargin = 3;
  double XOrigin = 0, XSpan = 0;
  int FirstBar = 0, LastBar = 0;
  int SavedFirstBar = 0, SavedLastBar = 0;
  // The width anchor: the range last chosen and the plot width it was chosen at (0: a range
  // shown whole at every width, as a workspace names it).
  bool AnchorSet = false;
  int AnchorWidth = 0, AnchorFirstBar = 0, AnchorLastBar = 0;

  // Conversions.
  double FirstVisibleDate() const;
  double LastVisibleDate() const;
  double DateOfBar(int n) const;
  int BarOfDate(double d) const;
  double XOfBar(int n) const;
  // XOfBar of bars First..Last into Out, in that order.
  void XOfBars(int first, int last, double* out) const;
  double XOfDate(double d) const;
  int ColumnOfBar(int n) const;
  double ColumnFOfBar(int n) const;
  int ColumnOfX(double x) const;
  int DateToColumn(double d) const;
  double DateToColumnF(double d) const;
  double ColumnToX(int c) const;
  double DateOfColumn(int c) const;
  // The bar drawn at column c; kind 'H', 'L', 'C' or ' ' picks among bars narrower than a pixel.
  TBarValues BarAtColumn(int c, int row, char kind) const;
  double PixelsPerBar() const;
  int PriceToRow(double p) const;
  double PriceToRowF(double p) const;
  float RowToPrice(int r) const;
  int VisibleRealBarCount() const;
  std::string VisibleBarsText() const;

  // Range, scroll and margins.
  void SetRange(int first, int last);
  void ScrollTo(int first);
  void ScrollBack(int n);
  void ScrollForward(int n);
  // A page: the visible real bars less 1, and at least one bar, so a view showing no real bar
  // (or one) still moves the way asked instead of the other way or not at all.
  void ScrollPage(bool back);
  // Moves the range last chosen, at its own width, to end at the last real bar (unless that bar
  // is in it already), and shows it at the plot's width: a window narrowed behind a maximised one
  // comes back showing what it would show had it stood in front.
  void ScrollToEnd();
  void CycleRange();
  void ZoomIn();
  void ZoomOut();
  void ZoomTo(int first, int last);
  void Unzoom();
  void ExtendLeft(int n);
  void ShrinkLeft(int n);
  void ExtendLeft1() { ExtendLeft(1); }
  void ShrinkLeft1() { ShrinkLeft(1); }
  void ExtendLeft2() { ExtendLeft(2); }
  void ShrinkLeft2() { ShrinkLeft(2); }
  void ExtendLeft10() { ExtendLeft(10); }
  void ShrinkLeft10() { ShrinkLeft(10); }
  void EndAtMarker();
  void StartAtMarker();
  // Keeps the last bar and the bars' spacing of the width anchor for the plot's width, never
  // starting before bar 1; the anchor is left as the last range set put it.
  void FitToWidth();
  // The range FitToWidth sets on a plot Width pixels wide (the range shown while there is no
  // width anchor).
  std::pair<int, int> RangeAtWidth(int width) const;
  void SaveWidthAnchor();
  // First..Last as a plot Width pixels wide shows them, kept as the width anchor: the plot shows
  // the range FitToWidth gives its own width from there (the range itself at that width). A
  // Width of 0 keeps the range whole at every width.
  void SetRangeAtWidth(int first, int last, int width);
  // First..Last (from bar 1 at the earliest) shown whole whatever width the plot has or takes,
  // until a range is chosen: a range named by a workspace is the range the user sees and saves
  // again, whatever sizes the main window takes in between.
  void SetRangeAtEveryWidth(int first, int last) { SetRangeAtWidth(first, last, 0); }
  void InitDefaultMargins();
  void ResetMargins();
  void ShiftMargins(int d);
  void MoveChartDown() { ShiftMargins(-4); }
  void MoveChartUp() { ShiftMargins(4); }
  void WidenMargins();
  void WidenMarginsChecked(int limit);
  void NarrowMargins();
  void UpdateScales();
  void SetPriceScale(int height, float high, float low);

  IChartViewHost& Host() const { return host_; }
  const IChartBars* BarsSource() const { return host_.Bars(); }

 private:
  int RealCount() const;
  int TotalCount() const;
  TBarValues Bar(int n) const;
  template <class Pred>
  TBarValues ChooseCandidate(int lo, int hi, int row, char kind, Pred onColumn) const;

  IChartViewHost& host_;
};

}  // namespace vx
