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

#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/ui/ScriptedModal.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"
#include "charts/window/ui/ShellHost.h"
#include "core/services/Services.h"
#include "core/dates/MktHours.h"
#include "core/dates/HolidayList.h"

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
  // The request of the live chart "ES" in 5-minute bars, all sessions.
  static TChartChildWindow::TOpenRequest Es5() {
    TChartChildWindow::TOpenRequest r;
    r.Live = true;
    r.Symbol = "ES";
    r.Interval = "5";
    r.AllSessions = true;
    r.Periodicity = 'I';
    return r;
  }
};

}  // namespace

TEST_F(LiveWindow, OpensReloadsAndTicks) {
  services.Settings.LiveBarCount = 120;
  TChartChildWindow window(&host);
  window.resize(800, 500);
  TChartChildWindow::TOpenRequest r = Es5();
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
  ASSERT_TRUE(window.OpenChart(Es5()));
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
  TChartChildWindow::TOpenRequest r = Es5();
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

}  // namespace vx
