// The program's alert list as chart windows reach it, over the root's alerts/alerts.vx: bars the
// market has not made (a chart cut off in training, stepped, reopened from a workspace, a what-if
// bar typed, kept or removed) leave every alert and the file as they were, and the next real bar
// (the data file's on a read, the bar feed's, a live chart's tick) fires them at its date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/ui/ProgramAlerts.h"
#include "analysis/alerts/ui/SetupAlertForm.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/SetBarPrices.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/dates/HolidayList.h"
#include "core/dates/MktHours.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/tests/SavedGlobals.h"
#include "core/ui/PriceEdit.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/VxMessageBox.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/Pictures.h"
#include "tools/LineTool.h"

namespace vx {
namespace {

using namespace wintest;

// The main window's side of the list: no other window, no quote service, no pop-up unless asked.
struct Owner : IAlertListOwner {
  bool IsChartOpen(const std::string&, const std::string&) const override { return false; }
  bool IsWindowIdOpen(const std::string&) const override { return false; }
  void ActivateWindowById(const std::string&) override {}
  void RefreshAlertViews() override {}
  void FlashAlertButton() override { ++flashes; }
  quotes::IQuoteClient* QuoteClient() override { return nullptr; }
  bool PopUpAlerts() const override { return popUp; }
  int flashes = 0;
  bool popUp = false;  // VX.INI [Alerts] popUp
};

// The main window's road from a chart window's new bar to its alert list.
struct AlertsHost : FakeHost {
  void CheckNewBar(const std::string& symbol, const std::string& interval, TVxChartBox* box,
                   const TBar& bar) override {
    FakeHost::CheckNewBar(symbol, interval, box, bar);
    AlertList().CheckNewBar(symbol, interval, box, bar);
  }
};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What an alert holds of a firing.
struct Held {
  bool Triggered;
  double TriggerTime;
  bool operator==(const Held&) const = default;
};

// Forty weekdays of an index from 1/2/2020: near 2850, one close of 3380.16 on bar 20, the last
// close 2874.56.
std::vector<charttest::DayBar> IndexBars() {
  std::vector<charttest::DayBar> bars;
  double day = EncodeDate(2020, 1, 2);
  for (int i = 1; i <= 40; ++day) {
    if (DayOfWeek(day) == 1 || DayOfWeek(day) == 7) continue;
    const double close = i == 20 ? 3380.16 : i == 40 ? 2874.56 : 2850 + i;
    bars.push_back(
        {std::to_string(ToYyyymmdd(day)), "", close - 5, close + 10, close - 10, close, 1000});
    ++i;
  }
  return bars;
}

// The road of the real bar that comes after the what-if bar and training.
enum class TRealBar { FileRead, FeedBar };
struct TRoad {
  const char* name;
  TRealBar real;
  bool whatIfRemoved;  // else the what-if bar is still on the chart when the real bar comes
};
void PrintTo(const TRoad& road, std::ostream* out) { *out << road.name; }

struct ChartWindowAlerts : ::testing::TestWithParam<TRoad> {
  ChartRoot root;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  AlertsHost host;
  Owner owner;
  std::unique_ptr<TProgramAlertList> alerts;
  std::unique_ptr<TChartChildWindow> win;
  std::string file;
  int chartNo = 0;

  void SetUp() override {
    chartNo = root.AddBars("SPX", IndexBars());
    alerts = std::make_unique<TProgramAlertList>(owner, formulatest::NoDayStudies(), false);
    host.alerts = alerts.get();
    file = GetAlertsFolder() + "/alerts.vx";
    Add(akLastBar, "SPX", "CL > 3000");
    Add(akFullChart, "SPX", "CL > 3000");
    Add(akLastBar, "SPX", "CL > 3500");
    Add(akLastBar, "SPX", "CL > 1");  // fires on the chart's real last bar as it opens
    Add(akLastBar, "NDX", "CL > 1");
  }
  void TearDown() override {
    win.reset();
    alerts.reset();
  }
  void Add(int kind, const std::string& symbol, const std::string& formula) {
    TAlertValues v;
    v.Symbol = symbol;
    v.Interval = "D";
    v.Formula = v.SyntaxFormula = v.UserFormula = formula;
    ASSERT_NE(alerts->List().AddAlert(kind, v, true, false), nullptr);
  }
  TChartChildWindow& Open() {
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(640, 500);
    win->show();
    EXPECT_TRUE(win->OpenChart(Daily(chartNo)));
    Settle();
    return *win;
  }
  // The firings queued on the main thread run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The market's bar on Date: it closes at 3100, over "CL > 3000".
  static TBar BarOver3000(double Date) {
    TBar bar;
    bar.Date = Date;
    bar.Open = 2880;
    bar.High = 3110;
    bar.Low = 2870;
    bar.Close = 3100;
    return bar;
  }
  std::vector<Held> State() const {
    std::vector<Held> s;
    for (int i = 0; i < alerts->List().Count(); ++i)
      s.push_back({alerts->List().Item(i)->Triggered, alerts->List().Item(i)->TriggerTime});
    return s;
  }
  TChart& Chart() { return *win->ChartOf(); }
};

TEST_P(ChartWindowAlerts, BarsTheMarketHasNotMadeLeaveEveryAlertAsItWas) {
  const TRoad& c = GetParam();
  TChartChildWindow& w = Open();
  ASSERT_EQ(Chart().GetLastRealBar().Close, 2874.56f);
  // Opened, the chart's real last bar fired "CL > 1" of its symbol, and only that.
  const std::vector<Held> armed = State();
  ASSERT_EQ(armed.size(), 5u);
  EXPECT_FALSE(armed[0].Triggered);
  EXPECT_FALSE(armed[1].Triggered);
  EXPECT_FALSE(armed[2].Triggered);
  EXPECT_TRUE(armed[3].Triggered);
  EXPECT_EQ(armed[3].TriggerTime, Chart().GetLastRealBar().Date);
  EXPECT_FALSE(armed[4].Triggered);
  const std::string saved = Bytes(file);
  ASSERT_NE(saved.find("status=\"1\""), std::string::npos);
  auto unchanged = [&](const char* step) {
    Settle();
    EXPECT_EQ(State(), armed) << step;
    EXPECT_EQ(Bytes(file), saved) << step;
  };

  // Training: cut at the close of 3380.16, stepped on and back, written to a workspace and
  // read back at the cut-off, then ended on the file's last bar again.
  w.Modified = false;  // no question of saving first
  w.SetTrainingMode(true);
  ASSERT_TRUE(w.IsTraining());
  CurrentLineTool().reset();
  w.ApplyTrainingCutoff(20);
  ASSERT_EQ(Chart().GetLastRealBar().Close, 3380.16f);
  unchanged("cut-off");
  EXPECT_TRUE(w.TrainingForward());
  EXPECT_TRUE(w.TrainingBack());
  unchanged("steps");
  {
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("Workspace");
    w.WriteXml(parent);
    TChartChildWindow back(&host);
    back.resize(640, 500);
    back.show();
    std::string symbol;
    ASSERT_TRUE(back.LoadChartFromXml(parent.first_child(), true, symbol));
    ASSERT_TRUE(back.IsTraining());
    ASSERT_EQ(back.ChartOf()->GetLastRealBar().Close, 3380.16f);
    unchanged("workspace read in training");
  }
  w.SetTrainingMode(false);
  ASSERT_EQ(Chart().GetLastRealBar().Close, 2874.56f);
  unchanged("training ended");

  // What-if: a high of 3700 and a close of 3600 typed, the alerts heard before "Ok".
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = dynamic_cast<TSetBarPricesForm&>(d);
    f.HighPriceEdit->WholeBox()->setText(QStringLiteral("3700"));
    f.ClosePriceEdit->WholeBox()->setText(QStringLiteral("3600"));
    ASSERT_EQ(Chart().GetLastRealBar().Close, 3600.56f);
    unchanged("what-if typed");
    f.cmdOK->click();
  });
  w.EditWhatIfPrices();
  ASSERT_TRUE(Chart().ProvisionalBar);
  unchanged("what-if kept");
  if (c.whatIfRemoved) {
    modal.Steps.push_back(
        [](QDialog& d) { dynamic_cast<TSetBarPricesForm&>(d).RemoveButton->click(); });
    w.EditWhatIfPrices();
    ASSERT_FALSE(Chart().ProvisionalBar);
    unchanged("what-if removed");
  }

  // The market's next bar closes at 3100: both alerts of "CL > 3000" fire at its date.
  const double next = Chart().GetBar(40).Date + 3;  // the Friday's next weekday
  if (c.real == TRealBar::FileRead) {
    std::vector<charttest::DayBar> bars = IndexBars();
    bars.push_back({std::to_string(ToYyyymmdd(next)), "", 2880, 3110, 2870, 3100, 1000});
    charttest::WriteTxt(root.data, "F1", bars);  // the root's first chart file
    w.DataFeed().ReloadBars();
  } else {
    TFeedRefusal refusal;
    ASSERT_TRUE(w.DataFeed().ApplyFeedBar("SPX", "D", BarOver3000(next), &refusal)) << refusal.Why;
  }
  Settle();
  ASSERT_FALSE(Chart().ProvisionalBar);
  ASSERT_EQ(Chart().GetLastRealBar().Close, 3100.0f);
  const std::vector<Held> fired = State();
  EXPECT_EQ(fired[0], (Held{true, next}));
  EXPECT_EQ(fired[1], (Held{true, next}));
  EXPECT_EQ(fired[2], armed[2]);  // 3500 was the what-if bar's only
  EXPECT_EQ(fired[3], armed[3]);
  EXPECT_EQ(fired[4], armed[4]);
  const std::string after = Bytes(file);
  EXPECT_NE(after, saved);
  TProgramAlertList reread(owner, formulatest::NoDayStudies(), false);
  ASSERT_EQ(reread.List().Count(), 5);
  EXPECT_TRUE(reread.List().Item(0)->Triggered);
  EXPECT_EQ(reread.List().Item(0)->TriggerTime, next);
  EXPECT_FALSE(reread.List().Item(2)->Triggered);
}

// The alert file has a second name, so its saves write it in place, and another program reads
// it, stopped while it holds the file's lock. A bar of the feed fires two alerts: the window goes
// on without a wait window and the firings hold in the list, while their save waits; a note
// names the reader and the file (alert-save-waits.png), and once the reader lets go the firings
// are saved, under both names.
using AlertFileReadByAnotherProgram = ChartWindowAlerts;

TEST_F(AlertFileReadByAnotherProgram, AFeedBarsFiringIsSavedOnceTheReaderLetsGo) {
  TChartChildWindow& w = Open();
  const std::string second = GetAlertsFolder() + "/alerts-second.vx";
  ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
  const std::string saved = Bytes(file);
  TOtherProgramLock reader(file, LOCK_SH);
  ASSERT_TRUE(reader.Held());
  reader.Stop();

  const TBar bar = BarOver3000(Chart().GetBar(40).Date + 3);
  const int flashed = owner.flashes;
  TFeedRefusal refusal;
  ASSERT_TRUE(w.DataFeed().ApplyFeedBar("SPX", "D", bar, &refusal)) << refusal.Why;
  Settle();
  EXPECT_EQ(State()[0], (Held{true, bar.Date}));
  EXPECT_EQ(State()[1], (Held{true, bar.Date}));
  EXPECT_TRUE(modal.Shown.empty());
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(owner.flashes, flashed + 2);  // told while their save waits
  EXPECT_EQ(Bytes(file), saved);
  ASSERT_TRUE(alerts->PutOff().Waiting());
  alerts->PutOff().TryNow();
  ASSERT_NE(alerts->PutOff().Note(), nullptr);
  alerts->PutOff().Note()->grab().save(QString::fromStdString(PicturePath("alert-save-waits.png")));
  const std::string& note = alerts->PutOff().Shown();
  EXPECT_NE(note.find("(process " + std::to_string(reader.Pid()) + "), is using \"" + file + "\"."),
            std::string::npos)
      << note;
  EXPECT_NE(note.find("The alerts' firings are saved in \"" + file + "\" once it is done."),
            std::string::npos)
      << note;

  reader.Release();
  alerts->PutOff().TryNow();
  EXPECT_FALSE(alerts->PutOff().Waiting());
  EXPECT_EQ(alerts->PutOff().Note(), nullptr);
  EXPECT_EQ(Bytes(second), Bytes(file));
  TProgramAlertList reread(owner, formulatest::NoDayStudies(), false);
  ASSERT_EQ(reread.List().Count(), 5);
  EXPECT_TRUE(reread.List().Item(0)->Triggered);
  EXPECT_EQ(reread.List().Item(1)->TriggerTime, bar.Date);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(owner.flashes, flashed + 2);  // and not told again by the save
}

// A live chart window's surroundings: "ES" in 5-minute bars from a scripted quote service, in
// CME's hours with no holidays, its new bars reaching the program's alert list (pop-ups as
// asked). The test starts the connection.
struct LiveEsAlerts {
  explicit LiveEsAlerts(bool popUp = false) {
    service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
    service.AddSeries("ES", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
    host.services.QuoteStatus = &quoteStatus;
    host.services.Settings.LiveBarCount = 120;
    owner.popUp = popUp;
    host.alerts = &alerts;
  }
  TSavedGlobals globals;  // the market hours below
  TestRoot root;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  const bool hours = [] {
    SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*"});
    HolidayList().SetLines({});
    return true;
  }();
  quotes::TScriptedQuoteService service;
  TQuoteStatusWindow quoteStatus{[this] { return service.CreateClient(); }};
  AlertsHost host;
  Owner owner;
  TProgramAlertList alerts{owner, formulatest::NoDayStudies(), false};
};

// A live chart's what-if bar, kept or removed, leaves the alerts as they were; the ticks that come
// after it are the market's last bar, at its own time, and the one over the alerts' price fires
// them.
TEST(LiveChartWindowAlerts, TicksAfterAWhatIfBarAreTheMarketsAndFireAtTheirTime) {
  for (const bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "what-if bar removed" : "what-if bar kept");
    LiveEsAlerts live;
    ASSERT_TRUE(live.quoteStatus.StartConnection());
    TScriptedModal& modal = live.modal;
    quotes::TScriptedQuoteService& service = live.service;
    TProgramAlertList& alerts = live.alerts;
    {
      TChartChildWindow w(&live.host);
      w.resize(800, 500);
      w.show();
      ASSERT_TRUE(w.OpenChart(LiveEs5()));
      TChart& chart = *w.ChartOf();
      const int bars = chart.GetRealBarCount();
      const TBar last = chart.GetLastRealBar();
      const TBar before = chart.GetBar(bars - 1);
      ASSERT_EQ(last.Close, 5038.5f);
      for (const char* formula : {"CL > 5040", "CL > 6000"}) {
        TAlertValues v;
        v.Symbol = "ES";
        v.Interval = chart.GetIntervalText();
        v.Formula = v.SyntaxFormula = v.UserFormula = formula;
        ASSERT_NE(alerts.List().AddAlert(akLastBar, v, true, false), nullptr);
        ASSERT_NE(alerts.List().AddAlert(akFullChart, v, true, false), nullptr);
      }
      const std::string file = GetAlertsFolder() + "/alerts.vx";
      const std::string saved = Bytes(file);
      auto armed = [&](const char* step) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        for (int i = 0; i < alerts.List().Count(); ++i)
          EXPECT_FALSE(alerts.List().Item(i)->Triggered) << step << " " << i;
        EXPECT_EQ(Bytes(file), saved) << step;
      };

      modal.Steps.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TSetBarPricesForm&>(d);
        f.HighPriceEdit->WholeBox()->setText(QStringLiteral("6100"));
        f.ClosePriceEdit->WholeBox()->setText(QStringLiteral("6050"));
        ASSERT_EQ(chart.GetLastRealBar().Close, 6050.5f);
        armed("what-if typed");
        f.cmdOK->click();
      });
      w.EditWhatIfPrices();
      armed("what-if kept");
      if (removed) {
        modal.Steps.push_back(
            [](QDialog& d) { dynamic_cast<TSetBarPricesForm&>(d).RemoveButton->click(); });
        w.EditWhatIfPrices();
        armed("what-if removed");
      }

      // A tick under the alerts' price: the market's last bar, where it stands, and no firing.
      service.Tick("ES,5", 5039.5, 1);
      armed("tick of 5039.5");
      EXPECT_FALSE(chart.ProvisionalBar);
      EXPECT_EQ(chart.GetRealBarCount(), bars);
      EXPECT_EQ(chart.GetLastRealBar().Date, last.Date);
      EXPECT_EQ(chart.GetLastRealBar().Close, 5039.5f);
      EXPECT_EQ(chart.GetBar(bars - 1).Close, before.Close);

      // Over it: both alerts of 5040 fire at the last bar's time.
      service.Tick("ES,5", 5041.25, 1);
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      EXPECT_EQ(chart.GetLastRealBar().Close, 5041.25f);
      for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(alerts.List().Item(i)->Triggered) << i;
        EXPECT_EQ(alerts.List().Item(i)->TriggerTime, last.Date) << i;
      }
      for (int i = 2; i < 4; ++i) EXPECT_FALSE(alerts.List().Item(i)->Triggered) << i;
      EXPECT_NE(Bytes(file), saved);
    }
  }
}

// The live chart in front goes on under an alert set-up dialog, making an alert or a fired
// alert's pop-up, and its alerts are tested meanwhile; another window in front stops it, its
// updates waiting until that window goes.
TEST(LiveChartWindowAlerts, TheChartInFrontGoesOnUnderTheAlertSetupDialog) {
  LiveEsAlerts live(true);
  ASSERT_TRUE(live.quoteStatus.StartConnection());
  TScriptedModal& modal = live.modal;
  quotes::TScriptedQuoteService& service = live.service;
  TProgramAlertList& alerts = live.alerts;
  AlertsHost& host = live.host;
  TChartChildWindow w(&host);
  w.resize(800, 500);
  w.show();
  ASSERT_TRUE(w.OpenChart(LiveEs5()));
  host.SetActiveChartBox(w.ChartBox);  // the chart in front
  TChart& chart = *w.ChartOf();
  const int bars = chart.GetRealBarCount();
  const double last = chart.GetLastRealBar().Date;
  auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  auto values = [&](const char* formula) {
    TAlertValues v;
    v.Symbol = "ES";
    v.Interval = chart.GetIntervalText();
    v.Formula = v.SyntaxFormula = v.UserFormula = formula;
    return v;
  };
  // With Window the active one, a tick of Price reaches the chart at once, or waits.
  auto tickUnder = [&](QWidget& window, float price, bool goesOn) {
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(w.DataFeed().UpdatesAllowed(), goesOn);
    ASSERT_TRUE(service.Tick("ES,5", price, 1)) << service.Error;
    settle();
    EXPECT_EQ(chart.GetLastRealBar().Close == price, goesOn) << chart.GetLastRealBar().Close;
    EXPECT_EQ(w.ReloadPending, !goesOn);
    EXPECT_EQ(w.ChartBox->UpdateBlocked, !goesOn) << "the update-pending mark";
    EXPECT_EQ(chart.GetRealBarCount(), bars);
  };

  // Making an alert: the set-up dialog stands, the chart goes on.
  bool shown = false;
  modal.Steps.push_back([&](QDialog& d) {
    shown = true;
    ASSERT_NE(dynamic_cast<TSetupAlertForm*>(&d), nullptr);
    tickUnder(d, 5039.5f, true);
    d.reject();
  });
  EXPECT_EQ(alerts.List().AddAlert(akLastBar, values("CL > 5040"), false, false), nullptr);
  EXPECT_TRUE(shown);

  // A fired alert's pop-up stands: the chart goes on, and fires its next alert meanwhile.
  ASSERT_NE(alerts.List().AddAlert(akLastBar, values("CL > 5040"), true, false), nullptr);
  ASSERT_NE(alerts.List().AddAlert(akLastBar, values("CL > 5045"), true, false), nullptr);
  ASSERT_TRUE(service.Tick("ES,5", 5041.25, 1)) << service.Error;
  settle();
  ASSERT_TRUE(alerts.List().Item(0)->Triggered);
  TSetupAlertForm* popup = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSetupAlertForm*>(top); form && form->isVisible()) popup = form;
  ASSERT_NE(popup, nullptr);
  tickUnder(*popup, 5046.0f, true);
  EXPECT_TRUE(alerts.List().Item(1)->Triggered);
  EXPECT_EQ(alerts.List().Item(1)->TriggerTime, last);

  // Another window in front: the chart waits, marked, and catches up once the window goes.
  QDialog other;
  other.show();
  tickUnder(other, 5047.5f, false);
  other.hide();
  QApplication::setActiveWindow(&w);
  w.DataFeed().BlockedUpdateTimerTick();
  EXPECT_FALSE(w.ReloadPending);
  EXPECT_FALSE(w.ChartBox->UpdateBlocked);
  EXPECT_EQ(chart.GetLastRealBar().Close, 5047.5f);
  popup->reject();
  settle();
  host.SetActiveChartBox(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ChartWindowAlerts,
    ::testing::Values(TRoad{"FileReadAfterRemoveBar", TRealBar::FileRead, true},
                      TRoad{"FileReadOverTheWhatIfBar", TRealBar::FileRead, false},
                      TRoad{"FeedBarAfterRemoveBar", TRealBar::FeedBar, true},
                      TRoad{"FeedBarOverTheWhatIfBar", TRealBar::FeedBar, false}),
    [](const ::testing::TestParamInfo<TRoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vx
