// The window of one chart: the top panel (auto update, freeze, margins, notes, the last bar's
// values, the live panel), the price pane with its price-label and price-study columns, the
// price axis and the time axis placed by ArrangePanes, the indicator panes below; it opens the
// chart's data and keeps its widgets. Each section of its work is a class of its own that the
// window owns: the mouse (TChartPaneMouse), the menus made from their table (TChartMenus), the
// object menu's commands (TChartObjectMenu), the swing commands and study columns
// (TChartSwingCommands), the indicator panes (TChartIndicatorPanes), keeping the data current
// and training (TChartDataFeed), printing and capture (TChartPrinting), the workspace element and
// templates (TChartWorkspaceXml) and the top panel (TChartTopBar).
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
class TChartDataFeed;
class TChartIndicatorPanes;
class TChartMenus;
class TChartObjectMenu;
class TChartPaneMouse;
class TChartPrinting;
class TChartSwingCommands;
class TChartTopBar;
class TChartWorkspaceXml;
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

// A label's or button's text colour.
void SetFontColor(QWidget* w, TColor c);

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

  // ---- The sections of the window's work ----
  TChartPaneMouse& PaneMouse() { return *paneMouse_; }
  TChartMenus& Menus() { return *menus_; }
  TChartObjectMenu& ObjectMenu() { return *objectMenu_; }
  TChartSwingCommands& SwingCommands() { return *swingCommands_; }
  TChartIndicatorPanes& IndicatorPanes() { return *indicatorPanes_; }
  TChartDataFeed& DataFeed() { return *dataFeed_; }
  TChartPrinting& Printing() { return *printing_; }
  TChartWorkspaceXml& WorkspaceXml() { return *workspaceXml_; }
  TChartTopBar& TopBar() { return *topBar_; }

  // ---- Operations others call, done by the sections ----
  bool PrintChart(QPagedPaintDevice& printer, int left, int top, int right, int bottom);
  void CaptureAsGif();
  void MakeManualSwingFile();
  void ToggleSwingEditMode();
  // The notes editor; both OK and Cancel count as a change of the window.
  void EditNotes();
  QImage CapturePicture();
  void EditWhatIfPrices();
  void EditAutoUpdateOptions();
  void ToggleCrosshair();
  void SuppressPopup();
  void PostRestorePopup();
  void SetupAutoSwings(bool showDialog);
  void LoadPrimarySwings();
  void LoadReferenceSwings();
  void UnloadPrimarySwings();
  void UnloadReferenceSwings();
  void SetTrainingMode(bool on);
  bool IsTraining() const;
  bool TrainingForward();
  bool TrainingBack();
  void ShowPriceRhythmZones();
  void ShowTimeRhythmZones(int paneNumber);
  void ShowIndicatorProperties(int paneNumber, const std::string& elementName);
  TVxAnalysis* ShowHistogramPane(int paneNumber, const IScoreGrid& grid, int histogramNumber,
                                 int reportType);
  TVxAnalysis* ShowStoredHistogramPane(int paneNumber, int histogramNumber);
  bool ShowsHistogram(int histogramNumber) const;
  bool HasIndicatorPanes() const;
  void ClosePane(TVxTimeStudyBox* pane);
  void SetPanesStacked();
  void TogglePanesTabbed();
  void ToggleAllPanes();
  void RepaintPanes();
  void ApplyTrainingCutoff(int bars);
  bool ApplyFeedBar(const std::string& symbol, const std::string& interval, const TBar& bar,
                    TFeedRefusal* refusal = nullptr);
  void AutoUpdateFromFile();

  // ---- As the indicator dialogs and the time-band window see the window ----
  IAnalysisView& AnalysisView() override;
  void ClosePane(IIndicatorPane& pane) override;
  void UpdateMainCommands() override;
  // The time-band window follows the marker and the swings while it is shown.
  std::shared_ptr<void> ListenToMarker(std::function<void(int barNumber)> listener) override;
  TSwingsManager* PriceSwings() override;

  // ---- Window base ----
  void DefaultCaption(std::string& text) const override;
  void ReadWindowDocument(const TWorkspaceWindow& window) override;
  int WindowType() const override { return 0; }
  static std::string XmlTag() { return "chart"; }
  std::string ElementTag() const override { return XmlTag(); }
  bool ReservedFlag() const override { return true; }
  void RepaintWindow() override;
  void WriteWindowAttributes(TWorkspaceWindow& window) override;
  void WriteWindowChildren(TWorkspaceWindow& window) override;
  // The workspace's element of the window and the templates (TChartWorkspaceXml).
  void MarkSaved();
  bool LoadChart(const TWorkspaceWindow& window, bool liveAllowed, std::string& symbol);
  bool LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed, std::string& symbol);
  void ShowRangeAsRead();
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
  // The pane menu's submenus and size items.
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

  // ---- The submenus of the menus (TChartMenus makes them and their items from the table) ----
  QMenu *Indicators1, *AlertsItems, *MyAlertsItem, *WindowSize1;
  QAction* WindowSizeItems[5];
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
  std::unique_ptr<TMarkeeListener> markerListener_;
  std::unique_ptr<TChartToolPane> toolPane_;
  std::unique_ptr<TChartPaneMouse> paneMouse_;
  std::unique_ptr<TChartMenus> menus_;
  std::unique_ptr<TChartObjectMenu> objectMenu_;
  std::unique_ptr<TChartSwingCommands> swingCommands_;
  std::unique_ptr<TChartIndicatorPanes> indicatorPanes_;
  std::unique_ptr<TChartDataFeed> dataFeed_;
  std::unique_ptr<TChartPrinting> printing_;
  std::unique_ptr<TChartWorkspaceXml> workspaceXml_;
  std::unique_ptr<TChartTopBar> topBar_;
};

}  // namespace vx
