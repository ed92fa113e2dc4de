// The chart window's swing commands (swing files made, loaded and unloaded, automatic swings,
// editing pivots with the mouse), training mode, and the price rhythm zone and custom price
// projection columns with their windows.
#include <QApplication>
#include <QMenu>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/text/ComUtils.h"
#include "charts/window/ui/CursorTable.h"
#include "core/services/MessagePrompt.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/SwingCommands.h"
#include "core/swings/SwingsManager.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ChartCppOwner.h"
#include "core/services/ToolServices.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"
#include "core/settings/Vxdb.h"

namespace vx {

namespace {

// The busy cursor over a reload, given back on every path.
class TBusyCursorScope {
 public:
  TBusyCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursorScope() { QApplication::restoreOverrideCursor(); }
  TBusyCursorScope(const TBusyCursorScope&) = delete;
  TBusyCursorScope& operator=(const TBusyCursorScope&) = delete;
};

}  // namespace

IChartSwingWindows* TChartChildWindow::SwingStudies() const {
  return Host().Services().SwingStudies;
}

bool TChartChildWindow::ContinueWithUnsavedSwings(bool unsaved) {
  if (!unsaved) return true;
  return ShowMessageDialog(UnsavedSwingsQuestion(), mtConfirmation,
                           mbYes | mbNo | mbSafeDefault) == mrYes;
}

// ---- Swing files ----

void TChartChildWindow::MakeManualSwingFile() {
  if (ChartBox->IsATRSwings()) ChartBox->UseManualSwings();
  if (!ContinueWithUnsavedSwings(HasUnsavedSwings())) return;
  ChartBox->State.ShowSwings();
  if (IChartSwingWindows* windows = SwingStudies()) windows->RunNewSwings(*this);
  if (ChartBox->WaveBandHasPrimarySwings()) {
    const std::vector<int> pivots = ChartBox->PrimaryPivotBars();
    if (!pivots.empty()) Cursors->Marker.PlaceAtPivot(pivots.back());
    Cursors->Marker.Show();
    RepaintChart();
  } else if (!ChartBox->HasReferenceSwings()) {
    Cursors->Marker.Hide();
  }
  Host().UpdateCommandStates();
}

void TChartChildWindow::SetupAutoSwings(bool showDialog) {
  if (!ContinueWithUnsavedSwings(HasUnsavedSwings())) return;
  ChartBox->UseATRSwings();
  ChartBox->State.ShowSwings();
  if (showDialog)
    if (IChartSwingWindows* windows = SwingStudies()) windows->RunAutoSwingsSetup(*this);
  RepaintChart();
}

void TChartChildWindow::LoadPrimarySwings() {
  Host().EndCurrentTool();
  if (TChartRec::GetSwingFiles(ChartNumber).empty()) {
    // The offer to make one only where a swing file can be made: a Yes must lead somewhere.
    if (!SwingStudies())
      ShowMessageBox(NoSwingFilesText());
    else if (ShowMessageDialog(NoSwingFilesQuestion(), mtConfirmation, mbYes | mbNo) == mrYes)
      MakeManualSwingFile();
    return;
  }
  if (!ContinueWithUnsavedSwings(ChartBox->IsPrimaryModified())) return;
  IChartSwingWindows* windows = SwingStudies();
  if (!windows) return;
  const std::optional<int> file =
      windows->ChooseSwingFile(true, ChartNumber, ChartBox->Periodicity());
  if (!file) return;
  ChartBox->OpenPrimarySwings(*file);
  ChartBox->State.ShowSwings();
  Host().UpdateCommandStates();
  Host().ShowSwingFiles();
  Modified = true;
  RepaintChart();
}

void TChartChildWindow::LoadReferenceSwings() {
  Host().EndCurrentTool();
  if (!ContinueWithUnsavedSwings(ChartBox->IsReferenceModified())) return;
  IChartSwingWindows* windows = SwingStudies();
  if (!windows) return;
  const std::optional<int> file =
      windows->ChooseSwingFile(false, ChartNumber, ChartBox->Periodicity());
  if (!file) return;
  ChartBox->OpenReferenceSwings(*file);
  Host().UpdateCommandStates();
  Host().ShowSwingFiles();
  RepaintChart();
  Modified = true;
}

void TChartChildWindow::UnloadPrimarySwings() {
  Host().EndCurrentTool();
  if (!ContinueWithUnsavedSwings(ChartBox->IsPrimaryModified())) return;
  CloseAnalysisWindows();
  ChartBox->ClosePrimarySwings();
  EndSwingEditMode();
  Host().UpdateCommandStates();
  Modified = true;  // a saved workspace would bring the swings back
  RepaintChart();
}

void TChartChildWindow::UnloadReferenceSwings() {
  Host().EndCurrentTool();
  if (!ContinueWithUnsavedSwings(ChartBox->IsReferenceModified())) return;
  HideRhythmZoneWindows();
  ChartBox->CloseReferenceSwings();  // the marker goes first when there were reference swings
  if (!ChartBox->WaveBandHasPrimarySwings()) Cursors->Marker.Hide();
  EndSwingEditMode();
  Host().UpdateCommandStates();
  Modified = true;
  RepaintChart();
}

// ---- Editing pivots with the mouse ----

void TChartChildWindow::ToggleSwingEditMode() {
  if (ChartBox->State.MouseMode == mmEditSwings) {
    EndSwingEditMode();
    return;
  }
  const bool primary = Host().EditPrimary();
  auto hasSide = [&] {
    return primary ? ChartBox->WaveBandHasPrimarySwings() : ChartBox->HasReferenceSwings();
  };
  // Without swings on the side to edit there is nothing to convert: no question asked.
  if (!hasSide() || !ChartBox->ConvertToManualSwings()) {
    Host().UpdateCommandStates();
    return;
  }
  if (hasSide()) {
    Host().EndCurrentTool();
    ChartBox->State.MouseMode = mmEditSwings;
    SuppressPopup();
    ChartBox->setCursor(VxCursor(primary ? crEditPrimary : crEditReference));
  }
  Host().UpdateCommandStates();
}

void TChartChildWindow::EndSwingEditMode() {
  if (ChartBox->State.MouseMode != mmEditSwings) return;
  ChartBox->State.MouseMode = mmArrow;
  Host().UpdateCommandStates();
  ChartBox->unsetCursor();
}

// ---- Training ----

bool TChartChildWindow::IsTraining() const { return ChartBox && ChartBox->IsTraining; }

void TChartChildWindow::SetTrainingMode(bool on) {
  if (on && ChartBox->IsLive) return;  // a live chart shows every bar it has (see the command)
  if (on && IsModified()) {
    const int answer =
        ShowMessageDialog(TrainingSaveQuestion(), mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer != mrYes && answer != mrNo) return;
    if (answer == mrYes) {
      if (ScreenManager) ScreenManager->SaveWorkspaceCommand();
      if (IsModified()) return;  // the save was cancelled
    }
  }
  ChartBox->IsTraining = on;
  if (on) {
    ChartBox->TrainingLastBar = RealBarCount();
    Host().StartTrainingCutoffTool(*this);
  } else {
    ChartBox->Reload();
    AfterDataChange();
    Modified = true;
  }
}

void TChartChildWindow::ApplyTrainingCutoff(int bars) {
  TBusyCursorScope busy;
  ChartBox->TrainingLastBar = bars;
  if (ChartBox->ReloadBars(bars) != 0) {
    Host().SetActiveChartBox(nullptr);
    return;
  }
  AfterDataChange();
  Modified = true;
  ChartBox->setFocus();
}

bool TChartChildWindow::TrainingForward() { return TrainingStep(1); }

// Back from one bar would ask the chart for no bars at all and lose it: nothing happens.
bool TChartChildWindow::TrainingBack() { return TrainingStep(-1); }

bool TChartChildWindow::TrainingStep(int step) {
  const std::optional<int> cutoff = TrainingStepCutoff(ChartBox->TrainingLastBar, step);
  if (!cutoff) return false;
  ChartBox->TrainingLastBar = *cutoff;
  if (ChartBox->ReloadBars(*cutoff) != 0) {
    Host().SetActiveChartBox(nullptr);
    return false;
  }
  ChartBox->View.ScrollToEnd();
  AfterDataChange();
  Modified = true;
  Host().ShowBarValues(*ChartBox, ChartBox->HotBar);
  ChartBox->setFocus();
  return true;
}

// ---- The price rhythm zone and custom price projection columns ----

void TChartChildWindow::TogglePrzColumn() {
  PrzColumn->setVisible(PrzColumn->isHidden());
  ArrangePanes();
}

void TChartChildWindow::ToggleCppColumn() {
  CppColumn->setVisible(CppColumn->isHidden());
  ArrangePanes();
}

void TChartChildWindow::ShowPriceRhythmZones() {
  if (!ChartBox->HasReferenceSwings()) return;
  if (!przForm_ && SwingStudies()) przForm_ = SwingStudies()->CreatePriceRhythmZones(*this);
  if (!przForm_) return;
  try {
    przForm_->AttachChart(*this, nullptr);
  } catch (const ECreateError& e) {
    ShowMessageBox(e.what());
    przForm_.reset();
    return;
  }
  przForm_->Show();
}

void TChartChildWindow::ShowTimeRhythmZones(int paneNumber) {
  Host().LeaveCrosshairState();
  if (!ChartBox->HasReferenceSwings()) return;
  if (!trzForm_ && SwingStudies()) trzForm_ = SwingStudies()->CreateTimeRhythmZones(*this);
  if (!trzForm_) return;
  TVxTimeStudyBox* pane = TimeStudyManager->GetPane(paneNumber);
  if (!pane) return;
  try {
    trzForm_->AttachChart(*this, pane);
  } catch (const ECreateError& e) {
    ShowMessageBox(e.what());
    trzForm_->Hide();
    TimeStudyManager->ClosePane(pane);
    ArrangePanes();
    return;
  }
  TimeStudyManager->SetPaneCaption(pane, "TRZ");
  ArrangePanes();
  trzForm_->Show();
}

void TChartChildWindow::ShowPrzDetail() {
  if (TVxAnalysis* a = PrzColumn->Analysis.get())
    if (IChartSwingWindows* windows = SwingStudies()) windows->ShowZoneDetail(*a);
}

void TChartChildWindow::UpdateCpp() { Host().ShowCustomPriceProjection(false); }

void TChartChildWindow::ShowCppDetail() { CppGridForm().ShowDetails(); }

int TChartCppOwner::ChartNumber() const { return w_.ChartNumber; }

std::string TChartCppOwner::ChartName() const {
  const TChart* chart = w_.ChartOf();
  return chart ? chart->GetName() : std::string();
}

void TChartCppOwner::EnsurePriceHistogram() {
  if (!w_.CppColumn->Analysis) {
    if (!w_.CppView) w_.CppView = std::make_unique<TChartBoxAnalysisView>(*w_.ChartBox);
    w_.CppColumn->Analysis =
        std::make_unique<TPriceHistogram>(*w_.CppView, &w_.CppGridForm().Grid(), w_.CppColumn);
  }
  w_.CppColumn->InvalidateContent();
}

void TChartCppOwner::SetPriceHistogramNumber(int number) {
  if (auto* h = dynamic_cast<TPriceHistogram*>(w_.CppColumn->Analysis.get()))
    h->HistogramNumber = number;
}

void TChartCppOwner::ShowBinSize(double binSize) {
  if (IFibPricePalette* palette = w_.Host().Services().ToolWindows.FibPrice)
    palette->ShowBinSize(binSize);
}

TCPPGridForm& TChartChildWindow::CppGridForm() {
  if (!cppGridForm_) {
    cppOwner_ = std::make_unique<TChartCppOwner>(*this);
    cppGridForm_ = std::make_unique<TCPPGridForm>(*cppOwner_, this);
  }
  return *cppGridForm_;
}

ICPPGridForm& TChartChildWindow::CppGrid() { return CppGridForm(); }

void TChartChildWindow::CloseAnalysisWindows() {
  Host().ClosePriceTimeAlertsWindow();
  if (IChartSwingWindows* windows = SwingStudies()) windows->CloseCompareSwings();
  HideRhythmZoneWindows();
}

void TChartChildWindow::HideRhythmZoneWindows() {
  if (przForm_) przForm_->Hide();
  if (trzForm_) trzForm_->Hide();
}

}  // namespace vx
