/*
 * Holds the records and snapshot values a transport delivers and tells their holders of changes.
 * ApplyPushed and ApplySnapshot write into a store shared with the record set or snapshot and
 * queue an event if a handler is set; Dispatch later runs the handlers on its caller's thread.
 * Events carry an id instead of a pointer, so a target that has been unregistered is passed over.
 * After a reconnect, open record sets and subscriptions are asked for again, told apart by the
 * number of the connection they were made on. Handlers and the notifier run with neither the
 * core's nor a store's lock held.
 */
#include "platform/quotes/ClientCore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/datetime/VxDateTime.h"

namespace vx::quotes::detail {

namespace {
// Equal but for case. The sizes are compared first, as std::equal would otherwise read past the
// end of a shorter b; the casts are needed because toupper is undefined for negative characters.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}
}  // namespace

// ---- core --------------------------------------------------------------------------------------

int TClientCore::Register(TCoreRecordSet* recordSet, std::shared_ptr<TRecordStore>& store) {
  std::lock_guard lock(mutex_);
  store = std::make_shared<TRecordStore>();
  // Record sets and snapshots draw on the same counter, so an id stands for one object of either
  // kind.
  const int id = nextId_++;
  recordSets_[id] = {recordSet, store};
  return id;
}

int TClientCore::Register(TCoreSnapshot* snapshot, std::shared_ptr<TSnapshotStore>& store) {
  std::lock_guard lock(mutex_);
  store = std::make_shared<TSnapshotStore>();
  const int id = nextId_++;
  snapshots_[id] = {snapshot, store};
  return id;
}

// The id is in one of the two maps at most, so erasing from both is right for either kind. Events
// still queued for it find no target in Dispatch.
void TClientCore::Unregister(int id) {
  std::lock_guard lock(mutex_);
  recordSets_.erase(id);
  snapshots_.erase(id);
}

void TClientCore::SetEvents(IQuoteClient::Events events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

// The notifier is called when an event enters an empty queue, not for each event, so one call has
// to lead to a Dispatch. It runs on the thread that queued the event.
void TClientCore::SetNotifier(std::function<void()> notifier) {
  std::lock_guard lock(mutex_);
  notifier_ = std::move(notifier);
}

// The notifier is copied under the lock and called after it is released, so it may call back into
// the core.
void TClientCore::Queue(TEvent event) {
  std::function<void()> notify;
  {
    std::lock_guard lock(mutex_);
    notify = QueueLocked(std::move(event));
  }
  if (notify) notify();
}

// Status and event change under one lock, so whoever takes the event from the queue finds the new
// status already set.
void TClientCore::SetStatusAndQueue(int status, TEvent event) {
  std::function<void()> notify;
  {
    std::lock_guard lock(mutex_);
    status_ = status;
    notify = QueueLocked(std::move(event));
  }
  if (notify) notify();
}

// The caller holds mutex_ and must call the returned function, if there is one, after releasing
// it.
std::function<void()> TClientCore::QueueLocked(TEvent event) {
  // A change already waiting says the same: the handler reads the values when it runs.
  if (!queue_.empty() && queue_.back() == event) return {};
  // A field change carries no values, so one waiting anywhere in the queue is enough. Other events
  // are merged only with an equal one directly before them, which keeps their order.
  if (event.What == TEvent::ChangedFields &&
      std::find(queue_.begin(), queue_.end(), event) != queue_.end())
    return {};
  // Looked at before the push: three events put into an empty queue notify once.
  std::function<void()> notify = queue_.empty() ? notifier_ : nullptr;
  queue_.push_back(std::move(event));
  return notify;
}

// Runs the handlers of all events waiting at the start and returns how many events were taken,
// those without a target or handler included.
int TClientCore::Dispatch() {
  std::deque<TEvent> events;
  {
    std::lock_guard lock(mutex_);
    // The queue is emptied in one step. What a handler queues waits for the next Dispatch and, as
    // the queue is empty again, notifies anew.
    events.swap(queue_);
  }
  for (const TEvent& e : events) {
    // Each event looks its target up afresh: an earlier handler may have freed it.
    switch (e.What) {
      case TEvent::RecordChange: {
        TCoreRecordSet* target = nullptr;
        {
          std::lock_guard lock(mutex_);
          auto it = recordSets_.find(e.Target);
          if (it != recordSets_.end()) target = it->second.first;
        }
        if (!target || !target->Handler()) break;
        // A copy is called, so the function stays alive if the handler replaces itself or frees
        // its record set.
        auto handler = target->Handler();
        handler(*target, e.Type, e.Record, e.Extra);
        break;
      }
      case TEvent::ChangedFields: {
        TCoreSnapshot* target = nullptr;
        std::shared_ptr<TSnapshotStore> store;
        {
          std::lock_guard lock(mutex_);
          auto it = snapshots_.find(e.Target);
          if (it != snapshots_.end()) std::tie(target, store) = it->second;
        }
        if (!target || !target->Handler()) break;
        {
          std::lock_guard lock(store->Mutex);
          // The snapshot may have been paused after the event was queued. The change is then only
          // noted, and Resume queues it again; the break leaves the switch.
          if (store->Paused) {
            store->ChangedWhilePaused = true;
            break;
          }
        }
        auto handler = target->Handler();
        handler(*target);
        break;
      }
      default: {
        // Copied under the lock, so a handler may call SetEvents while it runs.
        IQuoteClient::Events handlers;
        {
          std::lock_guard lock(mutex_);
          handlers = events_;
        }
        if (e.What == TEvent::Ready && handlers.Ready) handlers.Ready();
        if (e.What == TEvent::StatusMessage && handlers.StatusMessage)
          handlers.StatusMessage(e.Text);
        if (e.What == TEvent::BetterServer && handlers.BetterServer) handlers.BetterServer();
        if (e.What == TEvent::Disconnected && handlers.Disconnected) handlers.Disconnected();
        break;
      }
    }
  }
  return int(events.size());
}

// The shared pointer keeps the store alive for the caller even if its record set is unregistered
// meanwhile.
std::shared_ptr<TRecordStore> TClientCore::FindStore(int id) {
  std::lock_guard lock(mutex_);
  auto it = recordSets_.find(id);
  return it == recordSets_.end() ? nullptr : it->second.second;
}

// Replaces everything the store holds with the answer to a request. No event is queued: the holder
// sees the change by HistoryGeneration.
void TClientCore::CommitHistory(int id, int first, std::vector<TBookRecord> records) {
  auto store = FindStore(id);
  if (!store) return;
  // Numbers that do not fit are no history.
  if (first < 1 || int64_t(first) + int64_t(records.size()) >= std::numeric_limits<int>::max())
    records.clear();
  std::lock_guard lock(store->Mutex);
  store->First = first;
  // A history longer than kMostHeldRecords is kept whole, and its length becomes the limit to
  // which ApplyPushed trims.
  store->Room = std::max(records.size(), std::size_t(kMostHeldRecords));
  store->Records.assign(std::make_move_iterator(records.begin()),
                        std::make_move_iterator(records.end()));
  ++store->Generation;
  // The count may be 0 already, since ConnectionLost resets it, and must not go below.
  if (store->PendingRequests > 0) --store->PendingRequests;
}

// Takes in new and revised records by number. With 10 to 14 held, 15 is appended, 12 replaces the
// record it names, 17 is skipped because 16 is missing, and 9 is passed over as older than the
// first.
void TClientCore::ApplyPushed(int id, const std::vector<std::pair<int, TBookRecord>>& records) {
  auto store = FindStore(id);
  if (!store || records.empty()) return;
  bool appended = false;
  std::vector<int> revised;
  int newest;
  {
    std::lock_guard lock(store->Mutex);
    // Before the first history has come, pushes are part of that history.
    if (store->Records.empty() && store->PendingRequests > 0) return;
    for (const auto& [number, record] : records) {
      // The largest int is refused so that last + 1 cannot overflow.
      if (number < 1 || number == std::numeric_limits<int>::max()) continue;
      // In an empty store the first number taken sets the start: last becomes number - 1, and the
      // record counts as the next one.
      if (store->Records.empty()) store->First = number;
      const int last = store->First + int(store->Records.size()) - 1;
      if (number == last + 1) {
        store->Records.push_back(record);
        appended = true;
      } else if (number > last) {
        // A record past the next one would leave records missing between: not taken.
        continue;
      } else if (number >= store->First) {
        store->Records[std::size_t(number - store->First)] = record;
        // A record revised several times in one batch is told of once.
        if (std::find(revised.begin(), revised.end(), number) == revised.end())
          revised.push_back(number);
      }
    }
    // What a server pushes is held no further than the set's room: the oldest go.
    while (store->Records.size() > store->Room) {
      store->Records.pop_front();
      // First moves with each record dropped, so the remaining ones keep their numbers.
      ++store->First;
    }
    newest = store->First + int(store->Records.size()) - 1;
    // Revised records that were just trimmed away can no longer be read, so they are not told of.
    std::erase_if(revised, [&](int number) { return number < store->First; });
  }
  if (!store->Hooked) return;
  // The holder reads the new records when told of them; a revised record it holds already is
  // told of as such, even in a batch that adds records too.
  for (int number : revised)
    Queue({TEvent::RecordChange,
           id,
           number == newest && !appended ? rcNewestRevised : rcOlderRevised,
           number,
           0,
           {}});
  // One event stands for all records appended, and it carries the newest number: after 15, 16 and
  // 17 the holder is told of 17. It is queued last, behind the revisions.
  if (appended) Queue({TEvent::RecordChange, id, rcNewRecords, newest, 0, {}});
}

void TClientCore::ApplySnapshot(int id, int generation, const std::string& title,
                                const std::map<int, TQuoteValue>& fields) {
  std::shared_ptr<TSnapshotStore> store;
  {
    std::lock_guard lock(mutex_);
    auto it = snapshots_.find(id);
    if (it == snapshots_.end()) return;
    store = it->second.second;
  }
  {
    std::lock_guard lock(store->Mutex);
    // An update made for an earlier subscription is dropped: if the store has reached generation
    // 5, one that carries 3 must not mix its values into those of the new symbol.
    if (generation != store->Generation) return;
    // An empty title means no new title. Fields are merged likewise: those the update does not
    // name keep their values.
    if (!title.empty()) store->Title = title;
    for (const auto& [field, value] : fields) store->Fields[field] = value;
    if (!store->Hooked) return;
    // The values are stored even while paused; only the event is held back.
    if (store->Paused) {
      store->ChangedWhilePaused = true;
      return;
    }
  }
  Queue({TEvent::ChangedFields, id, 0, 0, 0, {}});
}

// Answers still awaited will not come. Left standing, their count would make ApplyPushed drop the
// pushes for an empty store. The new connection number is what tells Restore that an object
// belongs to an earlier connection.
void TClientCore::ConnectionLost() {
  std::lock_guard lock(mutex_);
  for (auto& [id, entry] : recordSets_) entry.second->PendingRequests = 0;
  ++connection_;
}

// Only the ids are gathered under the lock. Restore runs without it, because it calls the
// transport and may queue events, which takes the lock again.
void TClientCore::RestoreAfterReconnect() {
  std::vector<int> ids;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : recordSets_) ids.push_back(entry.first);
    for (const auto& entry : snapshots_) ids.push_back(entry.first);
  }
  // Each is looked up afresh: a handler run meanwhile may have freed it.
  for (int id : ids) {
    TCoreRecordSet* recordSet = nullptr;
    TCoreSnapshot* snapshot = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (auto it = recordSets_.find(id); it != recordSets_.end()) recordSet = it->second.first;
      if (auto it = snapshots_.find(id); it != snapshots_.end()) snapshot = it->second.first;
    }
    if (recordSet) recordSet->Restore();
    if (snapshot) snapshot->Restore();
  }
}

// ---- record set --------------------------------------------------------------------------------

TCoreRecordSet::TCoreRecordSet(std::shared_ptr<TClientCore> core) : core_(std::move(core)) {
  id_ = core_->Register(this, store_);
}

TCoreRecordSet::~TCoreRecordSet() {
  // Transport is null once the client is gone; a record set that outlives it then has nobody to
  // tell.
  if (opened_ && core_->Transport) core_->Transport->CloseRecordSet(id_);
  core_->Unregister(id_);
}

int TCoreRecordSet::Open(const std::string& name) {
  if (!core_->Transport) return 0;
  TOpenReply reply;
  // Read before the call: should the connection change while the set is being opened, the older
  // number is kept and Restore opens the set again.
  const int connection = core_->Connection();
  if (!core_->Transport->OpenRecordSet(id_, name, reply)) return 0;
  std::lock_guard lock(store_->Mutex);
  store_->NameText = reply.NameText;
  store_->Fields = reply.Fields;
  opened_ = true;
  name_ = name;
  connection_ = connection;
  return 1;
}

// Opens the set again under its old id and asks for its records anew, but only if it was open and
// the connection has changed since.
void TCoreRecordSet::Restore() {
  const int connection = core_->Connection();
  if (!opened_ || connection_ == connection || !core_->Transport) return;
  TOpenReply reply;
  if (!core_->Transport->OpenRecordSet(id_, name_, reply)) return;  // tried again next time
  {
    std::lock_guard lock(store_->Mutex);
    store_->NameText = reply.NameText;
    store_->Fields = reply.Fields;
  }
  connection_ = connection;
  // Pushes may have added to what was requested: with 100 asked for and 130 held, 130 are
  // requested.
  const int count = std::max(requested_, RecordCount());
  // NaN stands for "nothing held". Every comparison with it is false, so no record counts as
  // missed below and no second request is made.
  double oldest = std::nan(""), newest = std::nan("");
  {
    std::lock_guard lock(store_->Mutex);
    if (!store_->Records.empty()) {
      oldest = store_->Records.front().Time;
      newest = store_->Records.back().Time;
    }
  }
  if (count < 1 || RequestRecords(count, -1) <= 0) return;
  // Records that came while the connection was away push as many of the oldest out of a request
  // of the same count: asked again with that many more, the holder keeps every record it had and
  // gains those it missed.
  int missed = 0;
  bool oldestKept = true;
  {
    std::lock_guard lock(store_->Mutex);
    for (const TBookRecord& r : store_->Records) missed += r.Time > newest ? 1 : 0;
    oldestKept = store_->Records.empty() || !(store_->Records.front().Time > oldest);
  }
  // With 100 records held and 5 newer ones in the answer, the oldest 5 have fallen out, and 105
  // are requested.
  if (missed > 0 && !oldestKept) RequestRecords(count + missed, -1);
  int first, last;
  RecordRange(first, last);
  // The holder is told even if no record is new, since the whole history may have been replaced.
  // An empty store gives the range 0 to -1 and no event.
  if (store_->Hooked && last >= first)
    core_->Queue({TClientCore::TEvent::RecordChange, id_, rcNewRecords, last, 0, {}});
}

// Case does not matter; the first match counts, and -1 means no such field.
int TCoreRecordSet::FieldIndex(const std::string& name) const {
  std::lock_guard lock(store_->Mutex);
  for (std::size_t i = 0; i < store_->Fields.size(); ++i)
    if (SameText(store_->Fields[i].Name, name)) return int(i);
  return -1;
}

int TCoreRecordSet::RequestRecords(int count, int flag) {
  if (!opened_ || !core_->Transport) return 0;
  requested_ = count;
  // Counted before the call, because the answer may be committed before it returns, and
  // CommitHistory takes one off. A refused request is taken off again below.
  ++store_->PendingRequests;
  const int result = core_->Transport->RequestRecords(id_, count, flag);
  if (result <= 0 && store_->PendingRequests > 0) --store_->PendingRequests;
  return result;
}

// An empty store gives 0 and -1, so a loop from first to last does not run.
void TCoreRecordSet::RecordRange(int& first, int& last) const {
  std::lock_guard lock(store_->Mutex);
  first = store_->Records.empty() ? 0 : store_->First;
  last = store_->Records.empty() ? -1 : store_->First + int(store_->Records.size()) - 1;
}

int TCoreRecordSet::RecordCount() const {
  std::lock_guard lock(store_->Mutex);
  return int(store_->Records.size());
}

// Goes up with each committed history, not with pushes, so a holder can tell replaced records from
// added ones.
int TCoreRecordSet::HistoryGeneration() const {
  std::lock_guard lock(store_->Mutex);
  return store_->Generation;
}

// The caller holds the store's lock, and the pointer is good only while it does. With First at 10,
// record 12 is at index 2.
const TBookRecord* TCoreRecordSet::Find(int record) const {
  const int i = record - store_->First;
  if (i < 0 || i >= int(store_->Records.size())) return nullptr;
  return &store_->Records[std::size_t(i)];
}

bool TCoreRecordSet::FieldValue(int record, int field, double& value) const {
  std::lock_guard lock(store_->Mutex);
  const TBookRecord* r = Find(record);
  if (!r || field < 0 || std::size_t(field) >= r->Values.size()) return false;
  const double v = r->Values[std::size_t(field)];
  // A NaN marks a field without a value. It is answered like a missing one, and value stays as it
  // was.
  if (std::isnan(v)) return false;
  value = v;
  return true;
}

int TCoreRecordSet::FieldPriceType(int field) const {
  std::lock_guard lock(store_->Mutex);
  if (field < 0 || std::size_t(field) >= store_->Fields.size()) return 0;
  return store_->Fields[std::size_t(field)].PriceType;
}

bool TCoreRecordSet::RecordTime(int record, bool intraday, TRecordTime& time) const {
  std::lock_guard lock(store_->Mutex);
  const TBookRecord* r = Find(record);
  // Times that are not finite or lie below the bound are refused before they reach DecodeDate.
  if (!r || !std::isfinite(r->Time) || r->Time < -693593) return false;
  time = {};
  DecodeDate(r->Time, time.Year, time.Month, time.Day);
  // Without intraday the time of day keeps the defaults set above. Milliseconds are decoded but
  // not passed on.
  if (intraday) {
    int ms;
    DecodeTime(r->Time, time.Hour, time.Minute, time.Second, ms);
  }
  return true;
}

// The text is split at its first colon: of "AB:Cd", index 0 gives "AB", -1 gives "Cd", and any
// other index the whole. Without a colon, 0 gives the whole text and -1 an empty one.
std::string TCoreRecordSet::NameText(int index) const {
  std::lock_guard lock(store_->Mutex);
  const std::string& text = store_->NameText;
  const auto colon = text.find(':');
  if (index == 0) return text.substr(0, colon);
  if (index == -1) return colon == std::string::npos ? std::string() : text.substr(colon + 1);
  return text;
}

void TCoreRecordSet::SetChangeHandler(ChangeHandler handler) {
  handler_ = std::move(handler);
  // Without a handler ApplyPushed still stores the records but queues nothing.
  store_->Hooked = bool(handler_);
}

// ---- snapshot ----------------------------------------------------------------------------------

TCoreSnapshot::TCoreSnapshot(std::shared_ptr<TClientCore> core) : core_(std::move(core)) {
  id_ = core_->Register(this, store_);
}

TCoreSnapshot::~TCoreSnapshot() {
  if (subscribed_ && core_->Transport) core_->Transport->Unsubscribe(id_);
  core_->Unregister(id_);
}

bool TCoreSnapshot::Subscribe(const std::string& symbol) {
  // Ends the old subscription first, which also clears started_: a snapshot moved to another
  // symbol has to be started again.
  if (subscribed_) Unsubscribe();
  int generation;
  {
    std::lock_guard lock(store_->Mutex);
    // The store gets its new generation and loses the old symbol's values before the transport is
    // asked, so updates that arrive during the call are taken and kept.
    generation = ++store_->Generation;
    store_->Fields.clear();
    store_->Title.clear();
  }
  const int connection = core_->Connection();
  subscribed_ = core_->Transport && core_->Transport->Subscribe(id_, generation, symbol);
  symbol_ = symbol;
  connection_ = connection;
  return subscribed_;
}

void TCoreSnapshot::Restore() {
  if (!subscribed_ || connection_ == core_->Connection()) return;
  // Both are saved for the case that the subscription fails: Subscribe overwrites the connection
  // number, and a new subscription needs its own Start.
  const bool started = started_;
  const int lost = connection_;
  subscribed_ = false;  // the new service holds no subscription to end
  if (Subscribe(symbol_)) {
    if (started) Start();
    return;
  }
  // Not taken now (no connection after all): the next connection tries again.
  subscribed_ = true;
  started_ = started;
  // Without the old number the next Restore would take the snapshot for up to date and return at
  // once.
  connection_ = lost;
}

void TCoreSnapshot::Unsubscribe() {
  if (subscribed_ && core_->Transport) core_->Transport->Unsubscribe(id_);
  subscribed_ = false;
  started_ = false;
  // Taken only after the transport call, so the store is not locked while the transport works.
  std::lock_guard lock(store_->Mutex);
  ++store_->Generation;  // updates still on their way are dropped
}

void TCoreSnapshot::Start() {
  if (!subscribed_ || !core_->Transport) return;
  started_ = true;
  core_->Transport->StartSnapshot(id_);
}

void TCoreSnapshot::Pause() {
  std::lock_guard lock(store_->Mutex);
  store_->Paused = true;
}

// However many changes came during the pause, one event follows, and only if a handler is set. It
// is queued after the store's lock is released.
void TCoreSnapshot::Resume() {
  bool changed;
  {
    std::lock_guard lock(store_->Mutex);
    store_->Paused = false;
    changed = store_->ChangedWhilePaused && store_->Hooked;
    store_->ChangedWhilePaused = false;
  }
  if (changed) core_->Queue({TClientCore::TEvent::ChangedFields, id_, 0, 0, 0, {}});
}

// A field that has not arrived reads as 0, which cannot be told from a real 0 by the value alone.
double TCoreSnapshot::Value(int field) const {
  std::lock_guard lock(store_->Mutex);
  auto it = store_->Fields.find(field);
  return it == store_->Fields.end() ? 0.0 : it->second.Value;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int64_t TCoreSnapshot::IntValue(int field) const { return std::llround(Value(field)); }

std::string TCoreSnapshot::Text(int field) const {
  std::lock_guard lock(store_->Mutex);
  auto it = store_->Fields.find(field);
  return it == store_->Fields.end() ? std::string() : it->second.Text;
}

std::string TCoreSnapshot::Title() const {
  std::lock_guard lock(store_->Mutex);
  return store_->Title;
}

int TCoreSnapshot::FieldType(int field) const {
  std::lock_guard lock(store_->Mutex);
  auto it = store_->Fields.find(field);
  return it == store_->Fields.end() ? 0 : it->second.Type;
}

void TCoreSnapshot::SetChangedFieldsHandler(ChangedFieldsHandler handler) {
  // ApplySnapshot sees only the Hooked flag, not the handler; changes that came while none was set
  // are not made up for later.
  handler_ = std::move(handler);
  std::lock_guard lock(store_->Mutex);
  store_->Hooked = bool(handler_);
}

// ---- client ------------------------------------------------------------------------------------

TCoreClient::TCoreClient(std::unique_ptr<TQuoteTransport> transport,
                         std::shared_ptr<TClientCore> core)
    : core_(std::move(core)), transport_(std::move(transport)) {
  // The core gets a plain pointer; the client owns the transport and must take the pointer back
  // before destroying it.
  core_->Transport = transport_.get();
}

// Record sets and snapshots share the core and may outlive the client. The pointer is cleared
// first so that they stop calling the transport, then the notifier, so that events queued while
// the transport is being destroyed notify nobody.
TCoreClient::~TCoreClient() {
  core_->Transport = nullptr;
  core_->SetNotifier({});
  transport_.reset();
}

bool TCoreClient::Connect() {
  if (!transport_->Connect()) return false;
  // On a first connection this finds nothing to do for objects not yet opened or subscribed.
  core_->RestoreAfterReconnect();
  return true;
}

void TCoreClient::Disconnect() { transport_->Disconnect(); }

void TCoreClient::NextServer() {
  transport_->NextServer();
  core_->RestoreAfterReconnect();  // what fails waits for the next connection
}

// The record set holds the core, not the client, and registers itself there.
std::unique_ptr<IRecordSet> TCoreClient::CreateRecordSet() {
  return std::make_unique<TCoreRecordSet>(core_);
}

std::unique_ptr<IQuoteSnapshot> TCoreClient::CreateSnapshot() {
  return std::make_unique<TCoreSnapshot>(core_);
}

}  // namespace vx::quotes::detail
