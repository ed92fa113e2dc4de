/*
 * Runs element loops over caller-supplied float arrays, plus scans for extremes, sums and
 * deviation; no state is kept between calls. The writing loops leave entries before the start
 * index untouched, and a start past the end writes nothing. Scans that return a status set their
 * outputs only on success.
 */
#include "indicatorlib/src/Operators.h"

#include "indicatorlib/src/Series.h"

#include <cmath>

namespace vx::pennix {

// A negative start is refused with -1 before anything is written, whereas subtract begins at 0
// instead.
int add(float* out, const float* a, const float* b, int count, int start) {
  if (start < 0) return -1;
  for (int i = start; i < count; ++i) out[i] = a[i] + b[i];
  return 0;
}

void subtract(float* out, const float* a, const float* b, int count, int start) {
  for (int i = maxInt(start, 0); i < count; ++i) out[i] = a[i] - b[i];
}

// n counts from the clamped start: start -2 with n 5 writes entries 0 to 4, not 0 to 2.
void copy(float* out, const float* src, int count, int start, int n) {
  const int from = maxInt(start, 0);
  const int to = minInt(count, from + n);
  for (int i = from; i < to; ++i) out[i] = src[i];
}

void scale(float* out, const float* src, float f, int count, int start, int n) {
  const int from = maxInt(start, 0);
  const int to = minInt(count, from + n);
  for (int i = from; i < to; ++i) out[i] = f * src[i];
}

void divideBy(float* out, const float* src, float f, int count, int start, int n) {
  const int from = maxInt(start, 0);
  const int to = minInt(count, from + n);
  for (int i = from; i < to; ++i) out[i] = src[i] / f;
}

void ratio(float* out, const float* a, const float* b, int count, int start) {
  for (int i = maxInt(start, 0); i < count; ++i) out[i] = b[i] != 0 ? a[i] / b[i] : 0.0f;
}

void typicalPrice(float* out, const float* high, const float* low, const float* close, int count,
                  int start) {
  // Multiplying by a rounded third can differ from dividing by 3 in the last bit, so swapping them
  // may change results.
  const Ext third = static_cast<Ext>(1) / 3;
  for (int i = maxInt(start, 0); i < count; ++i)
    out[i] = static_cast<float>((static_cast<Ext>(high[i]) + low[i] + close[i]) * third);
}

void midpoint(float* out, const float* a, const float* b, int count, int start) {
  for (int i = maxInt(start, 0); i < count; ++i)
    out[i] = static_cast<float>((static_cast<Ext>(a[i]) + b[i]) * 0.5);
}

int maximumWithIndex(const float* in, int count, int from, float& value, int& index) {
  if (from < 0 || from >= count) return -1;
  float best = in[from];
  int at = from;
  // The strict comparison keeps the first of equal entries: 3, 5, 5 gives index 1. A NaN at from
  // is never replaced, since comparisons with it are false.
  for (int i = from + 1; i < count; ++i)
    if (in[i] > best) {
      best = in[i];
      at = i;
    }
  value = best;
  index = at;
  return 0;
}

int minimumWithIndex(const float* in, int count, int from, float& value, int& index) {
  if (from < 0 || from >= count) return -1;
  float best = in[from];
  int at = from;
  for (int i = from + 1; i < count; ++i)
    if (in[i] < best) {
      best = in[i];
      at = i;
    }
  value = best;
  index = at;
  return 0;
}

int sumFrom(const float* in, int count, int from, float& value) {
  if (from < 0 || from >= count) return -1;
  float sum = 0;
  for (int i = from; i < count; ++i) sum += in[i];
  value = sum;
  return 0;
}

float standardDeviation(const float* in, int count, int from, int to, bool sample) {
  to = minInt(to, count - 1);
  const int n = to - from + 1;
  if (n < (sample ? 2 : 1)) return 0.0f;
  Ext sum = 0;
  for (int i = from; i <= to; ++i) sum += in[i];
  // The mean must be complete before the deviations. For 1, 2, 3 the squares add to 2: sample
  // gives sqrt(2 / 2) = 1, otherwise sqrt(2 / 3), about 0.816.
  const Ext mean = sum / n;
  Ext squares = 0;
  for (int i = from; i <= to; ++i) {
    const Ext d = in[i] - mean;
    squares += d * d;
  }
  return static_cast<float>(std::sqrt(static_cast<double>(squares / (sample ? n - 1 : n))));
}

}  // namespace pennix
