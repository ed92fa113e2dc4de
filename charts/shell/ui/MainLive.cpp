#include "charts/shell/ui/MainLive.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include "charts/live/LiveDataPanel.h"
#include "charts/live/QuoteCollector.h"
#include "charts/live/QuoteRecordList.h"
#include "charts/live/SharedBarFeed.h"
#include "charts/live/ui/BarUpdateListener.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/live/ui/LocalQuoteCollectorLink.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/programs/StartPrograms.h"
#include "charts/programs/TutorialsMenu.h"
#include "charts/programs/ui/QtProgramLauncher.h"
#include "charts/shell/ui/ControlBarLayout.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainSetups.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/AlertListService.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/ui/ModalDialog.h"
#include "platform/quotes/QuoteService.h"
#include "tools/lists/ui/EditListBaseForm.h"

namespace vx {

namespace {

// Where a bar of the feed goes: the chart windows of the workspace, else the alert list.
class TMainFeedRoute : public IFeedBarRoute {
 public:
  explicit TMainFeedRoute(TVexorMainForm& main) : main_(main) {}
  bool OfferToChartWindows(const std::string& key, const std::string& interval, const TBar& bar,
                           std::vector<TChartRefusal>& refusals) override {
    return main_.ScreenManager().RouteLiveBar(key, interval, bar, &refusals);
  }
  void TellRefusal(const std::string& text, bool inBox) override {
    main_.TellFeedRefusal(text, inBox);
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

TMainLive::TMainLive(TVexorMainForm& main, TServices& services)
    : main_(main),
      services_(services),
      barFeed_(std::make_unique<TSharedBarFeed>()),
      collector_(std::make_unique<TQuoteCollectorRegistration>()),
      tutorials_(std::make_unique<TTutorialsMenu>()) {}

TMainLive::~TMainLive() = default;

void TMainLive::Start(bool subscribe) {
  ConnectStatusForm();
  ConnectionStatusChanged();  // the status as it is now, not from its next change
  // The alert list (the program's own when it installed one, else a recording one), for the
  // chart windows too.
  alertList_ = MakeAlertList(subscribe);
  // The quote list's records, subscribing through the service's client when there is one.
  quoteRecords_ =
      std::make_unique<TQuoteRecordList>(StatusForm() ? &StatusForm()->Client() : nullptr);
}

void TMainLive::Close() {
  // The records go after the quote list that shows them.
  try {
    alertList_.reset();
  } catch (...) {}
  try {
    quoteRecords_.reset();
  } catch (...) {}
}

void TMainLive::BuildLiveDataPanel() {
  auto* row = static_cast<TControlBarLayout*>(main_.TopControlBar->layout());
  // The panel takes the rest of its row: its width is the bar's less its left edge and the
  // bar's right margin of 4.
  main_.LiveDataPanel = new TLiveDataPanel(main_.TopControlBar);
  row->addWidget(main_.LiveDataPanel, true);
  connect(main_.LiveDataPanel->NewLiveChartButton, &QToolButton::clicked, this,
          [this] { main_.Menus().Run(TCmd::LiveChart); });
  connect(main_.LiveDataPanel->QuoteGridMenuButton, &QToolButton::clicked, this,
          [this] { main_.Menus().Run(TCmd::QuoteList); });
  connect(main_.LiveDataPanel->TopListsButton, &QToolButton::clicked, this,
          [this] { main_.Menus().Run(TCmd::HotLists); });
  connect(main_.LiveDataPanel->statusButton, &QToolButton::clicked, this,
          [this] { StatusButtonClick(); });
  connect(main_.LiveDataPanel, &TLiveDataPanel::textsChanged, this,
          [this] { main_.UpdateActions(); });
}

void TMainLive::InstallLiveCommands() {
  main_.LiveDataPanel->ManageSymbolsPopupMenu->addAction(main_.Action(TCmd::Sorted));
  main_.LiveDataPanel->ManageSymbolsPopupMenu->addAction(main_.Action(TCmd::EditSymbolHistory));
  auto on = [this](TCmd c, std::function<void()> f) { main_.SetCommandHandler(c, std::move(f)); };
  on(TCmd::LiveChart, [this] { NewLiveChartCommand(); });
  on(TCmd::Sorted, [this] { SortedCommand(); });
  on(TCmd::EditSymbolHistory, [this] { EditSymbolHistoryCommand(); });
  on(TCmd::AlertList, [this] { AlertListCommand(); });
  // "Hot Lists" and "New Quote Grid" have empty commands.
  on(TCmd::HotLists, [] {});
  on(TCmd::NewQuoteGrid, [] {});
  on(TCmd::HomePage, [this] { HomePageCommand(); });
}

void TMainLive::PrepareAlertListButton() {
  // The swing panel's alert list button shows the command's caption ("A", "A?") in place of a
  // picture; it flashes when an alert fires.
  main_.AlistListButton = main_.ViewButtons().Button(TPanelButton::AlertList);
  QFont bold = main_.AlistListButton->font();
  bold.setBold(true);
  main_.AlistListButton->setFixedWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("A?!")) +
                                       10);
  SetButtonColor(main_.AlistListButton, Qt::black);
}

void TMainLive::NewLiveChartCommand() {
  TLiveDataPanel& p = *main_.LiveDataPanel;
  NewLiveChart(
      services_.Settings, p.SymbolText(), p.IntervalText(), p.BarsText(), p.AllSessions(),
      [this](const std::string& symbol, const std::string& interval, int32_t, bool allSessions) {
        return main_.ScreenManager().OpenLiveChart(symbol, interval, allSessions);
      });
  ReloadSymbolHistory();
  main_.UpdateCommandStates();
}

void TMainLive::SortedCommand() {
  main_.LiveDataPanel->SwitchSorted();
  main_.UpdateActions();
}

void TMainLive::EditSymbolHistoryCommand() {
  TEditListBaseForm dialog(&main_);
  EditSymbolHistory(dialog, [this] { ReloadSymbolHistory(); });
  main_.UpdateActions();
}

void TMainLive::ReloadSymbolHistory() {
  if (main_.LiveDataPanel) main_.LiveDataPanel->ReloadLists();
}

void TMainLive::SetToolbarSymbol(const std::string& symbol) {
  if (main_.LiveDataPanel) main_.LiveDataPanel->SetSymbolText(symbol);
}

TConnectionStatusForm* TMainLive::StatusForm() const {
  return services_.QuoteStatus ? services_.QuoteStatus->Form() : nullptr;
}

void TMainLive::ConnectStatusForm() {
  TConnectionStatusForm* form = StatusForm();
  if (!form || statusFormConnected_ == form) return;
  statusFormConnected_ = form;
  connect(form, &TConnectionStatusForm::connectionStatusChanged, this,
          [this] { ConnectionStatusChanged(); });
  connect(form, &QObject::destroyed, this, [this] { statusFormConnected_ = nullptr; });
}

void TMainLive::StatusButtonClick() {
  main_.LiveDataPanel->statusButton->setDown(false);
  TConnectionStatusForm* form = EnsureQuoteStatus(services_);
  if (!form) return;
  ConnectStatusForm();
  form->show();
  form->raise();
}

void TMainLive::ConnectionStatusChanged() {
  TConnectionStatusForm* form = StatusForm();
  if (!form) return;
  main_.LiveDataPanel->ShowConnectionStatus(StatusButtonHint(form->StatusText().toStdString()),
                                            form->StatusColor());
  // Back in touch with the quote service: the live alerts that could not subscribe try again.
  const int status = form->Client().Status();
  const bool up =
      status == quotes::qsConnected || status == quotes::qsLoggedOn || status == quotes::qsOK;
  if (alertList_ && up) alertList_->Resubscribe();
  // The quote list's records the service could not take subscribe once it is back (the
  // connection's own subscriptions it restores itself). Once a connection: a symbol the
  // service does not know is not asked again at every change of the status.
  if (quoteRecords_ && up && !serviceUp_) quoteRecords_->Resubscribe();
  serviceUp_ = up;
}

void TMainLive::ShowMyAlertsDialog() {
  if (services_.Alerts) services_.Alerts->ShowMyAlertsDialog();
}

std::unique_ptr<IAlertList> TMainLive::MakeAlertList(bool subscribe) {
  if (!services_.Alerts) return std::make_unique<TRecordingAlertList>();
  alertOwner_ = std::make_unique<TMainAlertOwner>(main_);
  std::unique_ptr<IAlertList> list = services_.Alerts->MakeAlertList(*alertOwner_, subscribe);
  if (!list) return std::make_unique<TRecordingAlertList>();
  return list;
}

void TMainLive::AlertListCommand() {
  StopAlertFlash();
  SetButtonColor(main_.AlistListButton, Qt::black);
  main_.ScreenManager().ToggleAlertWindow();
  main_.UpdateCommandStates();
}

void TMainLive::FlashAlertButton() {
  if (flashing_) return;
  flashing_ = true;
  SetButtonColor(main_.AlistListButton, Qt::red);
  // The button blinks on a timer: no event loop runs inside the firing that asked for it. The
  // first change shows at once.
  flashSteps_ = AlertFlashCaptions(main_.AlistListButton->text().toStdString());
  main_.AlistListButton->setText(QString::fromStdString(flashSteps_.front()));
  flashSteps_.erase(flashSteps_.begin());
  if (!flashTimer_) {
    flashTimer_ = new QTimer(this);
    flashTimer_->setInterval(40);
    connect(flashTimer_, &QTimer::timeout, this, [this] {
      if (flashSteps_.empty()) {
        StopAlertFlash();
        return;
      }
      main_.AlistListButton->setText(QString::fromStdString(flashSteps_.front()));
      flashSteps_.erase(flashSteps_.begin());
    });
  }
  flashTimer_->start();
}

void TMainLive::StopAlertFlash() {
  if (flashTimer_) flashTimer_->stop();
  flashSteps_.clear();
  flashing_ = false;
}

void TMainLive::CheckNewBar(const std::string& symbol, const std::string& interval,
                            TVxChartBox* box, const TBar& bar) {
  if (alertList_) alertList_->CheckNewBar(symbol, interval, box, bar);
}

void TMainLive::StartFeeds() {
  barListener_ = new TBarUpdateListener(
      [this](uint32_t kind, uint32_t index) { return barFeed_->Read(kind, index); },
      [this](const TFeedRead& read) {
        TMainFeedRoute route(main_);
        barFeed_->Hand(read, route);
      },
      {}, TFeedQueue::kCapacity, this);
  if (!barListener_->Listening()) {
    // Feed programs would write their bars for nothing: the user learns why, over the window.
    const std::string text =
        "The bar feed's notices cannot be received: " + barListener_->Error().toStdString() +
        " Bars that feed programs write will not reach the charts.";
    std::fprintf(stderr, "vexor: %s\n", text.c_str());
    QTimer::singleShot(0, this, [text] { ShowMessageBox(text); });
  }
  TLocalQuoteCollectorLink link(barListener_->Name());
  collector_->Register(link);
}

void TMainLive::EndFeeds() {
  if (collector_ && collector_->Registered()) {
    TLocalQuoteCollectorLink link(barListener_ ? barListener_->Name() : QString());
    collector_->Unregister(link);
  }
}

bool TMainLive::CollectorRegistered() const { return collector_ && collector_->Registered(); }

void TMainLive::HandleSharedBarUpdate(uint32_t kind, uint32_t index) {
  TMainFeedRoute route(main_);
  barFeed_->HandleSharedBarUpdate(kind, index, route);
}

void TMainLive::HomePageCommand() { OpenHomePage(main_.Setups().Launcher()); }

void TMainLive::OpenTutorialCommand(int tag) {
  OpenTutorial(main_.Setups().Launcher(), tutorials_->Addresses, tag);
}

void TMainLive::LoadTutorials() {
  *tutorials_ = LoadTutorialsMenu();
  AddTutorialsMenu(
      main_.HelpMenu, *tutorials_, [this](int tag) { OpenTutorialCommand(tag); },
      main_.Menus().TutorialsPlace());
}

}  // namespace vx
