// What the chart windows and the main window call in the drawing tools and projections: the
// custom price projection grid the projection tools feed, and the tool windows as interfaces.
// The windows of the tools implement the interfaces; until they exist the services hold none
// (nullptr) and the callers skip them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/studies/Analysis.h"
#include "platform/canvas/Canvas.h"
#include "core/settings/Vxdesk.h"
#include "core/services/ToolWindows.h"

namespace pugi {
class xml_node;
}
namespace vx {

class TSwingsManager;
struct TTimeBand;

}  // namespace vx
namespace vx {

// VX.INI [Sets] LastReport: 0 VXP, 1 FTB, 2 CTP, 3 CPP.
void SaveLastReportType(int kind);

// ---- Custom price projection ----

// One source of a projection in the grid: the date, price and kind ('H' or 'L') texts.
struct TCPPSource {
  std::string Date, Price, Kind;
};

// One projected level: its price text, type (" Ret", " App", " Exp"), ratio ("%6.3f"), the
// point it was projected from, the swing's first and second points, and its price unrounded.
struct TCPPGridRow {
  std::string Projection, Type, Ratio;
  TCPPSource ProjectFrom, First, Second;
  float RawPrice = 0;
};

// The custom price projection grid window.
class ICPPGridForm {
 public:
  virtual ~ICPPGridForm() = default;
  virtual void ShowBinAtPrice(float price) = 0;
  virtual void LoadStudy(int histogramNumber) = 0;
  // The projection tools add their levels, then sort the rows and bin them again (a grid that
  // keeps no rows ignores them).
  virtual void AddRow(const TCPPGridRow&) {}
  virtual void SortByRawPrice() {}
  virtual void RebuildHistogram() {}
  // The bin width in percent of the price; the bins are built again.
  virtual void SetBinSize(double) {}
  virtual void Clear() {}
  // Saves the study under a name the user gives; false when the user cancelled or it failed.
  virtual bool SaveAs() { return false; }
  virtual bool IsModified() const { return false; }
  // Shows the rows ("Detail table...").
  virtual void ShowDetails() {}
  // Closes the window (the rows stay: the study lives with its chart window).
  virtual void CloseWindow() {}
};

// ---- Tool windows, as the chart and main windows call them ----

// A floating tool window: made when the main window starts, shown and hidden many times.
class IToolWindow {
 public:
  virtual ~IToolWindow() = default;
  // Shows the window with its top-left at a point of the screen.
  virtual void ShowAt(int /*screenX*/, int /*screenY*/) {}
  virtual void Hide() {}
  virtual bool IsShown() const { return false; }
  // Closes a window that closes rather than hides (the small date windows).
  virtual void CloseForm() { Hide(); }
  // Rolls the window down from its title bar when its client area is lower than 50 pixels.
  virtual void RollDownIfLow() {}
};

// The Fibonacci price palette; its buttons are numbered as the panel of the main window's top
// bar numbers them (TFibPanelButton).
class IFibPricePalette : public IToolWindow {
 public:
  virtual void ReleaseToolButtons() = 0;  // every button up except "Hot pivots"
  virtual void ShowEndOfWaveMode() = 0;
  virtual void ShowCustomPriceProjectionMode() = 0;
  virtual void StartCustomPriceProjection() = 0;
  virtual void LoadSettings() = 0;
  virtual void SetHotPivots(bool down) = 0;
  // The palette's own click and mouse-down handlers of a panel button (the latter lets the user
  // choose a set); the palette reads the panel's Auto box itself.
  virtual void PanelButtonClick(int /*button*/) {}
  virtual void PanelButtonMouseDown(int /*button*/) {}
  // A loaded custom price projection study's bin width shows in the palette.
  virtual void ShowBinSize(double /*binSize*/) {}
};

class IPivotLabelsForm : public IToolWindow {
 public:
  virtual void SetHotPivots(bool down) = 0;
};

class IAddTextForm : public IToolWindow {
 public:
  // A text and its font into the memo (to edit an existing text object).
  virtual void SetText(const std::string& text, const TFont& font) = 0;
};

class ITimeBetweenDatesForm : public IToolWindow {
 public:
  virtual void PickBar(int barNumber) = 0;  // mouse mode 5: first, then second bar
};

class IFuturePastDatesForm : public IToolWindow {
 public:
  virtual void SetReferenceBar(int barNumber) = 0;  // mouse mode 6
};

class IRunReportForm {
 public:
  virtual ~IRunReportForm() = default;
  virtual bool IsVisible() const = 0;
  virtual void Close() = 0;
  // Before a pane holding a histogram analysis closes; the runner forgets it when it is its own.
  virtual void ReleaseHistogram(TVxAnalysis* analysis) = 0;
};

// The time-study pane a band is handed to (the pane implements it).
class ITimeBandPane {
 public:
  virtual ~ITimeBandPane() = default;
  // Turns the pane's band on with these values and paints the pane again.
  virtual void SetTimeBand(const TTimeBand& band) = 0;
  // Turns the band off and paints the pane again.
  virtual void RemoveTimeBand() = 0;
};

// The chart window of that pane, for following its marker (the window implements it).
class ITimeBandChartWindow {
 public:
  virtual ~ITimeBandChartWindow() = default;
  // Listener is called with the marker's bar number whenever the marker moves, for as long as
  // the returned token lives (it may outlive the window); nullptr when every slot is in use.
  virtual std::shared_ptr<void> ListenToMarker(std::function<void(int barNumber)> listener) = 0;
  // The price pane's swings now (a reload or another kind of swings replaces them).
  virtual TSwingsManager* PriceSwings() = 0;
};

class ITimeBandWindow {
 public:
  virtual ~ITimeBandWindow() = default;
  // The time-study pane the band goes to.
  virtual void SetChartBox(ITimeBandPane* indicatorPane) = 0;
  virtual void SetSwings(TSwingsManager* swingsManager) = 0;
  virtual void SetChartWindow(ITimeBandChartWindow* window) = 0;
  virtual void SetBar(int markerBar) = 0;
  virtual void Show() = 0;
};


}  // namespace vx
