/*
 * Reduces whole-number fractions by their greatest common divisor.
 */
#include "core/text/Fractions.h"

#include <cstdint>
#include <cstdlib>

namespace vx {

int32_t GreatestCommonDivisor(int32_t a, int32_t b) {
  if (a == 0 || b == 0) return 1;
  // 64 bits, because the magnitude of INT32_MIN does not fit in 32.
  int64_t x = std::llabs(a), y = std::llabs(b);
  while (y != 0) {
    const int64_t r = x % y;
    x = y;
    y = r;
  }
  return x > INT32_MAX ? 1 : static_cast<int32_t>(x);  // only both at INT32_MIN
}

void ReduceFraction(int32_t& numerator, int32_t& denominator) {
  // At least 1, so the divisions are defined; 6/-4 becomes 3/-2.
  const int32_t g = GreatestCommonDivisor(numerator, denominator);
  numerator /= g;
  denominator /= g;
}

}  // namespace vx
