/*
 * Gives MArray its storage; the owned flag decides whether release frees the data or only drops
 * the pointer.
 */
#include "indicatorlib/src/Series.h"

#include <new>

namespace vx::pennix {

int MArray::allocate(int count) {
  if (owned) return -4;
  // A count of 0 or less still gets one float, with length 0.
  float* p = new (std::nothrow) float[count > 0 ? count : 1];
  if (!p) return -4;
  data = p;
  length = count > 0 ? static_cast<std::uint32_t>(count) : 0;
  stride = 1;
  offset = 0;
  owned = 1;
  return 0;
}

void MArray::release() {
  if (owned) delete[] data;
  data = nullptr;
  length = 0;
  owned = 0;
}

void MArray::zero(int from, int n) {
  for (int i = from; i < from + n && i < static_cast<int>(length); ++i) set(i, 0.0f);
}

}  // namespace pennix
