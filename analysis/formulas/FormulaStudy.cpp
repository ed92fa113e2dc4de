#include "analysis/formulas/FormulaStudy.h"

#include "analysis/formulas/Formulas.h"
#include "core/studies/FormulaStudies.h"

#include <stdexcept>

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

std::string FormulaStudyName(const std::string& formula) {
  return "The formula \"" + formula + "\"";
}

int32_t TFormulaStudy::Scan(TChart& chart, int32_t, int32_t, THits& hits) {
  if (FormulaText.empty()) {
    // A template that gives no formula text (one written by hand that fits no clause) has no
    // condition to test: said, not passed over as a study that found nothing.
    if (!ClauseTemplate.empty())
      throw std::runtime_error(
          "The chosen formula fits none of the clause templates, so there is no condition to "
          "test.");
    return 0;
  }
  hits.Clear();
  const std::string name = FormulaStudyName(FormulaText);
  TVariables table(studies_);
  table.SetChart(&chart);
  // A definition that does not parse was shown by the table, naming the formula.
  TFormula* f = table.DefineFormula("ff = " + FormulaText);
  try {
    f->Evaluate();
  } catch (const EReportedError&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(name + " cannot be evaluated: " + e.what());
  }
  bool stopped = false;
  try {
    RunFormulaOverChart(*f, hits, name, stopped);
  } catch (const EReportedError&) {
    hits.Clear();
    throw;
  } catch (const std::exception& e) {
    hits.Clear();
    throw std::runtime_error(name + " cannot be evaluated: " + e.what());
  }
  if (stopped) {
    // The user ended the run at an error he was shown: the bars before it are no result.
    hits.Clear();
    throw EReportedError(name + " was stopped at an error.");
  }
  return hits.Count();
}

}  // namespace vx
