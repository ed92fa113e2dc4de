// The time-study pane manager over a price pane, with analyses made by a stand-in of the
// indicators' services: the nine panes, tabbed and stacked layout, the walk, the crosshairs and
// the "timeStudies" element.
#include "charts/window/ui/TimeStudyManager.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTabBar>
#include <QWidget>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "objects/tests/FakeChart.h"
#include "objects/tests/FakeSwings.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/services/IndicatorServices.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/TimeStudyLayout.h"
#include "core/settings/Vxini.h"
#include "core/text/XmlUtils.h"

namespace vx {

using namespace vx;
using namespace vx::test;

namespace {

// An analysis named by its element, writing its attributes back; "indicator" and "number" say
// what the services answer of it.
class FakeAnalysis : public TVxAnalysis {
 public:
  // Keeps the element's name and its attributes in their order, but no child elements; a timeBand
  // inside the element therefore has to be written by the manager, not by this class.
  FakeAnalysis(IAnalysisView& view, const pugi::xml_node& element) : TVxAnalysis(view) {
    name_ = element.name();
    for (pugi::xml_attribute a : element.attributes()) attrs_.emplace_back(a.name(), a.value());
  }
  // For an analysis put into a pane by hand: it has a name and no attributes.
  FakeAnalysis(IAnalysisView& view, std::string name) : TVxAnalysis(view), name_(std::move(name)) {}
  void GetElementName(std::string& name) const override { name = name_; }
  void WriteXml(pugi::xml_node node) const override {
    for (const auto& [k, v] : attrs_) node.append_attribute(k.c_str()) = v.c_str();
  }
  void Calculate() override { ++Calculated; }
  // A missing key gives an empty string, which never equals a number turned to text, so an element
  // without histogramNumber matches no histogram.
  std::string Attr(const std::string& key) const {
    for (const auto& [k, v] : attrs_)
      if (k == key) return v;
    return {};
  }
  int Calculated = 0;

 private:
  std::string name_;
  std::vector<std::pair<std::string, std::string>> attrs_;
};

// The services: "rsi", "macd", "vxOscillator" and "histogram" are made, "broken" throws, others
// are no analysis.
struct PaneManager : ::testing::Test {
  TestRoot root;
  TIndicatorServices indicators;
  TServices services;
  TScriptedPrompt prompt;
  std::vector<std::string> asked;
  QWidget window;
  // The window owns the box and the tab bar as their Qt parent and deletes them. It is declared
  // after the services and the prompt, so these are still alive when the widgets go.
  TVxChartBox* box = new TVxChartBox(&window);
  QTabBar* tabs = new QTabBar(&window);

  PaneManager() {
    services.Indicators = &indicators;
    box->SetServices(services);
    TIndicatorServices& s = indicators;
    s.PaneAnalysisFromXml = [this](const std::string& name, IAnalysisView& view,
                                   const pugi::xml_node& e,
                                   IAnalysisPane*) -> std::unique_ptr<TVxAnalysis> {
      // Logged before the outcome is decided, so the list also holds the names that throw or give
      // no analysis.
      asked.push_back(name);
      if (name == "broken") throw std::runtime_error("no table");
      if (name == "rsi" || name == "macd" || name == "vxOscillator" || name == "histogram")
        return std::make_unique<FakeAnalysis>(view, e);
      return nullptr;
    };
    s.IsIndicator = [](const TVxAnalysis& a) {
      std::string n;
      a.GetElementName(n);
      return n != "trz";
    };
    // Both the element name and the number must match: histogramNumber="4" answers for 4 and for
    // no other number.
    s.ShowsHistogram = [](const TVxAnalysis& a, int number) {
      const auto* f = dynamic_cast<const FakeAnalysis*>(&a);
      std::string n;
      a.GetElementName(n);
      return f && n == "histogram" && f->Attr("histogramNumber") == std::to_string(number);
    };
    window.resize(600, 900);
    box->resize(500, 400);
    box->Chart = std::make_unique<FakeBars>(FakeBars::Daily(60, 45293, true, 5));
    box->AttachLoadedChart();
    box->View.SetRange(1, 60);
    // Bands are read from XML just when primary swings exist, so the fixture supplies some and a
    // test can clear them.
    box->Swings =
        std::make_unique<FakeSwings>(std::vector<PivotAt>{{10, 'L', 100}, {30, 'H', 120}});
    // Looks at the swings when called, so clearing them later changes the answer without setting
    // the callback again.
    box->HasPrimarySwings = [this] { return box->Swings->HasPrimary(); };
  }

  static pugi::xml_document Doc(const char* xml) {
    pugi::xml_document d;
    d.load_string(xml);
    return d;
  }
  // The manager appends its element to a parent, so a throwaway one is made and its first child
  // printed. Raw format adds no indents or line breaks, which lets tests compare the whole element
  // as one string.
  static std::string Written(const TTimeStudyManager& m) {
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("chart");
    m.WriteXml(parent);
    std::ostringstream out;
    parent.first_child().print(out, "", pugi::format_raw);
    return out.str();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : prompt.Messages) texts.push_back(m.Text);
    return texts;
  }
};

}  // namespace

TEST(TimeStudyLayout, PaneHeightsOfTheSizeIndexes) {
  TestRoot root;  // its VX.INI has no [Time Window Size]
  // The expected heights fit screen height x size value / 600: 1200 x 50 / 600 = 100 here, and 900
  // x 75 / 600 = 112.5 for the extra large size. That case tells the rounding apart, since
  // rounding halves up would give 113, while 97.5 becomes 98 either way.
  EXPECT_EQ(TimeStudyPaneHeight(tssMedium, 1200), 100);
  EXPECT_EQ(TimeStudyPaneHeight(tssTiny, 600), 20);
  EXPECT_EQ(TimeStudyPaneHeight(tssXLarge, 900), 112);  // 112.5: halves go to even
  EXPECT_EQ(TimeStudyPaneHeight(tssLarge, 900), 98);    // 97.5
  EXPECT_EQ(TimeStudyPaneHeight(9, 1200), 100);         // any other index: 50
  // The new value counts at the next call, with no reload between: 1200 x 30 / 600 = 60.
  WriteVXIniInteger("Time Window Size", "Small", 30);
  EXPECT_EQ(TimeStudyPaneHeight(tssSmall, 1200), 60);
}

TEST(TimeStudyLayout, PlacesWalksAndSlots) {
  TTimeStudyPlacing in;
  in.Count = 3;
  in.PaneHeight = 100;
  in.TabSetHeight = 20;
  in.AvailableHeight = 800;
  in.Width = 500;
  in.Bottom = 900;
  // Tabbed: the tab set on the bottom, every pane just above it.
  TTimeStudyPlaces p = PlaceTimeStudyPanes(in);
  EXPECT_TRUE(p.TabSetShown);
  // Counted up from Bottom: the tab set's top is 900 - 20 = 880 and the panes' top 880 - 100 =
  // 780. The panes share one rectangle, so the height used is one pane and the tab set, 120,
  // whatever the count.
  EXPECT_EQ(p.TabSet, (TPaneRect{0, 880, 500, 20}));
  ASSERT_EQ(p.Panes.size(), 3u);
  for (const TPaneRect& r : p.Panes) EXPECT_EQ(r, (TPaneRect{0, 780, 500, 100}));
  EXPECT_EQ(p.UsedHeight, 120);
  // Stacked: pane i with its top at Bottom - (i + 1) x height.
  in.Tabbed = false;
  p = PlaceTimeStudyPanes(in);
  EXPECT_FALSE(p.TabSetShown);
  EXPECT_EQ(p.Panes[0], (TPaneRect{0, 800, 500, 100}));
  EXPECT_EQ(p.Panes[2], (TPaneRect{0, 600, 500, 100}));
  EXPECT_EQ(p.UsedHeight, 300);
  // Too short a window: the price pane keeps a pane's height.
  in.AvailableHeight = 200;
  p = PlaceTimeStudyPanes(in);
  // Three panes and the price pane share 200, so each gets 200 / 4 = 50 and the panes use 150
  // instead of the 300 they ask for.
  EXPECT_EQ(p.Panes[0].Height, 50);
  EXPECT_EQ(p.UsedHeight, 150);
  in.Hidden = true;
  EXPECT_EQ(PlaceTimeStudyPanes(in).UsedHeight, 0);
  EXPECT_TRUE(PlaceTimeStudyPanes(in).Panes.empty());

  // The last row is the odd one: tabbed with nothing selected gives no pane to visit but still one
  // slot, because slots follow the layout and not the selection.
  struct Walk {
    int count;
    bool hidden, tabbed;
    int selected;
    std::vector<int> visits;
    int slotCount;
  } walks[] = {
      {3, false, true, 1, {1}, 1}, {3, false, false, 1, {2, 1, 0}, 3}, {3, true, false, 1, {}, 0},
      {3, true, true, 1, {}, 0},   {0, false, false, -1, {}, 0},       {2, false, true, -1, {}, 1},
  };
  for (const Walk& w : walks) {
    std::vector<int> visits;
    // A negative index ends the walk. Stacked panes are visited from the highest index to 0, which
    // is top to bottom on screen as pane 0 lies lowest; tabbed, the walk visits the selected pane
    // and stops.
    for (int i = FirstPaneOfWalk(w.count, w.hidden, w.tabbed, w.selected); i >= 0;
         i = NextPaneOfWalk(i, w.tabbed))
      visits.push_back(i);
    // On failure the three values run together to name the row: 301 is three panes, not hidden,
    // tabbed.
    EXPECT_EQ(visits, w.visits) << w.count << w.hidden << w.tabbed;
    EXPECT_EQ(VisiblePaneSlots(w.count, w.hidden, w.tabbed), w.slotCount);
  }
}

TEST_F(PaneManager, NinePanesOneTabEachAndTheMessages) {
  TTimeStudyManager manager(&window, nullptr, tabs, box, TTimeStudyManager::kLarge);
  int relayouts = 0;
  manager.Relayout = [&] { ++relayouts; };
  EXPECT_TRUE(tabs->isHidden());
  // A number above 0 asks for an open pane, counted from 1, and 0 opens a new one. With no pane
  // open this gives null and the first of the two messages below.
  EXPECT_EQ(manager.GetPane(1), nullptr);
  for (int i = 1; i <= 9; ++i) ASSERT_NE(manager.GetPane(0), nullptr) << i;
  EXPECT_EQ(manager.GetPane(0), nullptr);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Unable to open time study window.",
                            "Unable to open a new window. Close an existing time study window "
                            "and try again."}));
  // One relayout for each pane opened; the two refused calls cause none.
  EXPECT_EQ(relayouts, 9);
  EXPECT_EQ(tabs->count(), 9);
  EXPECT_EQ(tabs->tabText(8), "New");
  EXPECT_EQ(tabs->currentIndex(), 8);  // the newest is selected
  EXPECT_FALSE(tabs->isHidden());

  // Pane numbers start at 1 and tabs at 0, so pane 3 has tab 2.
  TVxTimeStudyBox* third = manager.GetPane(3);
  manager.SetPaneCaption(third, "RSI 14,5");
  EXPECT_EQ(tabs->tabText(2), "RSI 14,5");
  // The caption set on the pane itself reaches the tab too, so the manager need not be told
  // separately.
  third->SetCaption("MACD 12,26,9");  // as an analysis names its pane
  EXPECT_EQ(tabs->tabText(2), "MACD 12,26,9");
  EXPECT_EQ(third->PaneNumber(), 3);
  manager.ClosePane(third);
  EXPECT_EQ(manager.PaneCount(), 8);
  EXPECT_EQ(manager.PaneNumber(third), -1);
  EXPECT_EQ(tabs->count(), 8);
  // The later tabs move down one place, so index 2 now shows the pane that was fourth, still with
  // its first caption.
  EXPECT_EQ(tabs->tabText(2), "New");
  manager.HideAll();
  EXPECT_TRUE(tabs->isHidden());
  manager.CloseAllPanes();  // shows them first
  EXPECT_FALSE(manager.Hidden);
  EXPECT_FALSE(manager.HasPanes());
  EXPECT_TRUE(tabs->isHidden());  // the last pane took the tab set with it
}

TEST_F(PaneManager, TabbedPanesOverlapWithTheSelectedInFrontStackedOnesDoNot) {
  window.show();
  TTimeStudyManager manager(&window, nullptr, tabs, box, TTimeStudyManager::kLarge);
  TVxTimeStudyBox* a = manager.GetPane(0);
  TVxTimeStudyBox* b = manager.GetPane(0);
  TVxTimeStudyBox* c = manager.GetPane(0);
  // The pane height depends on the screen and the tab height on the style, so the expected places
  // are worked out from both rather than written as numbers.
  const int h = manager.PaneHeight();
  const int tabH = tabs->sizeHint().height();
  EXPECT_EQ(manager.LayoutPanes(800, 500, 900), h + tabH);
  EXPECT_EQ(tabs->geometry(), QRect(0, 900 - tabH, 500, tabH));
  for (TVxTimeStudyBox* p : {a, b, c}) EXPECT_EQ(p->geometry(), QRect(0, 900 - tabH - h, 500, h));
  // childAt passes over hidden widgets and gives the topmost one at the point, so it reveals which
  // of the overlapping panes is in front.
  auto frontAt = [&](QPoint at) { return window.childAt(at); };
  const QPoint inPanes(250, 900 - tabH - h / 2);
  EXPECT_EQ(frontAt(inPanes), c);
  tabs->setCurrentIndex(0);  // a click on the first tab
  EXPECT_EQ(frontAt(inPanes), a);
  manager.StartPaneIteration();
  EXPECT_EQ(manager.CurrentPane(), static_cast<TVxGraphBox*>(a));
  manager.NextPane();
  // One step ends the walk, because the two panes behind the selected one are not visited.
  EXPECT_TRUE(manager.PaneIterationDone());
  EXPECT_EQ(manager.VisiblePaneSlots(), 1);

  manager.SetStacked();
  EXPECT_TRUE(tabs->isHidden());
  EXPECT_EQ(manager.LayoutPanes(800, 500, 900), 3 * h);
  EXPECT_EQ(a->geometry(), QRect(0, 900 - h, 500, h));
  EXPECT_EQ(c->geometry(), QRect(0, 900 - 3 * h, 500, h));
  std::vector<TVxGraphBox*> walked;
  for (manager.StartPaneIteration(); !manager.PaneIterationDone(); manager.NextPane())
    walked.push_back(manager.CurrentPane());
  // The pane opened last is on top of the stack, so the walk meets c first and a last.
  EXPECT_EQ(walked, (std::vector<TVxGraphBox*>{c, b, a}));
  EXPECT_EQ(manager.VisiblePaneSlots(), 3);

  manager.HideAll();
  EXPECT_EQ(manager.LayoutPanes(800, 500, 900), 0);
  manager.StartPaneIteration();
  EXPECT_TRUE(manager.PaneIterationDone());
  EXPECT_EQ(manager.VisiblePaneSlots(), 0);
  manager.SetTabbed();  // shows them again
  EXPECT_FALSE(manager.Hidden);
  EXPECT_FALSE(tabs->isHidden());
  // The selection made by the click on the first tab has outlasted both the stacked layout and the
  // hiding.
  EXPECT_EQ(frontAt(inPanes + QPoint(0, 0)), a);

  // A new size: every pane takes the new height.
  manager.SetPaneSize(tssTiny);
  EXPECT_EQ(manager.PaneHeight(), TimeStudyPaneHeight(tssTiny, window.screen()->size().height()));
  // b is behind the selected pane and LayoutPanes was not called again, so SetPaneSize itself
  // resizes panes that are out of sight too.
  EXPECT_EQ(b->height(), manager.PaneHeight());
}

TEST_F(PaneManager, CrosshairsRecalculationAndScrolling) {
  TTimeStudyManager manager(&window, nullptr, tabs, box, 0);
  TVxTimeStudyBox* a = manager.GetPane(0);
  TVxTimeStudyBox* b = manager.GetPane(0);
  manager.ResetCrosshairs();
  manager.MoveCrosshairs(77, 5);
  EXPECT_TRUE(a->CrosshairDrawn && b->CrosshairDrawn);
  EXPECT_EQ(b->CrosshairX, 77);
  manager.HideCrosshairs();
  EXPECT_FALSE(a->CrosshairDrawn || b->CrosshairDrawn);

  // The pane takes ownership on the next line; the raw pointer is kept to read the count and is
  // good as long as the pane holds this analysis.
  auto* analysis = new FakeAnalysis(manager.View(), "rsi");
  a->Analysis.reset(analysis);
  TTimeBand band;
  band.Time = box->Chart->Bar(20).Date;
  // Time lies on a bar but PrevTime on none, as twelve daily bars span far less than 100 days.
  // Recalculating drops a band that has lost one of its ends.
  band.PrevTime = box->Chart->Bar(12).Date - 100;  // before the first bar
  b->SetTimeBand(band);
  manager.RecalculatePanes();
  EXPECT_EQ(analysis->Calculated, 1);
  EXPECT_FALSE(b->TimeBandOn);
  // Scrolling and repainting compute nothing.
  a->resize(400, 100);
  // The ranges 1-20, 20-39 and 40-59 all lie within the 60 bars. The count must stay at the 1 left
  // by RecalculatePanes.
  for (int first : {1, 20, 40}) {
    box->View.SetRange(first, first + 19);
    box->Refresh();
    manager.RepaintPanes();
    a->RenderContent();
  }
  EXPECT_EQ(analysis->Calculated, 1);
  EXPECT_TRUE(manager.HasIndicatorPanes());
  EXPECT_FALSE(manager.ShowsHistogram(4));
}

TEST_F(PaneManager, TheElementReadAndWrittenBack) {
  TTimeStudyManager manager(&window, nullptr, tabs, box, 0);
  // The input mixes the cases: a band with two date styles, an XML comment that pugixml drops by
  // default, an element asked for under another name, an unknown one, one that throws, and one
  // that the services are not asked for.
  const auto saved = Doc(
      R"(<timeStudies timeStudySize="1" selectedIndex="0"><rsi length="14"><timeBand )"
      R"(time="2024-01-29" prevTime="17.1.2024" topRight="7" name="Bull high"/></rsi><!-- x -->)"
      R"(<storchRsi a="1"/><unknown/><histogram histogramNumber="4"/><broken n="2">)"
      R"(<timeBand time="2024-01-29" name="x"/></broken><trz kind="2"><zone/></trz>)"
      R"(</timeStudies>)");
  manager.ReadXml(saved.first_child());
  // storchRsi is asked for as vxOscillator, yet the analysis is built from the element and so
  // keeps the name it is written back under. trz is missing here because its pane is filled
  // without this service.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"rsi", "vxOscillator", "unknown", "histogram", "broken"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Unable to run indicator broken: no table\r\nIts pane stays empty and "
                            "is written back as it was read when the workspace is saved."}));
  // The failing child keeps its pane, empty, and says so on its tab; the unknown one makes none
  // (it is left for the message about what the file holds that is not read).
  ASSERT_EQ(manager.PaneCount(), 5);
  EXPECT_EQ(manager.SizeIndex, 1);
  // A newly opened pane selects itself, so the saved index has to be applied after the panes are
  // made, or the last one would stay in front.
  EXPECT_EQ(tabs->currentIndex(), 0);
  for (int i : {0, 1, 2, 4}) EXPECT_NE(manager.Pane(i)->Analysis, nullptr);
  EXPECT_EQ(tabs->tabText(3), "broken (not loaded)");
  // The failed child's band has a date that lies on a bar, but it is not turned on; it survives in
  // the element that is kept for writing.
  EXPECT_FALSE(manager.Pane(3)->TimeBandOn);
  EXPECT_EQ(tabs->tabText(4), "TRZ");
  EXPECT_TRUE(manager.ShowsHistogram(4));
  // GetPane(1) is Pane(0): the first counts from 1, the second from 0.
  TVxTimeStudyBox* rsi = manager.GetPane(1);
  ASSERT_TRUE(rsi->TimeBandOn);
  EXPECT_EQ(rsi->TimeBand.Time, box->Chart->Bar(20).Date);
  EXPECT_EQ(rsi->TimeBand.TopRight, 7);
  // Written back: the failed child and the rhythm-zone element as they were read.
  EXPECT_EQ(Written(manager),
            R"(<timeStudies timeStudySize="1" selectedIndex="0"><rsi length="14">)"
            R"(<timeBand time="1/29/2024" prevTime="1/17/2024" isHigh="0" topLeft="0" )"
            R"(topRight="7" bottomLeft="0" bottomRight="0" name="Bull high"/></rsi>)"
            R"(<storchRsi a="1"/><histogram histogramNumber="4"/><broken n="2">)"
            R"(<timeBand time="2024-01-29" name="x"/></broken><trz kind="2"><zone/></trz>)"
            R"(</timeStudies>)");

  // Without primary swings no band is read.
  box->Swings->ClearPrimary();
  // This manager is given no tab set, and reading still has to open its panes.
  TTimeStudyManager other(&window, nullptr, nullptr, box, 0);
  other.ReadXml(saved.first_child());
  EXPECT_FALSE(other.GetPane(1)->TimeBandOn);
}

TEST_F(PaneManager, ATenthChildStopsTheReadingAfterTheMessage) {
  TTimeStudyManager manager(&window, nullptr, tabs, box, 0);
  const auto seven = Doc("<timeStudies><rsi/><rsi/><rsi/><rsi/><rsi/><rsi/><rsi/></timeStudies>");
  manager.ReadXml(seven.first_child());
  EXPECT_TRUE(prompt.Messages.empty());
  const auto four =
      Doc(R"(<timeStudies><macd n="1"/><macd n="2"/><macd n="3"/><macd/></timeStudies>)");
  // Seven panes are open, so the first two macd elements fill places 8 and 9. The third is refused
  // with the message and ends the reading; going on to the fourth would give the message twice.
  manager.ReadXml(four.first_child());  // a template's panes join those open
  ASSERT_EQ(manager.PaneCount(), 9);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Unable to open a new window. Close an existing "
                                                  "time study window and try again."}));
  // Seven and two: the pane is obtained before the analysis is asked for, so the refused child
  // never reaches the services.
  EXPECT_EQ(asked.size(), 9u);
  auto* last = dynamic_cast<FakeAnalysis*>(manager.Pane(8)->Analysis.get());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Attr("n"), "2");
}

}  // namespace vx
