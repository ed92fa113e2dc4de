// The Fibonacci price tools: the level formulas, the clicks of RET, EXP and APP with trimming,
// reference lines and the five-pixel rule, automatic mode from the primary pivots, and report
// mode with its sources and rows; the end-of-wave tools' lists and tick rounding, and the
// end-of-wave dialogs' pages.
#include <gtest/gtest.h>

#include "core/services/MessagePrompt.h"
#include "objects/PriceLevel.h"
#include "objects/tests/FakeSwings.h"
#include "core/settings/Folders.h"
#include "platform/ini/IniFile.h"
#include "tools/fibprice/tests/RecordingCPPGrid.h"
#include "tools/fibprice/EndOfWaveDialogModel.h"
#include "tools/fibprice/FibPriceTools.h"
#include "tools/fibprice/WaveTools.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

TEST(FibLevels, FormulaTable) {
  struct Case {
    const char* name;
    TFibKind kind;
    bool up, percent;
    TFibSwing swing;
    float ratio, level;
  } cases[] = {
      {"RET down 0.382", TFibKind::Ret, false, false, {100, 120}, 0.382f, 112.36f},
      {"RET down 0.618", TFibKind::Ret, false, false, {100, 120}, 0.618f, 107.64f},
      {"RET down percent", TFibKind::Ret, false, true, {100, 120}, 0.382f, 110.832f},
      {"RET up", TFibKind::Ret, true, false, {120, 100}, 0.382f, 107.64f},
      {"RET up percent", TFibKind::Ret, true, true, {120, 100}, 0.382f, 106.3667f},
      {"EXP down", TFibKind::Exp, false, false, {120, 100}, 1.618f, 67.64f},
      {"EXP down percent", TFibKind::Exp, false, true, {120, 100}, 1.618f, 73.033f},
      {"EXP up", TFibKind::Exp, true, false, {100, 120}, 1.618f, 152.36f},
      {"APP up", TFibKind::App, true, false, {100, 120, 110}, 1, 130},
      {"APP up 0.618", TFibKind::App, true, false, {100, 120, 110}, 0.618f, 122.36f},
      {"APP up percent", TFibKind::App, true, true, {100, 120, 110}, 1, 132},
      {"APP down", TFibKind::App, false, false, {120, 100, 110}, 1, 90},
      // A swing from 0 has no percent change: the range's level.
      {"percent from 0", TFibKind::Ret, false, true, {0, 20}, 0.5f, 10},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FibLevel(c.kind, c.up, c.percent, c.swing, c.ratio), c.level, 1e-3) << c.name;
}

// A 30-bar chart: every bar 100 to 110 (close 105) but a low of 90 on bar 3, a high of 120 on
// bar 8 and a low of 95 on bar 12; the last bar's high is 110.
struct FibTools : ToolTest {
  SpyPane s{30};
  test::FakeSwings swings;
  TRecordingCPPGrid grid;
  FibTools() {
    s.pane.Bar(3).Low = 90;
    s.pane.Bar(8).High = 120;
    s.pane.Bar(12).Low = 95;
    s.pane.Show(1, 30);
  }
  TChartPoint At(int bar, float price) { return s.pane.At(bar, price); }
  void UseSwings() {
    s.pane.Bar(16).High = 112;
    swings.Pivots = {{3, 'L', 90, s.pane.Date(3)},
                     {8, 'H', 120, s.pane.Date(8)},
                     {12, 'L', 95, s.pane.Date(12)},
                     {16, 'H', 112, s.pane.Date(16)}};
    s.pane.objects.SwingsManagerSource = [this] { return &swings; };
  }
  std::vector<float> Prices(const TLineSet& set) {
    std::vector<float> p;
    for (int i = 0; i < set.Count(); ++i) p.push_back(set.GetItem(i)->Price1());
    return p;
  }
  const TLineSet* Committed() {
    return s.Root().Count() ? dynamic_cast<const TLineSet*>(s.Root().GetItem(0)) : nullptr;
  }
};

TEST_F(FibTools, RetracementByClicks) {
  Desk("[FibPriceRetRatios]\nR1=1,0.382\nR3=1,0.618\n");
  TFibRetDnTool tool(s, nullptr, 16711680, false);
  EXPECT_EQ(tool.CursorNumber, crFibP);
  ASSERT_EQ(tool.FirstClick(At(3, 95)), tsSecondClick);  // onto the low
  EXPECT_FLOAT_EQ(tool.Anchor()->Price1(), 90);
  EXPECT_EQ(tool.Anchor()->Color, 16711680);
  EXPECT_EQ(s.Overlay(), 1u);  // the anchor alone

  // Within four pixels of the anchor: still the anchor alone.
  tool.MoveAfterFirstClick(At(8, s.pane.view.RowToPrice(s.Y(90) - 4)));
  EXPECT_FALSE(tool.GroupDrawn);
  EXPECT_EQ(s.Overlay(), 1u);

  tool.MoveAfterFirstClick(At(8, 118));  // onto the high of 120
  ASSERT_TRUE(tool.GroupDrawn);
  EXPECT_EQ(s.Overlay(), 4u);
  const std::vector<float> moved = Prices(*tool.OwnSet());
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_FLOAT_EQ(moved[1], 120);
  EXPECT_NEAR(moved[2], 120 - 0.382f * 30, 1e-3);
  EXPECT_NEAR(moved[3], 120 - 0.618f * 30, 1e-3);
  EXPECT_EQ(tool.OwnSet()->GetItem(3)->Point1.Date, s.pane.Date(8));
  EXPECT_EQ(tool.OwnSet()->GetItem(0)->LabelType, 20);
  EXPECT_EQ(tool.OwnSet()->GetItem(2)->LabelType, 21);

  // The second click's place does not move the levels; the tool waits for the next swing.
  EXPECT_EQ(tool.SecondClick(At(20, 104)), tsFirstClick);
  EXPECT_EQ(s.snapshots, 1);
  EXPECT_EQ(s.Overlay(), 0u);
  ASSERT_NE(Committed(), nullptr);
  EXPECT_EQ(Prices(*Committed()), moved);  // everything shown: nothing trimmed
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(FibTools, TrimAndReferenceLines) {
  Desk("[FibPriceRetRatios]\nR1=1,0.236\nR3=1,0.618\nShowAllProjections=0\n"
       "ShowReferenceLines=0\nShowLabels=0\n");
  TFibRetDnTool tool(s, nullptr, 255, false);
  tool.FirstClick(At(3, 90));
  tool.MoveAfterFirstClick(At(8, 120));
  EXPECT_EQ(tool.OwnSet()->GetItem(3)->LabelType, 0);  // labels off
  tool.SecondClick(At(8, 120));
  // 112.92 lies above the last bar's high of 110: passed, dropped; the anchor and the moving
  // line go too.
  ASSERT_NE(Committed(), nullptr);
  ASSERT_EQ(Committed()->Count(), 1);
  EXPECT_NEAR(Committed()->GetItem(0)->Price1(), 120 - 0.618f * 30, 1e-3);
}

TEST_F(FibTools, ExpansionLabelsFollowTheExtremeFound) {
  Desk("[FibPriceExpRatios]\nR7=1,1.618\n");
  TFibExpDnTool down(s, nullptr, 32768, false);
  down.FirstClick(At(8, 119));  // the high of 120
  down.MoveAfterFirstClick(At(3, 91));  // nearest the low of 90
  EXPECT_EQ(down.OwnSet()->GetItem(2)->LabelType, 36);  // high, then low
  EXPECT_NEAR(down.OwnSet()->GetItem(2)->Price1(), 90 - 1.618f * 30, 1e-3);
  down.MoveAfterFirstClick(At(3, 109));  // nearest that bar's high of 110
  EXPECT_EQ(down.OwnSet()->GetItem(2)->LabelType, 37);
  TFibExpUpTool up(s, nullptr, 32768, false);
  up.FirstClick(At(3, 91));  // the low of 90
  up.MoveAfterFirstClick(At(8, 119));
  EXPECT_EQ(up.OwnSet()->GetItem(2)->LabelType, 35);
  EXPECT_NEAR(up.OwnSet()->GetItem(2)->Price1(), 120 + 1.618f * 30, 1e-3);
}

TEST_F(FibTools, AlternateProjectionTakesThreeClicks) {
  Desk("[FibPriceAppRatios]\nR5=1,1.000\nShowReferenceLines=0\n");
  TFibAppDnTool tool(s, nullptr, 255, false);
  ASSERT_EQ(tool.FirstClick(At(8, 118)), tsSecondClick);  // the high of 120
  tool.MoveAfterFirstClick(At(12, 96));                     // the low of 95
  EXPECT_FLOAT_EQ(tool.SecondLine()->Price1(), 95);
  ASSERT_EQ(tool.SecondClick(At(12, 96)), tsThirdClick);
  tool.MoveAfterSecondClick(At(20, 109));  // the high of 110
  EXPECT_EQ(s.Overlay(), 4u);              // anchor, second and moving line, one level
  EXPECT_NEAR(tool.OwnSet()->GetItem(3)->Price1(), 110 - 25, 1e-3);
  EXPECT_EQ(tool.ThirdClick(At(20, 109)), tsFirstClick);
  ASSERT_NE(Committed(), nullptr);
  EXPECT_EQ(Prices(*Committed()), std::vector<float>{85});
}

TEST_F(FibTools, AutomaticModeTakesThePrimaryPivots) {
  Desk("[AUTOFibPriceRetRatios]\nR3=1,0.618\n[AUTOFibPriceAppRatios]\nR5=1,1.000\n");
  // Without swings the up retracement ends at once; the others stay.
  TFibRetUpTool noSwings(s, nullptr, 0, false, true);
  EXPECT_EQ(noSwings.FirstClick(At(5, 100)), tsFinished);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, kPrimarySwingsRequired);

  UseSwings();
  // A click between pivots 1 and 2: the swing 90 -> 120 at once.
  TFibRetDnTool ret(s, nullptr, 0, false, true);
  EXPECT_EQ(ret.FirstClick(At(5, 104)), tsFirstClick);
  ASSERT_NE(Committed(), nullptr);
  EXPECT_NEAR(Committed()->GetItem(2)->Price1(), 120 - 0.618f * 30, 1e-3);

  struct Case {
    const char* name;
    int bar;
    const char* message;
  } cases[] = {
      {"APP at the last pivot", 16, kPivotTooCloseToEnd},
      {"APP between the last two pivots", 14, kPivotTooCloseToEnd},
      {"APP before the first pivot", 1, kPivotTooCloseToBeginning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.Messages.clear();
    TFibAppDnTool app(s, nullptr, 0, false, true);
    EXPECT_EQ(app.FirstClick(At(c.bar, 104)), tsFirstClick);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, c.message);
    EXPECT_EQ(app.OwnSet(), nullptr);
    EXPECT_EQ(s.Root().Count(), 1);
  }
  // After the first pivot: the pivots 1 to 3 make the projection, 90 -> 120 from 95.
  prompt.Messages.clear();
  TFibAppUpTool app(s, nullptr, 0, false, true);
  EXPECT_EQ(app.FirstClick(At(5, 104)), tsFirstClick);
  EXPECT_TRUE(prompt.Messages.empty());
  ASSERT_EQ(s.Root().Count(), 2);
  const auto* group = dynamic_cast<const TLineSet*>(s.Root().GetItem(1));
  EXPECT_EQ(Prices(*group), (std::vector<float>{90, 120, 95, 125}));
}

TEST_F(FibTools, ReportModeSourcesAndRows) {
  Desk("[FibPriceRetRatios]\nR1=1,0.382\nShowLabels=0\n[FibPriceExpRatios]\nR7=1,1.618\n");
  prompt.Answers = {mrYes, mrNo};
  TFibRetUpTool ret(s, &grid, 0, true);
  ret.FirstClick(At(8, 119));  // the high of 120
  ret.MoveAfterFirstClick(At(3, 91));
  ret.SecondClick(At(3, 91));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, kAddToReportQuestion);
  // A report group goes to the projection group: no undo copy, nothing on the chart.
  EXPECT_EQ(s.snapshots, 0);
  EXPECT_EQ(s.Root().Count(), 0);
  EXPECT_EQ(s.pane.objects.CustomPriceSet.Count(), 1);
  // Labels off, still one row per level, typed by the tool.
  ASSERT_EQ(grid.Rows().size(), 1u);
  const TCPPGridRow& row = grid.Rows()[0];
  EXPECT_EQ(row.Type, " Ret");
  EXPECT_EQ(row.Ratio, " 0.382");
  EXPECT_NEAR(row.RawPrice, 90 + 0.382f * 30, 1e-3);
  EXPECT_EQ(row.First.Kind + row.Second.Kind + row.ProjectFrom.Kind, "HLL");
  EXPECT_EQ(row.ProjectFrom.Price, s.pane.objects.FormatPrice(false, false, 90));

  TFibExpUpTool exp(s, &grid, 0, true);  // answered No: discarded
  exp.FirstClick(At(3, 91));
  exp.MoveAfterFirstClick(At(8, 100));  // in report mode the second kind: the high
  EXPECT_FLOAT_EQ(exp.MovingLine()->Price1(), 120);
  exp.SecondClick(At(8, 100));
  const std::string kinds = {exp.Sources[0].Kind, exp.Sources[1].Kind, exp.Sources[2].Kind};
  EXPECT_EQ(kinds, "LHH");
  EXPECT_EQ(grid.Rows().size(), 1u);
  EXPECT_EQ(s.pane.objects.CustomPriceSet.Count(), 1);
}

// ---- End of wave ----

struct Waves : FibTools {
  // Pivots at bars 2, 4, 6, 8 and 10 (low, high, low, high, low) with the prices given.
  void Pivots(std::vector<float> prices) {
    s.pane.Chart().BarList->PriceFormat = -2;  // quarters
    swings.Pivots.clear();
    for (size_t i = 0; i < prices.size(); ++i) {
      const int bar = 2 + 2 * int(i);
      const char kind = i % 2 ? 'H' : 'L';
      (kind == 'H' ? s.pane.Bar(bar).High : s.pane.Bar(bar).Low) = prices[i];
      swings.Pivots.push_back({bar, kind, prices[i], s.pane.Date(bar)});
    }
    s.pane.objects.SwingsManagerSource = [this] { return &swings; };
    s.pane.Show(1, 30);
  }
};

std::string DeskKey(const std::string& section, const std::string& key) {
  return IniFile(RootPath(GetDeskIniName())).ReadString(section, key, "<none>");
}

float WaveLevelOf(const TLineSet& set, int i) { return set.GetItem(i)->Price1(); }

TEST(WaveLevels, RoundToTheTickHalvesToEven) {
  EXPECT_FLOAT_EQ(WaveLevel(0.618f, 20, 100, 0.25f), 112.25f);  // 112.36
  EXPECT_FLOAT_EQ(WaveLevel(0.5f, 0.25f, 100, 0.25f), 100.0f);  // 100.125: 400.5 ticks
  EXPECT_FLOAT_EQ(WaveLevel(0.5f, 0.75f, 100, 0.25f), 100.5f);  // 100.375: 401.5 ticks
  EXPECT_FLOAT_EQ(WaveLevel(0.618f, 20, 100, 1), 112);          // tick 1: whole units
}

TEST_F(Waves, EachWaveDrawsItsListsFromItsPivots) {
  // The wave 5 lists other than "3-5" are written unticked (a fresh section takes the dialog's
  // defaults).
  Desk("[FibWave2RetW1]\nR3=1,0.618\n[FibWave3AppW1]\nR7=1,1.618\n[FibWave3RetW2]\nR7=1,1.618\n"
       "[FibWave3_5RetW2]\nR9=1,2.618\n[FibWave5AppW1]\nR1=0,0.382\n[FibWave5AppW1_3]\nR1=0,0.382\n"
       "[FibWave5RetW4]\nR1=0,0.382\n");
  Pivots({100, 120, 110});
  TFibWave3Tool w3(s, nullptr, 255, 16711680, false, false, true, false);
  EXPECT_EQ(w3.CursorNumber, crWave3);
  ASSERT_EQ(w3.FirstClick(At(6, 105)), tsSecondClick);  // pivot 3, a low
  EXPECT_TRUE(w3.UpFlag);
  const TLineSet& w3set = *w3.OwnSet();
  ASSERT_EQ(w3set.Count(), 2);
  EXPECT_FLOAT_EQ(WaveLevelOf(w3set, 0), 142.25f);  // 110 + 1.618 x 20
  EXPECT_EQ(w3set.GetItem(0)->Color, 255);
  EXPECT_EQ(w3set.GetItem(0)->LabelType, 17);
  EXPECT_FLOAT_EQ(WaveLevelOf(w3set, 1), 126.25f);  // 110 + 1.618 x 10
  EXPECT_EQ(w3set.GetItem(1)->LabelType, 21);
  EXPECT_EQ(static_cast<const TPrice*>(w3set.GetItem(1))->EndOfWave, 3);
  EXPECT_EQ(w3.SecondClick(At(20, 104)), tsFinished);
  EXPECT_EQ(s.Root().Count(), 1);

  // Wave 2 from pivot 2 (120 after 100): the retracement below.
  TFibWave2Tool w2(s, nullptr, 0, 0, false, false, true, false);
  ASSERT_EQ(w2.FirstClick(At(4, 115)), tsSecondClick);
  EXPECT_FLOAT_EQ(WaveLevelOf(*w2.OwnSet(), 0), 107.75f);  // 120 - 0.618 x 20 = 107.64

  // Wave 5's "3-5" list measures pivots n-3 and n-2 and starts at n-2's date.
  Pivots({100, 120, 110, 130, 125});
  TFibWave5Tool w5(s, nullptr, 0, 0, false, false, true, false);
  ASSERT_EQ(w5.FirstClick(At(10, 125)), tsSecondClick);
  const TLineSet& w5set = *w5.OwnSet();
  ASSERT_EQ(w5set.Count(), 1);
  EXPECT_FLOAT_EQ(WaveLevelOf(w5set, 0), 136.25f);  // 110 + 2.618 x (120 - 110)
  EXPECT_EQ(w5set.GetItem(0)->Point1.Date, s.pane.Date(6));
}

TEST_F(Waves, MessagesTrimAndReport) {
  Desk("[FibWave2RetW1]\nR1=1,0.382\nR3=1,0.618\nR7=1,1.618\n");
  TFibWave3Tool noSwings(s, nullptr, 0, 0, false, false, true, false);
  EXPECT_EQ(noSwings.FirstClick(At(4, 104)), tsFirstClick);
  Pivots({100, 120, 110});
  TFibWave3Tool early(s, nullptr, 0, 0, false, false, true, false);
  EXPECT_EQ(early.FirstClick(At(4, 120)), tsFirstClick);  // pivot 2
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "A swing file must be loaded to use" + MessageLineBreak + "End Of Wave price projections.");
  EXPECT_EQ(prompt.Messages[1].Text,
            "Chosen pivot is too close " + MessageLineBreak + "to the beginning of Swing File.");

  // From the high of pivot 2 the levels lie below 120; trimming drops what lies above the last
  // bar's high (110): 112.25 goes, 107.75 and 87.75 stay.
  prompt.Answers = {mrYes};
  TFibWave2Tool w2(s, &grid, 255, 16711680, true, true, false, false);
  ASSERT_EQ(w2.FirstClick(At(4, 119)), tsSecondClick);
  EXPECT_FALSE(w2.UpFlag);
  ASSERT_EQ(w2.OwnSet()->Count(), 3);
  EXPECT_EQ(w2.SecondClick(At(20, 104)), tsFinished);
  ASSERT_EQ(grid.Rows().size(), 2u);
  const TCPPGridRow& low = grid.Rows()[0];
  EXPECT_FLOAT_EQ(low.RawPrice, 87.75f);  // sorted by price
  EXPECT_EQ(low.Type, " Ret");            // labels off: typed by the list
  EXPECT_EQ(low.First.Kind + low.Second.Kind + low.ProjectFrom.Kind, "LHH");
  EXPECT_FLOAT_EQ(grid.Rows()[1].RawPrice, 107.75f);
  EXPECT_EQ(s.pane.objects.CustomPriceSet.Count(), 1);
  // The trimmed level was not dropped without a word.
  EXPECT_EQ(prompt.Messages[2].Text, TrimmedLevelsText(1, 3));

  // Every level passed already: the user hears it, and nothing is stored or offered.
  Desk("[FibWave2RetW1]\nR7=1,1.618\n");  // 120 - 1.618 x 20 = 87.64: below the last low
  const size_t messages = prompt.Messages.size();
  const int objects = s.Root().Count();
  TFibWave2Tool passed(s, nullptr, 0, 0, false, true, true, false);
  const int last = s.pane.Chart().BarList->RealCount;
  s.pane.Bar(last).High = 80;
  s.pane.Bar(last).Low = 70;
  ASSERT_EQ(passed.FirstClick(At(4, 119)), tsSecondClick);
  EXPECT_EQ(passed.SecondClick(At(20, 104)), tsFinished);
  ASSERT_EQ(prompt.Messages.size(), messages + 1);
  EXPECT_EQ(prompt.Messages.back().Text, TrimmedLevelsText(1, 1));
  EXPECT_EQ(s.Root().Count(), objects);
  EXPECT_EQ(s.pane.objects.XorObjects().size(), 0u);
}

// A fresh desk (no rows of a wave's sections yet): the wave tools draw, and the dialogs show,
// the ratios their "Defaults" choose; once a section is written, its rows hold.
TEST_F(Waves, AFreshDeskDrawsTheDefaultsOfEachWave) {
  Pivots({100, 120, 110});
  TFibWave3Tool w3(s, nullptr, 255, 16711680, false, false, true, false);
  ASSERT_EQ(w3.FirstClick(At(6, 105)), tsSecondClick);
  std::vector<float> ratios;
  for (int i = 0; i < w3.OwnSet()->Count(); ++i)
    ratios.push_back(static_cast<const TPrice*>(w3.OwnSet()->GetItem(i))->LevelValue);
  EXPECT_EQ(ratios, (std::vector<float>{1.0f, 1.618f, 1.618f, 2.618f}));  // App W1, Ret W2

  TEndOfWaveDialogModel dialog(TEndOfWaveDialogKind::Wave2);
  std::vector<std::string> ticked;
  for (int i = 0; i < TEndOfWavePage::kRows; ++i)
    if (dialog.Page(0).Checked[size_t(i)]) ticked.push_back(dialog.Page(0).Captions[size_t(i)]);
  EXPECT_EQ(ticked, (std::vector<std::string>{"0.500", "0.618", "0.786"}));

  Desk("[FibWave3AppW1]\nR7=1,1.618\n[FibWave3RetW2]\nR1=0,0.382\n");
  TFibWave3Tool written(s, nullptr, 255, 16711680, false, false, true, false);
  ASSERT_EQ(written.FirstClick(At(6, 105)), tsSecondClick);
  ASSERT_EQ(written.OwnSet()->Count(), 1);
  EXPECT_FLOAT_EQ(static_cast<const TPrice*>(written.OwnSet()->GetItem(0))->LevelValue, 1.618f);
}

TEST_F(ToolTest, EndOfWaveDialogPages) {
  TEndOfWaveDialogModel wave4(TEndOfWaveDialogKind::Wave4);
  ASSERT_EQ(wave4.PageCount(), 3);
  TEndOfWavePage& w13 = wave4.Page(2);
  EXPECT_EQ(w13.Captions[0], "0.236");
  EXPECT_EQ(w13.Captions[10], "3.000");
  EXPECT_DOUBLE_EQ(w13.Fields[11], 4.236f);  // the first user field
  EXPECT_FALSE(w13.FieldEnabled(15));
  w13.Fields[15] = 1.5;
  ASSERT_FALSE(wave4.Accept());  // written
  EXPECT_EQ(DeskKey("FibWave4RetW1_3", "R16"), "0,0.236");
  EXPECT_EQ(DeskKey("FibWave4RetW1_3", "R1"), "1,0.236");  // a fresh desk: the page's defaults
  EXPECT_EQ(DeskKey("FibWave4RetW1_3", "Option"), "Range");

  TEndOfWaveDialogModel wave2(TEndOfWaveDialogKind::Wave2);
  TEndOfWavePage& w1 = wave2.Page(0);
  EXPECT_EQ(w1.Captions[0], "0.382");
  w1.Checked[12] = true;  // a user ratio
  w1.Defaults();
  std::vector<std::string> ticked;
  for (int i = 0; i < TEndOfWavePage::kRows; ++i)
    if (w1.Checked[size_t(i)]) ticked.push_back(w1.Captions[size_t(i)]);
  EXPECT_EQ(ticked, (std::vector<std::string>{"0.500", "0.618", "0.786"}));
  EXPECT_STREQ(EndOfWaveDialogSpec(TEndOfWaveDialogKind::Wave3).Caption,
               "End of Wave 3  Price Projections");
}

}  // namespace

}  // namespace vx
