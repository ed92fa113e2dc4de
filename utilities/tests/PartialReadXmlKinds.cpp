#include "utilities/tests/PartialReadKinds.h"

namespace vx {

std::vector<TPartialReadKind> XmlDocumentKinds() { return {}; }

}  // namespace vx
