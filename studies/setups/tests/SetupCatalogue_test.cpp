// The catalogue: every study number of the set-up menu makes its class with the stored names,
// flags and dialog; the option keys come from the ini section or their defaults and are read
// again only after the dialog's OK; on the demo chart every study scanned through the base scan
// marks the bars its Evaluate answers for.
#include <gtest/gtest.h>

#include "analysis/tests/IndicatorFixtures.h"
#include "core/settings/Vxini.h"
#include "core/studies/StudyCatalogue.h"
#include "studies/setups/CandleRangeStudies.h"
#include "studies/setups/NarrowRangeStudies.h"
#include "studies/setups/ReversalBarStudies.h"
#include "studies/setups/SetupStudyClasses.h"
#include "studies/setups/TrendStudies.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace setuptest;

namespace {

// A dialog that answers as told and says which dialog it is.
struct FakeDialog : IStudyOptionsDialog {
  std::string Name;
  bool Answer;
  // Points at the test's own list, which must outlive the dialog. Each modal run appends one entry
  // to it.
  std::vector<std::string>* Shown;
  // Stays 0 unless a help context is set before the dialog runs, and ExecuteModal records
  // whichever value it finds.
  int32_t Help = 0;
  void Init(TVxIniFile*) override {}
  void SetHelpContext(int32_t context) override { Help = context; }
  bool ExecuteModal() override {
    Shown->push_back(Name + " " + std::to_string(Help));
    return Answer;
  }
};

// The makers hold references to shown and answer, so both must outlive the forms and every study
// that was given them. The answer is read when a dialog is made, not when the forms are
// registered, which lets a test turn Cancel into OK between two EditOptions calls.
TStudyOptionForms FakeForms(std::vector<std::string>& shown, const bool& answer) {
  TStudyOptionForms forms;
  for (const char* name :
       {"TfrmDay", "TfrmWRROptions", "TfrmEbOptions", "TfrmEpOptions", "TfrmGiOptions",
        "TfrmLizardsOptions", "TfrmIR8020", "TfrmS180sOptions", "TfrmSOUPOptions",
        "TfrmSlingOptions", "TfrmNROptions", "TfrmIBNROptions", "TfrmHvrOptions",
        "TfrmHVRIBNROptions", "TfrmHVRWROptions", "TfrmHVRTBOOptions", "TfrmOsdtcOptions",
        "TfrmIBNRTC", "TfrmBoomersOptions", "TfrmGPOptions", "TfrmGPStoRSIOptions"})
    forms[name] = [name, &shown, &answer](QWidget*) {
      auto d = std::make_unique<FakeDialog>();
      d->Name = name;
      d->Answer = answer;
      d->Shown = &shown;
      return std::unique_ptr<IStudyOptionsDialog>(std::move(d));
    };
  return forms;
}

}  // namespace

// Makes each of the table's 35 studies through the catalogue and opens its dialog if it has one.
// An empty dialog name marks a study without options, and a help of -1 one that has no help
// context of its own. The dialogs all answer Cancel, so the ini file must still be empty at the
// end.
TEST(SetupCatalogue, EveryStudyNumberMakesItsClass) {
  struct Row {
    int tag;
    const char *code, *description, *dialog;
    int32_t help;
  } rows[] = {
      {1, "HVR/IBNR", "Historical Volatility Ratio w/ IBNR", "TfrmHVRIBNROptions", -1},
      {2, "IB/NR", "Inside Bar and Narrow Range", "TfrmIBNROptions", -1},
      {3, "NR", "Narrow Range", "TfrmNROptions", -1},
      {4, "HVR/WR", "Historical Volatility Ratio w/ WR", "TfrmHVRWROptions", -1},
      {5, "WRR", "Wide Range Reversal", "TfrmWRROptions", -1},
      {7, "GI", "Gilligan's Island [tm]", "TfrmGiOptions", -1},
      {8, "LIZ", "Lizards [tm]", "TfrmLizardsOptions", -1},
      {9, "SOUP", "Turtle Soup Plus One [tm]", "TfrmSOUPOptions", -1},
      {10, "180s", " [tm] - Trend Snap Back Reversal", "TfrmS180sOptions", -1},
      {11, "OSD/TC", "Outside Day w/ Trend Continuation", "TfrmOsdtcOptions", -1},
      {13, "GP", "Gann Pullback [tm]", "TfrmGPOptions", -1},
      {14, "BOOM", "BOOMERS [tm]", "TfrmBoomersOptions", -1},
      {15, "SLING", "Slingshots", "TfrmSlingOptions", -1},
      {16, "EB", "Expansion Breakouts [tm]", "TfrmEbOptions", -1},
      {17, "EP", "Expansion Pivots [tm]", "TfrmEpOptions", -1},
      {18, "HVR", "Historical Volatility Ratio", "TfrmHvrOptions", -1},
      {19, "HVR/TBO", "Historical Volatility Ratio w/ Trend Breakout", "TfrmHVRTBOOptions", -1},
      {20, "Evening Star", "Candle", "", 0},
      {21, "DHL", "Data File High and Low", "", 0},
      {22, "Hammer", "Candle", "", 0},
      {23, "Inverted Hammer", "Candle", "", 0},
      {24, "IBNR/TC", "Inside Bar Narrow Range with Trend Cont.", "TfrmIBNRTC", -1},
      {25, "Hanging Man", "Candle", "", 0},
      {26, "80/20s", "80/20s (tm) Intraday Reversal", "TfrmIR8020", -1},
      {27, "KRD", "Key Reversal Day", "TfrmDay", 4222},
      {28, "Morning Star", "Candle", "", 0},
      {29, "OSRD", "Outside Reversal Day", "TfrmDay", 4223},
      {30, "OSKRD", "Outside Key Reversal Day", "TfrmDay", 4224},
      {31, "Shooting Star", "Candle", "", 0},
      {32, "RCD", "Reversal Confirmation Day", "TfrmDay", 4227},
      {33, "SBRD", "Snap Back Reversal Day", "TfrmDay", 4225},
      {34, "SD", "Signal Day", "TfrmDay", 4226},
      {35, "W52", "Fifty-two Week High Low", "", 0},
      {37, "GP/StochRSI", "Gann Pullback [tm] w/ Stoch RSI", "TfrmGPStoRSIOptions", -1},
      {38, "RD", "Reversal Day", "TfrmDay", 4221},
  };
  std::vector<std::string> shown;
  const bool answer = false;
  TStudyCatalogue catalogue;
  RegisterSetupStudies(catalogue, FakeForms(shown, answer));
  TTempIni file;
  TVxIniFile ini("StudyOptions", file.Path());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tag);
    auto study = catalogue.Create(r.tag, &ini);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->Code, r.code);
    EXPECT_EQ(study->Description, r.description);
    EXPECT_EQ(study->HelpContext, r.help);
    EXPECT_EQ(study->Enabled, r.tag != 35);
    // The studies that need swings are exactly those that share the day dialog, so the dialog's
    // name serves as the expected value.
    EXPECT_EQ(study->NeedsSwings, std::string(r.dialog) == "TfrmDay");
    EXPECT_EQ(static_cast<bool>(study->OptionsFormClass), *r.dialog != 0);
    if (*r.dialog) {
      // Emptied for each row, so that the comparison below also proves that EditOptions ran one
      // dialog and no more.
      shown.clear();
      EXPECT_FALSE(study->EditOptions(nullptr));
      // The day studies give the dialog their own help context; the others keep the dialog's.
      const int32_t help = r.help > 0 ? r.help : 0;
      // Tag 38 must leave "TfrmDay 4221" and tag 3 "TfrmNROptions 0".
      EXPECT_EQ(shown, std::vector<std::string>{std::string(r.dialog) + " " + std::to_string(help)});
    }
  }
  // 6, 12 and 36 are gaps in the numbering, and 0 and 39 lie just outside it. Each must give null
  // and not a neighbouring study.
  for (int tag : {6, 12, 36, 0, 39}) EXPECT_EQ(catalogue.Create(tag, &ini), nullptr) << tag;
  // There are fewer classes than numbers because the six candle patterns are one class,
  // TCandleStudy, made with a different pattern number: 35 less 5 is 30.
  EXPECT_EQ(SetupStudyClasses().size(), 30u);
  EXPECT_EQ(file.Text(), "");  // made and asked, nothing written
}

TEST(SetupCatalogue, KeysFromTheSectionOrTheirDefaults) {
  // The portfolio manager keeps the same keys in [ScanOptions]; the odd spellings are kept.
  TTempIni file(
      "[StudyOptions]\nWRRPct=40\n[ScanOptions]\nHVRRBOShort=8\nGPScaler=0.5\nIR8020TopPct=70%\n");
  // Two readers of one file that differ only in their section. A key present in one section must
  // not show through the other.
  TVxIniFile desk("StudyOptions", file.Path()), scan("ScanOptions", file.Path());
  TWRRStudy wrr(&desk);
  // The section has no key for the first option, so it takes its default, while the second comes
  // from the file.
  EXPECT_EQ(wrr.Options.Integer(0), 10);
  EXPECT_EQ(wrr.Options.Integer(1), 40);
  THVRTBOStudy tbo(&scan);
  EXPECT_EQ(tbo.Options.Integer(0), 8);
  EXPECT_EQ(tbo.Options.Integer(4), 40);
  // The same class read through both sections: GPScaler stands only in [ScanOptions], so the
  // second study falls back to the default.
  TGPStudy gp(&scan), fromDesk(&desk);
  EXPECT_FLOAT_EQ(gp.Scaler(), 0.5f);
  EXPECT_FLOAT_EQ(fromDesk.Scaler(), 0.2f);  // tenths: the default 2 is 0.2
  TIR8020Study ir(&scan);
  EXPECT_EQ(ir.Options.Integer(1), 70);  // a percent written by hand with its sign
  TIBNRTCStudy ibnr(nullptr);
  EXPECT_TRUE(ibnr.Options.Checked(4));
}

// The study reads length 4 when it is made, then the file changes behind its back. The label names
// the length in use, so "NR 4" or "NR 7" tells whether the options were read again.
TEST(SetupCatalogue, OptionsAreReadAgainOnlyAfterOK) {
  TTempIni file("[StudyOptions]\nNRLength=4\n");
  TVxIniFile ini("StudyOptions", file.Path());
  std::vector<std::string> shown;
  bool answer = false;
  auto study = CreateSetupStudy("TNRStudy", &ini, 0, FakeForms(shown, answer));
  auto chart = TenBarChart();
  THits hits;
  // Written through a separate object, so the study under test is not told of the change.
  TVxIniFile("StudyOptions", file.Path()).WriteInteger({okInteger, "NRLength", 4}, 7);
  ASSERT_FALSE(study->EditOptions(nullptr));  // Cancel
  study->Scan(*chart, 1, 10, hits);
  // Bar 10 has the narrowest range of bars 7 to 10 (1.6, 2.6, 2.3 and 0.9), so length 4 still
  // gives a result here.
  EXPECT_EQ(study->Evaluate(*chart, 10)->Code, "NR 4");
  answer = true;
  ASSERT_TRUE(study->EditOptions(nullptr));  // OK
  // With length 7 the window of bar 10 reaches back to bar 4 and takes in bar 5, whose range of
  // 0.4 is below 0.9, so the earlier hit must vanish.
  study->Scan(*chart, 1, 10, hits);
  EXPECT_TRUE(hits.Items().empty());  // NR7 needs a bar past the seventh
  // Seven bars of range 2 and an eighth of range 1, which is the narrowest for length 4 as well as
  // 7. Only the label can tell the two apart.
  auto eight = ChartOf({{10, 11, 9, 10}, {10, 11, 9, 10}, {10, 11, 9, 10}, {10, 11, 9, 10},
                         {10, 11, 9, 10}, {10, 11, 9, 10}, {10, 11, 9, 10}, {10, 10.5f, 9.5f, 10}});
  EXPECT_EQ(study->Evaluate(*eight, 8)->Code, "NR 7");
  // Without an ini the values stay as they were read.
  static_cast<TOptionStudy&>(*study).SetIni(nullptr);
  // Asks for another reading by hand, without a dialog. With no ini to read from, length 7 must
  // survive the request.
  static_cast<TOptionStudy&>(*study).ReloadOptions = true;
  EXPECT_EQ(study->Evaluate(*eight, 8)->Code, "NR 7");
}

// Compares two routes to the same hits: the study's own Scan, and Evaluate called bar by bar.
// Trend studies that override Scan are left out, since their scans may start later than Evaluate
// does: the Gann pullback's scan skips early bars that Evaluate accepts. TIBNRTCStudy has no Scan
// of its own, so it belongs here.
TEST(SetupCatalogue, OnTheDemoChartScanMarksWhatEvaluateAnswers) {
  // Scan and Evaluate take a non-const chart, while the fixture hands out a const one.
  TChart& chart = const_cast<TChart&>(indtest::DemoChart());
  const int last = chart.GetRealBarCount();
  std::vector<std::unique_ptr<TStudy>> studies;
  for (const char* name : {"TWRRStudy", "TEBStudy", "TEPStudy", "TGIStudy", "TLIZStudy",
                           "TIR8020Study", "T180sStudy", "TSOUPStudy", "TSlingStudy", "TNRStudy",
                           "TIBNRStudy", "THVRStudy", "THVRIBNRStudy", "THVRWRStudy",
                           "TIBNRTCStudy", "TW52Study"})
    studies.push_back(CreateSetupStudy(name, nullptr, 0));
  for (TCandlePattern p = 0; p < 6; ++p) studies.push_back(std::make_unique<TCandleStudy>(p));
  for (auto& study : studies) {
    SCOPED_TRACE(study->Code);
    THits hits;
    study->Scan(chart, 1, last, hits);
    EXPECT_EQ(Pairs(hits), Pairs(EvaluatedHits(*study, chart, 1, last)));
    if (study->Code == "HVR") {
      // Two empty lists would also agree, so at least one study is required to have hits.
      ASSERT_FALSE(hits.Items().empty());
      EXPECT_GT(hits[0].BarIndex, 100);  // the long length is 100
    }
  }
}

}  // namespace vx
