// What chart objects read of the pane they lie on: the view's conversions between dates, bars,
// prices and pixels, the chart's bars and texts, the primary swings and the pane's settings. The
// price pane derives its own view for its objects; tests derive one over in-memory bars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/services/Services.h"
#include "platform/canvas/Canvas.h"
#include "objects/view/ChartBars.h"
#include "objects/view/ChartView.h"

namespace vx {

class TChart;


class TLine;

// The primary swings as the objects ask for them (the swings manager implements it).
class IObjectSwings {
 public:
  virtual ~IObjectSwings() = default;
  virtual bool HasPrimarySwings() const = 0;
  // The bar number of the primary pivot nearest to the bar; 0 when there is none.
  virtual int NearestPrimaryPivotBar(const TBarValues& bar) const = 0;
  // On the primary degree at the bar: the swing holding the bar over the previous swing (R1) and
  // over the swing before that (R2); what cannot be computed stays 0.
  virtual void GetLastSwingRatios(int bar, double& r1, double& r2) const = 0;
};

class TObjectView {
 public:
  explicit TObjectView(TChartView& view) : ChartView(view) {}
  virtual ~TObjectView() = default;
  TObjectView(const TObjectView&) = delete;
  TObjectView& operator=(const TObjectView&) = delete;

  TChartView& ChartView;

  // ---- What the pane answers ----
  // The chart model behind the bars (prices and dates as texts); nullptr: texts from the price
  // format and the fixed date form.
  virtual const TChart* Chart() const { return nullptr; }
  virtual const IObjectSwings* Swings() const { return nullptr; }
  // The main window's "Snap to bar" switch (of the services' settings) and its tolerance in
  // percent of the pane's price span (VX.INI [options] "snap weight").
  virtual bool UseSnap() const;
  int SnapWeight = 5;
  // The program's services the objects use (the regression channels' fit); none until the pane
  // hands its own.
  const TServices& Services() const { return services_ ? *services_ : NoServices(); }
  void SetServices(const TServices* services) { services_ = services; }
  // The object is drawn into the pane's drag overlay, or taken off it when it is there already:
  // a second draw removes the first, so a dragged object leaves no trace.
  virtual void ToggleXor(TLine&) {}
  // The object goes away: the overlay forgets it.
  virtual void ForgetXor(const TLine&) {}
  // The pane must be painted again (bar labels moved the margins).
  virtual void Invalidate() {}
  // The font of the bar labels (the pane's "Bar Date font").
  virtual TFont BarDateFont() const { return TFont{}; }

  // ---- Bars ----
  const IChartBars* Bars() const { return ChartView.BarsSource(); }
  TBarValues Bar(int n) const;
  // The chart's date search; within a batch a date that is exactly one bar's is found in a copy
  // of the bars' dates.
  int BarIndexOf(double date) const;
  TBarValues BarAtDate(double date) const { return Bar(BarIndexOf(date)); }
  int RealBarCount() const;
  int TotalBarCount() const;
  double FirstBarDate() const { return Bar(1).Date; }
  double LastRealBarDate() const { return Bar(RealBarCount()).Date; }
  double LastBarDate() const { return Bar(TotalBarCount()).Date; }
  char Periodicity() const;
  int PriceFormat() const;
  bool IsFineFraction() const;
  bool IsIntraday() const { return Periodicity() == 'I'; }

  // ---- Texts ----
  std::string FormatPrice(bool keepLeadingBlanks, bool ticksOnly, float price) const;
  std::string DateToText(double date) const;

  // ---- Scale ----
  bool IsCalendarDays() const { return ChartView.Host().IsCalendarDays(); }
  bool IsLogScale() const { return Scale().IsLogScale(); }
  const TScaleInterface& Scale() const { return ChartView.Host().Scale(); }
  // The column an object is drawn at: the date's own column in calendar-days mode, else its bar's.
  int ColumnOf(double date) const;
  double ColumnOfF(double date) const;
  int DateToColumn(double date) const { return ChartView.DateToColumn(date); }
  double DateToColumnF(double date) const { return ChartView.DateToColumnF(date); }
  int PriceToRow(double price) const { return ChartView.PriceToRow(price); }
  double PriceToRowF(double price) const { return ChartView.PriceToRowF(price); }
  float RowToPrice(int row) const { return ChartView.RowToPrice(row); }
  double DateOfColumn(int column) const { return ChartView.DateOfColumn(column); }
  double DateOfBar(int n) const { return ChartView.DateOfBar(n); }
  double FirstVisibleDate() const { return ChartView.FirstVisibleDate(); }
  double LastVisibleDate() const { return ChartView.LastVisibleDate(); }
  double XSpan() const { return ChartView.XSpan; }
  float ValueSpan() const { return ChartView.ValueSpan; }
  int ControlHeight() const { return Scale().ControlHeight(); }

  // A paint or hit test of many objects, during which the bars stand still (see TObjectBatch).
  void BeginBatch();
  void EndBatch() {
    batch_ = false;
    generation_ = 0;
  }
  // Within a batch: a number that changes whenever the view's scales, plot or bars changed since
  // the last batch, so objects may keep their pixels; 0 outside a batch (work them out afresh).
  uint64_t Generation() const { return generation_; }

 private:
  const TServices* services_ = nullptr;
  struct ViewKey {
    const IChartBars* Bars = nullptr;
    int Total = 0;
    double FirstDate = 0, LastDate = 0, XOrigin = 0, XSpan = 0;
    float TopValue = 0, ValueSpan = 0, LogTopValue = 0, LogValueSpan = 0;
    int PlotLeft = 0, PlotTop = 0, PlotWidth = 0, PlotHeight = 0, ControlWidth = 0;
    int ControlHeight = 0;
    bool Calendar = false, Log = false;
    bool operator==(const ViewKey&) const = default;
  };
  ViewKey key_;
  uint64_t generations_ = 0, generation_ = 0;
  bool batch_ = false;
};

// Brackets a walk over many objects (paint, hit test) so their date look-ups take the fast road.
class TObjectBatch {
 public:
  explicit TObjectBatch(TObjectView& view) : view_(view) { view_.BeginBatch(); }
  ~TObjectBatch() { view_.EndBatch(); }
  TObjectBatch(const TObjectBatch&) = delete;
  TObjectBatch& operator=(const TObjectBatch&) = delete;

 private:
  TObjectView& view_;
};

}  // namespace vx
