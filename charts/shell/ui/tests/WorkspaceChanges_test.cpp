// The save question of the demo chart's workspace after each command a person gives in the main
// window, from a saved workspace: every drawing tool of the dock and an erase, the bar labels (one
// clicked, the primary pivots labelled by "Auto"), the bars drawn thick and a frozen scale each
// leave Close Workspace and Exit asking; scrolling, a window moved, resized or minimised and the
// crosshair leave both closing at once. A bar label and Auto's labels are an undo step each.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "charts/shell/DockButtons.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "core/chart/Charts.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "objects/LineSet.h"
#include "tools/labels/ui/frmAddText.h"
#include "tools/labels/ui/frmBarLabel.h"
#include "tools/labels/ui/frmPivotLabels.h"

namespace vx {

using namespace wintest;
using B = TToolButton;
using D = TDockButton;
using P = TPanelButton;

namespace {

// Matched against the prompt's whole text, so a change of its wording fails the cases of
// AfterAChange.
constexpr const char* kSaveQuestion = "Do you want to save your current workspace first?";

// Declared ahead because Command's function takes the fixture by reference, while the fixture's
// full definition comes later.
struct WorkspaceChanges;

// One row of the tables below: something done to a chart, run on the live fixture. The name also
// becomes the last part of the test's name, so within a table it must be unique and hold just
// letters, digits and underscores.
struct Command {
  const char* name;
  std::function<void(WorkspaceChanges&)> run;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Command's namespace;
// without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

struct WorkspaceChanges : DemoMainWindow {
  TScriptedModal modal;
  // The February 2020 top, the March low, the April rebound's last bar, and a low before the top.
  int top = 0, low = 0, last = 0;
  // Pane pixels, not bars or prices: the high at top, the low at low, the high two bars before
  // last, and the low 40 bars before top. They are worked out once in SetUp and fit the chart just
  // as long as its range and size stay as they were then.
  QPoint a, b, c, before;

  // The regression's fit, and a few rows ticked of the tools that draw only the ticked rows.
  void BeforeStart() override {
    services.RegressionFit = &vx::RegressionLine;
    root.root.Write("VxDesk.Ini",
                    "[GannOptions]\nR1=0,4x1\nR3=1,2x1\nR5=1,1x1\n"
                    "[RegressionOptions]\nShowSDBands=1\n"
                    "[RetAngleRatios]\nR4=1,0.382\nR5=1,0.500\n");
  }
  void SetUp() override {
    DemoMainWindow::SetUp();
    // A fatal assertion leaves just the function it stands in, so a failed base SetUp would
    // otherwise run on into a pane that may not be there. The same check follows the helpers
    // further down for the same reason.
    ASSERT_FALSE(HasFatalFailure());
    TChart& chart = *Pane()->GetChart();
    last = chart.GetRealBarCount() - 1;
    // Set before the points are taken, since At reads columns and rows off the present view. The
    // range leaves room for them: top is at least last - 60, so top - 40 is at least last - 100,
    // well right of last - 160; low + 20 is at most last + 20, the right edge.
    Pane()->View.SetRange(last - 160, last + 20);
    Pane()->Refresh();
    top = low = last - 60;
    for (int i = last - 60; i <= last; ++i) {
      // The strict comparison keeps the earlier bar when two share the highest high; the next line
      // does the same for the lowest low.
      if (chart.GetBar(i).High > chart.GetBar(top).High) top = i;
      if (chart.GetBar(i).Low < chart.GetBar(low).Low) low = i;
    }
    a = At(top, chart.GetBar(top).High);
    b = At(low, chart.GetBar(low).Low);
    c = At(last - 2, chart.GetBar(last - 2).High);
    before = At(top - 40, chart.GetBar(top - 40).Low);
  }
  QPoint At(int bar, float price) {
    return {Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price)};
  }
  QToolButton* Dock(B button) { return main->ToolButtons().Dock()->Button(button); }
  QToolButton* View(D button) { return main->ViewButtons().Button(button); }
  QToolButton* View(P button) { return main->ViewButtons().Button(button); }
  std::string WorkspaceFile() const { return GetGroupsFolder() + "/Changes.vxw"; }
  QMdiSubWindow* Frame() { return qobject_cast<QMdiSubWindow*>(Chart()->parentWidget()); }

  // Clicks the points in turn until the chart's objects change; how many clicks it took.
  int Draw(const std::vector<QPoint>& points) {
    const std::string was = Objects();
    int clicks = 0;
    for (const QPoint& p : points) {
      Move(Pane(), p);
      Click(Pane(), p);
      // Lets posted work run before the comparison, so that a change made by a queued event counts
      // for this click and not for the next.
      QApplication::processEvents();
      ++clicks;
      if (Objects() != was) return clicks;
    }
    return 0;
  }
  void DrawWith(B button, const std::vector<QPoint>& points) {
    Dock(button)->click();
    QApplication::processEvents();
    // Tells a button that took up no tool apart from a tool that drew nothing.
    ASSERT_NE(CurrentLineTool(), nullptr);
    ASSERT_GT(Draw(points), 0) << "nothing drawn";
  }
  // The chart's objects as the workspace writes them.
  std::string Objects() {
    pugi::xml_document doc;
    Pane()->RootSet().WriteXml(doc.append_child("objects"));
    std::ostringstream out;
    doc.save(out);
    return out.str();
  }
  // The bar labels of the chart's one bar-label group.
  int BarLabels() {
    const TBarLabelSet* labels = Pane()->RootSet().FindBarLabelSet();
    // No group yet counts as 0 labels, the same as an empty one.
    return labels ? labels->Count() : 0;
  }
  // Automatic swings with primary degree 1, as the degree button gives them.
  void PrimaryDegreeOne() {
    Pane()->UseATRSwings();
    Pane()->State.ShowSwings();
    // Brings the buttons up to date with the swings just set. Qt's click() does nothing on a
    // disabled button, so Primary1 has to be enabled before it is pressed.
    main->UpdateCommandStates();
    ASSERT_TRUE(View(P::Primary1)->isEnabled());
    View(P::Primary1)->click();
    ASSERT_EQ(Pane()->Swings->PrimaryDegree, 1);
    ASSERT_TRUE(Pane()->Swings->HasPrimary());
  }
  // The bar label dialog from the right press of the "D" button: both boxes ticked, "Auto".
  void AutoPivotLabels() {
    // Queued before the press, because the dialog is answered while it is being shown. The
    // reference cast throws if some other dialog turns up.
    modal.Steps.push_back([](QDialog& d) {
      auto& form = dynamic_cast<TfrmBarLabel&>(d);
      ASSERT_TRUE(form.AutoButton()->isEnabled());
      for (const char* box : {"chkPivotHighs", "chkPivotLows"}) form.Box(box)->setChecked(true);
      form.AutoButton()->click();
    });
    Mouse(Dock(B::Dates), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QApplication::processEvents();
    // Shown gathers names for the whole test, so a second call needs it cleared first, as the undo
    // test does.
    ASSERT_EQ(modal.Shown, std::vector<std::string>{"TfrmBarLabel"});
  }
  // A bar label: the "D" tool and a click above a bar.
  void ABarLabel(int bar) {
    Dock(B::Dates)->click();
    QApplication::processEvents();
    // Two per cent over the high, so the click lands above the bar and not on it: a high of 100
    // gives a click at 102.
    const QPoint p = At(bar, Pane()->GetChart()->GetBar(bar).High * 1.02f);
    Move(Pane(), p);
    Click(Pane(), p);
    QApplication::processEvents();
  }
  // The starting line of each test: the workspace must count as unmodified here, or a later
  // question could come from the preparation instead of the command under test.
  void Save() {
    Sm().SaveWorkspace(WorkspaceFile());
    QApplication::processEvents();
    ASSERT_FALSE(Sm().IsWorkspaceModified());
  }
};

struct AfterAChange : WorkspaceChanges, ::testing::WithParamInterface<Command> {};
struct AfterTheViewAlone : WorkspaceChanges, ::testing::WithParamInterface<Command> {};

// Each entry runs on a workspace just saved, with primary swings and one trend line in place.
// Where a point comes twice, as in b, c, c, the third click falls on the second's spot and is made
// just if two clicks drew nothing.
const Command kChanges[] = {
    {"TrendLine",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::TrendLine, {t.b, t.c});
     }},
    {"ParallelLine",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::ParallelLine, {t.b, t.c, t.a});
     }},
    {"AndrewsLine",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::AndrewsLine, {t.before, t.a, t.b});
     }},
    {"BabsonLine",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::BabsonLine, {t.before, t.a, t.b});
     }},
    {"GannAngles",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::GannAngles, {t.b, t.c, t.c});
     }},
    {"PTSquares",
     [](WorkspaceChanges& t) {
       // The second corner lies 20 bars right of the low at the price of the top, a spot where no
       // bar's own high or low is needed.
       t.DrawWith(B::PTSquares,
                  {t.b, t.At(t.low + 20, t.Pane()->GetChart()->GetBar(t.top).High), t.c});
     }},
    {"RegressionLines",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::RegressionLines, {t.before, t.c, t.c});
     }},
    {"Box",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::Box, {t.a, t.b, t.c});
     }},
    {"RetAngles",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::RetAngles, {t.before, t.a, t.b});
     }},
    {"PriceCounts",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::PriceCounts, {t.b, t.c, t.c});
     }},
    {"PctPrice",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::PctPrice, {t.b, t.a, t.c});
     }},
    {"TimeCounts",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::TimeCounts, {t.a, t.b, t.c});
     }},
    {"FibTime2",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::FibTime2, {t.before, t.a, t.b});
     }},
    {"FibTime3",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::FibTime3, {t.before, t.a, t.b});
     }},
    {"CycleAccordion",
     [](WorkspaceChanges& t) {
       t.DrawWith(B::CycleAccordion, {t.before, t.a, t.b});
     }},
    {"FibRetracement",
     [](WorkspaceChanges& t) {
       t.main->ToolButtons().FibPanel()->Button(TFibPanelButton::RetDown)->click();
       ASSERT_GT(t.Draw({t.a, t.b, t.c}), 0);
     }},
    {"PriceLine",
     [](WorkspaceChanges& t) {
       t.main->ToolButtons().Dock()->PriceLineMenu()->actions().at(3)->trigger();  // close
       ASSERT_GT(t.Draw({t.c, t.b}), 0);
     }},
    {"EraseAllLines",
     [](WorkspaceChanges& t) {
       t.prompt.Answers = {mrYes};
       // Picked by its position in the menu, as the price line's entry is, so a reordered menu
       // would trigger another command; the count of 0 checks that this one erased.
       t.main->ToolButtons().Dock()->EraserMenu()->actions().at(2)->trigger();
       QApplication::processEvents();
       EXPECT_EQ(t.Pane()->RootSet().Count(), 0);
     }},
    {"PivotLabel",
     [](WorkspaceChanges& t) {
       t.Dock(B::PivotLabels)->click();
       auto* pivots = dynamic_cast<TfrmPivotLabels*>(t.main->ToolWindows().PivotLabels);
       ASSERT_NE(pivots, nullptr);
       pivots->Button(0)->click();
       ASSERT_GT(t.Draw({t.a}), 0);
       pivots->CloseButton()->click();
     }},
    {"AddText",
     [](WorkspaceChanges& t) {
       t.Dock(B::AddText)->click();
       auto* text = dynamic_cast<TfrmAddText*>(t.main->ToolWindows().AddText);
       ASSERT_NE(text, nullptr);
       text->Memo()->setPlainText("the low");
       text->ContinueButton()->click();
       QApplication::processEvents();
       ASSERT_GT(t.Draw({t.b}), 0);
     }},
    {"BarLabel",
     [](WorkspaceChanges& t) {
       t.ABarLabel(t.top);
       // Exactly 1, since the preparation puts no bar labels on the chart.
       EXPECT_EQ(t.BarLabels(), 1);
     }},
    {"PivotLabelsByAuto",
     [](WorkspaceChanges& t) {
       t.AutoPivotLabels();
       EXPECT_GT(t.BarLabels(), 3);
     }},
    {"ThickBars",
     [](WorkspaceChanges& t) {
       ASSERT_TRUE(t.View(D::ThickBars)->isEnabled());
       t.View(D::ThickBars)->click();
       EXPECT_TRUE(t.Pane()->State.IsThickBars());
     }},
    {"FreezeScale",
     [](WorkspaceChanges& t) {
       // A toggle, so the check below holds just because the scale starts unfrozen.
       t.Chart()->ToggleFreezeScale();
       EXPECT_TRUE(t.Pane()->FreezeScale);
     }},
};

const Command kViewChanges[] = {
    {"ScrollBack", [](WorkspaceChanges& t) { t.Chart()->ScrollOnePage(true); }},
    {"WindowRestoredAndMoved",
     [](WorkspaceChanges& t) {
       // Made normal first, so that the move acts on the window's own place whatever state it
       // opened in.
       t.Frame()->showNormal();
       t.Frame()->move(t.Frame()->pos() + QPoint(40, 30));
     }},
    {"WindowResized",
     [](WorkspaceChanges& t) {
       t.Frame()->showNormal();
       t.Frame()->resize(t.Frame()->size() / 2);
     }},
    {"WindowMinimised", [](WorkspaceChanges& t) { t.Frame()->showMinimized(); }},
    {"Crosshair",
     [](WorkspaceChanges& t) {
       t.Dock(B::CrossHair)->click();
       const QPoint p = t.c;
       Move(t.Pane(), p);
       Click(t.Pane(), p);
     }},
};

}  // namespace

TEST_P(AfterAChange, CloseWorkspaceAndExitAsk) {
  // Pivot labels need primary swings and an erase a drawing, there before the save.
  PrimaryDegreeOne();
  ASSERT_FALSE(HasFatalFailure());
  DrawWith(B::TrendLine, {before, a});
  ASSERT_FALSE(HasFatalFailure());
  Dock(B::Arrow)->click();
  Save();
  ASSERT_FALSE(HasFatalFailure());

  GetParam().run(*this);
  ASSERT_FALSE(HasFatalFailure());
  QApplication::processEvents();

  // Both ways out run in one test because Cancel leaves the workspace open and still modified, so
  // Exit starts from where Close Workspace did. The messages are cleared each round to make the
  // count of 1 belong to that way alone.
  for (const char* how : {"Close Workspace", "Exit"}) {
    SCOPED_TRACE(how);
    prompt.Messages.clear();
    prompt.Answers = {mrCancel};
    EXPECT_FALSE(std::string(how) == "Exit" ? main->close() : Sm().CloseWorkspace());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, kSaveQuestion);
    EXPECT_NE(Chart(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, AfterAChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Command>& info) {
                           return std::string(info.param.name);
                         });

TEST_P(AfterTheViewAlone, ExitClosesWithoutAsking) {
  Save();
  ASSERT_FALSE(HasFatalFailure());
  GetParam().run(*this);
  ASSERT_FALSE(HasFatalFailure());
  QApplication::processEvents();
  EXPECT_FALSE(Sm().IsWorkspaceModified());
  prompt.Messages.clear();
  EXPECT_TRUE(main->close());
  EXPECT_TRUE(prompt.Messages.empty());
  // Qt's processEvents leaves deferred deletions waiting; this carries them out while the fixture
  // still stands.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(EveryChange, AfterTheViewAlone, ::testing::ValuesIn(kViewChanges),
                         [](const ::testing::TestParamInfo<Command>& info) {
                           return std::string(info.param.name);
                         });

// A trend line, then a bar label or Auto's labels: one undo takes away just the labels, and the
// workspace is back as saved.
TEST_F(WorkspaceChanges, LabelsGoBackInOneUndoStep) {
  PrimaryDegreeOne();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* name;
    std::function<void()> labels;
  } cases[] = {
      {"bar label", [this] { ABarLabel(top); }},
      {"Auto", [this] { AutoPivotLabels(); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Takes away the line left by the case before, so each case starts from an empty chart and its
    // saved state holds one trend line.
    Pane()->RootSet().Clear();
    DrawWith(B::TrendLine, {b, c});
    ASSERT_FALSE(HasFatalFailure());
    Dock(B::Arrow)->click();
    const std::string withTheLine = Objects();
    Save();
    modal.Shown.clear();
    k.labels();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(BarLabels(), 0);
    ASSERT_TRUE(Sm().CanUndoActiveWindow());
    // Called once on purpose: if Auto's labels were several steps, some would remain and both the
    // count and the text comparison would fail.
    Sm().UndoActiveWindow();
    QApplication::processEvents();
    EXPECT_EQ(BarLabels(), 0);
    EXPECT_EQ(Objects(), withTheLine);
    // The changed mark has to go as well, not just the labels: with the objects equal to those
    // saved, closing would have nothing to ask.
    EXPECT_FALSE(Sm().IsWorkspaceModified());
  }
}

}  // namespace vx
