// Series views, work arrays and sliding-window helpers shared by the kernels.
#pragma once

#include <cstdint>
#include <memory>

namespace pennix {

// Intermediate precision of the kernels. Values are computed wider than they are stored;
// the x87 80-bit format where the platform has it, double otherwise (or when asked for).
#if defined(PENNIX_EXT_DOUBLE) || !(defined(__x86_64__) || defined(__i386__))
using Ext = double;
#else
using Ext = long double;
#endif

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
    MktArray(const float* p, int len)
    {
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

// A work array of one call; allocation failure throws std::bad_alloc, which the exports turn
// into -4 before anything was written.
template <class T = float>
using Work = std::unique_ptr<T[]>;

template <class T = float>
Work<T> work(int count)
{
    return Work<T>(new T[count > 0 ? count : 1]);
}

// Sliding maximum or minimum over windows ending at increasing indexes, in amortised
// constant time per index (monotonic queue of indexes in a ring of window+1 slots).
template <bool Max>
class SlidingExtreme {
public:
    SlidingExtreme(const float* x, int window) : x_(x), n_(window), ring_(work<int>(window + 1)) {}

    // Adds index i; afterwards value() is the extreme of x[i - window + 1 .. i]
    // (of the indexes pushed so far when fewer).
    void push(int i)
    {
        const float v = x_[i];
        while (size_ > 0) {
            const float back = x_[ring_[(head_ + size_ - 1) % (n_ + 1)]];
            if (Max ? back <= v : back >= v)
                --size_;
            else
                break;
        }
        ring_[(head_ + size_) % (n_ + 1)] = i;
        ++size_;
        while (ring_[head_] <= i - n_) {
            head_ = (head_ + 1) % (n_ + 1);
            --size_;
        }
    }
    float value() const { return x_[ring_[head_]]; }

private:
    const float* x_;
    int n_;
    Work<int> ring_;
    int head_ = 0;
    int size_ = 0;
};

using SlidingMax = SlidingExtreme<true>;
using SlidingMin = SlidingExtreme<false>;

inline int minInt(int a, int b) { return a < b ? a : b; }
inline int maxInt(int a, int b) { return a > b ? a : b; }

// Writes 0 into out[from .. to - 1], bounded by count.
inline void clearRange(float* out, int from, int to, int count)
{
    if (from < 0)
        from = 0;
    if (to > count)
        to = count;
    for (int i = from; i < to; ++i)
        out[i] = 0.0f;
}

} // namespace pennix
