// The main window: the frame of the workspace's chart, quote list and alert windows, with the
// workspace commands, the chart tabs, the top tool bar and the status panels. It reads its
// settings when it is made, posts its start-up work when first shown (the last workspace opens
// then), asks the workspace manager before it closes and keeps its placement in VX.INI.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/shell/CommandStates.h"
#include "charts/shell/MainWindowRules.h"
#include "charts/shell/MenuTable.h"
#include "charts/window/ui/ShellHost.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QToolButton;

class QTimer;

namespace vx {

class TBar;

class IAlertList;
class TKeyboardDispatcher;
class TLiveDataPanel;
class TMainCommands;
class TMainKeyCommands;
class TMainSetups;
class TMainStatusPanels;
class TMainLive;
class TMainMenus;
class TMainToolButtons;
class TMainToolForms;
class TMainViewButtons;
class TMainViewCommands;
class TQuoteRecordList;
class TScreenManager;

class TVexorMainForm : public QMainWindow, public IShellHost {
  Q_OBJECT
 public:
  // Services: the program's, handed to every window it opens; they outlive the window.
  explicit TVexorMainForm(TServices& services, QWidget* parent = nullptr);
  ~TVexorMainForm() override;

  TScreenManager& ScreenManager() const { return *screenManager_; }
  // The drawing-tool buttons of the left dock, the Fib price panel and the right dock.
  TMainToolButtons& ToolButtons() const { return *toolButtons_; }
  // The tool windows made at start (time bands, date calculators, calendar).
  TMainToolForms& ToolForms() const { return *toolForms_; }
  // The view buttons of the right dock and the swing panel of the top bar.
  TMainViewButtons& ViewButtons() const { return *viewButtons_; }
  // The view, swing and band commands over the active chart (the keys', the docks', the menus').
  TMainViewCommands& ViewCommands() const { return *viewCommands_; }
  // The active document window when it is a chart window.
  TChartChildWindow* ActiveChartWindow() const;

  // ---- Settings ----
  // The program-wide options of the services, which the main window's commands change.
  TProgramSettings& Settings() const { return services_.Settings; }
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
  // Whether the quote service answered at start (false when no quote-service layer is installed).
  bool QuoteConnection() const { return quoteConnection_; }
  // The quote list's records, from the start-up work on (nullptr before).
  TQuoteRecordList* QuoteRecords() const;
  // The alert list, from the start-up work on (nullptr before).
  IAlertList* AlertListOf() const;
  // Runs at the next idle moment after the number of document windows changed.
  void AppIdle();
  int IdleRefreshes() const { return idleRefreshes_; }

  // ---- Live data: the live-data panel, the alert list and its button, the outside feeds ----
  TMainLive& Live() const { return *live_; }
  // The symbol and interval boxes from VX.INI again; a symbol into the symbol box.
  void ReloadSymbolHistory();
  void SetToolbarSymbol(const std::string& symbol);
  // An alert fired: the alert list button flashes.
  void FlashAlertButton();
  // The swing panel's alert list button, showing the command's caption ("A", "A?").
  QToolButton* AlistListButton = nullptr;

  // ---- Status panels ----
  void ShowBar(int bar);
  void ShowStudyTitle();

  // ---- The main window's side for the windows (IShellHost) ----
  const TServices& Services() const override { return services_; }
  // The tool windows among the services: the main window's parts that make them list them here.
  TToolWindows& ToolWindows() { return services_.ToolWindows; }
  IAlertList& AlertList() override;
  void ShowMyAlertsDialog() override;
  void UpdateCommandStates() override;
  void SyncChartButtons(TChartChildWindow& window) override;
  void ShowBarValues(TVxChartBox& box, int bar) override;
  void ShowVisibleBars(TVxChartBox& box) override;
  void ReportManagerCommand(int paneNumber) override;
  bool HasReportManager() const override;
  void ShowMarkerBar(TVxChartBox& box, int bar) override;
  void SetPriceText(const std::string& text) override;
  // A feed bar a window refused: in a message box when InBox, else on the status bar's line of
  // refusals (with how many since the last box); named on the error stream either way.
  void TellFeedRefusal(const std::string& text, bool inBox) override;
  void TellLiveRefusal(const std::string& text) override;
  int BarsToShow() const override { return barsToShow_; }
  bool IsMainWindow(const QWidget* w) const override { return w == this; }
  void SetActiveChartBox(TVxChartBox* box) override;
  void EndCurrentTool() override;
  void ChartEntered(bool ready) override;
  void DefaultMouseModeCommand() override;
  void HideToolWindows() override;
  TZoomTool* ZoomTool() override;
  void FreeZoomTool() override;
  void SetZoomInDown(bool down) override;
  void SetZoomOutEnabled(bool enabled) override;
  bool ToolFormMode() const override;
  IToolFormHost* ToolFormHost() override;
  void EnableChildWindows() override;
  void StartEraser(TChartChildWindow& window, int mode) override;
  void EraseAllCommand(TChartChildWindow& window) override;
  void StartAddTextTool(TChartChildWindow& window) override;
  void StartTrainingCutoffTool(TChartChildWindow& window) override;
  void ShowSwingFiles() override;
  // The bars picked in mouse modes 4 and 8: to the compare-two-swings and swing-update windows.
  void SelectSwingAtBar(int bar) override;
  void PickSwingAtBar(int bar) override;
  // A new last bar of a chart window: the alert list checks it.
  void CheckNewBar(const std::string& symbol, const std::string& interval, TVxChartBox* box,
                   const TBar& bar) override;
  // The overlay's option dialog on the active chart (the Indicators menu and the chart menu).
  void OverlayCommand(const std::string& elementName) override;

  // ---- Menus and command states ----
  TMainMenus& Menus() const { return *menus_; }
  QAction* Action(TCmd command) const;
  QMenu* Menu(TMenuId menu) const;
  // The command runs the handler from now on (the item is enabled by the command states); a
  // command without a handler stays disabled.
  void SetCommandHandler(TCmd command, std::function<void()> handler);
  // The menus' commands and their states, the swing files, printing, fonts, backup and reports.
  TMainCommands& Commands() const { return *commands_; }
  // The flags last applied (the tool docks and the live panel read them too).
  const TCommandStates& CommandStates() const;
  // The update rules of the actions, also run by UpdateCommandStates.
  void UpdateActions() override;
  // The "Edit Primary" check of the swings menu (else "Edit Reference").
  bool EditPrimary() const override;
  // The "&Setups" submenu and the commands that start the other programs.
  TMainSetups& Setups() const { return *setups_; }
  bool PortfolioManagerAvailable() const override;
  void PortfolioManagerCommand() override;

  // ---- Parts of the window ----
  QWidget* TopControlBar = nullptr;
  // The live-data panel, the last of the top bar: it takes the rest of its row.
  TLiveDataPanel* LiveDataPanel = nullptr;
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
  QLabel *TrainingLabel, *BarCountLabel, *DateLabel, *OpenLabel, *HighLabel, *LowLabel, *CloseLabel,
      *ChangeLabel, *RangeLabel, *BarNumberLabel, *PrimarySwingsLabel, *ReferenceSwingsLabel;
  // The status bar's line under the panels: the feed's bars refused without a message box.
  QLabel* FeedRefusalLabel = nullptr;
  QMenu *FileMenu, *WorkspacesMenu, *HelpMenu, *SwingsPopupMenu;
  QAction *NewChartAction, *ExitAction, *NewWorkspaceAction, *OpenWorkspaceAction,
      *SaveWorkspaceAction, *SaveWorkspaceAsAction, *CloseWorkspaceAction, *DeleteWorkspaceAction,
      *NewGroupAction, *FlippingAction, *FlipPreviousAction, *FlipNextAction, *TileHorizontalAction,
      *TileVerticalAction, *CascadeAction, *ArrangeIconsAction, *AboutAction;

  // The window is being brought to the front by a second start of the program.
  void RaiseFromSignal();

 signals:
  // UpdateCommandStates applied new flags.
  void commandStatesUpdated();
  // The start-up work after the first paint is done (the workspace opened at start included).
  void startupFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  // Posts the start-up work once the window is first exposed (and so painted).
  void PostStartupWhenPainted();
  static constexpr int kStartupWaitMs = 1000;
  void BuildMenus();
  void BuildTopControlBar();
  void TabChanged(int index);
  // The title of the window whose tab is under the mouse (the selected one's off the tabs):
  // a right click does not select a tab.
  void TabRightClick(const QPoint& at);
  void ScheduleIdle();
  // The command states once the current events are done (after a key, as after a button).
  void ScheduleStatesUpdate();

  TServices& services_;
  std::unique_ptr<TMainLive> live_;
  std::unique_ptr<TMainStatusPanels> status_;
  std::unique_ptr<TScreenManager> screenManager_;
  TMainToolButtons* toolButtons_ = nullptr;  // a child object of the window
  TMainToolForms* toolForms_ = nullptr;      // a child object of the window
  TMainViewButtons* viewButtons_ = nullptr;  // a child object of the window
  TMainMenus* menus_ = nullptr;              // a child object of the window
  std::unique_ptr<TMainViewCommands> viewCommands_;
  std::unique_ptr<TMainCommands> commands_;
  std::unique_ptr<TMainSetups> setups_;
  std::unique_ptr<TMainKeyCommands> keyCommands_;
  std::unique_ptr<TKeyboardDispatcher> keyboard_;
  int snapWeight_ = 5;
  int barsToShow_ = 263;
  bool shown_ = false;
  bool startupDone_ = false;
  bool quoteConnection_ = false;
  int idleChildCount_ = 0;
  int idleRefreshes_ = 0;
  bool idlePending_ = false;
  bool statesUpdatePending_ = false;
  bool selectingTab_ = false;
};

}  // namespace vx
