/*
 * Builds a chart from a chart-table row and hands it to the pane as an IChartBars, each call
 * passed on to the TChart that the adapter owns.
 */
#include "objects/view/ChartLoad.h"

#include "core/chart/Charts.h"
#include "marketdata/leftout/SkippedLines.h"
#include "marketdata/prices/AbsentPrices.h"

namespace vx {

std::unique_ptr<IChartBars> LoadChartFromTable(const TChartLoadRequest& r) {
  bool ok = false;
  auto chart = std::make_unique<TChart>(r.ChartNo, r.Options, ok);
  if (!ok) {
    // A failed load still leaves a chart object, whose bar list tells the reason; the list belongs
    // to that chart, so the text is made before the return destroys both.
    const TBarList* list = chart->BarList.get();
    const std::string path = chart->GetDir() + "/" + chart->GetFileName();
    // Any other failure leaves Why as the request brought it.
    if (r.Why && list && list->LoadResult == kNoClosesResult)
      *r.Why = NoClosesText(path, list->LoadedFields);
    // A file read to its end of which no line became a bar (a column empty on every line).
    else if (r.Why && list && list->LoadResult == 0 && list->SkippedLines.Count() > 0)
      *r.Why = NoBarsReadText(path, list->SkippedLines);
    return nullptr;
  }
  return std::make_unique<TChartBars>(std::move(chart));
}

TChartBars::TChartBars(std::unique_ptr<TChart> chart) : chart_(std::move(chart)) {}
// Defined here because the header only forward-declares TChart, and unique_ptr needs the complete
// type to delete it.
TChartBars::~TChartBars() = default;

int TChartBars::RealBarCount() const { return chart_->GetRealBarCount(); }
int TChartBars::TotalBarCount() const { return chart_->GetTotalBarCount(); }

TBarValues TChartBars::Bar(int n) const {
  // With no bars there is nothing to clamp n to, so the result is all zeros, Number 0 included.
  if (chart_->GetTotalBarCount() <= 0) return {};
  const TBar& b = chart_->GetBar(n);
  return {b.Number, b.Date, b.Open, b.High, b.Low, b.Close, b.Volume, b.OpenInterest};
}

int TChartBars::IndexOfDate(double date) const { return chart_->IndexOfDate(date); }
char TChartBars::Periodicity() const { return chart_->GetPeriodicity(); }
bool TChartBars::HasProvisionalBar() const { return chart_->ProvisionalBar; }
std::string TChartBars::Name() const { return chart_->GetName(); }
int TChartBars::PriceFormat() const { return chart_->GetPriceFormat(); }
bool TChartBars::Reload() { return chart_->Reload(); }
bool TChartBars::ReloadWithCount(int count) { return chart_->ReloadWithCount(count); }

}  // namespace vx
