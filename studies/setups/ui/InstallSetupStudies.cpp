/*
 * Passes the dialog makers, keyed by class name, into the registration of the studies.
 */
#include "studies/setups/ui/InstallSetupStudies.h"

#include "studies/setups/SetupStudyClasses.h"
#include "studies/setups/ui/StudyOptionDialogs.h"

namespace vx {

void InstallSetupStudies(TStudyCatalogue& catalogue) {
  RegisterSetupStudies(catalogue, StudyOptionDialogs());
}

}  // namespace vx
