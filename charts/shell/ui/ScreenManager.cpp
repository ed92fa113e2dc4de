/*
 * Answers questions about the open windows of the main window's MDI area and passes commands on to
 * them. No list of windows is kept here: queries walk the area's subwindows afresh, so the area is
 * the one record of what is open. ActiveChart and ChartWindows are the two ways in: a command
 * takes the current chart window or loops over all of them, and does nothing when there is none.
 * The last-bar flag is held here and written to VX.INI, while button states and the active price
 * pane stay with the main window, which must outlive this object.
 */
#include "charts/shell/ui/ScreenManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/AlertGridForm.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/VxMDIBaseForm.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "core/chart/Charts.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "platform/ini/IniFile.h"

namespace vx {

// The parts are built in the order the header declares them, and later ones take references to
// earlier ones: the opener needs the tabs, the workspace needs both. They receive this manager
// half-made, before the main window holds a pointer to it, so their constructors cannot rely on
// either route back. The caption comes last, once the workspace that writes it exists.
TScreenManager::TScreenManager(TVexorMainForm& main, QTabBar& tabs)
    : main_(main),
      lastBarDisplay_(IniFile(GetVXIniPath()).ReadBool("Workspace", "Last bar display", true)),
      tabs_(main, tabs),
      opener_(main, *this, tabs_),
      workspace_(main, *this, tabs_, opener_),
      tiling_(main),
      printing_(*this) {
  UpdateCaption();
}

TScreenManager::~TScreenManager() = default;

bool TScreenManager::HasWindows() const { return !main_.MdiArea->subWindowList().isEmpty(); }

// Harmless early in the start-up: the main window ignores the call until its command object
// exists, which is made after this manager.
void TScreenManager::UpdateMainCommands() { main_.UpdateCommandStates(); }

void TScreenManager::ApplyLastBarDisplay() {
  for (TChartChildWindow* w : ChartWindows()) w->SetTopPanelVisible(lastBarDisplay_);
}

std::unique_ptr<TManageWorkspacesForm> TScreenManager::CreateWorkspaceDialog() {
  return workspace_.CreateDialog();
}

// Drops the yes or no of the other overload, so an empty string is the caller's only sign that no
// folder was chosen.
std::string TScreenManager::ChooseGroupFolder() {
  std::string folder;
  ChooseGroupFolder(folder);
  return folder;
}

// Any window blocks the backup, an alert or quote list too, not only a chart. The message is
// written only on refusal.
bool TScreenManager::CanBackup(std::string& message) const {
  if (!HasWindows()) return true;
  message = "Please close workspace first.";
  return false;
}

// ---- Queries ----

TChartChildWindow* TScreenManager::ActiveChart() const {
  // The current subwindow, unlike the active one, remains set while the application itself is
  // inactive. The cast gives nullptr when an alert or quote list window is current, so callers
  // must test the result.
  QMdiSubWindow* sub = main_.MdiArea->currentSubWindow();
  return sub ? qobject_cast<TChartChildWindow*>(sub->widget()) : nullptr;
}

// The vector is a snapshot of pointers the caller does not own. A window opened during a loop over
// it is merely missed, but one deleted meanwhile leaves a dangling pointer, so do not keep the
// result.
std::vector<TChartChildWindow*> TScreenManager::ChartWindows() const {
  std::vector<TChartChildWindow*> windows;
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (auto* w = qobject_cast<TChartChildWindow*>(sub->widget())) windows.push_back(w);
  return windows;
}

TVxChartBox* TScreenManager::ActiveChartBox() const { return main_.ActiveChartBox(); }

void TScreenManager::ListCharts(std::vector<TChart*>& list) const {
  list.clear();
  for (TChartChildWindow* w : ChartWindows()) list.push_back(w->ChartOf());
}

void TScreenManager::BringChartToFront(const TChart* chart) {
  // The chart is matched by address alone and never dereferenced here.
  for (TChartChildWindow* w : ChartWindows())
    if (w->ChartOf() == chart && w->SubWindow()) {
      main_.MdiArea->setActiveSubWindow(w->SubWindow());
      w->SubWindow()->raise();
    }
}

// Offers the bar to each chart window and collects refusals independently of the result. With two
// windows on the same key, one taking the bar and one refusing it, the result is true and one
// refusal is appended. The caller's list is not cleared first.
bool TScreenManager::RouteLiveBar(const std::string& symbolKey, const std::string& interval,
                                  const TBar& bar, std::vector<TChartRefusal>* refusals) {
  bool taken = false;
  for (TChartChildWindow* w : ChartWindows()) {
    TFeedRefusal why;
    // ApplyFeedBar stands left of the "or" on purpose: the other way round, the first window to
    // take the bar would keep it from all later ones.
    taken = w->ApplyFeedBar(symbolKey, interval, bar, &why) || taken;
    // A window that refused the bar says so, though another took it: its chart lacks the bar.
    if (refusals && !why.Why.empty())
      refusals->push_back({why.Why, w->DataFeed().FirstRefusalOfItsKind(why.Kind)});
  }
  return taken;
}

bool TScreenManager::IsChartOpen(const std::string& symbol, const std::string& interval) const {
  for (TChartChildWindow* w : ChartWindows())
    if (w->ChartDisplayName() == symbol && w->ChartIntervalText() == interval) return true;
  return false;
}

bool TScreenManager::IsWindowIdOpen(const std::string& id) const {
  for (TChartChildWindow* w : ChartWindows())
    if (w->WindowId == id) return true;
  return false;
}

bool TScreenManager::ActivateWindowById(const std::string& id) {
  bool found = false;
  for (TChartChildWindow* w : ChartWindows()) {
    if (w->WindowId != id) continue;
    QMdiSubWindow* sub = w->SubWindow();
    // A match that is hidden or has no subwindow ends the search, and this match does not count as
    // found.
    if (!sub || sub->isHidden()) break;
    // Restored before it is activated, so that the window comes up at its normal size and not as
    // an icon.
    if (sub->isMinimized()) sub->showNormal();
    main_.MdiArea->setActiveSubWindow(sub);
    sub->raise();
    found = true;
  }
  return found;
}

void TScreenManager::RefreshAlertViews() {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (TVxMDIBaseForm* w = WorkspaceWindowOf(sub)) w->RefreshAlerts();
}

void TScreenManager::UpdateOpenChartMarks() {
  // The alert window marks the full-chart alerts whose chart is open.
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (auto* grid = qobject_cast<TAlertGridForm*>(WorkspaceWindowOf(sub)))
      grid->RefreshTriggered();
  UpdateMainCommands();
}

void TScreenManager::ReloadSymbolHistory() { main_.ReloadSymbolHistory(); }

void TScreenManager::SetToolbarSymbol(const std::string& symbol) {
  main_.SetToolbarSymbol(symbol);
}

void TScreenManager::FlashAlertButton() { main_.FlashAlertButton(); }

bool TScreenManager::IsPdlDown() const { return main_.PreviousDayProjectionButton->isChecked(); }
bool TScreenManager::IsDplDown() const { return main_.DailyPivotLevelsButton->isChecked(); }
// setChecked emits toggled but not clicked, so code connected to the click does not run for a
// state set from here.
void TScreenManager::SetPdlDown(bool down) { main_.PreviousDayProjectionButton->setChecked(down); }
void TScreenManager::SetDplDown(bool down) { main_.DailyPivotLevelsButton->setChecked(down); }

// Clearing the pane also hides the status panel and refreshes the tool buttons, through the main
// window's SetActiveChartBox.
void TScreenManager::ClearActiveChartBox() { main_.SetActiveChartBox(nullptr); }

// With no current subwindow, every window is disabled. EnableAllWindows is the way back.
void TScreenManager::DisableInactiveWindows() {
  QMdiSubWindow* active = main_.MdiArea->currentSubWindow();
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (sub != active) sub->setEnabled(false);
}

// No earlier states are remembered: a window disabled for some other reason is enabled as well.
void TScreenManager::EnableAllWindows() {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList()) sub->setEnabled(true);
}

void TScreenManager::UndoActiveWindow() {
  if (TVxMDIBaseForm* w = WorkspaceWindowOf(main_.MdiArea->currentSubWindow()))
    w->RestoreUndoSnapshot();
}

bool TScreenManager::CanUndoActiveWindow() const {
  TVxMDIBaseForm* w = WorkspaceWindowOf(main_.MdiArea->currentSubWindow());
  return w && w->CanUndo();
}

// ---- Forwarded commands ----

void TScreenManager::RelayoutActiveChart() {
  if (TChartChildWindow* w = ActiveChart()) w->ArrangePanes();
}

void TScreenManager::RefitActiveChart() {
  if (TChartChildWindow* w = ActiveChart()) {
    w->RefitView();
    w->ArrangePanes();
  }
}

void TScreenManager::PaintActiveChart() {
  if (TChartChildWindow* w = ActiveChart()) w->RepaintChart();
}

void TScreenManager::PaintAllCharts() {
  for (TChartChildWindow* w : ChartWindows()) w->RepaintChart();
}

void TScreenManager::RepaintChartWindows() {
  for (TChartChildWindow* w : ChartWindows()) w->RepaintWindow();
}

void TScreenManager::RefreshChartFonts() {
  for (TChartChildWindow* w : ChartWindows()) w->ApplyFonts();
}

void TScreenManager::ToggleLastBarDisplay() {
  // Flipped first, because both the windows and the file take the new value from the field.
  lastBarDisplay_ = !lastBarDisplay_;
  ApplyLastBarDisplay();
  IniFile ini(GetVXIniPath());
  ini.WriteBool("Workspace", "Last Bar Display", lastBarDisplay_);
  ini.UpdateFile();
}

void TScreenManager::ShowBarValues(int bar) {
  if (TChartChildWindow* w = ActiveChart()) w->ShowValuesAtBar(bar);
}

void TScreenManager::ToggleActiveChartCrosshair() {
  if (TChartChildWindow* w = ActiveChart()) w->ToggleCrosshair();
}

void TScreenManager::SuppressActiveChartPopup() {
  if (TChartChildWindow* w = ActiveChart()) w->SuppressPopup();
}

void TScreenManager::RestoreActiveChartPopup() {
  if (TChartChildWindow* w = ActiveChart()) w->PostRestorePopup();
}

bool TScreenManager::ActiveChartHasIndicatorPanes() const {
  TChartChildWindow* w = ActiveChart();
  return w && w->TimeStudyManager->HasIndicatorPanes();
}

bool TScreenManager::IsActiveChartTraining() const {
  TChartChildWindow* w = ActiveChart();
  // The window can exist without a price pane, hence the test before the flag is read.
  return w && w->ChartBox && w->ChartBox->IsTraining;
}

void TScreenManager::AddTrainingBar() {
  if (TChartChildWindow* w = ActiveChart(); w && w->IsTraining()) w->TrainingForward();
}

void TScreenManager::RemoveTrainingBar() {
  if (TChartChildWindow* w = ActiveChart(); w && w->IsTraining()) w->TrainingBack();
}

void TScreenManager::UnloadPrimarySwings() {
  if (TChartChildWindow* w = ActiveChart()) w->UnloadPrimarySwings();
}

void TScreenManager::UnloadReferenceSwings() {
  if (TChartChildWindow* w = ActiveChart()) w->UnloadReferenceSwings();
}

void TScreenManager::ShowTimeRhythmZones(int paneNumber) {
  if (TChartChildWindow* w = ActiveChart()) w->ShowTimeRhythmZones(paneNumber);
}

void TScreenManager::ShowPriceRhythmZones() {
  if (TChartChildWindow* w = ActiveChart()) w->ShowPriceRhythmZones();
}

void TScreenManager::UpdateAllCharts() {
  for (TChartChildWindow* w : ChartWindows()) w->AutoUpdateFromFile();
}

void TScreenManager::ViewBarsOfActiveChart() {
  // Starts from the main window's active price pane, not from ActiveChart, and the main window is
  // passed along with it.
  if (TVxChartBox* box = main_.ActiveChartBox()) ShowBarList(*box, &main_);
}

}  // namespace vx
