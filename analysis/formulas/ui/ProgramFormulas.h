// The formulas as the program's services: the formula lists of the Formulas folder behind the
// chart windows' "Alerts" and "My Alerts" menus, and the formula study behind the set-up menu's
// "My Alerts...".
#pragma once

#include <optional>
#include <string>

#include "analysis/formulas/FormulaList.h"

namespace vx {

class IFormulaStudies;
class TStudyCatalogue;
struct TServices;

// A list of the Formulas folder read when it is first asked for: the root folder is known only
// once the program has started.
class TFolderFormulaList : public IFormulaList {
 public:
  explicit TFolderFormulaList(std::string fileName) : fileName_(std::move(fileName)) {}
  void Load() override;
  int Count() const override { return List().Count(); }
  bool GetItem(int index, TFormulaItem& item) const override { return List().GetItem(index, item); }

 private:
  const TFormulaList& List() const;
  std::string fileName_;
  mutable std::optional<TFormulaList> list_;
};

class TProgramFormulas {
 public:
  // Fills the formulas' members of Services and makes the catalogue's formula study; Studies
  // (not owned) answers the formulas' bar tests and day studies. This object and Studies must
  // outlive both.
  void Provide(TServices& services, TStudyCatalogue& catalogue, const IFormulaStudies& studies);

 private:
  TFolderFormulaList formulas_{"formulas.xml"};
  TFolderFormulaList myAlerts_{"MyAlerts.xml"};
};

}  // namespace vx
