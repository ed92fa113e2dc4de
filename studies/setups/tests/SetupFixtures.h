// Charts and helpers for the set-up study tests: charts made in memory from rows of prices, the
// swings of a chart given as a list of pivots, and the hits a study's Evaluate gives bar by bar.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/chart/Charts.h"
#include "core/studies/Studies.h"

namespace vx::setuptest {

struct Ohlc {
  float O, H, L, C;
};

// Daily bars on consecutive weekdays from FirstDate, named "FIX", prices in one decimal
// (PriceFormat 1) unless told.
std::unique_ptr<TChart> ChartOf(const std::vector<Ohlc>& bars, int priceFormat = 1,
                                double firstDate = 42737 /* Mon 2 Jan 2017 */);
// The ten bars of the notes' fixture.
std::unique_ptr<TChart> TenBarChart();
// A steady rise (highs +2 a bar, lows 3 below, closes near the highs) with three-bar dips of
// lower lows that keep their higher highs and close near their lows, ending at the bars given.
std::unique_ptr<TChart> RiseWithDips(int count, const std::vector<int>& dipEnds);

// A chart's swings as a list of pivots (bar, 'H' or 'L') of every degree, answering as the
// swings manager does.
class TPivotList : public TChartSwings {
 public:
  explicit TPivotList(std::vector<std::pair<int32_t, char>> pivots) : pivots_(std::move(pivots)) {}
  bool GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                     int32_t& nextPivotBarNo) override;
  int32_t GetPivotBarNoFromEnd(int32_t degree, int32_t n) override;
  std::vector<int32_t> Degrees;  // the degrees asked for, in order

 private:
  std::vector<std::pair<int32_t, char>> pivots_;
};

// The hits the base scan would make from Evaluate: the result's own hit, then (bar, HitCode).
THits EvaluatedHits(TStudy& study, TChart& chart, int first, int last);
// Hits as (bar, code) pairs.
std::vector<std::pair<int, int>> Pairs(const THits& hits);

// A desk ini file in a temporary folder that goes with the object.
class TTempIni {
 public:
  explicit TTempIni(const std::string& text = "");
  ~TTempIni();
  const std::string& Path() const { return path_; }
  std::string Text() const;

 private:
  std::string dir_, path_;
};

}  // namespace vx::setuptest
