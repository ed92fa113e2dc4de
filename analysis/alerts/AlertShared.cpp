#include "analysis/alerts/AlertShared.h"

#include <algorithm>

#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"

namespace vx {

TAlertShared::TAlertShared(const IFormulaStudies& studies, const std::string& formulasFolder,
                           double now)
    : table_(std::make_unique<TVariables>(studies)),
      chart_(TChart::CreateFromBar(now, 5, 7, 11, 13, 0, 0)) {
  table_->SetChart(chart_.get());
  if (formulasFolder.empty()) return;
  try {
    LoadFormulaFiles(*table_, formulasFolder);
  } catch (...) {
    // The alerts work without the saved formulas; a condition that calls one says so itself.
  }
}

void TAlertShared::BindAlertChart() {
  const TBar& last = chart_->GetLastRealBar();
  const double bar[7] = {last.Date, last.Open, last.High, last.Low, last.Close, last.Volume,
                         last.OpenInterest};
  TSeriesManager* sm = table_->SeriesManager();
  if (sm && sm->Chart == chart_.get() && sm->Binding == binding_ &&
      std::equal(bar, bar + 7, boundBar_)) {
    sm->Rewind();
    table_->ForgetShownMessages();
    return;
  }
  table_->SetChart(chart_.get());
  binding_ = table_->SeriesManager()->Binding;
  std::copy(bar, bar + 7, boundBar_);
}

TAlertShared::~TAlertShared() {
  table_->ClearUserFormulas();
  table_.reset();
  chart_.reset();
}

}  // namespace vx
