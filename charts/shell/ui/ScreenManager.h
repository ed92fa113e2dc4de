// The workspace manager of the main program: it opens chart windows (from the open-chart dialog,
// live, by chart number, from a workspace file) and the quote list and alert windows, keeps one
// tab per window, saves and reads workspace files ("*.vxw"), asks before a modified workspace
// closes, flips through the workspaces of a group folder, shows the workspace in the main
// window's caption, tiles the windows, prints the active chart and forwards the main window's
// commands to the active chart window or to every one. The tabs, the opening of windows, the
// workspace document, the tiling and the printing are its parts; it answers the windows and
// the other subsystems and forwards to them.
#pragma once

#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/live/QuoteListModel.h"
#include "charts/live/SharedBarFeed.h"
#include "charts/shell/ui/CurrentWorkspace.h"
#include "charts/shell/ui/PrintCommands.h"
#include "charts/shell/ui/WindowOpener.h"
#include "charts/shell/ui/WindowTabs.h"
#include "charts/shell/ui/WindowTiling.h"
#include "charts/window/ui/OpenCharts.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/workspaces/WorkspaceBuilders.h"

class QTabBar;
namespace vx {

class TBar;
class TChart;
class TChartChildWindow;
class TManageWorkspacesForm;
class TVexorMainForm;
class TVxMDIBaseForm;
struct TWorkspaceWindow;

class TScreenManager : public IScreenManager,
                       public IQuoteListHost,
                       public TWorkspaceGroupChooser,
                       public IOpenCharts {
 public:
  // Reads [Workspace] "Last bar display" and "Flipping" of VX.INI.
  TScreenManager(TVexorMainForm& main, QTabBar& tabs);
  ~TScreenManager() override;
  TScreenManager(const TScreenManager&) = delete;
  TScreenManager& operator=(const TScreenManager&) = delete;

  // The workspace document: its file, what the last read showed.
  TCurrentWorkspace& Workspace() { return workspace_; }

  // ---- State ----
  void ClearWorkspaceName() { workspace_.ClearName(); }
  bool HasWindows() const;
  bool HasWorkspaceFile() const { return workspace_.HasFile(); }
  const std::string& WorkspaceFile() const { return workspace_.File(); }
  void UpdateCaption() { workspace_.UpdateCaption(); }
  void UpdateMainCommands() override;

  // ---- Tabs (each holds its window's FormId) ----
  void AddWindowTab(TVxMDIBaseForm& window) { tabs_.Add(window); }
  void SelectWindowTab(TVxMDIBaseForm& window) { tabs_.Select(window); }
  // Also refreshes the main window's commands and its chart buttons.
  void RemoveWindowTab(TVxMDIBaseForm& window) { tabs_.Remove(window); }
  TVxMDIBaseForm* FindWindowByHandle(uint64_t handle) const {
    return tabs_.FindWindowByHandle(handle);
  }
  void BringWindowToFront(uint64_t handle) { tabs_.BringWindowToFront(handle); }
  void SetWindowTitle(uint64_t handle, const std::string& title) {
    tabs_.SetWindowTitle(handle, title);
  }

  // What a window asks of its manager.
  void SelectTab(TVxMDIBaseForm& window) override { SelectWindowTab(window); }
  void RemoveTab(TVxMDIBaseForm& window) override { RemoveWindowTab(window); }
  void ApplyLastBarDisplay() override;

  // ---- Opening windows ----
  void OpenChartDialog() override { opener_.OpenChartDialog(); }
  bool OpenLiveChart(const std::string& symbol, const std::string& interval, bool allSessions) {
    return opener_.OpenLiveChart(symbol, interval, allSessions);
  }
  bool OpenChartNumber(int chartNumber, int degree) override {
    return opener_.OpenChartNumber(chartNumber, degree);
  }
  // Closes the window when one is open (nullptr), else opens one and gives it a tab.
  TVxMDIBaseForm* ToggleAlertWindow() { return opener_.ToggleAlertWindow(); }
  TVxMDIBaseForm* ToggleQuoteListWindow() { return opener_.ToggleQuoteListWindow(); }

  // ---- Workspace files and commands ----
  // Writes the workspace to the file (atomically). On success the file becomes the workspace's
  // and VX.INI [Open] DefaultWorkspace; a failure throws std::exception and changes neither.
  void SaveWorkspace(const std::string& fileName) { workspace_.Save(fileName); }
  // Reads the workspace file; true when it was read, and the file is then the workspace's
  // (kept as an absolute path). A missing or unparsable file leaves the workspace as it is.
  bool OpenWorkspace(const std::string& fileName, bool liveAllowed) {
    return workspace_.Open(fileName, liveAllowed);
  }
  void SaveWorkspaceCommand() override { workspace_.SaveCommand(); }
  bool SaveWorkspaceToGoOn() override { return workspace_.SaveToGoOn(); }
  void SaveWorkspaceAs() override { workspace_.SaveAs(); }
  void NewWorkspace() override { workspace_.New(); }
  void OpenWorkspaceDialog() override { workspace_.OpenDialog(); }
  std::unique_ptr<TManageWorkspacesForm> CreateWorkspaceDialog();
  // The workspace dialog in groups mode; on OK the folder its list shows, else empty.
  bool ChooseGroupFolder(std::string& folder) { return workspace_.ChooseGroupFolder(folder); }
  // The same for the workspace builders.
  std::string ChooseGroupFolder() override;
  void DeleteWorkspaceDialog() { workspace_.DeleteDialog(); }
  // Asks to save a modified workspace, then closes every window; false when the user cancels
  // (the main window then stays open).
  bool CloseWorkspace() { return workspace_.Close(); }
  bool QuerySaveModified() { return workspace_.QuerySaveModified(); }
  bool IsWorkspaceModified() const { return workspace_.IsModified(); }
  bool HasUnsavedSwings() const { return workspace_.HasUnsavedSwings(); }
  bool ConfirmSaveWithUnsavedSwings() { return workspace_.ConfirmSaveWithUnsavedSwings(); }
  void OpenDefaultWorkspace(bool liveAllowed) { workspace_.OpenDefault(liveAllowed); }

  // ---- Flipping ----
  bool FlippingEnabled() const { return workspace_.FlippingEnabled(); }
  void EnableFlipping() { workspace_.EnableFlipping(); }
  void DisableFlipping() { workspace_.DisableFlipping(); }
  void FlipNext() { workspace_.Flip(true); }
  void FlipPrevious() { workspace_.Flip(false); }

  bool CanBackup(std::string& message) const;

  // ---- Queries of other subsystems ----
  void ListCharts(std::vector<TChart*>& list) const;
  void BringChartToFront(const TChart* chart) override;
  // A feed bar of the record's Interval offered to every chart window; true when one took it.
  // Every window of its key that refused it adds to Refusals the reason and whether that is the
  // window's first refusal of its kind (it counts as told), whatever the others did.
  bool RouteLiveBar(const std::string& symbolKey, const std::string& interval, const TBar& bar,
                    std::vector<TChartRefusal>* refusals = nullptr);
  bool IsChartOpen(const std::string& symbol, const std::string& interval) const;
  bool IsWindowIdOpen(const std::string& id) const;
  bool ActivateWindowById(const std::string& id);
  void RefreshAlertViews();
  void UpdateOpenChartMarks();
  // The quote list's: the main window's symbol and interval boxes (its live-data panel).
  void ReloadSymbolHistory() override;
  void SetToolbarSymbol(const std::string& symbol) override;
  // An alert fired: the main window flashes its alert list button.
  void FlashAlertButton();
  bool IsPdlDown() const;
  bool IsDplDown() const;
  void SetPdlDown(bool down);
  void SetDplDown(bool down);
  void ClearActiveChartBox() override;
  void DisableInactiveWindows();
  void EnableAllWindows();
  void UndoActiveWindow();
  bool CanUndoActiveWindow() const;

  // ---- Commands forwarded to the active chart window (or to every one) ----
  TChartChildWindow* ActiveChart() const;
  std::vector<TChartChildWindow*> ChartWindows() const override;
  // The main window's active price pane.
  TVxChartBox* ActiveChartBox() const override;
  void RelayoutActiveChart();
  void RefitActiveChart();
  void PaintActiveChart();
  void PaintAllCharts();
  void RepaintChartWindows();
  void RefreshChartFonts();
  bool LastBarDisplay() const { return lastBarDisplay_; }
  void ToggleLastBarDisplay();
  void ShowBarValues(int bar);
  void ToggleActiveChartCrosshair();
  void SuppressActiveChartPopup();
  void RestoreActiveChartPopup();
  bool ActiveChartHasIndicatorPanes() const;
  bool IsActiveChartTraining() const;
  // One bar more or fewer while the active chart trains.
  void AddTrainingBar();
  void RemoveTrainingBar();
  void UnloadPrimarySwings();
  void UnloadReferenceSwings();
  // The active chart window's rhythm-zone reports (the time zones in pane n, 0: a new one).
  void ShowTimeRhythmZones(int paneNumber);
  void ShowPriceRhythmZones();
  void UpdateAllCharts();

  // ---- Tiling and printing ----
  QRect GetWorkArea() const { return tiling_.GetWorkArea(); }
  void TileGrid() { tiling_.TileGrid(); }
  void TileStandard() { tiling_.TileStandard(); }
  void Cascade() { tiling_.Cascade(); }
  void ArrangeIcons() { tiling_.ArrangeIcons(); }
  void KeepIconsInFront() { tiling_.KeepIconsInFront(); }
  void PrintActiveChart() { printing_.PrintActiveChart(); }
  void PrintChartCommand() { printing_.PrintChartCommand(); }
  void PrintSetupCommand() { printing_.PrintSetupCommand(); }
  // The bar list of the active price pane ("&View Bars").
  void ViewBarsOfActiveChart();

 private:
  TVexorMainForm& main_;
  bool lastBarDisplay_ = true;
  TWindowTabs tabs_;
  TWindowOpener opener_;
  TCurrentWorkspace workspace_;
  TWindowTiling tiling_;
  TPrintCommands printing_;
};

}  // namespace vx
