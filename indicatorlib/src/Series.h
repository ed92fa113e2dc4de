// Series views, work arrays and sliding-window helpers shared by the kernels.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vx::pennix {

// Intermediate precision of the kernels. Values are computed wider than they are stored;
// the x87 80-bit format where the platform has it, double otherwise (or when asked for).
// Ext carries running sums and recurrences. Wide evaluates one-shot formulas of a few
// floats: their result rounded to float equals the Ext one (short of a double-rounding tie)
// and double division and square root are several times faster than the x87 ones.
#if defined(PENNIX_EXT_DOUBLE) || !(defined(__x86_64__) || defined(__i386__))
using Ext = double;
#else
using Ext = long double;
#endif
using Wide = double;

// Whether a step of a recurrence evaluated in double rounds to the same float as its Ext
// evaluation: the double value's error is a few units in its last place, so the two round alike
// unless it lies within that error of a point halfway between two floats (a few times in a
// hundred million), or outside the normal floats. Where it does not, the caller evaluates the step
// in Ext: recurrences whose state is a float so run at the speed of double and give the Ext
// results bit for bit.
inline bool roundsLikeExt(double value) {
  if constexpr (sizeof(Ext) == sizeof(double)) {
    return true;
  } else {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The 29 bits of a double below a float's last place hold a float midpoint as their top bit
    // alone: shifted by 64 units, a value within 64 units of it falls in 0 .. 128.
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t kShift = (std::uint64_t{1} << 28) - 64;
    const bool clearOfMidpoint = ((bits - kShift) & kBelowFloat) > 128;
    // Biased exponents of the normal floats: 1023 - 126 .. 1023 + 127.
    const bool normalFloat = ((bits >> 52) & 0x7FF) - (1023 - 126) <= 253;
    return (clearOfMidpoint && normalFloat) || (bits << 1) == 0;
  }
}

// Whether both values round like their Ext evaluations, in one test that is false for a value
// of 0 as well (the caller then asks roundsLikeExt of each).
inline bool bothClearlyRoundLikeExt(double a, double b) {
  if constexpr (sizeof(Ext) == sizeof(double)) {
    return true;
  } else {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t kShift = (std::uint64_t{1} << 28) - 64;
    const std::uint64_t clear = std::min((x - kShift) & kBelowFloat, (y - kShift) & kBelowFloat);
    const std::uint64_t exponent =
        std::max(((x >> 52) & 0x7FF) - (1023 - 126), ((y >> 52) & 0x7FF) - (1023 - 126));
    return clear > 128 && exponent <= 253;
  }
}

// Strided view over a float series. A view over a caller array never owns (frees) it.
struct MArray {
  std::uint32_t length = 0;
  std::int32_t stride = 1;
  std::int32_t offset = 0;
  std::uint8_t owned = 0;
  float* data = nullptr;

  MArray() = default;
  MArray(const MArray&) = delete;
  MArray& operator=(const MArray&) = delete;
  ~MArray() { release(); }

  float get(int i) const { return data[i * stride + offset]; }
  void set(int i, float v) { data[i * stride + offset] = v; }
  // Allocates owned storage; -4 when the view already owns data.
  int allocate(int count);
  void release();
  void zero(int from, int n);
  // Contiguous pointer of entry 0 (views built here always have stride 1).
  float* ptr() const { return data + offset; }
};

// View over a caller array or a work array.
struct MktArray : MArray {
  MktArray(const float* p, int len) {
    data = const_cast<float*>(p);
    length = len < 0 ? 0 : static_cast<std::uint32_t>(len);
  }
};

// The high, low and close series of one call.
struct MktBars {
  const float* high;
  const float* low;
  const float* close;
  int count;
};

inline int minInt(int a, int b) { return a < b ? a : b; }
inline int maxInt(int a, int b) { return a > b ? a : b; }

// A work array of one call; allocation failure throws std::bad_alloc, which the exports turn
// into -4 before anything was written.
template <class T = float>
using Work = std::unique_ptr<T[]>;

template <class T = float>
Work<T> work(int count) {
  return Work<T>(new T[count > 0 ? count : 1]);
}

// The entries a window of `window` can hold of a series of `count` from index `from` (at least
// one): a window longer than that holds the same entries as one of that length, so what is kept
// for it is bounded by the bars, whatever the length.
inline int windowReach(int window, int from, int count) {
  return maxInt(1, minInt(window, count - from));
}

// Sliding maximum or minimum over windows ending at consecutive indexes of a series of `count`,
// in amortised constant time per index: a monotonic queue of (value, index) in a power-of-two
// ring.
template <bool Max>
class SlidingExtreme {
 public:
  SlidingExtreme(const float* x, int window, int count)
      : x_(x), n_(windowReach(window, 0, count)) {
    int capacity = 1;
    while (capacity < n_ + 1) capacity <<= 1;
    mask_ = capacity - 1;
    ring_ = work<Entry>(capacity);
  }

  // Adds index i (one more than the index pushed before); afterwards value() is the
  // extreme of x[i - window + 1 .. i], or of the indexes pushed so far when fewer.
  void push(int i) {
    const float v = x_[i];
    while (tail_ != head_) {
      const float back = ring_[(tail_ - 1) & mask_].value;
      if (Max ? back <= v : back >= v)
        --tail_;
      else
        break;
    }
    ring_[tail_++ & mask_] = Entry{v, i};
    if (ring_[head_ & mask_].index <= i - n_) ++head_;
  }
  float value() const { return ring_[head_ & mask_].value; }

 private:
  struct Entry {
    float value;
    int index;
  };
  const float* x_;
  int n_;
  unsigned mask_ = 0;
  unsigned head_ = 0;
  unsigned tail_ = 0;
  Work<Entry> ring_;
};

using SlidingMax = SlidingExtreme<true>;
using SlidingMin = SlidingExtreme<false>;

// Maximum or minimum of the windows of n entries ending at consecutive indexes from `from`,
// without data-dependent branches: the series is cut into blocks of n from `from`; a
// backward pass keeps each entry's extreme up to the end of its block, and going forward
// a window's extreme is that of its first entry's block tail and of the current block so far.
// A window reaches back into one block at most, so the tails of two blocks are kept: the first
// block's when the object is made (from the series as the caller has it then), each later one's
// when the forward pass enters it.
template <bool Max>
class WindowExtreme {
 public:
  WindowExtreme(const float* x, int window, int from, int count)
      : x_(x), n_(windowReach(window, from, count)), from_(from), count_(count),
        tail_(work(2 * n_)) {
    if (from < count) fill(from);
  }

  // Adds index i (from, from + 1, ...); afterwards value() is the extreme of
  // x[max(from, i - window + 1) .. i].
  void push(int i) {
    if (position_ == 0) {
      if (i != from_) {
        base_ = n_ - base_;
        fill(i);
      }
      run_ = x_[i];
    } else {
      run_ = pick(run_, x_[i]);
    }
    first_ = i - n_ + 1;
    // The ring place of the first entry's tail: (first - from) modulo 2n.
    if (first_ > from_)
      tailAt_ = tailAt_ + 1 == 2 * n_ ? 0 : tailAt_ + 1;
    if (++position_ == n_) position_ = 0;
  }
  float value() const { return first_ >= from_ ? pick(tail_[tailAt_], run_) : run_; }

 private:
  static float pick(float a, float b) { return Max ? (a < b ? b : a) : (b < a ? b : a); }

  // The tails of the block that starts at `start`, into the half of the ring at base_.
  void fill(int start) {
    const int end = minInt(start + n_, count_) - 1;
    float* tail = tail_.get() + base_ - start;
    float run = x_[end];
    tail[end] = run;
    for (int i = end - 1; i >= start; --i) {
      run = pick(x_[i], run);
      tail[i] = run;
    }
  }

  const float* x_;
  int n_;
  int from_;
  int count_;
  Work<> tail_;
  int base_ = 0;
  int tailAt_ = 0;
  int position_ = 0;
  int first_ = 0;
  float run_ = 0;
};

using WindowMax = WindowExtreme<true>;
using WindowMin = WindowExtreme<false>;

// Writes 0 into out[from .. to - 1], bounded by count.
inline void clearRange(float* out, int from, int to, int count) {
  if (from < 0) from = 0;
  if (to > count) to = count;
  for (int i = from; i < to; ++i) out[i] = 0.0f;
}

}  // namespace pennix
