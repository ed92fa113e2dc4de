#include "utilities/tests/PartialReadKinds.h"

namespace vx {

std::vector<TPartialReadKind> TableAndSettingsKinds() { return {}; }

}  // namespace vx
