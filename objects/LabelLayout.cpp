/*
 * Places crowded labels without overlap, in rows or in lanes. Both functions sort indexes instead
 * of the labels themselves, work through them in that order and write each result back at its
 * input position. The stable sort keeps equal positions in input order.
 */
#include "objects/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vx {

std::vector<int> SpreadLabelRows(const std::vector<int>& rows, int height, int top, int bottom) {
  const size_t n = rows.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a] < rows[b]; });
  // Runs of labels that touch: a run of k labels stands k x Height high, centred on the mean
  // of its members' rows; a run that comes to touch the one before joins it.
  struct TRun {
    size_t First, Count;
    double Sum;
    double Start(int h, int lo, int hi) const {
      // The first row lies half the run's span above the mean: rows 100 and 104 with height 10
      // have mean 102, so they go to 97 and 107.
      double start = Sum / static_cast<double>(Count) - (static_cast<double>(Count) - 1) * h / 2.0;
      const double span = (static_cast<double>(Count) - 1) * h;
      // A run too tall for the range stays centred on its mean; clamping it would pass limits in
      // the wrong order.
      if (span <= hi - lo) start = std::clamp(start, static_cast<double>(lo), hi - span);
      return start;
    }
  };
  const int lo = top + height / 2, hi = bottom - height / 2;
  std::vector<TRun> runs;
  for (size_t i = 0; i < n; ++i) {
    runs.push_back({i, 1, static_cast<double>(rows[order[i]])});
    while (runs.size() >= 2) {
      const TRun& a = runs[runs.size() - 2];
      const TRun& b = runs.back();
      const double aEnd = a.Start(height, lo, hi) + static_cast<double>(a.Count) * height;
      if (aEnd <= b.Start(height, lo, hi)) break;
      // Built before pop_back, which ends the life of the run b refers to. The joined run may
      // start higher, so the loop tests it against the one before.
      const TRun joined{a.First, a.Count + b.Count, a.Sum + b.Sum};
      runs.pop_back();
      runs.back() = joined;
    }
  }
  std::vector<int> placed(n);
  for (const TRun& run : runs) {
    const double start = run.Start(height, lo, hi);
    for (size_t k = 0; k < run.Count; ++k)
      placed[order[run.First + k]] =
          static_cast<int>(std::lround(start + static_cast<double>(k) * height));
  }
  return placed;
}

std::vector<int> LabelLanes(const std::vector<std::pair<int, int>>& spans, int gap) {
  std::vector<size_t> order(spans.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return spans[a].first < spans[b].first; });
  std::vector<int> laneEnd;  // the last column taken in each lane
  std::vector<int> lanes(spans.size());
  for (const size_t i : order) {
    size_t lane = 0;
    while (lane < laneEnd.size() && laneEnd[lane] + gap > spans[i].first) ++lane;
    // With gap 5, spans 0-30, 20-50 and 40-60 get lanes 0, 1 and 0: the third fits again behind
    // the first.
    if (lane == laneEnd.size()) laneEnd.push_back(spans[i].second);
    laneEnd[lane] = spans[i].second;
    lanes[i] = static_cast<int>(lane);
  }
  return lanes;
}

}  // namespace vx
