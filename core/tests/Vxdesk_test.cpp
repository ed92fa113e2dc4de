// The tools' option sets in the desk file: defaults without a file, the row texts, the three
// switch encodings, what each save writes, and values that do not read.
#include <gtest/gtest.h>

#include <functional>

#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdesk.h"

namespace vx {

namespace {

struct Desk : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  void Write(const std::string& text) { root.Write("VxDesk.Ini", text); }
  std::string Read() { return root.Read("VxDesk.Ini"); }
};

std::vector<float> Values(const TRatioList& l) {
  std::vector<float> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l.Items(i).Value);
  return v;
}

TEST_F(Desk, DefaultsWithoutAFile) {
  const std::vector<float> standard18 = {0.382f, 0.5f,   0.618f, 1,      1.618f, 2,
                                         2.618f, 3,      4.236f, 4.236f, 4.236f, 4.236f,
                                         4.236f, 4.236f, 4.236f, 4.236f, 4.236f, 4.236f};
  const TRatioList time2 = TRatioList::CreateTime2();
  EXPECT_EQ(Values(time2), standard18);
  for (int i = 0; i < time2.Count(); ++i) {
    EXPECT_EQ(time2.Names(i), "R" + std::to_string(i + 1));
    EXPECT_FALSE(time2.Items(i).Enabled);
    EXPECT_EQ(time2.Items(i).Width, 1);
    EXPECT_EQ(time2.Items(i).Color, 0);
  }
  EXPECT_TRUE(time2.ShowLabels);
  EXPECT_FALSE(time2.UseInternal);
  EXPECT_EQ(time2.CurrentSet, "");

  struct Case {
    const char* name;
    std::function<TRatioList()> make;
    std::vector<float> values;
  };
  const std::vector<float> fib = {0.382f, 0.5f, 0.618f, 0.786f, 1, 1.272f, 1.618f, 2,
                                  2.618f, 3,    4.236f, 0,      0, 0,      0,      0};
  const std::vector<float> fib0236 = {0.236f, 0.382f, 0.5f,   0.618f, 0.786f, 1, 1.272f, 1.618f,
                                      2,      2.618f, 3,      4.236f, 0,      0, 0,      0};
  const Case cases[] = {
      {"Time3", TRatioList::CreateTime3, standard18},
      {"CT2", TRatioList::CreateCT2, standard18},
      {"AutoHHLL", TRatioList::CreateFibTimeAutoHHLL, {0.382f, 0.5f, 0.618f, 1, 1.618f}},
      {"FibPrice", [] { return TRatioList::CreateFibPrice("FibPriceRetRatios"); }, fib},
      {"From0236", [] { return TRatioList::CreateFibPriceFrom0236("FibWave4RetW1_3"); }, fib0236},
      {"Gann", TRatioList::CreateGann, {4, 3, 2, 1.5f, 1, 2.f / 3, 0.5f, 1.f / 3, 0.25f, 1, 1, 1,
                                        1, 1, 1, 1, 1, 1}},
      {"PricePct", TRatioList::CreatePricePct, {17.5f, 25, 35, 50, 75, 100, 0, 0, 0, 0, 0, 0}},
      {"RetAngle", TRatioList::CreateRetAngle,
       {0.125f, 0.25f, 0.375f, 0.382f, 0.5f, 0.618f, 0.625f, 0.75f, 0.875f, 0, 0, 0}},
      {"PTSquareAngles", TRatioList::CreatePTSquareAngles,
       {0.382f, 0.5f, 0.618f, 1, 1.618f, 2, 2.618f, 3, 4.236f, 4.236f, 4.236f, 4.236f}},
      {"PTSquare", TRatioList::CreatePTSquare, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> got = Values(c.make());
    ASSERT_EQ(got.size(), c.values.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.values[i]) << i;
  }

  const std::vector<int> timeCounts = {13,  21,  30,   34,   52,   55,   60,  72, 89, 144, 183, 233,
                                       365, 377, 610,  987,  1597, 2584, 4181, 6765};
  const TCountsList cd = TCountsList::CreateCDTimeCounts();
  ASSERT_EQ(cd.Count(), 36);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(cd.Items(i).Count, i < 20 ? timeCounts[i] : 0);
  EXPECT_EQ(cd.LineColor, 32768);
  EXPECT_EQ(TCountsList::CreateTDTimeCounts().LineColor, 16711680);
  const TCountsList pc = TCountsList::CreatePriceCounts();
  EXPECT_EQ(pc.Items(6).Count, 377);
  EXPECT_EQ(pc.Items(19).Count, 360);
  EXPECT_EQ(pc.Items(35).Count, 0);
  EXPECT_FALSE(pc.UseTics);

  const TRatioList square = TRatioList::CreatePTSquare();
  EXPECT_TRUE(square.ShowLabels);
  EXPECT_TRUE(square.DrawBorder);
  EXPECT_EQ(square.Price, 100);
  EXPECT_EQ(square.PricePerTick, 1);
  EXPECT_EQ(square.BoxColor, 8421504);
  EXPECT_TRUE(square.DrawDirectionUp);
  const TRatioList gann = TRatioList::CreateGann();
  EXPECT_TRUE(gann.DrawUp);
  EXPECT_EQ(gann.TicsPerBar, 10);
  const TAndrewsOptions andrews;
  EXPECT_EQ(andrews.Count(), 10);
  EXPECT_EQ(andrews.LineColor, 16711935);
  EXPECT_FALSE(andrews.AutoSchiff);
  const TBabsonOptions babson;
  EXPECT_EQ(babson.LineColor, 32768);
  const TRegressionOptions regression;
  EXPECT_EQ(regression.LineColor, 8421376);
  EXPECT_FLOAT_EQ(regression.UpperSDs, 1);
  EXPECT_EQ(TTrendOptions().Extension, "None");
  EXPECT_EQ(TTrendOptions().LineColor, 255);
  EXPECT_TRUE(TParallelOptions().NewLine);
  EXPECT_EQ(TCycleAccordionOptions().LineCount, 4);
  EXPECT_TRUE(TDateFileOptions().LongLines);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Desk, RowTexts) {
  Write(
      "[Time2Ratios]\nR1=0,1,618\nR2=1,0.5\nR3=x,2\nR4=1,12.5   \nWidth2=3\nColor2=255\n"
      "[GannOptions]\nR1=1,4x1\nR2=0,3.000x2.000\nR3=1,1x0\nR4=\nR5=1,4\n"
      "[CDTimeCounts]\nR1=1,144\n");
  const TRatioList t = TRatioList::CreateTime2();
  EXPECT_FALSE(t.Items(0).Enabled);
  EXPECT_FLOAT_EQ(t.Items(0).Value, 1.618f);
  EXPECT_TRUE(t.Items(1).Enabled);
  EXPECT_EQ(t.Items(1).Width, 3);
  EXPECT_EQ(t.Items(1).Color, 255);
  EXPECT_FALSE(t.Items(2).Enabled);  // any first character but '1'
  EXPECT_FLOAT_EQ(t.Items(2).Value, 2);
  EXPECT_FLOAT_EQ(t.Items(3).Value, 12.5f);

  const TRatioList g = TRatioList::CreateGann();
  const float gann[] = {4, 1.5f, 1, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(g.Items(i).Value, gann[i]) << i;
  EXPECT_TRUE(g.Items(0).Enabled);
  EXPECT_FALSE(g.Items(3).Enabled);  // an empty row reads, unticked
  EXPECT_EQ(TCountsList::CreateCDTimeCounts().Items(0).Count, 144);

  TRatio r("R1", 0, 1);
  r.Enabled = true;
  r.Value = 12.5f;
  EXPECT_EQ(FormatRatioItem(r), "1,12.500");
  r.Enabled = false;
  r.Value = 0.382f;
  EXPECT_EQ(FormatRatioItem(r), "0,0.382");
  TCount c("R1", 0, 1);
  c.Count = 144;
  EXPECT_EQ(FormatCountItem(c), "0,144");
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Desk, SwitchEncodingsAndSectionCase) {
  Write(
      "[time2RATIOS]\nShowLabels=true\nUseInternal=True\n"
      "[fibpriceretratios]\nShowLabels=5\nShowReferenceLines=x\nShowAllProjections=0\n"
      "Option=Percent\nPrices=close\n"
      "[AndrewsOptions]\nAutoSchiff=yes\nUpperLineCnt=-3\nExtend=1\n"
      "[BabsonOptions]\nFibDivisions=Yes\n"
      "[TrendOptions]\nExtension=both\n"
      "[ParallelOptions]\nMode=new\n");
  const TRatioList t = TRatioList::CreateTime2();
  EXPECT_FALSE(t.ShowLabels);  // T: only "True"
  EXPECT_TRUE(t.UseInternal);
  const TRatioList f = TRatioList::CreateFibPrice("FibPriceRetRatios");
  EXPECT_TRUE(f.ShowLabels);          // B: any non-zero integer
  EXPECT_TRUE(f.ShowReferenceLines);  // B: not an integer gives the default
  EXPECT_FALSE(f.ShowAllProjections);
  EXPECT_TRUE(f.UsePercent);
  EXPECT_FALSE(f.UseCloses);  // "close" is not "Close"
  const TAndrewsOptions a;
  EXPECT_FALSE(a.AutoSchiff);  // Y: only "Yes"
  EXPECT_EQ(a.UpperLineCount, 0);
  EXPECT_TRUE(a.Extend);
  EXPECT_FALSE(static_cast<const TRatioList&>(a).Extend);  // the list's own switch stays
  EXPECT_TRUE(TBabsonOptions().FibDivisions);
  EXPECT_EQ(TTrendOptions().Extension, "both");
  EXPECT_FALSE(TParallelOptions().NewLine);
}

TEST_F(Desk, SavesWriteTheirKeys) {
  TRatioList fib = TRatioList::CreateFibPrice("FibPriceAppRatios");
  fib.UseCloses = true;
  fib.Items(0).Enabled = true;
  ASSERT_TRUE(fib.SaveFibPriceApp());
  std::string text = Read();
  EXPECT_NE(text.find("Prices=Close"), std::string::npos);
  EXPECT_NE(text.find("ShowLabels=1"), std::string::npos);
  EXPECT_EQ(text.find("R1="), std::string::npos);  // no rows
  ASSERT_TRUE(fib.SaveToSection("FibWave3AppW1"));
  text = Read();
  EXPECT_NE(text.find("R1=1,0.382"), std::string::npos);
  EXPECT_NE(text.find("R16=0,0.000"), std::string::npos);
  EXPECT_EQ(TRatioList::CreateFibPrice("FibWave3AppW1").Count(), 16);

  TRatioList gann = TRatioList::CreateGann();
  gann.DrawUp = false;
  gann.UseTics = true;
  ASSERT_TRUE(gann.SaveGann());
  text = Read();
  EXPECT_NE(text.find("DrawDir=Down"), std::string::npos);
  EXPECT_NE(text.find("Define1x1=UseTics"), std::string::npos);

  TRatioList square = TRatioList::CreatePTSquare();
  square.PricePerBar = true;
  square.SpecifiedRatio = true;
  ASSERT_TRUE(square.SavePTSquare());
  EXPECT_NE(Read().find("Define1x1=PricePerBar"), std::string::npos);
  const TRatioList back = TRatioList::CreatePTSquare();
  EXPECT_TRUE(back.PricePerBar);
  EXPECT_FALSE(back.SpecifiedRatio);

  TCountsList counts = TCountsList::CreatePriceCounts();
  counts.UseTics = true;
  counts.StartAtZero = true;
  counts.Items(0).Enabled = true;
  ASSERT_TRUE(counts.SavePriceCounts());
  text = Read();
  EXPECT_NE(text.find("Units=Tics"), std::string::npos);
  EXPECT_NE(text.find("Start at zero=1"), std::string::npos);
  EXPECT_NE(text.find("R1=1,13"), std::string::npos);

  TRegressionOptions regression;
  regression.UpperSDs = 2.5f;
  ASSERT_TRUE(regression.Save());
  EXPECT_NE(Read().find("UpperSDs=2.500"), std::string::npos);
  TParallelOptions parallel;
  parallel.NewLine = false;
  ASSERT_TRUE(parallel.Save());
  EXPECT_NE(Read().find("Mode=Copy"), std::string::npos);
  TBarLabelOptions labels;
  labels.ROC = true;
  ASSERT_TRUE(labels.Save());
  EXPECT_TRUE(TBarLabelOptions().ROC);
  EXPECT_NE(Read().find("ROC=Yes"), std::string::npos);
}

TEST_F(Desk, ACrLfFileChangesOnlyTheSavedKeys) {
  const std::string before =
      "; tools\r\n[TrendOptions]\r\nExtension=Right\r\nLine Color=255\r\n"
      "[Time2Ratios]\r\nR1=1,0.382\r\nKeep=this\r\n[Other]\r\nA=1\r\n";
  Write(before);
  TTrendOptions trend;
  trend.LineColor = 32768;
  ASSERT_TRUE(trend.Save());
  std::string expected = before;
  expected.replace(expected.find("Line Color=255"), 14, "Line Color=32768");
  EXPECT_EQ(Read(), expected);
}

TEST_F(Desk, CurrentSetNames) {
  Write("[Time3Ratios]\nCurrentSet=Mine\n");
  EXPECT_EQ(ReadCurrentSetName("Time3Ratios"), "Mine");
  EXPECT_EQ(ReadCurrentSetName("Time2Ratios"), "No Set");
  EXPECT_EQ(TRatioList::CreateTime2().CurrentSet, "");
  EXPECT_EQ(ReadAutoExpSetName(), "No Set");
}

TEST_F(Desk, ValuesThatDoNotReadGiveTheirDefaultsWithOneMessage) {
  Write(
      "[Time2Ratios]\nR1=1,\nR3=1,abc\n[RegressionOptions]\nUpperSDs=wide\nLowerSDs=2,5\n"
      "[CPP]\nBinSize=x\n[CDTimeCounts]\nR2=1,\n");
  const TRatioList t = TRatioList::CreateTime2();
  ASSERT_EQ(t.Count(), 18);
  EXPECT_FALSE(t.Items(0).Enabled);
  EXPECT_FLOAT_EQ(t.Items(0).Value, 0.382f);
  EXPECT_FLOAT_EQ(t.Items(2).Value, 0.618f);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find("R1=1,"), std::string::npos);
  EXPECT_NE(prompt.Messages[0].Text.find("R3=1,abc"), std::string::npos);

  const TRegressionOptions r;
  EXPECT_FLOAT_EQ(r.UpperSDs, 1);
  EXPECT_FLOAT_EQ(r.LowerSDs, 2.5f);
  EXPECT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(ReadDeskFloat("CPP", "BinSize", 0.25), 0.25);
  EXPECT_EQ(ReadDeskFloat("CPP", "Missing", 0.25), 0.25);
  EXPECT_EQ(prompt.Messages.size(), 3u);
  EXPECT_EQ(TCountsList::CreateCDTimeCounts().Items(1).Count, 21);
  EXPECT_EQ(prompt.Messages.size(), 4u);
  ASSERT_TRUE(WriteDeskFloat("CPP", "BinSize", 0.5));
  EXPECT_EQ(ReadDeskFloat("CPP", "BinSize", 0.25), 0.5);
}

TEST(RatioBoxes, TickTheBoxesOfTheRatios) {
  TRatioBox boxes[] = {{"0.618", true}, {"1.618", false}, {"1,618", false}, {"0.5", true},
                       {"All", true}};
  const float ratios[] = {0.618f, 1.6185f};
  CheckRatioBoxes(boxes, ratios);
  const bool expected[] = {true, true, true, false, false};
  for (size_t i = 0; i < std::size(boxes); ++i) EXPECT_EQ(boxes[i].Checked, expected[i]) << i;
}

}  // namespace

}  // namespace vx
