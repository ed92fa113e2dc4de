// The chart window's swing commands (swing files made, loaded and unloaded, automatic swings,
// editing pivots with the mouse), training mode, and the price rhythm zone and custom price
// projection columns with their windows.
#include <QApplication>
#include <QMenu>

#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/SwingCommands.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartCppOwner.h"
#include "charts/window/ui/ChartPaneMouse.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxdb.h"
#include "core/swings/SwingsManager.h"
#include "core/text/ComUtils.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"

namespace vx {

// Only the window reference is taken here. The rhythm zone and projection windows stay null until
// a command first needs them.
TChartSwingCommands::TChartSwingCommands(TChartChildWindow& w) : w_(w) {}

// Defined here and not in the header, because the unique_ptr members can only delete types that
// are complete, and the header merely forward-declares them.
TChartSwingCommands::~TChartSwingCommands() = default;

// Asked of the host on every call and never stored, so each caller tests the result for nullptr
// before using it.
IChartSwingWindows* TChartSwingCommands::SwingStudies() const {
  return w_.Host().Services().SwingStudies;
}

// Without unsaved swings the answer is true and no dialog appears. Otherwise only an explicit Yes
// lets the command go on, and callers return at once on false, before they replace or close
// swings.
bool TChartSwingCommands::ContinueWithUnsavedSwings(bool unsaved) {
  if (!unsaved) return true;
  return ShowMessageDialog(UnsavedSwingsQuestion(), mtConfirmation, mbYes | mbNo | mbSafeDefault) ==
         mrYes;
}

// ---- Swing files ----

void TChartSwingCommands::MakeManualSwingFile() {
  // Leaving the ATR swings comes before the question, so the chart stays on manual swings even
  // when the user then declines.
  if (w_.ChartBox->IsATRSwings()) w_.ChartBox->UseManualSwings();
  if (!ContinueWithUnsavedSwings(w_.HasUnsavedSwings())) return;
  w_.ChartBox->State.ShowSwings();
  if (IChartSwingWindows* windows = SwingStudies()) windows->RunNewSwings(w_);
  // The marker follows what is loaded once the window has closed: with primary swings it is reset
  // and shown, with neither side loaded it is hidden, and with reference swings alone it is left
  // as it was.
  if (w_.ChartBox->WaveBandHasPrimarySwings()) {
    w_.ChartBox->ResetMarker();
    w_.Cursors->Marker.Show();
    w_.RepaintChart();
  } else if (!w_.ChartBox->HasReferenceSwings()) {
    w_.Cursors->Marker.Hide();
  }
  w_.Host().UpdateCommandStates();
}

// With showDialog false the chart switches to ATR swings without opening the setup window. The
// repaint comes last so that it also shows whatever the setup changed.
void TChartSwingCommands::SetupAutoSwings(bool showDialog) {
  if (!ContinueWithUnsavedSwings(w_.HasUnsavedSwings())) return;
  w_.ChartBox->UseATRSwings();
  w_.ChartBox->State.ShowSwings();
  if (showDialog)
    if (IChartSwingWindows* windows = SwingStudies()) windows->RunAutoSwingsSetup(w_);
  w_.RepaintChart();
}

// Every early return comes before OpenPrimarySwings, so a declined question or a cancelled choice
// leaves the loaded swings as they were. The current tool has been ended by then in any case.
void TChartSwingCommands::LoadPrimarySwings() {
  w_.Host().EndCurrentTool();
  if (TChartRec::GetSwingFiles(w_.ChartNumber).empty()) {
    // The offer to make one only where a swing file can be made: a Yes must lead somewhere.
    if (!SwingStudies())
      ShowMessageBox(NoSwingFilesText());
    else if (ShowMessageDialog(NoSwingFilesQuestion(), mtConfirmation, mbYes | mbNo) == mrYes)
      MakeManualSwingFile();
    return;
  }
  if (!ContinueWithUnsavedSwings(w_.ChartBox->IsPrimaryModified())) return;
  IChartSwingWindows* windows = SwingStudies();
  if (!windows) return;
  // The optional itself is tested and not the number in it, so a file numbered 0 would still count
  // as a choice.
  const std::optional<int> file =
      windows->ChooseSwingFile(true, w_.ChartNumber, w_.ChartBox->Periodicity());
  if (!file) return;
  w_.ChartBox->OpenPrimarySwings(*file);
  w_.ChartBox->State.ShowSwings();
  w_.Host().UpdateCommandStates();
  w_.Host().ShowSwingFiles();
  w_.RepaintChart();
}

// Unlike the primary side, an empty list of swing files is not checked here and no offer to make
// one follows. Only unsaved changes of the reference swings raise the question.
void TChartSwingCommands::LoadReferenceSwings() {
  w_.Host().EndCurrentTool();
  if (!ContinueWithUnsavedSwings(w_.ChartBox->IsReferenceModified())) return;
  IChartSwingWindows* windows = SwingStudies();
  if (!windows) return;
  const std::optional<int> file =
      windows->ChooseSwingFile(false, w_.ChartNumber, w_.ChartBox->Periodicity());
  if (!file) return;
  w_.ChartBox->OpenReferenceSwings(*file);
  w_.Host().UpdateCommandStates();
  w_.Host().ShowSwingFiles();
  w_.RepaintChart();
}

void TChartSwingCommands::UnloadPrimarySwings() {
  w_.Host().EndCurrentTool();
  if (!ContinueWithUnsavedSwings(w_.ChartBox->IsPrimaryModified())) return;
  // The comparison, alert and rhythm zone windows go first, while the primary swings are still
  // loaded, so none of them stays open over swings that are gone.
  CloseAnalysisWindows();
  w_.ChartBox->ClosePrimarySwings();
  // Pivots cannot be edited once their swings are closed. The call does nothing when the mouse is
  // in another mode.
  EndSwingEditMode();
  w_.Host().UpdateCommandStates();
  w_.RepaintChart();
}

void TChartSwingCommands::UnloadReferenceSwings() {
  w_.Host().EndCurrentTool();
  if (!ContinueWithUnsavedSwings(w_.ChartBox->IsReferenceModified())) return;
  // Only the rhythm zone windows go here, since they cannot be opened without reference swings.
  // The other analysis windows stay open.
  HideRhythmZoneWindows();
  w_.ChartBox->CloseReferenceSwings();  // the marker goes first when there were reference swings
  // The primary swings use the marker too, so it is hidden only when they are not loaded either.
  if (!w_.ChartBox->WaveBandHasPrimarySwings()) w_.Cursors->Marker.Hide();
  EndSwingEditMode();
  w_.Host().UpdateCommandStates();
  w_.RepaintChart();
}

// ---- Editing pivots with the mouse ----

void TChartSwingCommands::ToggleSwingEditMode() {
  // The same command leaves the mode again, and this comes first so that leaving never asks about
  // a conversion.
  if (w_.ChartBox->State.MouseMode == mmEditSwings) {
    EndSwingEditMode();
    return;
  }
  // Read once, so that both checks and the cursor speak of the same side throughout the command.
  const bool primary = w_.Host().EditPrimary();
  auto hasSide = [&] {
    return primary ? w_.ChartBox->WaveBandHasPrimarySwings() : w_.ChartBox->HasReferenceSwings();
  };
  // Without swings on the side to edit there is nothing to convert: no question asked.
  if (!hasSide() || !w_.ChartBox->ConvertToManualSwings()) {
    w_.Host().UpdateCommandStates();
    return;
  }
  // The side is checked again because the conversion has run since the first check. Edit mode
  // starts only if there are still swings to edit.
  if (hasSide()) {
    // The running tool ends before the mode is set. In the reverse order, its ending could undo
    // the new mode or cursor.
    w_.Host().EndCurrentTool();
    w_.ChartBox->State.MouseMode = mmEditSwings;
    w_.PaneMouse().SuppressPopup();
    w_.ChartBox->setCursor(VxCursor(primary ? crEditPrimary : crEditReference));
  }
  w_.Host().UpdateCommandStates();
}

// The guard lets the unload commands call this unconditionally: a mouse mode that belongs to
// another tool keeps its mode and cursor.
void TChartSwingCommands::EndSwingEditMode() {
  if (w_.ChartBox->State.MouseMode != mmEditSwings) return;
  w_.ChartBox->State.MouseMode = mmArrow;
  w_.Host().UpdateCommandStates();
  w_.ChartBox->unsetCursor();
}

// ---- Training ----

// ---- The price rhythm zone and custom price projection columns ----

void TChartSwingCommands::TogglePrzColumn() {
  // isHidden reads the column's own flag, not whether it is on screen, so the toggle also works
  // while the window itself is not shown. ArrangePanes then gives the freed or needed width to the
  // panes.
  w_.PrzColumn->setVisible(w_.PrzColumn->isHidden());
  w_.ArrangePanes();
}

void TChartSwingCommands::ToggleCppColumn() {
  w_.CppColumn->setVisible(w_.CppColumn->isHidden());
  w_.ArrangePanes();
}

// The form is made on the first call and kept, but attached to the chart on each call. If
// attaching throws ECreateError, the form is dropped, and the next call makes a new one.
void TChartSwingCommands::ShowPriceRhythmZones() {
  if (!w_.ChartBox->HasReferenceSwings()) return;
  if (!przForm_ && SwingStudies()) przForm_ = SwingStudies()->CreatePriceRhythmZones(w_);
  if (!przForm_) return;
  try {
    przForm_->AttachChart(w_, nullptr);
  } catch (const ECreateError& e) {
    ShowMessageBox(e.what());
    przForm_.reset();
    return;
  }
  przForm_->Show();
}

// The zones are drawn for one time study pane, so a missing pane ends the command before anything
// is attached.
void TChartSwingCommands::ShowTimeRhythmZones(int paneNumber) {
  w_.Host().LeaveCrosshairState();
  if (!w_.ChartBox->HasReferenceSwings()) return;
  if (!trzForm_ && SwingStudies()) trzForm_ = SwingStudies()->CreateTimeRhythmZones(w_);
  if (!trzForm_) return;
  TVxTimeStudyBox* pane = w_.TimeStudyManager->GetPane(paneNumber);
  if (!pane) return;
  try {
    trzForm_->AttachChart(w_, pane);
  } catch (const ECreateError& e) {
    ShowMessageBox(e.what());
    // The form is kept for another try, but the pane is closed, so no pane without a study stays
    // behind. The caption is set only after a successful attach.
    trzForm_->Hide();
    w_.TimeStudyManager->ClosePane(pane);
    w_.ArrangePanes();
    return;
  }
  w_.TimeStudyManager->SetPaneCaption(pane, "TRZ");
  w_.ArrangePanes();
  trzForm_->Show();
}

void TChartSwingCommands::ShowPrzDetail() {
  if (TVxAnalysis* a = w_.PrzColumn->Analysis.get())
    if (IChartSwingWindows* windows = SwingStudies()) windows->ShowZoneDetail(*a);
}

void TChartSwingCommands::UpdateCpp() { w_.Host().ShowCustomPriceProjection(false); }

void TChartSwingCommands::ShowCppDetail() { CppGridForm().ShowDetails(); }

TCPPGridForm& TChartSwingCommands::CppGridForm() {
  if (!cppGridForm_) {
    // The owner is made first because the form is built on a reference to it. It is also declared
    // first in the class, so the form is destroyed before the owner it refers to.
    cppOwner_ = std::make_unique<TChartCppOwner>(w_);
    cppGridForm_ = std::make_unique<TCPPGridForm>(*cppOwner_, &w_);
  }
  return *cppGridForm_;
}

ICPPGridForm& TChartSwingCommands::CppGrid() { return CppGridForm(); }

void TChartSwingCommands::CloseAnalysisWindows() {
  w_.Host().ClosePriceTimeAlertsWindow();
  if (IChartSwingWindows* windows = SwingStudies()) windows->CloseCompareSwings();
  HideRhythmZoneWindows();
}

// Hidden and not destroyed: the next command finds the same forms and attaches them again.
void TChartSwingCommands::HideRhythmZoneWindows() {
  if (przForm_) przForm_->Hide();
  if (trzForm_) trzForm_->Hide();
}

}  // namespace vx
