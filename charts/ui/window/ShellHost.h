// What the windows of a workspace ask of the main window and of its workspace manager. The main
// window implements IShellHost and the workspace manager IScreenManager; until they exist (and in
// tests) the windows run with the defaults here: no other windows, no tools, settings from the
// root's VX.INI.
#pragma once

#include <string>

class QWidget;
class TBar;

namespace vx {

class TChartChildWindow;
class TVXMDIBaseForm;
class TVxChartBox;
class TZoomTool;

class IShellHost {
 public:
  virtual ~IShellHost() = default;

  // ---- Commands and buttons ----
  virtual void UpdateCommandStates() {}
  // The chart buttons (calendar days, previous-day and daily pivot levels) follow the chart.
  virtual void SyncChartButtons(TChartChildWindow&) {}

  // ---- The active price pane ----
  virtual TVxChartBox* ActiveChartBox() const { return active_; }
  virtual void SetActiveChartBox(TVxChartBox* box) { active_ = box; }

  // ---- Tools, zoom and cross-hair ----
  // Ends the current drawing tool (the mouse mode returns to the arrow unless it is 4, 5 or 6).
  virtual void EndCurrentTool();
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

  // ---- Status bar ----
  virtual void ShowBarValues(TVxChartBox&, int /*bar*/) {}
  virtual void SetPriceText(const std::string&) {}
  virtual void SetOpenPriceText(const std::string&) {}
  // The current drawing tool's two prompts, shown in blue; an empty one leaves its panel alone.
  virtual void ShowToolPrompts(const std::string& /*prompt1*/, const std::string& /*prompt2*/) {}
  virtual void ShowMarkerBar(TVxChartBox&, int /*bar*/) {}

  // ---- Indicators and reports ----
  // The main window's command of an overlay ("ma", "trma", "vma", "maPercent", "bollinger"): the
  // overlay's option dialog on the active price pane.
  virtual void OverlayCommand(const std::string& elementName);
  // The report manager of the time reports; a histogram it shows goes to pane PaneNumber of the
  // active chart (0: a new pane).
  virtual void ReportManagerCommand(int /*paneNumber*/) {}

  // ---- Settings ----
  // VX.INI [options] "BarsToShow" (263).
  virtual int BarsToShow() const;

  // ---- Other windows ----
  // The application's active form is the main window, or the alert set-up dialog.
  virtual bool IsMainWindow(const QWidget*) const { return false; }
  virtual bool IsAlertSetupDialog(const QWidget*) const { return false; }
  // Bars picked in the swing modes go to the windows of the swing studies.
  virtual void SelectSwingAtBar(int /*bar*/) {}  // compare two swings (mouse mode 4)
  virtual void PickSwingAtBar(int /*bar*/) {}    // swing update (mouse mode 8)
  // A new last bar for the alert list.
  virtual void CheckNewBar(const std::string& /*symbol*/, const std::string& /*interval*/,
                           TVxChartBox*, const TBar&) {}

 private:
  TVxChartBox* active_ = nullptr;
  bool crosshair_ = false;
};

// The host of windows made without a main window.
IShellHost& DefaultShellHost();

// What a workspace window asks of the workspace manager that made it.
class IScreenManager {
 public:
  virtual ~IScreenManager() = default;
  virtual void SelectTab(TVXMDIBaseForm&) {}
  // Also refreshes the main window's commands.
  virtual void RemoveTab(TVXMDIBaseForm&) {}
  // Shows or hides the top panel of every chart window by the last-bar display option.
  virtual void ApplyLastBarDisplay() {}
};

}  // namespace vx
