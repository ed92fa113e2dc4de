#include "core/live/ChartLiveQuoteCom.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "marketdata/prices/AbsentPrices.h"
#include "core/dates/HolidayList.h"
#include "core/dates/MktHours.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "core/text/ComUtils.h"
#include "platform/datetime/VxDateTime.h"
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
  if (HighField == -1) HighField = CloseField;
  if (LowField == -1) LowField = CloseField;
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

bool TCRS::ReadBar(int32_t record, float& open, float& high, float& low, float& close,
                   float& volume, float& openInterest, double& dateTime) {
  if (!RecordSet) return false;
  TRecordSetLock lock(*RecordSet);
  const int type = RecordSet->FieldPriceType(PriceField());
  const double factor = type == 15 ? 100.0 : type == 16 ? 10000.0 : 1.0;
  double o = -1, h = -1, l = -1, c = -1, v = -1, oi = 0, x;
  if (OpenField != -1 && RecordSet->FieldValue(record, OpenField, x)) o = x;
  if (HighField != -1 && RecordSet->FieldValue(record, HighField, x)) h = x;
  if (LowField != -1 && RecordSet->FieldValue(record, LowField, x)) l = x;
  if (CloseField != -1 && RecordSet->FieldValue(record, CloseField, x)) c = x;
  v = VolumeField != -1 && RecordSet->FieldValue(record, VolumeField, x) ? x : 0;
  oi = OpenIntField != -1 && RecordSet->FieldValue(record, OpenIntField, x) ? x : 0;
  LastClose = c;
  vx::quotes::TRecordTime t;
  dateTime = -1;
  if (RecordSet->RecordTime(record, Intraday, t)) {
    const auto day = vx::TryEncodeDate(t.Year, t.Month, t.Day);
    const auto time = vx::TryEncodeTime(t.Hour, t.Minute, t.Second, 0);
    if (day && time) dateTime = *day + *time;
  }
  // A series of closes alone (without open, high and low fields, or none of them read) stands at
  // its closes, as a data file of closes does; without a close the open is the least a bar needs.
  if (dateTime < 0 || (o < 0 && c < 0)) return false;
  if (factor != 1.0) {
    o *= factor;
    h *= factor;
    l *= factor;
    c *= factor;
  }
  TMktBarRec bar{};
  bar.Open = float(o);
  bar.High = float(h);
  bar.Low = float(l);
  bar.Close = float(c);
  if (c >= 0) FillAbsentPrices(bar, {o >= 0, h >= 0, l >= 0, true});
  open = bar.Open;
  high = bar.High;
  low = bar.Low;
  close = bar.Close;
  volume = float(v);
  openInterest = float(oi);
  return true;
}

void TCRS::LoadAllBars() {
  BarList->ClearBars();
  BarList->ServerBars = 0;
  if (!RecordSet) return;
  TRecordSetLock lock(*RecordSet);
  int first, last;
  RecordSet->RecordRange(first, last);
  if (last >= first) BarList->SetCapacity(last - first + 1);
  int32_t number = 0;
  for (int record = first; record <= last; ++record) {
    TBar bar;
    double date;
    if (!ReadBar(record, bar.Open, bar.High, bar.Low, bar.Close, bar.Volume, bar.OpenInterest,
                 date))
      continue;
    bar.Date = date;
    bar.Number = ++number;
    BarList->AddBar(bar);
  }
  BarList->ServerBars = number;
}

void TCRS::UpdateBars(int32_t firstRecord, int32_t lastRecord, int32_t firstBar) {
  if (!RecordSet) return;
  TRecordSetLock lock(*RecordSet);
  for (int32_t record = firstRecord, n = firstBar; record <= lastRecord; ++record, ++n) {
    float o, h, l, c, v, oi;
    double date;
    if (n < 1 || n > BarList->ServerBars || n > BarList->RealCount ||
        !ReadBar(record, o, h, l, c, v, oi, date))
      continue;
    TBar& bar = BarList->GetBar(n);
    bar.Open = o;
    bar.High = h;
    bar.Low = l;
    bar.Close = c;
    bar.Volume = v;
    bar.OpenInterest = oi;
  }
}

void TCRS::UpdateLastBars(int32_t count) {
  if (!RecordSet) return;
  TRecordSetLock lock(*RecordSet);
  int first, last;
  RecordSet->RecordRange(first, last);
  // The newest records are the server's last bars, wherever the chart's last bar is: bars of
  // the bar feed may stand after them, each until the server's own bar of its period comes.
  UpdateBars(last - count + 1, last, BarList->ServerBars - count + 1);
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
  if (changeType == 0 || (changeType > 0 && std::abs(record) != last)) {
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
  RecordSet->LoadAllBars();
  RebuildVirtualBars();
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

void TChartLiveQuoteCom::ExtendBars(int32_t count) { LiveBars()->RequestMoreBars(count); }

}  // namespace vx
