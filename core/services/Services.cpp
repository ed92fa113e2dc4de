/*
 * Gives parts without services shared empty objects, built on first use, so they receive a
 * reference, never null.
 */
#include "core/services/Services.h"

#include "core/services/IndicatorServices.h"

namespace vx {

const TServices& NoServices() {
  static const TServices none;
  return none;
}

const TIndicatorServices& IndicatorsOf(const TServices& services) {
  static const TIndicatorServices none;
  return services.Indicators ? *services.Indicators : none;
}

}  // namespace vx
