// The ticks of a graph's value axis that counts things: whole numbers only, at a step of 1, 2 or
// 5 times a power of ten, from 0 to the first step at or above the top value. And the ticks of a
// date axis: on whole days only, at a step of whole days.
#pragma once

namespace vx {

struct TWholeTicks {
  int Max = 1;    // the axis's top: a whole number of steps
  int Step = 1;   // between two ticks
  int Count = 2;  // ticks, both ends included: Max / Step + 1
};

// At most MaxIntervals steps; a top of 0 or less (or not a number) gives 0..1.
TWholeTicks WholeTicks(double top, int maxIntervals = 10);

// Days as the program counts them (days since 1899-12-30, the time of day as the fraction).
struct TDayTicks {
  double First = 0;  // the first tick: the whole day at or before the first date
  double Last = 1;   // the last tick: a whole number of steps after the first
  int Step = 1;      // days between two ticks: 1, 2, 3, 5, 7, 14, then 28 doubled
  int Count = 2;     // ticks, both ends included
};

// At most MaxIntervals steps from the day of First to the first tick at or after Last: each
// tick labelled with its date names a day of its own, and a day's label stands on its day.
// A range of no length (or not a number) still spans a day.
TDayTicks DayTicks(double first, double last, int maxIntervals);

}  // namespace vx
