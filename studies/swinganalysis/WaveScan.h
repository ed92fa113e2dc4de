// The end-of-wave scan of one chart: automatic swings of degrees 1 to 4 and the chart's swing
// files "Ed1" to "Ed3" are tested for the end of a wave, optionally where a reversal-day pattern
// fired at the bar "Bars back" bars before the last, and every swing set that passes gives a row.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/Vxdb.h"
#include "core/studies/FormulaStudies.h"
#include "studies/swinganalysis/WaveTests.h"

namespace vx {

class TChart;
class TDayStudy;
class TSwingsManager;
struct TServices;

// What the window's boxes ask for.
struct TWaveScanChoices {
  bool Auto[4] = {false, false, false, false};  // "Sw1".."Sw4"
  bool Manual[3] = {false, false, false};       // "Ed1".."Ed3"
  bool Price = false, Time = false;
  bool Waves[kWaveCount] = {false, false, false, false, false};
  // The checked bar patterns, in the order of the list.
  std::vector<TDayStudyKind> Patterns;
  int32_t BarsBack = 0;
};

// Scan is possible with Price or Time and at least one swing set.
bool WaveScanEnabled(const TWaveScanChoices& choices);
// What is missing while Scan is not possible ("" when it is): which boxes to tick.
std::string WaveScanHint(const TWaveScanChoices& choices);
// What a scan run to its end says: how many rows it found in how many charts.
std::string WaveScanDoneText(std::size_t rows, int charts);
// "P", "T" or "P - T".
std::string PriceTimeText(const TWaveScanChoices& choices);
// The seven patterns of the list, in order.
const std::vector<TDayStudyKind>& WavePatternKinds();

// One row of the result grid.
struct TWaveScanRow {
  std::string Chart;
  std::string Pattern;    // the pattern's code; empty without patterns
  std::string PriceTime;  // "P", "T", "P - T"
  std::string Swing;      // "Sw1".."Sw4", "Ed1".."Ed3"
  std::string Date;       // the chart's long date text
  bool Waves[kWaveCount] = {false, false, false, false, false};
  int32_t ChartNo = 0;
  int32_t Degree = 1;  // 1..4 for automatic swings, 1 for a swing file
  const TChart* ChartRef = nullptr;  // the open chart (workspace scans)
};

// The swing files of the charts, read once per scan: chart number to its files in table order.
using TSwingFileIndex = std::map<int32_t, std::vector<TSwingsRec>>;
// Every swing file of the table; an empty index when the table cannot be read.
TSwingFileIndex ReadSwingFileIndex();
// The chart's first file named Name without regard to case; 0 when none.
int32_t FindScanSwingFile(const TSwingFileIndex& index, int32_t chartNo, const std::string& name);

class TWaveScanner {
 public:
  // The automatic swings are built with the services' average true range.
  TWaveScanner(const TWaveScanChoices& choices, const TWaveBounds& bounds,
               const TServices& services);
  ~TWaveScanner();
  TWaveScanner(const TWaveScanner&) = delete;
  TWaveScanner& operator=(const TWaveScanner&) = delete;

  // Scans the chart (its own swings are given back afterwards); the rows found are appended.
  void ScanChart(TChart& chart, const TSwingFileIndex& files, std::vector<TWaveScanRow>& rows);

 private:
  void ScanSet(TChart& chart, TSwingsManager& swings, const std::string& setName, int32_t degree,
               std::vector<TWaveScanRow>& rows);
  void ApplyBarsBack(TChart& chart, TSwingsManager& swings) const;

  TWaveScanChoices choices_;
  TWaveBounds bounds_;
  const TServices& services_;
  std::vector<std::unique_ptr<TDayStudy>> patterns_;  // by kind, made once
};

}  // namespace vx
