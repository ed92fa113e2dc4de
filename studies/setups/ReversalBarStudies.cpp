/*
 * Tests a bar against the bars just before it for signs of a turn or a thrust: a wide range, a new
 * extreme, a gap, or a close near one end of the range. Test puts its verdict into HighSide and
 * LowSide; several tests try the low side only when the high side has failed, so the high side
 * wins there. MakeResult reads the flags and fields the last Test left, so it has to follow a Test
 * of the same bar. The studies with averages need Prepare first, which computes them up to a last
 * bar.
 */
#include "studies/setups/ReversalBarStudies.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/indicators/IndicatorCalls.h"
#include "indicatorlib/include/Pennix4.h"
#include "studies/setups/StudyAux.h"

namespace vx {

namespace {

// The simple average of Length closes of bars 1..Last; it has a value from bar Length on.
bool SimpleAverageOfCloses(const TChart& chart, TPriceArray& out, int32_t last, int32_t length) {
  // The old array is replaced before the calculation, so after a failure the caller no longer has
  // its former averages.
  out = TPriceArray(last);
  TPriceArray closes(chart, last, 1, ptClose);
  if (!CallIndicatorA(closes.ValuePtr(1), out.ValuePtr(1), last, MKT_IA_SIMPLE, length, 0, 0, 1))
    return false;
  // The first bars lack enough closes: with a length of 10, bars 1 to 9 count as having no
  // average, and AverageAt turns them down.
  out.SetFirstValid(std::max(length, 1));
  return true;
}

// The average at a bar, when it has one there.
bool AverageAt(const TPriceArray& average, int32_t bar, float& value) {
  if (bar < average.FirstValid || bar > average.Count) return false;
  value = average.GetValue(bar);
  return true;
}

}  // namespace

// ---- WRR ----

TWRRStudy::TWRRStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TWRRStudy"), ini, std::move(form)) {}

bool TWRRStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0), pct = Options.Integer(1);
  // Keeps the look-back inside the chart: the oldest bar read is bar - length + 1, which is then
  // at least 2.
  if (length >= bar) return false;
  const float h = chart.GetHigh(bar), l = chart.GetLow(bar), cl = chart.GetClose(bar);
  const float r = h - l;
  // Both sides of the comparison stay multiplied by 100, so no division by the range is needed.
  // With a high of 110, a low of 100 and 20 %, the limit is 200: a close of 108 just passes, 107.5
  // does not.
  const float limit = static_cast<float>(pct) * r;
  // Each of the previous Length - 1 bars narrower, and beyond the bar's extreme on one side.
  auto widerThanAll = [&](bool atLow) {
    for (int32_t i = bar - 1; i >= bar - length + 1; --i) {
      // An equal range rules the bar out, while an equal low or high in the next line does not.
      if (!(r > chart.GetRange(i))) return false;
      if (atLow ? chart.GetLow(i) < l : chart.GetHigh(i) > h) return false;
    }
    return true;
  };
  HighSide = (h - cl) * 100.0f <= limit && widerThanAll(true);
  if (!HighSide) LowSide = (cl - l) * 100.0f <= limit && widerThanAll(false);
  return HighSide || LowSide;
}

std::unique_ptr<TStudyResult> TWRRStudy::MakeResult(TChart& chart, int32_t bar) {
  auto result = TSetupStudy::MakeResult(chart, bar);
  result->Code = HighSide ? "WRR-NL" : "WRR-NH";
  return result;
}

// ---- EB ----

TEBStudy::TEBStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TEBStudy"), ini, std::move(form)) {}

bool TEBStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0), range = Options.Integer(1);
  const float h = chart.GetHigh(bar), l = chart.GetLow(bar), r = h - l;
  if (bar < length || r <= 0) return false;
  // Both sides start as true and are struck out by earlier bars, so a bar that tops the highs and
  // undercuts the lows of the whole window keeps both.
  HighSide = LowSide = true;
  for (int32_t i = bar - 1; i >= bar - length + 1 && (HighSide || LowSide); --i) {
    // The range is compared over the nearer bars only: with a range option of 9 that is bar - 1 to
    // bar - 8. One wider bar there ends both sides; an equal range is allowed, unlike an equal
    // high or low below.
    if (bar - i <= range - 1 && chart.GetRange(i) > r) {
      HighSide = LowSide = false;
      break;
    }
    if (chart.GetHigh(i) >= h) HighSide = false;
    if (chart.GetLow(i) <= l) LowSide = false;
  }
  return FitBySide(bar);
}

// ---- EP ----

TEPStudy::TEPStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TEPStudy"), ini, std::move(form)) {}

bool TEPStudy::Prepare(const TChart& chart, int32_t last) {
  return SimpleAverageOfCloses(chart, average_, last, Options.Integer(0));
}

bool TEPStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0), range = Options.Integer(1);
  // The average of the previous bar is needed too, hence "<=": with a length of 50 the first
  // average is at bar 50 and the first bar tested is 51.
  if (bar < range || bar <= length) return false;
  const float h = chart.GetHigh(bar), l = chart.GetLow(bar), r = h - l;
  int32_t index = 0;
  // The window leaves out the bar itself: for bar 100 and a range option of 9 it starts at 92 and
  // holds 8 bars, up to 99.
  if (!(r >= MaxRange(chart, bar - range + 1, range - 1, index))) return false;
  float a0 = 0, a1 = 0;
  if (!AverageAt(average_, bar, a0) || !AverageAt(average_, bar - 1, a1)) return false;
  const bool straddles = l < a0 && a0 < h;
  // The previous bar is held against its own average a1, not against a0. Touching an average with
  // the high or low is not straddling it.
  if (!straddles && !(chart.GetLow(bar - 1) < a1 && chart.GetHigh(bar - 1) > a1)) return false;
  const float cl = chart.GetClose(bar);
  // A close exactly on the average gives neither side and so no hit.
  HighSide = cl > a0;
  LowSide = cl < a0;
  return HighSide || LowSide;
}

// ---- GI ----

TGIStudy::TGIStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TGIStudy"), ini, std::move(form)) {}

bool TGIStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0), pct = Options.Integer(1);
  // The gap test reads bar - 1, and the window of length bars ends at the bar itself.
  if (length >= bar) return false;
  const int32_t first = bar - length + 1;
  const float o = chart.GetOpen(bar), cl = chart.GetClose(bar), l = chart.GetLow(bar);
  const float r = chart.GetRange(bar);
  // The bar holds the first lowest low (highest high) of the window.
  auto firstExtremeHere = [&](bool low) {
    int32_t index = 0;
    if (low)
      MinPrice(chart, first, length, index);
    else
      MaxPrice(chart, first, length, index);
    return index == bar;
  };
  // A gap down that closes no lower than it opened and near the top. The search through the window
  // comes last, so it runs only for bars that pass the cheaper tests.
  HighSide = chart.GetLow(bar - 1) > o && o <= cl && CloseInTopPercent(pct, l, r, cl) &&
             firstExtremeHere(true);
  if (!HighSide)
    LowSide = chart.GetHigh(bar - 1) < o && cl <= o && CloseInBottomPercent(pct, l, r, cl) &&
              firstExtremeHere(false);
  return FitBySide(bar);
}

// ---- LIZ ----

TLIZStudy::TLIZStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TLIZStudy"), ini, std::move(form)) {}

bool TLIZStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0);
  const float o = chart.GetOpen(bar), cl = chart.GetClose(bar), l = chart.GetLow(bar);
  const float r = chart.GetRange(bar);
  if (bar < length || r <= 0) return false;
  const auto p = static_cast<float>(Options.Integer(1) * 0.01);
  // The percent is measured inward from each end: a low of 100, a range of 8 and 25 % give a top
  // of 106 and a bottom of 102. Open and close may lie exactly on the bound.
  const float top = l + (1 - p) * r, bottom = l + p * r;
  int32_t index = 0;
  HighSide = o >= top && cl >= top && IsNewLow(chart, bar, length, index);
  if (!HighSide) LowSide = o <= bottom && cl <= bottom && IsNewHigh(chart, bar, length, index);
  return HighSide || LowSide;
}

// ---- 80/20s ----

TIR8020Study::TIR8020Study(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TIR8020Study"), ini, std::move(form)) {}

bool TIR8020Study::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0);
  const float o = chart.GetOpen(bar), cl = chart.GetClose(bar), l = chart.GetLow(bar);
  const float r = chart.GetRange(bar);
  // A bar of no range opens and closes at both ends at once: no reversal to see there.
  if (r <= 0) return false;
  // Unlike the lizards, both percents count up from the low: a low of 50, a range of 10 and
  // options of 80 and 20 give a top of 58 and a bottom of 52.
  const float top = l + static_cast<float>(Options.Integer(1) * 0.01) * r;
  const float bottom = l + Options.Integer(2) * r * 0.01f;
  HighSide = o >= top && cl <= bottom;
  LowSide = cl >= top && o <= bottom;
  if (!HighSide && !LowSide) return false;
  // A length below 2 switches the wide-range condition off.
  return length < 2 || IsWideRangeBar(chart, bar, length);
}

std::unique_ptr<TStudyResult> TIR8020Study::MakeResult(TChart& chart, int32_t bar) {
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  if (HighSide) result->HighText = chart.FormatPrice(false, false, chart.GetLow(bar));
  if (LowSide) result->LowText = chart.FormatPrice(false, false, chart.GetHigh(bar));
  return result;
}

// ---- 180s ----

T180sStudy::T180sStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("T180sStudy"), ini, std::move(form)) {}

bool T180sStudy::Prepare(const TChart& chart, int32_t last) {
  return SimpleAverageOfCloses(chart, long_, last, Options.Integer(1)) &&
         SimpleAverageOfCloses(chart, short_, last, Options.Integer(0));
}

bool T180sStudy::Test(const TChart& chart, int32_t bar) {
  const float l = chart.GetLow(bar), r = chart.GetRange(bar), cl = chart.GetClose(bar);
  if (bar <= 1 || r <= 0) return false;
  const auto h = static_cast<float>(Options.Integer(2) * 0.01);
  // A previous bar without range has rp and cp both 0 and so passes the close test for either
  // side; only the tested bar must have a range.
  const float rp = chart.GetRange(bar - 1), cp = chart.GetClose(bar - 1) - chart.GetLow(bar - 1);
  const float c = cl - l;
  const int32_t length = Options.Integer(3);
  const bool filter = Options.Checked(4);
  int32_t index = 0;
  float longAverage = 0, shortAverage = 0;
  // Both averages from the later of their first values on (warm-up zeros are no averages).
  const bool averages = AverageAt(long_, bar, longAverage) && AverageAt(short_, bar, shortAverage);
  // With 25 %, a bar of range 4 must close at least 3 above its low, and a previous bar of range 2
  // at most 0.5 above its own. The averages flag stands before the comparisons, since a missing
  // average is left at 0.
  HighSide = c >= (1 - h) * r && cp <= h * rp && (!filter || IsNewHigh(chart, bar, length, index)) &&
             averages && cl > longAverage && cl > shortAverage;
  if (!HighSide)
    LowSide = c <= h * r && cp >= (1 - h) * rp && (!filter || IsNewLow(chart, bar, length, index)) &&
              averages && cl < longAverage && cl < shortAverage;
  return FitBySide(bar);
}

// ---- SOUP ----

TSOUPStudy::TSOUPStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TSOUPStudy"), ini, std::move(form)) {}

bool TSOUPStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0), minBars = Options.Integer(1);
  const float h = chart.GetHigh(bar), l = chart.GetLow(bar), cl = chart.GetClose(bar);
  // The search for the earlier extreme goes back to bar - length, which must be at least 1.
  if (h - l <= 0 || length >= bar) return false;
  // The earlier extreme among B-Length .. B-1: bar B-1 unless an earlier bar is strictly beyond
  // it (the earliest of equals).
  auto earlier = [&](bool low, int32_t& at) {
    at = bar - 1;
    float best = low ? chart.GetLow(at) : chart.GetHigh(at);
    for (int32_t i = bar - length; i <= bar - 1; ++i) {
      const float v = low ? chart.GetLow(i) : chart.GetHigh(i);
      if (low ? v < best : v > best) {
        best = v;
        at = i;
      }
    }
    return best;
  };
  auto newExtreme = [&](bool low) {
    // This window is one bar shorter than that of the earlier extreme, and an equal low or high
    // still counts as new.
    for (int32_t i = bar - 1; i >= bar - length + 1; --i)
      if (low ? chart.GetLow(i) < l : chart.GetHigh(i) > h) return false;
    return true;
  };
  int32_t at = 0;
  // The sides are set only inside these branches, so Test relies on both being false on entry.
  if (newExtreme(true)) {
    extreme_ = earlier(true, at);
    // The close has to be at or below the earlier low. If that low was 50 at bar 95 and bar 100
    // closes at 49.5, the distance is 5, which passes a minimum of 3.
    HighSide = cl <= extreme_ && bar - at >= minBars;
  }
  // A bar can make both extremes; when its low side was no hit, extreme_ and at are overwritten
  // here for the high.
  if (!HighSide && newExtreme(false)) {
    extreme_ = earlier(false, at);
    LowSide = cl >= extreme_ && bar - at >= minBars;
  }
  if (!HighSide && !LowSide) return false;
  Fit.HitCode = HighSide ? 1 : 2;
  // This second hit is placed at the bar of the earlier extreme, not at the tested bar.
  Fit.OwnHit = THit{at, static_cast<THitCode>(HighSide ? 3 : 4)};
  return true;
}

std::unique_ptr<TStudyResult> TSOUPStudy::MakeResult(TChart& chart, int32_t) {
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  const std::string text = chart.FormatPrice(false, false, extreme_);
  (HighSide ? result->HighText : result->LowText) = text;
  result->HitCode = Fit.HitCode;
  return result;
}

// ---- SLING ----

TSlingStudy::TSlingStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo("TSlingStudy"), ini, std::move(form)) {}

bool TSlingStudy::Test(const TChart& chart, int32_t bar) {
  const int32_t length = Options.Integer(0);
  if (length >= bar) return false;
  int32_t index = 0;
  // Here a new low sets LowSide, whereas in the wide range reversal, gap and lizard tests it sets
  // HighSide. An equal high does not take out the previous one.
  LowSide = chart.GetHigh(bar) > chart.GetHigh(bar - 1) && IsNewLow(chart, bar - 1, length, index);
  HighSide = chart.GetLow(bar) < chart.GetLow(bar - 1) && IsNewHigh(chart, bar - 1, length, index);
  return FitBySide(bar - 1);
}

}  // namespace vx
