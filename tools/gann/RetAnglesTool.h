// Range angles: lines from a first pivot P0 to the points at the ticked ratios of the swing from
// P1 to P2 that follows it. By hand the three points are three clicks; automatically one click
// takes the primary pivot nearest it and the two after it. The tool stays for the next fan.
#pragma once

#include <memory>

#include "tools/LineTool.h"

namespace vx {

class TTrend;

extern const char* const kLoadSwingFile;          // "Load a Swing File and try again."
extern const char* const kPivotTooCloseToSwingEnd;  // "Chosen pivot is too close to end of ..."

class TRetAnglesTool : public TLineTool {
 public:
  // Cursor 43; closes, automatic and snap from [RetAngleRatios].
  explicit TRetAnglesTool(IToolPane& pane);
  ~TRetAnglesTool() override;

  TLineToolState FirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterSecondClick(TChartPoint point) override;
  TLineToolState ThirdClick(TChartPoint point) override;

  bool UseCloses = false;
  bool Automatic = false;
  bool Snap = false;
  TChartPoint P0, P1, P2;

 private:
  // The date and price (high or low by its kind, or the close) of primary pivot Index.
  TChartPoint PivotPoint(int index) const;
  void BuildFan();
  TLineToolState Commit();

  std::unique_ptr<TTrend> guide_;
};

}  // namespace vx
