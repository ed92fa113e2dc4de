/*
 * Computes, scales and draws the chart indicators shown in panes, from ADX to volume. The classes
 * follow one path: the constructor calls Calculate, Compute allocates the series and has a shared
 * series function fill them, and GetValueRange, Legend and Draw then read those series. Draw needs
 * Ok to be set, while Legend falls back to blanks or to no entry at all. Parameters decide which
 * series exist, so their draw flags and the series pointers are tested together. Helpers in the
 * unnamed namespaces hold what several indicators share, such as legend texts, range merging and
 * the histogram-with-average look.
 */
#include "analysis/indicators/PaneIndicators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/indicators/ChartSeries.h"

namespace vx {

using namespace vx;

namespace {

// Shared by the level lines of most indicators here; HVR draws its level in fuchsia, and Bollinger
// position names its two colours itself.
constexpr TColor kLevelColor = clSilver;

// The legend value of a series at a bar in the given form, or blanks.
std::string ValueText(bool ok, const TPriceArray* series, int32_t bar,
                      const std::function<std::string(double)>& form) {
  // ok is tested first, so a series left over from a failed calculation is never read for the
  // legend. The value is read as a float and widened to double for the formatter.
  float v = 0;
  if (!ok || !TTiAnalysis::ValueAt(series, bar, v)) return kLegendBlanks;
  return form(v);
}

// A plain function, so that it can be passed by name to ValueText as the form.
std::string TwoDecimals(double v) { return LegendNumber(v, 2); }

// Widens Max/Min (Any says whether they hold a value yet) by a series' range.
void Widen(const TPriceArray* series, int32_t first, int32_t last, float& max, float& min,
           bool& any) {
  // hi and lo have no start value, so they may be read only after SeriesRange has returned true.
  float hi, lo;
  if (!SeriesRange(series, first, last, hi, lo)) return;
  // The first range found replaces max and min instead of joining them. Callers start with max =
  // min = 0, and without the any test a series running from 40 to 60 would give 0 to 60 instead of
  // 40 to 60. A second series of 35 to 50 then widens that to 35 to 60.
  if (!any || hi > max) max = hi;
  if (!any || lo < min) min = lo;
  any = true;
}

// Volume and open interest: a histogram of the bar's value with its moving average as a line
// (drawn when DrawLine), captioned with the average's length.
struct THistogramAverage {
  const char* Name;  // the histogram's name in the legend and the caption
  TColor Bars, Line;
  int Decimals;  // of the legend's values
};
// Both looks use the same two colours in opposite roles: open interest has blue bars and a red
// line, volume red bars and a blue line.
const THistogramAverage kOpenInterest{"OI", clBlue, clRed, 2};
const THistogramAverage kVolume{"Vol", clRed, clBlue, 0};

// Works for an indicator type that has Series1, Series2 and Parameters.DrawLine, which lets two
// otherwise separate classes share it. The average counts only while it is drawn, so hiding the
// line can narrow the scale. If no range is found the result is 0 to 0, and still true.
template <class Indicator>
bool HistogramAverageRange(const Indicator& ind, int32_t first, int32_t last, float& max,
                           float& min) {
  max = min = 0;
  bool any = false;
  Widen(ind.Series1.get(), first, last, max, min, any);
  if (ind.Parameters.DrawLine) Widen(ind.Series2.get(), first, last, max, min, any);
  return true;
}

// The average gets a legend entry only when its line is drawn, which keeps the legend in step with
// the pane.
template <class Indicator>
void HistogramAverageLegend(const Indicator& ind, const THistogramAverage& look, int32_t bar,
                            TLegend& legend) {
  // Captures look by reference, which holds because the formatter is used only during this call.
  auto number = [&look](double v) { return LegendThousands(v, look.Decimals); };
  legend.Add(look.Name, ValueText(ind.Ok, ind.Series1.get(), bar, number), look.Bars);
  if (ind.Parameters.DrawLine)
    legend.Add("Mov. Av", ValueText(ind.Ok, ind.Series2.get(), bar, number), look.Line);
}

// Both series must exist even when DrawLine is off, because the Compute methods of both users
// allocate the two together.
template <class Indicator>
void DrawHistogramAverage(Indicator& ind, const THistogramAverage& look, TCanvas& canvas) {
  if (!ind.Ok || !ind.Series1 || !ind.Series2) return;
  ind.DrawIndicatorHistogram(canvas, *ind.Series1, 1, look.Bars, look.Bars, false,
                             TPenStyle::Solid, 1);
  // Drawn after the histogram so that the line lies over the bars.
  if (ind.Parameters.DrawLine)
    ind.DrawIndicatorLine(canvas, *ind.Series2, 0, look.Line, TPenStyle::Solid, 1);
  ind.DrawCaption(canvas, ind.CaptionText());
}

// The name is made a std::string first because two C strings cannot be joined with +. A length of
// 20 gives "Vol 20", whether or not the average line is drawn.
std::string HistogramAverageCaption(const THistogramAverage& look, int length) {
  return std::string(look.Name) + " " + std::to_string(length);
}

}  // namespace

// A small printf for captions that takes doubles alone. %f prints two decimals, %% prints a
// percent sign, and any other letter prints the value as a whole number with its fraction cut off.
// Values are used in order: "Hist Vol %d%%, %d %d %d" with 150, 6, 10, 100 gives "Hist Vol 150%, 6
// 10 100".
std::string FormatCaption(const char* format, std::initializer_list<double> values) {
  std::string text;
  auto value = values.begin();
  for (const char* p = format; *p; ++p) {
    // A percent sign at the very end of the format has no letter after it and is copied as it is.
    // Without the p[1] test the loop would step onto the terminator and then past it.
    if (*p != '%' || !p[1]) {
      text += *p;
      continue;
    }
    // Moves p onto the format letter, so that the loop's own ++p goes on after it.
    const char f = *++p;
    if (f == '%') {
      text += '%';
      continue;
    }
    // A placeholder with no value left prints as 0; surplus values are ignored.
    const double v = value != values.end() ? *value++ : 0.0;
    // Ample for a long long, which needs at most 20 characters. snprintf cuts a longer %f text to
    // fit and still ends it with a null.
    char buf[64];
    if (f == 'f')
      std::snprintf(buf, sizeof buf, "%.2f", v);
    else
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    text += buf;
  }
  return text;
}

// ---- parameter blocks ----

std::span<const TAttribute<TADXParams>> TADXParams::Attributes() {
  // The array is static because the returned span merely points at it and is used after the call
  // ends. It is built once, on the first call. The other Attributes methods rely on the same
  // thing.
  static const TAttribute<TADXParams> a[] = {{"length", &TADXParams::Length, 10},
                                             {"reference", &TADXParams::Reference, 10}};
  return a;
}

std::span<const TAttribute<TDIParams>> TDIParams::Attributes() {
  static const TAttribute<TDIParams> a[] = {{"length", &TDIParams::Length, 10}};
  return a;
}

std::span<const TAttribute<TVxFParams>> TVxFParams::Attributes() {
  static const TAttribute<TVxFParams> a[] = {{"length", &TVxFParams::Length, 10},
                                             {"min", &TVxFParams::Min, 1},
                                             {"scaler", &TVxFParams::Scaler, 1}};
  return a;
}

std::span<const TAttribute<THVRParams>> THVRParams::Attributes() {
  static const TAttribute<THVRParams> a[] = {{"short1", &THVRParams::Short1, 1},
                                             {"short2", &THVRParams::Short2, 1},
                                             {"long", &THVRParams::Long, 1},
                                             {"ratio", &THVRParams::Ratio, 1},
                                             {"drawShort1", &THVRParams::DrawShort1, 0},
                                             {"drawShort2", &THVRParams::DrawShort2, 0}};
  return a;
}

std::span<const TAttribute<TMACDParams>> TMACDParams::Attributes() {
  static const TAttribute<TMACDParams> a[] = {{"fast", &TMACDParams::Fast, 1},
                                              {"slow", &TMACDParams::Slow, 1},
                                              {"signal", &TMACDParams::Signal, 1},
                                              {"priceType", &TMACDParams::PriceType, 1},
                                              {"maType", &TMACDParams::MAType, 1}};
  return a;
}

std::span<const TAttribute<TMAOSCParams>> TMAOSCParams::Attributes() {
  static const TAttribute<TMAOSCParams> a[] = {{"drawSignal", &TMAOSCParams::DrawSignal, 0},
                                               {"fast", &TMAOSCParams::Fast, 1},
                                               {"slow", &TMAOSCParams::Slow, 1},
                                               {"signal", &TMAOSCParams::Signal, 1},
                                               {"priceType", &TMAOSCParams::PriceType, 1},
                                               {"maType", &TMAOSCParams::MAType, 1},
                                               {"maLines", &TMAOSCParams::MALines, 0}};
  return a;
}

std::span<const TAttribute<TOpIntParams>> TOpIntParams::Attributes() {
  static const TAttribute<TOpIntParams> a[] = {{"drawLine", &TOpIntParams::DrawLine, 0},
                                               {"length", &TOpIntParams::Length, 1}};
  return a;
}

std::span<const TAttribute<TROCParams>> TROCParams::Attributes() {
  static const TAttribute<TROCParams> a[] = {{"drawPriceRatio", &TROCParams::DrawPriceRatio, 0},
                                             {"length", &TROCParams::Length, 1}};
  return a;
}

std::span<const TAttribute<TVxStochParams>> TVxStochParams::Attributes() {
  using P = TVxStochParams;
  // P shortens the member pointers. Both stochastic sets are listed here with the same six
  // settings, ending in A or B, and the two bands apply to both.
  static const TAttribute<P> a[] = {
      {"lengthA", &P::LengthA, 1},     {"smoothA1", &P::SmoothA1, 1},
      {"smoothA2", &P::SmoothA2, 1},   {"movingAverageA", &P::MovingAverageA, 1},
      {"drawKA", &P::DrawKA, 1},       {"drawDA", &P::DrawDA, 1},
      {"lengthB", &P::LengthB, 1},     {"smoothB1", &P::SmoothB1, 1},
      {"smoothB2", &P::SmoothB2, 1},   {"movingAverageB", &P::MovingAverageB, 1},
      {"drawKB", &P::DrawKB, 1},       {"drawDB", &P::DrawDB, 1},
      {"upperBand", &P::UpperBand, 1}, {"lowerBand", &P::LowerBand, 1}};
  return a;
}

std::span<const TAttribute<TRSIParams>> TRSIParams::Attributes() {
  static const TAttribute<TRSIParams> a[] = {
      {"length", &TRSIParams::Length, 1},       {"emaLength", &TRSIParams::EMALength, 1},
      {"upperBand", &TRSIParams::UpperBand, 1}, {"lowerBand", &TRSIParams::LowerBand, 1},
      {"drawRSI", &TRSIParams::DrawRSI, 0},     {"drawEMA", &TRSIParams::DrawEMA, 0}};
  return a;
}

std::span<const TAttribute<TStochParams>> TStochParams::Attributes() {
  static const TAttribute<TStochParams> a[] = {{"length", &TStochParams::Length, 1},
                                               {"k", &TStochParams::K, 1},
                                               {"d", &TStochParams::D, 1},
                                               {"upperBand", &TStochParams::UpperBand, 1},
                                               {"lowerBand", &TStochParams::LowerBand, 1}};
  return a;
}

std::span<const TAttribute<TStochRSIParams>> TStochRSIParams::Attributes() {
  using P = TStochRSIParams;
  // The names without a number belong to the first oscillator set and those ending in 2 to the
  // second. In this table the moving average lengths stand before the stochastic length, unlike in
  // OscillatorSet.
  static const TAttribute<P> a[] = {{"rsiLength", &P::RSILength, 1},
                                    {"ma1Length", &P::MA1Length, 1},
                                    {"ma2Length", &P::MA2Length, 1},
                                    {"stochLength", &P::StochLength, 1},
                                    {"drawStochRSI", &P::DrawStochRSI, 0},
                                    {"drawMA1StochRSI", &P::DrawMA1StochRSI, 0},
                                    {"drawMA2StochRSI", &P::DrawMA2StochRSI, 0},
                                    {"rsiLength2", &P::RSILength2, 1},
                                    {"ma1Length2", &P::MA1Length2, 1},
                                    {"ma2Length2", &P::MA2Length2, 1},
                                    {"stochLength2", &P::StochLength2, 1},
                                    {"drawStochRSI2", &P::DrawStochRSI2, 0},
                                    {"drawMA1StochRSI2", &P::DrawMA1StochRSI2, 0},
                                    {"drawMA2StochRSI2", &P::DrawMA2StochRSI2, 0},
                                    {"upperBand", &P::UpperBand, 80},
                                    {"lowerBand", &P::LowerBand, 20}};
  return a;
}

std::span<const TAttribute<TBollingerPaneParams>> TBollingerPaneParams::Attributes() {
  using P = TBollingerPaneParams;
  // Shared by the Bollinger position and Bollinger width indicators, so a change here affects
  // both.
  static const TAttribute<P> a[] = {{"length", &P::Length, 1},
                                    {"std", &P::Std, 1.1f},
                                    {"priceType", &P::PriceType, 1},
                                    {"maType", &P::MAType, 1}};
  return a;
}

std::span<const TAttribute<TVolParams>> TVolParams::Attributes() {
  static const TAttribute<TVolParams> a[] = {{"length", &TVolParams::Length, 1},
                                             {"drawLine", &TVolParams::DrawLine, 0}};
  return a;
}

// ---- ADX ----

TTiADXAnalysis::TTiADXAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TADXParams& params)
    : TPaneIndicator(view, pane, params, ikADX, "ADX Properties...") {
  // Calculate runs in this body, once the base and the members are constructed. During the base
  // constructor a virtual call could not yet reach the overrides of this class. The other
  // constructors do the same.
  Calculate();
}

// The one length serves for both length arguments of ADXSeries. The calculation also counts as
// failed when the first valid bar lies beyond count, so that no series without a usable bar is
// shown.
bool TTiADXAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  const int32_t n = Parameters.Length;
  return Series1 && ADXSeries(chart, *Series1, count, n, n) && Series1->FirstValid <= count;
}

// Keeps the reference level inside the pane. With the ADX between 12 and 20 and a reference of 25,
// max becomes 26, one unit above the line so that it does not sit on the edge; with 12 to 45
// nothing changes.
bool TTiADXAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  // Gives both outputs a value before SeriesRange, whose result is not tested here.
  max = min = 0;
  SeriesRange(Series1.get(), first, last, max, min);
  const float reference = float(Parameters.Reference);
  if (reference < min) min = reference - 1;
  if (reference > max) max = reference + 1;
  return true;
}

void TTiADXAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.Add("adx", ValueText(Ok, Series1.get(), bar, TwoDecimals), clFuchsia);
}

void TTiADXAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1) return;
  // The level goes first, so that the ADX line is painted over it where they cross.
  DrawLevelLine(canvas, *Series1, Parameters.Reference, kLevelColor);
  DrawIndicatorLine(canvas, *Series1, 0, clFuchsia, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiADXAnalysis::CaptionText() const {
  return "ADX " + std::to_string(Parameters.Length) + "," + std::to_string(Parameters.Reference);
}

// ---- DI ----

TTiDIAnalysis::TTiDIAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TDIParams& params)
    : TPaneIndicator(view, pane, params, ikDI, "DI Properties...") {
  Calculate();
}

// One call to DISeries fills both lines, so they share the length and the bar count.
bool TTiDIAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  Series2 = NewSeries(count);
  return Series1 && DISeries(chart, *Series1, *Series2, count, Parameters.Length);
}

// The scale spans both lines: +DI from 15 to 30 and -DI from 10 to 22 give 10 to 30.
bool TTiDIAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  max = min = 0;
  bool any = false;
  Widen(Series1.get(), first, last, max, min, any);
  Widen(Series2.get(), first, last, max, min, any);
  return true;
}

void TTiDIAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.Add("+DI", ValueText(Ok, Series1.get(), bar, TwoDecimals), clBlue);
  legend.Add(" -DI", ValueText(Ok, Series2.get(), bar, TwoDecimals), clGreen);
}

void TTiDIAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1 || !Series2) return;
  DrawIndicatorLine(canvas, *Series1, 0, clBlue, TPenStyle::Solid, 1);
  // The dotted pen sets -DI apart from +DI in addition to the colour. The colours must match those
  // in Legend, which serves as the key to the lines.
  DrawIndicatorLine(canvas, *Series2, 0, clGreen, TPenStyle::Dot, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiDIAnalysis::CaptionText() const { return "DI " + std::to_string(Parameters.Length); }

// ---- VXF ----

TTiVXFAnalysis::TTiVXFAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TVxFParams& params)
    : TPaneIndicator(view, pane, params, ikVXF, "VXF Properties...") {
  Calculate();
}

// Legend and Draw take the up or down state from Series2; Series1 receives the other output of the
// same calculation.
bool TTiVXFAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  Series2 = NewSeries(count);
  return Series1 && TrendStateFilterSeries(chart, *Series1, *Series2, count, Parameters.Length,
                                           Parameters.Min, Parameters.Scaler);
}

// The scale is fixed, so the bars asked for do not matter and the pane keeps its height while the
// chart scrolls.
bool TTiVXFAnalysis::GetValueRange(int32_t, int32_t, float& max, float& min) const {
  max = 1;
  min = -1;
  return true;
}

void TTiVXFAnalysis::Legend(int32_t bar, TLegend& legend) const {
  float state = 0;
  // No state at this bar gives blanks in red, the same colour as the down state, so blanks are
  // told from "dn" by the text alone.
  if (!Ok || !ValueAt(Series2.get(), bar, state)) {
    legend.Add("VXF", kLegendBlanks, clRed, clRed);
    return;
  }
  // Only a state of exactly 1 reads as "up" in green; any other value, such as 0 or -1, reads as
  // "dn" in red.
  const TColor color = state == 1 ? clGreen : clRed;
  legend.Add("VXF", state == 1 ? "up" : "dn", color, color);
}

void TTiVXFAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series2) return;
  DrawIndicatorHistogram(canvas, *Series2, 0.5, clGreen, clRed, false, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiVXFAnalysis::CaptionText() const {
  // The casts are needed because a braced list of doubles does not accept an int variable, which
  // would be a narrowing conversion. Length 20, Min 5 and Scaler 1.5 give "VXF 20,5,1.50".
  return FormatCaption("VXF %d,%d,%f", {double(Parameters.Length), double(Parameters.Min),
                                        double(Parameters.Scaler)});
}

// ---- HVR ----

TTiHVRAnalysis::TTiHVRAnalysis(IAnalysisView& view, IAnalysisPane* pane, const THVRParams& params)
    : TPaneIndicator(view, pane, params, ikHVR, "HVR Properties...") {
  Calculate();
}

bool TTiHVRAnalysis::Compute(const TChart& chart, int32_t count) {
  // Both series are dropped first, so a line that has been switched off leaves no old values
  // behind. With both lines off nothing is computed and the result is still true; Draw then stops
  // because neither pointer is set.
  Series1.reset();
  Series2.reset();
  bool ok = true;
  if (Parameters.DrawShort1) {
    Series1 = NewSeries(count);
    ok = Series1 && HVRSeries(chart, *Series1, count, Parameters.Short1, Parameters.Long);
  }
  // Skipped when the first line failed, since one failure already makes the whole calculation
  // fail. Both lines are measured against the same Long length.
  if (Parameters.DrawShort2 && ok) {
    Series2 = NewSeries(count);
    ok = Series2 && HVRSeries(chart, *Series2, count, Parameters.Short2, Parameters.Long);
  }
  return ok;
}

// The scale covers the drawn lines and the ratio level. Lines between 80 and 140 with a ratio of
// 150 give 80 to 150.
bool TTiHVRAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  max = min = 0;
  bool any = false;
  if (Parameters.DrawShort1) Widen(Series1.get(), first, last, max, min, any);
  if (Parameters.DrawShort2) Widen(Series2.get(), first, last, max, min, any);
  const float ratio = float(Parameters.Ratio);
  // With no line to measure, the range collapses onto the ratio. Without this the starting zeros
  // would stay in and a ratio of 150 would give 0 to 150.
  if (!any) max = min = ratio;
  max = std::max(max, ratio);
  min = std::min(min, ratio);
  return true;
}

void TTiHVRAnalysis::Legend(int32_t bar, TLegend& legend) const {
  // Values are shown without decimals, unlike the two decimals of most other indicators here.
  auto whole = [](double v) { return LegendNumber(v, 0); };
  if (Parameters.DrawShort1) legend.Add("HVR1", ValueText(Ok, Series1.get(), bar, whole), clBlue);
  if (Parameters.DrawShort2) legend.Add("HVR2", ValueText(Ok, Series2.get(), bar, whole), clGreen);
}

void TTiHVRAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || (!Series1 && !Series2)) return;
  // The level line needs a series to go with it. The test above ensures that at least one exists,
  // so Series2 is used only when Series1 is absent.
  DrawLevelLine(canvas, Series1 ? *Series1 : *Series2, Parameters.Ratio, clFuchsia);
  if (Parameters.DrawShort1 && Series1)
    DrawIndicatorLine(canvas, *Series1, 0, clBlue, TPenStyle::Solid, 1);
  if (Parameters.DrawShort2 && Series2)
    DrawIndicatorLine(canvas, *Series2, 0, clGreen, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiHVRAnalysis::CaptionText() const {
  // %d%% prints the ratio with a percent sign after it. Both short lengths appear even if only one
  // of the lines is drawn.
  return FormatCaption("Hist Vol %d%%, %d %d %d",
                       {double(Parameters.Ratio), double(Parameters.Short1),
                        double(Parameters.Short2), double(Parameters.Long)});
}

// ---- MACD ----

TTiMACDAnalysis::TTiMACDAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                 const TMACDParams& params)
    : TPaneIndicator(view, pane, params, ikMACD, "MACD Properties...") {
  Calculate();
}

// A single series is kept, the histogram. The moving average type and price type come before the
// three lengths in the call, and since they are all plain settings a swap could go unnoticed by
// the compiler.
bool TTiMACDAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  return Series1 &&
         MACDHistogramSeries(chart, *Series1, count, Parameters.MAType, Parameters.PriceType,
                             Parameters.Fast, Parameters.Slow, Parameters.Signal);
}

// Zero is just the starting value and is not merged into a range that SeriesRange finds.
bool TTiMACDAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  max = min = 0;
  SeriesRange(Series1.get(), first, last, max, min);
  return true;
}

void TTiMACDAnalysis::Legend(int32_t bar, TLegend& legend) const {
  float v = 0;
  if (!Ok || !ValueAt(Series1.get(), bar, v)) {
    // ResetY is switched off just for the blank entry; with a value it stays as the caller set it.
    legend.ResetY = false;
    legend.Add("MACD", kLegendBlanks, clBlue);
    return;
  }
  // Zero counts as positive and is blue. The two colours are the pair given to the histogram in
  // Draw.
  legend.Add("MACD", TwoDecimals(v), v >= 0 ? clBlue : clFuchsia);
}

void TTiMACDAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1) return;
  DrawLevelLine(canvas, *Series1, 0, kLevelColor);
  DrawIndicatorHistogram(canvas, *Series1, 1, clBlue, clFuchsia, false, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiMACDAnalysis::CaptionText() const {
  return FormatCaption("MACD %d,%d,%d", {double(Parameters.Fast), double(Parameters.Slow),
                                         double(Parameters.Signal)});
}

// ---- MAOSC ----

TTiMAOSCAnalysis::TTiMAOSCAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                   const TMAOSCParams& params)
    : TPaneIndicator(view, pane, params, ikMAOSC, "MAOSC Properties...") {
  Calculate();
}

// The indicator has two modes that use the same two series differently. With MALines they hold the
// fast and the slow moving average; otherwise Series1 holds the oscillator and Series2 its signal
// line. GetValueRange, Legend and Draw must test MALines the same way, or they would read one kind
// of data as the other.
bool TTiMAOSCAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  Series2 = NewSeries(count);
  if (!Series1) return false;
  const TMAOSCParams& p = Parameters;
  if (p.MALines) {
    // The price type setting is translated once, so that both averages are taken from the same
    // price. The signal length plays no part in this mode.
    const TPriceType type = OscillatorPriceType(p.PriceType);
    return MovingAverageSeries(chart, *Series1, count, p.Fast, type, p.MAType) &&
           MovingAverageSeries(chart, *Series2, count, p.Slow, type, p.MAType);
  }
  return MAOscillatorSeries(chart, *Series1, *Series2, count, p.MAType, p.PriceType, p.Fast, p.Slow,
                            p.Signal);
}

bool TTiMAOSCAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  max = min = 0;
  bool any = false;
  Widen(Series1.get(), first, last, max, min, any);
  // In MALines mode both averages set the scale; otherwise the oscillator alone does.
  if (Parameters.MALines) Widen(Series2.get(), first, last, max, min, any);
  return true;
}

void TTiMAOSCAnalysis::Legend(int32_t bar, TLegend& legend) const {
  if (Parameters.MALines) {
    // The averages are on the scale of the prices, so they are shown with the price format rather
    // than a fixed number of decimals. The lambda captures this to reach FormatPrice.
    auto price = [this](double v) { return FormatPrice(float(v)); };
    legend.Add("Fast", ValueText(Ok, Series1.get(), bar, price), clMaroon);
    legend.Add("Slow", ValueText(Ok, Series2.get(), bar, price), clGreen);
    return;
  }
  // The oscillator is shown with three decimals, one more than most values here.
  auto three = [](double v) { return LegendNumber(v, 3); };
  // Green while the oscillator does not fall from the bar before (from 0 at its first bar).
  float v = 0, previous = 0;
  // Stays green when there is no value, next to the blanks that ValueText then returns.
  TColor color = clGreen;
  if (Ok && ValueAt(Series1.get(), bar, v)) {
    // previous is set back to 0, so the comparison does not depend on what a failed ValueAt leaves
    // in it. A first value of -0.3 is thus red and 0.3 green; later, 0.120 after 0.125 is red and
    // an unchanged value green.
    if (!ValueAt(Series1.get(), bar - 1, previous)) previous = 0;
    color = v >= previous ? clGreen : clRed;
  }
  legend.Add("MAOSC", ValueText(Ok, Series1.get(), bar, three), color);
  if (Parameters.DrawSignal)
    legend.Add("Signal", ValueText(Ok, Series2.get(), bar, three), clMaroon);
}

void TTiMAOSCAnalysis::Draw(TCanvas& canvas) {
  // Both series are needed whatever the mode, as Compute allocates both before it looks at
  // MALines.
  if (!Ok || !Series1 || !Series2) return;
  if (Parameters.MALines) {
    DrawIndicatorLine(canvas, *Series1, 0, clMaroon, TPenStyle::Solid, 1);
    DrawIndicatorLine(canvas, *Series2, 0, clGreen, TPenStyle::Solid, 1);
  } else {
    DrawLevelLine(canvas, *Series1, 0, kLevelColor);
    DrawIndicatorHistogram(canvas, *Series1, 1, clGreen, clRed, true, TPenStyle::Solid, 1);
    // The signal line comes after the histogram so that it stays visible over the bars.
    if (Parameters.DrawSignal)
      DrawIndicatorLine(canvas, *Series2, 0, clMaroon, TPenStyle::Solid, 1);
  }
  DrawCaption(canvas, CaptionText());
}

std::string TTiMAOSCAnalysis::CaptionText() const {
  // The three lengths appear in both modes, the signal length included, even when no signal line
  // is drawn.
  return FormatCaption("MAOSC %d,%d,%d", {double(Parameters.Fast), double(Parameters.Slow),
                                          double(Parameters.Signal)});
}

// ---- Open interest ----

TTiOpIntAnalysis::TTiOpIntAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                   const TOpIntParams& params)
    : TPaneIndicator(view, pane, params, ikOpenInterest, "Open Interest Properties...") {
  Calculate();
}

// The size of the two series and the count passed on must be lowered together: with 250 bars, the
// series and the calculation all cover 249.
bool TTiOpIntAnalysis::Compute(const TChart& chart, int32_t count) {
  // The last real bar is left out.
  Series1 = NewSeries(count - 1);
  Series2 = NewSeries(count - 1);
  return Series1 && OpenInterestSeries(chart, *Series1, *Series2, count - 1, Parameters.Length);
}

bool TTiOpIntAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  // Shares range, legend, drawing and caption with the volume indicator; the kOpenInterest look
  // supplies the differences in name, colours and decimals.
  return HistogramAverageRange(*this, first, last, max, min);
}

void TTiOpIntAnalysis::Legend(int32_t bar, TLegend& legend) const {
  HistogramAverageLegend(*this, kOpenInterest, bar, legend);
}

void TTiOpIntAnalysis::Draw(TCanvas& canvas) { DrawHistogramAverage(*this, kOpenInterest, canvas); }

std::string TTiOpIntAnalysis::CaptionText() const {
  return HistogramAverageCaption(kOpenInterest, Parameters.Length);
}

// ---- ROC ----

TTiRocAnalysis::TTiRocAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TROCParams& params)
    : TPaneIndicator(view, pane, params, ikROC, "ROC Properties...") {
  Calculate();
}

// Both series are filled whatever DrawPriceRatio says; the flag only selects which of them the
// other methods show.
bool TTiRocAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  Series2 = NewSeries(count);
  return Series1 && MomentumAndROCSeries(chart, *Series1, *Series2, count, Parameters.Length);
}

bool TTiRocAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  max = min = 0;
  // Must select the same series as Legend and Draw, or the pane would be scaled for a line that is
  // not there.
  SeriesRange(Parameters.DrawPriceRatio ? Series2.get() : Series1.get(), first, last, max, min);
  return true;
}

void TTiRocAnalysis::Legend(int32_t bar, TLegend& legend) const {
  const TPriceArray* shown = Parameters.DrawPriceRatio ? Series2.get() : Series1.get();
  legend.Add("ROC", ValueText(Ok, shown, bar, TwoDecimals), clFuchsia);
}

void TTiRocAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1 || !Series2) return;
  const TPriceArray& shown = Parameters.DrawPriceRatio ? *Series2 : *Series1;
  // The level depends on the series shown: 100 for the price ratio, 0 for the other one.
  DrawLevelLine(canvas, shown, Parameters.DrawPriceRatio ? 100 : 0, kLevelColor);
  DrawIndicatorLine(canvas, shown, 0, clFuchsia, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiRocAnalysis::CaptionText() const {
  return "ROC " + std::to_string(Parameters.Length);
}

// ---- VX stochastic ----

TVxStochastic::TVxStochastic(IAnalysisView& view, IAnalysisPane* pane, const TVxStochParams& params)
    : TPaneIndicator(view, pane, params, ikVXStochastic, "VX Stochastic Properties...") {
  Calculate();
}

// Computes up to two independent stochastic sets, A and B, each with its own lengths. %K and %D of
// a set come from one call, so both series are allocated even if just one is drawn, and Draw then
// goes by the flags.
bool TVxStochastic::Compute(const TChart& chart, int32_t count) {
  // Clears all four lines first, so that a set now switched off is null and Draw can tell it is
  // absent.
  KA.reset(), DA.reset(), KB.reset(), DB.reset();
  const TVxStochParams& p = Parameters;
  bool ok = true;
  if (p.DrawKA || p.DrawDA) {
    KA = NewSeries(count);
    DA = NewSeries(count);
    ok = KA && DoubleSmoothedStochasticSeries(chart, *KA, *DA, count, p.LengthA, p.SmoothA1,
                                              p.SmoothA2, p.MovingAverageA);
  }
  // Set B is not tried after a failure in set A, which would make the result false anyway.
  if (ok && (p.DrawKB || p.DrawDB)) {
    KB = NewSeries(count);
    DB = NewSeries(count);
    ok = KB && DoubleSmoothedStochasticSeries(chart, *KB, *DB, count, p.LengthB, p.SmoothB1,
                                              p.SmoothB2, p.MovingAverageB);
  }
  return ok;
}

// A fixed scale of 0 to 100, whatever the bars show, so the band levels keep their place while the
// chart scrolls.
bool TVxStochastic::GetValueRange(int32_t, int32_t, float& max, float& min) const {
  max = 100;
  min = 0;
  return true;
}

void TVxStochastic::Legend(int32_t bar, TLegend& legend) const {
  const TVxStochParams& p = Parameters;
  // Both sets use the labels %K and %D, so the colour is what tells them apart; the colours must
  // match those in Draw.
  if (p.DrawKA) legend.Add("%K", ValueText(Ok, KA.get(), bar, TwoDecimals), clFuchsia);
  if (p.DrawDA) legend.Add("%D", ValueText(Ok, DA.get(), bar, TwoDecimals), clGreen);
  if (p.DrawKB) legend.Add("%K", ValueText(Ok, KB.get(), bar, TwoDecimals), clRed);
  if (p.DrawDB) legend.Add("%D", ValueText(Ok, DB.get(), bar, TwoDecimals), clBlack);
}

void TVxStochastic::Draw(TCanvas& canvas) {
  if (!Ok) return;
  const TVxStochParams& p = Parameters;
  // DA exists whenever either line of set A is drawn, since the two are allocated together, and
  // otherwise DB does the same for set B. With no line drawn both are null, and the pane shows
  // just the caption.
  if (const TPriceArray* levels = DA ? DA.get() : DB.get()) {
    DrawLevelLine(canvas, *levels, p.LowerBand, kLevelColor);
    DrawLevelLine(canvas, *levels, p.UpperBand, kLevelColor);
  }
  DrawCaption(canvas, CaptionText());
  if (p.DrawKA && KA) DrawIndicatorLine(canvas, *KA, 0, clFuchsia, TPenStyle::Solid, 1);
  if (p.DrawDA && DA) DrawIndicatorLine(canvas, *DA, 0, clGreen, TPenStyle::Solid, 1);
  // Set B is drawn with a pen of width 2 to stand out from set A, which has width 1.
  if (p.DrawKB && KB) DrawIndicatorLine(canvas, *KB, 0, clRed, TPenStyle::Solid, 2);
  if (p.DrawDB && DB) DrawIndicatorLine(canvas, *DB, 0, clBlack, TPenStyle::Solid, 2);
}

std::string TVxStochastic::CaptionText() const {
  const TVxStochParams& p = Parameters;
  const bool a = p.DrawKA || p.DrawDA, b = p.DrawKB || p.DrawDB;
  // Both sets go through one formatter, so their lengths appear in the same order: length, two
  // smoothings, moving average.
  auto set = [](int l, int s1, int s2, int m) {
    return FormatCaption("%d,%d,%d,%d", {double(l), double(s1), double(s2), double(m)});
  };
  const std::string bands =
      FormatCaption("(%d%%-%d%%)", {double(p.UpperBand), double(p.LowerBand)});
  const std::string setA = set(p.LengthA, p.SmoothA1, p.SmoothA2, p.MovingAverageA);
  const std::string setB = set(p.LengthB, p.SmoothB1, p.SmoothB2, p.MovingAverageB);
  // Lists just the sets that are drawn, with the shared bands between them. Set A of 10,3,3,4 and
  // set B of 20,5,3,3 with bands 80 and 20 give "VXStoch 10,3,3,4 (80%-20%) 20,5,3,3"; set B alone
  // gives "VXStoch 20,5,3,3 (80%-20%)".
  if (a && b) return "VXStoch " + setA + " " + bands + " " + setB;
  if (a) return "VXStoch " + setA + " " + bands;
  if (b) return "VXStoch " + setB + " " + bands;
  return "VXStoch " + bands;
}

// ---- RSI ----

TTiRSIAnalysis::TTiRSIAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TRSIParams& params)
    : TPaneIndicator(view, pane, params, ikRSI, "RSI Properties...") {
  Calculate();
}

// Chooses the calculation by what is drawn. The RSI alone needs one series; as soon as the average
// is drawn, one call fills both the RSI and its average, even if the RSI itself is hidden. With
// neither drawn nothing is computed and the result is true.
bool TTiRSIAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1.reset();
  Series2.reset();
  const TRSIParams& p = Parameters;
  bool ok = true;
  // Excludes DrawEMA because the branch below computes the RSI as well; otherwise it would be
  // calculated twice.
  if (p.DrawRSI && !p.DrawEMA) {
    Series1 = NewSeries(count);
    ok = Series1 && RSISeries(chart, *Series1, count, p.Length);
  }
  if (p.DrawEMA && ok) {
    Series1 = NewSeries(count);
    Series2 = NewSeries(count);
    ok = Series1 && RSIWithAverageSeries(chart, *Series1, *Series2, count, p.Length, p.EMALength);
  }
  return ok;
}

// The scale holds the drawn lines and both bands, each with a margin of one unit. With bands 70
// and 30 and an RSI between 25.5 and 64, the line gives 24.5 to 65 and the bands 29 to 71, so the
// pane runs from 24.5 to 71.
bool TTiRSIAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  const TRSIParams& p = Parameters;
  bool any = false;
  float hi = 0, lo = 0;
  auto widen = [&](const TPriceArray* s) {
    float h, l;
    if (!SeriesRange(s, first, last, h, l)) return;
    // As in Widen, the first series found replaces the starting zeros; otherwise lo could never
    // rise above 0.
    if (!any || h + 1 > hi) hi = h + 1;
    if (!any || l - 1 < lo) lo = l - 1;
    any = true;
  };
  if (p.DrawRSI) widen(Series1.get());
  if (p.DrawEMA) widen(Series2.get());
  // Taking the larger and the smaller band keeps the range the right way up even if the two
  // settings are entered in reverse.
  const float upper = float(std::max(p.UpperBand, p.LowerBand));
  const float lower = float(std::min(p.UpperBand, p.LowerBand));
  // With no series to measure the bands alone set the scale, and the zeros do not pull it down.
  if (!any) hi = upper + 1, lo = lower - 1;
  max = std::max(hi, upper + 1);
  min = std::min(lo, lower - 1);
  return true;
}

void TTiRSIAnalysis::Legend(int32_t bar, TLegend& legend) const {
  if (Parameters.DrawRSI)
    legend.Add("RSI", ValueText(Ok, Series1.get(), bar, TwoDecimals), clFuchsia);
  if (Parameters.DrawEMA)
    legend.Add("EMA", ValueText(Ok, Series2.get(), bar, TwoDecimals), clGreen);
}

void TTiRSIAnalysis::Draw(TCanvas& canvas) {
  const TRSIParams& p = Parameters;
  if (!Ok || !(p.DrawRSI || p.DrawEMA)) return;
  // Takes the series of a line that is drawn, preferring the RSI. When just the average is drawn,
  // Series2 carries the levels.
  if (const TPriceArray* levels = p.DrawRSI ? Series1.get() : Series2.get()) {
    DrawLevelLine(canvas, *levels, p.LowerBand, kLevelColor);
    DrawLevelLine(canvas, *levels, p.UpperBand, kLevelColor);
  }
  if (p.DrawRSI && Series1) DrawIndicatorLine(canvas, *Series1, 0, clFuchsia, TPenStyle::Solid, 1);
  if (p.DrawEMA && Series2) DrawIndicatorLine(canvas, *Series2, 0, clGreen, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiRSIAnalysis::CaptionText() const {
  const TRSIParams& p = Parameters;
  // The average length is printed even when its line is hidden. Lengths 14 and 9 with bands 70 and
  // 30 give "RSI 14,9 (70%-30%)".
  return FormatCaption("RSI %d,%d (%d%%-%d%%)", {double(p.Length), double(p.EMALength),
                                                 double(p.UpperBand), double(p.LowerBand)});
}

// ---- Slow stochastic ----

TTiSTOCHAnalysis::TTiSTOCHAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                   const TStochParams& params)
    : TPaneIndicator(view, pane, params, ikStochastic, "Stoch Properties...") {
  Calculate();
}

// %K and %D come from one call and, unlike in the VX stochastic, have no draw flags: both are
// computed and shown each time.
bool TTiSTOCHAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  Series2 = NewSeries(count);
  return Series1 && SlowStochasticSeries(chart, *Series1, *Series2, count, Parameters.Length,
                                         Parameters.K, Parameters.D);
}

// Fixed at 0 to 100, so the bands stay in the same place whichever bars are visible.
bool TTiSTOCHAnalysis::GetValueRange(int32_t, int32_t, float& max, float& min) const {
  max = 100;
  min = 0;
  return true;
}

void TTiSTOCHAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.Add("%K", ValueText(Ok, Series1.get(), bar, TwoDecimals), clNavy);
  legend.Add("%D", ValueText(Ok, Series2.get(), bar, TwoDecimals), clGreen);
}

void TTiSTOCHAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1 || !Series2) return;
  // The bands are drawn before the two lines, which are then painted over them.
  DrawLevelLine(canvas, *Series1, Parameters.LowerBand, kLevelColor);
  DrawLevelLine(canvas, *Series1, Parameters.UpperBand, kLevelColor);
  DrawIndicatorLine(canvas, *Series1, 0, clNavy, TPenStyle::Solid, 1);
  DrawIndicatorLine(canvas, *Series2, 0, clGreen, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiSTOCHAnalysis::CaptionText() const {
  const TStochParams& p = Parameters;
  return FormatCaption("Stoch %d,%d,%d (%d%%-%d%%)", {double(p.Length), double(p.K), double(p.D),
                                                      double(p.UpperBand), double(p.LowerBand)});
}

// ---- VX Oscillator ----

namespace {

// The settings of one oscillator set, so that the methods below can loop over both sets instead of
// naming each parameter twice. Index 0 of Draw stands for the oscillator, 1 and 2 for its moving
// averages; the second index of Lines and of kOscillatorColors and the index of kOscillatorNames
// follow the same order.
struct OscillatorSet {
  int32_t RSI, Stoch, MA1, MA2;
  bool Draw[3];
};

std::array<OscillatorSet, 2> SetsOf(const TStochRSIParams& p) {
  // Filled by position, so the order must be that of the struct: RSI, stochastic, then the two
  // averages. All four are integers, and a swap would compile unnoticed.
  return {{{p.RSILength,
            p.StochLength,
            p.MA1Length,
            p.MA2Length,
            {p.DrawStochRSI, p.DrawMA1StochRSI, p.DrawMA2StochRSI}},
           {p.RSILength2,
            p.StochLength2,
            p.MA1Length2,
            p.MA2Length2,
            {p.DrawStochRSI2, p.DrawMA1StochRSI2, p.DrawMA2StochRSI2}}}};
}

// Tells whether a set has to be computed at all; Compute, Draw and CaptionText use it so that they
// agree on which sets are present.
bool AnyDrawn(const OscillatorSet& s) { return s.Draw[0] || s.Draw[1] || s.Draw[2]; }

// Both sets use the same names in the legend; the colours, picked by set first and line second,
// tell them apart.
const char* const kOscillatorNames[3] = {"VXOSC", "MovAvg1", "MovAvg2"};
const TColor kOscillatorColors[2][3] = {{clBlue, clNavy, clFuchsia}, {clLime, clGreen, clMaroon}};

}  // namespace

TTiStochRSIAnalysis::TTiStochRSIAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                         const TStochRSIParams& params)
    : TPaneIndicator(view, pane, params, ikVXOscillator, "VX Oscillator Properties...") {
  Calculate();
}

// Handles the two sets in turn. A set with nothing drawn is skipped, and one with any line drawn
// gets all three series, because a single call fills them together. The result is true when there
// is nothing to compute.
bool TTiStochRSIAnalysis::Compute(const TChart& chart, int32_t count) {
  bool ok = true;
  const auto sets = SetsOf(Parameters);
  for (int s = 0; s < 2; ++s) {
    // Comes before the skip below, so that the old lines of a set are cleared even if it is
    // switched off or the set before it failed.
    for (auto& line : Lines[s]) line.reset();
    if (!ok || !AnyDrawn(sets[s])) continue;
    for (auto& line : Lines[s]) line = NewSeries(count);
    ok = Lines[s][0] &&
         StochRSIOscillatorSeries(chart, *Lines[s][0], *Lines[s][1], *Lines[s][2], count,
                                  sets[s].RSI, sets[s].Stoch, sets[s].MA1, sets[s].MA2);
  }
  return ok;
}

// A fixed scale of 0 to 100 for both sets, so the bars asked for are not looked at.
bool TTiStochRSIAnalysis::GetValueRange(int32_t, int32_t, float& max, float& min) const {
  max = 100;
  min = 0;
  return true;
}

void TTiStochRSIAnalysis::Legend(int32_t bar, TLegend& legend) const {
  // Rebuilt from Parameters on each call, so there is no second copy of the settings to keep up to
  // date.
  const auto sets = SetsOf(Parameters);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 3; ++i)
      if (sets[s].Draw[i])
        legend.Add(kOscillatorNames[i], ValueText(Ok, Lines[s][i].get(), bar, TwoDecimals),
                   kOscillatorColors[s][i]);
}

void TTiStochRSIAnalysis::Draw(TCanvas& canvas) {
  const auto sets = SetsOf(Parameters);
  if (!Ok || !(AnyDrawn(sets[0]) || AnyDrawn(sets[1]))) return;
  // The first line of a set stands for the whole set, since Compute allocates its three lines
  // together. It exists even if only an average is drawn, so the levels appear in that case too.
  if (const TPriceArray* levels = Lines[0][0] ? Lines[0][0].get() : Lines[1][0].get()) {
    DrawLevelLine(canvas, *levels, Parameters.LowerBand, kLevelColor);
    DrawLevelLine(canvas, *levels, Parameters.UpperBand, kLevelColor);
  }
  // The set number also sets the pen width: 1 for the first set and 2 for the second.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 3; ++i)
      if (sets[s].Draw[i] && Lines[s][i])
        DrawIndicatorLine(canvas, *Lines[s][i], 0, kOscillatorColors[s][i], TPenStyle::Solid,
                          s + 1);
  DrawCaption(canvas, CaptionText());
}

// Built like the VX stochastic caption: the bands follow the lengths of the first set drawn, and
// the second set comes last. Lengths 14, 10, 3 and 5 with bands 80 and 20 give "VXOSC 14,10,3,5
// (80%-20%)" when one set is shown.
std::string TTiStochRSIAnalysis::CaptionText() const {
  const auto sets = SetsOf(Parameters);
  auto lengths = [](const OscillatorSet& s) {
    return FormatCaption("%d,%d,%d,%d",
                         {double(s.RSI), double(s.Stoch), double(s.MA1), double(s.MA2)});
  };
  const std::string bands =
      FormatCaption("(%d%%-%d%%)", {double(Parameters.UpperBand), double(Parameters.LowerBand)});
  const bool a = AnyDrawn(sets[0]), b = AnyDrawn(sets[1]);
  if (a && b) return "VXOSC " + lengths(sets[0]) + " " + bands + " " + lengths(sets[1]);
  if (a) return "VXOSC " + lengths(sets[0]) + " " + bands;
  if (b) return "VXOSC " + lengths(sets[1]) + " " + bands;
  return "VXOSC " + bands;
}

// ---- Bollinger position and width ----

namespace {

// %B (Position) or the band width of the parameters into Out.
bool BollingerOutput(const TChart& chart, const TBollingerPaneParams& p, int32_t count,
                     TPriceArray& out, bool position) {
  // BollingerSeries produces the three bands, the position and the width in one go. The bands and
  // the unwanted output go into local arrays that are freed on return.
  TPriceArray upper(count), middle(count), lower(count), other(count);
  // The two calls differ just in where out stands: fifth for the position, sixth for the width.
  // Length and Std are each passed twice, so one setting serves for both arguments.
  return position ? BollingerSeries(chart, upper, middle, lower, out, other, count, p.Length,
                                    p.Length, p.PriceType == 1, p.MAType, p.Std, p.Std)
                  : BollingerSeries(chart, upper, middle, lower, other, out, count, p.Length,
                                    p.Length, p.PriceType == 1, p.MAType, p.Std, p.Std);
}

}  // namespace

TTiBollingerPositionAnalysis::TTiBollingerPositionAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                                           const TBollingerPaneParams& params)
    : TPaneIndicator(view, pane, params, ikBollingerPosition, "Bollinger Position Properties...") {
  Calculate();
}

bool TTiBollingerPositionAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  // true asks for the position; the width indicator makes the same call with false.
  return Series1 && BollingerOutput(chart, Parameters, count, *Series1, true);
}

// The levels 0 and 100 are not merged in, so the scale follows the visible values alone: values
// from 20 to 80 give 20 to 80.
bool TTiBollingerPositionAnalysis::GetValueRange(int32_t first, int32_t last, float& max,
                                                 float& min) const {
  max = min = 0;
  SeriesRange(Series1.get(), first, last, max, min);
  return true;
}

void TTiBollingerPositionAnalysis::Legend(int32_t bar, TLegend& legend) const {
  float v = 0;
  // ResetY stays off unless a value is found. A failed calculation adds no entry at all, a bar
  // without a value adds blanks, and a bar with a value switches ResetY on again.
  legend.ResetY = false;
  if (!Ok) return;
  if (!ValueAt(Series1.get(), bar, v)) {
    legend.Add("BP", kLegendBlanks, clBlue);
    return;
  }
  legend.ResetY = true;
  legend.Add("BP", TwoDecimals(v), clBlue);
}

void TTiBollingerPositionAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1) return;
  // By the usual meaning of %B, 0 is the lower band and 100 the upper one, so the line leaves
  // these levels when the price leaves the bands. The two greys differ to tell the levels apart.
  DrawLevelLine(canvas, *Series1, 0, clGray);
  DrawLevelLine(canvas, *Series1, 100, clSilver);
  DrawIndicatorLine(canvas, *Series1, 0, clBlue, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiBollingerPositionAnalysis::CaptionText() const {
  // A length of 20 and a Std of 2 give "BollP 20,2.00"; the width indicator's caption leaves Std
  // out.
  return FormatCaption("BollP %d,%f", {double(Parameters.Length), double(Parameters.Std)});
}

TTiBollingerWidthAnalysis::TTiBollingerWidthAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                                     const TBollingerPaneParams& params)
    : TPaneIndicator(view, pane, params, ikBollingerWidth, "Bollinger Width Properties...") {
  Calculate();
}

bool TTiBollingerWidthAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  // Runs the full Bollinger calculation again for this pane, as it shares no series with the
  // position indicator.
  return Series1 && BollingerOutput(chart, Parameters, count, *Series1, false);
}

bool TTiBollingerWidthAnalysis::GetValueRange(int32_t first, int32_t last, float& max,
                                              float& min) const {
  max = min = 0;
  SeriesRange(Series1.get(), first, last, max, min);
  return true;
}

void TTiBollingerWidthAnalysis::Legend(int32_t bar, TLegend& legend) const {
  float v = 0;
  // Unlike the position indicator, a failed calculation also gets a blank entry here, and ResetY
  // is left alone when there is a value.
  if (!Ok || !ValueAt(Series1.get(), bar, v)) {
    legend.ResetY = false;
    legend.Add("BW", kLegendBlanks, clRed);
    return;
  }
  legend.Add("BW", TwoDecimals(v), clRed);
}

void TTiBollingerWidthAnalysis::Draw(TCanvas& canvas) {
  if (!Ok || !Series1) return;
  DrawIndicatorLine(canvas, *Series1, 0, clRed, TPenStyle::Solid, 1);
  DrawCaption(canvas, CaptionText());
}

std::string TTiBollingerWidthAnalysis::CaptionText() const {
  return FormatCaption("BollW %d", {double(Parameters.Length)});
}

// ---- Volume ----

TTiVOLAnalysis::TTiVOLAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TVolParams& params)
    : TPaneIndicator(view, pane, params, ikVolume, "Vol Properties...") {
  Calculate();
}

// Covers all count bars, while open interest, which shares the rest of its code with this class,
// stops one bar earlier.
bool TTiVOLAnalysis::Compute(const TChart& chart, int32_t count) {
  Series1 = NewSeries(count);
  Series2 = NewSeries(count);
  return Series1 && VolumeSeries(chart, *Series1, *Series2, count, Parameters.Length);
}

bool TTiVOLAnalysis::GetValueRange(int32_t first, int32_t last, float& max, float& min) const {
  return HistogramAverageRange(*this, first, last, max, min);
}

void TTiVOLAnalysis::Legend(int32_t bar, TLegend& legend) const {
  // The kVolume look shows volumes without decimals, where open interest has two.
  HistogramAverageLegend(*this, kVolume, bar, legend);
}

void TTiVOLAnalysis::Draw(TCanvas& canvas) { DrawHistogramAverage(*this, kVolume, canvas); }

std::string TTiVOLAnalysis::CaptionText() const {
  return HistogramAverageCaption(kVolume, Parameters.Length);
}

}  // namespace vx
