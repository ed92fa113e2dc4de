// The time axis below the price pane: which bars get a tick and which label, by the chart's
// periodicity and the pixels one bar gets, decided through text metrics so the plan is the same
// wherever the widths come from; the painting of the plan; the date tag of the crosshair.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"

namespace vx {

struct TTimeAxisTick {
  int Bar = 0;
  std::string Label;  // empty: a tick alone
  bool Wide = false;  // drawn with a pen of one scaled pixel (decades of monthly charts)
  bool operator==(const TTimeAxisTick&) const = default;
};

struct TTimeAxisInput {
  char Periodicity = 'D';  // 'D', 'I', 'W', 'M'; any other: no ticks
  int PlotWidth = 0;
  int FirstBar = 0, LastBar = 0;  // visible range
  int TotalBarCount = 0;          // future bars included
  int BarsPerDay = 0;             // intraday; 0 when unknown
  std::function<double(int)> DateOfBar;
};

// Date texts with fixed English month and day names: "d", "mmm", "mmmyy", "yy", "h:mm",
// "h:nnmmmd" and the two one-letter forms.
std::string AxisDateText(double date, const std::string& format);
// First letter of the month's short name ("O" for October).
std::string MonthInitial(double date);
// First letter of the weekday's short name, lower case ("m" for Monday).
std::string WeekdayLetter(double date);

std::vector<TTimeAxisTick> TimeAxisPlan(const TTimeAxisInput& input, const ITextMetrics& metrics);

// Ticks from the plot's top down tickLength rows (4 on screen) at the bars' columns, labels 2
// pixels right of the tick's lower end, and the line along the top of the plot. Font size 7.
void PaintTimeAxis(TCanvas& canvas, const std::vector<TTimeAxisTick>& plan,
                   const std::function<int(int)>& columnOfBar, int plotLeft, int plotTop,
                   int plotWidth, int tickLength, int widePenWidth);

// " " + the bar's long date text (at most 21 characters) + " ".
std::string DateTagText(const std::string& longDateText);
// The crosshair's date tag centred on the column at row 2, white on backColor, in font size 9;
// the brush and the font size come back and the font colour is black.
void DrawDateTag(TCanvas& canvas, int column, const std::string& longDateText,
                 TColor backColor = clNavy);

}  // namespace vx
