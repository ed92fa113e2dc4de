// The scores of a time-projection histogram in a pane below the chart: one stroke per scored
// date, as high as its score. The histogram is a stored one (its name and report kind in
// HISTGRMS.cds, its dated scores in HstScors.cds) or the unsaved result in a report's grid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/studies/AnalysisPanes.h"
#include "analysis/indicators/IndicatorAnalysis.h"

namespace vx {

struct TBarDateAndScore {
  double Date = 0;  // days since 1899-12-30, the time of day as the fraction
  int32_t Score = 0;
  bool operator==(const TBarDateAndScore&) const = default;
};
using THistogramVector = std::vector<TBarDateAndScore>;

// The scores of a stored histogram in table order (none when the number has none). Throws
// vx::TableError when the table cannot be read.
THistogramVector ReadHistogramScores(int32_t histogramNumber);
// The scores of a grid's rows 1 .. RowCount - 1; a row whose date or score is not readable is
// left out.
THistogramVector HistogramScoresOfGrid(const IScoreGrid& grid);

class THistogramAnalysis : public TTiTimeStudyAnalysis {
 public:
  // The stored histogram of the number (no row: an empty caption and no scores).
  THistogramAnalysis(IAnalysisView& view, IAnalysisPane* pane, int32_t histogramNumber);
  // A report's unsaved result: the report code alone as the caption.
  static std::unique_ptr<THistogramAnalysis> CreateFromGrid(IAnalysisView& view,
                                                            IAnalysisPane* pane,
                                                            const IScoreGrid& grid,
                                                            int32_t reportType,
                                                            int32_t histogramNumber);
  // "histogramNumber" (-1 when missing), then the stored histogram.
  static std::unique_ptr<THistogramAnalysis> CreateFromXml(IAnalysisView& view,
                                                           const pugi::xml_node& element,
                                                           IAnalysisPane* pane);
  static constexpr const char* ElementName = "histogram";

  int32_t HistogramNumber = -1;
  int32_t ReportType = -1;
  std::string Caption;
  THistogramVector Scores;

  void GetElementName(std::string& name) const override { name = ElementName; }
  void WriteXml(pugi::xml_node node) const override;
  bool IsValid() const override { return HistogramNumber >= 0; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override { return Caption; }

  // The report named its histogram: "<report code> : <name>".
  void SetCaptionName(const std::string& name);
  // The grid's scores take the place of the old ones; the number changes unless it is -1.
  void ReloadFromGrid(const IScoreGrid& grid, int32_t histogramNumber);
  // A report's unsaved result in place of whatever the pane showed: the grid's scores under the
  // report code alone and no number, so that no stored histogram's name stands over them.
  void ReloadUnsavedFromGrid(const IScoreGrid& grid);
  bool ShowsNumber(int32_t number) const { return HistogramNumber == number; }

 protected:
  bool Compute(const TChart&, int32_t) override { return true; }

 private:
  THistogramAnalysis(IAnalysisView& view, IAnalysisPane* pane);
};

}  // namespace vx
