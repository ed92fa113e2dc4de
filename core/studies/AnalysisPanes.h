// How the indicator option dialogs and the histogram pane meet a chart window without knowing its
// classes: the pane a dialog puts its indicator into, the window that holds the pane, and the
// score grid of a time-projection report.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/studies/Analysis.h"

namespace vx {

// A time-study pane as an indicator dialog works on it.
class IIndicatorPane {
 public:
  virtual ~IIndicatorPane() = default;
  // The pane gives up its analysis (nullptr when it holds none).
  virtual std::unique_ptr<TVxAnalysis> TakeAnalysis() = 0;
  // The pane holds the analysis from now on and paints again.
  virtual void SetAnalysis(std::unique_ptr<TVxAnalysis> analysis) = 0;
  // What an analysis in this pane draws into.
  virtual IAnalysisPane* AnalysisPane() = 0;
};

// The chart window as its indicator dialogs call it.
class IIndicatorWindow {
 public:
  virtual ~IIndicatorWindow() = default;
  virtual IAnalysisView& AnalysisView() = 0;
  virtual int RealBarCount() const = 0;
  // The pane closes (a dialog cancelled on the pane opened for it).
  virtual void ClosePane(IIndicatorPane& pane) = 0;
  virtual void UpdateMainCommands() = 0;
};

// The narrow price-study column right of the price pane as an analysis drawn in it sees it: its
// plot rectangle (its place on the page while printing) and the row of a price in the price
// pane's scale.
class IPriceStudyColumn {
 public:
  virtual ~IPriceStudyColumn() = default;
  virtual int PlotLeft() const = 0;
  virtual int PlotTop() const = 0;
  virtual int PlotWidth() const = 0;
  virtual int PlotHeight() const = 0;
  // The pixel row of the price; none when it has no row.
  virtual std::optional<int> PriceToRow(double price) const = 0;
};

// The rows of a report's score grid as a histogram pane reads them: row 0 is the heading; column 1
// holds the date text and column 2 the score.
class IScoreGrid {
 public:
  virtual ~IScoreGrid() = default;
  virtual int RowCount() const = 0;
  virtual std::string Cell(int column, int row) const = 0;
};

}  // namespace vx
