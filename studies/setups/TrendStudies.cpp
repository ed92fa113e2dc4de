/*
 * Tests bars for price patterns and checks them against trend codes or an oscillator. Prepare only
 * stores how the codes are made for bars 1 to last; they are computed when a Test first asks for
 * them, and Test leaves its result in HighSide and LowSide. Scan collects hits over a range of
 * bars: the pullback scans fill codes of their own, while the outside bar and BOOM scans call
 * Prepare and use codes_. Options are read by position, so the numbers used here must follow each
 * study's key order.
 */
#include "studies/setups/TrendStudies.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/indicators/ChartSeries.h"
#include "core/indicators/IndicatorCalls.h"

namespace vx {

namespace {

// Strictly higher high and lower low than the bar before.
bool IsStrictOutsideBar(const TChart& chart, int32_t bar) {
  return chart.GetHigh(bar - 1) < chart.GetHigh(bar) && chart.GetLow(bar - 1) > chart.GetLow(bar);
}

}  // namespace

// ---- GP ----

TGPStudy::TGPStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TGPStudy(SetupClassInfo("TGPStudy"), ini, std::move(form)) {}

TGPStudy::TGPStudy(const TSetupClassInfo& info, TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(info, ini, std::move(form)) {}

// Any stored value other than 1 counts as 0, so Length and FillTrend agree on one of two kinds.
int TGPStudy::TrendKind() const { return Options.Integer(0) == 1 ? 1 : 0; }

int32_t TGPStudy::Length() const { return TrendKind() == 1 ? Options.Integer(3) : Options.Integer(1); }

bool TGPStudy::FillTrend(const TChart& chart, TTrendArray& codes, int32_t count) {
  if (TrendKind() == 0) return FillADXTrendCodes(chart, codes, count, Length(), Ref());
  return FillTrendFilterStateCodes(chart, codes, count, Scaler(), MinUpDn(), Length());
}

// Checks the three bars ending at a and clears a side that fails; it never sets one. For the high
// side each bar must go below the lowest low so far, except that one bar may miss if its high is
// not above the previous high. Lows 10, 9, 9.5, 8 with falling highs pass: 9.5 uses the exception
// and 8 is below 9. With 9.2 as the last low, the second miss clears the side. The low side
// mirrors this with rising highs.
void TGPStudy::PullbackTest(const THLArray& s, int32_t a, bool& highSide, bool& lowSide) {
  // The pattern starts from index a - 3, so 4 is the first usable index; below it both sides come
  // back unchanged.
  if (a < 4) return;
  if (highSide) {
    int32_t ref = a - 3;
    bool used = false;
    for (int32_t d = a - 2; d <= a; ++d) {
      // A lower low is accepted whatever the bar's high does. When a bar misses, ref stays on the
      // lowest bar, so the next one is measured against that.
      if (s.GetLow(d) < s.GetLow(ref)) {
        ref = d;
      } else if (s.GetHigh(d) > s.GetHigh(d - 1) || used) {
        highSide = false;
        break;
      } else {
        used = true;
      }
    }
  }
  if (lowSide) {
    int32_t ref = a - 3;
    bool used = false;
    for (int32_t d = a - 2; d <= a; ++d) {
      if (s.GetHigh(d) > s.GetHigh(ref)) {
        ref = d;
      } else if (s.GetLow(d) < s.GetLow(d - 1) || used) {
        lowSide = false;
        break;
      } else {
        used = true;
      }
    }
  }
}

bool TGPStudy::Prepare(const TChart& chart, int32_t last) {
  // The lambda holds this and a reference to chart, and reads the options when the fill runs, not
  // here. The chart must stay alive for as long as codes may still be asked for.
  codes_.Reset(last, [this, &chart](TTrendArray& codes, int32_t count) {
    return FillTrend(chart, codes, count);
  });
  return true;
}

bool TGPStudy::Test(const TChart& chart, int32_t bar) {
  // Fewer than four bars would repeat the first bar in the pattern.
  if (bar < 4) return false;
  // Index 1 of this series is bar - 3 and index 4 is bar.
  THLArray series(chart, 4, bar - 3);
  bool high = true, low = true;
  PullbackTest(series, 4, high, low);
  const int32_t length = Length();
  // The codes are consulted only for a length above 4 and below the bar number; otherwise the
  // pullback alone sets the sides. When consulted, all three bars need the side's code, and a bar
  // without a code clears both sides.
  if ((high || low) && length > 4 && length < bar) {
    for (int32_t d = bar - 2; d <= bar && (high || low); ++d) {
      const TTrendCode code = codes_.At(d);
      if (code != tcUp) high = false;
      if (code != tcDown) low = false;
    }
  }
  HighSide = high;
  LowSide = low;
  return high || low;
}

int32_t TGPStudy::ScanPullbacks(const TChart& chart, int32_t firstBar, int32_t lastBar,
                                THits& hits) {
  hits.Clear();
  firstBar = std::max(firstBar, 1);
  if (lastBar < firstBar) return 0;
  TTrendArray codes(lastBar);
  if (!FillTrend(chart, codes, lastBar)) return 0;
  // No bar before e is read, neither for its code nor for its prices.
  const int32_t e = std::max(firstBar, codes.FirstValid);
  if (e + 5 > lastBar) return 0;
  const THLArray series(chart, lastBar - e + 1, e);
  // i - e + 1 turns a bar number into a series index. With e = 10 the first bar tested is 15,
  // index 6, and its pattern reads indexes 3 to 6, which are bars 12 to 15.
  for (int32_t i = e + 5; i <= lastBar; ++i) {
    bool high = true, low = true;
    for (int32_t d = i - 2; d <= i; ++d) {
      if (codes.GetTrend(d) != tcUp) high = false;
      if (codes.GetTrend(d) != tcDown) low = false;
    }
    if (high || low) PullbackTest(series, i - e + 1, high, low);
    if (high || low) AddHit(hits, i, 0);
  }
  return hits.Count();
}

int32_t TGPStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  TIndicatorOperation operation;
  return ScanPullbacks(chart, firstBar, lastBar, hits);
}

// ---- GP/StochRSI ----

TGPStoRSIStudy::TGPStoRSIStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TGPStudy(SetupClassInfo("TGPStoRSIStudy"), ini, std::move(form)) {}

// Makes the series for bars 1 to last, then sets chosen_ and validFrom_. A failure returns before
// chosen_ is assigned, so callers set it to null first; otherwise it would keep the choice of an
// earlier run.
bool TGPStoRSIStudy::Oscillator(const TChart& chart, int32_t last) {
  stochRSI_ = TPriceArray(last);
  average1_ = TPriceArray(last);
  average2_ = TPriceArray(last);
  const int32_t average2Length = Options.Integer(9);
  if (!StochRSIOscillatorSeries(chart, stochRSI_, average1_, average2_, last, Options.Integer(6),
                                Options.Integer(7), Options.Integer(8), average2Length))
    return false;
  const int32_t choice = Options.Integer(12);
  chosen_ = choice == 1 ? &average1_ : choice == 2 ? &average2_ : &stochRSI_;
  // A bar has its oscillator only when every series made for it has a value there.
  validFrom_ = std::max(stochRSI_.FirstValid, average1_.FirstValid);
  // A second average of length 0 is left out, so its FirstValid cannot delay the first usable bar.
  if (average2Length > 0) validFrom_ = std::max(validFrom_, average2_.FirstValid);
  return true;
}

// Assigns both sides afresh from the chosen series. With limits 20 (option 11) and 80 (option 10),
// 15 gives the high side, 85 the low side, and 50 or exactly 20 neither.
bool TGPStoRSIStudy::OscillatorSides(int32_t bar) {
  if (!chosen_ || bar < validFrom_ || bar > chosen_->Count) return false;
  const float v = chosen_->GetValue(bar);
  HighSide = v < static_cast<float>(Options.Integer(11));
  LowSide = v > static_cast<float>(Options.Integer(10));
  return HighSide || LowSide;
}

bool TGPStoRSIStudy::Test(const TChart& chart, int32_t bar) {
  chosen_ = nullptr;
  // Evaluated left to right: the oscillator is computed only for a bar that passed the pullback
  // test, and its sides then replace those the pullback set.
  return TGPStudy::Test(chart, bar) && Oscillator(chart, bar) && OscillatorSides(bar);
}

int32_t TGPStoRSIStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  hits.Clear();
  TIndicatorOperation operation;
  THits pullbacks;
  if (ScanPullbacks(chart, firstBar, lastBar, pullbacks) == 0) return 0;
  chosen_ = nullptr;
  // Without the oscillator (its failure was reported) no pullback has a side: no hits, and the
  // count of the pullbacks found.
  if (!Oscillator(chart, lastBar)) return pullbacks.Count();
  for (const THit& h : pullbacks.Items())
    if (OscillatorSides(h.BarIndex)) AddHit(hits, h.BarIndex, 0);
  return hits.Count();
}

// ---- OSD/TC ----

TOSDTCStudy::TOSDTCStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TOSDTCStudy"), ini, std::move(form)) {}

bool TOSDTCStudy::Prepare(const TChart& chart, int32_t last) {
  codes_.Reset(last, [this, &chart](TTrendArray& codes, int32_t count) {
    return FillTrendFilterStateCodes(chart, codes, count, Options.Single(2), Options.Integer(1),
                                     Options.Integer(0));
  });
  return true;
}

bool TOSDTCStudy::Test(const TChart& chart, int32_t bar) {
  // The price test comes before Sides, so a bar without the pattern does not start the fill.
  if (bar <= 1 || Options.Integer(0) >= bar || !IsStrictOutsideBar(chart, bar)) return false;
  return codes_.Sides(bar, HighSide, LowSide);
}

int32_t TOSDTCStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  hits.Clear();
  if (lastBar < std::max(firstBar, 1)) return 0;
  TIndicatorOperation operation;
  // Replaces codes left by an earlier Prepare with a run that reaches lastBar; AddHits then
  // triggers the fill.
  Prepare(chart, lastBar);
  return codes_.AddHits(firstBar, lastBar, hits,
                        [&chart](int32_t bar) { return IsStrictOutsideBar(chart, bar); });
}

// ---- IBNR/TC ----

TIBNRTCStudy::TIBNRTCStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TIBNRTCStudy"), ini, form) {
  // The base received a copy, not a move, so form still holds its value here.
  OptionsFormClass = std::move(form);  // set a second time, as the class always has
}

bool TIBNRTCStudy::Prepare(const TChart& chart, int32_t last) {
  codes_.Reset(last, [this, &chart](TTrendArray& codes, int32_t count) {
    return FillTrendFilterStateCodes(chart, codes, count, Options.Single(2), Options.Integer(1),
                                     Options.Integer(0));
  });
  return true;
}

bool TIBNRTCStudy::Test(const TChart& chart, int32_t bar) {
  if (bar <= 1 || Options.Integer(0) >= bar) return false;
  // With option 4 checked, bar 50 gives price bar 49. This is set before the pattern is tested, so
  // it changes even when the result is false.
  Fit.PriceBar = Options.Checked(4) ? bar - 1 : bar;
  if (!IsInsideBar(chart, bar) || !IsNarrowRangeBar(chart, bar, Options.Integer(3))) return false;
  return codes_.Sides(bar, HighSide, LowSide);
}

// ---- BOOM ----

TBOOMERSStudy::TBOOMERSStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TBOOMERSStudy"), ini, std::move(form)) {}

bool TBOOMERSStudy::Prepare(const TChart& chart, int32_t last) {
  codes_.Reset(last, [this, &chart](TTrendArray& codes, int32_t count) {
    return FillADXTrendCodes(chart, codes, count, Options.Integer(0), Options.Integer(1));
  });
  return true;
}

bool TBOOMERSStudy::Test(const TChart& chart, int32_t bar) {
  // Bar 2's predecessor is the first bar, which the chart compares with itself: no pair there.
  if (Options.Integer(0) <= 0 || bar < 3 || !IsInsideBar(chart, bar) ||
      !IsInsideBar(chart, bar - 1))
    return false;
  Fit.PriceBar = bar - 1;
  // Without the trend rule two inside bars in a row are enough: both sides are set and no codes
  // are computed.
  if (!Options.Checked(2)) {
    HighSide = LowSide = true;
    return true;
  }
  return codes_.Sides(bar, HighSide, LowSide);
}

int32_t TBOOMERSStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  hits.Clear();
  firstBar = std::max(firstBar, 1);
  if (lastBar < firstBar) return 0;
  TIndicatorOperation operation;
  const bool trendRule = Options.Checked(2);
  // Only stores the fill; with the trend rule off nothing asks for a code and the indicator does
  // not run.
  Prepare(chart, lastBar);
  int32_t start = firstBar;
  if (trendRule) {
    if (!codes_.Ready()) return 0;
    start = std::max(firstBar, codes_.FirstValid());
  }
  // The starting bar itself is skipped: with firstBar 1 and the first code at bar 20, testing
  // begins at 21. The floor of 3 keeps bar - 1 at 2 or more, so both inside bar tests have a real
  // predecessor.
  for (int32_t bar = std::max(start + 1, 3); bar <= lastBar; ++bar) {
    // With the rule off each hit is added with tcNoTrend, and the price pattern alone decides.
    const TTrendCode code = trendRule ? codes_.At(bar) : TTrendCode(tcNoTrend);
    if ((!trendRule || code != tcNoTrend) && IsInsideBar(chart, bar) &&
        IsInsideBar(chart, bar - 1))
      AddTrendHit(hits, bar, code);
  }
  return hits.Count();
}

}  // namespace vx
