// Time lines from one starting date: time counts (a fixed number of calendar days or bars after
// the start, optionally repeated to the chart's last bar), the date-file tool (the dates a date
// file lists) and the cycle accordion (whole multiples of a cycle length the mouse stretches).
#pragma once

#include <cstdint>

#include "tools/LineTools.h"

namespace vx {

class TTime;

class TTimeCountsTool : public TTimeLineTool {
 public:
  explicit TTimeCountsTool(IToolPane& pane);  // cursor 20
  // The group at the first click; false when there is none to draw.
  virtual bool BuildCounts(const TChartPoint& point);
  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;

  bool Repeat = false;
  bool LongLines = false;
  bool ShowLabels = false;

 protected:
  // A line at the date showing a value (12 calendar days, 13 bars, 38 a date-file date; 33 without
  // labels: lines on future bars must keep a kind that future bars show).
  std::unique_ptr<TTime> CountLine(const TChartPoint& point, double date, float value,
                                   uint8_t label, int32_t width, int32_t color) const;
};

// The lines of the date file chosen in "Date Counts" ([DateFileOptions]).
class TDateFileTool : public TTimeCountsTool {
 public:
  explicit TDateFileTool(IToolPane& pane);  // cursor 47
  // A missing file or name is said (`Unable to open "<file>"`) and nothing is drawn; dates that do
  // not read are said once ("Could not import one or more dates").
  bool BuildCounts(const TChartPoint& point) override;
};

// At most this many cycle lines: a cycle of a few days across decades would never end.
constexpr int kMaxCycleLines = 1000;

class TCycleAccordionTool : public TTimeLineTool {
 public:
  explicit TCycleAccordionTool(IToolPane& pane);  // cursor 34; [CycleAccordionOptions]
  virtual void BuildCycle(const TChartPoint& point);
  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;

  TTime* FirstLine = nullptr;  // owned by the tool until the commit
  bool LongLines = true;
  int32_t LineCount = 4;
  bool ToEndOfScreen = false;
  bool ShowLabels = false;
  int32_t CycleColor = 16711680;

 private:
  std::unique_ptr<TTime> first_;
  TChartPoint start_;  // the first click
};

}  // namespace vx
