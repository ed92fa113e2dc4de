#include "charts/window/ChartWindowRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "core/chart/BarPeriods.h"
#include "core/dates/DateFormat.h"
#include "platform/fs/PathCase.h"

namespace vx {

bool TSkippedLinesMemo::AreNews(const std::string& path, const TSkippedLines& skipped) {
  if (skipped.Count() <= 0) {
    told_.erase(path);
    return false;
  }
  const auto it = told_.find(path);
  if (it != told_.end() && it->second == skipped) return false;
  told_[path] = skipped;
  return true;
}

const char* const kFileInUseMessage = "Cannot update. File is in use by another application.";

std::string ChartCaption(const TCaptionFacts& f) {
  if (f.TickBars) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " (%d %s)", f.TickNumber, f.TickBarsPerDay ? "bpd" : "min");
    return f.Title + buf;
  }
  if (f.Live) return f.Title;
  return f.Title + "-" + std::string(1, f.Periodicity);
}

int FirstOfLastBars(int realBars, int barsToShow) { return std::max(realBars - barsToShow, 1); }

bool LastBarChangeIsRed(const std::string& changeText) {
  return changeText.find('-') != std::string::npos;
}

std::vector<int> LastBarLabelLefts(const std::vector<int>& widths) {
  std::vector<int> lefts;
  int x = 3;
  for (int w : widths) {
    lefts.push_back(x);
    x += w + 10;
  }
  return lefts;
}

bool UpdatesAllowed(const TUpdateFacts& f) {
  if (!f.ActiveChartWindow) return true;
  if (f.ActiveForm == TActiveFormKind::Other) return false;
  return !(f.Crosshair || f.DrawingTool || f.ZoomTool);
}

namespace {

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const char* const kFeedIntervalForms = "D, Daily, W, Weekly, M, Monthly or a number of minutes";

}  // namespace

TBarInterval ReadBarInterval(const std::string& text) {
  using K = TBarIntervalKind;
  const std::string t = Upper(Trimmed(text));
  if (t == "D" || t == "DAILY") return {K::Daily};
  if (t == "W" || t == "WEEKLY") return {K::Weekly};
  if (t == "M" || t == "MONTHLY") return {K::Monthly};
  int minutes = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), minutes);
  if (t.empty() || error != std::errc() || end != t.data() + t.size() || minutes < 1) return {};
  return {K::Minutes, minutes};
}

namespace {

// Days, weeks and months are dates: the time of day a record may carry is no part of them.
double DayOf(double date) { return std::floor(date); }

// Two dates of one week or month, cut as a chart of weeks or months is built from its days.
bool SamePeriod(TBarIntervalKind kind, double a, double b) {
  if (DayOf(a) == DayOf(b)) return true;
  TBar first, second;
  first.Date = std::min(a, b);
  second.Date = std::max(a, b);
  return kind == TBarIntervalKind::Weekly ? !StartsNewWeek(first, second)
                                          : !StartsNewMonth(first, second);
}

// The first bars of the chart's sessions, from its times of day (in order, each once): each time
// that comes more than one step after the time before it (the day's first after the day's last,
// over midnight). A shorter gap follows a bar of its own (a close off the interval), no pause.
std::vector<int> SessionStarts(int step, const std::vector<int>& times) {
  std::vector<int> starts;
  for (size_t i = 0; i < times.size(); ++i) {
    const long long gap = i == 0 ? times.front() + 1440LL - times.back() : times[i] - times[i - 1];
    if (gap > step) starts.push_back(times[i]);
  }
  return starts;
}

// The chart's steps of a day, in order: the times of day its bars have, and every whole number of
// Step minutes from a session's first bar, on to the next session's. Counted from every time
// instead, a close off the chart's interval (a 16:00 close of bars at :30) would make steps of its
// own all day; counted from one session's first bar, a session after a pause that is no whole
// number of steps would be on other steps than its own. Where no session runs over midnight, the
// day's first session counts them back to midnight too and the last on to midnight; a session
// over midnight counts them on across it, to the next session's first bar the next day: where the
// day is no whole number of steps, the day's earliest bar after midnight is on other steps than
// the session's.
std::vector<int> DaySteps(int step, const std::vector<int>& times) {
  std::vector<int> steps;
  for (int t : times) steps.push_back((t % 1440 + 1440) % 1440);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  if (steps.empty() || step < 1) return steps;
  // Counted wide: an interval may be as long as an int holds.
  std::vector<int> counted;
  auto count = [&](long long anchor, long long from, long long to) {
    long long m = anchor - (anchor - from) / step * step;
    for (; m < to; m += step) counted.push_back(int(m % 1440));
  };
  const std::vector<int> starts = SessionStarts(step, steps);
  if (starts.empty()) {
    // Bars a step apart all round the clock: one session, counted from the day's first bar.
    count(steps.front(), 0, 1440);
  } else if (starts.front() == steps.front()) {
    for (size_t i = 0; i < starts.size(); ++i)
      count(starts[i], i == 0 ? 0 : starts[i], i + 1 < starts.size() ? starts[i + 1] : 1440);
  } else {
    for (size_t i = 0; i < starts.size(); ++i)
      count(starts[i], starts[i], i + 1 < starts.size() ? starts[i + 1] : starts.front() + 1440LL);
  }
  steps.insert(steps.end(), counted.begin(), counted.end());
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  return steps;
}

// The chart's steps around the time of day Minutes: the latest at or before it and the earliest
// after it, of the day before or after when the day has none on that side (minutes below 0 or
// from 1440 on).
std::pair<int, int> StepsAround(int minutes, int step, const std::vector<int>& times) {
  const std::vector<int> steps = DaySteps(step, times);
  if (steps.empty()) return {minutes, minutes};
  const auto after = std::upper_bound(steps.begin(), steps.end(), minutes);
  return {after == steps.begin() ? steps.back() - 1440 : *std::prev(after),
          after == steps.end() ? steps.front() + 1440 : *after};
}

bool OnChartStep(double date, int step, const std::vector<int>& times) {
  if (times.empty() || step < 1) return true;
  const std::vector<int> steps = DaySteps(step, times);
  return std::binary_search(steps.begin(), steps.end(), MinutesOfDay(date));
}

}  // namespace

namespace {

TFeedAction FeedBarActionOnBars(const TFeedFacts& f) {
  using K = TBarIntervalKind;
  const std::string key = Trimmed(f.Key);
  if (f.TwoSeries || key.empty() || Upper(f.ChartName).find(key) == std::string::npos)
    return TFeedAction::NotThisChart;
  if (f.RealBars < 1) return TFeedAction::NotThisChart;
  const TBarInterval bar = ReadBarInterval(f.BarInterval);
  const TBarInterval chart = ReadBarInterval(f.ChartInterval);
  if (bar.Kind == K::None) return TFeedAction::UnreadInterval;
  const bool dayOfPeriod =
      bar.Kind == K::Daily && (chart.Kind == K::Weekly || chart.Kind == K::Monthly);
  if (!dayOfPeriod && (chart.Kind == K::None || bar != chart)) return TFeedAction::NotThisChart;
  // The close the feed last gave is skipped only while the last bar still has it: the feed's
  // last close may have been another bar's, or a read of the file may have replaced it.
  const auto newClose = [&] {
    return f.Close == f.LastTickClose && f.Close == f.LastClose ? TFeedAction::Unchanged
                                                                : TFeedAction::SetClose;
  };
  // A bar of the week or month of the chart's last bar is that bar's newest state, whichever day
  // dates it: never a second bar of one period.
  if ((bar.Kind == K::Weekly || bar.Kind == K::Monthly) &&
      SamePeriod(bar.Kind, f.BarDate, f.LastDate))
    return newClose();
  const bool ofDays = bar.Kind != K::Minutes;
  const double barDate = ofDays ? DayOf(f.BarDate) : f.BarDate;
  const double lastDate = ofDays ? DayOf(f.LastDate) : f.LastDate;
  // A week or month of the file's own is dated by whichever of its days the vendor chooses, and
  // which of its days it holds the file does not say: every day of it goes into it, the day that
  // dates it too and in any order, but for the days the feed put into it already.
  if (dayOfPeriod && f.FileLastDate && SamePeriod(chart.Kind, f.LastDate, f.BarDate)) {
    const auto fed = std::find(f.FedDays.begin(), f.FedDays.end(), barDate);
    if (fed == f.FedDays.end()) return TFeedAction::Fold;
    if (barDate == *std::max_element(f.FedDays.begin(), f.FedDays.end())) return newClose();
    return TFeedAction::Older;
  }
  if (barDate < lastDate) return TFeedAction::Older;
  if (f.BarDate > f.LastDate + kFeedDaysAhead) return TFeedAction::TooLate;
  if (barDate == lastDate) return newClose();
  if (bar.Kind == K::Minutes && !OnChartStep(f.BarDate, bar.Minutes, f.DayTimes))
    return TFeedAction::OffStep;
  if (dayOfPeriod && SamePeriod(chart.Kind, f.LastDate, f.BarDate)) return TFeedAction::Fold;
  return TFeedAction::Append;
}

}  // namespace

TFeedAction FeedBarAction(const TFeedFacts& f) {
  const TFeedAction action = FeedBarActionOnBars(f);
  // The last bar is the live source's own: the market's bar of that period as the source has it.
  const bool sourceLast = f.SourceBars && f.RealBars <= *f.SourceBars;
  if (sourceLast && (action == TFeedAction::SetClose || action == TFeedAction::Fold ||
                     action == TFeedAction::Unchanged))
    return TFeedAction::SourceHolds;
  return action;
}

TFeedFacts WithFeedBar(TFeedFacts chart, const std::string& key, const std::string& interval,
                       const TBar& bar) {
  chart.Key = key;
  chart.BarInterval = interval;
  chart.BarDate = bar.Date;
  chart.Close = bar.Close;
  return chart;
}

std::string FeedRefusal(const TFeedFacts& f, TFeedAction action) {
  auto date = [](double d) {
    return FormatDateTime(d == std::floor(d) ? "m/d/yyyy" : "m/d/yyyy hh:mm", d);
  };
  const std::string bar = "its date " + date(f.BarDate);
  switch (action) {
    case TFeedAction::TooLate:
      return bar + " is more than a year after the chart's last bar (" + date(f.LastDate) + ")";
    case TFeedAction::UnreadInterval:
      if (Trimmed(f.BarInterval).empty())
        return "it names no interval (" + std::string(kFeedIntervalForms) + ")";
      return "its interval \"" + f.BarInterval + "\" is none of " + kFeedIntervalForms;
    case TFeedAction::OffStep: {
      const int step = ReadBarInterval(f.BarInterval).Minutes;
      const auto [before, after] = StepsAround(MinutesOfDay(f.BarDate), step, f.DayTimes);
      auto hhmm = [](int m) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", ((m % 1440) + 1440) % 1440 / 60,
                      ((m % 60) + 60) % 60);
        return std::string(text);
      };
      return bar + " falls between the chart's " + std::to_string(step) + "-minute bars (" +
             hhmm(before) + " and " + hhmm(after) + ")";
    }
    case TFeedAction::Older:
      if (f.BarDate < f.FirstDate)
        return bar + " is before the chart's first bar (" + date(f.FirstDate) + ")";
      return bar + " is before the chart's last bar (" + date(f.LastDate) +
             "); the feed adds bars after it, and a bar of its date sets its close";
    default:
      return {};
  }
}

bool SameChartBar(const std::string& chartInterval, double a, double b) {
  using K = TBarIntervalKind;
  const TBarInterval chart = ReadBarInterval(chartInterval);
  switch (chart.Kind) {
    case K::Daily:
      return DayOf(a) == DayOf(b);
    case K::Weekly:
    case K::Monthly:
      return SamePeriod(chart.Kind, a, b);
    case K::Minutes:
      return std::abs(a - b) < 0.5 / 1440;
    default:
      return a == b;
  }
}

bool SameBarValues(const TBar& a, const TBar& b) {
  return a.Date == b.Date && a.Open == b.Open && a.High == b.High && a.Low == b.Low &&
         a.Close == b.Close && a.Volume == b.Volume && a.OpenInterest == b.OpenInterest;
}

namespace {

// The answer to the feed bar of F of a chart that ended at the file's last bar FileLast.
TFeedAction ActionAtFileLast(const TFeedFacts& f, const TBar& fileLast) {
  TFeedFacts file = f;
  file.LastDate = fileLast.Date;
  if (file.FileLastDate) file.FileLastDate = fileLast.Date;
  file.FedDays.clear();
  return FeedBarAction(file);
}

}  // namespace

bool OlderThanFile(const TFeedFacts& f, const TBar& fileLast) {
  return ActionAtFileLast(f, fileLast) == TFeedAction::Older;
}

bool SurelyRefusedBeforeARead(const TKeptFeedBar& k, const TFeedFacts& f, TFeedAction action) {
  if (FeedAnswer(action)) return false;
  if ((action != TFeedAction::Older && action != TFeedAction::TooLate) || !k.FileLast) return true;
  return ActionAtFileLast(f, *k.FileLast) == action;
}

std::optional<TBar> FileBarOf(const TFeedFacts& f, const TFileEnd& file) {
  using K = TBarIntervalKind;
  const TBarInterval chart = ReadBarInterval(f.ChartInterval);
  if (!file.OwnPeriods && ReadBarInterval(f.BarInterval).Kind == K::Daily &&
      (chart.Kind == K::Weekly || chart.Kind == K::Monthly)) {
    // A day is the file's only when the file wrote that day: any other day of its week or month
    // is another bar of the vendor's.
    for (const TBar& b : file.Bars)
      if (DayOf(b.Date) == DayOf(f.BarDate)) return b;
    return std::nullopt;
  }
  if (SameChartBar(f.ChartInterval, f.BarDate, file.Last.Date)) return file.Last;
  return std::nullopt;
}

void StampFileEnd(TKeptFeedBar& k, const TFeedFacts& chart, const std::optional<TFileEnd>& file) {
  k.FileLast.reset();
  k.FileBar.reset();
  if (!file) return;
  k.FileLast = file->Last;
  k.FileBar = FileBarOf(WithFeedBar(chart, k.Symbol, k.Interval, k.Bar), *file);
}

TFeedBarRefused DropFeedBarsTheFileHolds(std::vector<TKeptFeedBar>& kept, const TFeedFacts& chart,
                                         const TFileEnd& file) {
  TFeedBarRefused told;
  std::erase_if(kept, [&](const TKeptFeedBar& k) {
    const TFeedFacts f = WithFeedBar(chart, k.Symbol, k.Interval, k.Bar);
    if (FeedBarAction(f) == TFeedAction::Older) {
      if (k.FileLast && told.Why.empty() && OlderThanFile(f, *k.FileLast))
        told = {k.Symbol, FeedRefusal(f, TFeedAction::Older)};
      return true;
    }
    if (!k.FileLast) return false;
    const std::optional<TBar> now = FileBarOf(f, file);
    if (!now) return false;
    // The file holds the bar's own bar now: as it held it when the bar came, or written since.
    return !(k.FileBar && SameBarValues(*k.FileBar, *now)) && !HeldBackByShorterFile(k, f, file);
  });
  return told;
}

bool ShorterThanWhenItCame(const TKeptFeedBar& k, const TFileEnd& file) {
  return k.FileLast && file.Last.Date < k.FileLast->Date;
}

bool HeldBackByShorterFile(const TKeptFeedBar& k, const TFeedFacts& f, const TFileEnd& file) {
  if (!ShorterThanWhenItCame(k, file)) return false;
  const std::optional<TBar> now = FileBarOf(f, file);
  return now && !(k.FileBar && SameBarValues(*k.FileBar, *now));
}

bool KeptForALaterRead(const TKeptFeedBar& k, const TFeedFacts& f, TFeedAction action,
                       const TFileEnd& file) {
  if (FeedAnswer(action)) return false;
  // On a shorter file a bar of the feed before it may end the chart at another date than on the
  // whole one (a week's bar of its own, not the close of the file's week).
  const bool shorter = ShorterThanWhenItCame(k, file);
  if (k.Applied) return action != TFeedAction::Older || shorter;
  // A bar judged now for the first time is refused as ever, unless only the file's shrinking
  // since it came refuses it.
  return (action == TFeedAction::Older || action == TFeedAction::TooLate) && shorter &&
         !SurelyRefusedBeforeARead(k, f, action);
}

bool NeedsFreeFileCheck(const std::string& vendor) {
  const std::string v = Upper(vendor);
  return v == "QLK" || v == "VXI";
}

std::string AutoUpdateFilePath(const std::string& vendor, const std::string& dir,
                               const std::string& file) {
  std::string folder = dir;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // The name as the loader finds it: an existing entry of that name in any case.
  return ResolvePathCase(folder, Upper(vendor) == "QLK" ? file + ".csv" : file);
}

int AutoUpdatePeriodMs(int frequency, int unitSeconds) {
  const long long ms = static_cast<long long>(frequency) * unitSeconds * 1000;
  return static_cast<int>(std::clamp<long long>(ms, 1000, INT_MAX));
}

TAutoUpdateRetry::TBusy TAutoUpdateRetry::FileBusy(int periodMs) {
  if (Count <= 4) {
    ++Count;
    return {periodMs > 2000, false};
  }
  Count = 0;
  return {false, true};
}

}  // namespace vx
