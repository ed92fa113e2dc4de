/*
 * Computes, labels and draws the studies laid over the prices: moving-average lines and four kinds
 * of bands around an average, each in several independently configured sets. A constructor calls
 * Calculate, Compute fills Series[i] from Settings[i], and Legend and Draw later read the two
 * arrays by the same index, so they must stay in step. A set that fails has its series reset, so
 * readers must expect missing arrays. The classes differ on two points that matter when changing
 * them: whether hidden sets are computed, and whether one failure stops the sets after it.
 */
#include "analysis/indicators/PriceOverlays.h"

#include <algorithm>

#include "core/indicators/ChartSeries.h"

namespace vx {

using namespace vx;

namespace {

// An empty or negative count gives null instead of an array, and the callers turn that into a
// failed calculation.
std::unique_ptr<TPriceArray> NewSeries(int32_t count) {
  return count > 0 ? std::make_unique<TPriceArray>(count) : nullptr;
}

// All three arrays depend on the same count, so they are either all present or all null. That is
// why the callers test only Average before dereferencing the three.
void NewBandSeries(TOverlaySeries& series, int32_t count) {
  series.Average = NewSeries(count);
  series.Upper = NewSeries(count);
  series.Lower = NewSeries(count);
}

// A value text of each band set's legend: the parts shown, joined by ",".
std::string JoinShown(std::initializer_list<std::pair<bool, std::string>> parts) {
  std::string text;
  for (const auto& [shown, value] : parts) {
    // Skipping comes before the separator, so a hidden part leaves no stray comma: with the first
    // of three parts hidden, "2" and "3" give "2,3". With nothing shown the text stays empty, and
    // the legends then add no row.
    if (!shown) continue;
    if (!text.empty()) text += ",";
    text += value;
  }
  return text;
}

}  // namespace

// Slot 1 of Prices is the middle line, and slots 0 and 2 are the two band edges, which are shown
// or hidden together. A null Prices puts blanks in place of each shown value, so the row keeps its
// parts.
std::string BandLegendText(const std::array<std::string, 3>* Prices, bool Band, bool Middle,
                           bool MiddleFirst) {
  const auto price = [Prices](size_t i) {
    return Prices ? (*Prices)[i] : std::string(kLegendBlanks);
  };
  // With everything shown, this order gives slots 1, 0, 2; the other gives 0, 1, 2.
  if (MiddleFirst)
    return JoinShown({{Middle, price(1)}, {Band, price(0)}, {Band, price(2)}});
  return JoinShown({{Band, price(0)}, {Middle, price(1)}, {Band, price(2)}});
}

// ---- attribute lists (in writing order) ----

std::span<const TAttribute<TMALineSet>> TMALineSet::Attributes() {
  using S = TMALineSet;
  // The array is static because the returned span only points at it. A missing drawLine reads as
  // 0, so an element without that attribute gives a hidden line.
  static const TAttribute<S> a[] = {{"drawLine", &S::DrawLine, 0}, {"length", &S::Length, 1},
                                    {"offset", &S::Offset, 1},     {"priceType", &S::PriceType, 0},
                                    {"maType", &S::MAType, 0},     {"color", &S::Color, 16711935},
                                    {"style", &S::Style, 0}};
  return a;
}

std::span<const TAttribute<TTrueRangeBandSet>> TTrueRangeBandSet::Attributes() {
  using S = TTrueRangeBandSet;
  // The names lowerFacter and upperFacter are keys of the saved format and differ from the member
  // names. They must stay exactly so for stored settings to be found.
  static const TAttribute<S> a[] = {
      {"length", &S::Length, 1},           {"drawBand", &S::DrawBand, 0},
      {"drawMiddle", &S::DrawMiddle, 0},   {"atr", &S::ATR, 1},
      {"lowerFacter", &S::LowerFactor, 1}, {"upperFacter", &S::UpperFactor, 1},
      {"maType", &S::MAType, 0},           {"bandColor", &S::BandColor, 8421376},
      {"bandStyle", &S::BandStyle, 1},     {"middleColor", &S::MiddleColor, 8421376},
      {"middleStyle", &S::MiddleStyle, 1}};
  return a;
}

std::span<const TAttribute<TVexicBandSet>> TVexicBandSet::Attributes() {
  using S = TVexicBandSet;
  // A missing factor reads as 1, which Compute takes as one percent: multipliers of 1.01 and 0.99.
  static const TAttribute<S> a[] = {{"drawBand", &S::DrawBand, 0},
                                    {"length", &S::Length, 1},
                                    {"drawMiddle", &S::DrawMiddle, 0},
                                    {"scaler", &S::Scaler, 1},
                                    {"lowerFacter", &S::LowerFactor, 1},
                                    {"upperFacter", &S::UpperFactor, 1},
                                    {"bandColor", &S::BandColor, 8421376},
                                    {"bandStyle", &S::BandStyle, 1},
                                    {"middleColor", &S::MiddleColor, 8421376},
                                    {"middleStyle", &S::MiddleStyle, 1}};
  return a;
}

std::span<const TAttribute<TMAPercentBandSet>> TMAPercentBandSet::Attributes() {
  using S = TMAPercentBandSet;
  // The offset is listed here with the others, but it takes effect in Draw and not in Compute.
  static const TAttribute<S> a[] = {{"drawBand", &S::DrawBand, 0},
                                    {"drawMiddle", &S::DrawMiddle, 0},
                                    {"length", &S::Length, 1},
                                    {"offset", &S::Offset, 1},
                                    {"lowerFacter", &S::LowerFactor, 1},
                                    {"upperFacter", &S::UpperFactor, 1},
                                    {"priceType", &S::PriceType, 0},
                                    {"maType", &S::MAType, 0},
                                    {"bandColor", &S::BandColor, 8421376},
                                    {"bandStyle", &S::BandStyle, 1},
                                    {"middleColor", &S::MiddleColor, 8421376},
                                    {"middleStyle", &S::MiddleStyle, 1}};
  return a;
}

std::span<const TAttribute<TBollingerBandSet>> TBollingerBandSet::Attributes() {
  using S = TBollingerBandSet;
  // The fallbacks describe a usable band, three bars long and two deviations wide, though a
  // missing drawBand or drawMiddle still leaves that part hidden.
  static const TAttribute<S> a[] = {{"drawBand", &S::DrawBand, 0},
                                    {"drawMiddle", &S::DrawMiddle, 0},
                                    {"length", &S::Length, 3},
                                    {"std", &S::Std, 2},
                                    {"priceType", &S::PriceType, 0},
                                    {"maType", &S::MAType, 0},
                                    {"bandColor", &S::BandColor, 8421376},
                                    {"bandStyle", &S::BandStyle, 1},
                                    {"middleColor", &S::MiddleColor, 8421376},
                                    {"middleStyle", &S::MiddleStyle, 1}};
  return a;
}

// ---- moving-average lines ----

TTiMovingAverageLineAnalysis::TTiMovingAverageLineAnalysis(IAnalysisView& view, const Sets& sets)
    : TPriceOverlay(view, sets, ikMALines) {
  // Called here and not in the base constructor, because only now does the virtual Compute resolve
  // to this class. The settings must already be stored at this point.
  Calculate();
}

bool TTiMovingAverageLineAnalysis::Compute(const TChart& chart, int32_t count) {
  bool ok = true;  // the answer of the last set computed
  for (int i = 0; i < SetCount; ++i) {
    // Runs before the test for hidden lines, so that switching a line off also frees its old
    // series.
    Series[i].Reset();
    const TMALineSet& s = Settings[i];
    if (!s.DrawLine) continue;
    Series[i].Average = NewSeries(count);
    // The null test stands first because the next operand dereferences the array.
    ok = Series[i].Average && MovingAverageSeries(chart, *Series[i].Average, count, s.Length,
                                                  TPriceType(s.PriceType), s.MAType);
    if (!ok) {
      // Only the failing set is cleared and reported; the loop goes on. If set 0 fails and set 1
      // succeeds, the result is true and set 0 simply has no line.
      Series[i].Reset();
      OnCalculateFailed();
    }
  }
  return ok;
}

void TTiMovingAverageLineAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.ResetY = false;
  for (int i = 0; i < SetCount; ++i) {
    const TMALineSet& s = Settings[i];
    if (!s.DrawLine) continue;
    // The line at a bar shows the average of Offset bars before; outside the series, blanks.
    float v = 0;
    // Widened to 64 bits so that an extreme offset cannot overflow. Bar 50 with an offset of 3
    // reads entry 47, while bar 2 gives -1 and shows blanks.
    const int64_t source = int64_t(bar) - s.Offset;
    const TPriceArray* line = Series[i].Average.get();
    // The order of the tests matters: the pointer is checked before Count is read, and the range
    // before the value is narrowed back to 32 bits. Entries are numbered from 1.
    const bool shown =
        Ok && line && source >= 1 && source <= line->Count && ValueAt(line, int32_t(source), v);
    // The row is added even without a value, so it does not vanish as the cursor moves. Numbers
    // follow the set, not the row: with sets 0 and 2 shown, the labels are MA1 and MA3.
    legend.Add("MA" + std::to_string(i + 1), shown ? FormatPrice(v) : kLegendBlanks, s.Color);
  }
}

void TTiMovingAverageLineAnalysis::Draw(TCanvas& canvas) {
  if (!Ok) return;
  for (int i = 0; i < SetCount; ++i) {
    const TMALineSet& s = Settings[i];
    // Ok does not vouch for every set, since an earlier one may have failed, so the array is
    // tested as well.
    if (s.DrawLine && Series[i].Average)
      DrawIndicatorLine(canvas, *Series[i].Average, s.Offset, s.Color, PenStyleOf(s.Style), 1);
  }
}

// ---- Keltner bands ----

TTiTrueRangeMovingAverageAnalysis::TTiTrueRangeMovingAverageAnalysis(IAnalysisView& view,
                                                                     const Sets& sets)
    : TPriceOverlay(view, sets, ikTrueRangeBands) {
  Calculate();
}

bool TTiTrueRangeMovingAverageAnalysis::Compute(const TChart& chart, int32_t count) {
  bool ok = true;  // the answer of the last set computed
  for (int i = 0; i < SetCount; ++i) {
    Series[i].Reset();
    const TTrueRangeBandSet& s = Settings[i];
    // A hidden set is not computed and leaves the result untouched, so its settings cannot make
    // the study fail.
    if (!s.Shows()) continue;
    NewBandSeries(Series[i], count);
    // The factors go in as multiples of the average true range, not as percentages: an average of
    // 100, a range of 2 and factors of 1.5 give 103 and 97. The range length precedes the average
    // length, and the upper factor the lower.
    ok = Series[i].Average &&
         KeltnerBandsSeries(chart, *Series[i].Average, *Series[i].Upper, *Series[i].Lower, count,
                            s.ATR, s.Length, s.MAType, s.UpperFactor, s.LowerFactor);
    if (!ok) Series[i].Reset();
  }
  return ok;
}

void TTiTrueRangeMovingAverageAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.ResetY = false;
  for (int i = 0; i < SetCount; ++i) {
    const TTrueRangeBandSet& s = Settings[i];
    if (!s.Shows()) continue;
    float average, upper, lower;
    // The three floats start uninitialised and are read only in the branch where BandValues
    // succeeded.
    const std::string text =
        BandValues(Series[i], bar, average, upper, lower)
            ? FormatPrice(upper) + " " + FormatPrice(average) + " " + FormatPrice(lower)
            : std::string(13, ' ');
    // A shown set lists all three values, even if only its bands or only its middle line is drawn.
    legend.Add("Keltner", text, s.MiddleColor);
  }
}

void TTiTrueRangeMovingAverageAnalysis::Draw(TCanvas& canvas) {
  if (!Ok) return;
  for (int i = 0; i < SetCount; ++i) {
    const TTrueRangeBandSet& s = Settings[i];
    DrawBands(canvas, Series[i], s.DrawBand, s.DrawMiddle, s.BandColor, s.BandStyle, s.MiddleColor,
              s.MiddleStyle);
  }
}

// ---- Vexic moving-average bands ----

TTiVexicMovingAverageAnalysis::TTiVexicMovingAverageAnalysis(IAnalysisView& view, const Sets& sets)
    : TPriceOverlay(view, sets, ikVexicBands) {
  Calculate();
}

bool TTiVexicMovingAverageAnalysis::Compute(const TChart& chart, int32_t count) {
  bool ok = true;
  for (int i = 0; i < SetCount; ++i) {
    Series[i].Reset();
    // Continues rather than breaks, so that the sets after a failure still lose the series of an
    // earlier calculation.
    if (!ok) continue;
    // Hidden sets are computed too, so one of them can fail the whole study.
    const TVexicBandSet& s = Settings[i];
    NewBandSeries(Series[i], count);
    // The factors are percentages turned into multipliers: 2 and 2 become 1.02 and 0.98, which on
    // an average of 50 means 51 and 49.
    ok = Series[i].Average &&
         VexicMABandsSeries(chart, *Series[i].Average, *Series[i].Upper, *Series[i].Lower, count,
                            s.Length, s.Scaler, 1 + s.UpperFactor / 100, 1 - s.LowerFactor / 100);
    if (!ok) Series[i].Reset();
  }
  return ok;
}

void TTiVexicMovingAverageAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.ResetY = false;
  for (int i = 0; i < SetCount; ++i) {
    const TVexicBandSet& s = Settings[i];
    const std::optional<std::string> text =
        BandLegend(Series[i], bar, s.DrawBand, s.DrawMiddle, /*middleFirst=*/true);
    // The optional is tested before its text. Both no text and an empty text mean no row.
    if (text && !text->empty()) legend.Add("VxMA", *text, s.BandColor);
  }
}

void TTiVexicMovingAverageAnalysis::Draw(TCanvas& canvas) {
  if (!Ok) return;
  for (int i = 0; i < SetCount; ++i) {
    const TVexicBandSet& s = Settings[i];
    DrawBands(canvas, Series[i], s.DrawBand, s.DrawMiddle, s.BandColor, s.BandStyle, s.MiddleColor,
              s.MiddleStyle);
  }
}

// ---- moving-average percent bands ----

TTiMovingAveragePercentAnalysis::TTiMovingAveragePercentAnalysis(IAnalysisView& view,
                                                                 const Sets& sets)
    : TPriceOverlay(view, sets, ikMAPercentBands) {
  Calculate();
}

bool TTiMovingAveragePercentAnalysis::Compute(const TChart& chart, int32_t count) {
  bool ok = true;
  for (int i = 0; i < SetCount; ++i) {
    Series[i].Reset();
    // The first failure is final: later sets are cleared but not computed, and the result stays
    // false.
    if (!ok) continue;
    const TMAPercentBandSet& s = Settings[i];
    NewBandSeries(Series[i], count);
    // The offset is not passed, so the series are stored unshifted. The stored integers are cast
    // to the price type only here.
    ok = Series[i].Average &&
         MAPercentBandsSeries(chart, *Series[i].Average, *Series[i].Upper, *Series[i].Lower, count,
                              s.Length, TPriceType(s.PriceType), s.MAType, 1 + s.UpperFactor / 100,
                              1 - s.LowerFactor / 100);
    if (!ok) Series[i].Reset();
  }
  return ok;
}

void TTiMovingAveragePercentAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.ResetY = false;
  for (int i = 0; i < SetCount; ++i) {
    const TMAPercentBandSet& s = Settings[i];
    const std::optional<std::string> text =
        BandLegend(Series[i], bar, s.DrawBand, s.DrawMiddle, /*middleFirst=*/false);
    if (text && !text->empty()) legend.Add("MApct", *text, s.BandColor);
  }
}

void TTiMovingAveragePercentAnalysis::Draw(TCanvas& canvas) {
  if (!Ok) return;
  for (int i = 0; i < SetCount; ++i) {
    const TMAPercentBandSet& s = Settings[i];
    // The offset is applied while drawing, which is why this call has one argument more than the
    // other band studies.
    DrawBands(canvas, Series[i], s.DrawBand, s.DrawMiddle, s.BandColor, s.BandStyle, s.MiddleColor,
              s.MiddleStyle, s.Offset);
  }
}

// ---- Bollinger bands ----

TTiBollingerAnalysis::TTiBollingerAnalysis(IAnalysisView& view, const Sets& sets)
    : TPriceOverlay(view, sets, ikBollingerBands) {
  Calculate();
}

bool TTiBollingerAnalysis::Compute(const TChart& chart, int32_t count) {
  // Clearing all sets first means that neither early return below can leave bands from an earlier
  // calculation.
  for (TOverlaySeries& s : Series) s.Reset();
  // Has to precede the price arrays, which are built directly with this count and not through
  // NewSeries.
  if (count <= 0) return false;
  // The eight sets read one copy of the prices (the high and the low only for typical prices);
  // %B and the width are computed into one series and dropped.
  bool typical = false;
  // Hidden sets count as well, because they are computed below.
  for (const TBollingerBandSet& s : Settings) typical |= s.PriceType == 1;
  TPriceArray close(chart, count, 1, ptClose), dropped(count);
  std::unique_ptr<TPriceArray> high, low;
  if (typical) {
    high = std::make_unique<TPriceArray>(chart, count, 1, ptHigh);
    low = std::make_unique<TPriceArray>(chart, count, 1, ptLow);
  }
  for (int i = 0; i < SetCount; ++i) {
    const TBollingerBandSet& s = Settings[i];
    // A set with the settings of an earlier one gets that set's bands (the sets start out alike).
    const auto alike = std::find_if(Settings.begin(), Settings.begin() + i, [&](const auto& e) {
      // Compares just the settings that affect the numbers; colours, styles and switches may
      // differ. A new setting that changes the bands must be added here, or sets would wrongly
      // share results.
      return e.Length == s.Length && e.PriceType == s.PriceType && e.MAType == s.MAType &&
             e.Std == s.Std;
    });
    // The search stops before set i, and a failure leaves the function, so a match always has its
    // bands ready. If sets 0 and 3 agree, set 3 takes the bands of set 0.
    if (alike != Settings.begin() + i) {
      const TOverlaySeries& from = Series[size_t(alike - Settings.begin())];
      Series[i] = from;
      continue;
    }
    NewBandSeries(Series[i], count);
    // Without typical prices the close stands in for the high and the low, and the flag selects
    // the price for each set. An average of 100 with a deviation of 2 and Std 2 gives 104 and 96.
    if (!BollingerSeries(high ? *high : close, low ? *low : close, close, *Series[i].Upper,
                         *Series[i].Average, *Series[i].Lower, dropped, dropped, count, s.Length,
                         s.Length, s.PriceType == 1, s.MAType, s.Std, s.Std)) {
      Series[i].Reset();
      DropHiddenSets();
      return false;  // the later sets are not computed
    }
  }
  // Must wait until the loop is done, since a hidden set may be the source that a later shown set
  // copies from.
  DropHiddenSets();
  return true;
}

void TTiBollingerAnalysis::DropHiddenSets() {
  // A set that shows nothing is computed for its answer alone: on a long chart its three
  // series would be megabytes nobody reads. A shown set alike keeps the shared copy.
  for (int i = 0; i < SetCount; ++i)
    if (!Settings[i].Shows()) Series[i].Reset();
}

void TTiBollingerAnalysis::Legend(int32_t bar, TLegend& legend) const {
  legend.ResetY = false;
  for (int i = 0; i < SetCount; ++i) {
    const TBollingerBandSet& s = Settings[i];
    const std::optional<std::string> text =
        BandLegend(Series[i], bar, s.DrawBand, s.DrawMiddle, /*middleFirst=*/false);
    if (text && !text->empty()) legend.Add("Boll", *text, s.BandColor);
  }
}

void TTiBollingerAnalysis::Draw(TCanvas& canvas) {
  if (!Ok) return;
  for (int i = 0; i < SetCount; ++i) {
    const TBollingerBandSet& s = Settings[i];
    DrawBands(canvas, Series[i], s.DrawBand, s.DrawMiddle, s.BandColor, s.BandStyle, s.MiddleColor,
              s.MiddleStyle);
  }
}

}  // namespace vx
