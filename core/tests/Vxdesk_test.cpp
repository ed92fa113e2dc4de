// The tools' option sets in the desk file: defaults without a file, the row texts, the three
// switch encodings, what each save writes, and values that do not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdesk.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// Gives a test a root of its own and collects messages in prompt, where they can be counted.
// Option sets read the desk file when they are made, so a test must call Write before it makes
// one. Write replaces the whole file, and Read gives back its exact text, line ends included.
struct Desk : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  void Write(const std::string& text) { root.Write("VxDesk.Ini", text); }
  std::string Read() { return root.Read("VxDesk.Ini"); }
};

// Takes the values alone, ticked or not, so that a whole list is compared in one step.
std::vector<float> Values(const TRatioList& l) {
  std::vector<float> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l.Items(i).Value);
  return v;
}

TEST_F(Desk, DefaultsWithoutAFile) {
  // Nine ratios fill eighteen rows: the rows after the ninth repeat its 4.236.
  const std::vector<float> standard18 = {0.382f, 0.5f,   0.618f, 1,      1.618f, 2,
                                         2.618f, 3,      4.236f, 4.236f, 4.236f, 4.236f,
                                         4.236f, 4.236f, 4.236f, 4.236f, 4.236f, 4.236f};
  const TRatioList time2 = TRatioList::CreateTime2();
  EXPECT_EQ(Values(time2), standard18);
  // Rows are named from R1, which is also the row's key in the file, while the index starts at 0.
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
    // Some creators take no argument and the price ones need a section name; the function type
    // lets a lambda supply it, so all fit one table.
    std::function<TRatioList()> make;
    std::vector<float> values;
  };
  // The price lists have sixteen rows and leave the unused ones at 0, where the time lists repeat
  // their last ratio. The list from 0.236 has one ratio more and so one unused row less.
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
    // Stops this test on a wrong size, since the loop below uses the size of one list to index
    // both.
    ASSERT_EQ(got.size(), c.values.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.values[i]) << i;
  }

  const std::vector<int> timeCounts = {13,  21,  30,   34,   52,   55,   60,  72, 89, 144, 183, 233,
                                       365, 377, 610,  987,  1597, 2584, 4181, 6765};
  const TCountsList cd = TCountsList::CreateCDTimeCounts();
  ASSERT_EQ(cd.Count(), 36);
  // Twenty counts are set and the other sixteen are 0; the condition also keeps the index inside
  // timeCounts.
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
  // A missing file gives its defaults silently; a message is for text that is there and does not
  // read.
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Desk, RowTexts) {
  // A ratio row is a tick, a comma and a value, and only the first comma divides them: "0,1,618"
  // is an unticked 1.618, with a comma as its decimal mark. Blanks after the number do no harm.
  // Width and colour have keys of their own with the row's number, so Width2 and Color2 belong to
  // R2.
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
  // The value of a Gann row is its first number over its second: 4x1 gives 4 and 3.000x2.000 gives
  // 1.5. A zero divisor, an empty row and a row without an x give 1. For R3 and R4 that differs
  // from the defaults, 2 and 1.5, so these rows count as read, and no message comes for them.
  const float gann[] = {4, 1.5f, 1, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(g.Items(i).Value, gann[i]) << i;
  EXPECT_TRUE(g.Items(0).Enabled);
  EXPECT_FALSE(g.Items(3).Enabled);  // an empty row reads, unticked
  EXPECT_EQ(TCountsList::CreateCDTimeCounts().Items(0).Count, 144);

  TRatio r("R1", 0, 1);
  r.Enabled = true;
  r.Value = 12.5f;
  // Values are written with three decimals and a point, although reading takes a comma too.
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
  // Each section's keys use one of three encodings, marked T, B and Y below. T and Y match one
  // word with case, and another word means off, not the default: ShowLabels=true switches the
  // labels off although they are on by default. B reads an integer and does fall back to the
  // default. Section names match without case, as the spellings here show.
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
  // A negative line count is raised to 0.
  EXPECT_EQ(a.UpperLineCount, 0);
  EXPECT_TRUE(a.Extend);
  // The Andrews set has an Extend of its own that hides the list's; only the cast reaches the
  // list's, and the key in this section does not set it.
  EXPECT_FALSE(static_cast<const TRatioList&>(a).Extend);  // the list's own switch stays
  EXPECT_TRUE(TBabsonOptions().FibDivisions);
  // The text is kept as it stands, small letters included, with no change to the spelling that a
  // save elsewhere writes as "Both".
  EXPECT_EQ(TTrendOptions().Extension, "both");
  // The word is matched with case, so "new" turns the switch off although it is on by default.
  EXPECT_FALSE(TParallelOptions().NewLine);
}

TEST_F(Desk, SavesWriteTheirKeys) {
  TRatioList fib = TRatioList::CreateFibPrice("FibPriceAppRatios");
  fib.UseCloses = true;
  fib.Items(0).Enabled = true;
  // This save writes the switches alone, while SaveToSection below writes the rows as well. The
  // check that no R1= is there must come before that second save, because both go to the same
  // file.
  ASSERT_TRUE(fib.SaveFibPriceApp());
  std::string text = Read();
  EXPECT_NE(text.find("Prices=Close"), std::string::npos);
  EXPECT_NE(text.find("ShowLabels=1"), std::string::npos);
  EXPECT_EQ(text.find("R1="), std::string::npos);  // no rows
  ASSERT_TRUE(fib.SaveToSection("FibWave3AppW1"));
  text = Read();
  EXPECT_NE(text.find("R1=1,0.382"), std::string::npos);
  // Unused rows are written too, so the section holds all sixteen.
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
  // Both switches are saved under the one key Define1x1, which holds a single word. PricePerBar
  // wins, so the list read back has SpecifiedRatio off.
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
  // A new object reads the file again, so this checks the saved text and not the object changed
  // above.
  EXPECT_TRUE(TBarLabelOptions().ROC);
  EXPECT_NE(Read().find("ROC=Yes"), std::string::npos);
}

// Every save on an empty file, each switch away from its default: the keys, their order and
// their texts, as users' files hold them.
TEST_F(Desk, EverySaveWritesItsKeysInOrder) {
  TRatioList l;  // no rows: the keys alone
  l.UseInternal = l.UseLongLines = l.UsePercent = l.UseCloses = l.UseTics = l.Extend = true;
  l.Reflect = l.Snap = l.Repeat = l.BoxOnly = l.Automatic = l.PricePerBar = true;
  l.ShowLabels = l.ShowReferenceLines = l.ShowAllProjections = l.DrawBorder = false;
  l.DrawUp = l.DrawDirectionUp = false;
  l.CurrentSet = "Mine";
  l.LineColor = 255;
  l.TicsPerBar = 4;
  l.Price = 3;
  l.Time = 2;
  l.PricePerTick = 5;
  l.BoxColor = 7;
  // A braced list is evaluated from left to right, which fixes the order of the sections in the
  // expected text. All seven saves have run before the first result is checked. Each takes from
  // the same list only the keys its own section holds: Price, for one, is written for the square
  // alone.
  for (bool ok : {l.SaveTime2(), l.SaveTime3(), l.SaveFibPriceRet(), l.SaveGann(),
                  l.SavePTSquare(), l.SavePricePct(), l.SaveRetAngle()})
    ASSERT_TRUE(ok);
  TCountsList c;
  c.RepeatEnabled = c.UseLongLines = c.UseTics = c.StartAtZero = true;
  c.ShowLabels = false;
  c.CurrentSet = "C";
  c.LineColor = 9;
  ASSERT_TRUE(c.SaveCDTimeCounts());
  ASSERT_TRUE(c.SavePriceCounts());
  TAndrewsOptions a;
  a.CurrentSet = "A";
  a.UpperLineCount = 2;
  a.LowerLineCount = 3;
  a.AutoSchiff = a.Extend = true;
  a.LineColor = 1;
  ASSERT_TRUE(a.Save());
  TBabsonOptions b;
  b.CurrentSet = "B";
  b.UpperLineCount = 2;
  b.LowerLineCount = 3;
  b.DivisionLineCount = 4;
  b.FibDivisions = b.Extend = true;
  b.LineColor = 1;
  ASSERT_TRUE(b.Save());
  TDateFileOptions d;
  d.ShowLabels = true;
  d.LongLines = false;
  d.LineColor = 1;
  d.DataFileName = "dates.txt";
  ASSERT_TRUE(d.Save());
  TBarLabelOptions bl;
  bl.Date = bl.PriceChange = bl.ROC = bl.DeltaCD = bl.SwingRatios = true;
  ASSERT_TRUE(bl.Save());
  TParallelOptions p;
  p.NewLine = false;
  p.LineColor = 1;
  ASSERT_TRUE(p.Save());
  TRegressionOptions r;
  r.ShowTrendLine = r.ShowSDBands = false;
  r.AutoUpdate = true;
  r.PriceType = 3;
  // Both values fit three decimals exactly, so their texts do not depend on rounding.
  r.UpperSDs = 2.5f;
  r.LowerSDs = 0.125f;
  r.LineColor = 1;
  ASSERT_TRUE(r.Save());
  TTrendOptions t;
  t.Extension = "Both";
  t.LineColor = 1;
  ASSERT_TRUE(t.Save());
  TCycleAccordionOptions ca;
  ca.LineCount = 7;
  ca.ToEndOfScreen = ca.ShowLabels = true;
  ca.LongLines = false;
  ca.LineColor = 1;
  ASSERT_TRUE(ca.Save());
  // Compared as a whole, so a key that is renamed, moved or added fails here. The uneven spellings
  // are part of the format: "Line Color" stands beside "Linecolor", and one section holds both
  // AutoSchiff=Yes and Extend=1. One switch can also be saved in different ways: UseTics becomes
  // Define1x1=UseTics for Gann but Units=Tics for the square, whose Define1x1 is taken by
  // PricePerBar.
  EXPECT_EQ(Read(),
      "[Time2Ratios]\nUseInternal=True\nUseLongLines=True\nCurrentSet=Mine\nShowLabels=False\n"
      "Line Color=255\n"
      "[Time3Ratios]\nUseLongLines=True\nCurrentSet=Mine\nShowLabels=False\nLine Color=255\n"
      "[FibPriceRetRatios]\nOption=Percent\nPrices=Close\nCurrentSet=Mine\nShowLabels=0\n"
      "ShowReferenceLines=0\nShowAllProjections=0\n"
      "[GannOptions]\nDrawDir=Down\nDefine1x1=UseTics\nExtend=1\nTicsPerBar=4\nCurrentSet=Mine\n"
      "[PTSquareOptions]\nShowLabels=0\nDefine1x1=PricePerBar\nPrice=3\nTime=2\nUnits=Tics\n"
      "PricePerTick=5\nDrawDirection=Down\nReflect=1\nSnap=1\nRepeat=1\nBoxOnly=1\nDrawBorder=0\n"
      "BoxColor=7\nCurrentSet=Mine\n"
      "[PricePctRatios]\nLine Color=255\n"
      "[RetAngleRatios]\nLine Color=255\nUse Closes=1\nAutomatic=1\nCurrentSet=Mine\nSnap=1\n"
      "[CDTimeCounts]\nRepeatEnabled=True\nUseLongLines=True\nCurrentSet=C\nShowLabels=False\n"
      "Line Color=9\n"
      "[PriceCounts]\nRepeatEnabled=True\nUnits=Tics\nCurrentSet=C\nShowLabels=False\n"
      "Start at zero=1\nLine Color=9\n"
      "[AndrewsOptions]\nCurrentSet=A\nUpperLineCnt=2\nLowerLineCnt=3\nAutoSchiff=Yes\nExtend=1\n"
      "Line Color=1\n"
      "[BabsonOptions]\nCurrentSet=B\nUpperLineCnt=2\nLowerLineCnt=3\nDivisionLineCnt=4\n"
      "FibDivisions=Yes\nExtend=1\nLine Color=1\n"
      "[DateFileOptions]\nLine Color=1\nShowLabels=1\nLong Lines=0\nDatafilename=dates.txt\n"
      "[BarLabelOptions]\nDate=Yes\nPrice=No\nPriceChange=Yes\nPercentChange=No\nROC=Yes\n"
      "DeltaTD=No\nDeltaCD=Yes\nShowClose=No\nSwingRatios=Yes\n"
      "[ParallelOptions]\nMode=Copy\nLine Color=1\n"
      "[RegressionOptions]\nShowTrendLine=0\nShowSDBands=0\nAutoUpdate=1\nPriceType=3\n"
      "UpperSDs=2.500\nLowerSDs=0.125\nLine Color=1\n"
      "[TrendOptions]\nExtension=Both\nLine Color=1\n"
      "[CycleAccordion]\nLineCount=7\nToEndOfScreen=1\nLong Lines=0\nLinecolor=1\nShowLabels=1\n");
}

// Every field of a table moved off its default, written and read back into a fresh record,
// comes back unchanged; each key is written once, and the record from an empty section holds
// the table's defaults.
template <class R>
void ExpectRoundTrip(const TestRoot& root, TIniFields<R> fields) {
  R record{};
  // A field's Member is a variant: a pointer to a member of the record, or a TIniCustom that goes
  // through Set and Get. The visitor is compiled once for each alternative, and if constexpr drops
  // the branches that would not compile for it.
  for (const TIniField<R>& f : fields)
    std::visit(
        [&](auto m) {
          if constexpr (std::is_same_v<decltype(m), TIniCustom<R>>) {
            // One text serves every custom field. What a field makes of it is left to its Set, so
            // the check below compares Get of both records and not this text.
            m.Set(record, "Spec");
          } else {
            auto& v = record.*m;
            using T = std::remove_reference_t<decltype(v)>;
            // A switch is turned to the opposite of its default; adding 7, as for integers, would
            // give true for 0 and 1 alike. A float moves by 1.25, which fits the three decimals
            // floats are written with.
            if constexpr (std::is_same_v<T, bool>)
              v = f.Spec.Default == 0;
            else if constexpr (std::is_same_v<T, std::string>)
              v = "Set 7";
            else if constexpr (std::is_same_v<T, float>)
              v = static_cast<float>(f.Spec.Default + 1.25);
            else
              v = static_cast<T>(f.Spec.Default + 7);
          }
        },
        f.Member);
  const std::string path = root.File("fields.ini");
  // Every call uses the same path and section, so keys left by the table before would add to the
  // count below.
  std::remove(path.c_str());
  {
    // The writer is gone before the reader opens the path, so what comes back has been through the
    // file.
    IniFile ini(path);
    WriteIniFields(ini, "S", record, fields);
    ini.UpdateFile();
  }
  const IniFile ini(path);
  // Two fields sharing a key would leave fewer keys than fields, and one would overwrite the
  // other.
  EXPECT_EQ(ini.ReadSection("S").size(), fields.size());
  R back{}, empty{};
  ReadIniFields(ini, "S", back, fields);
  ReadIniFields(ini, "Missing", empty, fields);
  for (const TIniField<R>& f : fields) {
    SCOPED_TRACE(f.Spec.Key);
    std::visit(
        [&](auto m) {
          if constexpr (std::is_same_v<decltype(m), TIniCustom<R>>) {
            EXPECT_EQ(m.Get(back), m.Get(record));
            // Defaults come in two forms: DefaultText for custom and string fields, and the number
            // in Default for the rest, where a switch is on unless it is 0.
            EXPECT_EQ(m.Get(empty), f.Spec.DefaultText);
          } else {
            EXPECT_EQ(back.*m, record.*m);
            using T = std::remove_cvref_t<decltype(empty.*m)>;
            if constexpr (std::is_same_v<T, std::string>)
              EXPECT_EQ(empty.*m, f.Spec.DefaultText);
            else if constexpr (std::is_same_v<T, bool>)
              EXPECT_EQ(empty.*m, f.Spec.Default != 0);
            else
              EXPECT_EQ(empty.*m, static_cast<T>(f.Spec.Default));
          }
        },
        f.Member);
  }
}

TEST_F(Desk, EveryTableReadsBackWhatItWrites) {
  // These nine tables describe one record type and so fit one array; each of the other option sets
  // has a type of its own and needs its own call.
  const std::pair<const char*, TIniFields<TRatioList>> lists[] = {
      {"RatioList", RatioListFields()}, {"FibPrice", FibPriceFields()},
      {"Time2", Time2Fields()},         {"Time3", Time3Fields()},
      {"CT2", CT2Fields()},             {"Gann", GannFields()},
      {"PTSquare", PTSquareFields()},   {"PricePct", PricePctFields()},
      {"RetAngle", RetAngleFields()}};
  for (const auto& [name, fields] : lists) {
    SCOPED_TRACE(name);
    ExpectRoundTrip(root, fields);
  }
  for (const auto& fields : {CDTimeCountFields(), TDTimeCountFields(), PriceCountFields()})
    ExpectRoundTrip(root, fields);
  ExpectRoundTrip(root, AndrewsFields());
  ExpectRoundTrip(root, BabsonFields());
  ExpectRoundTrip(root, TDateFileOptions::Fields());
  ExpectRoundTrip(root, TBarLabelOptions::Fields());
  ExpectRoundTrip(root, TParallelOptions::Fields());
  ExpectRoundTrip(root, TRegressionOptions::Fields());
  ExpectRoundTrip(root, TTrendOptions::Fields());
  ExpectRoundTrip(root, TCycleAccordionOptions::Fields());
  // What the program writes must read back without a message, and so must a section that is
  // missing.
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Desk, ACrLfFileChangesOnlyTheSavedKeys) {
  // Holds a comment line, CR LF ends, a key the list does not know and a section of no tool; all
  // of these must come through the save unchanged.
  const std::string before =
      "; tools\r\n[TrendOptions]\r\nExtension=Right\r\nLine Color=255\r\n"
      "[Time2Ratios]\r\nR1=1,0.382\r\nKeep=this\r\n[Other]\r\nA=1\r\n";
  Write(before);
  TTrendOptions trend;
  // Save writes the Extension key as well, but the constructor has read "Right" from the file, so
  // that line stays the same.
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
  // For the same missing section the reading function gives "No Set" and the list an empty text,
  // so the two results cannot be compared directly.
  EXPECT_EQ(TRatioList::CreateTime2().CurrentSet, "");
  EXPECT_EQ(ReadAutoExpSetName(), "No Set");
}

TEST_F(Desk, ValuesThatDoNotReadGiveTheirDefaultsWithOneMessage) {
  Write(
      "[Time2Ratios]\nR1=1,\nR3=1,abc\n[RegressionOptions]\nUpperSDs=wide\nLowerSDs=2,5\n"
      "[CPP]\nBinSize=x\n[CDTimeCounts]\nR2=1,\n");
  // Two rows that do not read make one message for the whole list, and it names both. A row falls
  // back as a whole: R1 gets its default value and also loses the tick that did read.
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
  // A comma serves as the decimal mark here too, so "2,5" reads as 2.5 and only "wide" is
  // reported, which brings the count to two.
  EXPECT_FLOAT_EQ(r.LowerSDs, 2.5f);
  EXPECT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(ReadDeskFloat("CPP", "BinSize", 0.25), 0.25);
  EXPECT_EQ(ReadDeskFloat("CPP", "Missing", 0.25), 0.25);
  // The text "x" adds a message, while the missing key gives its default silently, so two reads
  // raise the count by one.
  EXPECT_EQ(prompt.Messages.size(), 3u);
  EXPECT_EQ(TCountsList::CreateCDTimeCounts().Items(1).Count, 21);
  EXPECT_EQ(prompt.Messages.size(), 4u);
  // The write replaces the text that did not read, so the next read gives 0.5 and not the default
  // passed in.
  ASSERT_TRUE(WriteDeskFloat("CPP", "BinSize", 0.5));
  EXPECT_EQ(ReadDeskFloat("CPP", "BinSize", 0.25), 0.5);
}

// The call sets boxes both ways: "0.5" starts ticked and is cleared because no ratio matches it,
// and so is "All", which is not a number. A caption with a comma reads like one with a point, so
// "1,618" and "1.618" are ticked together.
TEST(RatioBoxes, TickTheBoxesOfTheRatios) {
  TRatioBox boxes[] = {{"0.618", true}, {"1.618", false}, {"1,618", false}, {"0.5", true},
                       {"All", true}};
  // The second ratio is not exactly 1.618, yet it ticks that box: the match allows a difference in
  // the fourth decimal.
  const float ratios[] = {0.618f, 1.6185f};
  CheckRatioBoxes(boxes, ratios);
  const bool expected[] = {true, true, true, false, false};
  for (size_t i = 0; i < std::size(boxes); ++i) EXPECT_EQ(boxes[i].Checked, expected[i]) << i;
}

}  // namespace

}  // namespace vx
