// Swings given as lists of pivots (bar number and kind) over a chart built from dated bars: the
// statistics, the rhythm zones and the swing windows read them as they would read a swing file.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/chart/Charts.h"
#include "core/services/Services.h"
#include "core/swings/SwingsManager.h"

namespace vx::swingtest {

struct DatedBar {
  double date;
  float high, low;
};

// Bar i (1-based) of the rows, open and close at the middle; periodicity 'D' or 'I'.
inline std::unique_ptr<TChart> MakeDatedChart(const std::vector<DatedBar>& rows,
                                              char periodicity = 'D', int chartNo = 7) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->ChartNo = chartNo;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = int32_t(i + 1);
    bar->Date = rows[i].date;
    bar->High = rows[i].high;
    bar->Low = rows[i].low;
    bar->Open = bar->Close = (rows[i].high + rows[i].low) / 2;
    bar->Volume = 1000;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = int32_t(rows.size());
  chart->BarList->Periodicity = periodicity;
  if (!rows.empty()) chart->BarList->Options.StartDate = rows.front().date;
  return chart;
}

struct ListedPivot {
  int32_t bar;
  char kind;  // 'H' at the bar's high, 'L' at its low
};

// The visible bars of a pane (every bar unless a test narrows them); x values are bar numbers.
struct VisibleBars : TSwingsPane {
  int32_t First = 1, Last = 1;
  int32_t FirstVisibleBar() const override { return First; }
  int32_t LastVisibleBar() const override { return Last; }
  TSwingColor SwingUpColor() const override { return 0; }
  TSwingColor SwingDownColor() const override { return 0; }
  TSwingColor ReferenceSwingColor() const override { return 0; }
  double XOfPoint(double) const override { return -1; }
  bool MoveToValue(vx::TCanvas&, double, double) override { return false; }
  bool LineToValue(vx::TCanvas&, double, double) override { return false; }
};

// Degree 1 the primary, degree 2 the reference; either may be empty (no swings). State may be
// given (the mouse modes and the calendar-day count of the windows).
class TListedSwings : public TSwingsManager {
 public:
  std::vector<ListedPivot> Degree1, Degree2;
  char Periodicity = 'D';
  VisibleBars Visible;

  TListedSwings(TChart* chart, std::vector<ListedPivot> primary,
                std::vector<ListedPivot> reference = {}, vx::TVxState* state = nullptr)
      : TSwingsManager(nullptr, state, NoServices()),
        Degree1(std::move(primary)),
        Degree2(std::move(reference)) {
    Pane = &Visible;
    AttachChart(chart);
    if (chart) {
      Periodicity = char(chart->GetPeriodicity());
      Visible.Last = chart->GetRealBarCount();
    }
  }
  ~TListedSwings() override { DetachChart(); }

  void InitDegrees() override {
    Degrees.assign(3, TDegreeInfo{});
    Degrees[1].Enabled = Degrees[2].Enabled = true;
    Degrees[1].Name = "Primary";
    Degrees[2].Name = "Reference";
  }
  std::string GetDegreeName(int32_t degree) override {
    return degree == 1 ? "SwPri" : degree == 2 ? "SwRef" : "";
  }
  int32_t GetPrimaryId() override { return 1; }
  int32_t GetReferenceId() override { return 2; }
  void GetDefaultDegrees(int32_t& primary, int32_t& reference) override {
    primary = 1;
    reference = 2;
  }
  void SetPrimary(int32_t) override {}
  void SetReference(int32_t) override {}
  void ClearPrimary() override { Degree1.clear(); }
  void ClearReference() override { Degree2.clear(); }
  bool HasPrimary() override { return !Degree1.empty(); }
  bool HasReference() override { return !Degree2.empty(); }
  int32_t GetFirstDegree() override { return 1; }
  int32_t GetLastDegree() override { return 2; }
  char GetPeriodicity(int32_t) override { return Periodicity; }
  int32_t GetLastPivotIndex(int32_t degree) override {
    const auto* list = Of(degree);
    return list && !list->empty() ? int32_t(list->size()) : -1;
  }
  void GetPivot(int32_t degree, int32_t index, TPivotRef& ref) override {
    const auto* list = Of(degree);
    if (!list || list->empty()) return;
    const ListedPivot& p = list->at(std::size_t(index - 1));
    FillPivotRef(p.bar, p.kind == 'H', false, ref);
  }

 private:
  const std::vector<ListedPivot>* Of(int32_t degree) const {
    return degree == 1 ? &Degree1 : degree == 2 ? &Degree2 : nullptr;
  }
};

// ---- The stand-in swings shared by the statistics tests ----

// Weekday dates from Monday 3 January 2005 (day 38355), Time the time of day.
inline double WeekdayDate(int32_t bar, double time = 0) {
  const int32_t n = bar - 1;
  return 38355.0 + (n / 5) * 7 + n % 5 + time;
}

struct PricedPivot {
  int32_t bar;
  char kind;
  float price;
};

// Twelve daily pivots L100 H120 L105 H130 L110 H150 L125 H140 L118 H135 L121 H160 on the bars
// 1 4 9 12 15 22 25 30 34 37 41 46 of 48 weekday bars; a bar between pivots lies on the line
// between them, one point either side.
inline const std::vector<PricedPivot>& StandInPivots() {
  static const std::vector<PricedPivot> pivots = {
      {1, 'L', 100},  {4, 'H', 120},  {9, 'L', 105},  {12, 'H', 130},
      {15, 'L', 110}, {22, 'H', 150}, {25, 'L', 125}, {30, 'H', 140},
      {34, 'L', 118}, {37, 'H', 135}, {41, 'L', 121}, {46, 'H', 160}};
  return pivots;
}

// Bars for pivots (a bar list reaching Bars bars; dates by DateOf).
template <class DateOf>
std::vector<DatedBar> BarsThrough(const std::vector<PricedPivot>& pivots, int32_t bars,
                                  DateOf dateOf) {
  std::vector<DatedBar> rows;
  for (int32_t b = 1; b <= bars; ++b) {
    std::size_t k = 0;
    while (k + 1 < pivots.size() && pivots[k + 1].bar <= b) ++k;
    const PricedPivot& p = pivots[k];
    float v = p.price;
    if (p.bar != b && k + 1 < pivots.size()) {
      const PricedPivot& q = pivots[k + 1];
      v = p.price + (q.price - p.price) * float(b - p.bar) / float(q.bar - p.bar);
    }
    DatedBar row{dateOf(b), v + 1, v - 1};
    if (p.bar == b) row = p.kind == 'H' ? DatedBar{dateOf(b), v, v - 3} : DatedBar{dateOf(b), v + 3, v};
    rows.push_back(row);
  }
  return rows;
}

inline std::vector<ListedPivot> Listed(const std::vector<PricedPivot>& pivots) {
  std::vector<ListedPivot> out;
  for (const PricedPivot& p : pivots) out.push_back({p.bar, p.kind});
  return out;
}

inline std::unique_ptr<TChart> StandInChart() {
  return MakeDatedChart(BarsThrough(StandInPivots(), 48, [](int32_t b) { return WeekdayDate(b); }));
}

}  // namespace vx::swingtest
