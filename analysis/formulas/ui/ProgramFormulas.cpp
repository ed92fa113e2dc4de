/*
 * Owns two formula lists and lends them, with a maker of formula studies, to a set of services and
 * a study catalogue. Constructing the object reads no file: each wrapper builds its real list on
 * the first Load, Count or GetItem. Provide hands out raw pointers and a factory that keeps the
 * address of the studies given to the constructor, so those must outlive the factory too.
 */
#include "analysis/formulas/ui/ProgramFormulas.h"

#include <memory>
#include <optional>
#include <string>

#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/FormulaStudy.h"
#include "analysis/formulas/ui/StudyFormulaForm.h"
#include "core/studies/FormulaStudies.h"
#include "core/services/Services.h"
#include "core/studies/StudyCatalogue.h"

namespace vx {

namespace {

// A list of the Formulas folder read when it is first asked for: the root folder is known only
// once the program has started.
class TFolderFormulaList : public IFormulaList {
 public:
  explicit TFolderFormulaList(std::string fileName) : fileName_(std::move(fileName)) {}
  void Load() override {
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
  // Mutable, since the const Count and GetItem build the list when they are the first to need it.
  mutable std::optional<TFormulaList> list_;
};

}  // namespace

TProgramFormulas::TProgramFormulas(const IFormulaStudies& studies)
    : studies_(studies),
      formulas_(std::make_unique<TFolderFormulaList>("formulas.xml")),
      myAlerts_(std::make_unique<TFolderFormulaList>("MyAlerts.xml")) {}

TProgramFormulas::~TProgramFormulas() = default;

void TProgramFormulas::Provide(TServices& services, TStudyCatalogue& catalogue) {
  services.Formulas = formulas_.get();
  services.MyAlerts = myAlerts_.get();
  const IFormulaStudies* answers = &studies_;
  catalogue.Register(kFormulaStudyClass, [answers](TVxIniFile*, int) -> std::unique_ptr<TStudy> {
    return std::make_unique<TFormulaStudy>(*answers, &PickStudyFormula);
  });
}

}  // namespace vx
