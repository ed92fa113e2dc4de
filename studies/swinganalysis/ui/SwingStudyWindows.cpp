/*
 * Creates the swing dialogs and tool windows on behalf of callers that know only an interface.
 * Most dialogs live on the stack for one modal run, after a check that the chart has swings where
 * they need them. The compare window is different: it is kept between calls through a guarded
 * pointer, and the methods that select in it or close it do nothing unless it is visible.
 */
#include "studies/swinganalysis/ui/SwingStudyWindows.h"

#include <QApplication>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/services/Services.h"
#include "core/ui/ModalDialog.h"
#include "studies/swinganalysis/PRZReport.h"
#include "studies/swinganalysis/TRZReport.h"
#include "studies/swinganalysis/ui/CompareTwoSwingsForm.h"
#include "studies/swinganalysis/ui/RhythmZoneForms.h"
#include "studies/swinganalysis/ui/SwingBuildForms.h"
#include "studies/swinganalysis/ui/SwingFileForms.h"
#include "studies/swinganalysis/ui/WaveScanForm.h"
#include "studies/swinganalysis/ui/frmAnnDates.h"
#include "studies/swinganalysis/ui/frmSwingTable.h"
#include "studies/swinganalysis/ui/frmZoneDetail.h"

namespace vx {

TSwingStudyWindows::TSwingStudyWindows() = default;

TSwingStudyWindows::~TSwingStudyWindows() {
  // The guarded pointer is null if the window was already destroyed elsewhere, for instance with a
  // parent, so it is not deleted twice.
  if (compare_) delete compare_.data();
}

TCompareTwoSwingsForm* TSwingStudyWindows::CompareForm() const {
  // The cast holds because ShowCompareSwings stores no other type in compare_. The result is null
  // before the first show and after the window is destroyed.
  return static_cast<TCompareTwoSwingsForm*>(compare_.data());
}

void TSwingStudyWindows::Provide(TServices& services) { services.SwingStudies = this; }

void TSwingStudyWindows::RunNewSwings(TChartChildWindow& window) {
  if (!window.ChartBox || !window.ChartBox->Swings) return;
  TNewSwingsForm form(window);
  ExecModal(form);
}

void TSwingStudyWindows::RunAutoSwingsSetup(TChartChildWindow& window) {
  if (!window.ChartBox || !window.ChartBox->Swings) return;
  TAutoSwingsSetupForm form(window);
  ExecModal(form);
}

// Gives no value both when the dialog is not accepted and when it is accepted without a valid
// selection, so a returned number is above 0.
std::optional<int> TSwingStudyWindows::ChooseSwingFile(bool primary, int chartNo,
                                                       char periodicity) {
  TfrmOpenSwings form(QApplication::activeWindow());
  if (primary)
    form.PrepareForPrimary(chartNo, periodicity);
  else
    form.PrepareForReference(chartNo, periodicity);
  if (ExecModal(form) != QDialog::Accepted) return std::nullopt;
  const int swingsNo = form.GetSelectedSwingsNo();
  if (swingsNo <= 0) return std::nullopt;
  return swingsNo;
}

std::unique_ptr<IRhythmZoneWindow> TSwingStudyWindows::CreatePriceRhythmZones(
    TChartChildWindow& owner) {
  return std::make_unique<TfrmPriceRhythmZones>(owner);
}

std::unique_ptr<IRhythmZoneWindow> TSwingStudyWindows::CreateTimeRhythmZones(
    TChartChildWindow& owner) {
  return std::make_unique<TfrmTimeRhythmZones>(owner);
}

bool TSwingStudyWindows::ShowZoneDetail(TVxAnalysis& analysis) {
  // Only a price zone report has this detail window; for another analysis the caller gets false
  // and no dialog opens.
  auto* report = dynamic_cast<TPRZReport*>(&analysis);
  if (!report) return false;
  TfrmZoneDetail form(QApplication::activeWindow());
  form.ShowReport(*report);
  ExecModal(form);
  return true;
}

std::unique_ptr<TVxAnalysis> TSwingStudyWindows::TimeRhythmZoneFromXml(
    IAnalysisView& view, const pugi::xml_node& element, IAnalysisPane* pane) {
  return TTRZReport::CreateFromXml(view, element, pane);
}

void TSwingStudyWindows::RunSwingTable(QWidget* owner, TVxChartBox& box) {
  if (!box.Swings) return;
  TfrmSwingTable form(*box.Swings, box.GetChart(), owner);
  ExecModal(form);
}

void TSwingStudyWindows::RunAnniversaryStatistics(QWidget* owner, TVxChartBox& box) {
  if (!box.Swings) return;
  TfrmAnnDates form(*box.Swings, box.GetChart(), owner);
  ExecModal(form);
}

void TSwingStudyWindows::ShowCompareSwings(QWidget& owner, IToolFormHost* tools,
                                           IOpenCharts& charts) {
  // Later calls reuse the window with the owner, tools and charts of the first call; the new owner
  // only decides the position.
  if (!compare_) compare_ = new TCompareTwoSwingsForm(owner, tools, charts);
  const QPoint origin = owner.mapToGlobal(QPoint(0, 0));
  // An owner whose client area starts at (100, 200) on the screen puts the window at (140, 280).
  CompareForm()->ShowAt(origin.x() + 40, origin.y() + 80);
}

void TSwingStudyWindows::SelectSwingAtBar(int bar) {
  if (compare_ && compare_->isVisible()) CompareForm()->SelectSwingAtBar(bar);
}

void TSwingStudyWindows::CloseCompareSwings() {
  if (compare_ && compare_->isVisible()) compare_->close();
}

void TSwingStudyWindows::RunDeleteSwingFiles(QWidget* owner) {
  TDeleteSwingsForm form(owner);
  form.PrepareForDelete();
  ExecModal(form);
}

QWidget* TSwingStudyWindows::CreateWaveScan(QWidget& owner, IOpenCharts& charts,
                                            const TServices& services) {
  // The form passes the owner to QWidget as its parent, so the owner deletes it.
  return new TWaveScanForm(owner, charts, services);
}

}  // namespace vx
