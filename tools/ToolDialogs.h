// The option dialogs of the drawing tools as the tool buttons open them: the layer that builds
// the dialogs adds a runner for each to the set of the buttons that open them; a button whose
// dialog has none takes the right button as the left. A runner shows its dialog modally (owned
// by the given window) and writes the options on OK.
#pragma once

#include <functional>
#include <map>

class QWidget;

namespace vx {

enum class TToolDialog {
  PricePercent,     // "% of Price"
  PriceCounts,      // price and time counts, price mode
  TimeCounts,       // price and time counts, calendar-day or trading-day mode
  Time2Ratios,      // "Time Projection Ratios Using 2 Dates"
  Time3Ratios,      // "Time Projection Ratios Using 3 Dates"
  BarLabels,        // bar label options
  CycleAccordion,   // "Cycle Accordion"
  TrendType,        // "Type of Trend Line"
  ParallelColor,    // "Parallel line color"
  Andrews,          // "Andrews Line Options"
  Babson,           // "Babson Line Options"
  Gann,             // "Gann Angles Options"
  PTSquare,         // "Squaring Price and Time"
  Regression,       // "Regression Line Options"
  RetAngles,        // "Range  Angle Options"
  DateCounts,       // "Date Counts"
  FastFibTime,      // "Fast FibT Projections"
};

// How the counts dialog opens.
enum class TCountsMode { Price, CalendarDays, TradingDays };

enum class TToolDialogResult {
  Cancelled,
  Accepted,
  // The bar label dialog's OK with its choice to label pivots at once (no tool is made).
  LabelPivots,
};

// The bar label dialog's choice of pivots to label at once.
struct TPivotLabelChoice {
  bool Highs = false, Lows = false;
};

struct TToolDialogRequest {
  QWidget* Owner = nullptr;
  TCountsMode Counts = TCountsMode::Price;
  // The active chart: its periodicity ('D' daily, 'W' weekly, 'I' intraday, ...) and whether it
  // has primary swings.
  char Periodicity = 'D';
  bool HasPrimarySwings = false;
  // Filled by the bar label dialog when it answers LabelPivots.
  TPivotLabelChoice* PivotLabels = nullptr;
};

using TToolDialogRunner = std::function<TToolDialogResult(const TToolDialogRequest&)>;

// The dialogs of one set of tool buttons, which go with it.
class TToolDialogs {
 public:
  // Replaces the runner of a dialog (an empty function removes it).
  void Register(TToolDialog dialog, TToolDialogRunner runner);
  bool Has(TToolDialog dialog) const { return runners_.count(dialog) != 0; }
  // Cancelled when the dialog has no runner.
  TToolDialogResult Run(TToolDialog dialog, const TToolDialogRequest& request) const;

 private:
  std::map<TToolDialog, TToolDialogRunner> runners_;
};

}  // namespace vx
