#include "charts/panes/ui/ChartBoxStudy.h"

#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/studies/SetupStudyCommand.h"

namespace vx {

void TVxChartBox::RunStudy() {
  StudyRan = false;
  if (!Study) return;
  StudyHits.Clear();
  if (vx::TChart* chart = GetChart(); chart && chart->GetRealBarCount() > 0) {
    try {
      Study->Scan(*chart, 1, chart->GetRealBarCount(), StudyHits);
      StudyRan = true;
    } catch (const vx::EReportedError&) {
      // The study told the user already (a formula that does not parse): no marks.
      StudyHits.Clear();
    } catch (...) {
      // Reported above (a formula failing at the last bar): the marks of an earlier scan go.
      StudyHits.Clear();
      Hits.clear();
      InvalidateContent();
      throw;
    }
  }
  Hits = StudyHits.FirstCodes();
  InvalidateContent();
}

void TVxChartBox::ClearStudy() {
  StudyHits.Clear();
  Hits.clear();
  Study.reset();
  StudyName.clear();
  StudyRan = false;
  InvalidateContent();
}

std::string TVxChartBox::StudyStatus() const {
  return StudyStatusText(StudyName, Study ? Study->Code : std::string(), StudyRan && Study,
                         !Hits.empty(), Study && Study->NeedsSwings);
}

void TChartBoxStudyPane::ReplaceStudy(const std::string& title) {
  box_.StudyName = title;
  box_.StudyRan = false;
  box_.Study.reset();
  box_.StudyHits.Clear();
  box_.Hits.clear();
  box_.InvalidateContent();
}

void TChartBoxStudyPane::SetStudy(std::unique_ptr<TStudy> study) { box_.Study = std::move(study); }

TStudy* TChartBoxStudyPane::Study() const { return box_.Study.get(); }

void TChartBoxStudyPane::RunStudy() { box_.RunStudy(); }

void TChartBoxStudyPane::Repaint() { box_.Refresh(); }

}  // namespace vx
