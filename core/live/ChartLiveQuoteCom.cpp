#include "core/live/ChartLiveQuoteCom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "marketdata/prices/AbsentPrices.h"
#include "core/dates/DateFormat.h"
#include "core/dates/HolidayList.h"
#include "core/dates/MktHours.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "core/text/ComUtils.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/prices/ChartPriceRange.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

std::function<void(int)>& LoadSleep() {
  static std::function<void(int)> sleep;
  return sleep;
}

void Pause(int ms) {
  if (LoadSleep())
    LoadSleep()(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The record set held locked for a group of reads.
class TRecordSetLock {
 public:
  explicit TRecordSetLock(vx::quotes::IRecordSet& set) : set_(set) { set_.Lock(); }
  ~TRecordSetLock() { set_.Unlock(); }

 private:
  vx::quotes::IRecordSet& set_;
};

// A weekend day is never a trading day; the holidays come from the holiday list.
bool IsClosedDay(double date) {
  const int weekday = vx::DayOfWeek(date);
  return weekday == 1 || weekday == 7 || vx::HolidayList().IsHoliday(date);
}

const char* const kNoTradingTimes = "Cannot find trading times";
// A year of days with no session (every day a weekend, a holiday or closed in the market hours)
// means the market hours give no trading day.
constexpr int kMaxClosedDays = 370;

}  // namespace

void SetLiveLoadSleep(std::function<void(int)> sleep) { LoadSleep() = std::move(sleep); }

char LivePeriodicityOf(const std::string& interval) {
  if (interval == "Daily") return 'D';
  if (interval == "Weekly") return 'W';
  if (interval == "Monthly") return 'M';
  return 'I';
}

std::string LiveChartName(const std::string& symbol, const std::string& interval,
                          char periodLetter) {
  return symbol + "-" + (periodLetter == 'I' ? interval + " min" : interval.substr(0, 1));
}

int32_t QuotePriceTypeToFormat(int32_t priceType) {
  if (priceType >= 1 && priceType <= 6) return -priceType;
  switch (priceType) {
    case 37:
      return -5;
    case 11:
      return 1;
    case 12:
    case 16:
      return 2;
    case 13:
    case 15:
      return 3;
    case 14:
      return 4;
    default:
      return -8;
  }
}

// ---- TCRS --------------------------------------------------------------------------------------

TCRS::TCRS(vx::quotes::IQuoteClient& client, TLiveChartForm* form, const std::string& symbol,
           const std::string& interval, bool intraday, bool allSessions, int32_t barCount,
           TBarListLiveQuoteCom* barList)
    : Intraday(intraday), Form(form), BarList(barList) {
  RecordSet = client.CreateRecordSet();
  Opened = RecordSet->Open(symbol + "," + interval + (allSessions ? ":255" : "")) != 0;
  RecordSet->SetIndexing(true);
  if (!Opened) {
    RecordSet.reset();
    return;
  }
  OpenField = RecordSet->FieldIndex("Open");
  HighField = RecordSet->FieldIndex("High");
  LowField = RecordSet->FieldIndex("Low");
  CloseField = RecordSet->FieldIndex("Close");
  VolumeField = RecordSet->FieldIndex("Volume");
  OpenIntField = RecordSet->FieldIndex("OpenInt");
  // A series without highs or lows has them filled from the prices a record gives (ReadRecord):
  // read as the close, a bar whose open is not its close would stand outside its own range.
  const int result = RecordSet->RequestRecords(barCount, 0);
  if (result <= 0)
    ShowMessageBox("Error initializing Client Recors Set. #" + std::to_string(result));
  HookChangeEvent();
}

TCRS::~TCRS() {
  if (RecordSet) RecordSet->SetChangeHandler({});
}

void TCRS::HookChangeEvent() {
  if (RecordSet)
    RecordSet->SetChangeHandler([this](vx::quotes::IRecordSet&, int type, int record, int extra) {
      OnRecordSetDataChange(type, record, extra);
    });
}

void TCRS::UnhookChangeEvent() {
  if (RecordSet) RecordSet->SetChangeHandler({});
}

std::string TCRS::ReadRecord(int32_t record, TBar& bar) {
  bar.Date = -1;
  if (!RecordSet) return "is not held";
  TRecordSetLock lock(*RecordSet);
  const int type = RecordSet->FieldPriceType(PriceField());
  const double factor = type == 15 ? 100.0 : type == 16 ? 10000.0 : 1.0;
  // A value that cannot be read is one the record does not give: a price NaN, a count 0.
  auto value = [&](int32_t field, double absent) {
    double x;
    return field != -1 && RecordSet->FieldValue(record, field, x) ? x : absent;
  };
  const double nan = std::nan("");
  const double close = value(CloseField, nan);
  LastClose = std::isnan(close) ? -1 : close;
  const double o = value(OpenField, nan) * factor, h = value(HighField, nan) * factor,
               l = value(LowField, nan) * factor, c = close * factor;
  vx::quotes::TRecordTime t;
  std::optional<double> dateTime;
  if (RecordSet->RecordTime(record, Intraday, t)) {
    const auto day = vx::TryEncodeDate(t.Year, t.Month, t.Day);
    const auto time = vx::TryEncodeTime(t.Hour, t.Minute, t.Second, 0);
    if (day && time) dateTime = *day + *time;
  }
  bar.Date = dateTime.value_or(-1);
  if (!dateTime) return "has no date";
  // The bar as a chart holds it, in singles; a price past a single's range stays past it.
  auto single = [](double x) {
    if (std::isnan(x) || std::fabs(x) <= double(std::numeric_limits<float>::max())) return float(x);
    return x < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  };
  TMktBarRec b{};
  b.Open = single(o);
  b.High = single(h);
  b.Low = single(l);
  b.Close = single(c);
  // A series of closes alone (without open, high and low fields, or none of them read) stands at
  // its closes, as a data file of closes does.
  if (!std::isnan(c)) FillAbsentPrices(b, {!std::isnan(o), !std::isnan(h), !std::isnan(l), true});
  // Judged as sent where the record gives the price, as filled where it does not.
  const double values[6] = {std::isnan(o) ? double(b.Open) : o, std::isnan(h) ? double(b.High) : h,
                            std::isnan(l) ? double(b.Low) : l,  c,
                            value(VolumeField, 0),              value(OpenIntField, 0)};
  if (std::string fault = ChartBarFault(values); !fault.empty()) return fault;
  bar.Open = b.Open;
  bar.High = b.High;
  bar.Low = b.Low;
  bar.Close = b.Close;
  bar.Volume = float(values[4]);
  bar.OpenInterest = float(values[5]);
  return {};
}

std::string TCRS::DateText(double date) const {
  return FormatDateTime(Intraday ? "m/d/yyyy hh:mm" : "m/d/yyyy", date);
}

void TCRS::Refuse(std::string why) {
  ++Refused;
  LatestRefusal = std::move(why);
  RefusalUntold = true;
}

bool TCRS::Holds(int32_t record) const {
  return std::binary_search(heldRecords_.begin(), heldRecords_.end(), record);
}

void TCRS::LoadAllBars() {
  BarList->ClearBars();
  BarList->ServerBars = 0;
  heldRecords_.clear();
  revised_.clear();
  examined_ = 0;
  Refused = 0;
  LatestRefusal.clear();
  RefusalUntold = false;
  if (!RecordSet) return;
  TRecordSetLock lock(*RecordSet);
  generation_ = RecordSet->HistoryGeneration();
  int first, last;
  RecordSet->RecordRange(first, last);
  if (last >= first) BarList->SetCapacity(last - first + 1);
  for (int record = first; record <= last; ++record) AddRecord(record);
  examined_ = std::max(last, 0);
}

void TCRS::AddRecord(int32_t record) {
  TBar bar;
  if (std::string fault = ReadRecord(record, bar); !fault.empty())
    return Refuse(Refusal(RecordName(record, bar.Date), bar, fault));
  const int32_t n = BarList->ServerBars;
  if (n > 0 && !(bar.Date > BarList->GetBar(n).Date))
    return Refuse("the record of " + DateText(bar.Date) + " is not after the chart's last bar (" +
                  DateText(BarList->GetBar(n).Date) + ")");
  bar.Number = n + 1;
  BarList->AddBar(bar);
  heldRecords_.push_back(record);
  BarList->ServerBars = n + 1;
}

void TCRS::ReviseRecord(int32_t record) {
  TBar bar;
  const std::string fault = ReadRecord(record, bar);
  const auto at = std::lower_bound(heldRecords_.begin(), heldRecords_.end(), record);
  const bool held = at != heldRecords_.end() && *at == record;
  const int32_t index = int32_t(at - heldRecords_.begin()) + 1;  // its bar's, or where it goes
  // A record is named by the date its bar stands at, not the one the revision would give it.
  const std::string was = held ? "the record of " + DateText(BarList->GetBar(index).Date) : "";
  if (!fault.empty())
    return Refuse(Refusal(held ? was + " as revised" : RecordName(record, bar.Date), bar, fault));
  const int32_t before = index - 1, after = held ? index + 1 : index;
  const std::string moved =
      held ? was + " revised to " + DateText(bar.Date) : RecordName(record, bar.Date);
  if (before >= 1 && !(bar.Date > BarList->GetBar(before).Date))
    return Refuse(moved + " is not after the bar before it (" +
                  DateText(BarList->GetBar(before).Date) + ")");
  if (after <= BarList->ServerBars && !(bar.Date < BarList->GetBar(after).Date))
    return Refuse(moved + " is not before the bar after it (" +
                  DateText(BarList->GetBar(after).Date) + ")");
  bar.Number = index;
  if (held) {
    BarList->GetBar(index) = bar;
    return;
  }
  BarList->InsertBar(index, bar);
  heldRecords_.insert(at, record);
  ++BarList->ServerBars;
}

std::string TCRS::RecordName(int32_t record, double date) const {
  return date < 0 ? "the record " + std::to_string(record) : "the record of " + DateText(date);
}

std::string TCRS::Refusal(const std::string& name, const TBar& read, const std::string& fault) {
  return read.Date < 0 ? name + " has no date" : name + ": " + fault;
}

bool TCRS::UpdateLoadedBars() {
  if (!RecordSet) return false;
  TRecordSetLock lock(*RecordSet);
  if (RecordSet->HistoryGeneration() != generation_) {
    LoadAllBars();
    return true;
  }
  // The bars after the records' own (the bar feed's, a what-if bar, the future bars) are made
  // again by the caller.
  BarList->KeepFirstBars(BarList->ServerBars);
  int first, last;
  RecordSet->RecordRange(first, last);
  // The bars of the records the set let go leave with them.
  const auto kept = std::lower_bound(heldRecords_.begin(), heldRecords_.end(), first);
  const int32_t gone = int32_t(kept - heldRecords_.begin());
  if (gone > 0) {
    BarList->RemoveFirstBars(gone);
    heldRecords_.erase(heldRecords_.begin(), kept);
    BarList->ServerBars -= gone;
  }
  for (int32_t record : revised_)
    if (record >= first && record <= std::min(examined_, last)) ReviseRecord(record);
  revised_.clear();
  for (int32_t record = std::max(examined_ + 1, first); record <= last; ++record)
    AddRecord(record);
  examined_ = std::max(examined_, last);
  return false;
}

void TCRS::UpdateLastBars(int32_t count) {
  if (!RecordSet) return;
  TRecordSetLock lock(*RecordSet);
  int first, last;
  RecordSet->RecordRange(first, last);
  // The newest records are the server's last bars, wherever the chart's last bar is: bars of
  // the bar feed may stand after them, each until the server's own bar of its period comes.
  for (int32_t record = std::max(first, last - count + 1); record <= last; ++record)
    if (Holds(record)) ReviseRecord(record);
}

void TCRS::RequestBars(int32_t count) {
  if (RecordSet) RecordSet->RequestRecords(count, -1);
}

int32_t TCRS::GetPriceFormat() {
  return QuotePriceTypeToFormat(RecordSet ? RecordSet->FieldPriceType(PriceField()) : 0);
}

std::string TCRS::GetExchange() {
  if (!RecordSet) return {};
  TRecordSetLock lock(*RecordSet);
  return RecordSet->NameText(0);
}

std::string TCRS::GetSymbolRoot() {
  if (!RecordSet) return {};
  TRecordSetLock lock(*RecordSet);
  return RecordSet->NameText(-1);
}

bool TCRS::CloseChanged(int32_t record) {
  double close;
  if (!(LastClose > 0) || CloseField == -1 || !RecordSet ||
      !RecordSet->FieldValue(record, CloseField, close))
    return false;
  const bool changed = close != LastClose;
  LastClose = close;
  return changed;
}

void TCRS::OnRecordSetDataChange(int changeType, int record, int /*extra*/) {
  if (!RecordSet || BarList->RealCount <= 0) return;
  int first, last;
  RecordSet->RecordRange(first, last);
  record = std::abs(record);
  const bool newest = changeType < 0 || (changeType > 0 && record == last);
  // A revised record is read again at the next reload, the newest as well when its close is all
  // a tick takes anew; a reload is asked at once unless the newest has a bar for the tick to
  // rewrite (one refused may be a bar now).
  if (changeType != 0) revised_.insert(record);
  if (!newest || !Holds(record)) {
    if (Form) Form->PostLiveMessage(WM_LIVERELOAD);
  } else if (CloseChanged(record)) {
    if (Form) Form->PostLiveMessage(WM_LIVETICK);
  }
}

// ---- TBarListLiveQuoteCom ----------------------------------------------------------------------

TBarListLiveQuoteCom::TBarListLiveQuoteCom(vx::quotes::IQuoteClient& client, TChart* chart,
                                           const std::string& symbol, const std::string& interval,
                                           bool allSessions, int32_t barCount, TLiveChartForm* form,
                                           int32_t& status, int32_t liveBarCount) {
  status = -1;
  Chart = chart;
  const char letter = LivePeriodicityOf(interval);
  if (barCount <= 0) barCount = liveBarCount;
  RecordSet = std::make_unique<TCRS>(client, form, symbol, interval, letter == 'I', allSessions,
                                     barCount, this);
  if (!RecordSet->IsOpen()) {
    RecordSet.reset();
    return;
  }
  RealCount = 0;
  Interval = interval;
  Symbol = symbol;
  AllSessions = allSessions;
  Exchange = RecordSet->GetExchange();
  if (letter == 'I') {
    double minutes = 0;
    TryStrToFloatAnySep(interval, minutes);
    BarInterval = minutes / 1440.0;
  }
  // The records come in on the service's own thread while this one waits.
  for (int tries = 0;;) {
    RecordSet->LoadAllBars();
    if (Count() > 0) break;
    Pause(500);
    ++tries;
    const bool loading = RecordSet->RecordSet->StillLoading();
    if (!(loading || tries <= 10) || tries >= 30) break;
  }
  RealCount = Count();
  status = RealCount > 0 ? 0 : -1;
  if (RealCount > 0) {
    SetPeriodicity(letter, RecordSet->GetPriceFormat());
    RebuildVirtualBars();
  }
}

TBarListLiveQuoteCom::~TBarListLiveQuoteCom() = default;

void TBarListLiveQuoteCom::AddVirtualBars() {
  LastTradingDate = 0;
  tradingTimesMissing_ = false;
  if (Count() == 0) return;
  const int32_t n = std::min<int32_t>(kMaxFutureBars, Count());
  for (int32_t k = 0; k < n; ++k) AddBar(MakeVirtualBar(GetBar(Count())));
}

void TBarListLiveQuoteCom::NextTradingDay(double& date) {
  if (date == LastTradingDate || tradingTimesMissing_) return;
  Session = 1;
  std::string root = RecordSet ? RecordSet->GetSymbolRoot() : std::string();
  if (root.empty()) root = Symbol;
  const auto missing = [this](const std::string& message) {
    tradingTimesMissing_ = true;
    ShowMessageBox(message);
  };
  for (int closedDays = 0;; ++closedDays) {
    if (closedDays >= kMaxClosedDays) return missing(kNoTradingTimes);
    bool closed = IsClosedDay(date);
    if (LastTradingDate == 0 && !closed) {
      try {
        if (!vx::GetTradingTimes(Exchange, root, Session, date, closed, SessionOpen, SessionClose))
          return missing(kNoTradingTimes);
      } catch (const std::exception& e) {
        return missing(e.what());  // the market hours file cannot be read
      }
    }
    if (!closed) {
      LastTradingDate = date;
      return;
    }
    date += 1;
  }
}

double TBarListLiveQuoteCom::NextIntradayTime(double date) {
  double day = std::floor(date);
  NextTradingDay(day);
  const double next = date + BarInterval;
  if (SessionClose - 1.0 / 86400.0 > next - std::floor(next)) return next;
  day += 1;
  NextTradingDay(day);
  return day + SessionOpen;
}

bool TBarListLiveQuoteCom::Reload() {
  if (!RecordSet) return false;
  if (RecordSet->UpdateLoadedBars()) {
    RebuildVirtualBars();
    return true;
  }
  // The bars' interval stays as the records read whole gave it; the future bars follow the new.
  RealCount = Count();
  RemakeVirtualBars();
  return true;
}

bool TBarListLiveQuoteCom::ReloadWithCount(int32_t count) {
  if (!RecordSet) return false;
  RecordSet->UpdateLastBars(count);
  UpdateExtremes();
  return true;
}

void TBarListLiveQuoteCom::ExtendHistory(int32_t count) {
  if (!RecordSet) return;
  // The request itself must post no reload.
  RecordSet->UnhookChangeEvent();
  RecordSet->RecordSet->RequestRecords(RecordSet->RecordSet->RecordCount() + count, -1);
  Reload();
  RecordSet->HookChangeEvent();
}

void TBarListLiveQuoteCom::RequestMoreBars(int32_t count) {
  if (!RecordSet) return;
  RecordSet->RequestBars(count + RealCount);
  Reload();
}

// ---- TChartLiveQuoteCom ------------------------------------------------------------------------

TChartLiveQuoteCom::TChartLiveQuoteCom(vx::quotes::IQuoteClient& client, const std::string& symbol,
                                       const std::string& interval, bool allSessions,
                                       int32_t barCount, char periodLetter, TLiveChartForm* form,
                                       int32_t& status, int32_t liveBarCount)
    : Symbol(symbol), Interval(interval), AllSessions(allSessions) {
  BarList = std::make_unique<TBarListLiveQuoteCom>(client, this, symbol, interval, allSessions,
                                                   barCount, form, status, liveBarCount);
  if (status == -1) return;
  ChartRec = std::make_unique<TChartRec>(TChartRec::CreateLive(
      LiveChartName(symbol, interval, periodLetter), periodLetter, symbol, interval, allSessions));
}

void TChartLiveQuoteCom::ExtendHistory(int32_t count) { LiveBars()->ExtendHistory(count); }

std::string TChartLiveQuoteCom::TakeRefusalText() {
  TCRS* set = LiveBars()->RecordSet.get();
  if (!set || !set->RefusalUntold) return {};
  set->RefusalUntold = false;
  const std::string name = ChartRec ? GetName() : Symbol;
  if (set->Refused == 1)
    return name + " refused a record of the quote server: " + set->LatestRefusal;
  return name + " refused " + std::to_string(set->Refused) +
         " records of the quote server; the latest: " + set->LatestRefusal;
}

void TChartLiveQuoteCom::ExtendBars(int32_t count) { LiveBars()->RequestMoreBars(count); }

}  // namespace vx
