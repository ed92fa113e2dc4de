// The chart window's indicator menus and commands over a stand-in of the indicators' services: the
// chart menu's "Indicators" and the pane menu with their tags, the properties item, the overlay
// check marks, the layout and size commands, time bands, removing a pane and histogram panes.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <pugixml.hpp>

#include "core/chart/Charts.h"
#include "charts/window/IndicatorMenus.h"
#include "core/services/IndicatorServices.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "charts/panes/PriceOverlay.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartMenus.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

// An indicator named by its element; its properties item asks its pane for its dialog, as the
// indicators do.
class Indicator : public TVxAnalysis {
 public:
  // The name serves three ends: the properties caption, the element name and the key passed to the
  // dialog. For "macd" the caption reads "macd Properties...", the text the pane menu test
  // expects.
  Indicator(IAnalysisView& view, IAnalysisPane* pane, std::string name)
      : TVxAnalysis(view), pane_(pane), name_(std::move(name)) {
    PropertiesCaption = name_ + " Properties...";
    // An indicator without a details caption gives the pane menu no details item; the tests check
    // that it is hidden.
    DetailsCaption = "";
  }
  void GetElementName(std::string& name) const override { name = name_; }
  // The analysis holds no dialog of its own. The request goes back through its pane with the
  // element name and arrives at the fixture's IndicatorDialog, which records it.
  void PropertiesClick() override { pane_->ShowProperties(name_); }

 private:
  // A plain back pointer, not ownership: the pane receives the indicator as a unique_ptr through
  // SetAnalysis, so owning in both directions would form a cycle.
  IAnalysisPane* pane_;
  std::string name_;
};

// A test changes Showing to switch the overlay on or off without drawing anything. The other
// methods are empty, so any XML found after a write comes from the caller.
struct Overlay : IPriceOverlay {
  bool Showing = true;
  void Draw(RenderContext&) override {}
  void Recalculate() override {}
  void DrawLegendValues(int, RenderContext&, int&) override {}
  bool IsShowing() const override { return Showing; }
  void WriteXmlElement(pugi::xml_node) const override {}
};

// Writes down the calls in the order they arrive, so a test can check what comes first and last.
// Null arguments get entries of their own, "no swings" and "none".
struct Bands : ITimeBandWindow {
  std::vector<std::string> calls;
  ITimeBandPane* pane = nullptr;
  void SetChartBox(ITimeBandPane* p) override {
    pane = p;
    calls.push_back("pane");
  }
  void SetSwings(TSwingsManager* s) override { calls.push_back(s ? "swings" : "no swings"); }
  void SetChartWindow(ITimeBandChartWindow* w) override { calls.push_back(w ? "window" : "none"); }
  void SetBar(int) override { calls.push_back("bar"); }
  void Show() override { calls.push_back("show"); }
};

// Notes the addresses handed to ReleaseHistogram and never follows them, so they can still be
// compared after the pane is gone.
struct Runner : IRunReportForm {
  bool visible = true;
  std::vector<TVxAnalysis*> released;
  bool IsVisible() const override { return visible; }
  void Close() override {}
  void ReleaseHistogram(TVxAnalysis* a) override { released.push_back(a); }
};

struct Grid : IScoreGrid {
  int RowCount() const override { return 1; }
  std::string Cell(int, int) const override { return {}; }
};

// Joins a real chart window to fake services. Menu commands run through the window's own code and
// end in the lambdas set below, which fill dialogs for the tests to compare.
struct ChartIndicatorsTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TIndicatorServices indicators;
  FakeHost host;
  std::unique_ptr<TChartChildWindow> win;
  // The dialogs asked for: element name and pane number.
  std::vector<std::pair<std::string, int>> dialogs;

  ChartIndicatorsTest() {
    // The services are filled in before the window is made further down, so they are in place when
    // the constructor and OpenChart run.
    host.services.Indicators = &indicators;
    TIndicatorServices& s = indicators;
    // The dialog puts its indicator into the pane, as OK does.
    s.IndicatorDialog = [this](const std::string& name, IIndicatorWindow& w, IIndicatorPane& pane,
                               QWidget*) {
      // The dialog sees only the pane interface, so the number is fetched through the concrete
      // box. A pane of another type would be recorded as -1 rather than crash the test.
      auto* box = dynamic_cast<TVxTimeStudyBox*>(&pane);
      dialogs.emplace_back(name, box ? box->PaneNumber() : -1);
      // SetAnalysis takes ownership. When the pane already holds an indicator the new one takes
      // its place, which is why choosing from the pane menu leaves the pane count unchanged.
      pane.SetAnalysis(std::make_unique<Indicator>(w.AnalysisView(), pane.AnalysisPane(), name));
      return 1;
    };
    s.IsIndicator = [](const TVxAnalysis& a) { return dynamic_cast<const Indicator*>(&a); };
    s.HistogramFromGrid = [](IAnalysisView& view, IAnalysisPane* pane, const IScoreGrid&,
                             int reportType, int number) -> std::unique_ptr<TVxAnalysis> {
      // The type and number go into the name, for example "histogram 1/7" for type 1 and number 7.
      // ShowsHistogram below reads them back from there, so the two formats must stay alike.
      return std::make_unique<Indicator>(
          view, pane, "histogram " + std::to_string(reportType) + "/" + std::to_string(number));
    };
    // Only report type 1 can match: number 7 finds "histogram 1/7" but not "histogram 2/7" or
    // "histogram 1/8".
    s.ShowsHistogram = [](const TVxAnalysis& a, int number) {
      std::string n;
      a.GetElementName(n);
      return n == "histogram 1/" + std::to_string(number);
    };
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(640, 600);
    win->show();
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(win->OpenChart(Daily(root.AddDaily("ES", 120))));
  }
  ~ChartIndicatorsTest() override {
    win.reset();
    host.services.ToolWindows.TradeBnd = nullptr;
    host.services.ToolWindows.RunReport = nullptr;
  }
  TTimeStudyManager& Panes() { return *win->TimeStudyManager; }
  // The caption must match in full, with its "&" and dots. On a miss the test is marked failed and
  // a shared idle action is returned, so a caller that triggers or queries the result does not
  // dereference null.
  static QAction* Item(QMenu* menu, const char* caption) {
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromLatin1(caption)) return a;
    ADD_FAILURE() << "no item " << caption;
    static QAction none;
    return &none;
  }
  // Separators and hidden items are left out and menu order is kept, so comparing with a list
  // checks the order as well.
  static std::vector<std::string> Captions(QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible()) out.push_back(a->text().toStdString());
    return out;
  }
};

}  // namespace

TEST_F(ChartIndicatorsTest, TheChartMenuOpensIndicatorsInNewPanesThePaneMenuInItsOwn) {
  // Overlays come first and pane indicators after them, as in the chart menu. Building the list
  // from the menu tables keeps the test right when an item is added there.
  std::vector<std::string> expected;
  for (const TIndicatorItem& o : kOverlayMenuItems) expected.push_back(o.Caption);
  for (const TIndicatorItem& i : kPaneIndicatorMenuItems) expected.push_back(i.Caption);
  EXPECT_EQ(Captions(win->Indicators1), expected);
  EXPECT_TRUE(win->Indicators1->menuAction()->isEnabled());

  Item(win->Indicators1, "&RSI...")->trigger();
  Item(win->Indicators1, "MACD &Histogram...")->trigger();
  // Pane numbers in dialogs count from 1 while Pane() counts from 0, so {"macd", 2} belongs to
  // Pane(1).
  ASSERT_EQ(Panes().PaneCount(), 2);
  EXPECT_EQ(dialogs, (std::vector<std::pair<std::string, int>>{{"rsi", 1}, {"macd", 2}}));
  EXPECT_TRUE(win->HasIndicatorPanes());

  // The pane menu of pane 2 replaces pane 2's indicator; its HVR item too.
  TVxTimeStudyBox* second = Panes().Pane(1);
  // Preparing the menu also sets the pane its commands act on. Without this call the choices below
  // would have no second pane to go to.
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(second);
  EXPECT_EQ(win->Menus().Item(TChartCmd::PaneProperties)->text(), "macd Properties...");
  EXPECT_TRUE(win->Menus().Item(TChartCmd::PaneProperties)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::PaneDetails)->isVisible());  // no details caption
  Item(win->TechnicalIndicatorsItem, "&RSI...")->trigger();
  Item(win->TechnicalIndicatorsItem, "Historica&l Volatility Ratio...")->trigger();
  // The properties item goes through the analysis to its own dialog for its pane.
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(Panes().Pane(0));
  win->Menus().Item(TChartCmd::PaneProperties)->trigger();
  EXPECT_EQ(dialogs, (std::vector<std::pair<std::string, int>>{
                         {"rsi", 1}, {"macd", 2}, {"rsi", 2}, {"hvr", 2}, {"rsi", 1}}));
  EXPECT_EQ(Panes().PaneCount(), 2);

  // An empty pane: a disabled "Properties...", and a choice fills that very pane.
  TVxTimeStudyBox* empty = Panes().GetPane(0);
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(empty);
  EXPECT_EQ(win->Menus().Item(TChartCmd::PaneProperties)->text(), "Properties...");
  EXPECT_FALSE(win->Menus().Item(TChartCmd::PaneProperties)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::PaneDetails)->isVisible());
  Item(win->TechnicalIndicatorsItem, "&Volume...")->trigger();
  EXPECT_EQ(dialogs.back(), (std::pair<std::string, int>{"vol", 3}));
  EXPECT_EQ(Panes().PaneCount(), 3);
  EXPECT_NE(empty->Analysis, nullptr);

  // A right click on a pane opens the menu prepared for it.
  emit Panes().Pane(2)->customContextMenuRequested(QPoint(10, 10));
  EXPECT_TRUE(win->TimeStudyPopUpMenu->isVisible());
  EXPECT_EQ(win->IndicatorPanes().MenuPane(), Panes().Pane(2));
  win->TimeStudyPopUpMenu->hide();

  // A tenth pane is refused with the manager's message, and no dialog opens.
  while (Panes().PaneCount() < 9) Panes().GetPane(0);
  // The count is kept because a refused request must leave dialogs as it was; the entries made
  // earlier in the test stay in the list.
  const size_t asked = dialogs.size();
  Item(win->Indicators1, "AD&X...")->trigger();
  EXPECT_EQ(dialogs.size(), asked);
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text,
            "Unable to open a new window. Close an existing time study window and try again.");
  // Nor for a name of no pane indicator.
  win->ShowIndicatorProperties(0, "bollinger");
  EXPECT_EQ(dialogs.size(), asked);
}

TEST_F(ChartIndicatorsTest, OverlayItemsAreCheckedByTheOverlaysThatShow) {
  auto* ma = new Overlay;
  auto* bands = new Overlay;
  bands->Showing = false;
  // The chart box owns the overlays from here on. The plain pointers stay valid while they sit in
  // their slots, and the test uses one to change Showing later.
  win->ChartBox->Overlays[osMovingAverage].reset(ma);
  win->ChartBox->Overlays[osBollinger].reset(bands);
  for (QMenu* menu : {win->Indicators1, win->TechnicalIndicatorsItem}) {
    // The check marks are brought up to date by this signal, so it is sent by hand instead of
    // opening the menu. Keltner has no overlay set here and must read as unchecked.
    emit menu->aboutToShow();
    EXPECT_TRUE(Item(menu, "Moving Average Lines")->isChecked());
    EXPECT_FALSE(Item(menu, "Standard Deviation (&Bollinger) Bands")->isChecked());
    EXPECT_FALSE(Item(menu, "&Keltner Average True Range Bands")->isChecked());
  }
  bands->Showing = true;
  emit win->Indicators1->aboutToShow();
  EXPECT_TRUE(Item(win->Indicators1, "Standard Deviation (&Bollinger) Bands")->isChecked());
  // Only the showing overlays are written into "indicators" (each writes its own element).
  pugi::xml_document doc;
  // Both overlays show by now. They write nothing themselves, so the check below is for the
  // "indicators" element that the window adds.
  win->IndicatorPanes().WriteOverlayIndicators(doc.append_child("chart"));
  EXPECT_TRUE(doc.first_child().child("indicators"));
}

TEST_F(ChartIndicatorsTest, LayoutSizeAndRemoveCommands) {
  // Pane number 0 asks for a new pane, so the two calls open panes 1 and 2.
  win->ShowIndicatorProperties(0, "rsi");
  win->ShowIndicatorProperties(0, "macd");
  TVxTimeStudyBox* first = Panes().Pane(0);
  TVxTimeStudyBox* second = Panes().Pane(1);
  // New windows are tabbed: one pane shows at a time.
  EXPECT_TRUE(win->ChartBox->State.IsIndicatorsTabbed());
  EXPECT_TRUE(Panes().IsTabbed());
  // Tabbed panes lie on top of each other in one rectangle, hence the equal geometry.
  EXPECT_EQ(first->geometry(), second->geometry());
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(first);
  EXPECT_TRUE(win->Menus().Item(TChartCmd::Tabbed)->isChecked());
  EXPECT_TRUE(win->PaneSizeItems[3]->isChecked());  // Large
  win->Menus().Item(TChartCmd::Tabbed)->trigger();
  EXPECT_FALSE(win->ChartBox->State.IsIndicatorsTabbed());
  EXPECT_FALSE(Panes().IsTabbed());
  // Untabbed, the later pane stands above the earlier one. QRect's bottom() is top plus height
  // minus 1, so a pane at 400 that is 100 high ends at 499 and its neighbour starts at 500.
  EXPECT_EQ(first->geometry().top(), second->geometry().bottom() + 1);
  EXPECT_EQ(first->geometry().bottom(), win->height() - 1);
  EXPECT_EQ(win->ChartBox->geometry().bottom() + 1 + 18, second->geometry().top());
  win->PaneSizeItems[0]->trigger();
  EXPECT_EQ(Panes().SizeIndex, 0);
  EXPECT_EQ(first->height(), Panes().PaneHeight());
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(first);
  EXPECT_TRUE(win->PaneSizeItems[0]->isChecked());
  win->TogglePanesTabbed();
  EXPECT_TRUE(win->ChartBox->State.IsIndicatorsTabbed());

  // Ctrl+T's toggle hides and shows them; the price pane takes the room.
  const int paneHeight = win->ChartBox->height();
  win->ToggleAllPanes();
  EXPECT_TRUE(Panes().Hidden);
  EXPECT_GT(win->ChartBox->height(), paneHeight);
  win->ToggleAllPanes();
  EXPECT_FALSE(Panes().Hidden);

  // "Remove This Window" on a histogram: the visible runner lets go of it first.
  Runner runner;
  host.services.ToolWindows.RunReport = &runner;
  Grid grid;
  // Pane number 2 replaces the macd indicator in the second pane. The 7 is the histogram's number
  // and the 1 its report type, the reverse of the order HistogramFromGrid takes them in. The
  // returned pointer does not own; the pane does.
  TVxAnalysis* histogram = win->ShowHistogramPane(2, grid, 7, 1);
  ASSERT_NE(histogram, nullptr);
  EXPECT_EQ(second->Analysis.get(), histogram);
  EXPECT_TRUE(win->ShowsHistogram(7));
  EXPECT_FALSE(win->ShowsHistogram(8));
  const int updates = host.commandUpdates;
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(second);
  // The stand-in histogram is named "histogram 1/7": not released, as it is no histogram.
  win->Menus().Item(TChartCmd::RemoveThisWindow)->trigger();
  EXPECT_TRUE(runner.released.empty());
  EXPECT_EQ(Panes().PaneCount(), 1);
  EXPECT_GT(host.commandUpdates, updates);
  // The menu's pane is forgotten together with the removed pane, so a later command cannot reach a
  // deleted box.
  EXPECT_EQ(win->IndicatorPanes().MenuPane(), nullptr);

  // Now the element name is exactly "histogram", which is what makes the removal below tell the
  // runner.
  indicators.HistogramFromGrid = [](IAnalysisView& view, IAnalysisPane* pane,
                                             const IScoreGrid&, int,
                                             int) -> std::unique_ptr<TVxAnalysis> {
    return std::make_unique<Indicator>(view, pane, "histogram");
  };
  // One pane is left, so the new one is Pane(1), the pane removed on the next line.
  histogram = win->ShowHistogramPane(0, grid, 9, 1);
  win->IndicatorPanes().RemoveThisWindow(Panes().Pane(1));
  EXPECT_EQ(runner.released, std::vector<TVxAnalysis*>{histogram});
  EXPECT_EQ(Panes().PaneCount(), 1);

  win->IndicatorPanes().RemoveAllPanes();
  EXPECT_FALSE(Panes().HasPanes());
  EXPECT_TRUE(win->IndicatorTabControl->isHidden());
}

TEST_F(ChartIndicatorsTest, TimeBandsNeedPrimarySwingsAndAPane) {
  Bands bands;
  host.services.ToolWindows.TradeBnd = &bands;
  win->ShowIndicatorProperties(0, "rsi");
  TVxTimeStudyBox* pane = Panes().Pane(0);
  bool swings = false;
  // The lambda reads the local flag by reference, so setting swings to true later takes effect
  // without assigning the function again.
  win->ChartBox->HasPrimarySwings = [&] { return swings; };
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(pane);
  EXPECT_FALSE(win->Menus().Item(TChartCmd::TimeBands)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::RemoveTimeBands)->isEnabled());
  // Called directly, past the disabled menu item, to show that the command checks for swings
  // itself and does not rely on the menu.
  win->IndicatorPanes().ShowTimeBands(pane);
  EXPECT_TRUE(bands.calls.empty());

  swings = true;
  // The cross-hair is switched on first so that the check after the command proves that opening
  // the time bands turns it off.
  host.SetCrosshairMode(true);
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(pane);
  EXPECT_TRUE(win->Menus().Item(TChartCmd::TimeBands)->isEnabled());
  win->Menus().Item(TChartCmd::TimeBands)->trigger();
  EXPECT_FALSE(host.CrosshairMode());
  EXPECT_EQ(bands.pane, static_cast<ITimeBandPane*>(pane));
  // The window must know its pane before anything else and is shown last, once it is set up. The
  // order of the calls in between is left open.
  EXPECT_EQ(bands.calls.front(), "pane");
  EXPECT_EQ(bands.calls.back(), "show");

  TTimeBand band;
  // The band runs from bar 90 to bar 100, both within the 120 daily bars the fixture loads.
  band.Time = win->ChartOf()->GetBar(100).Date;
  band.PrevTime = win->ChartOf()->GetBar(90).Date;
  pane->SetTimeBand(band);
  // The menu is prepared again because the enabled state was worked out before the pane had a
  // band.
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(pane);
  EXPECT_TRUE(win->Menus().Item(TChartCmd::RemoveTimeBands)->isEnabled());
  win->Menus().Item(TChartCmd::RemoveTimeBands)->trigger();
  EXPECT_FALSE(pane->TimeBandOn);
}

}  // namespace vx
