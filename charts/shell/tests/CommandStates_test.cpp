// The command states for the charts a user has open: no chart, daily and intraday charts with
// their swing files, a weekly chart, automatic swings, a tool form at work, training mode.
#include <gtest/gtest.h>

#include "charts/shell/CommandStates.h"

namespace vx {

using namespace vx;

namespace {

// Builds TCommandInputs snapshots and checks the menu, button and action states computed from
// them. Most tests start from Chart(), change the few fields that matter, call
// ComputeCommandStates or ComputeActionStates and compare the members of the result; the last
// tests call smaller helpers directly. ComputeCommandStates returns an optional, which the tests
// dereference except where a tool form is at work and it must be empty. A TFlag is written as
// {enabled, checked}. Every test makes its own snapshot, so the order of the tests does not
// matter.
TCommandInputs Chart(char periodicity) {
  TCommandInputs in;
  in.ChartBoxActive = in.C = true;
  in.Periodicity = periodicity;
  in.W = true;
  in.M = true;
  return in;
}

}  // namespace

TEST(CommandStates, NoChart) {
  // Both values of F run through the same expectations. Only CloseWorkspace may follow it;
  // everything else has to come out the same without a chart.
  for (bool named : {false, true}) {
    SCOPED_TRACE(named);
    TCommandInputs in;
    in.F = named;
    const TCommandStates s = *ComputeCommandStates(in);
    EXPECT_TRUE(s.FileMenu && s.ToolsMenu && s.NewChartButton && s.OpenWorkspaceButton &&
                s.NewWorkspaceButton && s.PortfolioManager && s.TradeScanner);
    EXPECT_FALSE(s.ChartMenu || s.IndicatorsMenu || s.StatisticsMenu);
    EXPECT_FALSE(s.SaveWorkspace || s.SaveWorkspaceAs || s.TileButtons);
    EXPECT_EQ(s.CloseWorkspace, named);
    EXPECT_FALSE(s.PrintChart || s.LoadPrimary || s.StatusBar || s.DrawingButtons || s.ZoomIn);
    EXPECT_EQ(s.TrainingMode, (TFlag{false, false}));
    EXPECT_FALSE(s.LastBarInfoButton.Enabled);
    EXPECT_EQ(s.StatisticsHint, "A primary swing file is required for statistic reports.");
  }
  // An open quote list without any chart: the workspace can be saved.
  TCommandInputs in;
  // W alone, without ChartBoxActive and C, must be enough for saving, closing and tiling, but not
  // for the chart menu.
  in.W = true;
  const TCommandStates s = *ComputeCommandStates(in);
  EXPECT_TRUE(s.SaveWorkspace && s.SaveWorkspaceAs && s.CloseWorkspace && s.TileButtons);
  EXPECT_FALSE(s.ChartMenu);
}

TEST(CommandStates, DailyWithPrimarySwings) {
  TCommandInputs in = Chart('D');
  in.P = true;
  in.PrimaryModified = true;
  const TCommandStates s = *ComputeCommandStates(in);
  EXPECT_TRUE(s.ChartMenu && s.IndicatorsMenu && s.StatisticsMenu && s.PrintChart);
  // The hint is not empty although the statistics menu is enabled: with only P set, the text moves
  // on from asking for primary swings to asking for both files.
  EXPECT_EQ(s.StatisticsHint, "Swing table reports require primary and reference swing files.");
  EXPECT_TRUE(s.LoadPrimary && s.UnloadPrimary && s.LoadReference);
  EXPECT_FALSE(s.UnloadReference);
  // Saving depends on PrimaryModified, set above. The intraday test leaves it unset and expects
  // SavePrimary to be off.
  EXPECT_TRUE(s.SavePrimary && s.SavePrimaryAs);
  EXPECT_FALSE(s.SaveReference || s.SaveReferenceAs);
  EXPECT_EQ(s.EditPrimary, (TFlag{true, true}));
  EXPECT_EQ(s.EditReference, (TFlag{false, false}));
  EXPECT_EQ(s.EditSwingsWithMouse, (TFlag{true, false}));
  EXPECT_TRUE(s.AnniversaryStatistics && s.SwingTable && s.CompareTwoSwings && s.ToggleSwings);
  EXPECT_TRUE(s.CalendarDaysButton);
  EXPECT_FALSE(s.PdlButton || s.DplButton);
  EXPECT_TRUE(s.BarColorByPeriod && s.DateCountsButton);
  EXPECT_EQ(s.HotPivotsButton, (TFlag{true, false}));
  EXPECT_EQ(s.TrainingMode, (TFlag{true, false}));
  EXPECT_FALSE(s.TrainingButtons);
  EXPECT_FALSE(s.SaveTemplateAs);  // nothing a template keeps
  const TActionStates a = ComputeActionStates(in);
  EXPECT_TRUE(a.ReportVXP && a.ReportFTB && a.ReportCTP && a.ReportCPP && a.IntervalHighLow);
  // These two reports stay off while R is unset; the intraday test sets R as well and expects both
  // on.
  EXPECT_FALSE(a.ReportTRZ || a.ReportPRZ);
}

TEST(CommandStates, IntradayWithPrimaryAndReferenceSwings) {
  TCommandInputs in = Chart('I');
  in.P = in.R = true;
  in.ReferenceModified = true;
  // With P and R both set the stored choice counts, so this must move the check mark to
  // EditReference.
  in.EditPrimarySelected = false;
  // The daily test keeps the default mouse mode and expects EditSwingsWithMouse unchecked; with
  // this mode it must be checked.
  in.MouseMode = 7;
  in.Training = true;
  in.IndicatorPanes = true;
  const TCommandStates s = *ComputeCommandStates(in);
  EXPECT_EQ(s.StatisticsHint, "");
  EXPECT_TRUE(s.UnloadReference && s.SaveReference && s.SaveReferenceAs);
  EXPECT_FALSE(s.SavePrimary);  // unchanged
  // The user's choice of the reference swings stays while both can be edited.
  EXPECT_EQ(s.EditPrimary, (TFlag{true, false}));
  EXPECT_EQ(s.EditReference, (TFlag{true, true}));
  EXPECT_EQ(s.EditSwingsWithMouse, (TFlag{true, true}));
  EXPECT_FALSE(s.CalendarDaysButton || s.DateCountsButton);
  EXPECT_TRUE(s.PdlButton && s.DplButton && s.BarColorByPeriod);
  EXPECT_EQ(s.TrainingMode, (TFlag{true, true}));
  EXPECT_TRUE(s.TrainingButtons);
  EXPECT_TRUE(s.SaveTemplateAs);
  const TActionStates a = ComputeActionStates(in);
  EXPECT_TRUE(a.ReportTRZ && a.ReportPRZ);
  EXPECT_FALSE(a.IntervalHighLow);
}

TEST(CommandStates, WeeklyChart) {
  TCommandInputs in = Chart('W');
  // The selected type is itself unavailable on a weekly chart. BarColorByPeriod must be disabled
  // all the same, while the other four stay enabled so that the user can switch away from it.
  in.BarType = 4;  // a colour-by-period state read from a file
  const TCommandStates s = *ComputeCommandStates(in);
  EXPECT_FALSE(s.CalendarDaysButton);
  EXPECT_FALSE(s.BarColorByPeriod);
  EXPECT_TRUE(s.BarOHLC && s.BarCandles && s.BarLine && s.BarColor);
  EXPECT_EQ(s.TrainingMode, (TFlag{false, false}));
  EXPECT_FALSE(s.PdlButton || s.DplButton);
  EXPECT_TRUE(s.DateCountsButton);
}

TEST(CommandStates, AutomaticSwings) {
  TCommandInputs in = Chart('D');
  in.P = in.R = in.A = true;
  // Chart() sets M, so the automatic case has to clear it as well as set A.
  in.M = false;
  // Both flags are set so that the disabled save commands below cannot be put down to unchanged
  // swings.
  in.PrimaryModified = in.ReferenceModified = true;
  in.SwingsShown = true;
  in.PrimaryDegree = 2;
  const TCommandStates s = *ComputeCommandStates(in);
  EXPECT_TRUE(s.LoadPrimary && s.LoadReference);
  EXPECT_FALSE(s.UnloadPrimary || s.UnloadReference);
  EXPECT_FALSE(s.SavePrimary || s.SavePrimaryAs || s.SaveReference || s.SaveReferenceAs);
  const TActionStates a = ComputeActionStates(in);
  // The input degree counts from 1 but the array from 0: degree 2 checks element 1, and element 0
  // is enabled without a check mark.
  EXPECT_EQ(a.PrimaryDegree[1], (TFlag{true, true}));
  EXPECT_EQ(a.PrimaryDegree[0], (TFlag{true, false}));
  // The degree is still 2, yet hiding the swings must take away both the enabled state and the
  // check mark.
  in.SwingsShown = false;
  EXPECT_EQ(ComputeActionStates(in).PrimaryDegree[1], (TFlag{false, false}));
}

TEST(CommandStates, ToolFormChangesNothing) {
  TCommandInputs in = Chart('D');
  in.P = in.R = true;
  in.T = true;
  // The empty optional is the "change nothing" answer. A test that sets T must look at has_value()
  // before it reads any state.
  EXPECT_FALSE(ComputeCommandStates(in).has_value());
  // The report actions stay disabled while the tool form works.
  const TActionStates a = ComputeActionStates(in);
  EXPECT_FALSE(a.ReportVXP || a.ReportFTB || a.ReportCTP || a.ReportCPP || a.ReportTRZ ||
               a.ReportPRZ);
  EXPECT_FALSE(a.FlipButtons || a.WhatIf);
  // Hiding the indicators waits too; its check mark still shows the pane's state.
  EXPECT_EQ(a.HideIndicators, (TFlag{false, true}));
}

TEST(CommandStates, TheWhatIfCommandStaysForTheBarItMade) {
  TCommandInputs in = Chart('D');
  EXPECT_TRUE(ComputeActionStates(in).WhatIf);
  in.WhatIfBar = true;  // edited again, or removed, by the same command
  EXPECT_TRUE(ComputeActionStates(in).WhatIf);
  in.T = true;
  EXPECT_FALSE(ComputeActionStates(in).WhatIf);
}

TEST(CommandStates, StatisticsHints) {
  EXPECT_EQ(StatisticsHint(false, false),
            "A primary swing file is required for statistic reports.");
  // Reference swings alone give the same text as no swings at all, because the missing primary
  // file is reported first.
  EXPECT_EQ(StatisticsHint(false, true), "A primary swing file is required for statistic reports.");
  EXPECT_EQ(StatisticsHint(true, false),
            "Swing table reports require primary and reference swing files.");
  EXPECT_EQ(StatisticsHint(true, true), "");
}

TEST(CommandStates, TrainingWithAutoUpdateWhatIfBarOrLiveData) {
  // Each pass sets one of the three causes on a periodicity that otherwise allows training, so
  // each of the six combinations shows that a single cause is enough.
  for (int c = 0; c < 3; ++c) {
    for (char periodicity : {'D', 'I'}) {
      TCommandInputs in = Chart(periodicity);
      in.Training = true;
      (c == 0 ? in.AutoUpdateDown : c == 1 ? in.WhatIfBar : in.Live) = true;
      const TCommandStates s = *ComputeCommandStates(in);
      // The check mark must go too, although Training is still set.
      EXPECT_EQ(s.TrainingMode, (TFlag{false, false})) << c << periodicity;
      EXPECT_FALSE(s.TrainingButtons);
    }
  }
}

TEST(CommandStates, ThinAndThickFollowTheBarType) {
  // Only types 2 and 4 enable the pair. The other rows check that a disabled button still shows
  // the thickness: {0, true, false} expects Thick {false, true} and Thin {false, false}.
  struct {
    int BarType;
    bool Thick, Enabled;
  } rows[] = {
      {2, true, true}, {4, false, true}, {0, true, false}, {1, false, false}, {3, false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.BarType);
    TCommandInputs in = Chart('D');
    in.BarType = r.BarType;
    in.ThickBars = r.Thick;
    const TCommandStates s = *ComputeCommandStates(in);
    EXPECT_EQ(s.ThickButton, (TFlag{r.Enabled, r.Thick}));
    EXPECT_EQ(s.ThinButton, (TFlag{r.Enabled, !r.Thick}));
  }
}

TEST(CommandStates, EditSelectionFollowsTheLoadedFiles) {
  // Only reference swings editable: "Edit Reference" is selected.
  TCommandInputs in = Chart('D');
  in.R = true;
  EXPECT_EQ(ComputeCommandStates(in)->EditReference, (TFlag{true, true}));
  // No reference swings: back to "Edit Primary", whatever was chosen.
  in = Chart('D');
  in.P = true;
  // The stored choice says reference, but R is unset, so it must be overruled instead of leaving
  // no edit command checked.
  in.EditPrimarySelected = false;
  const TCommandStates s = *ComputeCommandStates(in);
  EXPECT_EQ(s.EditPrimary, (TFlag{true, true}));
  EXPECT_EQ(s.EditReference, (TFlag{false, false}));
}

TEST(CommandStates, MenuOpeningRules) {
  TCommandInputs in;
  EXPECT_EQ(WorkspacesMenuStates(in), (TWorkspacesMenuStates{false, {true, false}, false}));
  in.W = in.Flipping = true;
  EXPECT_EQ(WorkspacesMenuStates(in), (TWorkspacesMenuStates{true, {true, true}, true}));
  // 0 is a bar type of its own, so "none checked" needs a value outside the range.
  EXPECT_EQ(CheckedBarType(in), -1);
  in = Chart('D');
  in.BarType = 3;
  in.OverlayShown = {true, false, false, false, true};
  EXPECT_EQ(CheckedBarType(in), 3);
  EXPECT_EQ(CheckedOverlays(in), (std::array<bool, 5>{true, false, false, false, true}));
}

}  // namespace vx
