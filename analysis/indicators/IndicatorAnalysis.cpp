/*
 * Turns computed series into what the user sees: legend texts, a caption box, lines, histograms
 * and level lines. Calculate runs the derived class's Compute and keeps its answer in Ok. The
 * drawing helpers clip a series to the visible bars, gather its finite points and hand them to
 * virtual primitives, which pane studies send to their pane and overlays to the view's price
 * scale. Pen, brush and font changes are undone after each drawing. The point buffers are shared
 * per thread, so their contents last only until the next use.
 */
#include "analysis/indicators/IndicatorAnalysis.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>

#include "core/indicators/IndicatorCalls.h"

namespace vx {

using namespace vx;

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be local to this source.
const char* const kLegendBlanks = "    ";

namespace {

// No minus sign before a value that shows as zero.
std::string WithoutNegativeZero(std::string text) {
  // The minus goes only when nothing but zeros and separators follow: "-0.00" becomes "0.00",
  // while "-0.05" keeps its sign because of the 5.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.,", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return WithoutNegativeZero(buf);
}

// The value to the legend's 7 significant digits (what a series' float holds; more would show
// the float's noise, such as 3,401,050,112 for a volume of 3,401,050,000).
double Significant(double value) {
  // One digit before the point and six after make seven: 12345678 prints as 1.234568e+07 and reads
  // back as 12345680.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", value);
  return std::strtod(buf, nullptr);
}

}  // namespace

std::string LegendNumber(double value, int decimals) {
  if (!std::isfinite(value)) return kLegendBlanks;
  constexpr int precision = 7;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  const double rounded = std::strtod(buf, nullptr);
  // The digits are counted on the rounded value, since rounding can add one: 9999999.6 becomes
  // 1.000000e+07, has eight digits and takes the exponent form.
  if (rounded != 0 && std::floor(std::log10(std::fabs(rounded))) + 1 > precision) {
    // More digits before the point than the precision holds: the exponent form, d.ddddddE+ddd.
    std::string text = buf;
    const size_t e = text.find('e');
    // The sign stands at e + 1 and the digits from e + 2, so "1.234568e+07" becomes
    // "1.234568E+007".
    std::string exponent = text.substr(e + 2);
    while (exponent.size() < 3) exponent.insert(0, "0");
    return text.substr(0, e) + "E" + text[e + 1] + exponent;
  }
  return Fixed(rounded, decimals);
}

std::string LegendThousands(double value, int decimals) {
  if (!std::isfinite(value)) return kLegendBlanks;
  std::string text = Fixed(Significant(value), decimals);
  const size_t sign = text[0] == '-' ? 1 : 0;
  size_t point = text.find('.');
  if (point == std::string::npos) point = text.size();
  // Working from right to left keeps the positions still to come valid. "-1234567" gets commas at
  // 5 and then 2, giving "-1,234,567"; the sign offset stops "-123456" from becoming "-,123,456".
  for (size_t i = point; i > sign + 3; i -= 3) text.insert(i - 3, ",");
  return text;
}

TPenStyle PenStyleOf(int32_t style) {
  // Numbers outside 0 to 5 fall back to a solid pen, so the cast sees only that range.
  return style >= 0 && style <= 5 ? static_cast<TPenStyle>(style) : TPenStyle::Solid;
}

// ---- TTiAnalysis ----

TTiAnalysis::TTiAnalysis(IAnalysisView& view) : TVxAnalysis(view) {}

// Compute is pure virtual here, so constructors of this class must not call Calculate; a concrete
// class may do so at the end of its own constructor.
void TTiAnalysis::Calculate() {
  TIndicatorOperation operation;  // each failure of this calculation is shown once
  // The base call comes first because it refreshes RealBarCount, which Compute receives. Without a
  // chart Compute is skipped, Ok becomes false and OnCalculateFailed still runs.
  TVxAnalysis::Calculate();
  const TChart* chart = View.Chart();
  Ok = chart && Compute(*chart, RealBarCount);
  if (!Ok) OnCalculateFailed();
}

bool TTiAnalysis::GetValueRange(int32_t, int32_t, float& max, float& min) const {
  max = min = 0;
  return true;
}

void TTiAnalysis::Legend(int32_t, TLegend&) const {}

void TTiAnalysis::DrawLegend(int32_t barNo, TCanvas& canvas, int32_t& y) {
  TLegend legend;
  Legend(barNo, legend);
  // From the pane's top left corner, which on a printed page is the pane's place there.
  if (legend.ResetY) y = GetTop() + canvas.TextHeight("X");
  for (const TLegendLine& line : legend.Lines)
    DrawLegendLine(line.Name, line.Value, line.NameColor, line.ValueColor, canvas, y, GetLeft());
}

void TTiAnalysis::DrawCaption(TCanvas& canvas, const std::string& text) {
  const TBrush brush = canvas.Brush;
  const TPenStyle penStyle = canvas.Pen.Style;
  const std::string fontName = canvas.Font.Name;
  const int fontSize = canvas.Font.Size;
  // The font is set before anything is measured, so the box and the text offset fit the caption's
  // own font.
  canvas.Font.Name = "Tahoma";
  canvas.Font.Size = 8;
  canvas.Brush = TBrush{clWhite, TBrushStyle::Solid};
  canvas.Pen.Style = TPenStyle::Clear;
  // The box stands at the pane's top left corner as the text does: on a printed page that is the
  // pane's place there, not the page's corner.
  const int left = GetLeft(), top = GetTop();
  canvas.FillRect(left + 2, top + 1, left + canvas.TextWidth(text) + 2,
                  top + canvas.TextHeight(text) + 1);
  canvas.TextOut(left + canvas.TextWidth("W"), top + 1, text);
  canvas.Brush = brush;
  canvas.Pen.Style = penStyle;
  canvas.Font.Name = fontName;
  canvas.Font.Size = fontSize;
}

// Bars count from 1. With first visible bar 0 and first valid bar 14 the range starts at 14; with
// last visible 120, count 110 and 105 real bars it ends at 105.
void TTiAnalysis::VisibleBarRange(const TPriceArray& series, int32_t& first, int32_t& last) const {
  first = std::max({View.FirstVisibleBar(), series.FirstValid, 1});
  last = std::min({View.LastVisibleBar(), series.Count, View.RealBarCount()});
}

bool TTiAnalysis::ValueAt(const TPriceArray* series, int32_t bar, float& value) {
  // The bounds are checked before the series is read. A non-finite element is still stored in
  // value, so callers may use value only when the answer is true.
  if (!series || bar < 1 || bar < series->FirstValid || bar > series->Count) return false;
  value = series->GetValue(bar);
  return std::isfinite(value);
}

void TTiAnalysis::DrawIndicatorLine(TCanvas& canvas, const TPriceArray& series, double xOffset,
                                    TColor color, TPenStyle style, int width) {
  int32_t first, last;
  VisibleBarRange(series, first, last);
  const TPen saved = canvas.Pen;
  canvas.Pen.Color = color;
  canvas.Pen.Style = style;
  canvas.Pen.Width = width;
  // The points gathered first, so the view and the scale are read once for the line.
  const double* bars = XOfBars(first, last);
  // Kept between calls to reuse their memory, hence the clearing before each line.
  thread_local std::vector<double> xs, ys;
  xs.clear();
  ys.clear();
  for (int32_t bar = first; bar <= last; ++bar) {
    const float value = series.GetValue(bar);
    // A left-out value makes its neighbours adjacent, so the line bridges the gap instead of
    // breaking.
    if (!std::isfinite(value)) continue;
    xs.push_back(bars[bar - first] + xOffset);
    ys.push_back(value);
  }
  LineThrough(canvas, xs.data(), ys.data(), static_cast<int>(xs.size()));
  canvas.Pen = saved;
}

const double* TTiAnalysis::XOfBars(int32_t first, int32_t last) const {
  thread_local std::vector<double> bars;
  // An empty range asks the view for nothing, and the returned pointer must then not be read.
  bars.resize(first <= last ? std::size_t(last - first + 1) : 0);
  if (first <= last) View.XOfBars(first, last, bars.data());
  return bars.data();
}

void TTiAnalysis::LineThrough(TCanvas& canvas, const double* xs, const double* ys, int count) {
  bool started = false;
  for (int i = 0; i < count; ++i) {
    // Points are tried with MoveTo until one succeeds; from then on each point gets a LineTo,
    // whose result is not checked.
    if (started)
      LineTo(canvas, xs[i], ys[i]);
    else
      started = MoveTo(canvas, xs[i], ys[i]);
  }
}

void TTiAnalysis::DrawIndicatorHistogram(TCanvas& canvas, const TPriceArray& series, double scale,
                                         TColor upColor, TColor downColor, bool byChange,
                                         TPenStyle style, int width) {
  int32_t first, last;
  VisibleBarRange(series, first, last);
  const TPen saved = canvas.Pen;
  canvas.Pen.Style = style;
  canvas.Pen.Width = width;
  const double* bars = XOfBars(first, last);
  thread_local std::vector<double> xs, vs;
  thread_local std::vector<uint8_t> ups;
  xs.clear();
  vs.clear();
  ups.clear();
  for (int32_t bar = first; bar <= last; ++bar) {
    const double v = series.GetValue(bar) * scale;
    if (!std::isfinite(v)) continue;
    bool up = v >= 0;
    if (byChange) {
      float previous = 0;
      // The comparison reads the series, not the strokes gathered so far, so the first visible bar
      // is compared with the one off screen and keeps its colour while scrolling. Values 2, 5, 3
      // from the first valid bar, at scale 1, give up, up, down; a bar after a non-finite one is
      // compared with 0.
      const double before = ValueAt(&series, bar - 1, previous) ? previous * scale : 0.0;
      up = v >= before;
    }
    xs.push_back(bars[bar - first]);
    vs.push_back(v);
    ups.push_back(up);
  }
  StrokesFromZero(canvas, xs.data(), vs.data(), ups.data(), static_cast<int>(xs.size()), upColor,
                  downColor);
  canvas.Pen = saved;
}

void TTiAnalysis::StrokesFromZero(TCanvas& canvas, const double* xs, const double* vs,
                                  const uint8_t* ups, int count, TColor upColor, TColor downColor) {
  // The lambdas go through the virtual MoveTo and LineTo, so the strokes land on the derived
  // class's own scale.
  DrawEachStroke(canvas, xs, vs, ups, count, upColor, downColor,
                 [this](TCanvas& c, double x, double y) { return MoveTo(c, x, y); },
                 [this](TCanvas& c, double x, double y) { return LineTo(c, x, y); });
}

// The series only sets how far the line reaches; its values are not read.
void TTiAnalysis::DrawLevelLine(TCanvas& canvas, const TPriceArray& series, double level,
                                TColor color, TPenStyle style, int width) {
  int32_t first, last;
  VisibleBarRange(series, first, last);
  if (first > last) return;
  const TPen saved = canvas.Pen;
  canvas.Pen.Color = color;
  canvas.Pen.Style = style;
  canvas.Pen.Width = width;
  if (MoveTo(canvas, View.XOfBar(first), level)) LineTo(canvas, View.XOfBar(last), level);
  canvas.Pen = saved;
}

// The first finite value sets both ends, so the caller's max and min need no starting values; they
// stay untouched when the answer is false. Unlike VisibleBarRange, this does not clamp to the real
// bar count.
bool SeriesRange(const TPriceArray* series, int32_t from, int32_t to, float& max, float& min) {
  if (!series) return false;
  from = std::max({from, series->FirstValid, 1});
  to = std::min(to, series->Count);
  bool any = false;
  for (int32_t i = from; i <= to; ++i) {
    const float v = series->GetValue(i);
    if (!std::isfinite(v)) continue;
    if (!any || v > max) max = v;
    if (!any || v < min) min = v;
    any = true;
  }
  return any;
}

// ---- TTiTimeStudyAnalysis ----

TTiTimeStudyAnalysis::TTiTimeStudyAnalysis(IAnalysisView& view, IAnalysisPane* pane)
    : TTiAnalysis(view), Pane(pane) {}

void TTiTimeStudyAnalysis::PropertiesClick() {
  if (!Pane) return;
  std::string name;
  GetElementName(name);
  Pane->ShowProperties(name);
}

// Without a pane all four edges are 0.
int32_t TTiTimeStudyAnalysis::GetLeft() const { return Pane ? Pane->PlotLeft() : 0; }
int32_t TTiTimeStudyAnalysis::GetTop() const { return Pane ? Pane->PlotTop() : 0; }
int32_t TTiTimeStudyAnalysis::GetRight() const {
  return Pane ? Pane->PlotLeft() + Pane->PlotWidth() : 0;
}
int32_t TTiTimeStudyAnalysis::GetBottom() const {
  return Pane ? Pane->PlotTop() + Pane->PlotHeight() : 0;
}

// Overrides call this first to keep the pane's number in the element; -1 stands for no pane.
void TTiTimeStudyAnalysis::WriteXml(pugi::xml_node node) const {
  node.append_attribute("windowNumber") = std::to_string(Pane ? Pane->PaneNumber() : -1).c_str();
}

void TTiTimeStudyAnalysis::DrawCaption(TCanvas& canvas, const std::string& text) {
  TTiAnalysis::DrawCaption(canvas, text);
  if (Pane) Pane->SetCaption(text);
}

bool TTiTimeStudyAnalysis::MoveTo(TCanvas& canvas, double x, double y) {
  // Without a pane this answers false, which callers take as a point that cannot be drawn.
  return Pane && Pane->MoveToValue(canvas, x, y);
}

bool TTiTimeStudyAnalysis::LineTo(TCanvas& canvas, double x, double y) {
  return Pane && Pane->LineToValue(canvas, x, y);
}

void TTiTimeStudyAnalysis::LineThrough(TCanvas& canvas, const double* xs, const double* ys,
                                       int count) {
  // The pane gets all points in one call instead of one MoveTo or LineTo per point.
  if (Pane) Pane->LineThroughValues(canvas, xs, ys, count);
}

void TTiTimeStudyAnalysis::StrokesFromZero(TCanvas& canvas, const double* xs, const double* vs,
                                           const uint8_t* ups, int count, TColor upColor,
                                           TColor downColor) {
  if (Pane) Pane->StrokesFromZero(canvas, xs, vs, ups, count, upColor, downColor);
}

std::unique_ptr<TPriceArray> TTiTimeStudyAnalysis::NewSeries(int32_t count) {
  // The result is null for a count of 0 or less; ValueAt and SeriesRange accept that, while the
  // drawing helpers take a reference and need a real series.
  return count > 0 ? std::make_unique<TPriceArray>(count) : nullptr;
}

// ---- TTiMainWindowAnalysis ----

TTiMainWindowAnalysis::TTiMainWindowAnalysis(IAnalysisView& view) : TTiAnalysis(view) {
  PropertiesCaption.clear();
  DetailsCaption.clear();
}

bool TTiMainWindowAnalysis::MoveTo(TCanvas& canvas, double x, double y) {
  // Single points reach the view with the price narrowed to float, while LineThrough passes its
  // doubles on unchanged.
  return View.MoveToPoint(canvas, x, float(y));
}

bool TTiMainWindowAnalysis::LineTo(TCanvas& canvas, double x, double y) {
  return View.LineToPoint(canvas, x, float(y));
}

void TTiMainWindowAnalysis::LineThrough(TCanvas& canvas, const double* xs, const double* ys,
                                        int count) {
  View.LineThroughPoints(canvas, xs, ys, count);
}

}  // namespace vx
