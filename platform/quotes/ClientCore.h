// The part of a quote client that every way of reaching a service shares: the record and quote
// stores (filled by whatever thread receives, read by the main thread under their locks), the
// queue of events, and the record sets and snapshots that the programs hold. A transport says
// how requests reach the service; the socket client and the scripted service each bring one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/quotes/QuoteBook.h"
#include "platform/quotes/QuoteService.h"

namespace vx::quotes::detail {

struct TFieldInfo {
  std::string Name;
  int PriceType = 0;
};

struct TOpenReply {
  std::string NameText;
  std::vector<TFieldInfo> Fields;
};

// The records of one open record set.
struct TRecordStore {
  mutable std::recursive_mutex Mutex;
  std::string NameText;
  std::vector<TFieldInfo> Fields;
  int First = 0;  // the number of Records[0]
  std::deque<TBookRecord> Records;
  int Generation = 0;  // of the history held (IRecordSet::HistoryGeneration)
  // The most records held: those of the last answer, at least kMostHeldRecords.
  std::size_t Room = kMostHeldRecords;
  std::atomic<int> PendingRequests{0};
  std::atomic<bool> Hooked{false};
};

// The quote of one snapshot.
struct TSnapshotStore {
  mutable std::recursive_mutex Mutex;
  int Generation = 0;  // of the current subscription; older updates are dropped
  std::string Title;
  std::map<int, TQuoteValue> Fields;
  bool Hooked = false, Paused = false, ChangedWhilePaused = false;
};

// How requests reach the service. Called on the main thread only.
class TQuoteTransport {
 public:
  virtual ~TQuoteTransport() = default;
  virtual bool Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void NextServer() = 0;
  virtual std::string ServerName() const = 0;
  virtual double ResponseTime() = 0;
  virtual bool OpenRecordSet(int id, const std::string& name, TOpenReply& reply) = 0;
  // A request with Flag 0 returns at once; a later one once its records are committed.
  virtual int RequestRecords(int id, int count, int flag) = 0;
  virtual void CloseRecordSet(int id) = 0;
  virtual bool Subscribe(int id, int generation, const std::string& symbol) = 0;
  virtual void StartSnapshot(int id) = 0;
  virtual void Unsubscribe(int id) = 0;
};

class TCoreRecordSet;
class TCoreSnapshot;

class TClientCore {
 public:
  struct TEvent {
    enum Kind { RecordChange, ChangedFields, Ready, StatusMessage, BetterServer, Disconnected };
    Kind What = Ready;
    int Target = 0;
    int Type = 0, Record = 0, Extra = 0;
    std::string Text;
    bool operator==(const TEvent&) const = default;
  };

  // Main thread.
  TQuoteTransport* Transport = nullptr;  // none once the client is gone
  int Register(TCoreRecordSet* recordSet, std::shared_ptr<TRecordStore>& store);
  int Register(TCoreSnapshot* snapshot, std::shared_ptr<TSnapshotStore>& store);
  void Unregister(int id);
  int Dispatch();
  void SetEvents(IQuoteClient::Events events);
  void SetNotifier(std::function<void()> notifier);

  // Any thread.
  void Queue(TEvent event);
  bool HasRecordSet(int id) { return FindStore(id) != nullptr; }
  void SetStatus(int status) { status_ = status; }
  // The status and the event that tells of it as one change: whoever sees the new status and
  // then dispatches finds the event waiting.
  void SetStatusAndQueue(int status, TEvent event);
  int Status() const { return status_; }
  // The records of a request: the store holds records First.. from now on.
  void CommitHistory(int id, int first, std::vector<TBookRecord> records);
  // Pushed records (number, record) of one batch: the store takes them, letting its oldest go
  // past its room, and change events are queued: an older record revised 1, the newest revised
  // -1, new records 0.
  void ApplyPushed(int id, const std::vector<std::pair<int, TBookRecord>>& records);
  void ApplySnapshot(int id, int generation, const std::string& title,
                     const std::map<int, TQuoteValue>& fields);
  // The connection ended: no request is pending any more, and what the service held for the
  // record sets and snapshots is gone with it.
  void ConnectionLost();
  int Connection() const { return connection_; }
  // Main thread, once connected again: the record sets and snapshots of an earlier connection
  // are opened and subscribed anew, so the programs' windows go on where they were.
  void RestoreAfterReconnect();

 private:
  std::shared_ptr<TRecordStore> FindStore(int id);
  // Under mutex_: the notifier to call once the lock is let go, if the queue was empty.
  std::function<void()> QueueLocked(TEvent event);

  std::mutex mutex_;
  int nextId_ = 1;
  std::map<int, std::pair<TCoreRecordSet*, std::shared_ptr<TRecordStore>>> recordSets_;
  std::map<int, std::pair<TCoreSnapshot*, std::shared_ptr<TSnapshotStore>>> snapshots_;
  std::deque<TEvent> queue_;
  IQuoteClient::Events events_;
  std::function<void()> notifier_;
  std::atomic<int> status_{qsUnknown};
  std::atomic<int> connection_{0};  // counts the connections ended
};

class TCoreRecordSet : public IRecordSet {
 public:
  explicit TCoreRecordSet(std::shared_ptr<TClientCore> core);
  ~TCoreRecordSet() override;
  int Open(const std::string& name) override;
  void SetIndexing(bool on) override { indexing_ = on; }
  int FieldIndex(const std::string& name) const override;
  int RequestRecords(int count, int flag) override;
  void RecordRange(int& first, int& last) const override;
  int RecordCount() const override;
  int HistoryGeneration() const override;
  bool FieldValue(int record, int field, double& value) const override;
  int FieldPriceType(int field) const override;
  bool RecordTime(int record, bool intraday, TRecordTime& time) const override;
  std::string NameText(int index) const override;
  void Lock() override { store_->Mutex.lock(); }
  void Unlock() override { store_->Mutex.unlock(); }
  bool StillLoading() const override { return store_->PendingRequests > 0; }
  void SetChangeHandler(ChangeHandler handler) override;
  const ChangeHandler& Handler() const { return handler_; }
  // Opens the set again on a new connection and takes its records anew: one change event of new
  // records tells the holder to read them all.
  void Restore();

 private:
  const TBookRecord* Find(int record) const;
  std::shared_ptr<TClientCore> core_;
  std::shared_ptr<TRecordStore> store_;
  int id_ = 0;
  bool opened_ = false, indexing_ = false;
  std::string name_;
  int requested_ = 0;   // the count of the last request
  int connection_ = 0;  // the connection it was opened on
  ChangeHandler handler_;
};

class TCoreSnapshot : public IQuoteSnapshot {
 public:
  explicit TCoreSnapshot(std::shared_ptr<TClientCore> core);
  ~TCoreSnapshot() override;
  bool Subscribe(const std::string& symbol) override;
  void Unsubscribe() override;
  void Start() override;
  void BeginRead() override { store_->Mutex.lock(); }
  void EndRead() override { store_->Mutex.unlock(); }
  void Pause() override;
  void Resume() override;
  double Value(int field) const override;
  int64_t IntValue(int field) const override;
  std::string Text(int field) const override;
  std::string Title() const override;
  int FieldType(int field) const override;
  void SetChangedFieldsHandler(ChangedFieldsHandler handler) override;
  const ChangedFieldsHandler& Handler() const { return handler_; }
  // Subscribes again on a new connection (and starts again when it was started).
  void Restore();

 private:
  std::shared_ptr<TClientCore> core_;
  std::shared_ptr<TSnapshotStore> store_;
  int id_ = 0;
  bool subscribed_ = false, started_ = false;
  std::string symbol_;
  int connection_ = 0;  // the connection it was subscribed on
  ChangedFieldsHandler handler_;
};

// A client over a transport: the shared core and the transport's connection.
class TCoreClient : public IQuoteClient {
 public:
  explicit TCoreClient(std::unique_ptr<TQuoteTransport> transport,
                       std::shared_ptr<TClientCore> core);
  ~TCoreClient() override;
  bool Connect() override;
  void Disconnect() override;
  void NextServer() override;
  int Status() const override { return core_->Status(); }
  std::string ServerName() const override { return transport_->ServerName(); }
  double ResponseTime() override { return transport_->ResponseTime(); }
  void SetEvents(Events events) override { core_->SetEvents(std::move(events)); }
  std::unique_ptr<IRecordSet> CreateRecordSet() override;
  std::unique_ptr<IQuoteSnapshot> CreateSnapshot() override;
  int DispatchEvents() override { return core_->Dispatch(); }
  void SetEventNotifier(std::function<void()> notifier) override {
    core_->SetNotifier(std::move(notifier));
  }

 private:
  std::shared_ptr<TClientCore> core_;
  std::unique_ptr<TQuoteTransport> transport_;
};

}  // namespace vx::quotes::detail
