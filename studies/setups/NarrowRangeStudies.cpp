/*
 * Finds bars where prices have contracted: narrow or inside bars, closes whose short-term
 * volatility is a small part of the long-term one, and that volatility test joined to a wide bar
 * or a trend. Test decides on one bar and leaves its findings in Fit or the side flags, from which
 * a result is made. The volatility studies read closes_, which Prepare fills up to a last bar, so
 * Prepare must run before Test with a last bar not below the tested one. Options are read by
 * position, and a position differs in meaning from study to study.
 */
#include "studies/setups/NarrowRangeStudies.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/indicators/ChartSeries.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/text/ComUtils.h"
#include "studies/setups/StudyAux.h"

namespace vx {

namespace {

void ClosesOf(const TChart& chart, TPriceArray& closes, int32_t last) {
  closes = TPriceArray(chart, last, 1, ptClose);
}

}  // namespace

// ---- NR ----

TNRStudy::TNRStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TNRStudy"), ini, std::move(form)) {}

bool TNRStudy::Test(const TChart& chart, int32_t bar) {
  Fit.BothPrices = true;
  return IsNarrowRangeBar(chart, bar, Options.Integer(0));
}

std::unique_ptr<TStudyResult> TNRStudy::MakeResult(TChart& chart, int32_t bar) {
  auto result = TSetupStudy::MakeResult(chart, bar);
  // The number stands at the end, so a long Code loses it first in the cut to 24; "NR" with an
  // option of 7 gives "NR 7".
  result->Code = CutText(Code + " " + std::to_string(Options.Integer(0)), 24);
  return result;
}

// ---- IB/NR ----

TIBNRStudy::TIBNRStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TIBNRStudy"), ini, std::move(form)) {}

bool TIBNRStudy::Test(const TChart& chart, int32_t bar) {
  Fit.PriceBar = bar - 1;
  Fit.BothPrices = true;
  // The bar number is checked first, because an inside bar needs a mother bar before it.
  return bar >= 2 && IsInsideBar(chart, bar) && IsNarrowRangeBar(chart, bar, Options.Integer(0));
}

// ---- HVR ----

THVRStudy::THVRStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("THVRStudy"), ini, std::move(form)) {}

bool THVRStudy::Prepare(const TChart& chart, int32_t last) {
  ClosesOf(chart, closes_, last);
  return true;
}

bool THVRStudy::Test(const TChart&, int32_t bar) {
  const int32_t longLength = Options.Integer(2);
  // With a long length of 100 the first bar that can hit is 101.
  if (longLength >= bar) return false;
  // A long volatility of 20 and an option of 50 give a limit of 10; both short volatilities must
  // be strictly below it, so 10 itself is no hit.
  const float limit = static_cast<float>(
      SeriesHistoricalVolatility(closes_, bar, longLength) * Options.Integer(3) * 0.01);
  return SeriesHistoricalVolatility(closes_, bar, Options.Integer(0)) < limit &&
         SeriesHistoricalVolatility(closes_, bar, Options.Integer(1)) < limit;
}

std::unique_ptr<TStudyResult> THVRStudy::MakeResult(TChart& chart, int32_t) {
  return std::make_unique<TStudyResult>(chart.GetName(), Code);
}

// ---- HVR/IBNR ----

THVRIBNRStudy::THVRIBNRStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("THVRIBNRStudy"), ini, std::move(form)) {}

bool THVRIBNRStudy::Prepare(const TChart& chart, int32_t last) {
  ClosesOf(chart, closes_, last);
  return true;
}

bool THVRIBNRStudy::Test(const TChart& chart, int32_t bar) {
  if (bar <= 1) return false;
  const bool inside = IsInsideBar(chart, bar);
  if (!inside && !IsNarrowRangeBar(chart, bar, Options.Integer(0))) return false;
  if (!IsLowVolatilityRatio(closes_, bar, Options.Integer(3), Options.Integer(1),
                            Options.Integer(2)))
    return false;
  // A bar that is both inside and narrow counts as inside and takes its prices from the bar
  // before.
  Fit.PriceBar = inside ? bar - 1 : bar;
  Fit.BothPrices = true;
  return true;
}

// ---- HVR/WR ----

THVRWRStudy::THVRWRStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("THVRWRStudy"), ini, std::move(form)) {}

bool THVRWRStudy::Prepare(const TChart& chart, int32_t last) {
  ClosesOf(chart, closes_, last);
  return true;
}

bool THVRWRStudy::Test(const TChart& chart, int32_t bar) {
  Fit.BothPrices = true;
  return IsWideRangeBar(chart, bar, Options.Integer(0)) &&
         IsLowVolatilityRatio(closes_, bar, Options.Integer(2), Options.Integer(3),
                              Options.Integer(1));
}

// ---- HVR/TBO ----

THVRTBOStudy::THVRTBOStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("THVRTBOStudy"), ini, std::move(form)) {}

bool THVRTBOStudy::Prepare(const TChart& chart, int32_t last) {
  ClosesOf(chart, closes_, last);
  // The lambda holds the chart by reference, so it may run only while the chart given to Prepare
  // lives.
  codes_.Reset(last, [this, &chart](TTrendArray& codes, int32_t count) {
    return FillADXTrendCodes(chart, codes, count, Options.Integer(2), Options.Integer(3));
  });
  return true;
}

bool THVRTBOStudy::LowVolatility(int32_t bar) {
  return IsLowVolatilityRatio(closes_, bar, Options.Integer(0), Options.Integer(1),
                              Options.Integer(4));
}

bool THVRTBOStudy::Test(const TChart&, int32_t bar) {
  if (bar < Options.Integer(2) || bar < Options.Integer(1) || bar < Options.Integer(0) ||
      !LowVolatility(bar))
    return false;
  return codes_.Sides(bar, HighSide, LowSide);
}

int32_t THVRTBOStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  hits.Clear();
  // The hits are already cleared here, so an empty span such as 0 to 0 leaves none behind.
  if (lastBar < std::max(firstBar, 1)) return 0;
  TIndicatorOperation operation;
  Prepare(chart, lastBar);
  // Test uses the same LowVolatility, so a change there moves scan and single-bar evaluation
  // together.
  return codes_.AddHits(firstBar, lastBar, hits,
                        [this](int32_t bar) { return LowVolatility(bar); });
}

}  // namespace vx
