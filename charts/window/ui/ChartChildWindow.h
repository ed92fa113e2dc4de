// The window of one chart: the top panel (auto update, freeze, margins, notes, the last bar's
// values, the live panel), the price pane with its price-label and price-study columns, the
// price axis and the time axis placed by ArrangePanes, the indicator panes below; it opens the
// chart's data, routes the mouse of its panes by the mouse mode, and keeps the data current
// (reloads, live ticks, the shared-memory feed, auto update from the data file).
#pragma once

#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "core/chart/BarListOptions.h"
#include "core/services/ToolServices.h"
#include "core/studies/AnalysisPanes.h"
#include "platform/canvas/Canvas.h"
#include "charts/window/ChartMouse.h"
#include "charts/window/ChartWindowRules.h"
#include "objects/ObjectAlerts.h"
#include "charts/window/ui/SwingWindows.h"
#include "charts/window/ui/VxMDIBaseForm.h"

class QImage;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QMouseEvent;
class QTabBar;
class QTimer;
class QToolButton;
class QAction;
namespace vx {

class TBar;
class TChart;
class IToolPane;
class ICPPGridForm;
class TLineTool;

class TLine;
}

namespace vx {

class IFormulaList;
class IPrinterClip;
class TChartBoxAnalysisView;
class TChartCppOwner;
class TCPPGridForm;
class TChartBoxCursors;
class TChartToolPane;
class TMarkeeListener;
class TTimeStudyManager;
class TVxChartBox;
class TVxPriceBox;
class TVxPriceLabelBox;
class TVxPriceStudyBox;
class TVxTimeBox;
class TVxTimeStudyBox;
struct TGenTickSettings;

class TChartChildWindow : public TVxMDIBaseForm,
                          public IIndicatorWindow,
                          public ITimeBandChartWindow {
  Q_OBJECT
 public:
  // What to open, as the open-chart dialog, the live-chart command and the open-by-number
  // command fill it.
  struct TOpenRequest {
    bool Live = false;
    std::string Symbol, Interval;  // live
    bool AllSessions = false;      // live
    int ChartNumber = 0;
    char Periodicity = 'D';
    std::string ChartName, Vendor;
    std::string TemplateFile;  // empty: none
    TSpreadSpec Spread;  // operation '-' spread, '/' ratio, '*' product, ' ' none
  };

  explicit TChartChildWindow(IShellHost* host = nullptr, QWidget* parent = nullptr);
  ~TChartChildWindow() override;

  // ---- Opening ----
  bool OpenChart(const TOpenRequest& request);
  void ShowLastBars();
  void AfterDataChange();
  void RecalculateAll();
  // Tells the user once about lines of the data file the load left out (a file cut short).
  void ReportSkippedLines();
  void PassLastBarToAlerts();
  void UpdateLastBarPanel();

  // ---- What others read ----
  int RealBarCount() const override;
  std::string ChartDisplayName() const;
  std::string ChartIntervalText() const;
  TChart* ChartOf() const;
  bool IsLiveChart() const { return LiveChart; }
  bool IsModified() const;
  bool HasUnsavedSwings() const;

  // ---- Operations ----
  void RepaintChart();
  void ArrangePanes();
  void SetTopPanelVisible(bool visible);
  // The top panel by the last-bar display option (the workspace manager's, else VX.INI's).
  void ShowTopPanelByOption();
  void ApplyFonts();
  void ScrollOneBar(bool back);
  void ScrollOnePage(bool back);
  void ResetScaleMargins();
  void ToggleFreezeScale();
  void ShowValuesAtBar(int bar);
  QWidget* GetPane(int n);
  void ShowAtrDegree(int degree);
  // Shows the projection column and keeps the view's width (the panes are arranged after).
  void RefitView();
  void ApplyHidePriceWindows() {}

  // ---- Printing and capture (ChartChildPrint.cpp) ----
  // Prints the window into the page rectangle (printer pixels) of the printer the caller chose;
  // false when the printer cannot be painted on.
  bool PrintChart(QPagedPaintDevice& printer, int left, int top, int right, int bottom);
  // The printed page on any canvas: the panes at their places, the plot frame, the top line,
  // the bottom line and the last bar's values.
  void PaintPrintedChart(TCanvas& canvas, IPrinterClip& clip, int left, int top, int right,
                         int bottom);
  // The capture command: the question, then the picture saved as a GIF file or printed on one
  // page of the program's printer (after its print dialog).
  void CaptureAsGif();
  // The window as the capture takes it: caption band, client area, footer band, black frame.
  QImage CapturePicture();
  // The capture's question: 1 "&Capture", 0 "&Print", -1 cancelled.
  static int AskSnapshotSetup(const std::string& question);

  // ---- Bars: what-if prices, CSV export, auto-update options (ChartChildBars.cpp) ----
  // Adds the provisional bar (once) and edits its prices in "Set What-If Bar Prices".
  void EditWhatIfPrices();
  // AfterDataChange, then the focus to the price pane.
  void FocusAfterChange();
  // Takes the what-if bar off the chart (nothing without one), the future bars made again.
  void RemoveWhatIfBar();
  // "Export bars as CSV...": every real bar.
  void ExportBarsAsCsv();
  // The right-button press on the auto-update button: "Auto Update Options" with the window's
  // values; OK takes the new ones (and a running timer its new period).
  void EditAutoUpdateOptions();

  // ---- Mouse modes, cross-hair and popup ----
  void ToggleCrosshair();
  void SuppressPopup();
  void PostRestorePopup();
  void FinishZoom();
  void CancelZoom();
  // The menu the price pane opens on a right-button release; nullptr while suppressed.
  QMenu* PanePopup() const { return panePopup_; }

  // ---- Popup menus and object commands (ChartChildMenus.cpp) ----
  // The object menu for the object within 10 pixels of (x, y) in arrow mode; false when none was
  // hit (or a floating tool window is in use, or nothing is drawn).
  bool ShowObjectPopup(int x, int y);
  // The hit object deselected and forgotten.
  void ClearHitObject();
  // A full-chart alert of a formula of the chart menu's "Alerts" or "My Alerts".
  void AddFormulaAlert(const std::string& formula, const std::string& caption, bool setupFlag);
  // The hit object's group (or the object) moved by whole pixel steps; a positive dy raises it.
  void NudgeHitObject(int dx, int dy);
  void NudgeUp() { NudgeHitObject(0, 1); }
  void NudgeDown() { NudgeHitObject(0, -1); }
  void NudgeLeft() { NudgeHitObject(-1, 0); }
  void NudgeRight() { NudgeHitObject(1, 0); }
  // The nudge window over the hit object, modal; the hit object is cleared afterwards.
  void ShowNudgeDialog(bool horizontal, bool vertical);
  // The chart menu made ready before it opens.
  void PicManagementMenuPopup();
  // The commands of the object menu.
  void EraseLineCommand();
  void EraseGroupCommand();
  void KeepMeCommand();
  void EraseAllCommand();
  void MakeAlertCommand();
  void ColorCommand(bool group);
  void ThickCommand();
  void GroupThickCommand();
  void CopyCommand();
  void MoveCommand();
  void EditTextCommand();
  // The cross-hair menu's alerts at the cross-hair's price or date.
  void MakePriceAlert();
  void MakeTimeAlert();
  // The notes editor; both OK and Cancel count as a change of the window.
  void EditNotes();
  // The colour dialog of the object commands: true with the colour chosen.
  bool AskColor(TColor& color);

  // ---- Swings, training and the study columns (ChartChildSwings.cpp) ----
  void MakeManualSwingFile();
  void SetupAutoSwings(bool showDialog);
  void LoadPrimarySwings();
  void LoadReferenceSwings();
  void UnloadPrimarySwings();
  void UnloadReferenceSwings();
  // Mouse mode 7: pivots are edited with the mouse (the cursor says which swings).
  void ToggleSwingEditMode();
  void EndSwingEditMode();
  void SetTrainingMode(bool on);
  bool IsTraining() const;
  // The training cut-off tool finished on a bar: the chart keeps its first Bars bars.
  void ApplyTrainingCutoff(int bars);
  // One bar more or fewer; false when the reload failed (or there is no bar fewer to show).
  bool TrainingForward();
  bool TrainingBack();
  void TogglePrzColumn();
  // The windows of the swing studies the program gave (nullptr: none).
  IChartSwingWindows* SwingStudies() const;
  void ToggleCppColumn();
  void ShowPriceRhythmZones();
  void ShowTimeRhythmZones(int paneNumber);
  void ShowPrzDetail();
  void UpdateCpp();
  void ShowCppDetail();
  void CloseAnalysisWindows();
  void HideRhythmZoneWindows();

  // ---- Indicator panes and overlays (ChartChildIndicators.cpp) ----
  // The option dialog of the pane indicator with that element name, for pane n (0: a new pane);
  // nothing for a name of no pane indicator or when the pane cannot be had.
  void ShowIndicatorProperties(int paneNumber, const std::string& elementName);
  // The histogram of a report's score grid in pane n (0: a new pane), in place of the pane's
  // analysis; nullptr when there is no pane.
  TVxAnalysis* ShowHistogramPane(int paneNumber, const IScoreGrid& grid, int histogramNumber,
                                 int reportType);
  // The stored histogram of the number in pane n (0: a new pane); nullptr when there is no pane
  // or its tables cannot be read (said in a message).
  TVxAnalysis* ShowStoredHistogramPane(int paneNumber, int histogramNumber);
  bool ShowsHistogram(int histogramNumber) const;
  bool HasIndicatorPanes() const;
  void ClosePane(TVxTimeStudyBox* pane);
  void SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text);
  // Tabbed or stacked panes, kept in the display state; "Tabbed" toggles.
  void SetPanesTabbed();
  void SetPanesStacked();
  void TogglePanesTabbed();
  // "Show All Time Windows", "Hide All Time Windows" (Ctrl+T toggles), "Remove All Time Windows".
  void ShowAllPanes();
  void HideAllPanes();
  void ToggleAllPanes();
  void RemoveAllPanes();
  void RepaintPanes();
  // "Time Window Size": 0 Tiny .. 4 Extra Large.
  void SetPaneSize(int sizeIndex);
  // "Time Bands": the time-band window for the pane, with primary swings only; "Remove Time
  // Bands"; "Remove This Window" (the report runner first lets go of the pane's histogram).
  void ShowTimeBands(TVxTimeStudyBox* pane);
  void RemoveTimeBands(TVxTimeStudyBox* pane);
  // The time-band window follows the marker and the swings while it is shown.
  std::shared_ptr<void> ListenToMarker(std::function<void(int barNumber)> listener) override;
  TSwingsManager* PriceSwings() override;
  void RemoveThisWindow(TVxTimeStudyBox* pane);
  // The "indicators" element: the showing overlays of the price pane.
  void WriteOverlayIndicators(pugi::xml_node node) const;
  void ReadOverlayIndicators(const pugi::xml_node& element);
  // The pane menu made ready for the pane it opens on (nullptr: opened elsewhere).
  void TimeStudyPopUpMenuPopup(TVxTimeStudyBox* pane);
  // The menu's five overlay items checked by the overlays that show.
  void CheckOverlayItems(QMenu* menu) const;
  // The pane the pane menu was last prepared for (nullptr: none, or it closed).
  TVxTimeStudyBox* MenuPane() const;
  void UpdateMainCommands() override;

  // ---- As the indicator dialogs see the window ----
  IAnalysisView& AnalysisView() override;
  void ClosePane(IIndicatorPane& pane) override;

  // ---- Data updates ----
  bool UpdatesAllowed() const;
  void ReloadBars();
  void AutoUpdateFromFile();
  // A bar of the shared-memory feed for the chart of key Symbol: true when this chart took it;
  // a bar the chart refuses (older than its last bar, far after it) says why in Refusal.
  bool ApplyFeedBar(const std::string& symbol, const TBar& bar, std::string* refusal = nullptr);
  void AddBars();  // "+ 50" of a live chart
  // Switches auto update on or off as a click of the button does.
  void SetAutoUpdate(bool on);
  int AutoUpdatePeriodMs() const {
    return vx::AutoUpdatePeriodMs(UpdateFrequency, UpdateUnitSeconds);
  }
  TAutoUpdateLight AutoUpdateLight() const { return light_; }

  // ---- Window base ----
  void DefaultCaption(std::string& text) const override;
  void ReadWindowDocument(const TWorkspaceWindow& window) override;
  int WindowType() const override { return 0; }
  static std::string XmlTag() { return "chart"; }
  std::string ElementTag() const override { return XmlTag(); }
  bool ReservedFlag() const override { return true; }
  void RepaintWindow() override;
  void WriteWindowAttributes(TWorkspaceWindow& window) override;
  // The children "chartbox", "timeStudies", "indicators", "cpp" (with a price histogram),
  // "update" and "state".
  void WriteWindowChildren(TWorkspaceWindow& window) override;
  void WriteXmlChildren(pugi::xml_node& element);
  // The window and its swing files count as saved: the workspace holding them was written.
  void MarkSaved();
  // The window rebuilt from its element: placement, chart, panes, overlays, projection column,
  // auto update, state and the visible range. False when the chart cannot be had (Symbol: the
  // live chart's symbol, else empty); the caller closes the window then.
  bool LoadChart(const TWorkspaceWindow& window, bool liveAllowed, std::string& symbol);
  bool LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed, std::string& symbol);

  // ---- Templates (the panes, overlays and display state of a chart, "*.tpl") ----
  bool SaveTemplateXml(const std::string& file);
  // Adds the template's panes to those open and applies its state and overlays; a file that
  // does not parse is reported ("Unable to open " and the quoted name) and changes nothing.
  bool LoadTemplate(const std::string& file);
  void SaveTemplateDialog();
  void LoadTemplateDialog();
  // The undo state is the price pane's root object set.
  void WriteUndoState(pugi::xml_node& node) override;
  void ReadUndoState(const pugi::xml_node& node) override;

  // ---- Parts of the window ----
  QWidget* TopPanel;
  QToolButton* AutoUpdateButton;
  QToolButton* FreezeScaleButton;
  QLabel* ResetMargins;
  QLabel* HasNotesLabel;
  QWidget* LastBarInfoPanel;
  QLabel *lastDate, *lastOpen, *lastHIgh, *lastLow, *lastClose, *lastChange;
  QWidget* QuoteComPanel;
  QLabel* BarCountLabel;
  QToolButton* AddBarsButton;
  QTabBar* IndicatorTabControl;
  // The chart menu's "Indicators" and the items of the pane menu.
  QAction *PanePropertiesItem, *PaneDetailsItem, *TimeReportsItem, *TimeBandsItem,
      *RemoveTimeBandsItem, *TabbedItem, *RemoveThisWindowItem;
  QMenu *TechnicalIndicatorsItem, *PaneWindowSize;
  QAction* PaneSizeItems[5];
  QMenu *PicManagementMenu, *LineHitPopupMenu, *CrossHairPopupMenu, *TimeStudyPopUpMenu,
      *PRZManagementMenu, *CPPManagementMenu;
  QTimer *AutoUpdateTimer, *RetryUpdateTimer, *BlockedUpdateTimer;
  QAction *UpdateTimerAction, *AddBarsAction;

  // ---- Fields ----
  std::string WindowId;
  bool Ready = false;
  TVxChartBox* ChartBox = nullptr;
  TVxPriceStudyBox* PrzColumn = nullptr;
  TVxPriceLabelBox* PriceLabelColumn = nullptr;
  TVxPriceStudyBox* CppColumn = nullptr;
  TVxPriceBox* PriceAxis = nullptr;
  TVxTimeBox* TimeAxis = nullptr;
  std::unique_ptr<TChartBoxCursors> Cursors;  // the hot bar and the marker
  int MarkerListenerId = -1;
  TPanState Pan;
  // The press that began a line, for a release that ends it.
  TToolDrag ToolDrag;
  int ChartNumber = 0;
  char Periodicity = ' ';
  bool AutoUpdate = false;
  int UpdateFrequency = 10;
  int UpdateUnitSeconds = 1;
  TAutoUpdateRetry Retry;
  int TimeAxisDragX = -1;
  int PriceAxisDragY = -1;
  std::string Notes;
  bool Modified = true;
  bool LiveChart = false;
  float LastTickClose = -1.0f;
  bool ReloadPending = false;
  std::unique_ptr<TTimeStudyManager> TimeStudyManager;
  // The price pane as the projection column's histogram sees it.
  std::unique_ptr<TChartBoxAnalysisView> CppView;

  // The drawn object the last object menu was opened on; nullptr otherwise.
  TLine* HitObject = nullptr;

  // ---- Items of the menus (ChartChildMenus.cpp) ----
  QAction *EraseMenuItem, *CrosshairItem, *EditMyAlertsItem, *mnuFileNew2, *NewWorkspace2,
      *mnuFileOpen2, *mnuFileSave2, *mnuFileSaveAs2, *MakeSwingFile, *mnuSwingsLoadPriSwings,
      *ExportMenuItem, *LoadTemplate1, *mnuGoToPortfolioManager2, *ShowAllTimeWindows,
      *Hidealltimewindows, *CloseAllTimeWindowsMenuItem, *PRZ1, *ShowCustomPriceProjection1;
  QMenu *Indicators1, *AlertsItems, *MyAlertsItem, *WindowSize1;
  QAction* WindowSizeItems[5];
  QAction *EraseLineMenuItem, *EraseGroupItem, *KeepmeItem, *EraseAllMenuItem, *MakeAlertItem,
      *ColorItem, *GroupColorItem, *CopyLineItem, *MoveLineItem, *ThickItem, *GroupThickItem,
      *EditTextItem, *ShiftGroupVerticallyItem, *ShiftSelectionItem, *PropertiesMenuItem,
      *CancelpopMenuItem;
  QAction *MakePriceAlertItem, *MakeTimeAlertItem, *Cancel1;
  QAction *ShowPRZItem, *RunPRZItem, *ShowPrzDetailItem;
  QAction *showCPPItem, *UpdateCPPItem, *ShowCPPDetailItem;
  // Ctrl+E and Ctrl+T on the window.
  QAction *ExportShortcut, *TimeWindowsShortcut;

  // ---- What other subsystems give the window (empty until they exist) ----
  // The price pane snaps the hot bar and the tools to pivots.
  std::function<bool()> HotPivots;

  // A drawing tool made on this window's price pane.
  TLineTool* OwnTool() const;
  // The price pane as the drawing tools made on it see it.
  IToolPane& ToolPane();
  // The custom price projection grid the projection tools of this window feed (made on first
  // need).
  ICPPGridForm& CppGrid();
  TCPPGridForm& CppGridForm();

 protected:
  void FormActivate() override;
  void FormDeactivate() override;
  bool FormCloseQuery() override;
  void FormClose() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTopPanel();
  void BuildIndicatorMenus();
  void AddIndicatorItems(QMenu* menu, bool paneMenu);
  void LayoutTopPanel();
  void SetLight(TAutoUpdateLight light);
  void UpdateTimerActionExecute();
  void UpdateTimerActionUpdate();
  // The live panel's real bar count and " bars", its label sized to the text.
  void UpdateBarCountLabel();
  void AutoUpdateTimerTick();
  void BlockedUpdateTimerTick();
  void LiveTick();
  bool SnapToPivots() const { return HotPivots && HotPivots(); }
  std::string PriceTextAt(int row) const;
  TActiveFormKind ActiveFormKind() const;
  void BringToFront();
  void BuildMenus();
  // The formula list of the services behind "My Alerts" or "Alerts"; nullptr without.
  IFormulaList* FormulaListOf(bool myAlerts) const;
  void FillFormulaMenu(QMenu* menu, bool myAlerts);
  void FormulaAlertItemClick(int index, bool myAlerts);
  void PrepareObjectMenu();
  void LineHitPopupMenuPopup();
  void PRZManagementMenuPopup();
  void CPPManagementMenuPopup();
  void ColumnMouseDown(QWidget* column, QMouseEvent* e);
  // The unsaved-swings question, asked only when the swings the command drops are unsaved: true
  // when the command may go on.
  bool ContinueWithUnsavedSwings(bool unsaved);
  bool TrainingStep(int step);
  TAlertChart AlertChart() const;

  void PaneMouseDown(QMouseEvent* e);
  // The current tool takes a click at (x, y) of the pane; a tool that is done ends.
  void ToolClickAt(TLineTool& tool, int x, int y);
  void PaneMouseUp(QMouseEvent* e);
  void PaneMouseMove(QMouseEvent* e);
  void PaneDoubleClick(QMouseEvent* e);
  void PriceAxisMouseDown(QMouseEvent* e);
  void PriceAxisMouseMove(QMouseEvent* e);
  void TimeAxisMouseMove(QMouseEvent* e);
  void OpenPanePopup(const QPoint& globalPos);

  QPointer<QMenu> panePopup_;
  QPointer<TVxTimeStudyBox> menuPane_;
  int paneMenuTag_ = 0;  // the pane the pane menu's indicator choices go to (0: a new one)
  std::unique_ptr<IRhythmZoneWindow> przForm_, trzForm_;
  std::unique_ptr<TChartCppOwner> cppOwner_;
  std::unique_ptr<TCPPGridForm> cppGridForm_;
  TAutoUpdateLight light_ = TAutoUpdateLight::Off;
  std::unique_ptr<TMarkeeListener> markerListener_;
  std::unique_ptr<TChartToolPane> toolPane_;
};

}  // namespace vx
