// Element-wise operators and window statistics over float series of count entries.
// The operators run from start to count - 1.
#pragma once

namespace vx::pennix {

int add(float* out, const float* a, const float* b, int count, int start);
void subtract(float* out, const float* a, const float* b, int count, int start);
// Copy, scale and divide: n entries from max(start, 0), never past the end.
void copy(float* out, const float* src, int count, int start, int n);
void scale(float* out, const float* src, float f, int count, int start, int n);
void divideBy(float* out, const float* src, float f, int count, int start, int n);
// out = a / b, 0 where b is 0.
void ratio(float* out, const float* a, const float* b, int count, int start);
void typicalPrice(float* out, const float* high, const float* low, const float* close, int count,
                  int start);
void midpoint(float* out, const float* a, const float* b, int count, int start);

// Largest (smallest) entry of from .. count-1 and its earliest index; -1 when from is
// outside the series.
int maximumWithIndex(const float* in, int count, int from, float& value, int& index);
int minimumWithIndex(const float* in, int count, int from, float& value, int& index);
// Single-precision sum of from .. count-1.
int sumFrom(const float* in, int count, int from, float& value);
// Standard deviation of from .. to (to clamped to count - 1): divisor n - 1 when sample,
// else n. A sample of fewer than two entries answers 0.
float standardDeviation(const float* in, int count, int from, int to, bool sample);

}  // namespace pennix
