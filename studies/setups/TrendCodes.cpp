/*
 * Keeps one run of trend codes and computes it on first demand. Reset stores the fill function and
 * drops the old codes, Ready runs the fill, and At, Sides and AddHits go through Ready. Until
 * Reset has supplied a fill, no bar has a code.
 */
#include "studies/setups/TrendCodes.h"

#include <algorithm>

namespace vx {

void TTrendCodes::Reset(int32_t last, TFill fill) {
  fill_ = std::move(fill);
  last_ = last;
  filled_ = ok_ = false;
  codes_ = TTrendArray(0);
}

bool TTrendCodes::Ready() {
  if (!filled_) {
    // Set before the fill runs, so a failed fill is not repeated until the next Reset.
    filled_ = true;
    codes_ = TTrendArray(last_);
    ok_ = last_ > 0 && fill_ && fill_(codes_, last_);
  }
  return ok_;
}

TTrendCode TTrendCodes::At(int32_t bar) {
  if (!Ready() || bar < codes_.FirstValid || bar > codes_.Count) return tcNoTrend;
  return codes_.GetTrend(bar);
}

bool TTrendCodes::Sides(int32_t bar, bool& high, bool& low) {
  const TTrendCode code = At(bar);
  high = code == tcUp;
  low = code == tcDown;
  return high || low;
}

int32_t TTrendCodes::AddHits(int32_t firstBar, int32_t lastBar, THits& hits,
                             const std::function<bool(int32_t bar)>& also) {
  if (!Ready()) return 0;
  const int32_t start = std::max(std::max(firstBar, 1), FirstValid());
  for (int32_t bar = start + 1; bar <= lastBar; ++bar) {
    const TTrendCode code = At(bar);
    if (code != tcNoTrend && also(bar)) AddTrendHit(hits, bar, code);
  }
  return hits.Count();
}

}  // namespace vx
