#include "analysis/formulas/FormulaStudy.h"

#include "analysis/formulas/Formulas.h"
#include "core/studies/FormulaStudies.h"

namespace vx {

TFormulaStudy::TFormulaStudy(const IFormulaStudies& studies, TFormulaPicker picker)
    : TStudy("FRM", "Formula"), picker_(std::move(picker)), studies_(studies) {}

std::unique_ptr<TStudyResult> TFormulaStudy::Evaluate(TChart&, int32_t,
                                                      const TStudyResultCallback&) {
  return nullptr;
}

bool TFormulaStudy::EditOptions(QWidget* owner) {
  if (!picker_) return false;
  std::string chosen, formula;
  if (!picker_(owner, ClauseTemplate, chosen, formula)) return false;
  ClauseTemplate = chosen;
  FormulaText = formula;
  return true;
}

int32_t TFormulaStudy::Scan(TChart& chart, int32_t, int32_t, THits& hits) {
  if (FormulaText.empty()) return 0;
  hits.Clear();
  TVariables table(studies_);
  table.SetChart(&chart);
  TFormula* f = table.DefineFormula("ff = " + FormulaText);
  f->Evaluate();
  try {
    RunFormulaOverChart(*f, hits);
  } catch (const std::exception&) {
    // The run's own questions were asked; what escapes it ends the scan with the hits so far.
  }
  return hits.Count();
}

}  // namespace vx
