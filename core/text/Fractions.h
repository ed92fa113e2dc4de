// Whole-number fractions.
#pragma once

#include <cstdint>

namespace vx {

// Euclid's algorithm on the remainders; 1 when either argument is 0. Never negative.
int32_t GreatestCommonDivisor(int32_t a, int32_t b);
// Divides both by their greatest common divisor.
void ReduceFraction(int32_t& numerator, int32_t& denominator);

}  // namespace vx
