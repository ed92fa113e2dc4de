// The workspace manager of the main program: it opens chart windows (from the open-chart dialog,
// live, by chart number, from a workspace file) and the quote list and alert windows, keeps one
// tab per window, saves and reads workspace files ("*.vxw"), asks before a modified workspace
// closes, flips through the workspaces of a group folder, shows the workspace in the main
// window's caption, tiles the windows, prints the active chart and forwards the main window's
// commands to the active chart window or to every one.
#pragma once

#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/live/QuoteListModel.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/workspaces/WorkspaceBuilders.h"

class QPrinter;
class QTabBar;
namespace vx {

class TBar;
class TChart;
class TManageWorkspacesForm;
struct TWorkspaceDocument;
struct TWorkspaceWindow;

}  // namespace vx

namespace vx {

class TChartChildWindow;
class TVxMDIBaseForm;
class TVexorMainForm;

class TScreenManager : public IScreenManager,
                       public IQuoteListHost,
                       public TWorkspaceGroupChooser {
 public:
  // Reads [Workspace] "Last bar display" and "Flipping" of VX.INI.
  TScreenManager(TVexorMainForm& main, QTabBar& tabs);
  ~TScreenManager() override;
  TScreenManager(const TScreenManager&) = delete;
  TScreenManager& operator=(const TScreenManager&) = delete;

  // ---- State ----
  void ClearWorkspaceName();
  bool HasWindows() const;
  bool HasWorkspaceFile() const { return !workspaceFile_.empty(); }
  const std::string& WorkspaceFile() const { return workspaceFile_; }
  const std::string& GroupName() const { return groupName_; }
  void UpdateCaption();
  void UpdateMainCommands() override;

  // ---- Tabs (each holds its window's FormId) ----
  void AddWindowTab(TVxMDIBaseForm& window);
  void SelectWindowTab(TVxMDIBaseForm& window);
  // The tab shows the window's caption again.
  void UpdateWindowTab(TVxMDIBaseForm& window);
  void RemoveWindowTab(TVxMDIBaseForm& window);
  TVxMDIBaseForm* FindWindowByHandle(uint64_t handle) const;
  void BringWindowToFront(uint64_t handle);
  void SetWindowTitle(uint64_t handle, const std::string& title);
  // The windows in the order of their tabs.
  std::vector<TVxMDIBaseForm*> TabWindows() const;

  // What a window asks of its manager.
  void SelectTab(TVxMDIBaseForm& window) override { SelectWindowTab(window); }
  void RemoveTab(TVxMDIBaseForm& window) override { RemoveWindowTab(window); }
  void ApplyLastBarDisplay() override;

  // ---- Opening windows ----
  void OpenChartDialog() override;
  bool OpenLiveChart(const std::string& symbol, const std::string& interval, bool allSessions);
  bool OpenChartNumber(int chartNumber, int degree);
  bool OpenChartFromDocument(const TWorkspaceWindow& element, bool liveAllowed);
  // Closes the window when one is open (nullptr), else opens one and gives it a tab.
  TVxMDIBaseForm* ToggleAlertWindow();
  TVxMDIBaseForm* ToggleQuoteListWindow();

  // ---- Workspace files and commands ----
  // Writes the workspace to the file (atomically). On success the file becomes the workspace's
  // and VX.INI [Open] DefaultWorkspace; a failure throws std::exception and changes neither.
  void SaveWorkspace(const std::string& fileName);
  // The workspace as it stands: its windows in the order of their tabs.
  TWorkspaceDocument WorkspaceDocument();
  // Reads the workspace file; true when it was read, and the file is then the workspace's
  // (kept as an absolute path). A missing or unparsable file leaves the workspace as it is.
  bool OpenWorkspace(const std::string& fileName, bool liveAllowed);
  void ReadWorkspace(const TWorkspaceDocument& doc, bool liveAllowed);
  void SaveWorkspaceCommand() override;
  void SaveWorkspaceAs() override;
  void NewWorkspace() override;
  void OpenWorkspaceDialog() override;
  std::unique_ptr<TManageWorkspacesForm> CreateWorkspaceDialog();
  // The workspace dialog in groups mode; on OK the folder its list shows, else empty.
  bool ChooseGroupFolder(std::string& folder);
  // The same for the workspace builders.
  std::string ChooseGroupFolder() override;
  void DeleteWorkspaceDialog();
  // Asks to save a modified workspace, then closes every window; false when the user cancels
  // (the main window then stays open).
  bool CloseWorkspace();
  bool QuerySaveModified();
  bool IsWorkspaceModified() const;
  bool HasUnsavedSwings() const;
  bool ConfirmSaveWithUnsavedSwings();
  void OpenDefaultWorkspace(bool liveAllowed);

  // ---- Flipping ----
  bool FlippingEnabled() const { return flipping_; }
  void EnableFlipping();
  void DisableFlipping();
  void FlipNext() { FlipWorkspace(true); }
  void FlipPrevious() { FlipWorkspace(false); }
  void FlipWorkspace(bool forward);

  bool CanBackup(std::string& message) const;

  // ---- Queries of other subsystems ----
  void ListCharts(std::vector<TChart*>& list) const;
  void BringChartToFront(const TChart* chart);
  // A feed bar offered to every chart window; true when one took it, else the reason a chart of
  // its key refused it (empty when none is its chart) in Refusal.
  bool RouteLiveBar(const std::string& symbolKey, const TBar& bar, std::string* refusal = nullptr);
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
  std::vector<TChartChildWindow*> ChartWindows() const;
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
  QRect GetWorkArea() const;
  void TileGrid();
  void TileStandard();
  void Cascade();
  void ArrangeIcons();
  void PrintActiveChart();
  // "&Print Chart..." (nothing without an active chart): the printer's orientation from VX.INI
  // [Print] "Orientation" (0 portrait, 1 landscape), the print dialog, the orientation written
  // back on OK, then the print.
  void PrintChartCommand();
  // "Print Set&up...": the same orientation read, the printer set-up dialog, the same write.
  void PrintSetupCommand();
  // The bar list of the active price pane ("&View Bars").
  void ViewBarsOfActiveChart();

  // What the last workspace read showed: the progress form's maximum and its steps (-1 when
  // it had no progress form).
  int LastProgressMax = -1, LastProgressSteps = -1;

 private:
  TChartChildWindow* NewChartWindow();
  // Puts a window into the document area and gives it this manager.
  void Adopt(TVxMDIBaseForm& window);
  void CloseWindow(TVxMDIBaseForm& window);
  template <class T>
  T* FindWindowOf() const;
  template <class T>
  TVxMDIBaseForm* ToggleWindow();
  void ReadPrintMargins(bool landscape, int& l, int& t, int& r, int& b) const;

  TVexorMainForm& main_;
  QTabBar& tabs_;
  std::string workspaceFile_;
  // The file the last flip chose when it could not be read: the next flip goes on from it.
  std::string flipFile_;
  bool flipping_ = false;
  bool lastBarDisplay_ = true;
  std::string groupName_;
  bool flipInProgress_ = false;
};

// The program's printer: the one the print set-up chooses and the print commands use.
QPrinter& CurrentPrinter();

}  // namespace vx
