#include "charts/shell/ui/VexorMainForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "charts/live/QuoteCollector.h"
#include "charts/live/QuoteRecordList.h"
#include "charts/live/SharedBarFeed.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/programs/StartPrograms.h"
#include "charts/programs/TutorialsMenu.h"
#include "charts/shell/ui/AboutVX.h"
#include "charts/shell/ui/AppMessage.h"
#include "charts/shell/ui/ControlBarLayout.h"
#include "charts/shell/ui/MainCommands.h"
#include "charts/shell/ui/MainKeyCommands.h"
#include "charts/shell/ui/MainLive.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainSetups.h"
#include "charts/shell/ui/MainStatusPanels.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/MainViewCommands.h"
#include "charts/shell/ui/ProgramStart.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/window/ui/SwingWindows.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "core/chart/Charts.h"
#include "core/chart/UndoManager.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/AlertListService.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingDialogs.h"
#include "core/swings/SwingsManager.h"
#include "core/text/TextHelpers.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/VxEvents.h"
#include "platform/ini/IniFile.h"
#include "tools/LineTool.h"

namespace vx {

TVexorMainForm::TVexorMainForm(TServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      live_(std::make_unique<TMainLive>(*this, services)),
      status_(std::make_unique<TMainStatusPanels>(*this)) {
  setObjectName(QStringLiteral("VexorMainForm"));
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  BuildTopControlBar();
  column->addWidget(TopControlBar);

  ChartsTabControl = new QTabBar(central);
  ChartsTabControl->setObjectName(QStringLiteral("ChartsTabControl"));
  ChartsTabControl->setDrawBase(false);
  ChartsTabControl->setExpanding(false);
  ChartsTabControl->setElideMode(Qt::ElideRight);
  // The selected tab on the window colour with navy text, the others on the button face.
  ChartsTabControl->setStyleSheet(
      QStringLiteral("QTabBar::tab { background: palette(button); color: black; border: none; "
                     "padding: 2px 10px 2px 4px; }"
                     "QTabBar::tab:selected { background: palette(base); color: navy; }"));
  ChartsTabControl->installEventFilter(this);
  ChartsTabControl->hide();
  column->addWidget(ChartsTabControl);
  SeparatorPanel = new QFrame(central);
  SeparatorPanel->setObjectName(QStringLiteral("SeparatorPanel"));
  SeparatorPanel->setFixedHeight(2);
  static_cast<QFrame*>(SeparatorPanel)->setFrameShape(QFrame::HLine);
  SeparatorPanel->hide();
  column->addWidget(SeparatorPanel);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  DocLeft = new QWidget(central);
  DocLeft->hide();
  DocRight = new QWidget(central);
  DocRight->hide();
  MdiArea = new QMdiArea(central);
  MdiArea->setObjectName(QStringLiteral("MdiArea"));
  MdiArea->setBackground(palette().brush(QPalette::Dark));
  MdiArea->viewport()->installEventFilter(this);  // windows coming and going: the idle refresh
  middle->addWidget(DocLeft);
  middle->addWidget(MdiArea, 1);
  middle->addWidget(DocRight);
  column->addLayout(middle, 1);
  status_->BuildStatusBar();
  column->addWidget(panStatus);
  setCentralWidget(central);

  connect(ChartsTabControl, &QTabBar::currentChanged, this, [this](int i) { TabChanged(i); });
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (!sub || !qobject_cast<TChartChildWindow*>(sub->widget())) {
      // Another kind of window (or none) is active: no chart commands apply.
      if (!sub) SetActiveChartBox(nullptr);
      panStatus->setVisible(ActiveChartBox() != nullptr);
    }
    ScheduleIdle();
  });

  FormCreate();
}

TVexorMainForm::~TVexorMainForm() {
  keyboard_.reset();  // no keys while the windows go
  // Unregistered from the quote collector before anything goes.
  live_->EndFeeds();
  // The windows go before the workspace manager they report to, those closed and waiting for
  // their deletion too. A form leaves its frame and goes after it: it reports to this window as
  // it goes, and the area must not offer a half-destroyed frame as the current one meanwhile.
  for (QMdiSubWindow* sub :
       MdiArea->viewport()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly)) {
    QWidget* form = sub->widget();
    if (auto* w = qobject_cast<TVxMDIBaseForm*>(form)) w->SetScreenManager(nullptr);
    if (form) form->setParent(nullptr);
    delete sub;
    delete form;
  }
  // The alert list, then the records (after the quote list that shows them).
  live_->Close();
  screenManager_.reset();
  live_.reset();  // the tutorials, then the feed library unloaded
  // The button sets report to this window as they go: they go while it is whole, last made
  // first, not with the children Qt deletes once it is a bare widget.
  delete viewButtons_;
  viewButtons_ = nullptr;
  delete toolForms_;
  toolForms_ = nullptr;
  delete toolButtons_;
  toolButtons_ = nullptr;
}

void TVexorMainForm::FormCreate() {
  // 1-3: no alert list, workspace manager or scan window yet; the dialogs' help pages are the
  // root's from the start (ShowHelpContext).
  // 4: the keyboard commands and the idle handler.
  viewCommands_ = std::make_unique<TMainViewCommands>(*this);
  keyCommands_ = std::make_unique<TMainKeyCommands>(*this);
  keyboard_ = std::make_unique<TKeyboardDispatcher>(*keyCommands_);
  keyboard_->AfterDispatch = [this] { ScheduleStatesUpdate(); };
  keyboard_->Install();
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (idlePending_) AppIdle();
    });
  // 5
  SetActiveChartBox(nullptr);
  screenManager_ = std::make_unique<TScreenManager>(*this, *ChartsTabControl);
  commands_ = std::make_unique<TMainCommands>(*this, services_);
  setups_ = std::make_unique<TMainSetups>(*this);
  BuildMenus();
  toolButtons_ = new TMainToolButtons(*this);
  toolForms_ = new TMainToolForms(*this, *toolButtons_);
  toolForms_->InstallCommands();
  // The swing-update window's pick of a swing: the tool-window mode and cursor 41 on the chart.
  if (services_.SwingUpdate)
    services_.SwingUpdate->SetMainWindowHooks([this] { toolForms_->BeginToolFormSession(); },
                                              [this] { toolForms_->EndToolFormSession(); },
                                              [this](bool on) {
                                                if (TVxChartBox* box = ActiveChartBox()) {
                                                  if (on)
                                                    box->setCursor(VxCursor(crSelectSwing));
                                                  else
                                                    box->unsetCursor();
                                                }
                                              });
  viewButtons_ = new TMainViewButtons(*this, *toolButtons_);
  live_->PrepareAlertListButton();
  // The initial client size (below the menus), centred on the screen.
  resize(kMainClientWidth, kMainClientHeight);
  layout()->activate();
  resize(QSize(kMainClientWidth, kMainClientHeight) + size() - centralWidget()->size());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
  }
  // 6
  UpdateCommandStates();
  // 7
  const IniFile ini(GetVXIniPath());
  snapWeight_ = ini.ReadInteger("options", "snap weight", 5);
  barsToShow_ = ini.ReadInteger("options", "BarsToShow", 263);
  // 8
  LoadWindowPlacement();
  // 11: the live-data panel's boxes.
  LiveDataPanel->FillAtStart(services_.Settings);
  // 12: undo copies left by earlier runs.
  DeleteUndoFiles();
  UpdateActions();
}

void TVexorMainForm::BuildTopControlBar() {
  TopControlBar = new QWidget(this);
  TopControlBar->setObjectName(QStringLiteral("TopControlBar"));
  // The panels side by side, wrapping to a further row when the window is narrow, as a control
  // bar's bands do. The swing panel and the Fib price panel go in front of the live-data panel.
  auto* row = new TControlBarLayout(TopControlBar);
  row->setContentsMargins(4, 1, 4, 1);
  row->setSpacing(2);
  live_->BuildLiveDataPanel();
}

void TVexorMainForm::BuildMenus() {
  menus_ = new TMainMenus(*menuBar(), *this);
  FileMenu = Menu(TMenuId::File);
  WorkspacesMenu = Menu(TMenuId::Workspaces);
  HelpMenu = Menu(TMenuId::Help);
  SwingsPopupMenu = Menu(TMenuId::SwingsPopup);
  NewChartAction = Action(TCmd::NewChart);
  ExitAction = Action(TCmd::Exit);
  NewWorkspaceAction = Action(TCmd::NewWorkspace);
  OpenWorkspaceAction = Action(TCmd::OpenWorkspace);
  SaveWorkspaceAction = Action(TCmd::SaveWorkspace);
  SaveWorkspaceAsAction = Action(TCmd::SaveWorkspaceAs);
  CloseWorkspaceAction = Action(TCmd::CloseWorkspace);
  DeleteWorkspaceAction = Action(TCmd::DeleteWorkspace);
  NewGroupAction = Action(TCmd::NewGroup);
  FlippingAction = Action(TCmd::Flipping);
  FlipPreviousAction = Action(TCmd::FlipPrevious);
  FlipNextAction = Action(TCmd::FlipNext);
  TileHorizontalAction = Action(TCmd::TileHorizontal);
  TileVerticalAction = Action(TCmd::TileVertical);
  CascadeAction = Action(TCmd::Cascade);
  ArrangeIconsAction = Action(TCmd::ArrangeIcons);
  AboutAction = Action(TCmd::About);
  connect(menus_, &TMainMenus::menuOpening, this, [this](TMenuId m) { commands_->MenuOpening(m); });
  commands_->InstallCommandHandlers();
  live_->InstallLiveCommands();
  setups_->BuildSetupsMenu();
}

QAction* TVexorMainForm::Action(TCmd command) const { return menus_->Action(command); }

QMenu* TVexorMainForm::Menu(TMenuId menu) const { return menus_->Menu(menu); }

void TVexorMainForm::SetCommandHandler(TCmd command, std::function<void()> handler) {
  menus_->SetHandler(command, std::move(handler));
}

TChartChildWindow* TVexorMainForm::ActiveChartWindow() const {
  return screenManager_ ? screenManager_->ActiveChart() : nullptr;
}

// ---- Settings ----

void TVexorMainForm::LoadWindowPlacement() {
  const IniFile ini(GetVXIniPath());
  TWindowPlacement stored;
  stored.State = ini.ReadInteger("Window", "State", -1);
  stored.Left = ini.ReadInteger("Window", "left", -1);
  stored.Width = ini.ReadInteger("Window", "width", -1);
  stored.Top = ini.ReadInteger("Window", "top", -1);
  stored.Height = ini.ReadInteger("Window", "height", -1);
  QRect screen(0, 0, 1280, 1024);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
  const TPlacementPlan plan = PlanWindowPlacement(stored, screen.width(), screen.height());
  if (plan.State) {
    switch (*plan.State) {
      case 1:
        setWindowState(Qt::WindowMinimized);
        break;
      case 2:
        setWindowState(Qt::WindowMaximized);
        break;
      default:
        setWindowState(Qt::WindowNoState);
        break;
    }
  }
  QRect g = geometry();
  if (plan.Left) g.moveLeft(*plan.Left);
  if (plan.Top) g.moveTop(*plan.Top);
  if (plan.Width) g.setWidth(*plan.Width);
  if (plan.Height) g.setHeight(*plan.Height);
  if (g != geometry()) setGeometry(g);
}

void TVexorMainForm::SaveWindowPlacement() const {
  IniFile ini(GetVXIniPath());
  const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  const QRect g = state == 0 ? geometry() : normalGeometry();
  ini.WriteInteger("Window", "State", state);
  ini.WriteInteger("Window", "left", g.left());
  ini.WriteInteger("Window", "top", g.top());
  ini.WriteInteger("Window", "width", g.width());
  ini.WriteInteger("Window", "Height", g.height());
  ini.UpdateFile();
}

// ---- Start-up ----

void TVexorMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TVexorMainForm::FormShow() {
  // 2
  live_->LoadTutorials();
  // 4: the start-up work runs from the event loop, after every start-up form exists and the
  // window has been painted, so that its messages come over a finished window.
  PostStartupWhenPainted();
  // 5: the bar feed's notices and the quote collector.
  live_->StartFeeds();
  // 6
  LiveDataPanel->show();
  Action(TCmd::BuildFromSymbolList)->setVisible(true);
  // 7
  idleChildCount_ = 0;
  LastBarInfoButton->setChecked(screenManager_->LastBarDisplay());
}

void TVexorMainForm::PostStartupWhenPainted() {
  QWindow* window = windowHandle();
  if (!window || window->isExposed() || isMinimized()) {  // a minimised window is not painted
    PostVxEvent(this, evStartupDone);
    return;
  }
  window->installEventFilter(this);
  // A window the desktop keeps hidden is never exposed: the start-up does not wait for it.
  QTimer::singleShot(kStartupWaitMs, this, [this] {
    if (QWindow* w = windowHandle()) w->removeEventFilter(this);
    PostVxEvent(this, evStartupDone);
  });
}

bool TVexorMainForm::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(evStartupDone)) {
    WMStartupDone();
    return true;
  }
  return QMainWindow::event(event);
}

void TVexorMainForm::WMStartupDone() {
  if (startupDone_) return;
  startupDone_ = true;
  // 1: the quote service: a connection only when none is up; nothing is said when it fails, nor
  // when the services have no connection-status window (a main window of a test).
  quoteConnection_ = services_.QuoteStatus && services_.QuoteStatus->StartConnection();
  // 2, 3: the alert list, subscribing when the service answered, and the quote list's records.
  live_->Start(quoteConnection_);
  // The alert list's caption and the other states before a message of the open can show.
  UpdateCommandStates();
  // 4
  if (IniFile(GetVXIniPath()).ReadBool("Open", "OpenLast", false))
    screenManager_->OpenDefaultWorkspace(quoteConnection_);
  UpdateCommandStates();
  TestLog("startup done: " + std::to_string(MdiArea->subWindowList().size()) + " windows");
  emit startupFinished();
}

void TVexorMainForm::OpenChartByNumber(int chartNumber, int degree) {
  screenManager_->OpenChartNumber(chartNumber, degree);
}

void TVexorMainForm::RaiseFromSignal() {
  if (isMinimized()) {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
  }
  raise();
  activateWindow();
}

// ---- Closing ----

void TVexorMainForm::closeEvent(QCloseEvent* event) {
  if (!screenManager_->CloseWorkspace()) {
    event->ignore();
    return;
  }
  SaveWindowPlacement();
  event->accept();
}

void TVexorMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (ActiveChartBox() && screenManager_) screenManager_->RelayoutActiveChart();
}

// ---- Idle ----

void TVexorMainForm::ScheduleIdle() {
  // The refresh runs when the event queue is next empty (the dispatcher's aboutToBlock); a zero
  // timer covers loops that never block, and whichever comes first does the work.
  if (idlePending_) return;
  idlePending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (idlePending_) AppIdle();
  });
}

void TVexorMainForm::ScheduleStatesUpdate() {
  if (statesUpdatePending_) return;
  statesUpdatePending_ = true;
  QTimer::singleShot(0, this, [this] {
    statesUpdatePending_ = false;
    UpdateCommandStates();
  });
}

void TVexorMainForm::AppIdle() {
  idlePending_ = false;
  const int count = static_cast<int>(MdiArea->subWindowList().size());
  if (count != idleChildCount_) {
    ++idleRefreshes_;
    screenManager_->RefreshAlertViews();
    UpdateCommandStates();
  }
  idleChildCount_ = count;
}

// ---- Tabs ----

void TVexorMainForm::TabChanged(int index) {
  if (index < 0 || selectingTab_) return;
  selectingTab_ = true;
  screenManager_->BringWindowToFront(ChartsTabControl->tabData(index).toULongLong());
  selectingTab_ = false;
}

void TVexorMainForm::TabRightClick(const QPoint& at) {
  int index = ChartsTabControl->tabAt(at);
  if (index < 0) index = ChartsTabControl->currentIndex();
  if (index < 0) return;
  std::string title = ChartsTabControl->tabText(index)
                          .replace(QStringLiteral("&&"), QStringLiteral("&"))
                          .toStdString();
  if (!CurrentMessagePrompt().InputQuery("Title", "Enter title for this window", title)) return;
  title = CutUtf8(title, kMaxTitleLength);  // as every caption: never laid out longer
  screenManager_->SetWindowTitle(ChartsTabControl->tabData(index).toULongLong(), title);
  ChartsTabControl->setTabText(
      index, QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

bool TVexorMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
    watched->removeEventFilter(this);
    // Posted: the window paints as this expose is handled, before the start-up runs.
    PostVxEvent(this, evStartupDone);
  }
  if (MdiArea && watched == MdiArea->viewport() &&
      (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
    // Each window of the area is watched as it comes: what it puts in front of the minimised
    // ones (a raise, a restore) is stepped behind them again.
    if (event->type() == QEvent::ChildAdded)
      static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    ScheduleIdle();
  }
  if (screenManager_ &&
      (event->type() == QEvent::ZOrderChange || event->type() == QEvent::WindowStateChange)) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->mdiArea() == MdiArea)
      screenManager_->KeepIconsInFront();
  }
  if (watched == ChartsTabControl && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::RightButton) {
      TabRightClick(e->position().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Commands ----

void TVexorMainForm::UpdateCommandStates() {
  if (commands_ && commands_->UpdateCommandStates(toolButtons_, viewButtons_))
    emit commandStatesUpdated();
}

void TVexorMainForm::UpdateActions() {
  if (commands_) commands_->UpdateActions();
}

const TCommandStates& TVexorMainForm::CommandStates() const { return commands_->CommandStates(); }

bool TVexorMainForm::EditPrimary() const { return commands_->EditPrimary(); }

void TVexorMainForm::OverlayCommand(const std::string& elementName) {
  commands_->OverlayCommand(elementName);
}

void TVexorMainForm::ReportManagerCommand(int paneNumber) {
  commands_->ReportManagerCommand(paneNumber);
}

bool TVexorMainForm::HasReportManager() const { return commands_->HasReportManager(); }

bool TVexorMainForm::PortfolioManagerAvailable() const {
  return setups_->PortfolioManagerAvailable();
}

void TVexorMainForm::PortfolioManagerCommand() { setups_->PortfolioManagerCommand(); }

void TVexorMainForm::SyncChartButtons(TChartChildWindow& window) {
  if (!window.ChartBox) return;
  if (viewButtons_) viewButtons_->SyncWithChart(window);
  // The panels show the hot bar (the last bar after a load) until the pointer moves.
  if (window.ChartBox == ActiveChartBox()) ShowBar(window.ChartBox->HotBar);
}

void TVexorMainForm::SetActiveChartBox(TVxChartBox* box) {
  IShellHost::SetActiveChartBox(box);
  if (panStatus) panStatus->setVisible(box != nullptr);
  if (!toolButtons_) return;
  if (box) toolButtons_->Buttons().SetTimeCountsSection(box->State.IsCalendarDays());
  toolButtons_->Refresh();
}

// ---- The current drawing tool ----

void TVexorMainForm::EndCurrentTool() {
  toolButtons_->Buttons().EndCurrentTool();
  toolButtons_->Refresh();
}

void TVexorMainForm::ChartEntered(bool ready) {
  if (!toolButtons_) return;
  toolButtons_->Buttons().EnterChart(ready);
  toolButtons_->Refresh();
}

void TVexorMainForm::DefaultMouseModeCommand() {
  toolButtons_->Buttons().Arrow();
  toolButtons_->Refresh();
}

void TVexorMainForm::HideToolWindows() { toolButtons_->Buttons().HideToolForms(); }

void TVexorMainForm::SelectSwingAtBar(int bar) {
  if (IChartSwingWindows* windows = services_.SwingStudies) windows->SelectSwingAtBar(bar);
}

void TVexorMainForm::PickSwingAtBar(int bar) {
  if (services_.SwingUpdate) services_.SwingUpdate->PickSwingAtBar(bar);
}

TZoomTool* TVexorMainForm::ZoomTool() { return toolButtons_->ZoomTool(); }

void TVexorMainForm::FreeZoomTool() { toolButtons_->FreeZoomTool(); }

void TVexorMainForm::SetZoomInDown(bool down) { toolButtons_->SetZoomInDown(down); }

void TVexorMainForm::SetZoomOutEnabled(bool enabled) {
  if (viewButtons_) viewButtons_->SetZoomOutEnabled(enabled);
}

IToolFormHost* TVexorMainForm::ToolFormHost() { return toolForms_; }

bool TVexorMainForm::ToolFormMode() const {
  return toolButtons_ && toolButtons_->Buttons().ToolFormMode();
}

void TVexorMainForm::EnableChildWindows() { screenManager_->EnableAllWindows(); }

// The chart window's object commands leave the eraser of the kind they used.
void TVexorMainForm::StartEraser(TChartChildWindow&, int mode) {
  TToolButtons& b = toolButtons_->Buttons();
  if (mode == 3)
    b.MakeTool(TToolKind::EraseKeepOne);
  else
    b.ChooseEraserItem(mode == 1 ? 2 : 1);
  toolButtons_->Refresh();
}

void TVexorMainForm::EraseAllCommand(TChartChildWindow&) {
  toolButtons_->Buttons().ChooseEraserItem(3);
  toolButtons_->Refresh();
}

// The text to edit is in the add-text palette: it shows, and its "Continue" makes the tool.
void TVexorMainForm::StartAddTextTool(TChartChildWindow&) {
  toolButtons_->Buttons().Click(TToolButton::AddText);
  toolButtons_->Refresh();
}

void TVexorMainForm::StartTrainingCutoffTool(TChartChildWindow&) {
  toolButtons_->Buttons().TrainingCutoff();
  toolButtons_->Refresh();
}

// ---- Live data ----

TQuoteRecordList* TVexorMainForm::QuoteRecords() const { return live_->QuoteRecords(); }

IAlertList* TVexorMainForm::AlertListOf() const { return live_->AlertListOf(); }

IAlertList& TVexorMainForm::AlertList() {
  IAlertList* list = live_->AlertListOf();
  return list ? *list : IShellHost::AlertList();
}

void TVexorMainForm::ShowMyAlertsDialog() { live_->ShowMyAlertsDialog(); }

void TVexorMainForm::CheckNewBar(const std::string& symbol, const std::string& interval,
                                 TVxChartBox* box, const TBar& bar) {
  live_->CheckNewBar(symbol, interval, box, bar);
}

void TVexorMainForm::ReloadSymbolHistory() { live_->ReloadSymbolHistory(); }

void TVexorMainForm::SetToolbarSymbol(const std::string& symbol) {
  live_->SetToolbarSymbol(symbol);
}

void TVexorMainForm::FlashAlertButton() { live_->FlashAlertButton(); }

// ---- Status panels ----

void TVexorMainForm::ShowBar(int bar) {
  if (!status_->ShowBar(bar)) return;
  // A drawing tool's prompts stand over the swing files while it works.
  if (toolButtons_) toolButtons_->ShowCurrentToolPrompts();
  // The indicators' legends follow the bar the panels show.
  if (screenManager_) screenManager_->ShowBarValues(bar);
}

void TVexorMainForm::ShowStudyTitle() { status_->ShowStudyTitle(); }

void TVexorMainForm::TellFeedRefusal(const std::string& text, bool inBox) {
  // The panel first: the box waits for the user.
  status_->ShowFeedRefusal(text, inBox);
  ReportFeedRefusal(text, inBox);
}

void TVexorMainForm::TellLiveRefusal(const std::string& text) {
  status_->ShowLiveRefusal(text);
  ReportFeedRefusal(text, false);
}

void TVexorMainForm::ShowSwingFiles() { status_->ShowSwingFiles(); }

void TVexorMainForm::SetPriceText(const std::string& text) { status_->SetPriceText(text); }

void TVexorMainForm::ShowVisibleBars(TVxChartBox& box) { status_->ShowVisibleBars(box); }

void TVexorMainForm::ShowBarValues(TVxChartBox& box, int bar) {
  if (&box == ActiveChartBox()) ShowBar(bar);
}

void TVexorMainForm::ShowMarkerBar(TVxChartBox& box, int) {
  if (&box == ActiveChartBox()) ShowSwingFiles();
}

}  // namespace vx
