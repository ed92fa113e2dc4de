// The price axis right of the price pane: the label, tick and axis painting at the label values
// of PriceLabelSteps.h (the price pane draws its grid lines at the same values), the price tags
// (last price, cursor) and the narrow price-study columns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"

namespace vx {

class TVxAnalysis;


// Texts whose width sets the width of the axis and of the price-label column.
inline constexpr const char* kPriceAxisWidthSample = "888.8888 ";
inline constexpr const char* kPriceLabelsWidthSample = "999 123/256 HHexp 2.000";

// " " + price text (at most 21 characters) + eight blanks, all cut to 29 characters.
std::string PriceTagText(const std::string& priceText);

// What the axis reads of its linked price pane and chart.
class IPriceAxisHost {
 public:
  virtual ~IPriceAxisHost() = default;
  virtual bool HasChart() const = 0;
  virtual double TopValue() const = 0;
  virtual double ValueSpan() const = 0;
  // The row of a price in the pane (and so in the axis); nullopt when it cannot be computed.
  virtual std::optional<int> ValueToRow(double price) const = 0;
  virtual std::string FormatPrice(double price) const = 0;
  virtual int PriceFormatCode() const = 0;
  virtual int ScaledPixels(int n) const { return n; }
  virtual bool ShowLastPrice() const = 0;  // [Display] LastPrice
  virtual int LastVisibleBar() const = 0;
  virtual int RealBarCount() const = 0;
  virtual float CloseOfBar(int bar) const = 0;
  // A reload of the chart waits for a blocked update.
  virtual bool ReloadWaiting() const { return false; }
};

// Draws a price tag: the tag text at (x, row of price) raised by half a text height, in textColor
// on backColor; afterwards the brush is as before and the font black.
void DrawPriceTag(TCanvas& canvas, const IPriceAxisHost& host, TColor textColor, TColor backColor,
                  int x, double price);
// The close of the last visible bar (of the last real bar when a future bar is last visible):
// black on yellow (on red while a reload waits) when the last real bar is visible, else white on
// grey.
void DrawLastPrice(TCanvas& canvas, const IPriceAxisHost& host, int x);
// The price cursor: white on navy at column 6.
inline void DrawPriceCursor(TCanvas& canvas, const IPriceAxisHost& host, double price) {
  DrawPriceTag(canvas, host, clWhite, clNavy, 6, price);
}

// Labels, ticks, the axis line and the last price, over a painted background. Returns the label
// values drawn (the price pane puts its grid lines there). Nothing without a chart, with a height
// of 0 or a span of 0. Columns count from left (the axis's place on a printed page).
std::vector<double> PaintPriceAxis(TCanvas& canvas, const IPriceAxisHost& host, int controlHeight,
                                   int left = 0);

// A price-study column at its plot rectangle (the control on screen, its place on a page): its
// analysis draws itself; without one the column shows the chart background and the pen is left
// solid in the foreground colour.
void PaintPriceStudyColumn(TCanvas& canvas, TVxAnalysis* analysis, int left, int top, int width,
                           int height, TColor background, TColor foreground);

}  // namespace vx
