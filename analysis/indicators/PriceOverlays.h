// The five indicators drawn over the price bars with the price scale: moving-average lines,
// Keltner (true-range) bands, Vexic moving-average bands, moving-average percent bands and
// Bollinger bands. Each holds a fixed number of sets; a set is a block of settings (also its XML
// attributes, named by the field and the set's number) and the series it owns. Colours are
// Windows colour integers, styles pen styles.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "analysis/indicators/IndicatorAnalysis.h"
#include "analysis/indicators/IndicatorAttributes.h"

namespace vx {

// One moving-average line; PriceType is a price type of the price arrays.
struct TMALineSet {
  bool DrawLine = false;
  int32_t Length = 1, Offset = 1, PriceType = 0, MAType = 0;
  int32_t Color = 16711935, Style = 0;
  static constexpr const char* ElementName = "ma";
  static std::span<const TAttribute<TMALineSet>> Attributes();
  bool Shows() const { return DrawLine; }
};
struct TTrueRangeBandSet {
  bool DrawBand = false, DrawMiddle = false;
  int32_t ATR = 1, Length = 1;
  float UpperFactor = 1, LowerFactor = 1;
  int32_t MAType = 0;
  int32_t BandColor = 8421376, BandStyle = 1, MiddleColor = 8421376, MiddleStyle = 1;
  static constexpr const char* ElementName = "trma";
  static std::span<const TAttribute<TTrueRangeBandSet>> Attributes();
  bool Shows() const { return DrawBand || DrawMiddle; }
};
// The factors are percents.
struct TVexicBandSet {
  bool DrawBand = false, DrawMiddle = false;
  int32_t Length = 1;
  float Scaler = 1, UpperFactor = 1, LowerFactor = 1;
  int32_t BandColor = 8421376, BandStyle = 1, MiddleColor = 8421376, MiddleStyle = 1;
  static constexpr const char* ElementName = "vma";
  static std::span<const TAttribute<TVexicBandSet>> Attributes();
  bool Shows() const { return DrawBand || DrawMiddle; }
};
struct TMAPercentBandSet {
  bool DrawBand = false, DrawMiddle = false;
  int32_t Length = 1, Offset = 1;
  float UpperFactor = 1, LowerFactor = 1;
  int32_t PriceType = 0, MAType = 0;
  int32_t BandColor = 8421376, BandStyle = 1, MiddleColor = 8421376, MiddleStyle = 1;
  static constexpr const char* ElementName = "maPercent";
  static std::span<const TAttribute<TMAPercentBandSet>> Attributes();
  bool Shows() const { return DrawBand || DrawMiddle; }
};
// PriceType 1 builds the bands on the typical price, 0 on the close.
struct TBollingerBandSet {
  bool DrawBand = false, DrawMiddle = false;
  int32_t Length = 3;
  float Std = 2;
  int32_t PriceType = 0, MAType = 0;
  int32_t BandColor = 8421376, BandStyle = 1, MiddleColor = 8421376, MiddleStyle = 1;
  static constexpr const char* ElementName = "bollinger";
  static std::span<const TAttribute<TBollingerBandSet>> Attributes();
  bool Shows() const { return DrawBand || DrawMiddle; }
};

// The series of one set (the lines' sets use Average alone); none until computed.
// Sets with the same settings hold the same series: a chart of a million bars keeps one copy.
struct TOverlaySeries {
  std::shared_ptr<TPriceArray> Average, Upper, Lower;
  void Reset() { Average.reset(), Upper.reset(), Lower.reset(); }
};

// A band set's legend text: its upper, middle and lower prices (Prices, as written) as the set
// draws them, the middle first when MiddleFirst, joined by ",". Without prices at the bar (before
// the set's first value, past the last real bar) blanks stand in their places: the line stays, so
// that no other bar's prices stand beside this one.
std::string BandLegendText(const std::array<std::string, 3>* Prices, bool Band, bool Middle,
                           bool MiddleFirst);

template <class Self, class S, int N>
class TPriceOverlay : public TTiMainWindowAnalysis {
 public:
  using Set = S;
  static constexpr int SetCount = N;
  using Sets = std::array<S, N>;

  Sets Settings;
  std::array<TOverlaySeries, N> Series;

  // The sets read from the element (attributes "<field><set number>"; missing ones default).
  static Sets ReadSets(const pugi::xml_node& element) {
    Sets sets;
    for (int i = 0; i < N; ++i)
      ReadAttributes(element, sets[i], S::Attributes(), std::to_string(i + 1));
    return sets;
  }
  static std::unique_ptr<Self> CreateFromXml(IAnalysisView& view, const pugi::xml_node& element) {
    return std::make_unique<Self>(view, ReadSets(element));
  }
  void ReadXml(pugi::xml_node element) override { Settings = ReadSets(element); }
  void WriteXml(pugi::xml_node node) const override {
    for (int i = 0; i < N; ++i)
      WriteAttributes(node, Settings[i], S::Attributes(), std::to_string(i + 1));
  }
  void GetElementName(std::string& name) const override { name = S::ElementName; }
  // Some set draws something.
  bool IsShowing() const override {
    for (const S& s : Settings)
      if (s.Shows()) return true;
    return false;
  }

 protected:
  TPriceOverlay(IAnalysisView& view, const Sets& sets, TIndicatorKind kind)
      : TTiMainWindowAnalysis(view), Settings(sets) {
    Kind = kind;
  }
  // The band sets' drawing: the middle line, then the bands, each shifted by XOffset.
  void DrawBands(vx::TCanvas& canvas, const TOverlaySeries& series, bool band, bool middle,
                 int32_t bandColor, int32_t bandStyle, int32_t middleColor, int32_t middleStyle,
                 double xOffset = 0) {
    if (middle && series.Average)
      DrawIndicatorLine(canvas, *series.Average, xOffset, middleColor, PenStyleOf(middleStyle), 1);
    if (band && series.Upper && series.Lower) {
      DrawIndicatorLine(canvas, *series.Upper, xOffset, bandColor, PenStyleOf(bandStyle), 1);
      DrawIndicatorLine(canvas, *series.Lower, xOffset, bandColor, PenStyleOf(bandStyle), 1);
    }
  }
  // A band set's legend at a bar (BandLegendText); none for a set not computed, which draws no
  // line.
  std::optional<std::string> BandLegend(const TOverlaySeries& series, int32_t bar, bool band,
                                        bool middle, bool middleFirst) const {
    if (!Ok || !series.Average) return std::nullopt;
    float average = 0, upper = 0, lower = 0;
    if (!BandValues(series, bar, average, upper, lower))
      return BandLegendText(nullptr, band, middle, middleFirst);
    const std::array<std::string, 3> prices = {FormatPrice(upper), FormatPrice(average),
                                               FormatPrice(lower)};
    return BandLegendText(&prices, band, middle, middleFirst);
  }
  // The three values of a set at a bar when all three are there.
  bool BandValues(const TOverlaySeries& series, int32_t bar, float& average, float& upper,
                  float& lower) const {
    return Ok && ValueAt(series.Average.get(), bar, average) &&
           ValueAt(series.Upper.get(), bar, upper) && ValueAt(series.Lower.get(), bar, lower);
  }
};

class TTiMovingAverageLineAnalysis
    : public TPriceOverlay<TTiMovingAverageLineAnalysis, TMALineSet, 4> {
 public:
  TTiMovingAverageLineAnalysis(IAnalysisView& view, const Sets& sets);
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiTrueRangeMovingAverageAnalysis
    : public TPriceOverlay<TTiTrueRangeMovingAverageAnalysis, TTrueRangeBandSet, 2> {
 public:
  TTiTrueRangeMovingAverageAnalysis(IAnalysisView& view, const Sets& sets);
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiVexicMovingAverageAnalysis
    : public TPriceOverlay<TTiVexicMovingAverageAnalysis, TVexicBandSet, 2> {
 public:
  TTiVexicMovingAverageAnalysis(IAnalysisView& view, const Sets& sets);
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiMovingAveragePercentAnalysis
    : public TPriceOverlay<TTiMovingAveragePercentAnalysis, TMAPercentBandSet, 2> {
 public:
  TTiMovingAveragePercentAnalysis(IAnalysisView& view, const Sets& sets);
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiBollingerAnalysis : public TPriceOverlay<TTiBollingerAnalysis, TBollingerBandSet, 8> {
 public:
  TTiBollingerAnalysis(IAnalysisView& view, const Sets& sets);
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;

 private:
  void DropHiddenSets();
};

}  // namespace vx
