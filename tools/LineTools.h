// The plain drawing tools: the trend line, the vertical time line (also the base of the time
// tools, with their time arithmetic), the horizontal price line and its four kinds at a bar's
// open, high, low or close, and the training-mode cut-off pick.
#pragma once

#include <optional>

#include "tools/LineTool.h"

namespace vx {
class TTime;
}

namespace vx {

// Two clicks make a trend line; the tool stays for the next one.
class TTrendTool : public TLineTool {
 public:
  // Cursor 7; the end style and colour of [TrendOptions].
  explicit TTrendTool(IToolPane& pane);
  void MoveBeforeFirstClick(vx::TChartPoint point) override;
  TLineToolState FirstClick(vx::TChartPoint point) override;
  void MoveAfterFirstClick(vx::TChartPoint point) override;
  TLineToolState SecondClick(vx::TChartPoint point) override;
  bool EndsOnDragRelease() const override { return true; }

  // 0 none, 1 right, 2 both, 5 arrow.
  uint8_t EndStyle = 0;
};

// The end style of an Extension text: "Both" 2, "Right" 1, "Arrow" 5, anything else 0 (the
// comparison keeps case: "both" is none).
uint8_t TrendEndStyle(const std::string& extension);

// Two clicks: the first places a time line, the mouse moves it, the second commits it in silver.
class TTimeLineTool : public TLineTool {
 public:
  explicit TTimeLineTool(IToolPane& pane);  // cursor 30
  TLineToolState FirstClick(vx::TChartPoint point) override;
  void MoveAfterFirstClick(vx::TChartPoint point) override;
  TLineToolState SecondClick(vx::TChartPoint point) override;

  // A time line at the point with the colour, labelled with its date (33).
  std::unique_ptr<vx::TTime> CreateTimeLine(const vx::TChartPoint& point, int32_t color);
  // A time line showing a ratio (label 10) with a width and colour.
  std::unique_ptr<vx::TTime> CreateRatioTimeLine(const vx::TChartPoint& point, int32_t width,
                                                 int32_t color, float ratio);
  // From the anchor date to the moving date: signed days in calendar-day mode, else the number
  // of bars between them (never negative).
  float TimeSpan(double movingDate, double anchorDate) const;
  // The date Ratio x Span after FromDate: a whole day in calendar-day mode, else the date of the
  // bar that many bars (rounded, halves to even) after FromDate's bar. Nothing when that bar lies
  // outside the chart's bars (its line is skipped).
  std::optional<double> ProjectDate(float ratio, float span, double fromDate) const;
};

// Price lines: the first click places a level where it is (not on future bars) and hands it to
// the pane; the second click anywhere closes the pair and waits for the next level.
class TPriceLineTool : public TLineTool {
 public:
  explicit TPriceLineTool(IToolPane& pane);  // cursor 21
  void UpdatePrompts(const vx::TChartPoint& point) override;
  void MoveBeforeFirstClick(vx::TChartPoint point) override;
  TLineToolState FirstClick(vx::TChartPoint point) override;
  void MoveAfterFirstClick(vx::TChartPoint) override {}
  TLineToolState SecondClick(vx::TChartPoint point) override;

 protected:
  // The kinds at the bar's open, high, low or close replace the point's price.
  virtual vx::TChartPoint LevelPoint(const vx::TChartPoint& point) const { return point; }
  // Their label kind; 0 keeps the level's own.
  virtual uint8_t LevelLabel() const { return 0; }
};

class TOpenLineTool : public TPriceLineTool {
 public:
  explicit TOpenLineTool(IToolPane& pane);  // cursor 25, label 43
 protected:
  vx::TChartPoint LevelPoint(const vx::TChartPoint& p) const override { return PointAtOpen(p); }
  uint8_t LevelLabel() const override { return 43; }
};

class THighLineTool : public TPriceLineTool {
 public:
  explicit THighLineTool(IToolPane& pane);  // cursor 22, label 3
 protected:
  vx::TChartPoint LevelPoint(const vx::TChartPoint& p) const override { return PointAtHigh(p); }
  uint8_t LevelLabel() const override { return 3; }
};

class TLowLineTool : public TPriceLineTool {
 public:
  explicit TLowLineTool(IToolPane& pane);  // cursor 23, label 4
 protected:
  vx::TChartPoint LevelPoint(const vx::TChartPoint& p) const override { return PointAtLow(p); }
  uint8_t LevelLabel() const override { return 4; }
};

class TCloseLineTool : public TPriceLineTool {
 public:
  explicit TCloseLineTool(IToolPane& pane);  // cursor 24, label 2
 protected:
  vx::TChartPoint LevelPoint(const vx::TChartPoint& p) const override { return PointAtClose(p); }
  uint8_t LevelLabel() const override { return 2; }
};

// One click picks the bar at which training mode cuts the chart; the tool then ends and the chart
// window applies the cut-off.
class TTrainingModeCutoffTool : public TLineTool {
 public:
  explicit TTrainingModeCutoffTool(IToolPane& pane);  // cursor 35
  TLineToolState FirstClick(vx::TChartPoint point) override;
  int32_t CutoffBar = 0;
};

}  // namespace vx
