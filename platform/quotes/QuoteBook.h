// What a quote service knows: its symbols, each with its record series by interval and its
// current quote. Shared by the server vxquoted and the in-process scripted service, so both
// number records, revise them and derive quotes the same way.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/quotes/QuoteService.h"

namespace vx::quotes {

// One record: its date-time (days since 1899-12-30) and one value per field of its symbol; a
// value that cannot be read is NaN.
struct TBookRecord {
  double Time = 0;
  std::vector<double> Values;
};

// The times of day a series of minutes has its steps at (SeriesSteps.h), counted as its records
// come: a trade asks for them, and counting every record again for each would cost a walk of
// the whole series a trade.
struct TDayStepsMemo {
  std::size_t Counted = 0;  // the records counted, the first ones of the series
  double FirstTime = 0, LastTime = 0;  // the times of the first and last of them
  int Minutes = 0;                     // the series' length when they were counted
  std::set<int64_t> TimesOfDay;        // of the records, milliseconds after midnight
  std::map<int64_t, std::size_t> Offsets;  // records on each offset from a whole number of steps
  int64_t Most = 0;                        // the offset most records are on (the least of a tie)
  std::size_t MostCount = 0;
  std::vector<int64_t> Steps;
  bool Stale = true;  // Steps are to be made again
};

// 'I' minutes, 'D' days, 'W' weeks, 'M' months.
struct TBookSeries {
  std::string Interval;  // as named: "5", "Daily", "Weekly", "Monthly"
  char Kind = 'I';
  int Minutes = 0;
  std::vector<TBookRecord> Records;  // record N is Records[N - 1]
  // Made from the symbol's daily series (a weekly or monthly one the data file does not give):
  // its records follow every daily record and revision, and take nothing of their own.
  bool FromDaily = false;
  mutable TDayStepsMemo StepsMemo{};
  int Newest() const { return int(Records.size()); }
};

struct TQuoteValue {
  int Type = 0;
  double Value = 0;
  std::string Text;
};

struct TBookSymbol {
  std::string Symbol;    // upper case
  std::string NameText;  // "EXCHANGE:ROOT"
  std::string Title;
  std::vector<std::string> Fields;  // of Open, High, Low, Close, Volume, OpenInt
  std::vector<int> PriceTypes;      // one per field
  int LoadDelayMs = 0;
  std::vector<TBookSeries> Series;
  std::map<int, TQuoteValue> Quote;  // snapshot fields by index
  double PreviousLast = 0;           // the last price before the newest change (for the tick)
  // The time of the newest trade (days since 1899-12-30); NaN before the first.
  double LastTrade = std::numeric_limits<double>::quiet_NaN();

  int FieldIndex(const std::string& name) const;  // -1 when absent
  const TBookSeries* FindSeries(const std::string& interval) const;
  TBookSeries* FindSeries(const std::string& interval);
  int PriceType() const;  // of the first price field (Open, else Close), 0 without one
  // The date-time of its newest record of any series; NaN without records.
  double NewestTime() const;
};

// A record of a series that changed: appended (a new newest record) or revised.
struct TSeriesChange {
  std::string Symbol, Interval;
  int Record = 0;
  bool Appended = false;
};

// Interval text of a series: a number of minutes, "Daily", "Weekly" or "Monthly" (any case).
// False for anything else.
bool ParseInterval(const std::string& text, char& kind, int& minutes);
// Splits a record-set name "SYMBOL,INTERVAL[:SESSIONS]".
bool SplitRecordSetName(const std::string& name, std::string& symbol, std::string& interval);
// The text a service gives for a value of a price type.
std::string FormatQuoteValue(int type, double value);
// The text of a trade time (seconds since 1970-01-01 in the market's time): "hh:mm:ss".
std::string TradeTimeText(int64_t stamp);
// A date-time as the control writes it: "20240315 0930", or "20240315 093015" with its seconds.
std::string ControlDateTimeText(double time);
// Why a bar, tick or revision (What: "a bar") is not taken by a series, as its records are made
// from the daily ones: "the records of ES,Weekly are made from those of ES,Daily: a bar goes into
// ES,Daily". Empty for any other series.
std::string FromDailyFault(const TBookSymbol& symbol, const TBookSeries& series,
                           const std::string& what);
// The index of a quote field named by its number or by a name ("last", "net", "tick", ...);
// -1 for anything else.
int QuoteFieldIndex(const std::string& name);

class TQuoteBook {
 public:
  TBookSymbol& AddSymbol(const std::string& symbol, const std::string& nameText,
                         const std::vector<std::string>& fields, int priceType);
  TBookSymbol* FindSymbol(const std::string& symbol);
  const TBookSymbol* FindSymbol(const std::string& symbol) const;
  // The series of a record-set name, or nullptr.
  TBookSeries* FindSeries(const std::string& recordSetName, TBookSymbol** symbol = nullptr);
  const std::deque<TBookSymbol>& Symbols() const { return symbols_; }
  std::deque<TBookSymbol>& Symbols() { return symbols_; }

  // Adds a weekly and a monthly series made from the daily one where they are missing; they
  // follow the daily series from then on, whatever changes it.
  void DeriveCalendarSeries(TBookSymbol& symbol);
  // Sets the quote of a symbol from its finest series.
  void DeriveQuote(TBookSymbol& symbol);

  // Appends a record to one series ("SYMBOL,INTERVAL"); false when there is no such series.
  // A bar, tick or revision of a series made from the daily one is refused (FromDailyFault);
  // a change of the daily series goes on into the records made from it.
  bool PushBar(const std::string& series, const TBookRecord& record,
               std::vector<TSeriesChange>& changes, std::string& error);
  // The newest record of one series takes a trade: close = price, high and low stretched,
  // volume grown by Volume.
  bool Tick(const std::string& series, double price, double volume,
            std::vector<TSeriesChange>& changes, std::string& error);
  // Sets fields of record Record (0: the newest) of one series.
  bool Revise(const std::string& series, int record, const std::map<int, double>& values,
              std::vector<TSeriesChange>& changes, std::string& error);
  // A trade at Time goes into every series of the symbol: the record of its period takes it, or
  // a new record starts when the trade is past the newest one's period. The periods of a series
  // of minutes start at its steps (DaySteps), and the day's first at midnight where no step is.
  // The quote's trade time is Time while the trade is in the newest record.
  bool Trade(const std::string& symbol, double time, double price, double volume,
             std::vector<TSeriesChange>& changes, std::string& error);
  // Why a trade at Time would pass by a series of the symbol: the first series whose newest
  // record is of a later period ("is before the last record of ES,5 (20240315 1550)"); empty when
  // every series takes it (or there is no such symbol). Trade itself lets such a series be.
  std::string TradeOrderFault(const std::string& symbol, double time) const;
  // Why a bar at Time would be no next record of a series ("SYMBOL,INTERVAL"): a record is taken
  // after the newest one, one a period: of a series of minutes at one of its steps (DaySteps),
  // after its newest record ("is before the last record of ES,5 (20240315 1550)", "is at ...",
  // "falls between the 5-minute bars of ES,5 (1550 and 1555)"); of days, weeks or months in a
  // later one ("is of the week of the last record of ES,Weekly (20240315)"). Empty when the series
  // takes it as its next record, has none or there is no such series.
  std::string BarOrderFault(const std::string& series, double time) const;
  // Sets quote fields of a symbol (numbers; field 34 and texts as given; the trade time, in
  // seconds, with its text "hh:mm:ss").
  bool SetQuote(const std::string& symbol, const std::map<int, std::string>& fields,
                std::string& error);

 private:
  std::deque<TBookSymbol> symbols_;  // references stay valid as symbols are added
};

}  // namespace vx::quotes
