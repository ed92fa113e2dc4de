/*
 * Registers two formula lists and a maker of formula studies. Each list sits unread behind a
 * wrapper until the first Load, Count or GetItem builds the real one from its file. The wrappers
 * are function statics, so the pointers handed out stay good after the call returns. The study
 * maker keeps only the address of the studies argument, which must stay alive as long as formula
 * studies can be made.
 */
#include "analysis/formulas/ui/InstallFormulas.h"

#include <memory>
#include <optional>
#include <string>

#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/FormulaStudy.h"
#include "analysis/formulas/ui/StudyFormulaForm.h"
#include "core/studies/FormulaStudies.h"
#include "core/studies/StudyCatalogue.h"

namespace vx {

namespace {

// A list of the Formulas folder read when it is first asked for: the root folder is known only
// once the program has started.
class TFolderFormulaList : public IFormulaList {
 public:
  explicit TFolderFormulaList(std::string fileName) : fileName_(std::move(fileName)) {}
  void Load() override {
    // Building the list already reads the file, so a first Load does not read it twice.
    if (!list_)
      list_.emplace(fileName_);
    else
      list_->Load();
  }
  int Count() const override { return List().Count(); }
  bool GetItem(int index, TFormulaItem& item) const override { return List().GetItem(index, item); }

 private:
  const TFormulaList& List() const {
    if (!list_) list_.emplace(fileName_);
    return *list_;
  }
  std::string fileName_;
  mutable std::optional<TFormulaList> list_;
};

}  // namespace

void InstallFormulaServices(const IFormulaStudies& studies) {
  static TFolderFormulaList formulas("formulas.xml");
  static TFolderFormulaList myAlerts("MyAlerts.xml");
  SetFormulaList(TFormulaListKind::Formulas, &formulas);
  SetFormulaList(TFormulaListKind::MyAlerts, &myAlerts);
  const IFormulaStudies* answers = &studies;
  StudyCatalogue().Register(kFormulaStudyClass,
                            [answers](TVxIniFile*, int) -> std::unique_ptr<TStudy> {
                              return std::make_unique<TFormulaStudy>(*answers, &PickStudyFormula);
                            });
}

}  // namespace vx
