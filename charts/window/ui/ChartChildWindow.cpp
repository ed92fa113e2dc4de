#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartCppOwner.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartObjectMenu.h"
#include "charts/window/ui/ChartPaneMouse.h"
#include "charts/window/ui/ChartPrinting.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/ChartTopBar.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/Notes.h"
#include "core/ui/ModalDialog.h"
#include "tools/cpp/ui/CPPGridForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <pugixml.hpp>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "core/chart/Charts.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "charts/window/GenTickSettings.h"
#include "charts/window/ui/frmGenTick.h"
#include "charts/panes/ui/LiveChartBox.h"
#include "charts/window/PaneLayout.h"
#include "charts/panes/ui/PriceAxes.h"
#include "platform/canvas/QtColors.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/ChartToolPane.h"
#include "charts/window/ChartWindowRules.h"
#include "core/services/MessagePrompt.h"
#include "tools/LineTool.h"
#include "core/services/ToolServices.h"
#include "core/ui/VxEvents.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {}  // namespace

void SetFontColor(QWidget* w, TColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, QColorOfColor(c));
  p.setColor(QPalette::ButtonText, QColorOfColor(c));
  w->setPalette(p);
}

TChartChildWindow::TChartChildWindow(IShellHost* host, QWidget* parent)
    : TVxMDIBaseForm(host, parent) {
  // 2-3: fields and settings.
  ReloadPending = false;
  LiveChart = false;
  Modified = true;
  LastTickClose = -1.0f;
  Notes.clear();
  AutoUpdate = false;
  {
    const IniFile ini(GetVXIniPath());
    UpdateFrequency = ini.ReadInteger("AutoUpdate", "Frequency", 10);
    UpdateUnitSeconds = ini.ReadInteger("AutoUpdate", "Interval", 1);
  }
  Retry.Count = 0;
  Ready = false;
  resize(654, 546);
  setAutoFillBackground(true);
  paneMouse_ = std::make_unique<TChartPaneMouse>(*this);
  menus_ = std::make_unique<TChartMenus>(*this);
  objectMenu_ = std::make_unique<TChartObjectMenu>(*this);
  swingCommands_ = std::make_unique<TChartSwingCommands>(*this);
  indicatorPanes_ = std::make_unique<TChartIndicatorPanes>(*this);
  dataFeed_ = std::make_unique<TChartDataFeed>(*this);
  printing_ = std::make_unique<TChartPrinting>(*this);
  workspaceXml_ = std::make_unique<TChartWorkspaceXml>(*this);
  topBar_ = std::make_unique<TChartTopBar>(*this);

  PicManagementMenu = new QMenu(this);
  LineHitPopupMenu = new QMenu(this);
  CrossHairPopupMenu = new QMenu(this);
  TimeStudyPopUpMenu = new QMenu(this);
  PRZManagementMenu = new QMenu(this);
  CPPManagementMenu = new QMenu(this);
  Menus().BuildMenus();

  AutoUpdateTimer = new QTimer(this);
  RetryUpdateTimer = new QTimer(this);
  RetryUpdateTimer->setInterval(1000);
  BlockedUpdateTimer = new QTimer(this);
  BlockedUpdateTimer->setInterval(500);
  connect(AutoUpdateTimer, &QTimer::timeout, this, [this] { DataFeed().AutoUpdateTimerTick(); });
  connect(RetryUpdateTimer, &QTimer::timeout, this, [this] {
    RetryUpdateTimer->stop();
    DataFeed().AutoUpdateTimerTick();
  });
  connect(BlockedUpdateTimer, &QTimer::timeout, this,
          [this] { DataFeed().BlockedUpdateTimerTick(); });

  UpdateTimerAction = new QAction(this);
  UpdateTimerAction->setCheckable(true);
  connect(UpdateTimerAction, &QAction::triggered, this,
          [this] { DataFeed().UpdateTimerActionExecute(); });
  AddBarsAction = new QAction(QStringLiteral("Add 50"), this);
  AddBarsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
  AddBarsAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(AddBarsAction);
  connect(AddBarsAction, &QAction::triggered, this, [this] { DataFeed().AddBars(); });

  TopBar().BuildTopPanel();
  DataFeed().SetLight(TAutoUpdateLight::Off);

  // 4: the price pane, its menu and its mouse.
  ChartBox = new TVxChartBox(this);
  ChartBox->SetServices(Host().Services());
  ChartBox->TickBars.IsDay = false;  // no tick-bar chart until one is opened
  ChartBox->LoadFonts();
  ChartBox->setContextMenuPolicy(Qt::PreventContextMenu);
  ChartBox->setMouseTracking(true);
  // A click gives the pane the keyboard (its key commands act while it has it); the window
  // hands the keyboard on to it when activated.
  ChartBox->setFocusPolicy(Qt::ClickFocus);
  setFocusProxy(ChartBox);
  ChartBox->installEventFilter(this);
  ChartBox->OnAfterPaint = [this](TVxChartBox&) {
    if (Host().IsPrinting()) return;
    if (TimeStudyManager) TimeStudyManager->RepaintPanes();
    // Every change of the range ends in a paint: zoom, scroll, resize and the axis drags.
    Host().ShowVisibleBars(*ChartBox);
  };
  ChartBox->lower();
  ChartBox->setGeometry(0, 0, 100, 100);
  // The pane's swing operations: snapping to pivots.
  HotPivots = [this] { return ChartBox->IsHotPivotsOn(); };
  // Live charts come from the program's quote service and post their updates to this window.
  ConnectProgramLiveLoader(*ChartBox, this);
  PaneMouse().SetPanePopup(PicManagementMenu);

  // 5: the price-study columns.
  PrzColumn = new TVxPriceStudyBox(this);
  PrzColumn->LinkTo(*ChartBox);
  PrzColumn->lower();
  PrzColumn->hide();
  PrzColumn->installEventFilter(this);
  CppColumn = new TVxPriceStudyBox(this);
  CppColumn->LinkTo(*ChartBox);
  CppColumn->lower();
  CppColumn->hide();
  CppColumn->installEventFilter(this);
  // 6: the price axis.
  PriceAxis = new TVxPriceBox(this);
  PriceAxis->LinkTo(*ChartBox);
  PriceAxis->lower();
  PriceAxis->LoadFont();
  PriceAxis->installEventFilter(this);
  PriceAxis->setMouseTracking(true);
  TimeAxisDragX = -1;
  PriceAxisDragY = -1;
  // 7: the price-label column.
  PriceLabelColumn = new TVxPriceLabelBox(this);
  PriceLabelColumn->LinkTo(*ChartBox);
  PriceLabelColumn->lower();
  PriceLabelColumn->hide();
  PriceLabelColumn->LoadFont();
  // 8: the time axis.
  TimeAxis = new TVxTimeBox(this);
  TimeAxis->LinkTo(*ChartBox);
  TimeAxis->lower();
  TimeAxis->installEventFilter(this);
  TimeAxis->setMouseTracking(true);

  // 10: the indicator panes.
  IndicatorTabControl = new QTabBar(this);
  IndicatorTabControl->hide();
  TimeStudyManager = std::make_unique<TTimeStudyManager>(
      this, TimeStudyPopUpMenu, IndicatorTabControl, ChartBox, TTimeStudyManager::kLarge);
  TimeStudyManager->Relayout = [this] { ArrangePanes(); };
  TimeStudyManager->ShowProperties = [this](TVxTimeStudyBox* pane, const std::string& name) {
    IndicatorPanes().ShowIndicatorProperties(TimeStudyManager->PaneNumber(pane), name);
  };
  TimeStudyManager->OpenPaneMenu = [this](TVxTimeStudyBox* pane, const QPoint& globalPos) {
    IndicatorPanes().TimeStudyPopUpMenuPopup(pane);
    TimeStudyPopUpMenu->popup(globalPos);
  };

  // 11: the marker tells the main window's status panels its bar.
  Cursors = std::make_unique<TChartBoxCursors>(*ChartBox);
  // The marker steps over the primary pivots and sits on the last one when swings change.
  Cursors->PrimaryPivotBars = [this] { return ChartBox->PrimaryPivotBars(); };
  ChartBox->OnResetMarker = [this] { Cursors->ResetMarker(); };
  // A workspace saved now would bring back the swings as they were.
  ChartBox->OnSwingsChanged = [this] { Modified = true; };
  // The object a menu was opened on may go before its command: the eraser takes it, a reload
  // lays the day levels anew. The window forgets it then.
  ChartBox->Objects.OnObjectGone = [this](const TLine& object) {
    if (HitObject == &object) HitObject = nullptr;
  };
  markerListener_ = std::make_unique<TMarkeeListener>(Cursors->Marker.Listen(
      [this](int bar) { Host().ShowMarkerBar(*ChartBox, bar); }));
  MarkerListenerId = markerListener_->Slot();
  toolPane_ = std::make_unique<TChartToolPane>(*this);

  // 12: the window's identity for alerts: the first 32 bits of a GUID, unsigned.
  WindowId = std::to_string(static_cast<uint32_t>(QUuid::createUuid().data1));
  ArrangePanes();
}

TChartChildWindow::~TChartChildWindow() {
  Ready = false;
  markerListener_.reset();
  MarkerListenerId = -1;
  // A drawing tool made on this pane cannot outlive it.
  if (ChartBox && CurrentLineTool() && CurrentLineTool()->View == &ChartBox->View)
    CurrentLineTool().reset();
  ChartBox->OnResetMarker = nullptr;
  ChartBox->OnSwingsChanged = nullptr;
  ChartBox->Objects.OnObjectGone = nullptr;
  Cursors.reset();
  if (Host().ActiveChartBox() == ChartBox) Host().SetActiveChartBox(nullptr);
  if (CppColumn) CppColumn->Analysis.reset();  // it draws through CppView over the pane
  TimeStudyManager.reset();  // its panes draw from the price pane
  delete ChartBox;
  ChartBox = nullptr;
  Ready = true;
}

// ---- Opening ----

bool TChartChildWindow::OpenChart(const TOpenRequest& r) {
  DataFeed().ForgetFeedBars();
  ChartNumber = r.ChartNumber;
  Periodicity = r.Periodicity;
  TopPanel->hide();
  if (r.Live) {
    LiveChart = true;
    AutoUpdateButton->hide();
    QuoteComPanel->show();
  }
  if (!r.Live && r.Vendor == "GT") {
    TGenTickSettings s;
    if (!ShowGenTickDialog(QApplication::activeWindow(), s)) {
      Host().EndCurrentTool();
      return false;
    }
    ChartBox->TickBars = TickBarChoice(s);
  } else {
    ChartBox->TickBars.IsDay = false;
  }
  Host().SetActiveChartBox(ChartBox);
  const int result =
      r.Live ? ChartBox->OpenLiveChart(r.Symbol, r.Interval, r.AllSessions, r.Periodicity, r.Spread)
             : ChartBox->OpenChart(r.ChartNumber, r.Periodicity, r.Spread);
  if (result != 0) {
    Host().SetActiveChartBox(nullptr);
    return false;
  }
  ChartBox->ResetDisplayState();
  if (!r.TemplateFile.empty()) WorkspaceXml().LoadTemplate(r.TemplateFile);
  Modified = true;
  ChartBox->setFocus();
  TopBar().ShowTopPanelByOption();
  if (!(LiveChart && RealBarCount() == 0)) DataFeed().ShowLastBars();
  DataFeed().ChartOpened();
  DataFeed().AfterDataChange();
  return true;
}




// ---- What others read ----

TChart* TChartChildWindow::ChartOf() const { return ChartBox ? ChartBox->GetChart() : nullptr; }

int TChartChildWindow::RealBarCount() const {
  return ChartBox && ChartBox->Chart ? ChartBox->Chart->RealBarCount() : 0;
}

std::string TChartChildWindow::ChartDisplayName() const {
  TChart* c = ChartOf();
  return c ? c->GetDisplayName() : std::string();
}

std::string TChartChildWindow::ChartIntervalText() const {
  TChart* c = ChartOf();
  return c ? c->GetIntervalText() : std::string();
}

bool TChartChildWindow::IsModified() const { return Modified || HasUnsavedSwings(); }

bool TChartChildWindow::HasUnsavedSwings() const {
  return ChartBox->IsPrimaryModified() || ChartBox->IsReferenceModified();
}

void TChartChildWindow::DefaultCaption(std::string& text) const {
  TCaptionFacts f;
  f.Title = ChartBox->Caption();
  f.TickBars = ChartBox->TickBars.IsDay;
  f.TickBarsPerDay = ChartBox->TickBars.IsBarsPerDay;
  f.TickNumber = ChartBox->TickBars.BarsPerDay;
  f.Live = LiveChart;
  f.Periodicity = ChartBox->Periodicity();
  text = ChartCaption(f);
}

// ---- Operations ----

void TChartChildWindow::RepaintChart() { ChartBox->Refresh(); }

void TChartChildWindow::RepaintWindow() {
  ChartBox->Refresh();
  ChartBox->update();
}

// Also before the window is first shown: the chart may be opened then, and the view must take the
// pane's real width (a 100-pixel placeholder would make the first resize widen the range).
void TChartChildWindow::ArrangePanes() {
  if (!ChartBox) return;
  PriceLabelColumn->setVisible(ChartBox->RootSet().HasPriceLabel());
  TPaneLayoutInput in;
  in.ClientWidth = width();
  in.ClientHeight = height();
  in.TopPanelShown = !TopPanel->isHidden();
  in.PriceAxisWidth = PriceAxis->width();
  in.LabelColumnShown = !PriceLabelColumn->isHidden();
  in.LabelColumnWidth = PriceLabelColumn->width();
  in.PrzShown = !PrzColumn->isHidden();
  in.CppShown = !CppColumn->isHidden();
  const TPaneLayout l = vx::ArrangePanes(in, [this](int h, int w, int clientHeight) {
    return TimeStudyManager->LayoutPanes(h, w, clientHeight);
  });
  auto put = [](QWidget* w, const TPaneRect& r) { w->setGeometry(r.Left, r.Top, r.Width, r.Height); };
  if (!TopPanel->isHidden()) TopBar().LayoutTopPanel();
  put(ChartBox, l.Pane);
  put(TimeAxis, l.TimeAxis);
  put(PriceLabelColumn, l.LabelColumn);
  put(PrzColumn, l.Prz);
  put(CppColumn, l.Cpp);
  put(PriceAxis, l.PriceAxis);
  ChartBox->View.FitToWidth();
  ChartBox->Refresh();
}


void TChartChildWindow::SetTopPanelVisible(bool visible) {
  TopPanel->setVisible(visible);
  ArrangePanes();
}

void TChartChildWindow::ApplyFonts() {
  PriceLabelColumn->LoadFont();
  ChartBox->LoadFonts();
  PriceAxis->LoadFont();
  ArrangePanes();
  RepaintChart();
}

void TChartChildWindow::ScrollOneBar(bool back) {
  back ? ChartBox->View.ScrollBack(1) : ChartBox->View.ScrollForward(1);
  RepaintChart();
}

void TChartChildWindow::ScrollOnePage(bool back) {
  ChartBox->View.ScrollPage(back);
  RepaintChart();
}

void TChartChildWindow::ResetScaleMargins() {
  ChartBox->View.InitDefaultMargins();
  ChartBox->View.ResetMargins();
  ChartBox->View.ScrollToEnd();
  RepaintChart();
}

void TChartChildWindow::ToggleFreezeScale() { FreezeScaleButton->click(); }

void TChartChildWindow::ShowValuesAtBar(int bar) {
  TimeStudyManager->ShowValuesAtBar(bar);
  ChartBox->ShowOverlayValuesAt(bar);
}

QWidget* TChartChildWindow::GetPane(int n) { return TimeStudyManager->GetPane(n); }

void TChartChildWindow::ShowAtrDegree(int degree) {
  // The wave scan's rows name a degree of the automatic swings; a chart on swing files is
  // left on them.
  if (degree > 0 && ChartBox->IsATRSwings()) {
    ChartBox->ChangeSwings([&] { ChartBox->Swings->SetPrimary(degree); });
    ChartBox->ResetMarker();
  }
  ChartBox->State.ShowSwings();
  RepaintChart();
}

void TChartChildWindow::RefitView() {
  CppColumn->show();
  ChartBox->View.SaveWidthAnchor();
}

// ---- Window base ----

void TChartChildWindow::ReadWindowDocument(const TWorkspaceWindow& window) {
  TVxMDIBaseForm::ReadWindowDocument(window);
  if (window.Chart) {
    Notes = window.Chart->Notes;
    WindowId = window.Chart->Id.value_or(WindowId);
  } else {
    Notes.clear();
  }
  HasNotesLabel->setVisible(!Notes.empty());
}

void TChartChildWindow::WriteWindowAttributes(TWorkspaceWindow& window) {
  TVxMDIBaseForm::WriteWindowAttributes(window);
  if (!window.Chart) window.Chart.emplace();
  window.Chart->Notes = Notes;
  window.Chart->Id = WindowId;
}

// The root group's members, written from the last to the first; read back, each goes in front,
// so an undo gives the objects in the order (and hit priority) they had.
void TChartChildWindow::WriteUndoState(pugi::xml_node& node) {
  ChartBox->RootSet().WriteMembers(node);
}

void TChartChildWindow::ReadUndoState(const pugi::xml_node& node) {
  HitObject = nullptr;
  ChartBox->RootSet().Clear();
  ChartBox->RootSet().ReadMembers(node);
  ChartBox->Objects.Recalculate();
  // The objects differ from those saved: closing asks again.
  Modified = true;
  ArrangePanes();
  RepaintChart();
  // The repaint takes the price a tool marked on the axis away (the mouse is off the pane, at the
  // menu); a cross-hair marks its own price again. The next move over the pane marks it anew.
  if (ChartBox->ShowPriceCursor)
    ChartBox->ShowPriceCursor(ChartBox->CrosshairDrawn ? std::optional(ChartBox->CrosshairPrice())
                                                       : std::nullopt);
}

// ---- Life cycle ----

void TChartChildWindow::FormActivate() {
  TVxMDIBaseForm::FormActivate();
  Host().SetActiveChartBox(ChartBox);
  Host().ChartEntered(Ready);
  if (Ready) {
    Host().UpdateCommandStates();
    Host().SyncChartButtons(*this);
  }
}

void TChartChildWindow::FormDeactivate() {
  if (Host().CrosshairMode()) PaneMouse().ToggleCrosshair();
  Host().EndCurrentTool();
}

bool TChartChildWindow::FormCloseQuery() {
  AutoUpdateTimer->stop();
  RetryUpdateTimer->stop();
  if (IRunReportForm* runner = Host().Services().ToolWindows.RunReport; runner && runner->IsVisible()) {
    runner->Close();
    if (runner->IsVisible()) return false;
  }
  return true;
}

void TChartChildWindow::FormClose() {
  // The window's own tool goes with what it shows: nothing is kept in a closing window.
  if (OwnTool()) CurrentLineTool().reset();
  Host().EndCurrentTool();
  Host().HideToolWindows();
  TVxMDIBaseForm::FormClose();
}

void TChartChildWindow::resizeEvent(QResizeEvent* event) {
  TVxMDIBaseForm::resizeEvent(event);
  if (ChartBox) ArrangePanes();
}

void TChartChildWindow::showEvent(QShowEvent* event) {
  TVxMDIBaseForm::showEvent(event);
  QuoteComPanel->setVisible(LiveChart);
  ArrangePanes();
}

IToolPane& TChartChildWindow::ToolPane() { return *toolPane_; }

TLineTool* TChartChildWindow::OwnTool() const {
  TLineTool* tool = CurrentLineTool().get();
  return tool && ChartBox && tool->View == &ChartBox->View ? tool : nullptr;
}

// ---- Notes ----

// ---- The window's own events and the operations its sections do ----

bool TChartChildWindow::event(QEvent* event) {
  if (const std::optional<bool> done = PaneMouse().Event(event)) return *done;
  return TVxMDIBaseForm::event(event);
}

bool TChartChildWindow::eventFilter(QObject* watched, QEvent* event) {
  if (const std::optional<bool> done = PaneMouse().Filter(watched, event)) return *done;
  return TVxMDIBaseForm::eventFilter(watched, event);
}

void TChartChildWindow::ClosePane(IIndicatorPane& pane) {
  IndicatorPanes().ClosePane(dynamic_cast<TVxTimeStudyBox*>(&pane));
}

IAnalysisView& TChartChildWindow::AnalysisView() { return TimeStudyManager->View(); }

void TChartChildWindow::UpdateMainCommands() { Host().UpdateCommandStates(); }

std::shared_ptr<void> TChartChildWindow::ListenToMarker(
    std::function<void(int barNumber)> listener) {
  if (!Cursors) return nullptr;
  auto token = std::make_shared<TMarkeeListener>(Cursors->Marker.Listen(std::move(listener)));
  if (token->Slot() < 0) return nullptr;
  return token;
}

TSwingsManager* TChartChildWindow::PriceSwings() {
  return ChartBox ? ChartBox->Swings.get() : nullptr;
}

void TChartChildWindow::WriteWindowChildren(TWorkspaceWindow& w) {
  WorkspaceXml().WriteWindowChildren(w);
}
void TChartChildWindow::MarkSaved() { WorkspaceXml().MarkSaved(); }
bool TChartChildWindow::LoadChart(const TWorkspaceWindow& window, bool liveAllowed,
                                  std::string& symbol) {
  return WorkspaceXml().LoadChart(window, liveAllowed, symbol);
}
void TChartChildWindow::ShowRangeAsRead() { WorkspaceXml().ShowRangeAsRead(); }

bool TChartChildWindow::LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed,
                                         std::string& symbol) {
  return WorkspaceXml().LoadChartFromXml(element, liveAllowed, symbol);
}
void TChartChildWindow::SaveTemplateDialog() { WorkspaceXml().SaveTemplateDialog(); }
void TChartChildWindow::LoadTemplateDialog() { WorkspaceXml().LoadTemplateDialog(); }
bool TChartChildWindow::PrintChart(QPagedPaintDevice& printer, int left, int top, int right,
                                   int bottom) {
  return Printing().PrintChart(printer, left, top, right, bottom);
}
QImage TChartChildWindow::CapturePicture() { return Printing().CapturePicture(); }
void TChartChildWindow::EditWhatIfPrices() { DataFeed().EditWhatIfPrices(); }
void TChartChildWindow::EditAutoUpdateOptions() { DataFeed().EditAutoUpdateOptions(); }
void TChartChildWindow::ToggleCrosshair() { PaneMouse().ToggleCrosshair(); }
void TChartChildWindow::SuppressPopup() { PaneMouse().SuppressPopup(); }
void TChartChildWindow::PostRestorePopup() { PaneMouse().PostRestorePopup(); }
void TChartChildWindow::SetupAutoSwings(bool showDialog) {
  SwingCommands().SetupAutoSwings(showDialog);
}
void TChartChildWindow::LoadPrimarySwings() { SwingCommands().LoadPrimarySwings(); }
void TChartChildWindow::LoadReferenceSwings() { SwingCommands().LoadReferenceSwings(); }
void TChartChildWindow::UnloadPrimarySwings() { SwingCommands().UnloadPrimarySwings(); }
void TChartChildWindow::UnloadReferenceSwings() { SwingCommands().UnloadReferenceSwings(); }
void TChartChildWindow::SetTrainingMode(bool on) { DataFeed().SetTrainingMode(on); }
bool TChartChildWindow::IsTraining() const { return dataFeed_->IsTraining(); }
bool TChartChildWindow::TrainingForward() { return DataFeed().TrainingForward(); }
bool TChartChildWindow::TrainingBack() { return DataFeed().TrainingBack(); }
void TChartChildWindow::ApplyTrainingCutoff(int bars) { DataFeed().ApplyTrainingCutoff(bars); }
void TChartChildWindow::ShowPriceRhythmZones() { SwingCommands().ShowPriceRhythmZones(); }
void TChartChildWindow::ShowTimeRhythmZones(int paneNumber) {
  SwingCommands().ShowTimeRhythmZones(paneNumber);
}
ICPPGridForm& TChartChildWindow::CppGrid() { return SwingCommands().CppGrid(); }
TCPPGridForm& TChartChildWindow::CppGridForm() { return SwingCommands().CppGridForm(); }
void TChartChildWindow::ShowIndicatorProperties(int paneNumber, const std::string& elementName) {
  IndicatorPanes().ShowIndicatorProperties(paneNumber, elementName);
}
TVxAnalysis* TChartChildWindow::ShowHistogramPane(int paneNumber, const IScoreGrid& grid,
                                                  int histogramNumber, int reportType) {
  return IndicatorPanes().ShowHistogramPane(paneNumber, grid, histogramNumber, reportType);
}
TVxAnalysis* TChartChildWindow::ShowStoredHistogramPane(int paneNumber, int histogramNumber) {
  return IndicatorPanes().ShowStoredHistogramPane(paneNumber, histogramNumber);
}
bool TChartChildWindow::ShowsHistogram(int histogramNumber) const {
  return indicatorPanes_->ShowsHistogram(histogramNumber);
}
bool TChartChildWindow::HasIndicatorPanes() const { return indicatorPanes_->HasIndicatorPanes(); }
void TChartChildWindow::SetPanesStacked() { IndicatorPanes().SetPanesStacked(); }
void TChartChildWindow::TogglePanesTabbed() { IndicatorPanes().TogglePanesTabbed(); }
void TChartChildWindow::ToggleAllPanes() { IndicatorPanes().ToggleAllPanes(); }
void TChartChildWindow::RepaintPanes() { IndicatorPanes().RepaintPanes(); }
bool TChartChildWindow::ApplyFeedBar(const std::string& symbol, const std::string& interval,
                                     const TBar& bar, TFeedRefusal* refusal) {
  return DataFeed().ApplyFeedBar(symbol, interval, bar, refusal);
}
void TChartChildWindow::AutoUpdateFromFile() { DataFeed().AutoUpdateFromFile(); }

void TChartChildWindow::CaptureAsGif() { Printing().CaptureAsGif(); }
void TChartChildWindow::MakeManualSwingFile() { SwingCommands().MakeManualSwingFile(); }
void TChartChildWindow::ToggleSwingEditMode() { SwingCommands().ToggleSwingEditMode(); }
void TChartChildWindow::EditNotes() { TopBar().EditNotes(); }

void TChartChildWindow::ClosePane(TVxTimeStudyBox* pane) { IndicatorPanes().ClosePane(pane); }

}  // namespace vx
