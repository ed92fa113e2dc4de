#include "studies/setups/TrendCodes.h"

namespace vx {

void TTrendCodes::Reset(int32_t last, TFill fill) {
  fill_ = std::move(fill);
  last_ = last;
  filled_ = ok_ = false;
  codes_ = TTrendArray(0);
}

bool TTrendCodes::Ready() {
  if (!filled_) {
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

}  // namespace vx
