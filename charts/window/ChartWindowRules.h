// The rules of a chart window that need no window: its caption, the bars it shows first, the
// last-bar panel's colours and places, when updates may run, what a bar of the shared-memory feed
// does to the chart, and the retries of an auto update that finds its data file in use.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/chart/Bars.h"
#include "marketdata/leftout/SkippedLines.h"
#include "platform/prices/ChartPriceRange.h"

namespace vx {

// ---- Caption ----

struct TCaptionFacts {
  std::string Title;  // the price pane's chart title (a spread's built title)
  bool TickBars = false;  // the day-session flag of a tick-bar chart
  bool TickBarsPerDay = false;
  int TickNumber = 0;  // bars per day or minutes per bar
  bool Live = false;
  char Periodicity = 'D';
};
// "S&P 500-D"; "ES (10 bpd)", "ES (5 min)" for tick bars; the title alone for a live chart.
std::string ChartCaption(const TCaptionFacts& facts);

// ---- First view ----

// The first bar shown when a chart opens on its last bars: k bars to show of n real bars gives
// the range max(n - k, 1) .. n (k + 1 bars when n > k).
int FirstOfLastBars(int realBars, int barsToShow);
constexpr int kDefaultBarsToShow = 263;

// ---- Lines of the data file that were no bars ----

// What the user was told of the lines loads left out, for the windows of one main window: a
// file's damaged lines are told once a session, and again when they change (a new damaged line,
// or a mended file damaged anew).
class TSkippedLinesMemo {
 public:
  // Whether the lines a load of the file at `path` left out are news to the user (then they are
  // remembered as told). A load that left nothing out forgets the file.
  bool AreNews(const std::string& path, const TSkippedLines& skipped);

 private:
  std::map<std::string, TSkippedLines> told_;
};

// ---- Last-bar panel ----

// The change and close texts are red exactly when the change text holds a minus sign.
bool LastBarChangeIsRed(const std::string& changeText);
// Left edges of the panel's labels from their widths: the first at 3, each next 10 right of the
// previous label's right edge.
std::vector<int> LastBarLabelLefts(const std::vector<int>& widths);

// ---- Updates ----

// The kind of window that is the application's active form.
enum class TActiveFormKind { MainWindow, ChartWindow, AlertSetup, Other };

struct TUpdateFacts {
  bool ActiveChartWindow = false;  // this is the main window's active chart window
  TActiveFormKind ActiveForm = TActiveFormKind::MainWindow;
  bool Crosshair = false;
  bool DrawingTool = false;
  bool ZoomTool = false;
};
// Whether a chart window may change its data now; a blocked update waits and retries.
bool UpdatesAllowed(const TUpdateFacts& facts);

// ---- Shared-memory feed ----

// The interval of a feed record or of a chart, read from its text: "D" or "Daily", "W" or
// "Weekly", "M" or "Monthly" (in any case), or a whole number of minutes ("5"); blanks around
// ignored. Any other text is no interval.
enum class TBarIntervalKind { None, Minutes, Daily, Weekly, Monthly };
struct TBarInterval {
  TBarIntervalKind Kind = TBarIntervalKind::None;
  int Minutes = 0;  // of Minutes
  bool operator==(const TBarInterval&) const = default;
};
TBarInterval ReadBarInterval(const std::string& text);

enum class TFeedAction {
  NotThisChart,    // answer false: another chart's key, or a bar of another interval
  Older,           // answer false: older than the last bar (before the first one included)
  TooLate,         // answer false: more than a year after the last bar
  UnreadInterval,  // answer false: the record names no interval a chart has
  OffStep,         // answer false: a minute bar at a time that is none of the chart's steps
  Append,          // a new bar after the last one; answer true
  Fold,            // a day taken into the last bar, of its week or month; answer true
  SetClose,        // a new close of the last bar; answer true
  Unchanged,       // the close the last bar has from the last feed update; answer true
  SourceHolds,     // a live chart's source has its own bar of the bar's period; answer true
};
struct TFeedFacts {
  std::string ChartName;  // compared in upper case
  std::string Key;        // the feed bar's chart key; blanks around ignored
  int RealBars = 0;
  double LastDate = 0;  // date of the last real bar
  double BarDate = 0;
  float Close = 0;
  float LastTickClose = -1;
  double FirstDate = 0;         // date of the first real bar
  std::string ChartInterval{};  // the chart's interval caption ("D", "W", "5", "Daily")
  std::string BarInterval{};    // the record's interval
  float LastClose = 0;          // the close of the last real bar
  // Of an intraday chart: the times of day of its bars (minutes after midnight), as its file
  // gives them; none on other charts.
  std::vector<int> DayTimes{};
  // The chart combines two series (a spread, a ratio, a product): its name is its first
  // series', whose bar is none of its own.
  bool TwoSeries = false;
  // Of a chart of weeks or months its data file writes itself (rather than days the chart builds
  // them of): the date the file gives its last bar. A vendor dates a week or month by whichever
  // of its days it chooses (the first, the last, a Friday), so while the last bar has that date
  // it names the bar's period, not the latest day the bar holds; a date the feed gave it since is.
  std::optional<double> FileLastDate{};
  // Of a live chart: how many of its real bars, from the first, are its source's records (the
  // rest are the feed's).
  std::optional<int> SourceBars{};
  // The days the feed put into the last bar since it stood as its file gives it, in the order
  // they came (of a chart of weeks or months its file writes itself, the only days the bar is
  // known to hold).
  std::vector<double> FedDays{};
};
// A feed bar may come after a gap, but no more than this many days after the last bar: a bar
// dated far ahead would stand for good at the end of the chart, and every real bar after it would
// be older.
inline constexpr double kFeedDaysAhead = kMostDaysAhead;
// An empty key matches no chart (it would be contained in every name), and no bar goes to a chart
// of two series, whatever its name holds. A bar goes to the charts
// of its own interval; a daily bar to a chart of weeks or months goes into the bar of its week or
// month (Fold), or starts the next one (Append); a chart of any other interval leaves it. On
// charts of days, weeks and months bars are compared by their day (a record's time of day aside),
// and a week's or month's bar of the last bar's period sets that bar's close. On an intraday
// chart a bar goes only at one of its steps: one of its times of day, or a whole number of the
// chart's minutes from the first bar of its session (a bar between them would leave the chart a
// chart of other minutes), each session on its own steps to the next one's first bar; a session
// over midnight runs on its steps across midnight. A day
// inside the last week or month of a file that writes its weeks or months itself goes into it,
// whichever of its days the file dates it by and in whatever order the days come: a day the feed
// put into it already is its newest state when it is the latest of them (it sets the close, as on
// a chart of days), else older than the last bar. A live chart's bars are its source's records: a
// bar stands after them until the source's own bar of its period comes, and never changes one of
// theirs (SourceHolds where a chart of a file would set its close or take a day into it).
TFeedAction FeedBarAction(const TFeedFacts& facts);
// The facts of a chart (Chart: of no bar yet) with the feed bar of Key and Interval.
TFeedFacts WithFeedBar(TFeedFacts chart, const std::string& key, const std::string& interval,
                       const TBar& bar);
inline bool FeedAnswer(TFeedAction a) {
  return a != TFeedAction::NotThisChart && a != TFeedAction::Older && a != TFeedAction::TooLate &&
         a != TFeedAction::UnreadInterval && a != TFeedAction::OffStep;
}
// The actions that change the chart.
inline bool IsFeedChange(TFeedAction a) {
  return a == TFeedAction::Append || a == TFeedAction::Fold || a == TFeedAction::SetClose;
}
// Why the chart does not take the bar (Older, TooLate: naming its date and the chart's;
// UnreadInterval: naming the record's interval as written; OffStep: its time, the chart's
// minutes and its steps on either side); empty for the other actions.
std::string FeedRefusal(const TFeedFacts& facts, TFeedAction action);
// A feed bar a chart window refused: why (FeedRefusal's text; empty when the window did not
// refuse it) and its kind (the action).
struct TFeedRefusal {
  std::string Why;
  TFeedAction Kind = TFeedAction::NotThisChart;
};
// The kinds of refusal a chart window has told in a message box. The first of each kind is told
// in one; the later ones are told without a box, so a feed that keeps sending such bars does not
// bury the trader under boxes, while another kind, or another window's, still shows one.
class TFeedRefusalKinds {
 public:
  // Whether a refusal of Kind is the window's first one told (from now on it is not).
  bool FirstTold(TFeedAction kind) { return told_.insert(kind).second; }

 private:
  std::set<TFeedAction> told_;
};

// The end of a chart's data file: its last bar as the chart is built from it, and the file's own
// bars that make that bar (the days of a last week or month built of days; else the last bar).
struct TFileEnd {
  TBar Last;
  std::vector<TBar> Bars;
  // The file writes the chart's weeks or months itself (dated by whichever day its vendor
  // chooses), rather than the days the chart builds them of.
  bool OwnPeriods = false;
};
// The file's own bar of the feed bar of F: of its day for a day's bar on a chart of weeks or
// months built of the file's days, else of its bar of the chart (a day's week or month where the
// file writes weeks or months). None when the file's end holds none.
std::optional<TBar> FileBarOf(const TFeedFacts& f, const TFileEnd& file);

// A bar of the feed a chart took: applied, or waiting until the chart's updates resume. Its data
// file does not hold it, so each read of the file is followed by the bars kept.
struct TKeptFeedBar {
  std::string Symbol, Interval;
  TBar Bar;
  bool Applied = false;
  // The data file's last bar as the chart is built from it when the bar came; none when the
  // chart has no file to look at (then the file's bars are judged by their dates alone).
  std::optional<TBar> FileLast{};
  // The file's own bar of this bar's day (or week, month, minute) when it came; none when the
  // file did not hold it.
  std::optional<TBar> FileBar{};
  // The last read of the file held it back (HeldBackByShorterFile): it is not on the chart.
  bool HeldBack = false;
};
// Stamps K, a bar for the chart of facts Chart (of no bar yet), with its file's end as it is now.
void StampFileEnd(TKeptFeedBar& k, const TFeedFacts& chart, const std::optional<TFileEnd>& file);
// The same date, prices, volume and open interest.
bool SameBarValues(const TBar& a, const TBar& b);
// Whether two dates fall in one bar of a chart of that interval: one day, week or month, or one
// minute's bar of an intraday chart.
bool SameChartBar(const std::string& chartInterval, double a, double b);
// Whether the feed bar of F is older than the data file's last bar FileLast: refused whatever
// the chart's own bars of the feed become.
bool OlderThanFile(const TFeedFacts& f, const TBar& fileLast);
// Whether a chart whose next read of its data file is still to come surely refuses the bar K
// (F: its facts with the bar now, Action: its answer now). A chart that waits for that read may
// show bars of the feed the file's own will replace, or a read of the file caught part-way: a
// bar older than its last bar, or more than a year after it, is surely refused only when the
// file's last bar when the bar came (K's FileLast) refuses it too.
bool SurelyRefusedBeforeARead(const TKeptFeedBar& k, const TFeedFacts& f, TFeedAction action);
struct TFeedBarRefused {
  std::string Symbol, Why;  // Why empty: none
};
// After the chart's file was read again (Chart: its facts, of no bar yet; File: its end): the
// bars the file now holds go. A bar older than its last bar would change what it holds (named in
// the answer when the file held a later bar already when it came, as the bar would have been
// refused then). A bar the file holds its own bar of (its day, or in a file of weeks or months
// its week or month; a week's or month's bar sent as such, its week or month) stays to set its
// close again, as on a chart never read again, only while the file holds that bar as it did
// when the bar came: a bar the vendor wrote since stands. A day the file does not hold stays,
// and goes into the file's week or month as it did when it came. A bar held back by a shorter
// file stays. The rest stay in their order. The answer: the first bar named and why.
TFeedBarRefused DropFeedBarsTheFileHolds(std::vector<TKeptFeedBar>& kept, const TFeedFacts& chart,
                                         const TFileEnd& file);
// Whether the data file as read now (File: its end) ends before its last bar when K came: the
// file is shorter than it was, caught part-way through its vendor's rewrite, or cut back.
bool ShorterThanWhenItCame(const TKeptFeedBar& k, const TFileEnd& file);
// Whether the data file as read now (File: its end) is shorter than when K came and holds K's
// own bar otherwise than then: a shorter file wrote no bar anew. K neither gives way to that
// bar nor goes on it; it waits, kept, for a read of the file as it was, or of its bar written
// anew.
bool HeldBackByShorterFile(const TKeptFeedBar& k, const TFeedFacts& f, const TFileEnd& file);
// Whether a kept bar K, which the chart as read now (File: the end of the file read) refuses
// (F: its facts with the bar, Action: the refusal), stays kept, not shown, to go on at a later
// read that can take it: a read may find the file shorter, and the next one whole. A bar taken
// before goes when it is older than the chart's last bar (a bar of the feed before it) while the
// file is not shorter. A bar that waited and never went on stays only when the file is shorter
// and the file when it came did not refuse it too: any other refusal is the bar's own, told as
// it would have been then.
bool KeptForALaterRead(const TKeptFeedBar& k, const TFeedFacts& f, TFeedAction action,
                       const TFileEnd& file);

// ---- Auto update from the data file ----

// Data files that another program may hold while writing: "QLK" and "VXI" (any case).
bool NeedsFreeFileCheck(const std::string& vendor);
// The data file of a chart row: the folder and the file joined with '/', "QLK" adding ".csv",
// matched to an existing file without regard to case (as the loader opens it).
std::string AutoUpdateFilePath(const std::string& vendor, const std::string& dir,
                               const std::string& file);

// The auto-update timer's period: frequency x unit seconds x 1000 ms, at least one second (the
// options allow no less) and at most what the timer takes, whatever a damaged file holds.
int AutoUpdatePeriodMs(int frequency, int unitSeconds);

// Failed tries in a row to open a data file held by another program.
class TAutoUpdateRetry {
 public:
  struct TBusy {
    bool StartRetryTimer = false;  // a quiet retry one second later
    bool Report = false;           // "Cannot update. File is in use by another application."
  };
  void FileFree() { Count = 0; }
  // Up to five quiet retries (a timer only when the period is above two seconds; otherwise the
  // next regular tick retries); the sixth failure in a row reports and counting starts again.
  TBusy FileBusy(int periodMs);
  int Count = 0;
};
extern const char* const kFileInUseMessage;

// The font colours of the auto-update button.
enum class TAutoUpdateLight { Off, On, Reloading, Failed };

}  // namespace vx
