// The one table from study class to maker, shared by the set-up menu of the main program and the
// portfolio manager's scanner: each maker takes the options access (nullptr for none) and the
// class's argument (the candle pattern), and gives the study its options dialog from the
// dialogs its program has (none in programs without windows).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/studies/Studies.h"

namespace vx {

class TStudyCatalogue;
class TVxIniFile;

// Options dialog makers by dialog class name ("TfrmWRROptions", "TfrmDay", ...).
using TStudyOptionForms = std::map<std::string, TOptionsFormClass>;

using TSetupStudyMaker = std::function<std::unique_ptr<TStudy>(
    TVxIniFile* ini, int argument, const TStudyOptionForms& forms)>;

struct TSetupStudyClass {
  const char* ClassName;
  TSetupStudyMaker Make;
};

// The thirty classes, the candle study once.
const std::vector<TSetupStudyClass>& SetupStudyClasses();
// The study of the class; nullptr for a class not in the table.
std::unique_ptr<TStudy> CreateSetupStudy(const std::string& className, TVxIniFile* ini,
                                         int argument, const TStudyOptionForms& forms = {});
// Registers a maker for every class in the catalogue; the forms are kept with the makers.
void RegisterSetupStudies(TStudyCatalogue& catalogue, TStudyOptionForms forms);

}  // namespace vx
