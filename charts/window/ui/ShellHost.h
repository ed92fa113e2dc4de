// What the windows of a workspace ask of the main window and of its workspace manager. The main
// window implements IShellHost and the workspace manager IScreenManager; until they exist (and in
// tests) the windows run with the defaults here: no other windows, no tools, settings from the
// root's VX.INI.
#pragma once

#include <string>

#include "charts/window/ChartWindowRules.h"
#include "core/services/AlertListService.h"
#include "core/services/Services.h"

class QWidget;
namespace vx {

class TBar;


class IToolFormHost;
class TChartChildWindow;
class TLine;
class TVxMDIBaseForm;
class TVxChartBox;
class TZoomTool;

class IShellHost {
 public:
  virtual ~IShellHost() = default;

  // ---- Services ----
  // The program's services, which the windows hand to their panes; none for the default host.
  virtual const TServices& Services() const { return NoServices(); }
  // The main window's alert list; a recording list of the host's own while there is none.
  virtual IAlertList& AlertList() { return ownAlerts_; }

  // ---- Commands and buttons ----
  virtual void UpdateCommandStates() {}
  // The menu actions' own rules only (Undo follows the windows' undo copies).
  virtual void UpdateActions() {}
  // The chart buttons (calendar days, previous-day and daily pivot levels) follow the chart.
  virtual void SyncChartButtons(TChartChildWindow&) {}

  // ---- The active price pane ----
  virtual TVxChartBox* ActiveChartBox() const { return active_; }
  virtual void SetActiveChartBox(TVxChartBox* box) { active_ = box; }

  // ---- Tools, zoom and cross-hair ----
  // Ends the current drawing tool (the mouse mode returns to the arrow unless it is 4, 5 or 6).
  virtual void EndCurrentTool();
  // A chart window became the active one (Ready: it shows its chart): a tool standing on
  // another chart goes with it or ends.
  virtual void ChartEntered(bool /*ready*/) {}
  virtual void HideToolWindows() {}
  virtual bool CrosshairMode() const { return crosshair_; }
  virtual void SetCrosshairMode(bool on) { crosshair_ = on; }
  // The main window's cross-hair command (the cross-hair button), acting on the window.
  virtual void CrosshairCommand(TChartChildWindow& window);
  // The main window's command that puts the mouse back to the arrow.
  virtual void DefaultMouseModeCommand();
  // The zoom tool the zoom-in button made; nullptr when there is none.
  virtual TZoomTool* ZoomTool() { return nullptr; }
  virtual void FreeZoomTool() {}
  virtual void SetZoomOutEnabled(bool) {}
  virtual void SetZoomInDown(bool) {}
  // The "Edit Primary" check of the swing editing commands.
  virtual bool EditPrimary() const { return true; }
  virtual bool IsPrinting() const { return false; }
  // The cross-hair command state is left (the arrow button goes down), the mode is kept.
  virtual void LeaveCrosshairState() { crosshair_ = false; }
  // A floating tool window is in use: the other windows are disabled meanwhile.
  virtual bool ToolFormMode() const { return false; }
  // The main window's floating-tool mode as the tool windows enter and leave it; nullptr
  // without a main window.
  virtual IToolFormHost* ToolFormHost() { return nullptr; }
  // The child windows enabled again (after a tool window session).
  virtual void EnableChildWindows() {}

  // ---- Drawing tools the chart window's commands start ----
  // Each becomes the current tool on the window's price pane, in drawing-tool mode.
  // The eraser: 0 one object per click, 1 whole groups, 3 members of a group.
  virtual void StartEraser(TChartChildWindow& window, int mode);
  // "Do you want to erase ALL lines, labels and text now?"; on Yes every object of the chart
  // goes after one undo copy; then the arrow mode.
  virtual void EraseAllCommand(TChartChildWindow& window);
  // The parallel-lines tool on a copy of Object (the object may go at once); false when no tool
  // was made.
  virtual bool StartParallelCopy(TChartChildWindow& window, const TLine& object);
  // The add-text tool after the add-text window was filled (the main window's palette makes it;
  // without one there is none).
  virtual void StartAddTextTool(TChartChildWindow&) {}
  // "Training mode - choose cutoff bar": the cut-off tool.
  virtual void StartTrainingCutoffTool(TChartChildWindow& window);
  // The Fib price palette for the custom price projection.
  virtual void ShowCustomPriceProjection(bool automatic);

  // ---- Other programs and windows ----
  virtual bool PortfolioManagerAvailable() const { return false; }
  virtual void PortfolioManagerCommand() {}
  // "My Alerts", the editor of the user's formulas, modal.
  virtual void ShowMyAlertsDialog() {}
  // The price-and-time alerts window is closed.
  virtual void ClosePriceTimeAlertsWindow() {}
  // The status bar's swing-file panels show the active chart's files.
  virtual void ShowSwingFiles() {}

  // ---- Status bar ----
  virtual void ShowBarValues(TVxChartBox&, int /*bar*/) {}
  // The pane was painted: the visible-bar count of the active chart follows its range.
  virtual void ShowVisibleBars(TVxChartBox&) {}
  virtual void SetPriceText(const std::string&) {}
  virtual void SetOpenPriceText(const std::string&) {}
  virtual void ShowMarkerBar(TVxChartBox&, int /*bar*/) {}
  // A feed bar a window refused (Text, the message as the user reads it): in a message box when
  // InBox, else where the trader sees it without one; the default names it on the error stream
  // and shows the box.
  virtual void TellFeedRefusal(const std::string& text, bool inBox);
  // A live chart's text of the records of its server it refused: on the status line, never in a
  // box (a server may send many); the default names it on the error stream.
  virtual void TellLiveRefusal(const std::string& text);

  // ---- Indicators and reports ----
  // The main window's command of an overlay ("ma", "trma", "vma", "maPercent", "bollinger"): the
  // overlay's option dialog on the active price pane.
  virtual void OverlayCommand(const std::string& elementName);
  // The report manager of the time reports; a histogram it shows goes to pane PaneNumber of the
  // active chart (0: a new pane).
  virtual void ReportManagerCommand(int /*paneNumber*/) {}
  // Whether the program has the report manager (its commands are disabled without it).
  virtual bool HasReportManager() const { return false; }

  // ---- Settings ----
  // VX.INI [options] "BarsToShow" (263).
  virtual int BarsToShow() const;
  // The damaged lines of data files the windows have told of, for as long as the host lives.
  TSkippedLinesMemo& SkippedLines() { return skippedLines_; }

  // ---- Other windows ----
  // The application's active form is the main window, or an alert set-up dialog of the main
  // window's alert list.
  virtual bool IsMainWindow(const QWidget*) const { return false; }
  bool IsAlertSetupDialog(const QWidget* w) { return AlertList().IsSetupDialog(w); }
  // Bars picked in the swing modes go to the windows of the swing studies.
  virtual void SelectSwingAtBar(int /*bar*/) {}  // compare two swings (mouse mode 4)
  virtual void PickSwingAtBar(int /*bar*/) {}    // swing update (mouse mode 8)
  // A new last bar for the alert list.
  virtual void CheckNewBar(const std::string& /*symbol*/, const std::string& /*interval*/,
                           TVxChartBox*, const TBar&) {}

 private:
  TVxChartBox* active_ = nullptr;
  bool crosshair_ = false;
  TRecordingAlertList ownAlerts_;
  TSkippedLinesMemo skippedLines_;
};

// The host of windows made without a main window.
IShellHost& DefaultShellHost();

// The host of windows made without a main window that hands them Services (which outlive it).
class TServicesHost : public IShellHost {
 public:
  explicit TServicesHost(const TServices& services) : services_(services) {}
  const TServices& Services() const override { return services_; }

 private:
  const TServices& services_;
};

// What a workspace window asks of the workspace manager that made it.
class IScreenManager {
 public:
  virtual ~IScreenManager() = default;
  virtual void SelectTab(TVxMDIBaseForm&) {}
  // Also refreshes the main window's commands.
  virtual void RemoveTab(TVxMDIBaseForm&) {}
  // Shows or hides the top panel of every chart window by the last-bar display option.
  virtual void ApplyLastBarDisplay() {}
  // The workspace commands of the chart menu.
  virtual void OpenChartDialog() {}
  // Closes the workspace (asking to save) and, when it closed, opens the chart dialog.
  virtual void NewWorkspace() {}
  virtual void OpenWorkspaceDialog() {}
  virtual void SaveWorkspaceCommand() {}
  // Save Workspace asked for before a command goes on: true when what the workspace holds was
  // written and its unsaved swing files, if any, were let go by the user at the save.
  virtual bool SaveWorkspaceToGoOn() { return false; }
  virtual void SaveWorkspaceAs() {}
};

}  // namespace vx
