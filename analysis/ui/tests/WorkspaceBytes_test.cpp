// The bytes of workspace files, kept in data/workspaces/: what the main window saves (charts with
// objects, indicator panes and overlays, a price histogram column, a training chart, a live
// chart, the quote list and the alert window), a chart template, and what both workspace
// builders write with and without that template. A saved workspace opens and saves again to the
// same bytes, and so does one saved by an earlier version (saved-before.vxw).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "analysis/indicators/HistogramAnalysis.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/workspaces/WorkspaceBuilders.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/dates/HolidayList.h"
#include "core/dates/MktHours.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/services/ToolServices.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/studies/SwingParams.h"
#include "core/swings/SwingFile.h"
#include "core/swings/SwingsManager.h"
#include "core/tests/SavedGlobals.h"
#include "core/text/XmlUtils.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/EventWait.h"
#include "tools/LineTool.h"
#include "tools/cpp/PriceHistogram.h"

namespace vx {

using namespace indtest;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string FixturePath(const std::string& name) {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return std::string(source ? source : "../../..") + "/analysis/ui/tests/data/workspaces/" + name;
}

// The file's bytes are those kept under Name. With VX_WRITE_FIXTURES set the first file of
// each name is kept instead (only for a change of the format made on purpose); the next ones
// are compared with it.
void ExpectKeptBytes(const std::string& name, const std::string& file) {
  SCOPED_TRACE(name);
  const std::string bytes = ReadFile(file);
  ASSERT_FALSE(bytes.empty()) << file;
  static std::set<std::string> written;
  if (std::getenv("VX_WRITE_FIXTURES") && written.insert(name).second) {
    std::ofstream(FixturePath(name), std::ios::binary) << bytes;
    return;
  }
  const std::string kept = ReadFile(FixturePath(name));
  ASSERT_FALSE(kept.empty()) << "no kept copy " << FixturePath(name);
  EXPECT_EQ(bytes, kept);
}

// A workspace as a user builds it up: three windows of the demo chart (objects with texts XML
// must escape, wave bands and manual swings; indicator panes, overlays and a chart state;
// a training chart with its tick settings and scale), a live chart, the quote list and the
// alert window with its own title.
std::string SeedWorkspace(int chart) {
  const std::string no = std::to_string(chart);
  return "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace lastBars='1' pdl='1' dpl='0' "
         "selectedIndex='1'>"
         "<chart windowType='0' windowStatus='0' left='10' top='20' width='500' height='300' "
         "userTitle='Index &amp; more' notes='watch the gap&#10;then 1400 &lt;&quot;&gt;' id='101'>"
         "<chartbox firstVisibleBar='4800' lastVisibleBar='5105' chartNumber='" + no +
         "' chartType='D' swings='manual'>"
         "<waveBands><band2 selected='1'/></waveBands>"
         "<lineSet><trend time1='1/2/2019' price1='2500' time2='6/3/2019' price2='2750.5'/>"
         "<price time1='3/1/2019' price1='2800.25' time2='3/1/2019' price2='2800.25'/>"
         "<text time1='5/1/2019' price1='2900' text='a&amp;b' "
         "textLines='Top &amp; &quot;tail&quot;&#10;&lt;2&gt;'/>"
         "</lineSet></chartbox>"
         "<state barType='0' showBars='1' showSwings='0' showMarker='0' indicatorsTabbed='0' "
         "thickBars='1' cd='1'/></chart>"
         "<chart windowType='0' left='40' top='50' width='520' height='360' id='102'>"
         "<chartbox chartNumber='" + no + "' chartType='D'>"
         "<swings primaryDegree='1' referenceDegree='2'/></chartbox>"
         "<timeStudies timeStudySize='2' selectedIndex='1'>"
         "<rsi length='14' emaLength='9' upperBand='70' lowerBand='30' drawRSI='1'/><macd/>"
         "<histogram histogramNumber='12'/></timeStudies>"
         "<indicators><ma drawLine1='1' length1='34'/><bollinger drawBand1='1' length1='21'/>"
         "</indicators><cpp histogramNumber='12'/>"
         "<update autoUpdate='0' frequency='30' interval='60'/></chart>"
         "<chart windowType='0' left='70' top='80' width='540' height='380' id='103'>"
         "<chartbox chartNumber='" + no + "' chartType='D' isTraining='1' trainingLastBar='4000' "
         "grid='1' logScale='1' freezeScale='1' freezeScaleMin='600.5' freezeScaleMax='1600.125' "
         "topMargin='12' bottomMargin='9'>"
         "<gentick isDay='0' isEvening='1' isBarsPerDay='1' bars='24' extendPct='75'/>"
         "<swings primaryDegree='1' referenceDegree='2'/></chartbox></chart>"
         "<chart windowType='0' left='100' top='110' width='560' height='400' id='104'>"
         "<chartbox live='1' symbol='ES' interval='5' chartType='I' allSessions='1'>"
         "<swings primaryDegree='1' referenceDegree='2'/></chartbox></chart>"
         "<quoteList windowType='1' left='5' top='6' width='300' height='200'/>"
         "<alertGrid windowType='3' left='15' top='16' width='310' height='210' "
         "userTitle='My alerts'/>"
         "</Workspace></VX4>\n";
}

struct WorkspaceBytes : ::testing::Test {
  TSavedGlobals saved;
  TScriptedPrompt prompt;
  vx::quotes::TScriptedQuoteService service;
  TQuoteStatusWindow quoteStatus{[this] { return service.CreateClient(); }};
  TServices services;
  TProgramIndicators programIndicators;  // as the program has them
  std::unique_ptr<TVexorMainForm> main;
  std::string folder;

  void SetUp() override {
    SetRootFolder(DemoRoot());
    programIndicators.Provide(services);
    services.QuoteStatus = &quoteStatus;
    SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:*"});
    HolidayList().SetLines({});
    // A stored histogram of the demo chart for the histogram pane.
    DataSet histograms = OpenTable("HISTGRMS.cds");
    histograms.EmptyDataSet();
    histograms.Append();
    histograms.FieldByName("HistogramNumber").SetAsInteger(12);
    histograms.FieldByName("Name").SetAsString("Spring 2020");
    histograms.FieldByName("ChartNo").SetAsInteger(DemoChartNumber());
    histograms.FieldByName("ReportType").SetAsInteger(0);
    histograms.Post();
    SaveTable(histograms, "HISTGRMS.cds");
    for (const char* symbol : {"ES", "QC:ES"}) {
      service.AddSymbol(symbol, std::string("CME:") + symbol,
                        {"Open", "High", "Low", "Close", "Volume"}, 12);
      for (const char* interval : {"5", "15"})
        service.AddSeries(symbol, interval, quotetest::ToRecords(quotetest::EsIntradayBars()));
      for (const char* interval : {"Daily", "Weekly"})
        service.AddSeries(symbol, interval, quotetest::ToRecords(quotetest::EsDailyBars()));
    }
    folder = GetGroupsFolder() + "/Bytes";
    fs::remove_all(folder);
    fs::create_directories(folder);
    main = std::make_unique<TVexorMainForm>(services);
    main->resize(1200, 900);
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
    ASSERT_TRUE(main->QuoteConnection());
  }
  void TearDown() override {
    main.reset();
    CurrentLineTool().reset();
    ResetMarketHoursLines();
    fs::remove_all(folder);
  }
  void NothingSaid() {
    for (const auto& m : prompt.Messages) ADD_FAILURE() << m.Text;
    prompt.Messages.clear();
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
  int Windows() const { return static_cast<int>(main->MdiArea->subWindowList().size()); }
  void CloseAll() {
    prompt.Answers.push_back(mrNo);
    ASSERT_TRUE(Sm().CloseWorkspace());
    prompt.Answers.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Opens File, saves it as Name in the folder and closes it; the saved file's path. Chart
  // windows read without an id get one at random: they are numbered from 201 instead.
  std::string OpenAndSave(const std::string& file, const std::string& name, bool numbered = false) {
    EXPECT_TRUE(Sm().OpenWorkspace(file, true)) << file;
    QCoreApplication::processEvents();
    int id = 200;
    if (numbered)
      for (TChartChildWindow* w : Sm().ChartWindows()) w->WindowId = std::to_string(++id);
    const std::string saved = folder + "/" + name;
    Sm().SaveWorkspace(saved);
    CloseAll();
    return saved;
  }
};

}  // namespace

TEST_F(WorkspaceBytes, SavedByTheMainWindowAndSavedAgainAfterAnOpen) {
  const std::string seed = folder + "/seed.vxw";
  std::ofstream(seed, std::ios::binary) << SeedWorkspace(DemoChartNumber());
  ASSERT_TRUE(Sm().OpenWorkspace(seed, true));
  QCoreApplication::processEvents();
  ASSERT_EQ(Windows(), 6);
  NothingSaid();
  const std::string full = folder + "/full.vxw";
  Sm().SaveWorkspace(full);
  CloseAll();
  ExpectKeptBytes("full.vxw", full);

  // Saved, it opens to the same windows: the price histogram column too, which is its own
  // "cpp" element, not an attribute of the chart.
  ASSERT_TRUE(Sm().OpenWorkspace(full, true));
  std::vector<int> histograms;
  for (TChartChildWindow* w : Sm().ChartWindows())
    if (auto* h = dynamic_cast<TPriceHistogram*>(w->CppColumn->Analysis.get()))
      histograms.push_back(h->HistogramNumber);
  EXPECT_EQ(histograms, std::vector<int>{12});
  CloseAll();
  ExpectKeptBytes("full.vxw", OpenAndSave(full, "again.vxw"));

  // A file the main window saved before the workspace document existed saves to its own bytes.
  ExpectKeptBytes("saved-before.vxw", OpenAndSave(FixturePath("saved-before.vxw"), "old.vxw"));
  NothingSaid();
}

TEST_F(WorkspaceBytes, TemplateAndBothBuilders) {
  // The template of the second chart of the seed: its panes, overlays and state.
  const std::string seed = folder + "/seed.vxw";
  std::ofstream(seed, std::ios::binary) << SeedWorkspace(DemoChartNumber());
  ASSERT_TRUE(Sm().OpenWorkspace(seed, true));
  TChartChildWindow* second = nullptr;
  for (TChartChildWindow* w : Sm().ChartWindows())
    if (w->WindowId == "102") second = w;
  ASSERT_NE(second, nullptr);
  const std::string tpl = GetTemplatesFolder() + "/Panes.tpl";
  ASSERT_TRUE(second->WorkspaceXml().SaveTemplateXml(tpl));
  CloseAll();
  ExpectKeptBytes("Panes.tpl", tpl);

  // The portfolio builder's workspace: one stored chart with and without the template.
  ASSERT_TRUE(BuildChartWorkspace(folder, "S&P 500: Daily", DemoChartNumber(), tpl));
  ExpectKeptBytes("built-chart-template.vxw", folder + "/S&P 500_ Daily.vxw");
  ASSERT_TRUE(BuildChartWorkspace(folder, "Plain", DemoChartNumber(), ""));
  ExpectKeptBytes("built-chart.vxw", folder + "/Plain.vxw");

  // The symbol-list builder: live charts at four intervals, with and without the template.
  TQuoteComBuildModel live;
  live.Destination = folder;
  live.AddSymbolRow("ES", "300", true, {"5", "Daily", "15", "Weekly"});
  ASSERT_TRUE(live.Build(tpl)) << testing::PrintToString(live.Outcome.Failed);
  ExpectKeptBytes("built-live-template.vxw", folder + "/ES.vxw");
  live.AddSymbolRow("QC:ES", "120", false, {"5", "", "Daily", ""});
  ASSERT_TRUE(live.Build("", TExistingWorkspaces::Replace))
      << testing::PrintToString(live.Outcome.Failed);
  ExpectKeptBytes("built-live.vxw", folder + "/ES.vxw");

  // Built files open maximised and save in the main window's form.
  ExpectKeptBytes("built-chart-template-saved.vxw",
                  OpenAndSave(folder + "/S&P 500_ Daily.vxw", "saved1.vxw", true));
  ExpectKeptBytes("built-live-saved.vxw", OpenAndSave(folder + "/ES.vxw", "saved2.vxw", true));
  NothingSaid();
}

namespace {

std::string Raw(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Why the table engine cannot read the table.
std::string ReadFailure(const std::string& path) {
  try {
    DataSet table;
    table.LoadFromFile(path);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "it was read";
}

// A table of the root laid over with what is no table, and its bytes put back when it goes.
class TBrokenTable {
 public:
  explicit TBrokenTable(const std::string& name)
      : path_(GetTablePath(name)), bytes_(ReadFile(path_)) {
    std::ofstream(path_, std::ios::binary) << "no table";
  }
  ~TBrokenTable() { Mend(); }
  TBrokenTable(const TBrokenTable&) = delete;
  TBrokenTable& operator=(const TBrokenTable&) = delete;
  void Mend() {
    if (!mended_) std::ofstream(path_, std::ios::binary) << bytes_;
    mended_ = true;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_, bytes_;
  bool mended_ = false;
};

}  // namespace

// A window of the workspace that cannot open now (a live chart while no quote server answers, a
// chart number that is no number), or the part of one that cannot be loaded (swings or a
// histogram pane whose table cannot be read), is said with why, and Save Workspace writes it
// back as it was read, in its place; once what it needs is back, it opens whole.
TEST_F(WorkspaceBytes, WhatCannotOpenNowIsSavedBackAsItWasRead) {
  const std::string no = std::to_string(DemoChartNumber());
  TSwingParams params;
  params.SwingPct = 8;
  params.MinBars = 1;
  const std::string swingsNo =
      std::to_string(TSwings::CreateFromTool(nullptr, DemoChartNumber(), 'D', params)
                         ->SaveAs(DemoChartNumber(), "Kept"));
  TConnectionStatusForm* status = quoteStatus.Form();
  ASSERT_NE(status, nullptr);
  const std::string keptNote =
      " is kept in the workspace as it stands and written back when the workspace is saved.";
  const std::string swings = "<swings hasPrimary=\"1\" primaryId=\"" + swingsNo +
                             "\" hasReference=\"0\" referenceId=\"0\" primaryDegree=\"1\" "
                             "referenceDegree=\"2\"/>";
  struct Case {
    const char* Name;
    std::string Window;  // the second window, between a chart and the quote list
    std::string Table;   // laid over with what is no table, when not empty
    bool QuoteServer;    // the quote server answers
    std::function<std::string(const std::string& table)> Message;
    // The part written back as it was read ("" for the whole window), and as it was read.
    std::function<pugi::xml_node(const pugi::xml_node& window)> Part;
    std::string PartAsRead;
    // With what it needs back: the window opened whole.
    std::function<void(TChartChildWindow& window)> Whole;
  };
  const Case cases[] = {
      {"a live chart while no quote server answers",
       "<chart windowType=\"0\" windowStatus=\"0\" userTitle=\"LiveES\" id=\"302\"><chartbox "
       "live=\"1\" chartNumber=\"0\" chartType=\"I\" symbol=\"ES\" interval=\"5\"><lineSet>"
       "<trend time1=\"3/14/2024 10:00\" price1=\"5001.5\" time2=\"3/15/2024 11:00\" "
       "price2=\"5020.25\"/></lineSet></chartbox></chart>",
       "", false,
       [&](const std::string&) {
         return "Unable to open chart: ES-5 min: no quote server is connected at Scripted "
                "quotes (Connection failed)\r\nThe window \"LiveES\"" +
                keptNote;
       },
       nullptr, "",
       [](TChartChildWindow& w) {
         EXPECT_TRUE(w.IsLiveChart());
         EXPECT_EQ(w.UserTitle, "LiveES");
         EXPECT_EQ(w.ChartBox->LiveSymbol, "ES");
         EXPECT_EQ(w.ChartBox->LiveInterval, "5");
         EXPECT_EQ(w.ChartBox->RootSet().Count(), 1);
       }},
      {"a chart number that is no number",
       "<chart windowType=\"0\" userTitle=\"Odd\"><chartbox chartNumber=\"1x\" "
       "chartType=\"D\"/></chart>",
       "", true,
       [&](const std::string&) {
         return "Unable to open chart: \"1x\" is no chart number\r\nThe window \"Odd\"" + keptNote;
       },
       nullptr, "", nullptr},
      {"swings whose table cannot be read",
       "<chart windowType=\"0\" id=\"302\"><chartbox chartNumber=\"" + no +
           "\" chartType=\"D\" swings=\"manual\">" + swings + "</chartbox></chart>",
       "Swings.cds", true,
       [&](const std::string& table) {
         return "The swings of S&P 500 could not be loaded:\r\nprimary swings " + swingsNo + ": " +
                ReadFailure(table) +
                "\r\nThe workspace keeps them as it holds them: they are written back when it "
                "is saved, as long as the chart's swings are not changed.";
       },
       [](const pugi::xml_node& w) { return w.child("chartbox").child("swings"); }, swings,
       [&](TChartChildWindow& w) {
         EXPECT_EQ(std::to_string(w.ChartBox->Swings->GetPrimaryId()), swingsNo);
       }},
      {"a histogram pane whose table cannot be read",
       "<chart windowType=\"0\" id=\"302\"><chartbox chartNumber=\"" + no +
           "\" chartType=\"D\"/><timeStudies timeStudySize=\"2\" selectedIndex=\"0\"><rsi/>"
           "<histogram histogramNumber=\"12\"/></timeStudies></chart>",
       "HISTGRMS.cds", true,
       [&](const std::string& table) {
         return "Unable to run indicator histogram: " + ReadFailure(table) +
                "\r\nIts pane stays empty and is written back as it was read when the "
                "workspace is saved.";
       },
       [](const pugi::xml_node& w) { return w.child("timeStudies").child("histogram"); },
       "<histogram histogramNumber=\"12\"/>",
       [](TChartChildWindow& w) {
         ASSERT_EQ(w.TimeStudyManager->PaneCount(), 2);
         auto* h = dynamic_cast<THistogramAnalysis*>(w.TimeStudyManager->Pane(1)->Analysis.get());
         ASSERT_NE(h, nullptr);
         EXPECT_EQ(h->HistogramNumber, 12);
       }},
  };
  // One case: an assertion that fails ends it alone.
  auto run = [&](const Case& c) {
    const std::string file = folder + "/kept.vxw";
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace selectedIndex=\"2\">"
           "<chart windowType=\"0\" id=\"301\"><chartbox chartNumber=\"" +
               no + "\" chartType=\"D\"/></chart>"
        << c.Window << "<quoteList windowType=\"1\"/></Workspace></VX4>\n";
    std::unique_ptr<TBrokenTable> broken;
    if (!c.Table.empty()) broken = std::make_unique<TBrokenTable>(c.Table);
    if (!c.QuoteServer) {
      service.Accepting = false;
      service.DropConnections();
      status->ConnectButton->click();
    }
    // As at a start without the quote service: live charts are not asked for.
    ASSERT_TRUE(Sm().OpenWorkspace(file, c.QuoteServer));
    QCoreApplication::processEvents();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, c.Message(broken ? broken->Path() : ""));
    prompt.Messages.clear();
    EXPECT_EQ(main->ChartsTabControl->currentIndex(), Windows() - 1) << "the quote list";

    Sm().SaveWorkspaceCommand();
    NothingSaid();
    pugi::xml_document saved, read;
    ASSERT_TRUE(LoadXmlFile(saved, file));
    ASSERT_TRUE(read.load_string(c.Window.c_str()));
    const pugi::xml_node ws = saved.document_element().child("Workspace");
    std::vector<std::string> names;
    for (pugi::xml_node w : ws.children()) names.emplace_back(w.name());
    EXPECT_EQ(names, (std::vector<std::string>{"chart", "chart", "quoteList"}));
    EXPECT_STREQ(ws.attribute("selectedIndex").value(), "2");
    const pugi::xml_node second = ws.first_child().next_sibling();
    if (c.Part)
      EXPECT_EQ(Raw(c.Part(second)), c.PartAsRead);
    else
      EXPECT_EQ(Raw(second), c.Window);
    CloseAll();

    if (!c.Whole) return;
    if (broken) broken->Mend();
    if (!c.QuoteServer) {
      service.Accepting = true;
      status->ConnectButton->click();
      ASSERT_TRUE(status->Status().IsConnected());
    }
    ASSERT_TRUE(Sm().OpenWorkspace(file, true));
    QCoreApplication::processEvents();
    NothingSaid();
    ASSERT_EQ(Windows(), 3);
    TChartChildWindow* window = nullptr;
    for (TChartChildWindow* w : Sm().ChartWindows())
      if (w->WindowId != "301") window = w;
    ASSERT_NE(window, nullptr);
    c.Whole(*window);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    prompt.Messages.clear();
    run(c);
    CloseAll();
    service.Accepting = true;
    if (!status->Status().IsConnected()) status->ConnectButton->click();
  }
}

// The kept files in the main window's layout, read into the document and written again, without
// any window: the reader keeps every attribute the windows write and the writer gives them back
// as they were.
TEST(WorkspaceDocumentBytes, KeptFilesReadAndWrittenAgain) {
  for (const char* name : {"full.vxw", "saved-before.vxw", "built-chart-template-saved.vxw",
                           "built-live-saved.vxw"}) {
    SCOPED_TRACE(name);
    TWorkspaceDocument doc;
    ASSERT_TRUE(ReadWorkspaceFile(FixturePath(name), doc));
    EXPECT_EQ(WorkspaceText(doc), ReadFile(FixturePath(name)));
  }
  TChartTemplate tpl;
  ASSERT_TRUE(ReadTemplateFile(FixturePath("Panes.tpl"), tpl));
  EXPECT_EQ(TemplateText(tpl), ReadFile(FixturePath("Panes.tpl")));
}

}  // namespace vx
