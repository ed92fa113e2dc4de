/*
 * Plays a quote server inside the process, with one shared Book behind any number of clients.
 * CreateClient ties each client to a transport, which answers opens, requests and subscriptions
 * from the Book and puts the results into the core it shares with that client. A change goes to
 * the Book first, and once it is accepted Deliver copies the changed records and the quote to the
 * connected transports that have them open. Requests of a symbol with a loading delay wait in
 * pending_ until AdvanceTime moves now_ to their due time. Transports enter and remove themselves
 * in transports_, so the service must outlive its clients.
 */
#include "platform/quotes/ScriptedQuoteService.h"

#include <algorithm>

#include "platform/quotes/ClientCore.h"

namespace vx::quotes {

using detail::TClientCore;
using Event = TClientCore::TEvent;

namespace {
// Compares the parsed kind and minutes, so two spellings of one interval match. A text that
// doesn't parse matches nothing, not even itself, and the && chain reads ka to mb only after both
// parses succeeded.
bool SameInterval(const std::string& a, const std::string& b) {
  char ka, kb;
  int ma, mb;
  return ParseInterval(a, ka, ma) && ParseInterval(b, kb, mb) && ka == kb && ma == mb;
}

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

class TScriptedTransport : public detail::TQuoteTransport {
 public:
  TScriptedTransport(TScriptedQuoteService* service, std::shared_ptr<TClientCore> core)
      : service_(service), core_(std::move(core)) {
    service_->transports_.push_back(this);
  }
  ~TScriptedTransport() override {
    // Both lists hold raw pointers to this transport. Its waiting requests must go with it, or a
    // later AdvanceTime would answer through a dangling pointer.
    auto& t = service_->transports_;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
    auto& p = service_->pending_;
    p.erase(
        std::remove_if(p.begin(), p.end(), [this](const auto& x) { return x.Transport == this; }),
        p.end());
  }

  bool Connect() override {
    // A second Connect raises no further events.
    if (connected_) return true;
    if (!service_->Accepting) {
      core_->SetStatus(qsConnectionFailed);
      core_->Queue({Event::StatusMessage, 0, 0, 0, 0, "Connection failed"});
      return false;
    }
    // On success the message is queued ahead of Ready, and the status is set before either, so a
    // handler run later finds the client connected.
    connected_ = true;
    core_->SetStatus(qsConnected);
    core_->Queue({Event::StatusMessage, 0, 0, 0, 0, "Connected"});
    core_->Queue({Event::Ready, 0, 0, 0, 0, {}});
    return true;
  }
  void Disconnect() override { Drop(qsUserDisconnected); }
  // Leads back to the same service. The drop closes all record sets and subscriptions, and the
  // connect after it still fails when Accepting is false.
  void NextServer() override {
    Drop(qsDisconnected);
    Connect();
  }
  std::string ServerName() const override { return service_->Name; }
  double ResponseTime() override { return 2; }

  bool OpenRecordSet(int id, const std::string& name, detail::TOpenReply& reply) override {
    // Logged before any check, so refused opens show up too; RequestRecords and Subscribe do the
    // same.
    service_->Log.push_back("OPEN " + name);
    TBookSymbol* symbol = nullptr;
    if (!connected_ || !service_->Book.FindSeries(name, &symbol)) return false;
    reply.NameText = symbol->NameText;
    // Fields and PriceTypes run in parallel, one price type for each field.
    for (std::size_t i = 0; i < symbol->Fields.size(); ++i)
      reply.Fields.push_back({symbol->Fields[i], symbol->PriceTypes[i]});
    recordSets_[id] = name;
    return true;
  }

  // Gives 0 when not connected or the id isn't open, -1 for a count below 1, else the count asked
  // for, even if the series holds fewer records.
  int RequestRecords(int id, int count, int flag) override {
    auto it = recordSets_.find(id);
    service_->Log.push_back("REQ " + (it == recordSets_.end() ? std::string("?") : it->second) +
                            " " + std::to_string(count) + " " + std::to_string(flag));
    if (!connected_ || it == recordSets_.end()) return 0;
    if (count <= 0) return -1;
    TBookSymbol* symbol = nullptr;
    service_->Book.FindSeries(it->second, &symbol);
    // Only an opening request (flag 0) is delayed; a later one is answered before the call
    // returns. With now_ at 200 and a delay of 500 the request is due at 700.
    if (flag == 0 && symbol && symbol->LoadDelayMs > 0)
      service_->pending_.push_back({this, id, count, service_->now_ + symbol->LoadDelayMs});
    else
      service_->Answer(*this, id, count);
    return count;
  }

  // A waiting request stays in pending_; Answer passes over it while its id isn't open.
  void CloseRecordSet(int id) override { recordSets_.erase(id); }

  bool Subscribe(int id, int generation, const std::string& symbol) override {
    service_->Log.push_back("SUB " + symbol);
    if (!connected_ || !service_->Book.FindSymbol(symbol)) return false;
    // The symbol is kept in upper case because Deliver compares it that way. No quote goes out
    // until StartSnapshot sets Started.
    subscriptions_[id] = {generation, Upper(symbol), false};
    return true;
  }
  void StartSnapshot(int id) override {
    auto it = subscriptions_.find(id);
    if (it == subscriptions_.end()) return;
    it->second.Started = true;
    SendQuote(id, it->second);
  }
  void Unsubscribe(int id) override { subscriptions_.erase(id); }

  // Does nothing when already disconnected, so a loss is reported once. The core learns of the
  // loss before the Disconnected event is queued.
  void Drop(int status) {
    if (!connected_) return;
    connected_ = false;
    recordSets_.clear();
    subscriptions_.clear();
    core_->ConnectionLost();
    core_->SetStatusAndQueue(status, {Event::Disconnected, 0, 0, 0, 0, {}});
  }

  struct TSubscription {
    // Handed back with every quote, to tell the core which subscription of the id it belongs to.
    int Generation;
    std::string Symbol;
    bool Started;
  };
  void SendQuote(int id, const TSubscription& s) {
    // Looked up anew each time, so the quote sent is the Book's current one, whole and not just
    // its changed fields.
    const TBookSymbol* symbol = service_->Book.FindSymbol(s.Symbol);
    if (symbol) core_->ApplySnapshot(id, s.Generation, symbol->Title, symbol->Quote);
  }

  TScriptedQuoteService* service_;
  std::shared_ptr<TClientCore> core_;
  bool connected_ = false;
  // The names as opened, by id; an id found here is what counts as open.
  std::map<int, std::string> recordSets_;
  std::map<int, TSubscription> subscriptions_;
};

TScriptedQuoteService::TScriptedQuoteService() = default;

TScriptedQuoteService::~TScriptedQuoteService() = default;

std::unique_ptr<IQuoteClient> TScriptedQuoteService::CreateClient() {
  // Transport and client share this one core: what the transport stores and queues there is what
  // the client reads and dispatches.
  auto core = std::make_shared<TClientCore>();
  return std::make_unique<detail::TCoreClient>(std::make_unique<TScriptedTransport>(this, core),
                                               core);
}

TBookSymbol& TScriptedQuoteService::AddSymbol(const std::string& symbol,
                                              const std::string& nameText,
                                              const std::vector<std::string>& fields,
                                              int priceType) {
  return Book.AddSymbol(symbol, nameText, fields, priceType);
}

TBookSeries& TScriptedQuoteService::AddSeries(const std::string& symbol,
                                              const std::string& interval,
                                              std::vector<TBookRecord> records) {
  // The symbol must have been added before. Clients already connected are not told of the new
  // series.
  TBookSymbol* s = Book.FindSymbol(symbol);
  TBookSeries& series = s->Series.emplace_back();
  series.Interval = interval;
  ParseInterval(interval, series.Kind, series.Minutes);
  series.Records = std::move(records);
  Book.DeriveQuote(*s);
  return series;
}

// Sends the newest records up to count, numbered from 1 at the oldest. With Newest() at 250, a
// count of 100 sends 151 to 250, and a count of 400 sends all from 1.
void TScriptedQuoteService::Answer(TScriptedTransport& transport, int id, int count) {
  auto it = transport.recordSets_.find(id);
  if (it == transport.recordSets_.end()) return;
  const TBookSeries* series = Book.FindSeries(it->second);
  if (!series) return;
  const int newest = series->Newest();
  const int k = std::min(count, newest);
  std::vector<TBookRecord> records(series->Records.end() - k, series->Records.end());
  transport.core_->CommitHistory(id, newest - k + 1, std::move(records));
}

void TScriptedQuoteService::AdvanceTime(int ms) {
  now_ += ms;
  // Due requests are taken out of pending_ first and answered afterwards in the order they were
  // made, so answering can't disturb the loop over the list.
  std::vector<TPending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->Due <= now_) {
      due.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& p : due) Answer(*p.Transport, p.Id, p.Count);
}

// Gathers the changes for each open record set into one ApplyPushed call, so they arrive as one
// batch. Started snapshots of the symbol get its quote even when the list of changes is empty.
void TScriptedQuoteService::Deliver(const std::vector<TSeriesChange>& changes,
                                    const std::string& symbolName) {
  for (TScriptedTransport* t : transports_) {
    if (!t->connected_) continue;
    for (const auto& [id, name] : t->recordSets_) {
      std::string symbol, interval;
      SplitRecordSetName(name, symbol, interval);
      const TBookSeries* series = Book.FindSeries(name);
      if (!series) continue;
      std::vector<std::pair<int, TBookRecord>> records;
      for (const auto& c : changes)
        if (c.Symbol == Upper(symbol) && SameInterval(c.Interval, interval))
          records.emplace_back(c.Record, series->Records[std::size_t(c.Record - 1)]);
      if (!records.empty()) t->core_->ApplyPushed(id, records);
    }
    for (const auto& [id, s] : t->subscriptions_)
      if (s.Started && s.Symbol == Upper(symbolName)) t->SendQuote(id, s);
  }
}

bool TScriptedQuoteService::PushBar(const std::string& series, double time,
                                    std::vector<double> values) {
  std::vector<TSeriesChange> changes;
  // A refused bar leaves its reason in Error and nothing is delivered; Tick, Revise, Trade and
  // SetQuote work alike.
  if (!Book.PushBar(series, {time, std::move(values)}, changes, Error)) return false;
  std::string symbol, interval;
  SplitRecordSetName(series, symbol, interval);
  Deliver(changes, symbol);
  return true;
}

bool TScriptedQuoteService::Tick(const std::string& series, double price, double volume) {
  std::vector<TSeriesChange> changes;
  if (!Book.Tick(series, price, volume, changes, Error)) return false;
  std::string symbol, interval;
  SplitRecordSetName(series, symbol, interval);
  Deliver(changes, symbol);
  return true;
}

bool TScriptedQuoteService::Revise(const std::string& series, int record,
                                   const std::map<int, double>& values) {
  std::vector<TSeriesChange> changes;
  if (!Book.Revise(series, record, values, changes, Error)) return false;
  std::string symbol, interval;
  SplitRecordSetName(series, symbol, interval);
  Deliver(changes, symbol);
  return true;
}

bool TScriptedQuoteService::Trade(const std::string& symbol, double time, double price,
                                  double volume) {
  std::vector<TSeriesChange> changes;
  if (!Book.Trade(symbol, time, price, volume, changes, Error)) return false;
  Deliver(changes, symbol);
  return true;
}

bool TScriptedQuoteService::SetQuote(const std::string& symbol,
                                     const std::map<int, std::string>& fields) {
  if (!Book.SetQuote(symbol, fields, Error)) return false;
  // No records changed, so only snapshots hear of it.
  Deliver({}, symbol);
  return true;
}

// Reaches unconnected clients too and leaves connected_ alone: even a disconnected status keeps
// record sets open and fed. DropConnections makes a real loss.
void TScriptedQuoteService::SetStatus(int status, const std::string& message) {
  for (TScriptedTransport* t : transports_) {
    t->core_->SetStatusAndQueue(status, {Event::StatusMessage, 0, 0, 0, 0, message});
  }
}

void TScriptedQuoteService::SendReady() {
  for (TScriptedTransport* t : transports_) t->core_->Queue({Event::Ready, 0, 0, 0, 0, {}});
}

void TScriptedQuoteService::SendBetterServer() {
  for (TScriptedTransport* t : transports_) t->core_->Queue({Event::BetterServer, 0, 0, 0, 0, {}});
}

void TScriptedQuoteService::DropConnections() {
  // Drop keeps the transport in transports_, so the loop stays valid and the client can connect
  // again.
  for (TScriptedTransport* t : transports_) t->Drop(qsDisconnected);
}

}  // namespace vx::quotes
