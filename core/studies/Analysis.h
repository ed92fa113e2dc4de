// The base of everything a chart window computes from its bars and draws besides bars, swings and
// chart objects (indicator analyses, the price histogram, rhythm-zone reports): recalculate, draw,
// legend lines, the popup commands, and one XML child element named by the analysis's kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/canvas/Canvas.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TChart;

// What an analysis reaches through the view of its pane: the chart and its bars, the visible
// bars, the x values of bars and dates, and the pen moves to points of the price pane.
class IAnalysisView {
 public:
  virtual ~IAnalysisView() = default;
  virtual int RealBarCount() const = 0;  // of the view's chart, now
  virtual int BarOfDate(double date) const = 0;
  virtual std::string FormatPrice(float price) const = 0;
  // The chart of the view's bars; nullptr when they are not a chart of the table.
  virtual const TChart* Chart() const { return nullptr; }
  virtual int FirstVisibleBar() const { return 1; }
  virtual int LastVisibleBar() const { return 1; }
  // The x value of a bar and of a date: the date when the view counts calendar days, else the
  // bar's number.
  virtual double XOfBar(int bar) const { return bar; }
  // XOfBar of bars First..Last into Out, in that order (a line's points, the view asked once).
  virtual void XOfBars(int first, int last, double* out) const {
    for (int bar = first; bar <= last; ++bar) *out++ = XOfBar(bar);
  }
  virtual double XOfDate(double date) const { return BarOfDate(date); }
  virtual bool IsCalendarDays() const { return false; }
  // The left and top of the price pane's plot: 0 on the screen, its place on a printed page.
  virtual int PlotLeft() const { return 0; }
  virtual int PlotTop() const { return 0; }
  // The pen of the canvas moves, or draws a line, to the pixel of (x value, price) on the price
  // pane; false (nothing drawn) when the point has no pixel.
  virtual bool MoveToPoint(vx::TCanvas&, double /*x*/, float /*price*/) { return false; }
  virtual bool LineToPoint(vx::TCanvas&, double /*x*/, float /*price*/) { return false; }
  // A line through the points (x value, price as a single) in their order: a move to the first
  // one with a pixel, lines to the others that have one.
  virtual void LineThroughPoints(vx::TCanvas& canvas, const double* xs, const double* prices,
                                 int count) {
    bool started = false;
    for (int i = 0; i < count; ++i) {
      const float price = static_cast<float>(prices[i]);
      if (started)
        LineToPoint(canvas, xs[i], price);
      else
        started = MoveToPoint(canvas, xs[i], price);
    }
  }
};

// A pane below the price pane that holds one analysis (the time-study pane implements it): its
// plot rectangle and value scale, its place among the window's panes, its tab text.
// Strokes from 0 to each value, one at a time in their order, each in UpColor where Ups[i] else in
// DownColor, through the drawer's own move and line to (x value, value).
template <class MoveTo, class LineTo>
void DrawEachStroke(vx::TCanvas& canvas, const double* xs, const double* vs, const uint8_t* ups,
                    int count, vx::TColor upColor, vx::TColor downColor, MoveTo moveTo,
                    LineTo lineTo) {
  for (int i = 0; i < count; ++i) {
    canvas.Pen.Color = ups[i] ? upColor : downColor;
    if (moveTo(canvas, xs[i], 0.0)) lineTo(canvas, xs[i], vs[i]);
  }
}

class IAnalysisPane {
 public:
  virtual ~IAnalysisPane() = default;
  // The plot rectangle: the control on screen, the pane's place on the page while printing.
  virtual int PlotLeft() const = 0;
  virtual int PlotTop() const = 0;
  virtual int PlotWidth() const = 0;
  virtual int PlotHeight() const = 0;
  // The pen moves, or draws a line, to the pixel of (x value, value) in the pane's scale; false
  // (nothing drawn) when the point has no pixel.
  virtual bool MoveToValue(vx::TCanvas& canvas, double x, double y) = 0;
  virtual bool LineToValue(vx::TCanvas& canvas, double x, double y) = 0;
  // A line through the points (x value, value) in their order: a move to the first one with a
  // pixel, lines to the others that have one.
  virtual void LineThroughValues(vx::TCanvas& canvas, const double* xs, const double* ys,
                                 int count) {
    bool started = false;
    for (int i = 0; i < count; ++i) {
      if (started)
        LineToValue(canvas, xs[i], ys[i]);
      else
        started = MoveToValue(canvas, xs[i], ys[i]);
    }
  }
  // Vertical strokes from value 0 to Vs[i] at Xs[i], each in UpColor where Ups[i] else in
  // DownColor, drawn in their order with the canvas's pen as a move to (x, 0) and a line to
  // (x, v) draw them; a stroke whose ends have no pixel is left out.
  virtual void StrokesFromZero(vx::TCanvas& canvas, const double* xs, const double* vs,
                               const uint8_t* ups, int count, vx::TColor upColor,
                               vx::TColor downColor) {
    DrawEachStroke(canvas, xs, vs, ups, count, upColor, downColor,
                   [this](vx::TCanvas& c, double x, double y) { return MoveToValue(c, x, y); },
                   [this](vx::TCanvas& c, double x, double y) { return LineToValue(c, x, y); });
  }
  // The pane's number in its window (1 for the first); -1 when no window lists it.
  virtual int PaneNumber() const = 0;
  // The text of the pane's tab.
  virtual void SetCaption(const std::string& text) = 0;
  // Opens the option dialog of the indicator with that element name for this pane (nothing when
  // the pane is not in a chart window).
  virtual void ShowProperties(const std::string& elementName) = 0;
  // The pane paints again.
  virtual void Invalidate() = 0;
};

class TVxAnalysis {
 public:
  explicit TVxAnalysis(IAnalysisView& view);
  virtual ~TVxAnalysis() = default;
  TVxAnalysis(const TVxAnalysis&) = delete;
  TVxAnalysis& operator=(const TVxAnalysis&) = delete;

  IAnalysisView& View;
  std::string PropertiesCaption = "Properties...";
  std::string DetailsCaption = "Details...";
  bool DetailsEnabled = true;
  int32_t RealBarCount = 0;  // when made or last calculated

  virtual void PropertiesClick() {}
  virtual int32_t GetLeft() const { return 0; }
  virtual int32_t GetTop() const { return 0; }
  virtual int32_t GetRight() const { return 0; }
  virtual int32_t GetBottom() const { return 0; }
  virtual bool IsValid() const { return true; }
  virtual void WriteXml(pugi::xml_node node) const;
  virtual void ReadXml(pugi::xml_node element);
  virtual void Draw(vx::TCanvas& canvas);
  virtual void Calculate();
  virtual bool IsPriceBased() const { return true; }
  virtual void DrawLegend(int32_t barNo, vx::TCanvas& canvas, int32_t& y);
  // Against the chart's current real bar count, so new bars since the last Calculate count.
  virtual bool HasBar(int32_t barNo) const;
  virtual bool IsShowing() const { return true; }
  virtual void GetElementName(std::string& name) const;
  // The lowest and highest value over bars First..Last, to which a pane fits its scale; false for
  // analyses that give none (the pane keeps its fixed scale).
  virtual bool GetValueRange(int32_t /*first*/, int32_t /*last*/, float& /*max*/,
                             float& /*min*/) const {
    return false;
  }

  // The handler of the "Properties..." popup item: this object's PropertiesClick.
  void GetPropertiesHandler(std::function<void()>& handler);
  void GetPropertiesCaption(std::string& text) const { text = PropertiesCaption; }
  void GetDetailsCaption(std::string& text) const { text = DetailsCaption; }
  bool GetDetailsEnabled() const { return DetailsEnabled; }

  void DrawLegendIfValid(int32_t barNo, vx::TCanvas& canvas, int32_t& y);
  // One legend line "  Name = Value" at the pane's left edge on white; y moves down one line.
  // Left is the pane's left edge on the canvas (its place on a printed page; 0 on the screen).
  static void DrawLegendLine(const std::string& name, const std::string& valueText,
                             vx::TColor nameColor, vx::TColor valueColor, vx::TCanvas& canvas,
                             int32_t& y, int32_t left = 0);
  std::string FormatPrice(float price) const { return View.FormatPrice(price); }
  int32_t IndexOfDate(double date) const { return View.BarOfDate(date); }
  // Adds a child named by GetElementName to parent, writes into it and returns it.
  pugi::xml_node WriteXmlElement(pugi::xml_node parent) const;
};

}  // namespace vx
