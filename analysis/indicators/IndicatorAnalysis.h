// The base of every technical indicator a chart shows: an analysis that computes result series
// through the chart series functions and draws them, either in a pane below the chart (time-study
// analyses) or over the price bars (price-pane overlays). What they share: the ok flag of the last
// Calculate, the legend (lines of name and value, blanks where no value is), the caption box, the
// value range a pane scales to, and the drawing of lines, histograms and level lines over the
// visible bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/studies/Analysis.h"
#include "core/chart/Prices.h"

namespace vx {

// Kinds of the indicator analyses (set by every constructor; nothing reads them).
enum TIndicatorKind : int32_t {
  ikNone = 0,
  ikADX = 1,
  ikHistogram = 2,
  ikMALines = 3,
  ikTrueRangeBands = 4,
  ikVexicBands = 5,
  ikMAPercentBands = 6,
  ikBollingerBands = 7,
  ikDI = 10,
  ikVXF = 11,
  ikHVR = 12,
  ikMACD = 13,
  ikMAOSC = 14,
  ikOpenInterest = 15,
  ikROC = 16,
  ikRSI = 17,
  ikStochastic = 18,
  ikVXOscillator = 19,
  ikBollingerPosition = 20,
  ikBollingerWidth = 21,
  ikVolume = 22,
  ikVXStochastic = 34,
};

// What a legend shows at a bar: its lines, and whether the legend starts one text line below the
// top (time-study legends do; some only when a value is shown; overlays never move it).
struct TLegendLine {
  std::string Name, Value;
  vx::TColor NameColor = vx::clBlack, ValueColor = vx::clBlack;
  bool operator==(const TLegendLine&) const = default;
};
struct TLegend {
  std::vector<TLegendLine> Lines;
  bool ResetY = true;
  void Add(std::string name, std::string value, vx::TColor nameColor,
           vx::TColor valueColor = vx::clBlack) {
    Lines.push_back({std::move(name), std::move(value), nameColor, valueColor});
  }
};

// The value text of a legend line without a value.
extern const char* const kLegendBlanks;  // "    "

// Value texts: fixed with Decimals decimals (7 significant digits before the point, else the
// exponent form); with thousands separators (7 significant digits, never the exponent form).
std::string LegendNumber(double value, int decimals);
std::string LegendThousands(double value, int decimals);
// Pen styles of stored settings (0 solid, 1 dash, 2 dot; others as the pen styles' numbers).
vx::TPenStyle PenStyleOf(int32_t style);

class TTiAnalysis : public TVxAnalysis {
 public:
  explicit TTiAnalysis(IAnalysisView& view);

  bool Ok = true;  // the last Calculate succeeded; false shows no series and blank legend values
  TIndicatorKind Kind = ikNone;

  void GetElementName(std::string& name) const override { name = "tiAnalysis"; }
  // Refreshes the bar count and computes the series (Compute) as one operation of the user.
  void Calculate() override;
  // 0 and 0 here; each indicator gives the range of what it draws.
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void DrawLegend(int32_t barNo, vx::TCanvas& canvas, int32_t& y) override;

  // The legend at the bar, as plain texts.
  virtual void Legend(int32_t bar, TLegend& legend) const;
  // The caption box at the canvas's top left, the text one "W" right of the plot's left edge.
  virtual void DrawCaption(vx::TCanvas& canvas, const std::string& text);

  // The visible bars of a series: from the later of the first visible bar and the series' first
  // valid element, to the earliest of the last visible bar, the series' count and the real bar
  // count. Last < First when nothing of it is visible.
  void VisibleBarRange(const TPriceArray& series, int32_t& first, int32_t& last) const;
  // A line through the series' visible values (x shifted by XOffset); points without a pixel or
  // a number are skipped.
  void DrawIndicatorLine(vx::TCanvas& canvas, const TPriceArray& series, double xOffset,
                         vx::TColor color, vx::TPenStyle style, int width);
  // A vertical stroke from 0 to value x Scale at each visible bar, UpColor when the scaled value
  // is 0 or more, or, ByChange, when it is at least the previous bar's (0 before the first
  // valid one).
  void DrawIndicatorHistogram(vx::TCanvas& canvas, const TPriceArray& series, double scale,
                              vx::TColor upColor, vx::TColor downColor, bool byChange,
                              vx::TPenStyle style, int width);
  // A horizontal line at Level across the visible bars of the series.
  void DrawLevelLine(vx::TCanvas& canvas, const TPriceArray& series, double level, vx::TColor color,
                     vx::TPenStyle style = vx::TPenStyle::Solid, int width = 1);

  // The series' value at the bar when it has one there.
  static bool ValueAt(const TPriceArray* series, int32_t bar, float& value);

 protected:
  // Computes the series over the chart's Count real bars; the answer becomes the ok flag.
  virtual bool Compute(const TChart& chart, int32_t count) = 0;
  // Runs when Compute answered false.
  virtual void OnCalculateFailed() {}
  // The pen moves to a point of what the analysis draws in (the pane or the price pane).
  virtual bool MoveTo(vx::TCanvas& canvas, double x, double y) = 0;
  virtual bool LineTo(vx::TCanvas& canvas, double x, double y) = 0;
  // The x values of bars First..Last, asked of the view once (valid until the next call).
  const double* XOfBars(int32_t first, int32_t last) const;
  // A line through the points: a move to the first one with a pixel, lines to the others.
  virtual void LineThrough(vx::TCanvas& canvas, const double* xs, const double* ys, int count);
  // Strokes from 0 to each value, as IAnalysisPane::StrokesFromZero draws them.
  virtual void StrokesFromZero(vx::TCanvas& canvas, const double* xs, const double* vs,
                               const uint8_t* ups, int count, vx::TColor upColor,
                               vx::TColor downColor);
};

// Drawn in a pane below the chart; owned by the pane.
class TTiTimeStudyAnalysis : public TTiAnalysis {
 public:
  TTiTimeStudyAnalysis(IAnalysisView& view, IAnalysisPane* pane);

  IAnalysisPane* Pane;  // not owned
  std::unique_ptr<TPriceArray> Series1, Series2;

  void PropertiesClick() override;
  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  int32_t GetRight() const override;
  int32_t GetBottom() const override;
  // "windowNumber": the pane's number.
  void WriteXml(pugi::xml_node node) const override;
  void DrawCaption(vx::TCanvas& canvas, const std::string& text) override;
  // The text of the caption (shown when the analysis draws).
  virtual std::string CaptionText() const { return {}; }

 protected:
  bool MoveTo(vx::TCanvas& canvas, double x, double y) override;
  bool LineTo(vx::TCanvas& canvas, double x, double y) override;
  void LineThrough(vx::TCanvas& canvas, const double* xs, const double* ys, int count) override;
  void StrokesFromZero(vx::TCanvas& canvas, const double* xs, const double* vs, const uint8_t* ups,
                       int count, vx::TColor upColor, vx::TColor downColor) override;
  // New series of Count elements (or none for Count below 1).
  static std::unique_ptr<TPriceArray> NewSeries(int32_t count);
};

// Drawn over the price bars with the price scale; owned by the price pane's overlay slot.
class TTiMainWindowAnalysis : public TTiAnalysis {
 public:
  explicit TTiMainWindowAnalysis(IAnalysisView& view);
  // The price pane's plot left and top (where the legend starts).
  int32_t GetLeft() const override { return View.PlotLeft(); }
  int32_t GetTop() const override { return View.PlotTop(); }

 protected:
  bool MoveTo(vx::TCanvas& canvas, double x, double y) override;
  bool LineTo(vx::TCanvas& canvas, double x, double y) override;
  void LineThrough(vx::TCanvas& canvas, const double* xs, const double* ys, int count) override;
};

// The lowest and highest value of the series over bars From..To clamped to its valid elements;
// false when the range holds none.
bool SeriesRange(const TPriceArray* series, int32_t from, int32_t to, float& max, float& min);

}  // namespace vx
