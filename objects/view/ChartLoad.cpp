#include "objects/view/ChartLoad.h"

#include "core/chart/Charts.h"

namespace vx {

std::unique_ptr<IChartBars> LoadChartFromTable(const TChartLoadRequest& r) {
  TBarListOptions o;
  o.RequestedPeriodicity = r.ChartType;
  o.TickBars.IsDay = r.TickIsDay;
  o.TickBars.IsEvening = r.TickIsEvening;
  o.TickBars.IsBarsPerDay = r.TickIsBarsPerDay;
  o.TickBars.BarsPerDay = r.TickBarsPerDay;
  o.TickBars.ExtendPct = r.TickExtendPct;
  o.LoadMode = static_cast<TBarLoadMode>(r.LoadMode);
  o.MaxBars = r.MaxBars;
  o.StartDate = r.StartDate;
  o.IsSpread = r.IsSpread;
  o.SpreadDir = r.SpreadDir;
  o.SpreadFile = r.SpreadFile;
  o.SpreadChartName = r.SpreadChartName;
  o.SpreadVendor = r.SpreadVendor;
  o.SpreadOperation = r.SpreadOperation;
  o.SpreadFactor1 = r.SpreadFactor1;
  o.SpreadFactor2 = r.SpreadFactor2;
  o.SpreadFactor3 = r.SpreadFactor3;
  bool ok = false;
  auto chart = std::make_unique<TChart>(r.ChartNo, o, ok);
  if (!ok) return nullptr;
  return std::make_unique<TChartBars>(std::move(chart));
}

TChartBars::TChartBars(std::unique_ptr<TChart> chart) : chart_(std::move(chart)) {}
TChartBars::~TChartBars() = default;

int TChartBars::RealBarCount() const { return chart_->GetRealBarCount(); }
int TChartBars::TotalBarCount() const { return chart_->GetTotalBarCount(); }

TBarValues TChartBars::Bar(int n) const {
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
