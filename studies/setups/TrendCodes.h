// Trend codes of a chart's bars kept for the test of single bars: computed over bars 1..Last the
// first time a bar's code is asked for, so a bar whose pattern fails costs no indicator.
#pragma once

#include <cstdint>
#include <functional>

#include "core/chart/Prices.h"
#include "core/studies/Studies.h"
#include "studies/setups/StudyAux.h"

namespace vx {

class TTrendCodes {
 public:
  using TFill = std::function<bool(TTrendArray& codes, int32_t count)>;
  void Reset(int32_t last, TFill fill);
  // The code of the bar; 1 when the codes could not be made or start after the bar.
  TTrendCode At(int32_t bar);
  // Computes them now; false when the indicator failed.
  bool Ready();
  int32_t FirstValid() { return Ready() ? codes_.FirstValid : codes_.Count + 1; }
  // A single bar's test: the sides of the bar's code; true when it has one.
  bool Sides(int32_t bar, bool& high, bool& low);
  // A scan's hits: every bar from FirstBar (at least 1) to LastBar whose code has a side and at
  // which Also holds, on that side. The first bar with a code is skipped, as the scans have
  // always done. The count of the hits, 0 when the codes could not be made.
  int32_t AddHits(int32_t firstBar, int32_t lastBar, THits& hits,
                  const std::function<bool(int32_t bar)>& also);

 private:
  TTrendArray codes_{0};
  TFill fill_;
  int32_t last_ = 0;
  bool filled_ = false, ok_ = false;
};

}  // namespace vx
