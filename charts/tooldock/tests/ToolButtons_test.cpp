// The drawing-tool buttons over a test pane and a host that records what the main window is
// asked: making, replacing and ending tools, the right button's dialogs, the fly-outs, the Fib
// price panel's sections and the floating tool windows' sessions.
#include <gtest/gtest.h>

#include "charts/tooldock/tests/ButtonsFixtures.h"
#include "tools/EraseTool.h"
#include "tools/LineTools.h"
#include "tools/ParallelTool.h"
#include "objects/Trend.h"

namespace vx {

using namespace vx;
using namespace tooltest;
using B = TToolButton;

namespace {

using namespace buttontest;

TEST_F(Buttons, TheTableAndWhatIsEnabled) {
  const auto& table = ToolButtonTable();
  ASSERT_EQ(table.size(), 24u);
  // Each row sits at its button's enum value. The dock relies on this numbering when it indexes
  // its button and hint arrays by the enum.
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(static_cast<size_t>(table[i].Button), i);
  const std::pair<B, const char*> hints[] = {
      {B::FibPrice, "End Of Wave Price"},
      {B::PctPrice, "No Set"},
      {B::TimeCounts, "Time counts*"},
      {B::PivotLabels, "Label pivots"},
      {B::Dates, "Date labels*"},
      {B::Arrow, "Default mouse mode"},
      {B::PriceLineFlyout, "O H L C P levels and Vertical lines"},
      {B::TrendLine, "Trend line*"},
      {B::ParallelLine, "Parallel line*"},
      {B::PTSquares, "Price Time Squares*"},
      {B::CrossHair, "Cross hairs"},
      {B::Box, "Draw Box"},
      {B::EraserFlyout, "Eraser tools"},
      {B::DateFileCounts, "Date counts"},
  };
  for (const auto& [b, hint] : hints) EXPECT_EQ(buttons.Hint(b), hint);
  // Once the desk settings name a current set for the button's section, that name replaces the "No
  // Set" hint.
  Desk("[GannOptions]\nCurrentSet=Mine\n");
  EXPECT_EQ(buttons.Hint(B::GannAngles), "Mine");

  // The tools built so far; the others' buttons wait for their factories.
  for (B b : {B::TrendLine, B::ParallelLine, B::PriceLineFlyout, B::EraserFlyout, B::Arrow,
              B::FibPrice, B::AddText, B::PivotLabels, B::CrossHair})
    EXPECT_TRUE(buttons.IsEnabled(b)) << ToolButtonInfo(b).Name;
  for (B b : {B::GannAngles, B::AndrewsLine, B::Box, B::Dates, B::DateFileCounts})
    EXPECT_FALSE(buttons.IsEnabled(b)) << ToolButtonInfo(b).Name;
  // A click on a disabled button must be ignored, not only shown as disabled.
  buttons.Click(B::GannAngles);
  EXPECT_FALSE(CurrentLineTool());
  // Without a chart even a button whose tool exists is disabled, and its click makes nothing.
  host.pane = nullptr;  // no active chart
  EXPECT_FALSE(buttons.IsEnabled(B::TrendLine));
  buttons.Click(B::TrendLine);
  EXPECT_FALSE(CurrentLineTool());
}

TEST_F(Buttons, TrendTwiceLeavesOneTool) {
  int made = 0, freed = 0;
  // Counts its own destruction through a reference to a local of the test. A tool still alive when
  // the test body ends would write to a dead counter, because the fixture resets the current tool
  // only later.
  struct Counted : TTrendTool {
    Counted(IToolPane& p, int& f) : TTrendTool(p), freed(f) {}
    ~Counted() override { ++freed; }
    int& freed;
  };
  // Replaces the trend factory so that each tool made is counted.
  buttons.Factories().Register(TToolKind::Trend, [&](IToolPane& p) {
    ++made;
    return std::make_unique<Counted>(p, freed);
  });
  buttons.Click(B::TrendLine);
  EXPECT_TRUE(buttons.IsDown(B::TrendLine));
  EXPECT_EQ(pane.state.MouseMode, mmDrawingTool);
  EXPECT_EQ(pane.cursors.back(), crTrendLine);
  // Places the first point, so the first tool has an unfinished line in the overlay that the
  // second click must take away.
  CurrentLineTool()->MouseDown(pane.X(10), pane.Y(105), false);
  buttons.Click(B::TrendLine);
  // Two clicks make two tools, and one is freed at the switch: the second click replaces the tool
  // instead of keeping it or switching it off.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(pane.Overlay(), 0u);  // the first tool's line went with it
  EXPECT_EQ(pane.state.MouseMode, mmDrawingTool);
  // A lower bound, at least one request per click, so extra requests do not fail the test.
  EXPECT_GE(host.popupsDropped, 2);
  CurrentLineTool().reset();  // while the counters live
  EXPECT_EQ(freed, 2);
}

TEST_F(Buttons, TheRightButtonOpensTheDialog) {
  // Without its dialog the right button makes the tool.
  buttons.RightPress(B::TrendLine);
  EXPECT_NE(Current<TTrendTool>(), nullptr);

  // The handler captures this by reference, so changing it later changes what the next right press
  // gets back.
  TToolDialogResult answer = TToolDialogResult::Cancelled;
  int shown = 0;
  buttons.Dialogs().Register(TToolDialog::TrendType, [&](const TToolDialogRequest&) {
    ++shown;
    EXPECT_TRUE(buttons.IsDown(B::TrendLine));  // down while the dialog is open
    return answer;
  });
  // The trend tool from the press above is current here. Cancelling does not bring it back: no
  // tool is left and the arrow is down.
  buttons.RightPress(B::TrendLine);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(buttons.IsDown(B::Arrow));
  EXPECT_EQ(pane.state.MouseMode, mmArrow);
  answer = TToolDialogResult::Accepted;
  buttons.RightPress(B::TrendLine);
  EXPECT_NE(Current<TTrendTool>(), nullptr);
  EXPECT_TRUE(buttons.IsDown(B::TrendLine));

  // The parallel tool's dialog: the current tool ends first, OK makes a new one.
  buttons.Dialogs().Register(TToolDialog::ParallelColor, [&](const TToolDialogRequest&) {
    // The trend tool accepted above is still current while this dialog is open; the parallel tool
    // takes its place after the answer.
    EXPECT_NE(Current<TTrendTool>(), nullptr);
    return TToolDialogResult::Accepted;
  });
  buttons.RightPress(B::ParallelLine);
  EXPECT_NE(Current<TParallelTool>(), nullptr);
}

TEST_F(Buttons, BarLabelDialogCanLabelPivotsInstead) {
  // The Dates button is disabled while its kind has no factory, so a time line tool is registered
  // for it; otherwise the right press would have nothing to act on.
  buttons.Factories().Register(TToolKind::BarLabels,
                               [](IToolPane& p) { return std::make_unique<TTimeLineTool>(p); });
  bool lows = true;
  // Answers LabelPivots each time. The request's pivot choices are a pointer that may be null, so
  // it is tested before the low pivot box is set from the captured flag.
  buttons.Dialogs().Register(TToolDialog::BarLabels, [&lows](const TToolDialogRequest& r) {
    if (r.PivotLabels) r.PivotLabels->Lows = lows;
    return TToolDialogResult::LabelPivots;
  });
  host.primarySwings = true;
  // Labelling needs both primary swings on the chart and a ticked box. This press has both and
  // raises the count to 1; the two later presses each lack one, so it stays at 1.
  buttons.RightPress(B::Dates);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_EQ(host.labelled, 1);
  host.primarySwings = false;
  buttons.RightPress(B::Dates);
  EXPECT_EQ(host.labelled, 1);
  // "Auto" without a pivot box ticked labels nothing.
  host.primarySwings = true;
  lows = false;
  buttons.RightPress(B::Dates);
  EXPECT_EQ(host.labelled, 1);
}

TEST_F(Buttons, PriceLineFlyoutKeepsItsChoice) {
  buttons.Press(B::PriceLineFlyout);  // the first choice is the price line
  const TLineTool* first = CurrentLineTool().get();
  ASSERT_NE(first, nullptr);
  // Compares the exact class, where Current would also accept a class derived from the price line
  // tool.
  EXPECT_EQ(typeid(*first), typeid(TPriceLineTool));
  buttons.ChoosePriceLineItem(1);
  EXPECT_NE(Current<THighLineTool>(), nullptr);
  EXPECT_TRUE(buttons.IsDown(B::PriceLineFlyout));
  // The arrow ends the tool and gives the chart popup back, but the fly-out's choice must survive
  // it, as the next press shows.
  buttons.Arrow();
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_EQ(host.popupsRestored, 1);
  // Press and click come as a pair, as from a real mouse: the press makes the tool and the click
  // that follows must leave a tool of the chosen kind, here item 1, the high line.
  buttons.Press(B::PriceLineFlyout);
  buttons.Click(B::PriceLineFlyout);
  EXPECT_NE(Current<THighLineTool>(), nullptr);
  EXPECT_EQ(buttons.FlyoutChoice(), 1);
  buttons.ChoosePriceLineItem(5);
  EXPECT_NE(Current<TTimeLineTool>(), nullptr);
  // A choice without a tool: none is made, the mode is still the drawing tool's.
  buttons.ChoosePriceLineItem(13);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_EQ(pane.state.MouseMode, mmDrawingTool);
}

TEST_F(Buttons, EraseAllAsksFirst) {
  // Puts two trend lines on the chart, from bar 10 to 15 and from bar 20 to 25, so the root counts
  // 2 objects until everything is erased.
  for (int bar : {10, 20}) {
    auto t = TTrend::CreateAt(&pane.pane.objects, pane.pane.At(bar, 101));
    t->Point2 = pane.pane.At(bar + 5, 104);
    pane.Root().Add(std::move(t));
  }
  // Eraser items count from 1: item 2 makes a group eraser, while item 3 asks and then erases at
  // once without leaving a tool.
  buttons.ChooseEraserItem(2);
  EXPECT_EQ(Current<TEraseTool>()->EraseMode, emGroup);
  // Queues the answer that the next prompt will get.
  prompt.Answers.push_back(mrNo);
  buttons.ChooseEraserItem(3);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Do you want to erase ALL lines, labels and text now?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo | mbSafeDefault);  // Enter answers No
  // After No both lines remain and no snapshot is taken, but the group eraser chosen before is
  // gone and the arrow is down.
  EXPECT_EQ(pane.Root().Count(), 2);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(buttons.IsDown(B::Arrow));
  EXPECT_EQ(pane.snapshots, 0);

  prompt.Answers.push_back(mrYes);
  buttons.ChooseEraserItem(3);
  EXPECT_EQ(pane.Root().Count(), 0);
  // One snapshot and one rearrange cover the whole erasure, not one for each object.
  EXPECT_EQ(pane.snapshots, 1);
  EXPECT_EQ(host.rearranges, 1);
  EXPECT_TRUE(buttons.IsDown(B::Arrow));

  // A plain press makes the single-line eraser although group and all were chosen before: unlike
  // the price line fly-out, this one does not keep its choice.
  buttons.Press(B::EraserFlyout);
  EXPECT_EQ(Current<TEraseTool>()->EraseMode, emOne);
}

TEST_F(Buttons, TextAndCopiesOfALine) {
  // Joins text, font name and size into one string, so a single comparison checks that all three
  // reached the form.
  struct AddTextForm : IAddTextForm {
    std::string text;
    bool shown = false;
    void SetText(const std::string& t, const TFont& font) override {
      text = t + "|" + font.Name + "|" + std::to_string(font.Size);
    }
    void ShowAt(int, int) override { shown = true; }
  } form;
  host.windows.AddText = &form;
  TFont arial;
  arial.Name = "Arial";
  arial.Size = 10;
  buttons.AddText("Top", arial);
  EXPECT_EQ(form.text, "Top|Arial|10");
  EXPECT_TRUE(form.shown);
  EXPECT_TRUE(buttons.IsDown(B::AddText));

  auto t = TTrend::CreateAt(&pane.pane.objects, pane.pane.At(10, 101));
  t->Point2 = pane.pane.At(20, 104);
  const TLine* line = pane.Root().Add(std::move(t));
  buttons.ParallelTo(*line);
  auto* copy = Current<TParallelTool>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->CopyMode());
  // The source line and its copy: the copy is on the chart at once, before any mouse press.
  EXPECT_EQ(pane.Root().Count(), 2);
  EXPECT_EQ(pane.state.MouseMode, mmDrawingTool);
}

TEST_F(Buttons, EndingAToolKeepsThePickModes) {
  // In these modes the user is picking something on the chart without a drawing tool, so ending
  // the current tool must not fall back to the arrow.
  for (TMouseMode mode : {mmTimeBetweenDates, mmFuturePastDates, mmCompareSwings}) {
    pane.state.MouseMode = mode;
    buttons.EndCurrentTool();
    EXPECT_EQ(pane.state.MouseMode, mode);
  }
  buttons.Click(B::TrendLine);
  host.trainingDown = true;
  // Remembered because the click above may already have refreshed the chart; only the one refresh
  // from ending the tool is checked.
  const int refreshes = host.refreshes;
  buttons.EndCurrentTool();
  EXPECT_EQ(pane.state.MouseMode, mmArrow);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_FALSE(host.trainingDown);
  EXPECT_EQ(host.refreshes, refreshes + 1);
  host.pane = nullptr;
  buttons.EndCurrentTool();  // no active chart: nothing
  EXPECT_EQ(host.refreshes, refreshes + 1);
}

TEST_F(Buttons, AutoSwitchesTheFourFibSections) {
  using F = TFibPanelButton;
  // RET and APP each share one section between up and down. Auto moves those four to sections with
  // an "Auto" prefix, while EXP keeps its section.
  buttons.SetAutoFib(false);
  EXPECT_EQ(buttons.FibSection(F::RetUp), "FibPriceRETRatios");
  EXPECT_EQ(buttons.FibSection(F::RetDown), "FibPriceRETRatios");
  EXPECT_EQ(buttons.FibSection(F::AppUp), "FibPriceAPPRatios");
  EXPECT_EQ(buttons.FibSection(F::AppDown), "FibPriceAPPRatios");
  buttons.SetAutoFib(true);
  EXPECT_EQ(buttons.FibSection(F::RetUp), "AutoFibPriceRETRatios");
  EXPECT_EQ(buttons.FibSection(F::RetDown), "AutoFibPriceRETRatios");
  EXPECT_EQ(buttons.FibSection(F::AppUp), "AutoFibPriceAPPRatios");
  EXPECT_EQ(buttons.FibSection(F::AppDown), "AutoFibPriceAPPRatios");
  EXPECT_EQ(buttons.FibSection(F::ExpUp), "FibPriceExpRatios");

  Palette palette;
  host.windows.FibPrice = &palette;
  // The palette gets the button's enum value: ExpDown is 5 and ExpUp is 4. A left click arrives as
  // "click", a right press as "down".
  buttons.FibClick(F::ExpDown);
  EXPECT_TRUE(buttons.IsFibDown(F::ExpDown));
  EXPECT_TRUE(buttons.IsDown(B::Arrow));
  EXPECT_EQ(palette.calls.back(), "click 5");
  buttons.FibRightPress(F::ExpUp);
  EXPECT_EQ(palette.calls.back(), "down 4");
  EXPECT_EQ(buttons.FibSection(F::ExpDown), buttons.FibSection(F::ExpUp));
  buttons.Click(B::TrendLine);  // a tool button lets the panel's buttons up
  EXPECT_FALSE(buttons.IsFibDown(F::ExpDown));

  // Choosing a section switches the time counts' section, extension and hint together; the hint is
  // then the section's current set, here none, instead of the fixed "Time counts*".
  buttons.SetTimeCountsSection(true);
  EXPECT_EQ(buttons.Section(B::TimeCounts), "CDTimeCounts");
  EXPECT_EQ(buttons.Extension(B::TimeCounts), "CDC");
  EXPECT_EQ(buttons.Hint(B::TimeCounts), "No Set");
  buttons.SetTimeCountsSection(false);
  EXPECT_EQ(buttons.Section(B::TimeCounts), "TDTimeCounts");
}

TEST_F(Buttons, AToolWindowSessionLocksTheRest) {
  Palette palette;
  host.windows.FibPrice = &palette;
  buttons.ShowFibPriceForm(true);
  EXPECT_TRUE(buttons.ToolFormMode());
  EXPECT_TRUE(buttons.FibPriceMode());
  EXPECT_TRUE(host.locked);
  // The order is checked, not just the calls: the palette is rolled down and put in its mode
  // before it is shown. Only the last four entries are compared, so earlier calls do not matter.
  const std::vector<std::string> steps = {"roll", "cpp", "start", "show 40,60"};
  EXPECT_EQ(std::vector<std::string>(palette.calls.end() - 4, palette.calls.end()), steps);
  EXPECT_FALSE(buttons.IsEnabled(B::TrendLine));
  // The panel's RET, APP and EXP serve the palette: they stay on and reach it.
  EXPECT_TRUE(buttons.IsFibEnabled(TFibPanelButton::RetUp));
  buttons.FibClick(TFibPanelButton::RetUp);
  EXPECT_EQ(palette.calls.back(), "click 0");
  // During a session updates are held back from the host. Ending the session sends one, which is
  // why the count goes from 0 to 1 below.
  buttons.UpdateCommandStates();
  EXPECT_EQ(host.updates, 0);
  buttons.HideToolForms();
  EXPECT_TRUE(palette.shown);  // the palette owns the session: it stays
  buttons.EndToolFormSession();
  EXPECT_FALSE(host.locked);
  EXPECT_FALSE(buttons.ToolFormMode());
  EXPECT_FALSE(buttons.FibPriceMode());
  EXPECT_EQ(host.updates, 1);
  EXPECT_EQ(host.popupsRestored, 1);
  // The same call that left the palette open during the session hides it now that the session is
  // over.
  buttons.HideToolForms();
  EXPECT_FALSE(palette.shown);

  buttons.Click(B::FibPrice);
  EXPECT_EQ(palette.calls.back(), "show 40,60");
  EXPECT_FALSE(buttons.ToolFormMode());  // the palette begins its session itself

  host.windows.FibPrice = nullptr;  // no palette yet: nothing to bracket
  buttons.ShowFibPriceForm(false);
  EXPECT_FALSE(buttons.ToolFormMode());
}

TEST_F(Buttons, CutoffZoomAndCrossHair) {
  buttons.TrainingCutoff();
  EXPECT_NE(Current<TTrainingModeCutoffTool>(), nullptr);
  EXPECT_TRUE(host.trainingDown);
  EXPECT_EQ(pane.state.MouseMode, mmDrawingTool);
  // Zoom takes over from the cutoff tool. The host is asked to make the zoom tool, the pane gets
  // zoom mode and cursor, and the arrow is the button shown down.
  buttons.ZoomIn();
  EXPECT_EQ(host.zoomTools, 1);
  EXPECT_EQ(pane.cursors.back(), crZoom);
  EXPECT_EQ(pane.state.MouseMode, mmZoom);
  EXPECT_TRUE(buttons.IsDown(B::Arrow));
  // The cross hair is a toggle: the second click switches it off and puts the arrow down again.
  buttons.Click(B::CrossHair);
  EXPECT_TRUE(host.crosshair);
  EXPECT_TRUE(buttons.IsDown(B::CrossHair));
  buttons.Click(B::CrossHair);
  EXPECT_FALSE(host.crosshair);
  EXPECT_TRUE(buttons.IsDown(B::Arrow));
  host.intraday = true;
  EXPECT_FALSE(buttons.IsEnabled(B::DateFileCounts));
}

}  // namespace

}  // namespace vx
