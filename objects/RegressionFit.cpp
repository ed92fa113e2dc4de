/*
 * Keeps one shared fit, created on first call, that callers may replace.
 */
#include "objects/RegressionFit.h"

namespace vx {

TRegressionFit& RegressionFit() {
  static TRegressionFit fit;
  return fit;
}

}  // namespace vx
