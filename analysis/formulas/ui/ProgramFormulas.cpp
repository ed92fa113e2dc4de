#include "analysis/formulas/ui/ProgramFormulas.h"

#include <memory>

#include "analysis/formulas/FormulaStudy.h"
#include "analysis/formulas/ui/StudyFormulaForm.h"
#include "core/services/Services.h"
#include "core/studies/FormulaStudies.h"
#include "core/studies/StudyCatalogue.h"

namespace vx {

void TFolderFormulaList::Load() {
  if (!list_)
    list_.emplace(fileName_);
  else
    list_->Load();
}

const TFormulaList& TFolderFormulaList::List() const {
  if (!list_) list_.emplace(fileName_);
  return *list_;
}

void TProgramFormulas::Provide(TServices& services, TStudyCatalogue& catalogue,
                               const IFormulaStudies& studies) {
  services.Formulas = &formulas_;
  services.MyAlerts = &myAlerts_;
  const IFormulaStudies* answers = &studies;
  catalogue.Register(kFormulaStudyClass, [answers](TVxIniFile*, int) -> std::unique_ptr<TStudy> {
    return std::make_unique<TFormulaStudy>(*answers, &PickStudyFormula);
  });
}

}  // namespace vx
