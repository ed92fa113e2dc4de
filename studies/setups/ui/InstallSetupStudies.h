// The program's set-up studies: every study class in the catalogue of the set-up menu, each with
// its options dialog. The main program calls it once at start.
#pragma once

namespace vx {

class TStudyCatalogue;

void InstallSetupStudies(TStudyCatalogue& catalogue);

}  // namespace vx
