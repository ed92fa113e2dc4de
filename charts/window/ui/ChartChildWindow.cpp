#include "charts/window/ui/ChartCppOwner.h"
#include "tools/cpp/ui/CPPGridForm.h"
#include "charts/window/ui/ChartChildWindow.h"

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

namespace {

constexpr TColor kLastBarPanelColor = 0xE8FFFF;

QLabel* PanelLabel(QWidget* parent, const char* name, const char* hint) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  if (hint) l->setToolTip(QString::fromLatin1(hint));
  return l;
}

void SetFontColor(QWidget* w, TColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, QColorOfColor(c));
  p.setColor(QPalette::ButtonText, QColorOfColor(c));
  w->setPalette(p);
}

}  // namespace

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

  PicManagementMenu = new QMenu(this);
  LineHitPopupMenu = new QMenu(this);
  CrossHairPopupMenu = new QMenu(this);
  TimeStudyPopUpMenu = new QMenu(this);
  PRZManagementMenu = new QMenu(this);
  CPPManagementMenu = new QMenu(this);
  BuildMenus();

  AutoUpdateTimer = new QTimer(this);
  RetryUpdateTimer = new QTimer(this);
  RetryUpdateTimer->setInterval(1000);
  BlockedUpdateTimer = new QTimer(this);
  BlockedUpdateTimer->setInterval(500);
  connect(AutoUpdateTimer, &QTimer::timeout, this, [this] { AutoUpdateTimerTick(); });
  connect(RetryUpdateTimer, &QTimer::timeout, this, [this] {
    RetryUpdateTimer->stop();
    AutoUpdateTimerTick();
  });
  connect(BlockedUpdateTimer, &QTimer::timeout, this, [this] { BlockedUpdateTimerTick(); });

  UpdateTimerAction = new QAction(this);
  UpdateTimerAction->setCheckable(true);
  connect(UpdateTimerAction, &QAction::triggered, this, [this] { UpdateTimerActionExecute(); });
  AddBarsAction = new QAction(QStringLiteral("Add 50"), this);
  AddBarsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
  AddBarsAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(AddBarsAction);
  connect(AddBarsAction, &QAction::triggered, this, [this] { AddBars(); });

  BuildTopPanel();
  SetLight(TAutoUpdateLight::Off);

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
  panePopup_ = PicManagementMenu;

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
    ShowIndicatorProperties(TimeStudyManager->PaneNumber(pane), name);
  };
  TimeStudyManager->OpenPaneMenu = [this](TVxTimeStudyBox* pane, const QPoint& globalPos) {
    TimeStudyPopUpMenuPopup(pane);
    TimeStudyPopUpMenu->popup(globalPos);
  };
  BuildIndicatorMenus();

  // 11: the marker tells the main window's status panels its bar.
  Cursors = std::make_unique<TChartBoxCursors>(*ChartBox);
  // The marker steps over the primary pivots and sits on the last one when swings change.
  Cursors->PrimaryPivotBars = [this] { return ChartBox->PrimaryPivotBars(); };
  ChartBox->OnResetMarker = [this] { Cursors->ResetMarker(); };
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
  ChartBox->Objects.OnObjectGone = nullptr;
  Cursors.reset();
  if (Host().ActiveChartBox() == ChartBox) Host().SetActiveChartBox(nullptr);
  if (CppColumn) CppColumn->Analysis.reset();  // it draws through CppView over the pane
  TimeStudyManager.reset();  // its panes draw from the price pane
  delete ChartBox;
  ChartBox = nullptr;
  Ready = true;
}

void TChartChildWindow::BuildTopPanel() {
  TopPanel = new QWidget(this);
  TopPanel->setAutoFillBackground(true);
  TopPanel->setPalette(QApplication::palette());
  QFont small = TopPanel->font();
  small.setPointSize(8);
  TopPanel->setFont(small);

  AutoUpdateButton = new QToolButton(TopPanel);
  AutoUpdateButton->setObjectName(QStringLiteral("AutoUpdateButton"));
  AutoUpdateButton->setText(QString(QChar(0x2022)));  // the bullet
  AutoUpdateButton->setCheckable(true);
  AutoUpdateButton->setAutoRaise(true);
  AutoUpdateButton->setToolTip(QStringLiteral("Auto Update"));
  QFont bullet = small;
  bullet.setPointSize(14);
  bullet.setBold(true);
  AutoUpdateButton->setFont(bullet);
  connect(AutoUpdateButton, &QToolButton::clicked, this, [this] { UpdateTimerActionExecute(); });
  AutoUpdateButton->installEventFilter(this);

  FreezeScaleButton = new QToolButton(TopPanel);
  FreezeScaleButton->setObjectName(QStringLiteral("FreezeScaleButton"));
  FreezeScaleButton->setText(QStringLiteral(" F"));
  FreezeScaleButton->setToolTip(QStringLiteral("Freeze Scale [F]"));
  FreezeScaleButton->setCheckable(true);
  FreezeScaleButton->setAutoRaise(true);
  connect(FreezeScaleButton, &QToolButton::clicked, this, [this](bool down) {
    ChartBox->FreezeScale = down;
    if (!down) RepaintChart();
  });

  ResetMargins = PanelLabel(TopPanel, "ResetMargins", "Reset Margins");
  ResetMargins->setText(QStringLiteral("R"));
  ResetMargins->setAlignment(Qt::AlignCenter);
  ResetMargins->setCursor(Qt::PointingHandCursor);
  ResetMargins->installEventFilter(this);
  HasNotesLabel = PanelLabel(TopPanel, "HasNotesLabel", "Note");
  HasNotesLabel->setText(QStringLiteral("N"));
  HasNotesLabel->setAlignment(Qt::AlignCenter);
  HasNotesLabel->setCursor(Qt::PointingHandCursor);
  HasNotesLabel->installEventFilter(this);
  HasNotesLabel->hide();

  LastBarInfoPanel = new QWidget(TopPanel);
  LastBarInfoPanel->setObjectName(QStringLiteral("LastBarInfoPanel"));
  LastBarInfoPanel->setAutoFillBackground(true);
  QPalette yellow = LastBarInfoPanel->palette();
  yellow.setColor(QPalette::Window, QColorOfColor(kLastBarPanelColor));
  yellow.setColor(QPalette::WindowText, Qt::black);
  LastBarInfoPanel->setPalette(yellow);
  lastDate = PanelLabel(LastBarInfoPanel, "lastDate", "Date (time) of last bar");
  lastOpen = PanelLabel(LastBarInfoPanel, "lastOpen", "Open of last bar");
  lastHIgh = PanelLabel(LastBarInfoPanel, "lastHIgh", "High of last bar");
  lastLow = PanelLabel(LastBarInfoPanel, "lastLow", "Low of last bar");
  lastClose = PanelLabel(LastBarInfoPanel, "lastClose", "Close of last bar");
  lastChange = PanelLabel(LastBarInfoPanel, "lastChange", "Change of last bar");

  QuoteComPanel = new QWidget(TopPanel);
  QuoteComPanel->setObjectName(QStringLiteral("QuoteComPanel"));
  BarCountLabel = PanelLabel(QuoteComPanel, "BarCountLabel", nullptr);
  AddBarsButton = new QToolButton(QuoteComPanel);
  AddBarsButton->setText(QStringLiteral("+ 50"));
  AddBarsButton->setAutoRaise(true);
  connect(AddBarsButton, &QToolButton::clicked, AddBarsAction, &QAction::trigger);
  QuoteComPanel->hide();
  TopPanel->hide();
}

void TChartChildWindow::LayoutTopPanel() {
  const int h = kTopPanelHeight;
  TopPanel->setGeometry(0, 0, width(), h);
  int x = 0;
  auto place = [&](QWidget* w, int width) {
    if (w->isHidden()) return;
    w->setGeometry(x, 0, width, h);
    x += width;
  };
  place(AutoUpdateButton, 16);
  place(FreezeScaleButton, 20);
  place(ResetMargins, 14);
  place(HasNotesLabel, 14);
  int right = width();
  if (!QuoteComPanel->isHidden()) {
    BarCountLabel->adjustSize();
    const int bw = BarCountLabel->width() + 6, aw = 36;
    BarCountLabel->setGeometry(0, 0, bw, h);
    AddBarsButton->setGeometry(bw, 0, aw, h);
    right -= bw + aw;
    QuoteComPanel->setGeometry(right, 0, bw + aw, h);
  }
  LastBarInfoPanel->setGeometry(x + 2, 0, std::max(0, right - x - 2), h);
}

void TChartChildWindow::SetLight(TAutoUpdateLight light) {
  light_ = light;
  TColor c = clRed;
  switch (light) {
    case TAutoUpdateLight::Off:
      c = clRed;
      break;
    case TAutoUpdateLight::On:
      c = clGreen;
      break;
    case TAutoUpdateLight::Reloading:
      c = clYellow;
      break;
    case TAutoUpdateLight::Failed:
      c = clWhite;
      break;
  }
  SetFontColor(AutoUpdateButton, c);
}

// ---- Opening ----

bool TChartChildWindow::OpenChart(const TOpenRequest& r) {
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
  if (!r.TemplateFile.empty()) LoadTemplate(r.TemplateFile);
  Modified = true;
  ChartBox->setFocus();
  ShowTopPanelByOption();
  if (!(LiveChart && RealBarCount() == 0)) ShowLastBars();
  AfterDataChange();
  return true;
}

void TChartChildWindow::ShowLastBars() {
  const int n = RealBarCount();
  ChartBox->View.SetRange(FirstOfLastBars(n, Host().BarsToShow()), n);
}

void TChartChildWindow::AfterDataChange() {
  RecalculateAll();
  UpdateCaption();
  Ready = true;
  Host().UpdateCommandStates();
  Host().SyncChartButtons(*this);
  FreezeScaleButton->setChecked(ChartBox->FreezeScale);
  UpdateTimerActionUpdate();
  RepaintChart();
  PassLastBarToAlerts();
}

void TChartChildWindow::RecalculateAll() {
  ChartBox->AfterBarsChanged();
  UpdateLastBarPanel();
  UpdateBarCountLabel();  // every change of the bars passes here
  TimeStudyManager->RecalculatePanes();
  ReportSkippedLines();
}

void TChartChildWindow::ReportSkippedLines() {
  TChart* chart = ChartOf();
  if (!chart || !chart->BarList) return;
  const TSkippedLines& s = chart->BarList->SkippedLines;
  const std::string path = chart->GetDir() + "/" + chart->GetFileName();
  if (!Host().SkippedLines().AreNews(path, s.Count, s.First, s.Last)) return;
  // Told after the load's work is done, not from inside it: a message waits for the user.
  const std::string text = SkippedLinesText(chart->GetFileName(), s) +
                           "\nThe chart shows the bars of the lines that could be read.";
  QTimer::singleShot(0, this, [text] { ShowMessageBox(text); });
}

void TChartChildWindow::PassLastBarToAlerts() {
  TChart* chart = ChartOf();
  if (!chart || chart->GetRealBarCount() < 1) return;
  Host().CheckNewBar(chart->GetDisplayName(), chart->GetIntervalText(), ChartBox,
                     chart->GetLastRealBar());
}

void TChartChildWindow::UpdateLastBarPanel() {
  QLabel* labels[] = {lastDate, lastOpen, lastHIgh, lastLow, lastClose, lastChange};
  TChart* chart = ChartOf();
  if (!chart || chart->GetRealBarCount() < 1) {
    for (QLabel* l : labels) l->clear();
    return;
  }
  const int n = chart->GetRealBarCount();
  lastDate->setText(QString::fromStdString(chart->GetBarLongDateText(n)));
  lastHIgh->setText(QString::fromStdString(chart->GetHighText(n)));
  lastLow->setText(QString::fromStdString(chart->GetLowText(n)));
  lastClose->setText(QString::fromStdString(chart->GetCloseText(n)));
  lastOpen->setText(QString::fromStdString(chart->GetOpenText(n)));
  const std::string change = chart->GetNetChangeText(n);
  lastChange->setText(QString::fromStdString(change));
  const TColor c = LastBarChangeIsRed(change) ? clRed : clGreen;
  SetFontColor(lastChange, c);
  SetFontColor(lastClose, c);
  std::vector<int> widths;
  for (QLabel* l : labels) {
    l->adjustSize();
    widths.push_back(l->width());
  }
  const std::vector<int> lefts = LastBarLabelLefts(widths);
  for (size_t i = 0; i < lefts.size(); ++i)
    labels[i]->setGeometry(lefts[i], 0, widths[i], kTopPanelHeight);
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
  if (!TopPanel->isHidden()) LayoutTopPanel();
  put(ChartBox, l.Pane);
  put(TimeAxis, l.TimeAxis);
  put(PriceLabelColumn, l.LabelColumn);
  put(PrzColumn, l.Prz);
  put(CppColumn, l.Cpp);
  put(PriceAxis, l.PriceAxis);
  ChartBox->View.FitToWidth();
  ChartBox->Refresh();
}

void TChartChildWindow::ShowTopPanelByOption() {
  if (ScreenManager)
    ScreenManager->ApplyLastBarDisplay();
  else
    SetTopPanelVisible(IniFile(GetVXIniPath()).ReadBool("Workspace", "Last bar display", true));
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
  // The price pane's overlays show their values at a real bar.
  if (bar >= 1 && bar <= RealBarCount()) ChartBox->update();
}

QWidget* TChartChildWindow::GetPane(int n) { return TimeStudyManager->GetPane(n); }

void TChartChildWindow::ShowAtrDegree(int degree) {
  // The wave scan's rows name a degree of the automatic swings; a chart on swing files is
  // left on them.
  if (degree > 0 && ChartBox->IsATRSwings()) ChartBox->Swings->SetPrimary(degree);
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
}

// ---- Life cycle ----

void TChartChildWindow::FormActivate() {
  TVxMDIBaseForm::FormActivate();
  Host().SetActiveChartBox(ChartBox);
  if (Ready) {
    Host().UpdateCommandStates();
    Host().SyncChartButtons(*this);
  }
}

void TChartChildWindow::FormDeactivate() {
  if (Host().CrosshairMode()) ToggleCrosshair();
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

}  // namespace vx
