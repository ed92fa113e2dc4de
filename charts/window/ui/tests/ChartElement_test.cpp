// The saved forms of a chart window: the price pane's "chartbox" element (every field, the read
// defaults, the three kinds of load, the fixed file form under another locale), the window's
// "chart" element with its children and the rebuilt window, and chart templates.
#include <gtest/gtest.h>

#include <QAction>
#include <pugixml.hpp>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Mktdata.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "core/swings/SwingFile.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/tests/MessagePicture.h"
#include "objects/Trend.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/CommaLocale.h"
#include "platform/testsupport/Restore.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

constexpr double kJan3 = 36528;  // 1/3/2000, the first bar of the fixture's charts

std::string Raw(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

std::vector<std::string> ChildNames(const pugi::xml_node& e) {
  std::vector<std::string> names;
  for (pugi::xml_node c : e.children()) names.emplace_back(c.name());
  return names;
}

std::vector<std::string> AttributeNames(const pugi::xml_node& e) {
  std::vector<std::string> names;
  for (pugi::xml_attribute a : e.attributes()) names.emplace_back(a.name());
  return names;
}

struct ElementTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  FakeHost host;
  std::vector<TChartLoadRequest> loads;

  // The pane's loader, recording each request; spreads load their first series alone.
  TChartLoader Recording() {
    return [this](const TChartLoadRequest& r) {
      loads.push_back(r);
      TChartLoadRequest plain = r;
      plain.Options.Spread.IsSpread = false;
      return LoadChartFromTable(plain);
    };
  }
  std::unique_ptr<TVxChartBox> Box() {
    auto box = std::make_unique<TVxChartBox>();
    box->resize(600, 400);
    box->Loader = Recording();
    return box;
  }
  // Reads Xml's chartbox into a new pane.
  std::unique_ptr<TVxChartBox> Read(const std::string& xml, bool& ok, std::string& symbol,
                                    bool allowLive = true) {
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXmlText(doc, xml)) << xml;
    auto box = Box();
    ok = box->ReadXml(doc.child("chartbox"), allowLive, symbol);
    return box;
  }
  static std::string Written(TVxChartBox& box) {
    pugi::xml_document doc;
    box.WriteXml(doc);
    return Raw(doc.child("chartbox"));
  }
};

TEST_F(ElementTest, ChartBoxReadsBackEveryField) {
  const int no = root.AddDaily("Gold", 400);
  auto box = Box();
  ASSERT_EQ(box->OpenChart(no, 'D',
                           {true, "/data/metals", "SILVER", "Silver", "TXT", '/', 2.5, 1.25, 0.5}),
            0);
  box->View.SetRange(300, 380);
  box->View.TopMargin = 12;
  box->View.BottomMargin = 9;
  box->Grid = box->FreezeScale = box->LogScale = true;
  box->FreezeScaleMin = 1234.5f;
  box->FreezeScaleMax = 1300.25f;
  box->TickBars.IsDay = false;
  box->TickBars.IsEvening = box->TickBars.IsBarsPerDay = true;
  box->TickBars.BarsPerDay = 24;
  box->TickBars.ExtendPct = 75;
  box->UseManualSwings();
  box->WaveBands.SetSelected(2, true);
  auto trend = std::make_unique<TTrend>(&box->Objects);
  trend->Point1 = {kJan3 + 7, 105.5f};
  trend->Point2 = {kJan3 + 70, 150.25f};
  box->RootSet().Add(std::move(trend));

  const std::string once = Written(*box);
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXmlText(doc, once));
  const pugi::xml_node e = doc.child("chartbox");
  EXPECT_EQ(AttributeNames(e),
            (std::vector<std::string>{
                "firstVisibleBar", "lastVisibleBar", "topMargin", "bottomMargin", "grid",
                "freezeScale", "freezeScaleMin", "freezeScaleMax", "live", "chartNumber",
                "chartType", "firstBar", "barCount", "isTraining", "trainingLastBar", "isSpread",
                "spreadDir", "spreadFile", "spreadChartName", "spreadVendor", "spreadOperation",
                "spreadFactor1", "spreadFactor2", "spreadFactor3", "swings", "logScale"}));
  EXPECT_EQ(ChildNames(e),
            (std::vector<std::string>{"gentick", "waveBands", "swings", "lineSet"}));
  EXPECT_STREQ(e.attribute("firstBar").value(), "1/3/2000");
  EXPECT_STREQ(e.attribute("freezeScaleMin").value(), "1234.500");
  EXPECT_STREQ(e.attribute("swings").value(), "manual");
  EXPECT_STREQ(e.attribute("barCount").value(), "400");

  loads.clear();
  bool ok = false;
  std::string symbol = "x";
  auto back = Read(once, ok, symbol);
  ASSERT_TRUE(ok);
  EXPECT_EQ(symbol, "");
  ASSERT_EQ(loads.size(), 1u);  // from the first loaded date, with the spread
  EXPECT_EQ(loads[0].Options.LoadMode, lmFromDate);
  EXPECT_EQ(loads[0].Options.StartDate, kJan3);
  EXPECT_TRUE(loads[0].Options.Spread.IsSpread);
  EXPECT_EQ(loads[0].Options.Spread.File, "SILVER");
  EXPECT_EQ(loads[0].Options.Spread.Operation, '/');
  EXPECT_EQ(loads[0].Options.Spread.Factor3, 0.5);
  EXPECT_EQ(back->View.FirstBar, 300);
  EXPECT_EQ(back->View.LastBar, 380);
  EXPECT_EQ(back->View.TopMargin, 12);
  EXPECT_EQ(back->View.BottomMargin, 9);
  EXPECT_TRUE(back->Grid && back->FreezeScale && back->LogScale);
  EXPECT_EQ(back->FreezeScaleMax, 1300.25f);
  EXPECT_EQ(back->Spread.Dir, "/data/metals");
  EXPECT_EQ(back->Spread.ChartName, "Silver");
  EXPECT_EQ(back->Spread.Factor1, 2.5);
  EXPECT_FALSE(back->TickBars.IsDay);
  EXPECT_TRUE(back->TickBars.IsEvening && back->TickBars.IsBarsPerDay);
  EXPECT_EQ(back->TickBars.BarsPerDay, 24);
  EXPECT_EQ(back->TickBars.ExtendPct, 75);
  EXPECT_NE(dynamic_cast<TManualSwings*>(back->Swings.get()), nullptr);
  EXPECT_TRUE(back->WaveBands.IsSelected(2));
  EXPECT_FALSE(back->WaveBands.IsSelected(1));
  ASSERT_EQ(back->RootSet().Count(), 1);
  EXPECT_EQ(back->RootSet().GetItem(0)->Point2.Price, 150.25f);
  EXPECT_EQ(Written(*back), once);
}

// What an element leaves out: the read defaults of the table, the tick settings kept without
// "gentick", and the kind of swings manager from any other text than "atr".
TEST_F(ElementTest, MissingAttributesTakeTheReadDefaults) {
  const int no = root.AddDaily("Bonds", 60);
  const std::string n = std::to_string(no);
  struct Case {
    const char* name;
    std::string xml;
    bool manual;
    bool isDay, isEvening, isBarsPerDay;
    int bars, extendPct;
  };
  // A new pane's tick settings (day, not evening, bars per day, 10, 0) stay without "gentick".
  const Case cases[] = {
      {"bare", "<chartbox chartNumber='" + n + "' chartType='D'/>", false, true, false, true, 10, 0},
      {"gentick without day or percent",
       "<chartbox chartNumber='" + n + "' swings='manual'><gentick isEvening='1'/></chartbox>", true,
       true, true, false, 1, 90},
      {"swings compared with case", "<chartbox chartNumber='" + n + "' swings='ATR'/>", true, true,
       false, true, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    std::string symbol;
    loads.clear();
    auto box = Read(c.xml, ok, symbol);
    ASSERT_TRUE(ok);
    EXPECT_EQ(box->View.TopMargin, 7);
    EXPECT_EQ(box->View.BottomMargin, 4);
    EXPECT_EQ(box->Spread.Factor1, 1.0);
    EXPECT_EQ(box->Spread.Factor2, 1.0);
    EXPECT_EQ(box->Spread.Operation, ' ');
    EXPECT_FALSE(box->Grid || box->FreezeScale || box->LogScale || box->Spread.IsSpread);
    EXPECT_EQ(dynamic_cast<TManualSwings*>(box->Swings.get()) != nullptr, c.manual);
    EXPECT_EQ(box->TickBars.IsDay, c.isDay);
    EXPECT_EQ(box->TickBars.IsEvening, c.isEvening);
    EXPECT_EQ(box->TickBars.IsBarsPerDay, c.isBarsPerDay);
    EXPECT_EQ(box->TickBars.BarsPerDay, c.bars);
    EXPECT_EQ(box->TickBars.ExtendPct, c.extendPct);
    // No first date: the last bars, up to the cut-off.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].Options.LoadMode, lmLastBars);
    EXPECT_EQ(loads[0].Options.MaxBars, 15700);
    EXPECT_EQ(box->Chart->RealBarCount(), 60);
  }
}

// The three loads and the reads that fail.
TEST_F(ElementTest, LoadsByTrainingFirstDateOrLastBars) {
  const int no = root.AddDaily("Notes", 300);
  const std::string n = "chartNumber='" + std::to_string(no) + "' chartType='D'";
  struct Case {
    const char* name;
    std::string attributes;
    bool allowLive;
    bool ok;
    int bars;             // loaded real bars
    std::string symbol;   // handed back
  };
  const Case cases[] = {
      {"training 120", n + " isTraining='1' trainingLastBar='120'", true, true, 120, ""},
      // A chart that fails is named: the workspace's message says which.
      {"training of no bars", n + " isTraining='1' trainingLastBar='0'", true, false, 0,
       "Notes (" + root.data + "/F1)"},
      {"from a first date", n + " firstBar='1/31/2000'", true, true, 280, ""},
      {"comma or dot never matter", n + " firstBar='2000-01-31' spreadFactor1='1,5'", true, true,
       280, ""},
      {"damaged first date", n + " firstBar='13/45/2000x'", true, true, 300, ""},
      // A live chart is named as its window would be, with why the service gave none (these
      // panes have no quote service).
      {"live, not allowed", "chartNumber='0' chartType='I' live='1' symbol='ES' interval='5'",
       false, false, 0, "ES-5 min: the pane has no quote service"},
      {"live without interval", n + " live='1' symbol='ES'", true, false, 0,
       "ES: the live chart names no interval"},
      {"live, no service", n + " live='1' symbol='ES' interval='Daily'", true, false, 0,
       "ES-D: the pane has no quote service"},
      {"live never trains", n + " live='1' symbol='ES' interval='5' isTraining='1'", true, false, 0,
       "ES-5: the pane has no quote service"},
      {"no such chart", "chartNumber='9999' chartType='D'", true, false, 0,
       "number 9999, which is not in the chart list"},
      // Never the chart numbered 0 (or any other).
      {"a chart number that is no number", "chartNumber='1x' chartType='D'", true, false, 0,
       "\"1x\" is no chart number"},
      {"a chart number that is a number", "chartNumber=' " + std::to_string(no) + "' chartType='D'",
       true, true, 300, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = !c.ok;
    std::string symbol = "?";
    auto box = Read("<chartbox " + c.attributes + "/>", ok, symbol, c.allowLive);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(symbol, c.symbol);
    EXPECT_EQ(box->Chart ? box->Chart->RealBarCount() : 0, c.bars);
    const bool training = c.attributes.find("isTraining='1'") != std::string::npos &&
                          c.attributes.find("live='1'") == std::string::npos;
    EXPECT_EQ(box->IsTraining, training);
    if (c.ok && c.bars == 120) {
      EXPECT_EQ(box->Chart->Bar(1).Date, kJan3);  // the first bars
    }
  }
  EXPECT_TRUE(prompt.Messages.empty());
}

// A chart list that cannot be read is said to be damaged (or missing) with the reason, never
// taken for a list that does not hold the chart.
TEST_F(ElementTest, AChartListThatCannotBeReadIsNamedAsSuch) {
  const int no = root.AddDaily("Notes", 300);
  const std::string table = GetChartsTablePath();
  std::ifstream in(table, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  ASSERT_GT(whole.size(), 40u);
  struct Case {
    const char* Name;
    std::function<void()> Lay;
    std::string Start;  // of the chart's name handed back
  } cases[] = {
      {"cut short", [&] { std::ofstream(table, std::ios::binary) << whole.substr(0, whole.size() / 2); },
       "number " + std::to_string(no) + ": the chart list is damaged (Not a valid data packet: "},
      {"gone", [&] { std::filesystem::remove(table); },
       "number " + std::to_string(no) + ": the chart list is missing ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Lay();
    bool ok = true;
    std::string symbol;
    Read("<chartbox chartNumber='" + std::to_string(no) + "' chartType='D'/>", ok, symbol, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(symbol.substr(0, c.Start.size()), c.Start) << symbol;
    EXPECT_EQ(symbol.find("which is not in the chart list"), std::string::npos) << symbol;
  }
}

// Swings whose table cannot be read leave the chart open: why is said, and the element is
// written back as it was read until the swings are changed; with the table back they load.
TEST_F(ElementTest, SwingsThatCannotBeLoadedAreWrittenBackUntilChanged) {
  const int no = root.AddDaily("Notes", 300);
  TSwingParams params;
  params.SwingPct = 8;
  params.MinBars = 1;
  const int32_t file = TSwings::CreateFromTool(nullptr, no, 'D', params)->SaveAs(no, "Mine");
  const std::string swings = "<swings hasPrimary=\"1\" primaryId=\"" + std::to_string(file) +
                             "\" hasReference=\"0\" referenceId=\"0\" primaryDegree=\"1\" "
                             "referenceDegree=\"2\"/>";
  const std::string element = "<chartbox chartNumber='" + std::to_string(no) +
                              "' chartType='D' swings='manual'>" + swings + "</chartbox>";
  const std::string table = GetTablePath("Swings.cds");
  std::ifstream in(table, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::ofstream(table, std::ios::binary) << "<DATAPACKET";

  bool ok = false;
  std::string symbol;
  auto box = Read(element, ok, symbol);
  ASSERT_TRUE(ok) << symbol;
  ASSERT_EQ(prompt.Messages.size(), 1u);
  const std::string& message = prompt.Messages[0].Text;
  const std::string head =
      "The swings of Notes could not be loaded:\r\nprimary swings " + std::to_string(file) + ": ";
  EXPECT_EQ(message.substr(0, head.size()), head) << message;
  EXPECT_NE(message.find("\"" + table + "\""), std::string::npos) << message;
  const std::string tail =
      "\r\nThe workspace keeps them as it holds them: they are written back when it is saved, "
      "as long as the chart's swings are not changed.";
  EXPECT_EQ(message.substr(message.size() - std::min(message.size(), tail.size())), tail);
  EXPECT_FALSE(box->Swings->HasPrimary());
  auto writtenSwings = [](TVxChartBox& b) {
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXmlText(doc, Written(b)));
    return Raw(doc.child("chartbox").child("swings"));
  };
  EXPECT_EQ(writtenSwings(*box), swings);
  EXPECT_EQ(writtenSwings(*box), swings) << "again at the next save";
  // Changed, they are written as they are.
  box->Swings->ClearPrimary();
  EXPECT_EQ(writtenSwings(*box),
            "<swings hasPrimary=\"0\" primaryId=\"0\" hasReference=\"0\" referenceId=\"0\" "
            "primaryDegree=\"-1\" referenceDegree=\"2\"/>");

  // With its table back the file loads, and nothing is said.
  std::ofstream(table, std::ios::binary) << whole;
  prompt.Messages.clear();
  box = Read(element, ok, symbol);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(box->Swings->GetPrimaryId(), file);
  EXPECT_EQ(writtenSwings(*box), swings);
}

// Swings of a kind the manager does not read (automatic swings under another spelling of
// "atr", which makes manual swings) name no swing file: that is said as such, nothing of their
// element is left out of the read, and it goes back whole with the box's "swings" as read.
TEST_F(ElementTest, KeptSwingsGoBackWholeWithTheirKindAsRead) {
  const int no = root.AddDaily("Notes", 300);
  const std::string kept =
      "\r\nThe workspace keeps them as it holds them: they are written back when it is saved, "
      "as long as the chart's swings are not changed.";
  const struct {
    std::string Kind, Swings, Said;
  } cases[] = {
      {"ATR",
       "<swings degreeCount=\"2\" length=\"10\" visible1=\"1\" minBars1=\"5\" factor1=\"2\" "
       "visible2=\"0\" minBars2=\"5\" factor2=\"4\" hasPrimary=\"1\" primaryId=\"-1\" "
       "hasReference=\"1\" referenceId=\"-1\" primaryDegree=\"1\" referenceDegree=\"2\"/>",
       "primary swings -1: there is no swing file -1\r\n"
       "reference swings -1: there is no swing file -1"},
      {"x", "<swings degreeCount=\"2\"/>",
       "primary swings: the element has no primaryId, which names their swing file\r\n"
       "reference swings: the element has no referenceId, which names their swing file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    prompt.Messages.clear();
    TXmlRead read;
    ASSERT_TRUE(read.LoadText("<chartbox chartNumber='" + std::to_string(no) +
                              "' chartType='D' swings='" + c.Kind + "'>" + c.Swings +
                              "</chartbox>"));
    auto box = Box();
    std::string symbol;
    ASSERT_TRUE(box->ReadXml(read.Doc().child("chartbox"), true, symbol)) << symbol;
    EXPECT_EQ(read.LeftOut(), std::vector<std::string>{});
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "The swings of Notes could not be loaded:\r\n" + c.Said + kept);
    for (int save = 0; save < 2; ++save) {
      pugi::xml_document doc;
      ASSERT_TRUE(LoadXmlText(doc, Written(*box)));
      EXPECT_EQ(std::string(doc.child("chartbox").attribute("swings").value()), c.Kind);
      EXPECT_EQ(Raw(doc.child("chartbox").child("swings")), c.Swings);
    }
    // Changed, they are written as they are, with their kind.
    box->Swings->ClearPrimary();
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, Written(*box)));
    EXPECT_EQ(std::string(doc.child("chartbox").attribute("swings").value()), "manual");
    EXPECT_FALSE(doc.child("chartbox").child("swings").attribute("degreeCount"));
  }
}

// Objects outside the loaded bars are kept as the element is read: a file cut short, replaced by
// a shorter one or loaded with fewer bars must not cost the user the drawings past its end. They
// are not drawn nor hit while their bars are missing, are written back as they were read, and
// stand on their bars again once a reload brings the bars back.
TEST_F(ElementTest, ObjectsOutsideTheLoadedBarsAreKept) {
  const int no = root.AddDaily("Corn", 100);  // weekdays from 3 Jan 2000 to 19 May 2000
  std::ostringstream xml;
  xml << "<chartbox chartNumber='" << no << "' chartType='D'><lineSet>"
      << "<trend time1='1/4/2000' price1='100' time2='1/20/2000' price2='110'/>"
      << "<trend time1='1/4/1990' price1='100' time2='1/20/1990' price2='110'/>"
      << "<trend time1='6/1/2000' price1='150' time2='6/9/2000' price2='160'/>"
      << "<price time1='6/5/2000' price1='175' time2='6/5/2000' price2='175'/>"
      << "</lineSet></chartbox>";
  bool ok = false;
  std::string symbol;
  auto box = Read(xml.str(), ok, symbol);
  ASSERT_TRUE(ok);
  box->resize(600, 400);
  ASSERT_EQ(box->RootSet().Count(), 4);
  // The set holds the last read first.
  EXPECT_EQ(box->RootSet().GetItem(3)->Point1.Date, kJan3 + 1);
  const TLine* old = box->RootSet().GetItem(2);
  const TLine* june = box->RootSet().GetItem(1);  // a trend line may stand on future bars
  const TLine* level = box->RootSet().GetItem(0);  // a level may not
  EXPECT_TRUE(old->IsOutOfRange());
  EXPECT_FALSE(june->IsOutOfRange());
  EXPECT_TRUE(level->IsOutOfRange());
  // Not hit where an object never drawn would seem to stand (its pixels are those of no paint).
  for (int x = 0; x < 600; x += 4)
    for (int y = 0; y < 400; y += 4) {
      const TLine* hit = box->Objects.ObjectAt(x, y);
      EXPECT_TRUE(hit != level && hit != old) << x << "," << y;
    }

  const std::string written = Written(*box);
  EXPECT_NE(written.find("6/1/2000"), std::string::npos) << written;
  EXPECT_NE(written.find("6/5/2000"), std::string::npos) << written;
  EXPECT_NE(written.find("1/4/1990"), std::string::npos) << written;

  // The mended file holds June: a reload puts the objects back on their bars.
  charttest::WriteTxt(root.data, "F1", charttest::Weekdays("20000103", 130));
  ASSERT_TRUE(box->Chart->Reload());
  EXPECT_FALSE(june->IsOutOfRange());
  EXPECT_FALSE(level->IsOutOfRange());
  EXPECT_TRUE(old->IsOutOfRange());
}

TEST_F(ElementTest, SameBytesUnderADecimalCommaLocale) {
  const int no = root.AddDaily("Wheat", 50);
  auto box = Box();
  ASSERT_EQ(box->OpenChart(no, 'D', {false, "", "", "", "", ' ', 1.5, 1, 1}), 0);
  box->FreezeScaleMin = 99.125f;
  box->FreezeScaleMax = 1e9f;
  const std::string plain = Written(*box);
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale";
  EXPECT_EQ(Written(*box), plain);
  EXPECT_NE(plain.find("freezeScaleMin=\"99.125\""), std::string::npos) << plain;
  EXPECT_NE(plain.find("spreadFactor1=\"1.5\""), std::string::npos) << plain;
  bool ok = false;
  std::string symbol;
  auto back = Read(plain, ok, symbol);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back->FreezeScaleMin, 99.125f);
  EXPECT_EQ(back->Spread.Factor1, 1.5);
}

// A chart read back in training keeps the objects drawn past its cut-off: they lie on bars the
// data file holds and show again once training ends.
TEST_F(ElementTest, ATrainingChartKeepsTheObjectsPastItsCutoff) {
  const int no = root.AddDaily("Oats", 100);  // weekdays from 3 Jan 2000 to 19 May 2000
  std::ostringstream xml;
  xml << "<chartbox chartNumber='" << no << "' chartType='D' isTraining='1' trainingLastBar='50'>"
      << "<lineSet><regression time1='4/3/2000' price1='100' time2='4/20/2000' price2='110'/>"
      << "</lineSet></chartbox>";
  bool ok = false;
  std::string symbol;
  auto box = Read(xml.str(), ok, symbol);
  ASSERT_TRUE(ok);
  EXPECT_EQ(box->Chart->RealBarCount(), 50);
  ASSERT_EQ(box->RootSet().Count(), 1);
  EXPECT_TRUE(box->RootSet().GetItem(0)->IsOutOfRange());  // not drawn meanwhile
}

// ---- The chart window's element ----

struct ChartElementTest : ElementTest {
  std::vector<std::unique_ptr<TChartChildWindow>> windows;
  TChartChildWindow& Window() {
    windows.push_back(std::make_unique<TChartChildWindow>(&host));
    windows.back()->resize(640, 480);
    return *windows.back();
  }
  TChartChildWindow& Opened(int no) {
    TChartChildWindow& w = Window();
    EXPECT_TRUE(w.OpenChart(Daily(no)));
    return w;
  }
  // The window's element written under a parent and read into a new window.
  TChartChildWindow* Reopen(TChartChildWindow& from, std::string* xml = nullptr) {
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("Workspace");
    from.WriteXml(parent);
    if (xml) *xml = Raw(parent.first_child());
    return ReadInto(parent.first_child());
  }
  TChartChildWindow* ReadInto(const pugi::xml_node& e) {
    TChartChildWindow& w = Window();
    std::string symbol;
    return w.LoadChartFromXml(e, true, symbol) ? &w : nullptr;
  }
  TChartChildWindow* ReadText(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXmlText(doc, xml)) << xml;
    return ReadInto(doc.document_element());
  }
  void TearDown() override {
    windows.clear();
    CurrentLineTool().reset();
  }
};

TEST_F(ChartElementTest, WritesItsChildrenInOrderAndReadsBack) {
  const int no = root.AddDaily("S&P 500", 400);
  TChartChildWindow& w = Opened(no);
  w.Notes = "watch the gap\nthen 1400";
  w.UserTitle = "Index";
  ASSERT_TRUE(w.IsModified());
  std::string xml;
  TChartChildWindow* back = Reopen(w, &xml);
  EXPECT_TRUE(w.IsModified());  // written, not yet saved
  w.MarkSaved();
  EXPECT_FALSE(w.IsModified());

  pugi::xml_document doc;
  ASSERT_TRUE(LoadXmlText(doc, xml));
  const pugi::xml_node e = doc.child("chart");
  EXPECT_EQ(AttributeNames(e),
            (std::vector<std::string>{"windowType", "windowStatus", "left", "top", "width",
                                      "height", "userTitle", "notes", "id"}));
  EXPECT_STREQ(e.attribute("windowType").value(), "0");
  EXPECT_EQ(ChildNames(e), (std::vector<std::string>{"chartbox", "timeStudies", "indicators",
                                                     "update", "state"}));
  const pugi::xml_node update = e.child("update");
  EXPECT_EQ(Raw(update), "<update autoUpdate=\"0\" frequency=\"10\" interval=\"1\"/>");

  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->IsModified());
  EXPECT_EQ(back->Notes, "watch the gap\nthen 1400");
  EXPECT_EQ(back->WindowId, w.WindowId);
  EXPECT_EQ(back->windowTitle(), "Index");
  EXPECT_EQ(back->ChartBox->View.FirstBar, w.ChartBox->View.FirstBar);
  EXPECT_EQ(back->ChartBox->View.LastBar, 400);
}

// A workspace saved in training reopens at the cut-off, and ending training there brings every
// bar back with the objects drawn on them.
TEST_F(ChartElementTest, TrainingEndsWithEveryBarAfterAReopen) {
  const int no = root.AddDaily("Oats", 100);
  TChartChildWindow& w = Opened(no);
  // A line on real bars only: past the cut-off it is out of range.
  auto trend =
      TRegression::CreateAt(&w.ChartBox->Objects, {w.ChartOf()->GetBar(70).Date, 100, 0, 0});
  trend->Point2 = {w.ChartOf()->GetBar(80).Date, 110, 0, 0};
  w.ChartBox->RootSet().Add(std::move(trend));
  w.Modified = false;
  w.SetTrainingMode(true);
  CurrentLineTool().reset();
  w.ApplyTrainingCutoff(50);
  TChartChildWindow* back = Reopen(w);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsTraining());
  EXPECT_EQ(back->RealBarCount(), 50);
  EXPECT_EQ(back->ChartBox->TrainingLastBar, 50);
  ASSERT_EQ(back->ChartBox->RootSet().Count(), 1);
  EXPECT_TRUE(back->ChartBox->RootSet().GetItem(0)->IsOutOfRange());
  EXPECT_TRUE(back->TrainingForward());
  EXPECT_EQ(back->RealBarCount(), 51);
  back->SetTrainingMode(false);
  EXPECT_EQ(back->RealBarCount(), 100);
  ASSERT_EQ(back->ChartBox->RootSet().Count(), 1);
  EXPECT_FALSE(back->ChartBox->RootSet().GetItem(0)->IsOutOfRange());
}

TEST_F(ChartElementTest, UpdateElementAndVisibleRange) {
  const int no = root.AddDaily("Oil", 400);
  const std::string box = "<chartbox chartNumber='" + std::to_string(no) +
                          "' chartType='D' firstVisibleBar='100' lastVisibleBar='150'/>";
  {
    IniFile ini(GetVXIniPath());
    ini.WriteInteger("AutoUpdate", "Frequency", 10);
    ini.WriteInteger("AutoUpdate", "Interval", 1);
    ini.UpdateFile();
  }
  // No "update": the settings file's 10 and 1; the range keeps its width, moved to the end.
  TChartChildWindow* w = ReadText("<chart>" + box + "</chart>");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->UpdateFrequency, 10);
  EXPECT_EQ(w->UpdateUnitSeconds, 1);
  EXPECT_FALSE(w->AutoUpdateTimer->isActive());
  EXPECT_EQ(w->ChartBox->View.FirstBar, 350);
  EXPECT_EQ(w->ChartBox->View.LastBar, 400);
  // On: the timer runs at once, with the element's defaults 1 and 1 for what it leaves out.
  w = ReadText("<chart>" + box + "<update autoUpdate='1'/></chart>");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->AutoUpdate);
  EXPECT_TRUE(w->AutoUpdateTimer->isActive());
  EXPECT_EQ(w->AutoUpdateTimer->interval(), 1000);
  w = ReadText("<chart>" + box + "<update autoUpdate='0' frequency='30' interval='60'/></chart>");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DataFeed().AutoUpdatePeriodMs(), 30 * 60 * 1000);
  EXPECT_FALSE(w->AutoUpdateTimer->isActive());
  // A damaged frequency: the shortest period the options allow, not a reload on every pass.
  w = ReadText("<chart>" + box + "<update autoUpdate='1' frequency='0'/></chart>");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->AutoUpdateTimer->isActive());
  EXPECT_EQ(w->AutoUpdateTimer->interval(), 1000);
  // A range that is no range: the last bars.
  w = ReadText("<chart><chartbox chartNumber='" + std::to_string(no) +
               "' firstVisibleBar='50' lastVisibleBar='50'/></chart>");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ChartBox->View.FirstBar, 137);
  EXPECT_EQ(w->ChartBox->View.LastBar, 400);
  // Without a price pane there is no chart to show.
  EXPECT_EQ(ReadText("<chart><state/></chart>"), nullptr);
}

TEST_F(ChartElementTest, TemplatesKeepTheirShapeAndAddPanes) {
  const int no = root.AddDaily("Gold", 200);
  TChartChildWindow& from = Opened(no);
  from.ChartBox->State.SetBarType(0);
  from.ChartBox->State.SetThickBars();
  const std::string tpl = GetTemplatesFolder() + "/Candles.tpl";
  ASSERT_TRUE(from.WorkspaceXml().SaveTemplateXml(tpl));
  std::ifstream in(tpl);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "<?xml version=\"1.0\"?>");
  EXPECT_EQ(lines[1], "<template>");
  EXPECT_EQ(lines.back(), "</template>");
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXmlFile(doc, tpl));
  EXPECT_EQ(ChildNames(doc.child("template")),
            (std::vector<std::string>{"timeStudies", "indicators", "state"}));

  TChartChildWindow& to = Opened(no);
  ASSERT_TRUE(to.WorkspaceXml().LoadTemplate(tpl));
  EXPECT_EQ(to.ChartBox->State.GetBarType(), 0);
  EXPECT_TRUE(to.ChartBox->State.IsThickBars());

  // A template's panes come in addition to those open.
  const std::string panes = GetTemplatesFolder() + "/Panes.tpl";
  std::ofstream(panes) << "<?xml version=\"1.0\"?>\n<template>\n<timeStudies><rsi/><macd/>"
                          "</timeStudies>\n</template>\n";
  ASSERT_TRUE(to.WorkspaceXml().LoadTemplate(panes));
  ASSERT_TRUE(to.WorkspaceXml().LoadTemplate(panes));
  EXPECT_EQ(to.TimeStudyManager->PaneCount(), 4);
  EXPECT_EQ(to.ChartBox->State.GetBarType(), 0);  // no state in it: the state stays
  // (This window has no indicators to read the panes with: the message says so.)
  prompt.Messages.clear();

  // One that does not parse changes nothing.
  const std::string bad = GetTemplatesFolder() + "/Bad.tpl";
  std::ofstream(bad) << "<template><state barType='3'>";
  EXPECT_FALSE(to.WorkspaceXml().LoadTemplate(bad));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Unable to open \"" + bad + "\": line 1: Start-end tags mismatch");
  EXPECT_EQ(to.ChartBox->State.GetBarType(), 0);
  EXPECT_EQ(to.TimeStudyManager->PaneCount(), 4);

  // The dialogs open on the templates folder with the template filter.
  prompt.Files.push_back(tpl);
  to.LoadTemplateDialog();
  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  EXPECT_EQ(prompt.FileChoices[0].Filter, "template files|*.tpl");
  EXPECT_EQ(prompt.FileChoices[0].DefaultExt, "tpl");
  EXPECT_FALSE(prompt.FileChoices[0].Save);
}

// A file that is no template (another top element) is refused from the chart menu with why,
// and the window stays as it was, unmodified; elements a template does not hold are named once
// with their lines, and the rest applies.
TEST_F(ChartElementTest, LoadTemplateRefusesAFileThatIsNoTemplate) {
  const int no = root.AddDaily("A", 200);
  TChartChildWindow& w = Opened(no);
  w.Modified = false;
  const int panes = w.TimeStudyManager->PaneCount();
  const int barType = w.ChartBox->State.GetBarType();
  const std::string page = GetTemplatesFolder() + "/Page.tpl";
  std::ofstream(page) << "<?xml version=\"1.0\"?>\n<html>\n<timeStudies><rsi/></timeStudies>\n"
                         "<state barType=\"3\"/>\n</html>\n";
  QAction* load = w.Menus().Item(TChartCmd::LoadTemplate);
  ASSERT_NE(load, nullptr);
  prompt.Files.push_back(page);
  load->trigger();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Unable to open \"" + page + "\": its top element is <html>, not <template>");
  EXPECT_FALSE(w.Modified);
  EXPECT_FALSE(w.IsModified());
  EXPECT_EQ(w.TimeStudyManager->PaneCount(), panes);
  EXPECT_EQ(w.ChartBox->State.GetBarType(), barType);

  const std::string mixed = GetTemplatesFolder() + "/Mixed.tpl";
  std::ofstream(mixed) << "<?xml version=\"1.0\"?>\n<template>\n<timeStudies><rsi/></timeStudies>\n"
                          "<Indicators><ma/></Indicators>\n<Notes/>\n</template>\n";
  prompt.Files.push_back(mixed);
  load->trigger();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text,
            "\"" + mixed +
                "\" was read in part; this was left out:\r\n"
                // This window has no indicators to read its panes with.
                "line 3: the element <rsi> in <timeStudies> is not read\r\n"
                "line 4: the element <Indicators> is nothing a template holds\r\n"
                "line 5: the element <Notes> is nothing a template holds");
  EXPECT_EQ(w.TimeStudyManager->PaneCount(), panes + 1);
  EXPECT_TRUE(w.Modified);
}

// The refusal as the user reads it: the file named, and its top element shown as it is written
// (a picture, message-template-html.png).
TEST_F(ChartElementTest, TheRefusalOfAPageShowsItsTopElementAsWritten) {
  TChartChildWindow& w = Opened(root.AddDaily("A", 200));
  const std::string page = GetTemplatesFolder() + "/Page.tpl";
  std::ofstream(page) << "<?xml version=\"1.0\"?>\n<html>\n<body/>\n</html>\n";
  TQtMessagePrompt qt;
  const TMessagePromptScope useQt(qt);
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    messagetest::CheckMessageWindow(
        d, {"Unable to open \"" + page + "\": its top element is <html>, not <template>"},
        "message-template-html.png");
  });
  EXPECT_FALSE(w.WorkspaceXml().LoadTemplate(page));
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TVxMessageBox"});
}

}  // namespace

}  // namespace vx
