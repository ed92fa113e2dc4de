#include "analysis/alerts/AlertShared.h"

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

TAlertShared::~TAlertShared() {
  table_->ClearUserFormulas();
  table_.reset();
  chart_.reset();
}

}  // namespace vx
