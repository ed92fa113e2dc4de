// Live charts from the quote service: a bar list filled from one record set (TCRS) whose change
// events post a reload or a last-bar update to the chart window, future bars dated by the market
// hours, and the chart around it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/live/ChartLive.h"

namespace vx::quotes {
class IQuoteClient;
class IRecordSet;
}  // namespace vx::quotes

namespace vx {

// Messages a live chart's record set posts to its chart window.
constexpr int WM_LIVERELOAD = 1029;  // reload all bars
constexpr int WM_LIVETICK = 1030;    // update the last bar

// The chart window as a live chart's record set sees it: a message is posted, and the window
// handles it later on the main thread (never inside the change event).
class TLiveChartForm {
 public:
  virtual ~TLiveChartForm() = default;
  virtual void PostLiveMessage(int message) = 0;
};

// The periodicity letter of a live interval: 'D' for "Daily", 'W' for "Weekly", 'M' for
// "Monthly", 'I' for anything else (a number of minutes).
char LivePeriodicityOf(const std::string& interval);
// The name of a live chart of the periodicity letter: "ES-5 min", "ES-D".
std::string LiveChartName(const std::string& symbol, const std::string& interval,
                          char periodLetter);

// The price-format code of a quote service price type.
int32_t QuotePriceTypeToFormat(int32_t priceType);

// The pause between the tries of a live chart's opening wait (500 ms on the main thread); tests
// replace it. An empty function restores the real pause.
void SetLiveLoadSleep(std::function<void(int milliseconds)> sleep);

class TBarListLiveQuoteCom;

// One open record set of the quote service for one bar list. The bars are the records a chart
// can show, in date order: a record that is no bar (ChartBarFault), one without a date and one
// that is not after the bar before it are refused, and a revision that would make its bar one of
// those is refused too (the bar stays as it was). Once loaded, the list follows the records as
// they change: a new record is read alone and added, a revised one read alone, and the bars of
// records the set let go leave with them.
class TCRS {
 public:
  TCRS(vx::quotes::IQuoteClient& client, TLiveChartForm* form, const std::string& symbol,
       const std::string& interval, bool intraday, bool allSessions, int32_t barCount,
       TBarListLiveQuoteCom* barList);
  ~TCRS();
  TCRS(const TCRS&) = delete;
  TCRS& operator=(const TCRS&) = delete;

  bool IsOpen() const { return RecordSet != nullptr; }
  // The field whose price type is the series' own: the open, else (a series of closes) the close.
  int32_t PriceField() const { return OpenField != -1 ? OpenField : CloseField; }
  // The record as a bar into Bar (its date, -1 without one, and prices; not its number); empty,
  // else why it is no bar a chart shows ("the high 5000 is below the low 5004"). A price the
  // record does not give is taken from those it gives, as a data file's bars are: a record of a
  // close alone is a bar at its close.
  std::string ReadRecord(int32_t record, TBar& bar);
  // Every record held read anew.
  void LoadAllBars();
  // The bars brought up to the records held: those the set let go leave, revised records are
  // read again, new ones added; every record read anew (true) when the set's history was
  // replaced.
  bool UpdateLoadedBars();
  // The newest Count records read again onto their bars.
  void UpdateLastBars(int32_t count);
  void RequestBars(int32_t count);
  int32_t GetPriceFormat();
  std::string GetExchange();
  std::string GetSymbolRoot();
  bool CloseChanged(int32_t record);
  void OnRecordSetDataChange(int changeType, int record, int extra);
  void HookChangeEvent();
  void UnhookChangeEvent();
  // Whether a bar of the list stands for the record.
  bool Holds(int32_t record) const;

  std::unique_ptr<vx::quotes::IRecordSet> RecordSet;  // none when opening failed
  bool Intraday = false;
  bool Opened = false;
  int32_t OpenField = -1, HighField = -1, LowField = -1, CloseField = -1, VolumeField = -1,
          OpenIntField = -1;
  TLiveChartForm* Form = nullptr;
  TBarListLiveQuoteCom* BarList = nullptr;
  double LastClose = -1;
  // The records refused since every record was last read, the reason of the latest, and whether
  // one came since the window last told them.
  int32_t Refused = 0;
  std::string LatestRefusal;
  bool RefusalUntold = false;

 private:
  // Reads a record no bar stands for yet, and adds its bar when it is one after the last bar.
  void AddRecord(int32_t record);
  // Reads a record again: its bar takes the new values, or a record refused before is put in at
  // its place; refused when it is no bar, or would leave the bars out of date order.
  void ReviseRecord(int32_t record);
  void Refuse(std::string why);
  std::string DateText(double date) const;
  // "the record of 3/15/2024 09:00", or by its number without a date (Date below 0).
  std::string RecordName(int32_t record, double date) const;
  // The record Name refused for the Fault of reading it as Read: "... has no date", "...: the
  // high 5000 is below the low 5004".
  static std::string Refusal(const std::string& name, const TBar& read, const std::string& fault);

  // The record of each of the list's server bars, in order.
  std::vector<int32_t> heldRecords_;
  int32_t examined_ = 0;  // the newest record read (taken or refused)
  int generation_ = -1;   // of the history the bars were read from
  std::set<int32_t> revised_;  // records revised since they were read
};

class TBarListLiveQuoteCom : public TBarListLive {
 public:
  // Status: 0 when bars arrived, -1 when the record set did not open or brought no bars. A bar
  // count of 0 or less asks for LiveBarCount bars (the settings' live bar count).
  TBarListLiveQuoteCom(vx::quotes::IQuoteClient& client, TChart* chart, const std::string& symbol,
                       const std::string& interval, bool allSessions, int32_t barCount,
                       TLiveChartForm* form, int32_t& status, int32_t liveBarCount);
  ~TBarListLiveQuoteCom() override;

  void AddVirtualBars() override;
  double NextIntradayTime(double date) override;
  // Date (a day) moves on to the first trading day from it: weekends and holidays are skipped,
  // and the first time the session's open and close are read from the market hours.
  void NextTradingDay(double& date);
  bool Reload() override;
  bool ReloadWithCount(int32_t count) override;
  void ExtendHistory(int32_t count) override;
  void RequestMoreBars(int32_t count);

  std::unique_ptr<TCRS> RecordSet;
  // How many of the real bars, from the first, the last load read from the records; the bars
  // after them came from elsewhere (the bar feed).
  int32_t ServerBars = 0;
  std::string Interval, Symbol, Exchange;
  bool AllSessions = false;
  int32_t Session = 1;
  double BarInterval = 0;
  double LastTradingDate = 0;
  double SessionClose = 0, SessionOpen = 0;

 private:
  // No trading times could be found while these future bars were dated: told once.
  bool tradingTimesMissing_ = false;
};

class TChartLiveQuoteCom : public TChartLive {
 public:
  TChartLiveQuoteCom(vx::quotes::IQuoteClient& client, const std::string& symbol,
                     const std::string& interval, bool allSessions, int32_t barCount,
                     char periodLetter, TLiveChartForm* form, int32_t& status,
                     int32_t liveBarCount);

  void ExtendHistory(int32_t count) override;
  bool IsLive() const override { return true; }
  std::string GetDisplayName() const override { return Symbol; }
  std::string GetIntervalText() const override { return Interval; }
  bool GetAllSessions() const override { return AllSessions; }
  void ExtendBars(int32_t count) override;
  int32_t SourceBarCount() const override { return LiveBars()->ServerBars; }
  std::string TakeRefusalText() override;
  TBarListLiveQuoteCom* LiveBars() const {
    return static_cast<TBarListLiveQuoteCom*>(BarList.get());
  }

  std::string Symbol, Interval;
  bool AllSessions = false;
};

}  // namespace vx
