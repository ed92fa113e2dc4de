// The main window's live data and outside programs: the live-data panel with its live chart,
// symbol history and status button; the alert list button and its flash; the shared-memory bar
// feed's notices and the quote collector registration; the portfolio manager, the home page and
// the tutorials menu.
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "core/services/AlertListService.h"
#include "charts/live/ui/BarUpdateListener.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "charts/shell/ui/ControlBarLayout.h"
#include "tools/lists/ui/EditListBaseForm.h"
#include "charts/live/LiveDataPanel.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/live/ui/LocalQuoteCollectorLink.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "core/ui/ModalDialog.h"
#include "charts/programs/ui/QtProgramLauncher.h"
#include "charts/live/QuoteCollector.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/live/SharedBarFeed.h"
#include "charts/programs/StartPrograms.h"
#include "charts/programs/TutorialsMenu.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

// Where a bar of the feed goes: the chart windows of the workspace, else the alert list.
class TMainFeedRoute : public IFeedBarRoute {
 public:
  explicit TMainFeedRoute(TVexorMainForm& main) : main_(main) {}
  bool OfferToChartWindows(const std::string& key, const TBar& bar,
                           std::string& refusal) override {
    return main_.ScreenManager().RouteLiveBar(key, bar, &refusal);
  }
  bool HasAlertList() const override { return main_.AlertListOf() != nullptr; }
  void CheckNewBar(const std::string& symbol, const std::string& interval,
                   const TBar& bar) override {
    main_.AlertListOf()->CheckNewBar(symbol, interval, nullptr, bar);
  }

 private:
  TVexorMainForm& main_;
};

void SetButtonColor(QToolButton* b, const QColor& c) {
  b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(c.name()));
}

}  // namespace

// ---- The panel ----

void TVexorMainForm::BuildLiveDataPanel() {
  auto* row = static_cast<TControlBarLayout*>(TopControlBar->layout());
  // The panel takes the rest of its row: its width is the bar's less its left edge and the
  // bar's right margin of 4.
  LiveDataPanel = new TLiveDataPanel(TopControlBar);
  row->addWidget(LiveDataPanel, true);
  connect(LiveDataPanel->NewLiveChartButton, &QToolButton::clicked, this,
          [this] { Menus().Run(TCmd::LiveChart); });
  connect(LiveDataPanel->QuoteGridMenuButton, &QToolButton::clicked, this,
          [this] { Menus().Run(TCmd::QuoteList); });
  connect(LiveDataPanel->TopListsButton, &QToolButton::clicked, this,
          [this] { Menus().Run(TCmd::HotLists); });
  connect(LiveDataPanel->statusButton, &QToolButton::clicked, this,
          [this] { StatusButtonClick(); });
  connect(LiveDataPanel, &TLiveDataPanel::textsChanged, this, [this] {
    if (menus_) UpdateActions();
  });
}

void TVexorMainForm::InstallLiveCommands() {
  LiveDataPanel->ManageSymbolsPopupMenu->addAction(Action(TCmd::Sorted));
  LiveDataPanel->ManageSymbolsPopupMenu->addAction(Action(TCmd::EditSymbolHistory));
  auto on = [this](TCmd c, std::function<void()> f) { SetCommandHandler(c, std::move(f)); };
  on(TCmd::LiveChart, [this] { NewLiveChartCommand(); });
  on(TCmd::Sorted, [this] { SortedCommand(); });
  on(TCmd::EditSymbolHistory, [this] { EditSymbolHistoryCommand(); });
  on(TCmd::AlertList, [this] { AlertListCommand(); });
  // "Hot Lists" and "New Quote Grid" have empty commands.
  on(TCmd::HotLists, [] {});
  on(TCmd::NewQuoteGrid, [] {});
  on(TCmd::HomePage, [this] { HomePageCommand(); });
}

void TVexorMainForm::PrepareAlertListButton() {
  // The swing panel's alert list button shows the command's caption ("A", "A?") in place of a
  // picture; it flashes when an alert fires.
  AlistListButton = viewButtons_->Button(TPanelButton::AlertList);
  QFont bold = AlistListButton->font();
  bold.setBold(true);
  AlistListButton->setFixedWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("A?!")) + 10);
  SetButtonColor(AlistListButton, Qt::black);
}

void TVexorMainForm::NewLiveChartCommand() {
  TLiveDataPanel& p = *LiveDataPanel;
  NewLiveChart(services_.Settings, p.SymbolText(), p.IntervalText(), p.BarsText(), p.AllSessions(),
               [this](const std::string& symbol, const std::string& interval, int32_t,
                      bool allSessions) {
                 return screenManager_->OpenLiveChart(symbol, interval, allSessions);
               });
  ReloadSymbolHistory();
  UpdateCommandStates();
}

void TVexorMainForm::SortedCommand() {
  LiveDataPanel->SwitchSorted();
  UpdateActions();
}

void TVexorMainForm::EditSymbolHistoryCommand() {
  TEditListBaseForm dialog(this);
  EditSymbolHistory(dialog, [this] { ReloadSymbolHistory(); });
  UpdateActions();
}

void TVexorMainForm::ReloadSymbolHistory() {
  if (LiveDataPanel) LiveDataPanel->ReloadLists();
}

void TVexorMainForm::SetToolbarSymbol(const std::string& symbol) {
  if (LiveDataPanel) LiveDataPanel->SetSymbolText(symbol);
}

// ---- The connection status ----

TConnectionStatusForm* TVexorMainForm::StatusForm() const {
  return services_.QuoteStatus ? services_.QuoteStatus->Form() : nullptr;
}

void TVexorMainForm::ConnectStatusForm() {
  TConnectionStatusForm* form = StatusForm();
  if (!form || statusFormConnected_ == form) return;
  statusFormConnected_ = form;
  connect(form, &TConnectionStatusForm::connectionStatusChanged, this,
          [this] { ConnectionStatusChanged(); });
  connect(form, &QObject::destroyed, this, [this] { statusFormConnected_ = nullptr; });
}

void TVexorMainForm::StatusButtonClick() {
  LiveDataPanel->statusButton->setDown(false);
  TConnectionStatusForm* form = EnsureQuoteStatus(services_);
  if (!form) return;
  ConnectStatusForm();
  form->show();
  form->raise();
}

void TVexorMainForm::ConnectionStatusChanged() {
  TConnectionStatusForm* form = StatusForm();
  if (!form) return;
  LiveDataPanel->ShowConnectionStatus(StatusButtonHint(form->StatusText().toStdString()),
                                      form->StatusColor());
  // Back in touch with the quote service: the live alerts that could not subscribe try again.
  const int status = form->Client().Status();
  if (alertList_ && (status == quotes::qsConnected || status == quotes::qsLoggedOn ||
                     status == quotes::qsOK))
    alertList_->Resubscribe();
}

// ---- The alert list button ----

IAlertList* TVexorMainForm::AlertListOf() const { return alertList_.get(); }

namespace {

// The main window and its workspace manager as the alert list sees them.
class TMainAlertOwner : public IAlertListOwner {
 public:
  explicit TMainAlertOwner(TVexorMainForm& main) : main_(main) {}
  bool IsChartOpen(const std::string& symbol, const std::string& interval) const override {
    return main_.ScreenManager().IsChartOpen(symbol, interval);
  }
  bool IsWindowIdOpen(const std::string& id) const override {
    return main_.ScreenManager().IsWindowIdOpen(id);
  }
  void ActivateWindowById(const std::string& id) override {
    main_.ScreenManager().ActivateWindowById(id);
  }
  void RefreshAlertViews() override {
    main_.ScreenManager().RefreshAlertViews();
    main_.UpdateCommandStates();
  }
  void FlashAlertButton() override { main_.FlashAlertButton(); }
  quotes::IQuoteClient* QuoteClient() override {
    TQuoteStatusWindow* status = main_.Services().QuoteStatus;
    TConnectionStatusForm* form = status ? status->Form() : nullptr;
    return form ? &form->Client() : nullptr;
  }
  bool PopUpAlerts() const override { return main_.Settings().PopUpAlerts; }

 private:
  TVexorMainForm& main_;
};

}  // namespace

void TVexorMainForm::ShowMyAlertsDialog() {
  if (services_.Alerts) services_.Alerts->ShowMyAlertsDialog();
}

std::unique_ptr<IAlertList> TVexorMainForm::MakeAlertList(bool subscribe) {
  if (!services_.Alerts) return std::make_unique<TRecordingAlertList>();
  alertOwner_ = std::make_unique<TMainAlertOwner>(*this);
  std::unique_ptr<IAlertList> list = services_.Alerts->MakeAlertList(*alertOwner_, subscribe);
  if (!list) return std::make_unique<TRecordingAlertList>();
  return list;
}

IAlertList& TVexorMainForm::AlertList() {
  return alertList_ ? *alertList_ : IShellHost::AlertList();
}

void TVexorMainForm::AlertListCommand() {
  StopAlertFlash();
  SetButtonColor(AlistListButton, Qt::black);
  screenManager_->ToggleAlertWindow();
  UpdateCommandStates();
}

void TVexorMainForm::FlashAlertButton() {
  if (flashing_) return;
  flashing_ = true;
  SetButtonColor(AlistListButton, Qt::red);
  // The button blinks on a timer: no event loop runs inside the firing that asked for it. The
  // first change shows at once.
  flashSteps_ = AlertFlashCaptions(AlistListButton->text().toStdString());
  AlistListButton->setText(QString::fromStdString(flashSteps_.front()));
  flashSteps_.erase(flashSteps_.begin());
  if (!flashTimer_) {
    flashTimer_ = new QTimer(this);
    flashTimer_->setInterval(40);
    connect(flashTimer_, &QTimer::timeout, this, [this] {
      if (flashSteps_.empty()) {
        StopAlertFlash();
        return;
      }
      AlistListButton->setText(QString::fromStdString(flashSteps_.front()));
      flashSteps_.erase(flashSteps_.begin());
    });
  }
  flashTimer_->start();
}

void TVexorMainForm::StopAlertFlash() {
  if (flashTimer_) flashTimer_->stop();
  flashSteps_.clear();
  flashing_ = false;
}

void TVexorMainForm::CheckNewBar(const std::string& symbol, const std::string& interval,
                                 TVxChartBox* box, const TBar& bar) {
  if (alertList_) alertList_->CheckNewBar(symbol, interval, box, bar);
}

// ---- The outside feeds ----

void TVexorMainForm::StartFeeds() {
  barListener_ = new TBarUpdateListener(
      [this](uint32_t kind, uint32_t index) { HandleSharedBarUpdate(kind, index); }, {}, this);
  if (!barListener_->Listening()) {
    // Feed programs would write their bars for nothing: the user learns why, over the window.
    const std::string text = "The bar feed's notices cannot be received: " +
                             barListener_->Error().toStdString() +
                             " Bars that feed programs write will not reach the charts.";
    std::fprintf(stderr, "vexor: %s\n", text.c_str());
    QTimer::singleShot(0, this, [text] { ShowMessageBox(text); });
  }
  TLocalQuoteCollectorLink link(barListener_->Name());
  collector_->Register(link);
}

void TVexorMainForm::EndFeeds() {
  if (collector_ && collector_->Registered()) {
    TLocalQuoteCollectorLink link(barListener_ ? barListener_->Name() : QString());
    collector_->Unregister(link);
  }
}

bool TVexorMainForm::CollectorRegistered() const { return collector_ && collector_->Registered(); }

void TVexorMainForm::HandleSharedBarUpdate(uint32_t kind, uint32_t index) {
  TMainFeedRoute route(*this);
  barFeed_->HandleSharedBarUpdate(kind, index, route);
}

// ---- The home page and the tutorials ----

void TVexorMainForm::HomePageCommand() { OpenHomePage(Launcher()); }

void TVexorMainForm::OpenTutorialCommand(int tag) {
  OpenTutorial(Launcher(), tutorials_->Addresses, tag);
}

void TVexorMainForm::LoadTutorials() {
  *tutorials_ = LoadTutorialsMenu();
  AddTutorialsMenu(HelpMenu, *tutorials_, [this](int tag) { OpenTutorialCommand(tag); },
                   Menus().TutorialsPlace());
}

}  // namespace vx
