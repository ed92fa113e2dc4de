// The ticks of a graph's value axis that counts things: whole numbers only, at a step of 1, 2 or
// 5 times a power of ten, from 0 to the first step at or above the top value.
#pragma once

namespace vx {

struct TWholeTicks {
  int Max = 1;    // the axis's top: a whole number of steps
  int Step = 1;   // between two ticks
  int Count = 2;  // ticks, both ends included: Max / Step + 1
};

// At most MaxIntervals steps; a top of 0 or less (or not a number) gives 0..1.
TWholeTicks WholeTicks(double top, int maxIntervals = 10);

}  // namespace vx
