#include "charts/shell/ui/VexorMainForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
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

#include "charts/shell/ui/AboutVX.h"
#include "core/services/AlertListService.h"
#include "charts/shell/ui/AppMessage.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "charts/shell/ui/ControlBarLayout.h"
#include "core/settings/Folders.h"
#include "core/ui/HelpService.h"
#include "tools/LineTool.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/shell/ui/MainKeyCommands.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "core/services/MessagePrompt.h"
#include "core/swings/SwingDialogs.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/window/ui/SwingWindows.h"
#include "core/ui/ModalDialog.h"
#include "charts/shell/ui/ProgramStart.h"
#include "charts/programs/StartPrograms.h"
#include "charts/live/QuoteCollector.h"
#include "charts/live/QuoteRecordList.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/live/SharedBarFeed.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "core/text/TextHelpers.h"
#include "core/swings/SwingsManager.h"
#include "charts/programs/TutorialsMenu.h"
#include "core/ui/VxEvents.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "platform/ini/IniFile.h"
#include "core/chart/UndoManager.h"

namespace vx {

namespace {

QLabel* StatusPanel(QWidget* parent, QHBoxLayout* layout, const char* name, const char* hint,
                    int width) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  if (hint) l->setToolTip(QString::fromLatin1(hint));
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(width);
  layout->addWidget(l);
  return l;
}

void SetTextColor(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}


}  // namespace

TVexorMainForm::TVexorMainForm(TServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      barFeed_(std::make_unique<TSharedBarFeed>()),
      collector_(std::make_unique<TQuoteCollectorRegistration>()),
      tutorials_(std::make_unique<TTutorialsMenu>()) {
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
  ChartsTabControl->setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: palette(button); color: black; border: none; "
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
  BuildStatusBar();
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
  EndFeeds();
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
  // The alert list, then the records (after the quote list that shows them); a failure to let go
  // is of no concern now.
  try {
    alertList_.reset();
  } catch (...) {
  }
  try {
    quoteRecords_.reset();
  } catch (...) {
  }
  screenManager_.reset();
  tutorials_.reset();
  barFeed_.reset();  // the feed library unloaded
}

void TVexorMainForm::FormCreate() {
  // 1-3: no alert list, workspace manager or scan window yet; the dialogs' help pages are the
  // root's from the start (ShowHelpContext).
  // 4: the keyboard commands and the idle handler.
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
  BuildMenus();
  toolButtons_ = new TMainToolButtons(*this);
  toolForms_ = new TMainToolForms(*this, *toolButtons_);
  toolForms_->InstallCommands();
  // The swing-update window's pick of a swing: the tool-window mode and cursor 41 on the chart.
  if (services_.SwingUpdate)
    services_.SwingUpdate->SetMainWindowHooks(
        [this] { toolForms_->BeginToolFormSession(); },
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
  PrepareAlertListButton();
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
  BuildLiveDataPanel();
}

void TVexorMainForm::BuildStatusBar() {
  panStatus = new QWidget(this);
  panStatus->setObjectName(QStringLiteral("panStatus"));
  // The fields keep their widths in a row of their own: a window narrower than the row cuts it
  // at its right edge rather than squeezing the fields into each other.
  auto* fields = new QWidget(panStatus);
  auto* row = new QHBoxLayout(fields);
  row->setSizeConstraint(QLayout::SetFixedSize);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(2);
  TrainingLabel = StatusPanel(fields, row, "TrainingLabel", "Training mode", 14);
  BarCountLabel = StatusPanel(fields, row, "BarCountLabel", "Visible bars", 70);
  DateLabel = StatusPanel(fields, row, "DateLabel", "Date", 110);
  OpenLabel = StatusPanel(fields, row, "OpenLabel", "Open", 64);
  HighLabel = StatusPanel(fields, row, "HighLabel", "High", 64);
  LowLabel = StatusPanel(fields, row, "LowLabel", "Low", 64);
  CloseLabel = StatusPanel(fields, row, "CloseLabel", "Close", 64);
  ChangeLabel = StatusPanel(fields, row, "ChangeLabel", "Change", 64);
  RangeLabel = StatusPanel(fields, row, "RangeLabel", "Range", 56);
  BarNumberLabel = StatusPanel(fields, row, "BarNumberLabel", "Bar Number", 44);
  PrimarySwingsLabel = StatusPanel(fields, row, "PrimarySwingsLabel", "Primary Swings", 140);
  ReferenceSwingsLabel =
      StatusPanel(fields, row, "ReferenceSwingsLabel", "Reference Swings", 140);
  fields->adjustSize();
  panStatus->setFixedHeight(fields->sizeHint().height());
  panStatus->hide();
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
  connect(menus_, &TMainMenus::menuOpening, this, [this](TMenuId m) { MenuOpening(m); });
  InstallCommandHandlers();
  InstallLiveCommands();
  BuildSetupsMenu();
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
  LoadTutorials();
  // 4: the start-up work runs from the event loop, after every start-up form exists and the
  // window has been painted, so that its messages come over a finished window.
  PostStartupWhenPainted();
  // 5: the bar feed's notices and the quote collector.
  StartFeeds();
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
  ConnectStatusForm();
  ConnectionStatusChanged();  // the status as it is now, not from its next change
  // 2: the alert list (the program's own when it installed one, else a recording one), for the
  // chart windows too.
  alertList_ = MakeAlertList(quoteConnection_);
  // 3: the quote list's records, subscribing through the service's client when there is one.
  quoteRecords_ = std::make_unique<TQuoteRecordList>(
      StatusForm() ? &StatusForm()->Client() : nullptr);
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

void TVexorMainForm::TabRightClick() {
  const int index = ChartsTabControl->currentIndex();
  if (index < 0) return;
  std::string title = ChartsTabControl->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString();
  if (!CurrentMessagePrompt().InputQuery("Title", "Enter title for this window", title)) return;
  title = CutUtf8(title, kMaxTitleLength);  // as every caption: never laid out longer
  screenManager_->SetWindowTitle(ChartsTabControl->tabData(index).toULongLong(), title);
  ChartsTabControl->setTabText(index, QString::fromStdString(title).replace(
                                          QLatin1Char('&'), QStringLiteral("&&")));
}

bool TVexorMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle() &&
      windowHandle()->isExposed()) {
    watched->removeEventFilter(this);
    // Posted: the window paints as this expose is handled, before the start-up runs.
    PostVxEvent(this, evStartupDone);
  }
  if (MdiArea && watched == MdiArea->viewport() &&
      (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
    ScheduleIdle();
  if (watched == ChartsTabControl && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::RightButton) {
      TabRightClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Commands ----

void TVexorMainForm::UpdateCommandStates() {
  if (!screenManager_ || !menus_) return;
  const TCommandInputs in = GatherCommandInputs();
  // A floating tool window's session holds every command as it is, the actions' states too
  // (the session ends with a full update).
  const std::optional<TCommandStates> s = ComputeCommandStates(in);
  if (!s) return;
  states_ = *s;
  ApplyCommandStates(states_, in);
  if (toolButtons_) toolButtons_->Refresh();
  if (viewButtons_) viewButtons_->ApplyCommandStates(states_, in);
  ApplyActionStates(in);
  emit commandStatesUpdated();
}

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


// ---- Status panels ----

void TVexorMainForm::ShowBarValues(TVxChartBox& box, int bar) {
  if (&box == ActiveChartBox()) ShowBar(bar);
}

void TVexorMainForm::ShowVisibleBars(TVxChartBox& box) {
  if (&box == ActiveChartBox())
    BarCountLabel->setText(QString::fromStdString(box.View.VisibleBarsText()));
}

void TVexorMainForm::ShowMarkerBar(TVxChartBox& box, int) {
  if (&box == ActiveChartBox()) ShowSwingFiles();
}

void TVexorMainForm::SetPriceText(const std::string& text) {
  PrimarySwingsLabel->setText(QString::fromStdString(text));
  SetTextColor(PrimarySwingsLabel, Qt::blue);
}

void TVexorMainForm::ShowBar(int bar) {
  TVxChartBox* box = ActiveChartBox();
  if (box) BarCountLabel->setText(QString::fromStdString(box->View.VisibleBarsText()));
  TChart* chart = box ? box->GetChart() : nullptr;
  if (!chart) return;
  DateLabel->setText(QString::fromStdString(chart->GetDateText(bar)));
  const TPanelText number =
      BarNumberPanel(bar, chart->GetRealBarCount(), box->View.VisibleBarsText());
  if (bar > chart->GetRealBarCount()) {
    for (QLabel* l : {HighLabel, LowLabel, CloseLabel, ChangeLabel, RangeLabel, OpenLabel})
      l->clear();
  } else {
    HighLabel->setText(QString::fromStdString(chart->GetHighText(bar)));
    LowLabel->setText(QString::fromStdString(chart->GetLowText(bar)));
    CloseLabel->setText(QString::fromStdString(chart->GetCloseText(bar)));
    ChangeLabel->setText(QString::fromStdString(chart->GetNetChangeText(bar)));
    OpenLabel->setText(QString::fromStdString(chart->GetOpenText(bar)));
    RangeLabel->setText(QString::fromStdString(chart->GetRangeText(bar)));
  }
  BarNumberLabel->setText(QString::fromStdString(number.Text));
  BarNumberLabel->setToolTip(QString::fromStdString(number.Hint));
  TrainingLabel->setText(box->IsTraining ? QStringLiteral("T") : QString());
  ShowSwingFiles();
  ShowStudyTitle();
  if (CrosshairMode()) {
    PrimarySwingsLabel->setText(QString::fromStdString(chart->GetDateText(bar)));
    SetTextColor(PrimarySwingsLabel, Qt::blue);
  }
  // A drawing tool's prompts stand over the swing files while it works.
  if (toolButtons_) toolButtons_->ShowCurrentToolPrompts();
}

void TVexorMainForm::ShowSwingFiles() {
  TVxChartBox* box = ActiveChartBox();
  auto show = [](QLabel* l, const std::string& name, bool modified, const char* hint) {
    l->setText(QString::fromStdString(name));
    SetTextColor(l, modified ? Qt::red : Qt::black);
    l->setToolTip(QString::fromLatin1(hint));
  };
  TSwingsManager* swings = box ? box->Swings.get() : nullptr;
  if (!swings) {
    show(PrimarySwingsLabel, "", false, "Primary Swings");
    show(ReferenceSwingsLabel, "", false, "Reference Swings");
    return;
  }
  if (swings->HasPrimary() && box->State.IsMarkerShown() && box->Chart) {
    double r = 0, a = 0;
    swings->Measures().GetLastSwingRatios(swings->PrimaryDegree, box->MarkerBar, r, a);
    show(PrimarySwingsLabel, MarkerRatiosText(r, a), false, "Ratios at marker position");
  } else {
    show(PrimarySwingsLabel, swings->HasPrimary() ? swings->GetPrimaryName() : "",
         swings->IsPrimaryModified(), "Primary Swings");
  }
  show(ReferenceSwingsLabel, swings->HasReference() ? swings->GetReferenceName() : "",
       swings->IsReferenceModified(), "Reference Swings");
}

void TVexorMainForm::ShowStudyTitle() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  const std::string text = box->StudyStatus();
  if (text.empty()) return;
  ReferenceSwingsLabel->setText(QString::fromStdString(text));
  ReferenceSwingsLabel->setToolTip(QString::fromStdString(text));
  SetTextColor(ReferenceSwingsLabel, QColor(128, 0, 128));
}

}  // namespace vx
