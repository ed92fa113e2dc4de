// A chart window on a live chart: opened from the program's quote service, reloaded and ticked by
// the record set's posted events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/dates/HolidayList.h"
#include "core/dates/MktHours.h"
#include "core/live/tests/EsPeer.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/ui/ScriptedModal.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx;
using namespace vx::quotes;

namespace {

struct LiveWindow : ::testing::Test {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  TScriptedQuoteService service;
  TQuoteStatusWindow quoteStatus{[this] { return service.CreateClient(); }};
  TServices services = [this] {
    TServices s;
    s.QuoteStatus = &quoteStatus;
    return s;
  }();
  TServicesHost host{services};
  void SetUp() override {
    SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*"});
    HolidayList().SetLines({});
    service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
    service.AddSeries("ES", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
    ASSERT_TRUE(quoteStatus.StartConnection());
  }
  void TearDown() override { ResetMarketHoursLines(); }
  void Pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

}  // namespace

TEST_F(LiveWindow, OpensReloadsAndTicks) {
  services.Settings.LiveBarCount = 120;
  TChartChildWindow window(&host);
  window.resize(800, 500);
  TChartChildWindow::TOpenRequest r = wintest::LiveEs5();
  ASSERT_TRUE(window.OpenChart(r));
  EXPECT_TRUE(window.IsLiveChart());
  EXPECT_EQ(service.Log.front(), "OPEN ES,5:255");
  EXPECT_EQ(window.RealBarCount(), 120);
  EXPECT_EQ(window.ChartDisplayName(), "ES");

  // A new bar: the record set posts a reload to the window, and the view that showed the
  // newest bar moves on with it.
  const TChartView& view = window.ChartBox->View;
  ASSERT_EQ(view.LastBar, 120);
  const int firstShown = view.FirstBar;
  service.PushBar("ES,5", EncodeDate(2024, 3, 15) + (15 * 60 + 55) / 1440.0,
                  {5041, 5043, 5040, 5042, 9});
  Pump();
  EXPECT_EQ(window.RealBarCount(), 121);
  EXPECT_EQ(window.ChartBox->Chart->Bar(121).Close, 5042.0f);
  EXPECT_EQ(std::pair(view.FirstBar, view.LastBar), std::pair(firstShown + 1, 121));

  // A tick: the last bar anew.
  service.Tick("ES,5", 5044.5, 1);
  Pump();
  EXPECT_EQ(window.RealBarCount(), 121);
  EXPECT_EQ(window.ChartBox->Chart->Bar(121).Close, 5044.5f);

  // Scrolled back, the view stays where the trader put it.
  window.ChartBox->View.SetRange(firstShown - 10, 111);
  service.PushBar("ES,5", EncodeDate(2024, 3, 15) + 16 * 60 / 1440.0, {5044, 5045, 5043, 5044, 3});
  Pump();
  EXPECT_EQ(window.RealBarCount(), 122);
  EXPECT_EQ(std::pair(view.FirstBar, view.LastBar), std::pair(firstShown - 10, 111));

  // "+ 50": fifty more bars of history.
  window.DataFeed().AddBars();
  EXPECT_EQ(window.RealBarCount(), 157);  // all the service has
  EXPECT_TRUE(prompt.Messages.empty());

  // An unknown symbol: the pane's message, no chart.
  TChartChildWindow other(&host);
  r.Symbol = "NQ";
  EXPECT_FALSE(other.OpenChart(r));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text.substr(0, 24), "Cannot access data file.");
}

// The live panel reads the real bar count and " bars" from the opening on, the text whole in its
// label, and follows new bars and "+ 50".
TEST_F(LiveWindow, TheBarCountReadsWholeFromTheOpening) {
  services.Settings.LiveBarCount = 120;
  TChartChildWindow window(&host);
  window.resize(800, 500);
  window.show();
  window.SetTopPanelVisible(true);
  ASSERT_TRUE(window.OpenChart(wintest::LiveEs5()));
  auto shows = [&](const char* text) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(window.QuoteComPanel->isVisible());
    EXPECT_EQ(window.BarCountLabel->text().toStdString(), text);
    EXPECT_GE(window.BarCountLabel->width(), window.BarCountLabel->sizeHint().width());
    // The label and "+ 50" lie inside the panel, the panel inside the top bar.
    EXPECT_LE(window.BarCountLabel->geometry().right(), window.AddBarsButton->geometry().left());
    EXPECT_LE(window.AddBarsButton->geometry().right(), window.QuoteComPanel->width() - 1);
    EXPECT_LE(window.QuoteComPanel->geometry().right(), window.TopPanel->width() - 1);
  };
  shows("120 bars");
  service.PushBar("ES,5", EncodeDate(2024, 3, 15) + (15 * 60 + 55) / 1440.0,
                  {5041, 5043, 5040, 5042, 9});
  Pump();
  shows("121 bars");
  window.DataFeed().AddBars();
  shows("156 bars");
}

// The forming bar of a live chart takes trades of fractional volume: "Export as CSV" of the bar
// list writes its volume and open interest as the list shows them, whole numbers rounded alike.
TEST_F(LiveWindow, TheFormingBarExportsWhatTheBarListShows) {
  SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*", ":NYM:CL*"});
  service.AddSymbol("CL", "NYM:CL", {"Open", "High", "Low", "Close", "Volume", "OpenInt"}, 12);
  std::vector<TBookRecord> records;
  for (const auto& b : quotetest::EsIntradayBars())
    records.push_back({b.When(), {b.Open, b.High, b.Low, b.Close, b.Volume, 1200}});
  service.AddSeries("CL", "5", records);
  services.Settings.LiveBarCount = 50;
  TChartChildWindow window(&host);
  window.resize(800, 500);
  window.show();
  TChartChildWindow::TOpenRequest r = wintest::LiveEs5();
  r.Symbol = "CL";
  ASSERT_TRUE(window.OpenChart(r));
  ASSERT_TRUE(service.PushBar("CL,5", EncodeDate(2024, 3, 15) + (15 * 60 + 55) / 1440.0,
                              {80.5, 80.75, 80.25, 80.5, 241.5, 1834.5}))
      << service.Error;
  ASSERT_TRUE(service.Tick("CL,5", 80.625, 0.25)) << service.Error;
  Pump();
  const int last = window.RealBarCount();
  ASSERT_EQ(window.ChartBox->Chart->Bar(last).Volume, 241.75f);

  TScriptedModal modal;
  const std::string csv = root.File("Export/forming.csv");
  prompt.Files.push_back(csv);
  std::string volume, openInterest;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = dynamic_cast<TBrowseBarListForm&>(d);
    const int row = f.GridModel->rowCount() - 1;
    volume = f.GridModel->index(row, 7).data().toString().toStdString();
    openInterest = f.GridModel->index(row, 8).data().toString().toStdString();
    QTest::mouseClick(f.ExportButton, Qt::LeftButton);
    QTest::mouseClick(f.cmdClose, Qt::LeftButton);
  });
  ShowBarList(*window.ChartBox, &window);
  ASSERT_EQ(modal.Shown, std::vector<std::string>{"TBrowseBarListForm"});
  EXPECT_EQ(volume, "242");
  EXPECT_EQ(openInterest.size(), 5u);  // "1,834" with the locale's separator
  std::ifstream in(csv, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string written = text.str();
  ASSERT_TRUE(written.ends_with("\r\n")) << written;
  const size_t lastLine = written.rfind("\r\n", written.size() - 3);
  ASSERT_NE(lastLine, std::string::npos) << written;
  const std::string line = written.substr(lastLine + 2, written.size() - lastLine - 4);
  EXPECT_TRUE(line.starts_with("3/15/2024,15:55,80.5,80.75,80.25,80.625,")) << line;
  auto digits = [](std::string shown) {
    std::erase_if(shown, [](char c) { return c < '0' || c > '9'; });
    return shown;
  };
  EXPECT_TRUE(line.ends_with("," + digits(volume) + "," + digits(openInterest))) << line;
  EXPECT_TRUE(line.ends_with(",242,1834")) << line;
  for (const auto& m : prompt.Messages) ADD_FAILURE() << m.Text;
}

// A bar of the shared-memory feed on a live chart stands after the server's bars until the
// server's own bar of its period comes: the server's trades of the period before go on the
// server's bar, its bar of the feed bar's period takes the feed bar's place as the server gives
// it, and its later bars follow. Each state of the window takes them alike (updates allowed, or
// waiting under the cross-hair and taken when it goes), the alerts are handed the chart's last
// bar as it stands, and the chart ends as a chart opened afresh on the server's records. "+ 50"
// reads more of them and leaves the feed's bar after them.
TEST_F(LiveWindow, AFeedBarStandsBesideTheServersBarsUntilItsOwnComes) {
  // The host's road to the alert list: the bars it is handed.
  struct AlertsHost : TServicesHost {
    using TServicesHost::TServicesHost;
    void CheckNewBar(const std::string&, const std::string&, TVxChartBox*,
                     const TBar& bar) override {
      Checked.push_back(bar);
    }
    std::vector<TBar> Checked;
  };
  services.Settings.LiveBarCount = 120;
  const double day = EncodeDate(2024, 3, 15);
  auto at = [day](int hh, int mm) { return day + (hh * 60 + mm) / 1440.0; };
  auto feedBar = [](double date, float price) {
    TBar b;
    b.Date = date;
    b.Open = b.High = b.Low = b.Close = price;
    b.Volume = 100;
    return b;
  };
  auto same = [](const TBar& a, const TBar& b) {
    return a.Date == b.Date && a.Open == b.Open && a.High == b.High && a.Low == b.Low &&
           a.Close == b.Close && a.Volume == b.Volume;
  };
  auto text = [](const TBar& b) {
    std::ostringstream s;
    s << FormatDateTime("m/d/yyyy hh:mm", b.Date) << " " << b.Open << " " << b.High << " " << b.Low
      << " " << b.Close << " " << b.Volume;
    return s.str();
  };
  for (const bool waits : {false, true}) {
    SCOPED_TRACE(waits ? "updates waiting" : "updates allowed");
    TScriptedQuoteService fresh;  // the records as the fixture's, for each state
    fresh.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
    fresh.AddSeries("ES", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
    TQuoteStatusWindow status{[&] { return fresh.CreateClient(); }};
    ASSERT_TRUE(status.StartConnection());
    TServices s = services;
    s.QuoteStatus = &status;
    AlertsHost alerts{s};
    TChartChildWindow window(&alerts);
    window.resize(800, 500);
    ASSERT_TRUE(window.OpenChart(wintest::LiveEs5()));
    TChart& chart = *window.ChartOf();
    ASSERT_EQ(chart.GetRealBarCount(), 120);
    ASSERT_EQ(chart.GetBar(120).Date, at(15, 50));
    // Each change reaches the window in its state; a waiting window takes it as the cross-hair
    // goes.
    auto step = [&](const std::function<void()>& change) {
      if (waits) {
        alerts.SetActiveChartBox(window.ChartBox);
        window.ToggleCrosshair();
        ASSERT_FALSE(window.DataFeed().UpdatesAllowed());
      }
      change();
      Pump();
      if (waits) {
        window.ToggleCrosshair();
        alerts.SetActiveChartBox(nullptr);
        window.DataFeed().BlockedUpdateTimerTick();
        EXPECT_FALSE(window.ReloadPending);
      }
    };
    const TBar server1550 = chart.GetBar(120);

    // The feed's 15:55 stands after the server's 15:50.
    const TBar feed = feedBar(at(15, 55), 5000);
    step([&] { EXPECT_TRUE(window.ApplyFeedBar("ES", "5", feed)); });
    ASSERT_EQ(chart.GetRealBarCount(), 121);
    EXPECT_TRUE(same(chart.GetBar(121), feed)) << text(chart.GetBar(121));
    EXPECT_TRUE(same(chart.GetBar(120), server1550)) << text(chart.GetBar(120));
    ASSERT_FALSE(alerts.Checked.empty());
    EXPECT_TRUE(same(alerts.Checked.back(), feed)) << text(alerts.Checked.back());

    // The server's trades of 15:50's period go on its 15:50 bar, never on the feed's.
    step([&] { ASSERT_TRUE(fresh.Trade("ES", at(15, 52), 5040, 7)) << fresh.Error; });
    step([&] { ASSERT_TRUE(fresh.Trade("ES", at(15, 53), 5039.75, 2)) << fresh.Error; });
    ASSERT_EQ(chart.GetRealBarCount(), 121);
    EXPECT_EQ(chart.GetBar(120).Date, at(15, 50));
    EXPECT_EQ(chart.GetBar(120).Close, 5039.75f);
    EXPECT_EQ(chart.GetBar(120).High, 5040.0f);
    EXPECT_EQ(chart.GetBar(120).Volume, server1550.Volume + 9);
    EXPECT_TRUE(same(chart.GetBar(121), feed)) << text(chart.GetBar(121));
    EXPECT_TRUE(same(alerts.Checked.back(), feed)) << text(alerts.Checked.back());

    // The feed's own bar takes the feed's next close.
    step([&] { EXPECT_TRUE(window.ApplyFeedBar("ES", "5", feedBar(at(15, 55), 5001))); });
    EXPECT_EQ(chart.GetBar(121).Close, 5001.0f);
    EXPECT_EQ(chart.GetBar(121).Date, at(15, 55));
    EXPECT_EQ(chart.GetBar(120).Close, 5039.75f);

    // The server's 15:55 comes: its bar, as the server gives it, where the feed's stood.
    step([&] { ASSERT_TRUE(fresh.Trade("ES", at(15, 55), 5041, 3)) << fresh.Error; });
    ASSERT_EQ(chart.GetRealBarCount(), 121);
    TBar server1555 = feedBar(at(15, 55), 5041);
    server1555.Volume = 3;
    EXPECT_EQ(text(chart.GetBar(121)), text(server1555));
    EXPECT_EQ(text(alerts.Checked.back()), text(chart.GetBar(121)));
    // A feed bar of that period leaves the server's bar as it is.
    step([&] { EXPECT_TRUE(window.ApplyFeedBar("ES", "5", feedBar(at(15, 55), 4990))); });
    EXPECT_EQ(chart.GetBar(121).Close, 5041.0f);
    EXPECT_EQ(chart.GetBar(121).Low, 5041.0f);
    // The server's trades of the period and of the next follow.
    step([&] { ASSERT_TRUE(fresh.Trade("ES", at(15, 57), 5042.5, 1)) << fresh.Error; });
    EXPECT_EQ(chart.GetBar(121).Close, 5042.5f);
    EXPECT_EQ(chart.GetBar(121).Volume, 4.0f);
    step([&] { ASSERT_TRUE(fresh.Trade("ES", at(16, 0), 5043, 5)) << fresh.Error; });
    ASSERT_EQ(chart.GetRealBarCount(), 122);
    EXPECT_EQ(text(alerts.Checked.back()), text(chart.GetBar(122)));

    // The chart is the server's records, as a chart opened now shows them.
    TChartChildWindow reopened(&alerts);
    ASSERT_TRUE(reopened.OpenChart(wintest::LiveEs5()));
    ASSERT_EQ(reopened.RealBarCount(), 120);
    for (int i = 1; i <= 120; ++i)
      EXPECT_EQ(text(chart.GetBar(i + 2)), text(reopened.ChartOf()->GetBar(i))) << i;

    // "+ 50" reads more of the server's records; the feed's bar stands after them still.
    const TBar feed1605 = feedBar(at(16, 5), 5050);
    step([&] { EXPECT_TRUE(window.ApplyFeedBar("ES", "5", feed1605)); });
    ASSERT_EQ(chart.GetRealBarCount(), 123);
    window.DataFeed().AddBars();
    ASSERT_EQ(chart.GetRealBarCount(), 158);  // all 157 records the server has
    EXPECT_TRUE(same(chart.GetBar(158), feed1605)) << text(chart.GetBar(158));
    EXPECT_EQ(text(chart.GetBar(157)), text(reopened.ChartOf()->GetBar(120)));
  }
  for (const auto& m : prompt.Messages) ADD_FAILURE() << m.Text;
}

// A live chart window over a peer in the server's place: each record the chart refuses is told
// on the status line once, with how many it refused, and the good records go on the chart.
TEST_F(LiveWindow, RecordsTheChartRefusesAreToldOnTheStatusLine) {
  struct LineHost : TServicesHost {
    using TServicesHost::TServicesHost;
    void TellLiveRefusal(const std::string& text) override { Lines.push_back(text); }
    std::vector<std::string> Lines;
  };
  quotetest::TEsPeer peer;
  TQuoteStatusWindow status{[&] { return CreateSocketQuoteClient(peer.Address()); }};
  ASSERT_TRUE(status.StartConnection());
  TServices s = services;
  s.QuoteStatus = &status;
  LineHost host{s};
  TChartChildWindow window(&host);
  window.resize(800, 500);
  ASSERT_TRUE(window.OpenChart(wintest::LiveEs5()));
  ASSERT_EQ(window.RealBarCount(), 10);
  auto push = [&](const std::vector<std::string>& records, int bars) {
    peer.PushAtNextPing(records);
    status.Form()->Client().ResponseTime();
    ASSERT_TRUE(WaitUntil([&] { return window.RealBarCount() == bars; },
                          [] { QApplication::processEvents(); }))
        << window.RealBarCount();
  };
  const std::string refused = "ES-5 min refused ";
  push({"11 20240315 090000 5000 5001 4999 5000 10", "12 20240315 102000 5010 5012 5009 5011 10"},
       11);
  EXPECT_EQ(host.Lines, std::vector<std::string>{
                            refused + "a record of the quote server: the record of 3/15/2024 "
                                      "09:00 is not after the chart's last bar (3/15/2024 10:15)"});
  push({"13 20240315 102500 5000 4998 5002 5000 10", "14 20240315 103000 5011 5013 5010 5012 10"},
       12);
  ASSERT_EQ(host.Lines.size(), 2u);
  EXPECT_EQ(host.Lines[1], refused + "2 records of the quote server; the latest: the record of "
                                     "3/15/2024 10:25: the high 4998 is below the low 5002");
  EXPECT_EQ(window.ChartOf()->GetBar(12).Close, 5012.0f);
  EXPECT_EQ(window.BarCountLabel->text().toStdString(), "12 bars");
  for (const auto& m : prompt.Messages) ADD_FAILURE() << m.Text;
}

}  // namespace vx
