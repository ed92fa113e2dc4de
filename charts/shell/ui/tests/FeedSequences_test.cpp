// Sequences of the shared-memory feed's bars played on two windows of one chart while the vendor
// writes the chart's data file (of days, or of its own weeks or months dated by their first or
// last day), a read catches it part-way, and the active window waits, trains and reads the file:
// both end equal, and equal to a window opened on the final file and sent the same bars in the
// same order, less those whose day, week or month the file wrote after they came. Each sequence
// comes from a seed of its own; a failure names the seed and its events, and VX_FEED_SEED=<seed>
// plays that one alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ChartWindowRules.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "core/chart/Charts.h"
#include "core/tests/ChartFixtures.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {
namespace {

using namespace wintest;
using charttest::DayBar;

std::string Yyyymmdd(double date) { return std::to_string(ToYyyymmdd(date)); }

double NextWeekday(double day) {
  do ++day;
  while (DayOfWeek(day) == 1 || DayOfWeek(day) == 7);
  return day;
}

// The data file of a sequence: days, or a vendor's own weeks or months dated by their first or
// last day.
enum class FileKind { Days, Mondays, Fridays, FirstDays, LastDays };

// The first or last day of the month Months after the one of Day.
double MonthDay(double day, int months, bool last) {
  int y, m, d;
  DecodeDate(day, y, m, d);
  const int index = y * 12 + m - 1 + months;
  y = index / 12;
  m = index % 12 + 1;
  return EncodeDate(y, m, last ? DaysInMonth(y, m) : 1);
}

// The date of the file's bar after the one of Day.
double NextBarDay(FileKind kind, double day) {
  switch (kind) {
    case FileKind::Days:
      return NextWeekday(day);
    case FileKind::Mondays:
    case FileKind::Fridays:
      return day + 7;
    case FileKind::FirstDays:
      return MonthDay(day, 1, false);
    case FileKind::LastDays:
      return MonthDay(day, 1, true);
  }
  return day;
}

// A file of its kind to 17-Apr-2020 (weeks to the Monday 13-Apr or the Friday, months to 1-Apr
// or 31-Mar), more than a year of bars: a file read short may end more than a year before the
// feed's bars. Close 100 + i.
std::vector<DayBar> FileOf(FileKind kind) {
  if (kind == FileKind::Days) return charttest::Weekdays("20190101", 339);
  const int n = kind == FileKind::Mondays || kind == FileKind::Fridays ? 70 : 20;
  double day = kind == FileKind::Mondays     ? EncodeDate(2020, 4, 13) - 7 * (n - 1)
               : kind == FileKind::Fridays   ? EncodeDate(2020, 4, 17) - 7 * (n - 1)
               : kind == FileKind::FirstDays ? MonthDay(EncodeDate(2020, 4, 1), 1 - n, false)
                                             : MonthDay(EncodeDate(2020, 3, 1), 1 - n, true);
  std::vector<DayBar> bars;
  for (int i = 0; i < n; ++i, day = NextBarDay(kind, day)) {
    const double c = 100 + i;
    bars.push_back({std::to_string(ToYyyymmdd(day)), "", c - 0.5, c + 1, c - 1, c, 1000.0 + i});
  }
  return bars;
}

// A bar of the feed, the event it came at and the file's last day then.
struct Sent {
  std::string Interval;
  TBar Bar;
  int At;
  double FileLastDay;
};

// A bar of the data file and the event that last wrote it, or took it away (then the file's
// last bar after).
struct Written {
  double Day;
  int At;
  bool Lost = false;
  double LastAfter = 0;
};

struct FeedSequences : MainWindowTest<> {
  TChartChildWindow* Open(int chartNo, char periodicity) {
    TChartChildWindow* w = OpenWindow(Daily(chartNo, periodicity));
    opened.push_back(w);
    return w;
  }
  // Closes the windows of a sequence, with nothing to save.
  void CloseAll() {
    for (TChartChildWindow* w : opened) w->Modified = false;
    opened.clear();
    for (QMdiSubWindow* s : main->MdiArea->subWindowList()) s->close();
    QApplication::processEvents();
    // Closed windows go at the next turn of an event loop; a test's loop of hundreds of sequences
    // has none.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompt.Messages.clear();
  }
  std::vector<TChartChildWindow*> opened;
  static std::vector<std::vector<double>> RealBars(TChartChildWindow& w) {
    std::vector<std::vector<double>> bars;
    const TChart* chart = w.ChartOf();
    for (int i = 1; i <= chart->GetRealBarCount(); ++i) {
      const TBar& b = chart->GetBar(i);
      bars.push_back({b.Date, b.Open, b.High, b.Low, b.Close, b.Volume});
    }
    return bars;
  }
  static void ExpectFutureBarsInOrder(TChartChildWindow& w, const char* which) {
    const TChart* chart = w.ChartOf();
    for (int i = chart->GetRealBarCount() + 1; i <= chart->GetTotalBarCount(); ++i)
      ASSERT_GT(chart->GetBar(i).Date, chart->GetBar(i - 1).Date) << which << " future bar " << i;
  }

  // Plays the sequence of one seed; its events are written to Log.
  void Play(unsigned seed, std::ostringstream& log);
};

void FeedSequences::Play(unsigned seed, std::ostringstream& log) {
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  // Half the files are of days, shown as days, weeks or months; the rest the vendor's weeks or
  // months, shown as they are.
  const int kindPick = pick(0, 7);
  const FileKind kind = kindPick < 4 ? FileKind::Days : FileKind(kindPick - 3);
  const bool ofDays = kind == FileKind::Days;
  const bool ofWeeks = kind == FileKind::Mondays || kind == FileKind::Fridays;
  const char periodicity = ofDays ? "DWM"[pick(0, 2)] : ofWeeks ? 'W' : 'M';
  static const char* const kKindNames[] = {"days", "Mondays", "Fridays", "first days", "last days"};
  log << "file of " << kKindNames[int(kind)] << ", chart " << periodicity << ";";

  // The file, to Friday 17-Apr-2020.
  std::vector<DayBar> file = FileOf(kind);
  const size_t fileBars = file.size();
  std::vector<Written> writes;
  const std::string name = "SEQ";
  charttest::WriteTxt(root.data, name, file);
  static int chartNo = 0;
  if (!chartNo) chartNo = charttest::AddChartRow(root.data, name, 'D');
  auto writeFile = [&] { charttest::WriteTxt(root.data, name, file); };

  TChartChildWindow* other = Open(chartNo, periodicity);
  TChartChildWindow* tested = Open(chartNo, periodicity);
  main->MdiArea->setActiveSubWindow(tested->SubWindow());
  ASSERT_EQ(main->ActiveChartBox(), tested->ChartBox);
  const std::string interval = tested->ChartOf()->GetIntervalCaption();

  enum class State { Free, Waiting, Training } state = State::Free;
  auto read = [&](TChartChildWindow& w) {
    // A waiting window reads when its updates resume; a training one to its cut-off.
    if (&w == tested && state == State::Waiting)
      w.DataFeed().ReloadBars();
    else
      w.DataFeed().AutoUpdateFromFile();
  };
  auto endState = [&] {
    if (state == State::Waiting) {
      tested->ToggleCrosshair();
      tested->DataFeed().BlockedUpdateTimerTick();
      log << " resume;";
    } else if (state == State::Training) {
      tested->DataFeed().SetTrainingMode(false);
      log << " training off;";
    }
    state = State::Free;
  };

  std::vector<Sent> sent;
  const int events = pick(6, 16);
  for (int at = 0; at < events; ++at) {
    const double lastDay = *FromYyyymmdd(file.back().date);
    const int event = pick(0, 99);
    if (event < 44) {
      const char* barInterval = "D";
      if (pick(0, 3) == 0) barInterval = periodicity == 'M' ? "M" : "W";
      TBar b;
      b.Date = lastDay + pick(periodicity == 'M' ? -35 : -8, periodicity == 'M' ? 45 : 16);
      // A close the feed gave before comes again often, as it does.
      b.Close = !sent.empty() && pick(0, 2) == 0 ? sent.back().Bar.Close : float(pick(100, 200));
      b.Open = float(pick(100, 200));
      b.High = std::max(b.Open, b.Close) + float(pick(0, 5));
      b.Low = std::min(b.Open, b.Close) - float(pick(0, 5));
      b.Volume = float(pick(1, 9) * 1000);
      log << " " << barInterval << " " << Yyyymmdd(b.Date) << " C " << b.Close << ";";
      sent.push_back({barInterval, b, at, lastDay});
      Sm().RouteLiveBar(name, barInterval, b);
    } else if (event < 53) {
      // The vendor's file gains days (weeks, months); each bar it writes is one of its own.
      double day = lastDay;
      const int n = pick(1, 3);
      for (int i = 0; i < n; ++i) {
        day = NextBarDay(kind, day);
        const double close = pick(100, 200);
        file.push_back({Yyyymmdd(day), "", close, close + 2, close - 2, close, 500.0 + at});
        writes.push_back({day, at});
      }
      writeFile();
      log << " file gains " << n << " to " << file.back().date << ";";
    } else if (event < 59) {
      // The vendor's file rewrites its last day (week, month).
      DayBar& last = file.back();
      const double before = last.close;
      while (last.close == before) last.close = pick(100, 200);
      last.high = std::max(last.high, last.close);
      last.low = std::min(last.low, last.close);
      writes.push_back({lastDay, at});
      writeFile();
      log << " file rewrites " << last.date << " C " << last.close << ";";
    } else if (event < 63) {
      // The vendor corrects its file: the last day (week, month) goes. The windows have read
      // the file as it was (the bar a window never saw written is none it can give way to).
      if (state != State::Free || file.size() < fileBars - 6) continue;
      for (TChartChildWindow* w : {tested, other}) w->DataFeed().AutoUpdateFromFile();
      log << " read both; file loses " << file.back().date << ";";
      file.pop_back();
      writes.push_back({lastDay, at, true, *FromYyyymmdd(file.back().date)});
      writeFile();
    } else if (event < 66) {
      // The file is away while its vendor writes it anew: a read leaves the windows as they were.
      const std::string path = root.data + "/" + name + ".txt";
      std::filesystem::rename(path, path + ".writing");
      const int which = pick(0, 2);
      if (which != 1) read(*tested);
      if (which != 0) read(*other);
      std::filesystem::rename(path + ".writing", path);
      log << " file away at a read of "
          << (which == 0   ? "tested"
              : which == 1 ? "other"
                           : "both")
          << ";";
    } else if (event < 71) {
      // The vendor's updater is caught part-way through writing the file anew: a read finds its
      // first lines, perhaps part of the next (never a whole field of it), and a window that
      // waits or trains may end that on the shorter file, before the whole file is back.
      const int lines = pick(2, int(file.size()) - 1);
      const int bytes = pick(0, 1) ? pick(1, 10) : 0;
      const std::string path = root.data + "/" + name + ".txt";
      std::ifstream in(path, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      in.close();
      size_t cut = 0;
      for (int i = 0; i < lines; ++i) cut = text.find('\n', cut) + 1;
      std::filesystem::resize_file(path, cut + bytes);
      const int which = pick(0, 2);
      if (which != 1) read(*tested);
      if (which != 0) read(*other);
      log << " file cut to " << file[lines - 1].date << (bytes ? " and part of a line" : "")
          << " at a read of "
          << (which == 0   ? "tested"
              : which == 1 ? "other"
                           : "both")
          << ";";
      if (state != State::Free && pick(0, 1)) endState();
      writeFile();
      log << " file whole;";
    } else if (event < 80) {
      const int which = pick(0, 2);
      if (which != 1) read(*tested);
      if (which != 0) read(*other);
      log << " read " << (which == 0 ? "tested" : which == 1 ? "other" : "both") << ";";
    } else if (event < 90) {
      if (state != State::Free) {
        endState();
      } else {
        tested->ToggleCrosshair();
        state = State::Waiting;
        log << " wait;";
      }
    } else {
      if (state != State::Free) {
        endState();
      } else {
        const int cutoff = std::max(2, tested->RealBarCount() - pick(0, 6));
        tested->ChartBox->IsTraining = true;  // as the command sets it before the cut-off
        tested->DataFeed().ApplyTrainingCutoff(cutoff);
        state = State::Training;
        log << " training at " << cutoff << ";";
      }
    }
  }
  endState();
  for (TChartChildWindow* w : {tested, other}) w->DataFeed().AutoUpdateFromFile();

  ASSERT_EQ(RealBars(*tested), RealBars(*other)) << "the two windows";
  // The final file, and the bars the file did not write its own of after they came (a day's
  // own day in a file of days, else its week or month; a week's or month's bar sent as such, its
  // week or month, which a day taken away writes anew), less those older than the file's last
  // day when they came, or when the windows read the file before it lost a day (a day of the
  // file's own last week or month is none of them, whichever of its days the file dates it by).
  // A read of the file caught part-way wrote nothing.
  TChartChildWindow* fresh = Open(chartNo, periodicity);
  for (const Sent& s : sent) {
    const std::string ownInFile = s.Interval == "D" && ofDays ? "D" : interval;
    auto olderThan = [&](double day) {
      return std::floor(s.Bar.Date) < day && !SameChartBar(ownInFile, s.Bar.Date, day);
    };
    const bool gone = std::any_of(writes.begin(), writes.end(), [&](const Written& w) {
      if (w.At <= s.At) return false;
      if (w.Lost)
        return olderThan(w.Day) ||
               (ownInFile != "D" && SameChartBar(ownInFile, w.Day, s.Bar.Date) &&
                SameChartBar(ownInFile, w.LastAfter, s.Bar.Date));
      return SameChartBar(ownInFile, w.Day, s.Bar.Date);
    });
    if (!gone && !olderThan(s.FileLastDay)) fresh->ApplyFeedBar(name, s.Interval, s.Bar);
  }
  ASSERT_EQ(RealBars(*tested), RealBars(*fresh)) << "the window on the final file";
  ExpectFutureBarsInOrder(*tested, "tested");
  ExpectFutureBarsInOrder(*other, "other");
}

TEST_F(FeedSequences, TwoWindowsEndAsTheFinalFileWithTheSameBars) {
  std::vector<unsigned> seeds;
  if (const char* one = std::getenv("VX_FEED_SEED")) {
    seeds.push_back(unsigned(std::strtoul(one, nullptr, 10)));
  } else {
    for (unsigned s = 1; s <= 300; ++s) seeds.push_back(s);
  }
  int failed = 0;
  for (unsigned seed : seeds) {
    std::ostringstream log;
    [&] {
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      Play(seed, log);
    }();
    if (HasFailure() && ++failed == 1)
      ADD_FAILURE() << "VX_FEED_SEED=" << seed << " plays:" << log.str();
    CloseAll();
    if (failed) break;
  }
}

}  // namespace
}  // namespace vx
