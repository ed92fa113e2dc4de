// Refusals of the shared-memory feed's bars as the main window tells them, with vxsharebar sending
// its notices over the real socket: a message box that stands while the feed goes on (its program
// hangs up, later bars come), and a key that more than one chart's name holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLocalSocket>
#include <QMdiArea>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/live/ui/BarUpdateListener.h"
#include "charts/shell/ui/MainLive.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/ChartFixtures.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

using namespace wintest;

// Runs events until Done (false only past the event ceiling).
bool Pump(const std::function<bool()>& done) {
  return WaitUntil(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

// vxsharebar started with Args (a record of this test program's own, past those other test
// programs use, comes first); the caller waits for it. It finds the main window's socket as the
// main window made it, by the environment both have.
std::unique_ptr<QProcess> StartFeedProgram(const QStringList& args) {
  auto p = std::make_unique<QProcess>();
  p->start(QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin/vxsharebar",
           QStringList{QString::number(1020 + ::getpid() % 4)} + args);
  return p;
}

// vxsharebar run with Args to its end, the main window answering it meanwhile; its exit status.
int RunFeedProgram(const QStringList& args) {
  const std::unique_ptr<QProcess> p = StartFeedProgram(args);
  if (!p->waitForStarted(kEventCeilingMs)) return -1;
  if (!Pump([&] { return p->state() == QProcess::NotRunning; })) return -1;
  return p->exitCode();
}

// The message box as the program shows it: it stands, running an event loop of its own, until
// the user closes it (here: until Dismiss holds, looked at as the loop runs).
class TStandingBoxPrompt : public TScriptedPrompt {
 public:
  std::function<bool()> Dismiss;
  int Standing = 0;  // boxes standing now
  void MessageBox(const std::string& text) override {
    TScriptedPrompt::MessageBox(text);
    ++Standing;
    QEventLoop loop;
    QTimer look;
    const auto ceiling = std::chrono::steady_clock::now() + kEventCeiling;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (!Dismiss || Dismiss() || std::chrono::steady_clock::now() > ceiling) loop.quit();
    });
    look.start(5);
    loop.exec();
    --Standing;
  }
};

struct FeedRefusals : MainWindowTest<> {
  // The notices' socket in a folder of the test's own: other programs' main windows listen on
  // the user's.
  TempDir runtime;
  TScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.Path().c_str()};
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(Pump([&] { return main->StartupDone(); }));
    ASSERT_TRUE(main->Live().BarUpdateListener()->Listening());
  }
  // A chart of two series, named after the first.
  TChartChildWindow* OpenTwoSeries(int first, int second, const std::string& secondName,
                                   char operation) {
    TChartChildWindow::TOpenRequest r = Daily(first);
    const TChartRec rec = TChartRec::CreateByKey(second);
    r.Spread = {.IsSpread = true,
                .Dir = rec.Dir,
                .File = rec.File,
                .ChartName = secondName,
                .Vendor = rec.Vendor,
                .Operation = operation,
                .Factor2 = 1};
    return OpenWindow(r);
  }
  // Every notice's socket is gone: the feed programs that sent them hung up.
  bool NoticeSocketsGone() const {
    return main->Live().BarUpdateListener()->findChildren<QLocalSocket*>().isEmpty();
  }
  std::string Line() const { return main->FeedRefusalLabel->text().toStdString(); }
};

std::vector<double> Ohlcv(const TBar& b) {
  return {b.Date, b.Open, b.High, b.Low, b.Close, b.Volume};
}

}  // namespace

// Six windows open, the intraday one in front, as a trader keeps them. A refusal's box stands,
// running its own loop, while the feed program that sent the refused bar hangs up and its socket
// goes; while the second box stands another feed program sends a later bar. The program goes on:
// each refusal is told once, and the later bar goes on its charts once the box is closed, after
// the refusal the trader is reading.
TEST_F(FeedRefusals, ABoxStandsWhileItsFeedProgramHangsUpAndALaterBarComes) {
  TStandingBoxPrompt boxes;
  // A year of weekdays to Friday 17-Apr-2020, another daily chart 4000 higher, and five-minute
  // bars of ES, 9:35 to 15:55 on three days to Friday 15-Mar-2024.
  const std::vector<charttest::DayBar> year = charttest::Weekdays("20190422", 260);
  ASSERT_EQ(year.back().date, "20200417");
  std::vector<charttest::DayBar> higher = year;
  for (charttest::DayBar& b : higher)
    for (double* p : {&b.open, &b.high, &b.low, &b.close}) *p += 4000;
  std::vector<charttest::DayBar> minutes;
  for (const char* day : {"20240313", "20240314", "20240315"})
    for (int t = 9 * 60 + 35; t <= 15 * 60 + 55; t += 5) {
      char hhmm[8];
      std::snprintf(hhmm, sizeof hhmm, "%02d%02d", t / 60, t % 60);
      minutes.push_back({day, hhmm, 5060, 5062, 5058, 5061, 100});
    }
  const int spx = root.AddBars("S&P 500", year), k4000 = root.AddBars("K4000", higher);
  charttest::WriteTxt(root.data, "ES5", minutes);
  const int esNo = charttest::AddChartRow(root.data, "ES5", 'I');
  TChartRec es5 = TChartRec::CreateByKey(esNo);
  es5.Interval = "5";
  es5.Update();

  ASSERT_TRUE(Sm().OpenChartNumber(spx, 0));
  TChartChildWindow* daily = Chart();
  TChartChildWindow* weekly = OpenWindow(Daily(spx, 'W'));
  TChartChildWindow* monthly = OpenWindow(Daily(spx, 'M'));
  TChartChildWindow* spread = OpenTwoSeries(spx, k4000, "K4000", '-');
  TChartChildWindow* ratio = OpenTwoSeries(spx, spx, "S&P 500", '/');
  ASSERT_TRUE(Sm().OpenChartNumber(esNo, 0));
  TChartChildWindow* es = Chart();
  ASSERT_EQ(main->MdiArea->subWindowList().size(), 6);
  ASSERT_EQ(main->ActiveChartBox(), es->ChartBox);
  std::vector<std::vector<double>> before;
  for (TChartChildWindow* w : {daily, weekly, monthly, spread, ratio, es})
    before.push_back(Ohlcv(w->ChartOf()->GetLastRealBar()));
  const int days = daily->RealBarCount(), weeks = weekly->RealBarCount(),
            months = monthly->RealBarCount();

  // The later bar's feed program, started while the second box stands, and the daily chart's
  // bars each time the box looked.
  std::unique_ptr<QProcess> later;
  std::vector<int> daysWhileTheBoxStood;
  boxes.Dismiss = [&] {
    if (boxes.Messages.size() < 2) return NoticeSocketsGone();
    daysWhileTheBoxStood.push_back(daily->RealBarCount());
    if (!later)
      later = StartFeedProgram(
          {"S&P 500", "D", "S&P 500", "20200420", "0000", "2850", "2950", "2700", "2900", "1000"});
    return later->state() == QProcess::NotRunning && NoticeSocketsGone();
  };

  const std::string es932 =
      "The bar feed's bar for \"ES5\" was not added to its chart: its date 3/18/2024 09:32 falls "
      "between the chart's 5-minute bars (09:30 and 09:35).";
  ASSERT_EQ(RunFeedProgram(
                {"ES5", "5", "ES5", "20240318", "0932", "5060", "5062", "5059", "5061", "100"}),
            0);
  ASSERT_TRUE(Pump([&] { return boxes.Messages.size() == 1 && boxes.Standing == 0; }));
  EXPECT_EQ(boxes.Messages[0].Text, es932);
  ASSERT_TRUE(NoticeSocketsGone());

  ASSERT_EQ(RunFeedProgram(
                {"ES5", "5", "ES5", "20240318", "0947", "5060", "5062", "5059", "5061", "100"}),
            0);
  ASSERT_TRUE(Pump([&] { return !Line().empty(); }));
  EXPECT_EQ(Line(),
            "1 feed bar refused since the last message box: The bar feed's bar for \"ES5\" was not "
            "added to its chart: its date 3/18/2024 09:47 falls between the chart's 5-minute bars "
            "(09:45 and 09:50).");

  ASSERT_EQ(RunFeedProgram({"S&P 500", "D", "S&P 500", "20200102", "0000", "3200", "3260", "3190",
                            "3250", "1000"}),
            0);
  ASSERT_TRUE(Pump([&] { return daily->RealBarCount() == days + 1; }));
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->exitCode(), 0);
  // The daily chart and the weeks and months made of it refuse it alike: one box says so.
  ASSERT_EQ(boxes.Messages.size(), 2u);
  EXPECT_EQ(boxes.Messages[1].Text,
            "The bar feed's bar for \"S&P 500\" was not added to its chart: its date 1/2/2020 is "
            "before the chart's last bar (4/17/2020); the feed adds bars after it, and a bar of "
            "its date sets its close.");
  EXPECT_EQ(Line(), "");
  ASSERT_FALSE(daysWhileTheBoxStood.empty());
  EXPECT_EQ(daysWhileTheBoxStood.back(), days) << "the later bar went on while the box stood";

  // The later Monday: a day of the daily chart, a new week, a day of April's month.
  const double monday = EncodeDate(2020, 4, 20);
  EXPECT_EQ(Ohlcv(daily->ChartOf()->GetLastRealBar()),
            (std::vector<double>{monday, 2850, 2950, 2700, 2900, 1000}));
  ASSERT_EQ(weekly->RealBarCount(), weeks + 1);
  EXPECT_EQ(Ohlcv(weekly->ChartOf()->GetLastRealBar()),
            (std::vector<double>{monday, 2850, 2950, 2700, 2900, 1000}));
  ASSERT_EQ(monthly->RealBarCount(), months);
  const std::vector<double> april = Ohlcv(monthly->ChartOf()->GetLastRealBar());
  EXPECT_EQ(april[2], 2950);
  EXPECT_EQ(april[3], before[2][3]) << "April's low stands";
  EXPECT_EQ(april[4], 2900);
  EXPECT_EQ(Ohlcv(spread->ChartOf()->GetLastRealBar()), before[3]);
  EXPECT_EQ(Ohlcv(ratio->ChartOf()->GetLastRealBar()), before[4]);
  EXPECT_EQ(Ohlcv(es->ChartOf()->GetLastRealBar()), before[5]);

  // The feed goes on after the boxes.
  ASSERT_EQ(RunFeedProgram({"S&P 500", "D", "S&P 500", "20200421", "0000", "2900", "2930", "2800",
                            "2810", "1000"}),
            0);
  ASSERT_TRUE(Pump([&] { return daily->RealBarCount() == days + 2; }));
  EXPECT_EQ(boxes.Messages.size(), 2u);
  for (TChartChildWindow* w : {daily, weekly, monthly, spread, ratio, es}) w->Modified = false;
}

// The feed program writes one record again and again while a refusal's box stands: 2-Jan (refused,
// the box), then 20-Apr, then 21-Apr. Each bar the record held when its notice came goes on once
// the box is closed, in the order they came: 20-Apr stands.
TEST_F(FeedRefusals, ARecordWrittenAgainWhileABoxStandsKeepsEachBarItHeld) {
  TStandingBoxPrompt boxes;
  const std::vector<charttest::DayBar> year = charttest::Weekdays("20190422", 260);
  ASSERT_EQ(year.back().date, "20200417");
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddBars("S&P 500", year), 0));
  TChartChildWindow* daily = Chart();
  const int days = daily->RealBarCount();
  const TBarUpdateListener& listener = *main->Live().BarUpdateListener();
  auto bar = [](const char* date, const char* o, const char* h, const char* l, const char* c) {
    return QStringList{"S&P 500", "D", "S&P 500", date, "0000", o, h, l, c, "1000"};
  };
  // Each write once the one before was read, while the box stands.
  std::vector<QStringList> writes{bar("20200420", "2850", "2900", "2800", "2860"),
                                  bar("20200421", "2860", "2870", "2700", "2750")};
  std::unique_ptr<QProcess> writing;
  size_t written = 0;
  std::vector<int> daysWhileTheBoxStood;
  boxes.Dismiss = [&] {
    daysWhileTheBoxStood.push_back(daily->RealBarCount());
    if (writing && (writing->state() != QProcess::NotRunning || listener.Waiting() < written))
      return false;
    if (written == writes.size()) return NoticeSocketsGone();
    writing = StartFeedProgram(writes[written++]);
    return false;
  };
  ASSERT_EQ(RunFeedProgram(bar("20200102", "3200", "3260", "3190", "3250")), 0);
  ASSERT_TRUE(Pump([&] { return boxes.Messages.size() == 1 && boxes.Standing == 0; }));
  EXPECT_EQ(written, writes.size());
  ASSERT_NE(writing, nullptr);
  EXPECT_EQ(writing->exitCode(), 0);
  ASSERT_FALSE(daysWhileTheBoxStood.empty());
  EXPECT_EQ(daysWhileTheBoxStood.back(), days) << "the bars went on while the box stood";
  ASSERT_TRUE(Pump([&] { return daily->RealBarCount() == days + 2; }));
  EXPECT_EQ(Ohlcv(daily->ChartOf()->GetBar(days + 1)),
            (std::vector<double>{EncodeDate(2020, 4, 20), 2850, 2900, 2800, 2860, 1000}));
  EXPECT_EQ(Ohlcv(daily->ChartOf()->GetBar(days + 2)),
            (std::vector<double>{EncodeDate(2020, 4, 21), 2860, 2870, 2700, 2750, 1000}));
  EXPECT_EQ(boxes.Messages.size(), 1u);
  EXPECT_EQ(Line(), "");
  daily->Modified = false;
}

// A key that the names of two charts hold: each chart takes the bar or refuses it by its own
// bars, and every chart that refuses it says so, whatever the other did with it: each window's
// first refusal of a kind in a message box, the later ones on the status bar's line; charts that
// refuse it alike in one message.
TEST_F(FeedRefusals, EveryChartOfTheKeyThatRefusesABarSaysSo) {
  // Weekdays to Friday 17-Apr-2020, and to Friday 24-Apr-2020.
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddBars("SPM", charttest::Weekdays("20190422", 260)), 0));
  TChartChildWindow* april17 = Chart();
  ASSERT_TRUE(
      Sm().OpenChartNumber(root.AddBars("SPM Daily", charttest::Weekdays("20190429", 260)), 0));
  TChartChildWindow* april24 = Chart();
  ASSERT_NE(april17, april24);
  const int bars17 = april17->RealBarCount(), bars24 = april24->RealBarCount();
  const std::string refused = "The bar feed's bar for \"SPM\" was not added to its chart: ";
  const struct {
    const char *Name, *Interval, *Date;
    int Taken17, Taken24;            // the bars each chart took so far
    std::vector<std::string> Boxes;  // the message boxes it shows, in order
    std::string Line;                // the status bar's line after it
  } cases[] = {
      {"a day one chart takes and the other holds a later one",
       "D",
       "20200420",
       1,
       0,
       {refused + "its date 4/20/2020 is before the chart's last bar (4/24/2020); the feed adds "
                  "bars after it, and a bar of its date sets its close."},
       ""},
      {"a day before the last of both: each says so by its own last bar",
       "D",
       "20200102",
       1,
       0,
       {refused + "its date 1/2/2020 is before the chart's last bar (4/20/2020); the feed adds "
                  "bars after it, and a bar of its date sets its close."},
       "1 feed bar refused since the last message box: " + refused +
           "its date 1/2/2020 is before the chart's last bar (4/24/2020); the feed adds bars "
           "after it, and a bar of its date sets its close."},
      {"an interval of no form: both refuse it alike, and one box says so",
       "5X",
       "20200427",
       1,
       0,
       {refused + "its interval \"5X\" is none of D, Daily, W, Weekly, M, Monthly or a number of "
                  "minutes."},
       ""},
      {"a day more than a year after both: each says so by its own last bar",
       "D",
       "20210601",
       1,
       0,
       {refused + "its date 6/1/2021 is more than a year after the chart's last bar (4/20/2020).",
        refused + "its date 6/1/2021 is more than a year after the chart's last bar (4/24/2020)."},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const size_t boxes = prompt.Messages.size();
    const int took17 = april17->RealBarCount();
    const std::string line = Line();
    ASSERT_EQ(RunFeedProgram({"SPM", c.Interval, "SPM", c.Date, "0000", "2845.62", "2868.98",
                              "2820.43", "2823.16", "1000000"}),
              0);
    // Whatever the notice did, it did all at once.
    ASSERT_TRUE(Pump([&] {
      return prompt.Messages.size() != boxes || april17->RealBarCount() != took17 || Line() != line;
    }));
    EXPECT_EQ(april17->RealBarCount(), bars17 + c.Taken17);
    EXPECT_EQ(april24->RealBarCount(), bars24 + c.Taken24);
    std::vector<std::string> shown;
    for (size_t i = boxes; i < prompt.Messages.size(); ++i)
      shown.push_back(prompt.Messages[i].Text);
    EXPECT_EQ(shown, c.Boxes);
    EXPECT_EQ(Line(), c.Line);
  }
  for (TChartChildWindow* w : {april17, april24}) w->Modified = false;
}

}  // namespace vx
