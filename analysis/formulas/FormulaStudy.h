// The formula study: marks the bars of a chart where a saved formula is true, as a bar-pattern
// study does. Its options are a formula chosen from "My Alerts" (a clause template and the
// formula text rendered from it); its scan runs the formula over every bar of the chart.
#pragma once

#include <functional>
#include <string>

#include "core/studies/Studies.h"

class QWidget;

namespace vx {

class IFormulaStudies;

// "The formula \"Text\"": how the study's messages name its formula.
std::string FormulaStudyName(const std::string& formula);

// Shows the formula picker with Template; true on OK, with the chosen template and formula text.
using TFormulaPicker = std::function<bool(QWidget* owner, const std::string& tmpl,
                                          std::string& chosenTemplate, std::string& formula)>;

class TFormulaStudy : public TStudy {
 public:
  // Studies answers the formula's bar tests and day studies (not owned).
  explicit TFormulaStudy(const IFormulaStudies& studies, TFormulaPicker picker = {});

  // Never a result: the study marks bars through its scan only.
  std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                         const TStudyResultCallback& onResult = {}) override;
  bool EditOptions(QWidget* owner) override;
  // Runs the formula over every bar of the chart (the range is not used): hits with code 1, never
  // on the first bar. A formula that does not parse raises its (already shown) error; an error
  // at the first evaluation, or one that escapes the run, raises an error naming the formula; a
  // run the user ended at an error raises EReportedError. Whenever it raises, the hits are
  // empty. Without a formula: 0, the hits left as they are, unless a template was chosen that
  // gives no formula, which raises.
  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

  std::string ClauseTemplate;
  std::string FormulaText;

 private:
  TFormulaPicker picker_;
  const IFormulaStudies& studies_;
};

}  // namespace vx
