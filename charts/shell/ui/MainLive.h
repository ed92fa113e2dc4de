#pragma once
// The main window's live data and outside programs: the live-data panel with its live chart,
// symbol history and status button; the alert list and its button's flash; the quote list's
// records; the shared-memory bar feed's notices and the quote collector registration; the home
// page and the tutorials menu.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace vx {

class IAlertList;
class IAlertListOwner;
class TBar;
class TBarUpdateListener;
class TConnectionStatusForm;
class TQuoteCollectorRegistration;
class TQuoteRecordList;
class TSharedBarFeed;
class TVexorMainForm;
class TVxChartBox;
struct TServices;
struct TTutorialsMenu;

class TMainLive : public QObject {
  Q_OBJECT
 public:
  TMainLive(TVexorMainForm& main, TServices& services);
  ~TMainLive() override;

  // The panel, the last of the main window's top bar.
  void BuildLiveDataPanel();
  // The panel's commands and the symbol box's menu.
  void InstallLiveCommands();
  // The swing panel's alert list button, once the view buttons are made.
  void PrepareAlertListButton();
  // The start-up work: the connection status followed, the alert list (subscribing when the
  // quote service answered) and the quote list's records.
  void Start(bool subscribe);
  // The alert list, then the records; a failure to let go is of no concern at the end.
  void Close();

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
  // The services' connection-status window once made; nullptr before.
  TConnectionStatusForm* StatusForm() const;

  // The alert list, from the start-up work on (nullptr before).
  IAlertList* AlertListOf() const { return alertList_.get(); }
  // The program's alert list from the services, else one that records what it is handed.
  std::unique_ptr<IAlertList> MakeAlertList(bool subscribe);
  // The alert list command (the swing panel's button, Ctrl+A).
  void AlertListCommand();
  // An alert fired: the alert list button flashes.
  void FlashAlertButton();
  // The alert button stops blinking where it is.
  void StopAlertFlash();
  void CheckNewBar(const std::string& symbol, const std::string& interval, TVxChartBox* box,
                   const TBar& bar);
  void ShowMyAlertsDialog();
  // The quote list's records, from the start-up work on (nullptr before).
  TQuoteRecordList* QuoteRecords() const { return quoteRecords_.get(); }

  // The bar feed's notices and the quote collector, from the first show to the end.
  void StartFeeds();
  void EndFeeds();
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
  void LoadTutorials();
  const TTutorialsMenu& Tutorials() const { return *tutorials_; }

 private:
  void ConnectStatusForm();

  TVexorMainForm& main_;
  TServices& services_;
  std::unique_ptr<TQuoteRecordList> quoteRecords_;
  std::unique_ptr<IAlertListOwner> alertOwner_;
  std::unique_ptr<IAlertList> alertList_;
  QTimer* flashTimer_ = nullptr;
  std::vector<std::string> flashSteps_;
  bool flashing_ = false;
  // The quote service answered at the last change of the connection's status.
  bool serviceUp_ = false;
  std::unique_ptr<TSharedBarFeed> barFeed_;
  TBarUpdateListener* barListener_ = nullptr;  // a child object of this part
  std::unique_ptr<TQuoteCollectorRegistration> collector_;
  std::unique_ptr<TTutorialsMenu> tutorials_;
  QObject* statusFormConnected_ = nullptr;
};

}  // namespace vx
