// Small helpers shared by the indicator library tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace vx::pennix_test {

// A value the library never computes, to see which entries a call left alone.
constexpr float Untouched = -12345.0f;

inline std::vector<float> filled(int n, float v = Untouched) { return std::vector<float>(n, v); }

// Compares a series with expected values; NaN in the expectation means "must be Untouched".
inline void expectSeries(const std::vector<float>& got, std::initializer_list<double> want,
                         double tol = 1e-4) {
  ASSERT_EQ(got.size(), want.size());
  int i = 0;
  for (double w : want) {
    if (std::isnan(w))
      EXPECT_EQ(got[i], Untouched) << "index " << i;
    else
      EXPECT_NEAR(got[i], w, tol * (1 + std::fabs(w))) << "index " << i;
    ++i;
  }
}

constexpr double U = NAN;  // expected-untouched marker for expectSeries

// A deterministic bar series with trends, a flat stretch and gaps, for checks against
// brute-force window computations.
struct Bars {
  std::vector<float> open, high, low, close;
  int count() const { return static_cast<int>(close.size()); }
};

inline Bars sampleBars(int n) {
  Bars b;
  unsigned state = 12345u;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) % 1000) / 1000.0f;  // 0 .. 0.999
  };
  float price = 50.0f;
  for (int i = 0; i < n; ++i) {
    const bool flat = i >= n / 3 && i < n / 3 + 8;
    if (!flat) price += (next() - 0.48f) * 2.0f;
    const float o = flat ? price : price + (next() - 0.5f);
    const float c = price;
    const float spread = flat ? 0.0f : next() * 1.5f;
    b.open.push_back(o);
    b.close.push_back(c);
    b.high.push_back(std::fmax(o, c) + spread);
    b.low.push_back(std::fmin(o, c) - (flat ? 0.0f : next()));
  }
  return b;
}

}  // namespace pennix_test
