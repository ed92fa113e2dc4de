// The bar list: loading, spreads, compression, future bars and live appends.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "core/chart/BarPeriods.h"
#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {
void YearMonthDay(double date, int& y, int& m, int& d) { vx::DecodeDate(date, y, m, d); }

// The gap between two bars as a time of day in whole minutes: taken to the millisecond like any
// date-time, then the seconds dropped (a gap of 2:40 counts as two minutes).
int32_t GapMinutes(double gap) {
  const long long ms = std::llabs(std::llround(gap * 86400000.0)) % 86400000;
  return int32_t(ms / 60000);
}

// A week is dated by its last trading day, as a week compressed from the file's days is: from a
// Friday back to Monday past the holidays; a week with no trading day at all gives no bar, so the
// next week's last trading day stands in. A Saturday (a week dated so by its own days) stays.
double LastTradingDayOfWeek(double friday) {
  if (vx::DayOfWeek(friday) != 6) return friday;
  // A holiday list marks a few weekdays in a row at most; the bound only guards a damaged list.
  for (int week = 0; week < 520; ++week)
    for (int back = 0; back <= 4; ++back)
      if (IsTradingDay(friday + 7 * week - back)) return friday + 7 * week - back;
  return friday;
}

// The same month and day a number of months on; a day the month lacks becomes its last day.
double AddMonthsKeepDay(double date, int months) {
  int y, m, d;
  YearMonthDay(date, y, m, d);
  int index = y * 12 + (m - 1) + months;
  y = index / 12;
  m = index % 12 + 1;
  d = std::min(d, vx::DaysInMonth(y, m));
  return vx::EncodeDate(y, m, d) + (date - std::floor(date));
}
}  // namespace

float CombineSpreadPrice(TSpreadOperation operation, float main, float second, double factor1,
                         double factor2, double factor3) {
  const float a = float(main * factor2);
  const float b = float(second * factor3);
  float r;
  switch (operation) {
    case '*':
      r = a * b;
      break;
    case '+':
      r = a + b;
      break;
    case '-':
      r = a - b;
      break;
    case '/':
      r = (b == 0.0f) ? 0.0f : a / b;
      break;
    default:
      r = a;
      break;
  }
  const float result = float(r * factor1);
  return std::isfinite(result) ? result : 0.0f;
}

TBarList::TBarList() = default;

TBarList::TBarList(TChart* chart, const TBarListOptions& o, bool& ok) : Options(o), Chart(chart) {
  IsTickVendor = chart && chart->GetVendor() == "GT";
  ok = Load(o.LoadMode, o.MaxBars, o.StartDate);
}

std::unique_ptr<TBarList> TBarList::CreateTwoBars(double date, float open, float high, float low,
                                                  float close, float volume, float openInterest) {
  auto list = std::make_unique<TBarList>();
  for (int n = 1; n <= 2; ++n) {
    TBar bar;
    bar.Number = n;
    bar.Date = date;
    bar.Open = open;
    bar.High = high;
    bar.Low = low;
    bar.Close = close;
    bar.Volume = volume;
    bar.OpenInterest = openInterest;
    list->bars_.push_back(bar);
  }
  list->RebuildVirtualBars();
  return list;
}

TBarList::~TBarList() = default;

TTickBarOptions TBarList::TickBarOptions() const { return Options.TickBars; }

void TBarList::SetPeriodicity(char letter, int32_t priceFormat) {
  Periodicity = letter;
  PriceFormat = priceFormat;
}

bool TBarList::Load(TBarLoadMode loadMode, int32_t maxBars, double startDate) {
  if (!Chart) return false;
  SkippedLines = {};
  LoadResult = 1;
  BuiltOfDays = false;
  const auto failed = [this] {
    // A list that failed to load holds nothing and says so in its counts.
    bars_.clear();
    TimeTemplate.reset();
    LoadedLastBars.clear();
    LoadedDayTimes.clear();
    RealCount = TotalCount = 0;
    // A read that gave no bar keeps the lines it left out: they say why. Bars read and then let
    // go (a spread without its other side) leave none to tell.
    if (LoadResult > 0) {
      LoadResult = 0;
      SkippedLines = {};
    }
    return false;
  };
  const int32_t loaded = LoadMarketDataBars(*this, Chart->GetDir(), Chart->GetFileName(),
                                            Chart->GetVendor(), loadMode, startDate, maxBars);
  if (loaded <= 0) {
    LoadResult = loaded;
    return failed();
  }
  IsTickVendor = Chart->GetVendor() == "GT";
  try {
    const TSpreadSpec& spread = Options.Spread;
    if (spread.IsSpread) {
      TBarList second;
      if (LoadMarketDataBars(second, spread.Dir, spread.File, spread.Vendor, loadMode, startDate,
                             maxBars) <= 0)
        return failed();
      CombineSpread(second);
      if (bars_.empty()) return failed();
    }
    Options.StartDate = bars_.front().Date;
    LoadedLastBars.assign(1, bars_.back());
    if (Chart->GetPeriodicity() == 'D') {
      if (Options.RequestedPeriodicity == 'W') CompressWeekly();
      if (Options.RequestedPeriodicity == 'M') CompressMonthly();
    }
    RebuildVirtualBars();
    if (Periodicity == 'I' && !TimeTemplate) return failed();
    LoadedDayTimes.clear();
    if (Periodicity == 'I') {
      std::vector<bool> seen(1440, false);
      for (int32_t i = 1; i <= RealCount; ++i)
        seen[std::size_t(std::clamp(MinutesOfDay(GetBar(i).Date), 0, 1439))] = true;
      for (int32_t m = 0; m < 1440; ++m)
        if (seen[std::size_t(m)]) LoadedDayTimes.push_back(m);
    }
  } catch (...) {
    return failed();
  }
  return true;
}

bool TBarList::ClearAndLoad(TBarLoadMode loadMode, int32_t maxBars, double startDate) {
  if (!Chart) return false;
  // A read that fails (the file away while its vendor writes it anew, cut short, unreadable)
  // leaves the chart as it was: an empty chart would lose what it showed, and the feed's bars.
  TBarListState was = TakeState();
  if (Load(loadMode, maxBars, startDate)) return true;
  Restore(std::move(was));
  return false;
}

TBarListState TBarList::State() const {
  TBarListState s;
  s.Bars = bars_;
  if (TimeTemplate) s.TimeTemplate = *TimeTemplate;
  s.RealCount = RealCount;
  s.TotalCount = TotalCount;
  s.PriceFormat = PriceFormat;
  s.IntervalMinutes = intervalMinutes_;
  s.MaxHigh = MaxHigh;
  s.MinLow = MinLow;
  s.Periodicity = Periodicity;
  s.IsTickVendor = IsTickVendor;
  s.BuiltOfDays = BuiltOfDays;
  s.Options = Options;
  s.SkippedLines = SkippedLines;
  s.LoadedLastBars = LoadedLastBars;
  s.LoadedDayTimes = LoadedDayTimes;
  return s;
}

TBarListState TBarList::TakeState() {
  // The bars move out rather than copy: a chart of a million bars is 40 MB.
  std::vector<TBar> bars = std::move(bars_);
  bars_.clear();
  std::optional<TVirBarTemplate> timeTemplate;
  if (TimeTemplate) timeTemplate = std::move(*TimeTemplate);
  TimeTemplate.reset();
  TBarListState s = State();
  s.Bars = std::move(bars);
  s.TimeTemplate = std::move(timeTemplate);
  return s;
}

void TBarList::Restore(TBarListState s) {
  bars_ = std::move(s.Bars);
  TimeTemplate.reset();
  if (s.TimeTemplate) TimeTemplate = std::make_unique<TVirBarTemplate>(std::move(*s.TimeTemplate));
  RealCount = s.RealCount;
  TotalCount = s.TotalCount;
  PriceFormat = s.PriceFormat;
  intervalMinutes_ = s.IntervalMinutes;
  MaxHigh = s.MaxHigh;
  MinLow = s.MinLow;
  Periodicity = s.Periodicity;
  IsTickVendor = s.IsTickVendor;
  BuiltOfDays = s.BuiltOfDays;
  Options = std::move(s.Options);
  SkippedLines = s.SkippedLines;
  LoadedLastBars = std::move(s.LoadedLastBars);
  LoadedDayTimes = std::move(s.LoadedDayTimes);
}

bool TBarList::Reload() {
  return ClearAndLoad(Options.LoadMode, Options.MaxBars, Options.StartDate);
}

bool TBarList::ReloadWithCount(int32_t count) {
  return ClearAndLoad(lmFirstBars, count, Options.StartDate);
}

void TBarList::ClearBars() {
  TimeTemplate.reset();
  bars_.clear();
}

void TBarList::ThrowIndexOutOfBounds(int32_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

void TBarList::RemoveBarsFrom(std::size_t first) {
  if (first < bars_.size()) bars_.erase(bars_.begin() + std::ptrdiff_t(first), bars_.end());
}

void TBarList::RemoveFirstBars(int32_t count) {
  const std::size_t n = std::min(bars_.size(), std::size_t(std::max(count, 0)));
  bars_.erase(bars_.begin(), bars_.begin() + std::ptrdiff_t(n));
  for (std::size_t i = 0; i < bars_.size(); ++i) bars_[i].Number = int32_t(i) + 1;
}

void TBarList::InsertBar(int32_t index, const TBar& bar) {
  const std::size_t at = std::min(bars_.size(), std::size_t(std::max(index, 1) - 1));
  bars_.insert(bars_.begin() + std::ptrdiff_t(at), bar);
  for (std::size_t i = at; i < bars_.size(); ++i) bars_[i].Number = int32_t(i) + 1;
}

void TBarList::CombineSpread(TBarList& second) {
  const TSpreadSpec& spread = Options.Spread;
  if (spread.Operation == '*' || spread.Operation == '/') PriceFormat = 3;
  if (bars_.empty() || second.bars_.empty()) {
    bars_.clear();
    return;
  }
  const double start = std::max(bars_.front().Date, second.bars_.front().Date);
  const double end = std::min(bars_.back().Date, second.bars_.back().Date);
  auto dropBefore = [start](std::vector<TBar>& v) {
    auto it = std::find_if(v.begin(), v.end(), [start](const TBar& b) { return b.Date >= start; });
    v.erase(v.begin(), it);
  };
  dropBefore(bars_);
  dropBefore(second.bars_);
  // Walk both lists: the earlier of two unequal dates is dropped; equal dates combine, packed
  // to the front of this list in place.
  std::size_t kept = 0;
  std::size_t i = 0, j = 0;
  while (i < bars_.size() && j < second.bars_.size() && bars_[i].Date <= end &&
         second.bars_[j].Date <= end) {
    TBar& a = bars_[i];
    const TBar& b = second.bars_[j];
    if (a.Date < b.Date) {
      ++i;
    } else if (b.Date < a.Date) {
      ++j;
    } else {
      a.Open = CombineSpreadPrice(spread.Operation, a.Open, b.Open, spread.Factor1, spread.Factor2,
                                  spread.Factor3);
      a.High = CombineSpreadPrice(spread.Operation, a.High, b.High, spread.Factor1, spread.Factor2,
                                  spread.Factor3);
      a.Low = CombineSpreadPrice(spread.Operation, a.Low, b.Low, spread.Factor1, spread.Factor2,
                                 spread.Factor3);
      a.Close = CombineSpreadPrice(spread.Operation, a.Close, b.Close, spread.Factor1,
                                   spread.Factor2, spread.Factor3);
      if (a.Low > a.High) std::swap(a.Low, a.High);
      a.Number = int32_t(kept) + 1;
      a.Volume = 0;
      a.OpenInterest = 0;
      bars_[kept++] = a;
      ++i;
      ++j;
    }
  }
  bars_.resize(kept);
}

void TBarList::CompressBy(bool (*startsNewBar)(const TBar&, const TBar&), TPeriodicity letter) {
  if (bars_.empty()) return;
  // The days of the last period, before they are folded into its bar.
  std::size_t lastStart = bars_.size() - 1;
  while (lastStart > 0 && !startsNewBar(bars_[lastStart - 1], bars_[lastStart])) --lastStart;
  LoadedLastBars.assign(bars_.begin() + std::ptrdiff_t(lastStart), bars_.end());
  // The reader's interval: a file of weeks or months asked for as such stays the file's own.
  BuiltOfDays = Periodicity == 'D';
  std::size_t current = 0;
  bars_[0].Number = 1;
  for (std::size_t k = 1; k < bars_.size(); ++k) {
    TBar& period = bars_[current];
    const TBar& bar = bars_[k];
    if (!startsNewBar(period, bar)) {
      FoldIntoPeriod(period, bar);
    } else {
      ++current;
      bars_[current] = bars_[k];
      bars_[current].Number = int32_t(current) + 1;
    }
  }
  bars_.resize(current + 1);
  Periodicity = letter;
}

void TBarList::CompressWeekly() { CompressBy(StartsNewWeek, 'W'); }
void TBarList::CompressMonthly() { CompressBy(StartsNewMonth, 'M'); }

void TBarList::RebuildVirtualBars() {
  RealCount = Count();
  RemoveVirtualBars();
  AddVirtualBars();
  TotalCount = Count();
  UpdateExtremes();
  intervalMinutes_ = MeasureBarIntervalMinutes();
}

void TBarList::RemakeVirtualBars() {
  RemoveVirtualBars();
  AddVirtualBars();
  TotalCount = Count();
  UpdateExtremes();
}

void TBarList::RemoveVirtualBars() {
  TimeTemplate.reset();
  RemoveBarsFrom(std::size_t(std::max(RealCount, 0)));
}

void TBarList::AddVirtualBars() {
  if (bars_.empty()) return;
  const int32_t n = std::min<int32_t>(kMaxFutureBars, Count());
  if (Periodicity == 'I') {
    TimeTemplate = BuildTimeTemplate();
    if (!TimeTemplate) return;
    TimeTemplate->Index = TimeTemplate->IndexAfterTime(bars_.back().Date);
  }
  bars_.reserve(bars_.size() + std::size_t(n));
  for (int32_t k = 0; k < n; ++k) bars_.push_back(MakeVirtualBar(bars_.back()));
}

TBar TBarList::MakeVirtualBar(const TBar& after) {
  TBar bar;
  bar.Number = after.Number + 1;
  bar.Date = NextBarDate(after.Date);
  bar.Open = bar.High = bar.Low = bar.Close = after.Close;
  return bar;
}

double TBarList::NextBarDate(double date) {
  switch (Periodicity) {
    case 'D': {
      return NextTradingDay(date) + (date - std::floor(date));
    }
    case 'W': {
      double d = date + 7;
      while (vx::DayOfWeek(d) != 6 && vx::DayOfWeek(d) != 7) d += 1;
      return LastTradingDayOfWeek(d);
    }
    case 'M':
    case 'Q': {
      int y, m, d;
      YearMonthDay(date, y, m, d);
      int index = y * 12 + (m - 1) + (Periodicity == 'Q' ? 3 : 1);
      return LastTradingDayOfMonth(index % 12 + 1, index / 12);
    }
    case 'A':
      return AddMonthsKeepDay(date, 12);
    case 'I':
      return NextIntradayTime(date);
    default:
      return date;
  }
}

double TBarList::NextIntradayTime(double date) {
  return TimeTemplate ? TimeTemplate->NextBarTime(date) : date;
}

std::unique_ptr<TVirBarTemplate> TBarList::BuildTimeTemplate() const {
  // The template needs two real bars to learn a second time of day.
  const int32_t count = RealCount;
  if (count < 2) return nullptr;
  TBarListHisto first, last, second, spacing;
  bool newDayFound = false;
  for (int32_t i = 2; i <= count - 1; ++i) {
    const TBar& prev = GetBar(i - 1);
    const TBar& bar = GetBar(i);
    const TBar& next = GetBar(i + 1);
    if (vx::DayOfWeek(bar.Date) != vx::DayOfWeek(prev.Date)) {
      newDayFound = true;
      first.AddSample(bar.Date);
      second.AddSample(next.Date);
      last.AddSample(prev.Date);
    } else {
      spacing.AddMinutes(GapMinutes(next.Date - bar.Date));
    }
  }
  if (!newDayFound) {
    first.AddSample(GetBar(1).Date);
    second.AddSample(GetBar(2).Date);
    last.AddSample(GetBar(count).Date);
  }
  // A step under one minute (several bars in one minute) is taken as one minute.
  const int32_t step = spacing.Empty() ? 1440 : std::max(1, spacing.GetMostFrequent());
  const int32_t lastTime = last.GetMostFrequent();
  auto tmpl = std::make_unique<TVirBarTemplate>();
  tmpl->AddMinutes(first.GetMostFrequent());
  tmpl->AddMinutes(second.GetMostFrequent());
  int32_t t = tmpl->MinutesAt(tmpl->Count() > 1 ? 1 : 0) + step;
  while (t < lastTime) {
    tmpl->AddMinutes(t);
    t += step;
    if (IsTickVendor) {
      const TTickBarOptions& tick = Options.TickBars;
      if (tick.IsBarsPerDay ? tmpl->Count() >= tick.BarsPerDay - 1 : lastTime - t < step) break;
    }
  }
  tmpl->AddMinutes(lastTime);
  return tmpl;
}

void TBarList::AppendBar(float open, float high, float low, float close, float volume,
                         float openInterest, double date) {
  const bool hadFutureBars = RealCount < Count();
  if (!hadFutureBars) {
    // No future bar to take over (a list without future bars): append a real one.
    TBar bar;
    bar.Number = Count() + 1;
    bars_.push_back(bar);
  }
  TBar& bar = bars_[std::size_t(RealCount)];
  // The future bars go on from the first one: a bar of another date (a gap in the series, a
  // time of its own) would leave them before it.
  const bool nextFutureBar = !hadFutureBars || bar.Date == date;
  bar.Open = open;
  bar.High = high;
  bar.Low = low;
  bar.Close = close;
  bar.Volume = volume;
  bar.OpenInterest = openInterest;
  bar.Date = date;
  ++RealCount;
  if (!nextFutureBar) return RemakeVirtualBars();
  bars_.push_back(MakeVirtualBar(bars_.back()));
  TotalCount = Count();
  UpdateExtremes();
}

void TBarList::UpdateExtremes() {
  MaxHigh = 0;
  MinLow = 100000000.0f;
  for (const TBar& bar : bars_) {
    if (bar.High > MaxHigh) MaxHigh = bar.High;
    if (bar.Low < MinLow) MinLow = bar.Low;
  }
}

void TBarList::GetTimeOfDayRange(int32_t& earliest, int32_t& latest) const {
  earliest = 10000;
  latest = -10;
  for (const TBar& bar : bars_) {
    const int32_t m = MinutesOfDay(bar.Date);
    earliest = std::min(earliest, m);
    latest = std::max(latest, m);
  }
}

int32_t TBarList::GetBarIntervalMinutes() const {
  return intervalMinutes_ > 0 ? intervalMinutes_ : MeasureBarIntervalMinutes();
}

int32_t TBarList::MeasureBarIntervalMinutes() const {
  if (Periodicity != 'I' || Count() < 3) return 360;
  int32_t best = 360;
  for (int32_t a = 2; a <= Count() - 1; ++a) {
    if (DayOfDate(GetBar(a).Date) != DayOfDate(GetBar(a + 1).Date)) continue;
    const int32_t d = MinutesOfDay(GetBar(a).Date) - MinutesOfDay(GetBar(a - 1).Date);
    if (d > 0 && d < 360) best = std::min(best, d);
  }
  return best;
}

}  // namespace vx
