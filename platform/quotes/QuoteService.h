// The live quote service as the programs see it: a client that keeps the connection, record sets
// that deliver the bars of one symbol and interval, and snapshots that deliver the quote of one
// symbol. Whatever thread learns of a change only queues an event; DispatchEvents runs the
// queued events' handlers, and the programs call it on their main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vx::quotes {

// Connection status codes of the client.
enum TQuoteStatus : int {
  qsUnknown = 0,
  qsTimedOut = 1,
  qsConnecting = 2,
  qsConnected = 3,
  qsConnectionFailed = 4,
  qsDisconnected = 5,
  qsLoggedOn = 6,
  qsLogOnFailed = 7,
  qsLoggingOn = 8,
  qsShuttingDown = 9,
  qsShutDown = 10,
  qsOK = 11,
  qsQuestionable = 12,
  qsBetterServer = 13,
  qsUserDisconnected = 14,
};

// Change types of a record set's change event: records were added (or the history was replaced),
// the newest record was revised, an older record was revised.
enum TRecordChange : int { rcNewRecords = 0, rcNewestRevised = -1, rcOlderRevised = 1 };

struct TRecordTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// Field indexes of a snapshot.
enum TQuoteField : int {
  qfOpen = 0,
  qfHigh = 1,
  qfLow = 2,
  qfLast = 3,
  qfYesterdayClose = 4,
  qfBid = 6,
  qfAsk = 7,
  qfVolume = 10,
  qfOpenInterest = 11,
  qfTradeSize = 12,
  qfBidSize = 13,
  qfAskSize = 14,
  qfTradeTime = 27,
  qfTick = 34,
  qfNet = 35,
  qfNetPercent = 36,
  qfSettle = 59,
};
constexpr int kQuoteFieldCount = 60;

// The time stamp of a quote (field 27): seconds since 1970-01-01 in the market's own time.
void DateOfStamp(int64_t stamp, int& year, int& month, int& day);
void TimeOfStamp(int64_t stamp, int& hour, int& minute, int& second);
int64_t StampOf(int year, int month, int day, int hour, int minute, int second);

// A record set holds at most the records its last request brought, or this many when that is
// fewer: a pushed record past them lets the oldest go, however many a server pushes.
constexpr int kMostHeldRecords = 100000;

// The records of one symbol and interval. Record numbers count from the oldest record the
// service has (1); the set holds the newest ones it asked for, and those pushed since
// (kMostHeldRecords).
class IRecordSet {
 public:
  virtual ~IRecordSet() = default;
  // The name is Symbol + "," + Interval, ":255" appended for all sessions; non-zero when the
  // record set exists.
  virtual int Open(const std::string& name) = 0;
  virtual void SetIndexing(bool on) = 0;
  // "Open", "High", "Low", "Close", "Volume", "OpenInt"; -1 when the set has no such field.
  virtual int FieldIndex(const std::string& name) const = 0;
  // Asks for the newest Count records; Flag is 0 at opening and -1 later. The records arrive
  // later at opening; a later request returns once they are held. A result of 0 or less is an
  // error.
  virtual int RequestRecords(int count, int flag) = 0;
  // The numbers of the first and the last (newest) record held; 0 and -1 when none.
  virtual void RecordRange(int& first, int& last) const = 0;
  virtual int RecordCount() const = 0;
  // Changes each time the answer to a request takes the place of the records held (a request
  // for more, a new connection): records read before may stand for others since.
  virtual int HistoryGeneration() const = 0;
  virtual bool FieldValue(int record, int field, double& value) const = 0;
  virtual int FieldPriceType(int field) const = 0;
  // The record's date, and its time of day when Intraday (else midnight).
  virtual bool RecordTime(int record, bool intraday, TRecordTime& time) const = 0;
  // "EXCHANGE:ROOT": index 0 gives the exchange, -1 the root.
  virtual std::string NameText(int index) const = 0;
  // Held around reads of several values, so that no arriving batch falls between them.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // True while requested records are still on their way.
  virtual bool StillLoading() const = 0;
  // (sender, change type, record number, further value); an empty handler unhooks the event.
  using ChangeHandler = std::function<void(IRecordSet& sender, int type, int record, int extra)>;
  virtual void SetChangeHandler(ChangeHandler handler) = 0;
};

// The quote of one symbol.
class IQuoteSnapshot {
 public:
  virtual ~IQuoteSnapshot() = default;
  // True when the service accepted the symbol.
  virtual bool Subscribe(const std::string& symbol) = 0;
  virtual void Unsubscribe() = 0;
  // Starts delivering the subscribed quote (a changed-fields event follows).
  virtual void Start() = 0;
  // Around the reading of one changed quote: no update falls between the reads.
  virtual void BeginRead() = 0;
  virtual void EndRead() = 0;
  // While paused, changes are kept and raise no event; Resume raises one when any came.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual double Value(int field) const = 0;
  virtual int64_t IntValue(int field) const = 0;
  virtual std::string Text(int field) const = 0;
  virtual std::string Title() const = 0;
  virtual int FieldType(int field) const = 0;
  using ChangedFieldsHandler = std::function<void(IQuoteSnapshot& sender)>;
  virtual void SetChangedFieldsHandler(ChangedFieldsHandler handler) = 0;
};

class IQuoteClient {
 public:
  virtual ~IQuoteClient() = default;
  // True when connected.
  virtual bool Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void NextServer() = 0;
  virtual int Status() const = 0;
  virtual std::string ServerName() const = 0;
  // The last measured round trip, in half milliseconds.
  virtual double ResponseTime() = 0;

  struct Events {
    std::function<void()> Ready;
    std::function<void(const std::string& message)> StatusMessage;
    std::function<void()> BetterServer;
    std::function<void()> Disconnected;
  };
  virtual void SetEvents(Events events) = 0;

  // The client outlives what it creates; after it is gone they answer nothing.
  virtual std::unique_ptr<IRecordSet> CreateRecordSet() = 0;
  virtual std::unique_ptr<IQuoteSnapshot> CreateSnapshot() = 0;

  // Runs the handlers of the events queued so far; returns how many events there were.
  virtual int DispatchEvents() = 0;
  // Called from whatever thread queues an event into an empty queue, so the program can have
  // its main thread call DispatchEvents.
  virtual void SetEventNotifier(std::function<void()> notifier) = 0;
};

// A client of the quote server vxquoted at one of the addresses "host:port" (the next server
// takes the next address).
std::unique_ptr<IQuoteClient> CreateSocketQuoteClient(const std::string& addresses);

}  // namespace vx::quotes
