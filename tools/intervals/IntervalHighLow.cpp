/*
 * Groups a chart's bars into calendar weeks or months in one pass and turns each group into a row
 * of texts. Each bar gets a key number; while the key stays the same the running extremes are
 * updated, and when it changes the row is written. The key is compared only with that of the bar
 * before, so the bars have to be in date order. Rows do not record whether closes were used, so
 * IntervalGrid needs the same flag as BuildIntervalRows.
 */
#include "tools/intervals/IntervalHighLow.h"

#include <algorithm>
#include <cmath>

#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

// The day number of the Sunday that starts the date's week.
long long WeekKey(double date) {
  const long long day = static_cast<long long>(std::floor(date));
  // Sunday counts as 1, so it takes off nothing and Saturday takes off 6. Wednesday 1 April 2020
  // is 4 and goes back 3 days to Sunday 29 March.
  return day - (DayOfWeek(static_cast<double>(day)) - 1);
}

// Counts months across years: January 2019 is 24228 and January 2020 is 24240, so the two never
// share a key.
long long MonthKey(double date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return static_cast<long long>(y) * 12 + (m - 1);
}

}  // namespace

const std::array<const char*, 8>& IntervalCaptions(bool useCloses) {
  static const std::array<const char*, 8> kOpen = {"Open Date", "Open", "High Date",  "High",
                                                   "Low Date",  "Low",  "Close Date", "Close"};
  static const std::array<const char*, 8> kCloses = {"First Date", "First", "High Date", "High",
                                                     "Low Date",   "Low",   "Last Date", "Last"};
  return useCloses ? kCloses : kOpen;
}

std::vector<TIntervalRow> BuildIntervalRows(const TChart& chart, int firstBar, int lastBar,
                                            TIntervalKind kind, bool useCloses) {
  std::vector<TIntervalRow> rows;
  if (!chart.BarList) return rows;
  firstBar = std::max(firstBar, 1);
  // A range of future bars alone ends up with its last bar before its first, and the result is
  // empty.
  lastBar = std::min(lastBar, chart.GetRealBarCount());

  struct Running {
    int Start = 0, HighBar = 0, LowBar = 0, Last = 0;
    float StartValue = 0, High = 0, Low = 0;
  } run;
  bool running = false;
  long long key = 0;

  auto flush = [&] {
    TIntervalRow r;
    r.StartDate = chart.GetBarLongDateText(run.Start);
    r.Start = chart.FormatPrice(false, false, run.StartValue);
    r.HighDate = chart.GetBarLongDateText(run.HighBar);
    r.High = chart.FormatPrice(false, false, run.High);
    r.LowDate = chart.GetBarLongDateText(run.LowBar);
    r.Low = chart.FormatPrice(false, false, run.Low);
    r.LastDate = chart.GetBarLongDateText(run.Last);
    r.Last = chart.FormatPrice(false, false, chart.GetClose(run.Last));
    rows.push_back(std::move(r));
  };

  for (int n = firstBar; n <= lastBar; ++n) {
    const TBar& bar = chart.GetBar(n);
    const long long k = kind == TIntervalKind::Weekly ? WeekKey(bar.Date) : MonthKey(bar.Date);
    const float high = useCloses ? bar.Close : bar.High;
    const float low = useCloses ? bar.Close : bar.Low;
    if (!running || k != key) {
      if (running) flush();
      running = true;
      key = k;
      run.Start = run.HighBar = run.LowBar = n;
      run.StartValue = useCloses ? bar.Close : bar.Open;
      run.High = high;
      run.Low = low;
    } else {
      // The two tests are independent because one bar can set both a new low and a new high.
      if (low < run.Low) {
        run.Low = low;
        run.LowBar = n;
      }
      if (high > run.High) {
        run.High = high;
        run.HighBar = n;
      }
    }
    run.Last = n;
  }
  // The last interval has no later bar to close it.
  if (running) flush();
  return rows;
}

TGridRows IntervalGrid(const std::vector<TIntervalRow>& rows, bool useCloses) {
  TGridRows grid;
  const auto& captions = IntervalCaptions(useCloses);
  grid.emplace_back(captions.begin(), captions.end());
  for (const TIntervalRow& r : rows)
    grid.push_back({r.StartDate, r.Start, r.HighDate, r.High, r.LowDate, r.Low, r.LastDate, r.Last});
  return grid;
}

}  // namespace vx
