// What the report windows ask of the main window: the active chart as a report reads it, its
// marker, the histogram panes below it, the day count of its display and the custom price
// projection. The main window implements it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vx {

class IScoreGrid;
class IToolPane;
class TChart;
class TSwingsManager;
class TVxAnalysis;

struct TReportChart {
  const TChart* Chart = nullptr;
  TSwingsManager* Swings = nullptr;
  bool CalendarDays = false;
  int MarkerBar = 1;
  std::string SwingFileName;  // the primary swing file's name
};

class IReportHost {
 public:
  virtual ~IReportHost() = default;
  // The active chart; false without one.
  virtual bool ActiveReportChart(TReportChart& chart) = 0;
  // The listener hears the active chart's marker for as long as the token lives; nullptr
  // without an active chart or a free slot.
  virtual std::shared_ptr<void> ListenToMarker(std::function<void(int barNumber)> listener) = 0;
  // A histogram pane of the active chart made from the grid (or the pane's histogram replaced
  // when Own is given), captioned with the name when there is one; the pane's analysis.
  virtual TVxAnalysis* ShowHistogram(TVxAnalysis* own, int pane, const IScoreGrid& grid,
                                     int number, int reportKind, const std::string& name) = 0;
  // A daily chart counted in bars is switched to calendar days, after a message.
  virtual void EnsureCalendarDays() = 0;
  virtual void StartCustomPriceProjection() = 0;
  virtual void ShowSavedHistogram(int pane, int number) = 0;
  virtual void ShowCppLines(int number) = 0;
  // A pane of the active chart shows the histogram.
  virtual bool PaneShowsHistogram(int number) = 0;
  // The active chart's price pane as the drawing tools see it; nullptr without one.
  virtual IToolPane* ActiveToolPane() = 0;
  // While a tool of the custom time projection draws, the chart's popup menu stays shut.
  virtual void SuppressChartPopup() = 0;
  virtual bool IsHotPivotsOn() = 0;
  virtual void HotPivotsClick() = 0;
  // The other floating tool windows go while a tool of the custom time projection draws, and
  // the chart shows the arrow.
  virtual void HideToolForms() = 0;
  virtual void SetArrowCursor() = 0;
  // How far the main window's top tool bar reaches down its client area (0 when hidden): the
  // tool palettes are placed below it.
  virtual int ToolBarHeight() = 0;
  virtual void BeginToolFormSession() = 0;
  virtual void EndToolFormSession() = 0;
};

}  // namespace vx
