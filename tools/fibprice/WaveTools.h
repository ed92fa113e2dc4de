// The end-of-wave price tools: the user clicks near the primary pivot ending the last finished
// wave; the tool takes it and the pivots before it and draws the target levels of the next wave
// (wave 2, 3, 4, 5 or C), list by list from the wave's ratio sections, each level rounded to the
// chart's tick. The second click commits the targets (or offers them to the custom price
// projection report) and ends the tool.
#pragma once

#include <string>
#include <vector>

#include "tools/fibprice/ProjectionTool.h"

namespace vx {

extern const char* const kSwingFileNeeded;  // "A swing file must be loaded to use" ...
extern const char* const kPivotTooCloseToStart;  // "Chosen pivot is too close " ...
// What the user hears when "Show all proj." is off and levels are trimmed: how many of how many
// (or that none is left, when nothing is drawn).
std::string TrimmedLevelsText(int trimmed, int levels);

// One list of a wave: its section, style, and the pivots (as offsets from the chosen pivot n)
// of its range (price of From minus price of To), of its base and line start, and of its
// report sources.
struct TWaveList {
  const char* Section;
  bool App;  // APP style, else RET
  int RangeFrom, RangeTo;
  int Base;
  int Report[3];
};

// A level: Ratio x Range + Base rounded to the tick (halves to the even tick); a tick of 0 leaves
// it unrounded.
float WaveLevel(float ratio, float range, float base, float tick);

class TFibWave2Tool : public TProjectionTool {
 public:
  // Cursor 14 (the later waves 15 to 18).
  TFibWave2Tool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor, int32_t retColor,
                bool report, bool trim, bool labels, bool useCloses);

  TLineToolState FirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint) override {}

  virtual void BuildWaveProjections(const TChartPoint& point, int n);
  virtual int MinimumPivotIndex() const { return 2; }
  virtual void TrimProjections(TLineSet& group);
  // The wave's lists in drawing order.
  virtual std::vector<TWaveList> Lists() const;
  virtual uint8_t WaveNumber() const { return 2; }

  int32_t RetColor = 0, AppColor = 0;
  bool UseCloses = false;
  float BasePrice = 0, Range = 0;
  bool Labels = true;
  bool Trim = false;
  bool UpFlag = false;  // the chosen pivot is a low

 protected:
  // Pivot k as a point: its bar's date and close (with closes) or the extreme of its kind;
  // without primary swings the clicked point.
  TChartPoint PivotPoint(int k, const TChartPoint& clicked) const;
};

class TFibWave3Tool : public TFibWave2Tool {
 public:
  TFibWave3Tool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor, int32_t retColor,
                bool report, bool trim, bool labels, bool useCloses);
  int MinimumPivotIndex() const override { return 3; }
  std::vector<TWaveList> Lists() const override;
  uint8_t WaveNumber() const override { return 3; }
};

class TFibWave4Tool : public TFibWave2Tool {
 public:
  TFibWave4Tool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor, int32_t retColor,
                bool report, bool trim, bool labels, bool useCloses);
  int MinimumPivotIndex() const override { return 4; }
  std::vector<TWaveList> Lists() const override;
  uint8_t WaveNumber() const override { return 4; }
};

class TFibWave5Tool : public TFibWave2Tool {
 public:
  TFibWave5Tool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor, int32_t retColor,
                bool report, bool trim, bool labels, bool useCloses);
  int MinimumPivotIndex() const override { return 5; }
  std::vector<TWaveList> Lists() const override;
  uint8_t WaveNumber() const override { return 5; }
};

class TFibWaveCTool : public TFibWave2Tool {
 public:
  TFibWaveCTool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor, int32_t retColor,
                bool report, bool trim, bool labels, bool useCloses);
  int MinimumPivotIndex() const override { return 3; }
  std::vector<TWaveList> Lists() const override;
  uint8_t WaveNumber() const override { return 6; }
};

}  // namespace vx
