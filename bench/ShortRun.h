// The short form of a benchmark, in which the tests run every benchmark (VX_BENCH_SHORT set, see
// cmake/RunBench.cmake): a few passes of each over small inputs, to show that it runs to its end
// and leaves nothing behind. Its figures then measure nothing; a full run gives them.
#pragma once

#include <cstdlib>
#include <string_view>

namespace vx::bench {

inline bool ShortRun() {
  const char* v = std::getenv("VX_BENCH_SHORT");
  return v && *v && std::string_view(v) != "0";
}

// The size of an input in a full run, or in a short one.
template <class T>
T Sized(T full, T small) {
  return ShortRun() ? small : full;
}

// The least time a short run gives each benchmark (cmake/RunBench.cmake passes the same): a
// benchmark of interaction then goes round its loop more than once, as its fixed iterations do.
constexpr double kShortSeconds = 0.05;

// A benchmark's fixed count of iterations: two at most in a short run, so that what one
// iteration leaves for the next is seen.
inline int Runs(int full) { return ShortRun() && full > 2 ? 2 : full; }

// The least time a benchmark runs for.
inline double MinSeconds(double full) { return ShortRun() ? kShortSeconds : full; }

}  // namespace vx::bench
