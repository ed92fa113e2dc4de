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
#include "core/studies/SetupStudyCommand.h"
#include "charts/window/ui/ShellHost.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QToolButton;

class QTimer;

namespace vx {

class IScoreGrid;
class TBar;
class TVxAnalysis;


class IAlertList;
class IProgramLauncher;
class TBarUpdateListener;
class TConnectionStatusForm;
class TKeyboardDispatcher;
class TLiveDataPanel;
class TMainKeyCommands;
class TMainMenus;
class TMainToolButtons;
class TMainToolForms;
class TMainViewButtons;
class TQuoteCollectorRegistration;
class TQuoteRecordList;
class IAlertListOwner;
class TScreenManager;
class TSharedBarFeed;
struct TTutorialsMenu;
class TVxPriceStudyBox;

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
  TQuoteRecordList* QuoteRecords() const { return quoteRecords_.get(); }
  // The alert list, from the start-up work on (nullptr before).
  IAlertList* AlertListOf() const;
  // The program's alert list from the services, else one that records what it is handed.
  std::unique_ptr<IAlertList> MakeAlertList(bool subscribe);
  // Runs at the next idle moment after the number of document windows changed.
  void AppIdle();
  int IdleRefreshes() const { return idleRefreshes_; }

  // ---- Live data: the live-data panel, the status and alert list buttons, the outside feeds ----
  // The live chart command (the panel's button): the bar count kept, the chart opened by the
  // workspace manager, the boxes reloaded, the interval remembered.
  void NewLiveChartCommand();
  // "Sorted" and "Edit Symbol History" of the symbol box's menu.
  void SortedCommand();
  void EditSymbolHistoryCommand();
  // The symbol and interval boxes from VX.INI again; a symbol into the symbol box.
  void ReloadSymbolHistory();
  void SetToolbarSymbol(const std::string& symbol);
  // The status button: the connection-status window made when missing, and shown.
  void StatusButtonClick();
  // The status window posted a change: the button's hint and colour follow it.
  void ConnectionStatusChanged();
  // The alert list command (the swing panel's button, Ctrl+A).
  void AlertListCommand();
  // An alert fired: the alert list button flashes.
  void FlashAlertButton();
  // The alert button stops blinking where it is.
  void StopAlertFlash();
  // The swing panel's alert list button, showing the command's caption ("A", "A?").
  QToolButton* AlistListButton = nullptr;
  // A notice of the shared-memory bar feed: kind and the record's index.
  void HandleSharedBarUpdate(uint32_t kind, uint32_t index);
  // The feed's notices arrive on this socket from the first show on (nullptr before).
  TBarUpdateListener* BarUpdateListener() const { return barListener_; }
  TSharedBarFeed& SharedBarFeed() const { return *barFeed_; }
  // Registered with a quote collector at the first show.
  bool CollectorRegistered() const;

  // ---- The home page and the tutorials ----
  void HomePageCommand();
  void OpenTutorialCommand(int tag);
  const TTutorialsMenu& Tutorials() const { return *tutorials_; }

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
  bool HasReportManager() const override { return static_cast<bool>(reportManager_); }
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
  // What UpdateCommandStates reads, from the active chart, the workspace and the settings.
  TCommandInputs GatherCommandInputs() const;
  // The flags last applied (the tool docks and the live panel read them too).
  const TCommandStates& CommandStates() const { return states_; }
  const TActionStates& ActionStates() const { return actionStates_; }
  // The update rules of the actions, also run by UpdateCommandStates.
  void UpdateActions() override;
  // The "Edit Primary" check of the swings menu (else "Edit Reference").
  bool EditPrimary() const override;

  // ---- Commands of the menus ----
  // A study of the "&Setups" menu (its number and caption) on the active chart; a scan that
  // throws is reported in a message.
  TSetupStudyResult SetupStudyCommand(int tag, const std::string& caption);
  // "Erase current item": the study and its marks go, the first swing panel is emptied.
  void EraseCurrentStudy();
  // "Portfolio &Manager" and "VX Trade Scanner...".
  bool PortfolioManagerAvailable() const override;
  void PortfolioManagerCommand() override;
  void TradeScannerCommand();
  // "Save Primary Swing File" and the other three of the swings menu.
  void SaveSwingFileCommand(bool primary, bool saveAs);
  // How the other programs are started (tests give their own).
  IProgramLauncher& Launcher();
  void SetLauncher(std::unique_ptr<IProgramLauncher> launcher);
  void PrintChartCommand();
  void PrintSetupCommand();
  // The font dialog for a VX.INI font section; on OK its four keys are written and every chart
  // window applies its fonts again.
  void FontCommand(const std::string& section);
  void BackupCommand();
  void DeleteSwingFileCommand();
  void EOWScannerCommand();
  void LogScaleCommand();
  // Ends the current tool and switches the active chart window's training mode.
  void TrainingModeCommand();
  void SetBarType(int barType);
  // Switches a VX.INI [section] key between true and false (the check marks follow).
  void ToggleSetting(const char* section, const char* key, bool defaultValue);
  // F3: the top bar's visibility flips and the status bar, the docks and the nine menus follow.
  void FullScreenSwitch();
  bool IsFullScreen() const { return fullScreen_; }

  // ---- View, swing and band commands over the active chart (also the right dock's) ----
  void TallerBars();
  void ShorterBars();
  void MoreBars(int bars);
  void FewerBars(int bars);
  void ChartUp();
  void ChartDown();
  void ShiftBarsLeft();   // scroll forward one bar
  void ShiftBarsRight();  // scroll back one bar
  void ToggleBars();
  void ToggleSwings();
  void TrainingNextBar();
  void RangeFromMarker();
  void RangeToMarker();
  void ZoomInKey();   // halves the visible range, keeping the last bar
  void ZoomOutKey();  // doubles it to the left
  void CycleRange();
  void ToggleGrid();
  void SelectPrimaryDegree(int degree);
  void SelectReferenceDegree(int degree);
  void ToggleWaveBand(int band);
  void HideIndicatorsCommand();
  void ToggleIndicatorPanes();  // all hidden or shown again
  void ToggleTabbedPanes();
  void EditPivotAtMarker(char command);
  // Repaints the active chart window.
  void RefreshActiveChart();

  // ---- What later subsystems give the main window ----
  // The delete-swings dialog (prepared and modal); the Tools item runs it when no chart is open.
  void SetDeleteSwingsDialog(std::function<void()> dialog);
  // The backup itself, after the registry write and only without open windows: the program's
  // backup (the file dialog, the "Progress" window, the self-restoring file) unless another is
  // given; nullptr gives the program's back.
  void SetBackupRunner(std::function<void()> runner);
  // The end-of-wave scan window, made on first use and owned by the main window.
  void SetWaveScanFactory(std::function<QWidget*(TVexorMainForm&)> factory);
  QWidget* WaveScanWindow() const { return waveScan_; }
  // The report manager dialog for a selection value, shown modally over the owner.
  void SetReportManagerDialog(std::function<void(QWidget* owner, int paneIndex)> dialog);
  // The custom price projection grid of the active chart window: its window and the loading of a
  // histogram's lines into it.
  std::function<QWidget*(TChartChildWindow&)> CppGridFormOf;
  std::function<void(TChartChildWindow&, int histogramNumber)> LoadCppLines;

  // ---- Services for the report windows ----
  void ShowReportManager(int paneIndex);
  int LastReportKind() const { return lastReport_; }
  // Time-study pane n of the active chart window shows the stored histogram of the number.
  void ShowSavedHistogram(int pane, int histogramNumber);
  void ShowCppLines(int histogramNumber);
  // Pane n shows the grid's histogram; the pane's new analysis (nullptr without a chart window).
  TVxAnalysis* ShowHistogramFromGrid(int pane, const IScoreGrid& grid, int histogramNumber,
                                     int reportType);
  bool PaneShowsHistogram(int histogramNumber) const;
  TVxPriceStudyBox* GetActiveCPPStudy() const;
  QWidget* GetActiveCPPGridForm() const;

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
  QLabel *TrainingLabel, *BarCountLabel, *DateLabel, *OpenLabel, *HighLabel, *LowLabel,
      *CloseLabel, *ChangeLabel, *RangeLabel, *BarNumberLabel, *PrimarySwingsLabel,
      *ReferenceSwingsLabel;
  QMenu *FileMenu, *WorkspacesMenu, *HelpMenu, *SwingsPopupMenu;
  QAction *NewChartAction, *ExitAction, *NewWorkspaceAction, *OpenWorkspaceAction,
      *SaveWorkspaceAction, *SaveWorkspaceAsAction, *CloseWorkspaceAction,
      *DeleteWorkspaceAction, *NewGroupAction, *FlippingAction, *FlipPreviousAction,
      *FlipNextAction, *TileHorizontalAction, *TileVerticalAction, *CascadeAction,
      *ArrangeIconsAction, *AboutAction;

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
  void BuildSetupsMenu();
  void InstallCommandHandlers();
  void MenuOpening(TMenuId menu);
  void ApplyCommandStates(const TCommandStates& s, const TCommandInputs& in);
  void ApplyActionStates(const TCommandInputs& in);
  // The active chart window, its price pane holding a chart; nullptr otherwise.
  TChartChildWindow* ActiveChartWithBars() const;
  void BuildTopControlBar();
  void BuildLiveDataPanel();
  void InstallLiveCommands();
  void PrepareAlertListButton();
  void LoadTutorials();
  // The services' connection-status window once made; nullptr before.
  TConnectionStatusForm* StatusForm() const;
  void ConnectStatusForm();
  void StartFeeds();
  void EndFeeds();
  void BuildStatusBar();
  void TabChanged(int index);
  void TabRightClick();
  void ScheduleIdle();
  // The command states once the current events are done (after a key, as after a button).
  void ScheduleStatesUpdate();

  TServices& services_;
  std::unique_ptr<TScreenManager> screenManager_;
  std::unique_ptr<TQuoteRecordList> quoteRecords_;
  std::unique_ptr<IAlertListOwner> alertOwner_;
  std::unique_ptr<IAlertList> alertList_;
  QTimer* flashTimer_ = nullptr;
  std::vector<std::string> flashSteps_;
  std::unique_ptr<TSharedBarFeed> barFeed_;
  TBarUpdateListener* barListener_ = nullptr;  // a child object of the window
  std::unique_ptr<TQuoteCollectorRegistration> collector_;
  std::unique_ptr<TTutorialsMenu> tutorials_;
  QObject* statusFormConnected_ = nullptr;
  bool flashing_ = false;
  TMainToolButtons* toolButtons_ = nullptr;  // a child object of the window
  TMainToolForms* toolForms_ = nullptr;      // a child object of the window
  TMainViewButtons* viewButtons_ = nullptr;  // a child object of the window
  TMainMenus* menus_ = nullptr;              // a child object of the window
  std::unique_ptr<TMainKeyCommands> keyCommands_;
  std::unique_ptr<TKeyboardDispatcher> keyboard_;
  std::unique_ptr<IProgramLauncher> launcher_;
  TCommandStates states_;
  TActionStates actionStates_;
  bool editPrimary_ = true;
  bool fullScreen_ = false;
  std::function<void()> deleteSwingsDialog_, backupRunner_;
  std::function<QWidget*(TVexorMainForm&)> waveScanFactory_;
  QWidget* waveScan_ = nullptr;
  std::function<void(QWidget*, int)> reportManager_;
  int lastReport_ = -1;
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
