// The main window: the frame of the workspace's chart, quote list and alert windows, with the
// workspace commands, the chart tabs, the top tool bar and the status panels. It reads its
// settings when it is made, posts its start-up work when first shown (the last workspace opens
// then), asks the workspace manager before it closes and keeps its placement in VX.INI.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowRules.h"
#include "ShellHost.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QToolButton;

namespace vx {

class TMainToolButtons;
class TQuoteRecordList;
class TScreenManager;

class TVexorMainForm : public QMainWindow, public IShellHost {
  Q_OBJECT
 public:
  explicit TVexorMainForm(QWidget* parent = nullptr);
  ~TVexorMainForm() override;

  TScreenManager& ScreenManager() const { return *screenManager_; }
  // The drawing-tool buttons of the left dock, the Fib price panel and the right dock.
  TMainToolButtons& ToolButtons() const { return *toolButtons_; }
  // The active document window when it is a chart window.
  TChartChildWindow* ActiveChartWindow() const;

  // ---- Settings ----
  void LoadWindowPlacement();
  void SaveWindowPlacement() const;
  int SnapWeight() const { return snapWeight_; }

  // ---- Start-up and messages ----
  // The work posted on the first show: the quote connection, the alert list, the quote records,
  // then the last workspace when [Open] OpenLast is set.
  void WMStartupDone();
  // A chart by its number, with the ATR degree to show (0: none); the wave scan asks for it.
  void OpenChartByNumber(int chartNumber, int degree);
  bool StartupDone() const { return startupDone_; }
  // Whether the quote service answered at start (the stand-in service is not installed).
  bool QuoteConnection() const { return quoteConnection_; }
  // The quote list's records, from the start-up work on (nullptr before).
  TQuoteRecordList* QuoteRecords() const { return quoteRecords_.get(); }
  // Runs at the next idle moment after the number of document windows changed.
  void AppIdle();
  int IdleRefreshes() const { return idleRefreshes_; }

  // ---- Status panels ----
  void ShowBar(int bar);
  void ShowStudyTitle();

  // ---- The main window's side for the windows (IShellHost) ----
  void UpdateCommandStates() override;
  void SyncChartButtons(TChartChildWindow& window) override;
  void ShowBarValues(TVxChartBox& box, int bar) override;
  void ShowMarkerBar(TVxChartBox& box, int bar) override;
  void SetPriceText(const std::string& text) override;
  int BarsToShow() const override { return barsToShow_; }
  bool IsMainWindow(const QWidget* w) const override { return w == this; }
  void SetActiveChartBox(TVxChartBox* box) override;
  void EndCurrentTool() override;
  void DefaultMouseModeCommand() override;
  void HideToolWindows() override;
  TZoomTool* ZoomTool() override;
  void FreeZoomTool() override;
  void SetZoomInDown(bool down) override;
  bool ToolFormMode() const override;
  void EnableChildWindows() override;
  void StartEraser(TChartChildWindow& window, int mode) override;
  void EraseAllCommand(TChartChildWindow& window) override;
  void StartTrainingCutoffTool(TChartChildWindow& window) override;
  void ShowSwingFiles() override;

  // ---- Parts of the window ----
  QWidget* TopControlBar = nullptr;
  QToolButton* PreviousDayProjectionButton = nullptr;  // "PDL"
  QToolButton* DailyPivotLevelsButton = nullptr;       // "DPL"
  QToolButton* LastBarInfoButton = nullptr;
  QTabBar* ChartsTabControl = nullptr;
  QWidget* SeparatorPanel = nullptr;
  QWidget* DocLeft = nullptr;
  QWidget* DocRight = nullptr;
  QMdiArea* MdiArea = nullptr;
  QWidget* panStatus = nullptr;
  // The status panels, left to right.
  QLabel *TrainingLabel, *BarCountLabel, *DateLabel, *OpenLabel, *HighLabel, *LowLabel,
      *CloseLabel, *ChangeLabel, *RangeLabel, *BarNumberLabel, *PrimarySwingsLabel,
      *ReferenceSwingsLabel;
  QMenu *FileMenu, *WorkspacesMenu, *HelpMenu;
  QAction *NewChartAction, *ExitAction, *NewWorkspaceAction, *OpenWorkspaceAction,
      *SaveWorkspaceAction, *SaveWorkspaceAsAction, *CloseWorkspaceAction,
      *DeleteWorkspaceAction, *NewGroupAction, *FlippingAction, *FlipPreviousAction,
      *FlipNextAction, *TileHorizontalAction, *TileVerticalAction, *CascadeAction,
      *ArrangeIconsAction, *AboutAction;

  // The window is being brought to the front by a second start of the program.
  void RaiseFromSignal();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void BuildMenus();
  void BuildTopControlBar();
  void BuildStatusBar();
  void TabChanged(int index);
  void TabRightClick();
  void ScheduleIdle();

  std::unique_ptr<TScreenManager> screenManager_;
  std::unique_ptr<TQuoteRecordList> quoteRecords_;
  TMainToolButtons* toolButtons_ = nullptr;  // a child object of the window
  int snapWeight_ = 5;
  int barsToShow_ = 263;
  bool shown_ = false;
  bool startupDone_ = false;
  bool quoteConnection_ = false;
  int idleChildCount_ = 0;
  int idleRefreshes_ = 0;
  bool idlePending_ = false;
  bool selectingTab_ = false;
};

}  // namespace vx
