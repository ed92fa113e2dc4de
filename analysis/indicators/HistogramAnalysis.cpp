/*
 * Loads the dated scores of a histogram and draws them as vertical strokes in a pane. The scores
 * come from the stored tables, looked up by number, or from a report's grid, and both ways fill
 * the one vector that the value range and the drawing read. No series is computed per bar, so
 * replaced scores need only a repaint. Of the histogram itself the XML keeps just the number, and
 * loading it reads the tables again.
 */
#include "analysis/indicators/HistogramAnalysis.h"

#include <pugixml.hpp>

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/text/FileValues.h"
#include "core/services/ReportKinds.h"
#include "core/settings/Vxdb.h"
#include "core/text/XmlUtils.h"
#include "platform/table/DataSet.h"

namespace vx {

using namespace vx;

THistogramVector ReadHistogramScores(int32_t histogramNumber) {
  THistogramVector scores;
  DataSet table = OpenTable("HstScors.cds");
  Field& number = table.FieldByName("HistogramNumber");
  Field& date = table.FieldByName("Date");
  Field& score = table.FieldByName("Score");
  // The filter leaves only this histogram's rows to the loop; it reads the number through a field
  // reference that follows the table's current row.
  table.SetFilter([&](DataSet&) { return number.AsInteger() == histogramNumber; });
  for (table.First(); !table.Eof(); table.Next())
    scores.push_back({date.AsDateTime(), score.AsInteger()});
  return scores;
}

THistogramVector HistogramScoresOfGrid(const IScoreGrid& grid) {
  THistogramVector scores;
  for (int row = 1; row < grid.RowCount(); ++row) {
    const auto date = ParseFileDateTime(grid.Cell(1, row));
    const auto score = ParseFileFloat(grid.Cell(2, row));
    // A score must be a whole number: 12 is kept, while 12.5 differs from its integer part 12 and
    // drops the row.
    if (!date || !score || *score != int32_t(*score)) continue;
    scores.push_back({*date, int32_t(*score)});
  }
  return scores;
}

THistogramAnalysis::THistogramAnalysis(IAnalysisView& view, IAnalysisPane* pane)
    : TTiTimeStudyAnalysis(view, pane) {
  Kind = ikHistogram;
  PropertiesCaption.clear();
  DetailsCaption.clear();
}

THistogramAnalysis::THistogramAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                                       int32_t histogramNumber)
    : THistogramAnalysis(view, pane) {
  HistogramNumber = histogramNumber;
  DataSet table = OpenTable("HISTGRMS.cds");
  // Without a matching row ReportType stays -1 and the caption empty, but the scores are still
  // looked up.
  if (table.Locate("HistogramNumber", histogramNumber)) {
    ReportType = table.FieldByName("ReportType").AsInteger();
    Caption = GetReportTypeCode(ReportType) + " : " + table.FieldByName("Name").AsString();
  }
  Scores = ReadHistogramScores(histogramNumber);
  Calculate();
}

std::unique_ptr<THistogramAnalysis> THistogramAnalysis::CreateFromGrid(IAnalysisView& view,
                                                                       IAnalysisPane* pane,
                                                                       const IScoreGrid& grid,
                                                                       int32_t reportType,
                                                                       int32_t histogramNumber) {
  // The two-argument constructor is private, so std::make_unique could not call it.
  std::unique_ptr<THistogramAnalysis> h(new THistogramAnalysis(view, pane));
  h->HistogramNumber = histogramNumber;
  h->ReportType = reportType;
  h->Caption = GetReportTypeCode(reportType);
  h->Scores = HistogramScoresOfGrid(grid);
  h->Calculate();
  return h;
}

std::unique_ptr<THistogramAnalysis> THistogramAnalysis::CreateFromXml(IAnalysisView& view,
                                                                      const pugi::xml_node& element,
                                                                      IAnalysisPane* pane) {
  return std::make_unique<THistogramAnalysis>(view, pane,
                                              GetAttrInt(element, "histogramNumber", -1));
}

void THistogramAnalysis::WriteXml(pugi::xml_node node) const {
  // The base writes the pane's number first; histogramNumber is what CreateFromXml reads back.
  TTiTimeStudyAnalysis::WriteXml(node);
  node.append_attribute("histogramNumber") = std::to_string(HistogramNumber).c_str();
}

// The bar range is ignored, so the scale stays the same while scrolling. Scores 3, 7 and 5 give 0
// to 7; no scores give 0 to 0.
bool THistogramAnalysis::GetValueRange(int32_t, int32_t, float& max, float& min) const {
  min = 0;
  max = 0;
  for (const TBarDateAndScore& s : Scores) max = std::max(max, float(s.Score));
  return true;
}

void THistogramAnalysis::SetCaptionName(const std::string& name) {
  Caption = GetReportTypeCode(ReportType) + " : " + name;
}

void THistogramAnalysis::ReloadFromGrid(const IScoreGrid& grid, int32_t histogramNumber) {
  Scores = HistogramScoresOfGrid(grid);
  // Passing -1 keeps the current number. The caption is left alone either way, so a caller with a
  // new name sets it through SetCaptionName.
  if (histogramNumber != -1) HistogramNumber = histogramNumber;
  if (Pane) Pane->Invalidate();
}

void THistogramAnalysis::ReloadUnsavedFromGrid(const IScoreGrid& grid) {
  // Number and caption change before the reload because its -1 keeps the number set here and its
  // last step asks for the repaint.
  HistogramNumber = -1;
  Caption = GetReportTypeCode(ReportType);
  ReloadFromGrid(grid, -1);
}

void THistogramAnalysis::Draw(TCanvas& canvas) {
  DrawCaption(canvas, Caption);
  // A daily chart counted in bars shows no strokes: its dates have no place between bars.
  const TChart* chart = View.Chart();
  if (chart && (View.IsCalendarDays() || chart->GetPeriodicity() != 'D')) {
    const TPen saved = canvas.Pen;
    canvas.Pen.Color = clFuchsia;
    for (const TBarDateAndScore& s : Scores) {
      const double x = View.XOfDate(s.Date);
      // Both ends share one x, which makes the stroke vertical; a date for which MoveTo fails is
      // skipped.
      if (MoveTo(canvas, x, 0)) LineTo(canvas, x, s.Score);
    }
    canvas.Pen = saved;
  }
  // The caption box is filled, so drawing it again puts the text back over strokes that ran
  // through the corner.
  DrawCaption(canvas, Caption);
}

}  // namespace vx
