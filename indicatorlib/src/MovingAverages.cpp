#include "indicatorlib/src/MovingAverages.h"

#include "indicatorlib/src/Series.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vx::pennix {

bool validMAType(int type) { return type >= MAExponential && type <= MAWilder; }

int minMALength(int type) { return type == MALsqForecast ? 2 : 1; }

namespace {

// One rounding to float of prev x (1 - a) + a x In: a fused multiply-add gives exactly what
// the wider evaluation gives. Where the processor has no such instruction the library's
// fmaf computes the same value more slowly.
inline void emaLoop(float* out, const float* in, int count, int s, float a, float b) {
  float prev = in[s];
  out[s] = prev;
  for (int i = s + 1; i < count; ++i) {
    const float product = a * in[i];
    prev = std::fma(prev, b, product);
    out[i] = prev;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("fma"))) void emaFused(float* out, const float* in, int count, int s, float a,
                                             float b) {
  emaLoop(out, in, count, s, a, b);
}

bool hasFusedMultiplyAdd() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma");
}
#endif

}  // namespace

void ema(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  // The factor and its complement are single floats; the product a x In is rounded to float.
  const float a = static_cast<float>(2.0L / (n + 1));
  const float b = static_cast<float>(1.0L - a);
#if defined(__x86_64__) && defined(__GNUC__)
  if (hasFusedMultiplyAdd()) return emaFused(out, in, count, s, a, b);
#endif
  emaLoop(out, in, count, s, a, b);
}

void sma(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const float len = static_cast<float>(n);
  float sum = 0.0f;
  const int first = s + n - 1;
  for (int i = s; i <= first && i < count; ++i) {
    sum += in[i];
    out[i] = 0.0f;
  }
  if (first >= count) return;
  out[first] = sum / len;
  for (int i = first + 1; i < count; ++i) {
    sum = (sum + in[i]) - in[i - n];
    out[i] = sum / len;
  }
}

void wma(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  clearRange(out, s, first, count);
  const Ext divisor = static_cast<Ext>(n) * (n + 1) / 2;
  Ext weighted = 0, plain = 0;
  for (int i = first; i < count; ++i) {
    if ((i - first) % n == 0) {
      // Re-sum the window now and then so the running sums cannot drift.
      weighted = 0;
      plain = 0;
      for (int k = 1; k <= n; ++k) {
        weighted += static_cast<Ext>(k) * in[i - n + k];
        plain += in[i - n + k];
      }
    } else {
      weighted = weighted - plain + static_cast<Ext>(n) * in[i];
      plain = plain - in[i - n] + in[i];
    }
    out[i] = static_cast<float>(weighted / divisor);
  }
}

// Clears out[s..first] (within the series) and returns the sum of in over the same entries: the
// seed of the Wilder averages and sums.
static Ext clearAndSumWindow(float* out, const float* in, int count, int s, int first) {
  Ext sum = 0;
  for (int i = s; i <= first && i < count; ++i) {
    sum += in[i];
    out[i] = 0.0f;
  }
  return sum;
}

void wilderAverage(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  const Ext sum = clearAndSumWindow(out, in, count, s, first);
  // A series shorter than the window still gets its partial sum over n at its end.
  out[minInt(first, count - 1)] = static_cast<float>(sum / n);
  float prev = out[minInt(first, count - 1)];
  const WilderAverageStep step(n);
  for (int i = first + 1; i < count; ++i) {
    prev = step(prev, in[i]);
    out[i] = prev;
  }
}

WilderAverageStep::WilderAverageStep(int n)
    : keep_(static_cast<float>(n - 1)), inverse_(1.0 / n), inverseExt_(static_cast<Ext>(1) / n) {}

float WilderAverageStep::inExt(float in, float product) const {
  return static_cast<float>((static_cast<Ext>(in) + product) * inverseExt_);
}

void lsqForecast(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  clearRange(out, s, first, count);
  const double len = n;
  const double sx = len * (len + 1) / 2;
  const double sxx = len * (len + 1) * (2 * len + 1) / 6;
  const double d = len * sxx - sx * sx;
  double sy = 0, sxy = 0;
  for (int i = first; i < count; ++i) {
    if ((i - first) % n == 0) {
      sy = 0;
      sxy = 0;
      for (int k = 1; k <= n; ++k) {
        sy += in[i - n + k];
        sxy += static_cast<double>(k) * in[i - n + k];
      }
    } else {
      sxy = sxy - sy + len * in[i];
      sy = sy - in[i - n] + in[i];
    }
    const double slope = (len * sxy - sx * sy) / d;
    const double intercept = sy / len - (sx / len) * slope;
    out[i] = static_cast<float>(slope * (len + 1) + intercept);
  }
}

int movingAverage(int type, float* out, const float* in, int count, int s, int n) {
  switch (type) {
    case MAExponential:
      ema(out, in, count, s, n);
      return 0;
    case MALsqForecast:
      lsqForecast(out, in, count, s, n);
      return 0;
    case MASimple:
      sma(out, in, count, s, n);
      return 0;
    case MAWeighted:
      wma(out, in, count, s, n);
      return 0;
    case MAWilder:
      wilderAverage(out, in, count, s, n);
      return 0;
    default:
      return -1;
  }
}

void wilderSum(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  Ext sum = clearAndSumWindow(out, in, count, s, first);
  if (first >= count) return;
  out[first] = static_cast<float>(sum);
  for (int i = first + 1; i < count; ++i) {
    sum = in[i] + (sum - sum / n);
    out[i] = static_cast<float>(sum);
  }
}

namespace {

template <bool Up, typename T = Ext>
inline T move(const float* in, int i) {
  const T d = Up ? static_cast<T>(in[i]) - in[i - 1] : static_cast<T>(in[i - 1]) - in[i];
  return d > 0 ? d : 0;
}

// d when above 0, else 0 (NaN too), without a branch: ups and downs alternate at random.
inline double positivePart(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  bits &= std::uint64_t{0} - std::uint64_t{d > 0};
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// One step of a Wilder average of moves: (previous x (n - 1) + move) / n, as Ext gives it.
template <bool Up>
[[gnu::noinline]] float moveStepExt(float prev, const float* in, int i, int n) {
  const Ext keep = n - 1, inverse = static_cast<Ext>(1) / n;
  return static_cast<float>((static_cast<Ext>(prev) * keep + move<Up>(in, i)) * inverse);
}

// The float of a Wilder step of moves in Ext where its double evaluation `value` landed exactly
// on a point halfway between two floats: on prices of few bits a step lands there once in
// fifteen or so, where the Ext product may round to either side. When the move and the sum are
// exact in double they are the Ext ones, and the Ext step is that sum times 1/n: one Ext
// multiplication. False when the move or the sum was rounded in double.
template <bool Up>
bool tieLikeExt(float prev, const float* in, int i, double keep, Ext inverse, double value,
                float& out) {
  if constexpr (sizeof(Ext) == sizeof(double)) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
  if ((bits & kBelowFloat) != std::uint64_t{1} << 28) return false;
  auto exactSum = [](double a, double b, double& sum) {
    sum = a + b;
    const double bPart = sum - a;
    return (a - (sum - bPart)) + (b - bPart) == 0;
  };
  const double product = prev * keep;  // exact: 24 bits times at most 28
  double d = static_cast<double>(Up ? in[i] : in[i - 1]) - (Up ? in[i - 1] : in[i]), sum = product;
  if (d > 0 && !(exactSum(Up ? in[i] : in[i - 1], -double(Up ? in[i - 1] : in[i]), d) &&
                 exactSum(product, d, sum)))
    return false;
  out = static_cast<float>(static_cast<Ext>(sum) * inverse);
  return true;
}

// A Wilder step of moves whose double evaluation is `value`, as Ext gives it.
template <bool Up>
float moveStepLikeExt(float prev, const float* in, int i, int n, double keep, Ext inverse,
                      double value) {
  if (roundsLikeExt(value)) return static_cast<float>(value);
  float out;
  if (tieLikeExt<Up>(prev, in, i, keep, inverse, value, out)) return out;
  return moveStepExt<Up>(prev, in, i, n);
}

struct WilderStep {
  explicit WilderStep(int length) : n(length), keep(length - 1), inverse(1.0 / length) {}
  template <bool Up>
  float step(float prev, const float* in, int i) const {
    const double value = (prev * keep + positivePart(Up ? double(in[i]) - in[i - 1]
                                                        : double(in[i - 1]) - in[i])) *
                         inverse;
    return __builtin_expect(roundsLikeExt(value), 1) ? static_cast<float>(value)
                                                     : moveStepExt<Up>(prev, in, i, n);
  }
  int n;
  double keep;
  double inverse;
};

template <bool Up>
void moves(float* out, const float* in, int count, int s, int n, bool wilder) {
  if (s < 0 || s >= count) return;
  const int first = s + n;
  clearRange(out, s, first, count);
  if (first >= count) return;
  Ext sum = 0;
  for (int i = s + 1; i <= first; ++i) sum += move<Up>(in, i);
  if (wilder) {
    const WilderStep step(n);
    float prev = static_cast<float>(sum / n);
    out[first] = prev;
    for (int i = first + 1; i < count; ++i) {
      prev = step.step<Up>(prev, in, i);
      out[i] = prev;
    }
  } else {
    out[first] = static_cast<float>(sum);
    for (int i = first + 1; i < count; ++i) {
      sum += move<Up>(in, i) - move<Up>(in, i - n);
      out[i] = static_cast<float>(sum);
    }
  }
}

}  // namespace

void upMoves(float* out, const float* in, int count, int s, int n, bool wilder) {
  moves<true>(out, in, count, s, n, wilder);
}

void downMoves(float* out, const float* in, int count, int s, int n, bool wilder) {
  moves<false>(out, in, count, s, n, wilder);
}

// The Wilder averages of up and down moves run side by side in one pass.
void rsi(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n;
  if (first >= count) return;
  Ext upSum = 0, downSum = 0;
  for (int i = s + 1; i <= first; ++i) {
    upSum += move<true>(in, i);
    downSum += move<false>(in, i);
  }
  auto value = [](float up, float down) {
    return down != 0 ? static_cast<float>(100 - 100 / (static_cast<Wide>(up) / down + 1)) : 100.0f;
  };
  float up = static_cast<float>(upSum / n), down = static_cast<float>(downSum / n);
  out[first] = value(up, down);
  // The two averages step in double, from one difference of the closes (the down move is its
  // negation, exactly), and are taken as Ext takes them where a double step might round
  // otherwise; one branch asks that for both.
  const double keep = n - 1, inverse = 1.0 / n;
  const Ext inverseExt = static_cast<Ext>(1) / n;
  for (int i = first + 1; i < count; ++i) {
    const double d = static_cast<double>(in[i]) - in[i - 1];
    const double upValue = (up * keep + (d > 0 ? d : 0.0)) * inverse;
    const double downValue = (down * keep + (-d > 0 ? -d : 0.0)) * inverse;
    if (__builtin_expect(bothClearlyRoundLikeExt(upValue, downValue), 1)) {
      up = static_cast<float>(upValue);
      down = static_cast<float>(downValue);
    } else {
      up = moveStepLikeExt<true>(up, in, i, n, keep, inverseExt, upValue);
      down = moveStepLikeExt<false>(down, in, i, n, keep, inverseExt, downValue);
    }
    out[i] = value(up, down);
  }
}

void momentum(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  clearRange(out, s, s + n, count);
  for (int i = s + n; i < count; ++i) out[i] = in[i] - in[i - n];
}

void rateOfChange(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  clearRange(out, s, s + n, count);
  for (int i = s + n; i < count; ++i) {
    const float before = in[i - n];
    if (before != 0)
      out[i] = static_cast<float>(100 * static_cast<Ext>(in[i]) / before);
    else
      out[i] = i == s + n ? 0.0f : out[i - 1];
  }
}

void trendState(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  int state = in[s] >= 0 ? 1 : -1;
  int run = 0;
  out[s] = static_cast<float>(state);
  for (int i = s + 1; i < count; ++i) {
    const int dir = in[i - 1] > in[i] ? -1 : 1;
    if (dir == state) {
      run = 0;
    } else if (++run >= n) {
      state = dir;
      run = 0;
    }
    out[i] = static_cast<float>(state);
  }
}

void direction(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  out[s] = 0.0f;
  int previous = 0, run = 1, state = 0;
  for (int i = s + 1; i < count; ++i) {
    const float d = in[i] - in[i - 1];
    const int sign = d > 0 ? 1 : (d < 0 ? -1 : 0);
    if (n <= 1) {
      state = sign;
    } else if (sign != previous) {
      run = 1;
      state = 0;
    } else if (++run >= n) {
      state = sign;
    }
    out[i] = static_cast<float>(state);
    previous = sign;
  }
}

void adaptiveAverage(float* out, const float* in, int count, int s, int n, float factor) {
  if (s < 0 || s >= count) return;
  Work<> up = work(count), down = work(count);
  upMoves(up.get(), in, count, s, n, false);
  downMoves(down.get(), in, count, s, n, false);
  float prev = in[s];
  out[s] = prev;
  for (int i = s + 1; i < count; ++i) {
    const Ext total = std::fabs(static_cast<Ext>(up[i]) + down[i]);
    const Ext ratio = total > 0 ? (static_cast<Ext>(up[i]) - down[i]) / total : 0;
    const Ext k = std::fabs(ratio) * factor;
    prev = static_cast<float>(static_cast<Ext>(prev) * (1 - k) + static_cast<Ext>(in[i]) * k);
    out[i] = prev;
  }
}

int maDifference(float* out, const float* in, int count, int s, int type, int n1, int n2) {
  if (!validMAType(type)) return -1;
  if (s < 0 || s >= count) return 0;
  Work<> first = work(count), second = work(count);
  movingAverage(type, first.get(), in, count, s, n1);
  movingAverage(type, second.get(), in, count, s, n2);
  for (int i = s; i < count; ++i) out[i] = first[i] - second[i];
  return 0;
}

}  // namespace pennix
