#include "core/services/Services.h"

namespace vx {

const TServices& NoServices() {
  static const TServices none;
  return none;
}

}  // namespace vx
