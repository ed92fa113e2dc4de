// The dialog tables and their plain model: settings read and written, the limits to the chart,
// the length sums, presets, enabling, and the indicators the values make.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/tests/IndicatorFixtures.h"
#include "analysis/indicators/IndicatorForms.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/indicators/PriceOverlays.h"
#include "platform/testsupport/TempDir.h"
#include "analysis/tests/TestViews.h"

namespace vx {

using namespace indtest;

namespace {

// The element name goes into the failure text, so a misspelled or unlisted element can be told
// from the test output.
const TFormSpec& SpecOf(const char* name) {
  const TFormSpec* s = FormSpecOf(name);
  EXPECT_NE(s, nullptr) << name;
  return *s;
}

// Gives the settings file as raw text, so a save is checked by what stands on disk and not by what
// the form would read back. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(IndicatorForms, TheDialogsOfTheTables) {
  struct Row {
    const char* Element;
    const char* Caption;
    int Help;
    const char* Section;
    size_t Fields;
  };
  // Twenty rows, fifteen pane indicators and five overlays, matching the two table sizes checked
  // below. An indicator added to either table needs a row here and a new size.
  const Row rows[] = {
      {"adx", "ADX", 1010, "ADX", 2},
      {"di", "Directional Indicator", 1020, "DI", 1},
      {"vxf", "Vexic Trend Filter", 1030, "VXF", 3},
      {"hvr", "Historical Volatility Ratio", 1040, "HVR", 6},
      {"macd", "MACD Histogram", 1050, "MACD", 5},
      {"maosc", "Moving Avg Oscillator", 1060, "MAOSC", 7},
      {"opInt", "Open Interest", 1070, "OpInt", 2},
      {"roc", "Rate of Change", 1080, "ROC", 2},
      {"rsi", "Relative Strength Index", 1090, "RSI", 6},
      {"stoch", "Slow Stochastic", 1100, "STOCH", 5},
      {"bollP", "Bollinger Bands - Position", 1110, "BollingerPosition", 4},
      {"bollW", "Bollinger Bands - Width", 1120, "BollingerWidth", 3},
      {"vxOscillator", "VX Oscillator", 1130, "STOCHRSI", 17},
      {"vol", "Volume", 1140, "OpInt", 2},  // the open-interest section, shared
      {"vxstoch", "VX Stochastic", 1210, "VXStoch", 14},
      {"trma", "Keltner  Average True Range Bands", 1150, "KeltnerAverage", 14},
      {"vma", "Vexic Moving Average Bands", 1160, "VexicMovingAverageLines", 12},
      {"ma", "Moving Average Lines", 1170, "MovingAverageLines", 20},
      {"maPercent", "Moving Average Percent Bands", 1180, "MovingAveragePercent", 16},
      {"bollinger", "Standard Deviation (Bollinger) Bands", 1190, "Bollinger", 48},
  };
  EXPECT_EQ(TimePaneFormSpecs().size(), 15u);
  EXPECT_EQ(OverlayFormSpecs().size(), 5u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Element);
    const TFormSpec& s = SpecOf(r.Element);
    EXPECT_EQ(s.Caption, r.Caption);
    EXPECT_EQ(s.HelpContext, r.Help);
    EXPECT_EQ(s.Section, r.Section);
    EXPECT_EQ(s.Fields.size(), r.Fields);
    // The expected kind comes from a substring search in the list of overlay elements. This works
    // because no pane element's name occurs inside that text; a new pane element called "boll",
    // for example, would be taken for an overlay.
    EXPECT_EQ(s.IsOverlay(),
              std::string("trma vma ma maPercent bollinger").find(r.Element) != std::string::npos);
  }
  // The Bollinger keys of set 1 have no digit; the other sets end in theirs.
  const TFormSpec& boll = SpecOf("bollinger");
  for (const char* key : {"DrawBand", "DrawMiddleLine", "Length", "Std", "PriceType",
                          "MovingAverageType", "DrawBand2", "Length8", "Std5"})
    EXPECT_GE(boll.IndexOf(key), 0) << key;
  EXPECT_LT(boll.IndexOf("DrawBand1"), 0);
  // Colours have blue in the high byte and red in the low one, so 0x0AD6FA is red FA, green D6,
  // blue 0A.
  EXPECT_EQ(boll.Fields[size_t(boll.IndexOf("DrawBand8"))].Color, 0x0AD6FA);  // gold
}

TEST(IndicatorForms, DefaultsRangesAndLimits) {
  struct Row {
    const char* Element;
    const char* Key;
    double Default, Min, Max;
    TFieldLimit Limit;
  };
  // The limits are ceilings taken from the chart's bar count: with 30 bars L1 stops at 29 and L0
  // at 30, and with 7 bars L2 stops at 5. They come on top of the fixed Max, and None leaves the
  // field to its fixed range.
  constexpr auto None = TFieldLimit::None, L1 = TFieldLimit::BarsLess1, L0 = TFieldLimit::Bars,
                 L2 = TFieldLimit::BarsLess2;
  const Row rows[] = {
      {"adx", "Length", 14, 2, 999, L1},
      {"adx", "Reference", 30, 2, 99, None},
      {"vxf", "Scaler", 0.2, 0.2, 0.5, None},
      {"hvr", "Long", 100, 2, 999, L1},  // from 2: a volatility needs two returns
      {"hvr", "Ratio", 50, 1, 99, None},
      {"macd", "Slow", 34, 2, 999, L1},
      {"maosc", "Fast", 5, 1, 999, L0},
      {"maosc", "Signal", 5, 1, 999, L0},
      {"opInt", "Length", 21, 2, 999, L1},
      {"rsi", "EMALength", 5, 2, 999, L1},
      {"stoch", "UpperBand", 70, 1, 99, None},
      {"stoch", "K", 3, 1, 999, None},
      {"bollP", "STD", 2.0, 0.1, 9.99, None},
      {"bollW", "Length", 21, 3, 32767, L1},
      {"vxOscillator", "MA2Length2", 8, 2, 999, L1},
      {"vxstoch", "SmoothB2", 3, 1, 99, L2},
      {"vxstoch", "UpperBand", 80, 1, 99, None},
      {"trma", "ATR2", 20, 2, 999, L1},
      {"trma", "UpperFactor2", 1.5, 1, 0, None},
      {"vma", "Scaler1", 0.2, 0.1, 0.5, None},
      {"ma", "Length4", 5, 1, 999, L1},
      {"ma", "Offset2", 0, -999, 999, None},
      {"maPercent", "Offset1", 0, 0, 999, None},
      {"bollinger", "Std3", 2, 0.1, 9.999, None},
  };
  for (const Row& r : rows) {
    const TFormSpec& s = SpecOf(r.Element);
    const int i = s.IndexOf(r.Key);
    // The index must be settled before it is used: a missing key gives a negative number, which
    // the cast to size_t would turn into a huge one.
    ASSERT_GE(i, 0) << r.Element << " " << r.Key;
    const TFormField& f = s.Fields[size_t(i)];
    // The doubles are compared exactly, so the table has to hold the same decimal literals. A
    // default of 0.2 that had passed through a float would no longer be equal.
    EXPECT_EQ(f.Default, r.Default) << r.Element << " " << r.Key;
    EXPECT_EQ(f.Min, r.Min) << r.Element << " " << r.Key;
    EXPECT_EQ(f.Max, r.Max) << r.Element << " " << r.Key;
    EXPECT_EQ(f.Limit, r.Limit) << r.Element << " " << r.Key;
  }
}

TEST(IndicatorForms, SettingsAreReadWithDefaultsAndWrittenBack) {
  TempDir dir;
  const std::string ini = dir.File("VxDesk.Ini");
  TIndicatorForm rsi(SpecOf("rsi"));
  rsi.LoadDefaults(ini);  // no file: the defaults
  // Values runs parallel to the spec's fields, with the check boxes held as 1 or 0 among the
  // lengths and bands.
  EXPECT_EQ(rsi.Values, (std::vector<double>{1, 13, 0, 5, 80, 20}));
  dir.Write("VxDesk.Ini", "[RSI]\nRSILength=21\nDrawEMA=1\n[BollingerPosition]\nSTD=1,5\n");
  rsi.LoadDefaults(ini);
  EXPECT_EQ(rsi.Int("RSILength"), 21);
  EXPECT_TRUE(rsi.Checked("DrawEMA"));
  // The section is there but this key is not, so the default is used for the single key and not
  // just for a missing section.
  EXPECT_EQ(rsi.Int("EMALength"), 5);
  TIndicatorForm bp(SpecOf("bollP"));
  bp.LoadDefaults(ini);
  EXPECT_EQ(bp.Value("STD"), 1.5);  // a decimal comma reads too
  bp.Set("STD", 2.25);
  bp.SaveDefaults(ini);
  rsi.Set("UpperBand", 75);
  rsi.SaveDefaults(ini);
  const std::string text = ReadAll(ini);
  // Decimals are written with a point and three places, although the value was first read with a
  // comma.
  EXPECT_NE(text.find("STD=2.250"), std::string::npos) << text;
  EXPECT_NE(text.find("UpperBand=75"), std::string::npos) << text;
  // DrawRSI was neither in the file nor changed on the form, so a save also writes settings that
  // still stand at their defaults.
  EXPECT_NE(text.find("DrawRSI=1"), std::string::npos) << text;
  // Volume and open interest share their settings.
  TIndicatorForm vol(SpecOf("vol")), oi(SpecOf("opInt"));
  vol.Set("Length", 30);
  vol.SaveDefaults(ini);
  oi.LoadDefaults(ini);
  EXPECT_EQ(oi.Int("Length"), 30);
}

TEST(IndicatorForms, LimitsFollowTheChart) {
  TempDir dir;
  dir.Write("VxDesk.Ini", "[ADX]\nLength=100\n[MAOSC]\nSlow=100\n");
  TIndicatorForm adx(SpecOf("adx"));
  adx.LoadDefaults(dir.File("VxDesk.Ini"));
  // The bar count is set after loading because the file may hold a length from a longer chart. The
  // 100 read here is cut to 29 only when ApplyLimits runs.
  adx.BarCount = 30;
  adx.ApplyLimits();
  EXPECT_EQ(adx.Int("Length"), 29);
  // Upper holds the ceiling in force for each field, by the field's index: 0 is the length, 1 the
  // reference.
  EXPECT_EQ(adx.Upper[0], 29);
  EXPECT_EQ(adx.Upper[1], 99);  // the reference is not limited
  TIndicatorForm maosc(SpecOf("maosc"));
  maosc.LoadDefaults(dir.File("VxDesk.Ini"));
  maosc.BarCount = 30;
  maosc.ApplyLimits();
  EXPECT_EQ(maosc.Int("Slow"), 30);  // to the bar count itself
  TIndicatorForm vxstoch(SpecOf("vxstoch"));
  vxstoch.BarCount = 7;
  vxstoch.ApplyLimits();
  EXPECT_EQ(vxstoch.Int("LengthA"), 5);
  // The band stays at 80 on a chart of 7 bars, since it is a percentage and not a number of bars.
  EXPECT_EQ(vxstoch.Int("UpperBand"), 80);
}

TEST(IndicatorForms, LengthSumsPresetsAndEnabling) {
  TIndicatorForm osc(SpecOf("vxOscillator"));
  osc.BarCount = 40;
  osc.ApplyLimits();
  EXPECT_FALSE(osc.Validate());  // oscillator 2's 21 + 13 + 8 + 8 does not fit 39
  // This field picks the oscillator the next preset goes to: 1 is the second, 0 the first.
  osc.Set("Oscillator", 1);
  osc.ApplyPreset(3);  // "8  5  3  3" into oscillator 2 only
  // A preset's four numbers go in order to the RSI, the stochastic and the two averages, so 8
  // lands in the RSI length and the last 3 in the second average.
  EXPECT_EQ(osc.Int("RSILength2"), 8);
  EXPECT_EQ(osc.Int("MA2Length2"), 3);
  EXPECT_EQ(osc.Int("RSILength"), 13);
  // Each oscillator's sum is held against the limit by itself: 31 and 19 both fit 39, though
  // together they would be 50.
  EXPECT_TRUE(osc.Validate());  // 13 + 8 + 5 + 5 and 8 + 5 + 3 + 3
  osc.Set("Oscillator", 0);
  osc.ApplyPreset(0);  // "34 21 13  13": 81 > 39
  EXPECT_EQ(osc.Int("StochasticLength"), 21);
  EXPECT_FALSE(osc.Validate());
  TIndicatorForm macd(SpecOf("macd"));
  macd.BarCount = 45;
  EXPECT_TRUE(macd.Validate());  // 5 + 34 + 5 = 44 = 45 - 1
  macd.BarCount = 44;
  EXPECT_FALSE(macd.Validate());
  // The MAOSC signal belongs to the histogram.
  TIndicatorForm maosc(SpecOf("maosc"));
  const int signal = maosc.Spec.IndexOf("Signal"), drawSignal = maosc.Spec.IndexOf("DrawSignal");
  EXPECT_TRUE(maosc.IsEnabled(signal));
  // No refresh is called after this. IsEnabled answers from the values as they stand, so one
  // changed box is enough to switch the signal fields off.
  maosc.Set("DrawMAlines", 1);
  EXPECT_FALSE(maosc.IsEnabled(signal));
  EXPECT_FALSE(maosc.IsEnabled(drawSignal));
  EXPECT_TRUE(maosc.IsEnabled(maosc.Spec.IndexOf("Fast")));
}

TEST(IndicatorForms, ValuesMakeTheIndicatorsAndAreReadBackFromThem) {
  auto chart = WaveChart(120);
  TestView view(*chart);
  TestPane pane;
  // A round trip for each pane indicator: the form makes the analysis, and a second form is filled
  // from that analysis and compared with the first.
  for (const TFormSpec& spec : TimePaneFormSpecs()) {
    SCOPED_TRACE(spec.ElementName);
    TIndicatorForm form(spec);
    auto a = spec.MakePane(form, view, &pane);
    std::string name;
    a->GetElementName(name);
    EXPECT_EQ(name, spec.ElementName);
    TIndicatorForm again(spec);
    // A marker in each field, so that a value Load leaves alone shows as a difference and does not
    // pass because it happens to equal the default.
    for (double& v : again.Values) v = -7;
    ASSERT_TRUE(spec.Load(*a, again));
    for (size_t i = 0; i < spec.Fields.size(); ++i) {
      // Fields not marked Stored are not expected to come back from the analysis, so they still
      // hold the marker here.
      if (!spec.Fields[i].Stored) continue;
      // Analyses keep settings such as the standard deviation as floats, so a decimal value can
      // come back slightly off.
      EXPECT_NEAR(again.Values[i], form.Values[i], 1e-6) << spec.Fields[i].Key;
    }
  }
  // Another kind of analysis does not load.
  TIndicatorForm rsi(SpecOf("rsi"));
  auto adx = SpecOf("adx").MakePane(TIndicatorForm(SpecOf("adx")), view, &pane);
  EXPECT_FALSE(rsi.Spec.Load(*adx, rsi));
  // RSI 21: its caption.
  rsi.Set("RSILength", 21);
  EXPECT_EQ(rsi.Spec.MakePane(rsi, view, &pane)->CaptionText(), "RSI 21,5 (80%-20%)");
  // The width is always of one standard deviation.
  auto bw = SpecOf("bollW").MakePane(TIndicatorForm(SpecOf("bollW")), view, &pane);
  EXPECT_EQ(dynamic_cast<TTiBollingerWidthAnalysis&>(*bw).Parameters.Std, 1.0f);
}

TEST(IndicatorForms, OverlayValuesMakeTheSetsWithTheirColours) {
  auto chart = WaveChart(120);
  TestView view(*chart);
  TIndicatorForm lines(SpecOf("ma"));
  // SetCode takes a price type's code and stores its position in the list, while Int reads the
  // position: code 6 is position 3. Mixing the two would choose another price without any error.
  lines.SetCode("PriceType2", 6);
  EXPECT_EQ(lines.Int("PriceType2"), 3);  // "HL avg"
  lines.SetCode("PriceType3", 4);         // open interest: not in the list, shows "Close"
  EXPECT_EQ(lines.Int("PriceType3"), 0);
  auto ma = lines.Spec.MakeOverlay(lines, view);
  // A reference into the overlay, so ma has to outlive it. The sets count from 0: sets[1] comes
  // from the fields ending in 2.
  auto& sets = dynamic_cast<TTiMovingAverageLineAnalysis&>(*ma).Settings;
  // The overlay holds the code again, not the list position 3 that the form shows.
  EXPECT_EQ(sets[1].PriceType, 6);
  EXPECT_EQ(sets[0].PriceType, 3);
  EXPECT_EQ(sets[0].Color, 0xFF0000);  // blue
  EXPECT_EQ(sets[2].Color, 0x008000);  // green
  EXPECT_EQ(sets[3].Color, 0xFF00FF);
  EXPECT_EQ(sets[3].Style, 2);  // line 4 dotted
  EXPECT_EQ(sets[0].Style, 0);
  EXPECT_EQ(sets[3].Length, 5);
  EXPECT_EQ(sets[1].Offset, 0);
  TIndicatorForm keltner(SpecOf("trma"));
  auto trma = keltner.Spec.MakeOverlay(keltner, view);
  auto& bands = dynamic_cast<TTiTrueRangeMovingAverageAnalysis&>(*trma).Settings;
  // Blue and green at 80 with no red give teal; read in red-green-blue order the same number would
  // be olive.
  EXPECT_EQ(bands[0].BandColor, 0x808000);  // teal
  EXPECT_EQ(bands[1].MiddleColor, 0x008000);
  EXPECT_EQ(bands[0].MiddleStyle, 2);
  EXPECT_EQ(bands[1].UpperFactor, 1.5f);
  EXPECT_TRUE(bands[0].DrawBand);
  EXPECT_FALSE(bands[1].DrawBand);
  // Remove: every draw box cleared.
  keltner.SetAllDrawn(false);
  EXPECT_FALSE(keltner.Spec.MakeOverlay(keltner, view)->IsShowing());
  // Read back from an overlay.
  TIndicatorForm back(SpecOf("ma"));
  ASSERT_TRUE(back.Spec.Load(*ma, back));
  // The second form began with its defaults, so this checks that Load turns the overlay's code 6
  // back into list position 3.
  EXPECT_EQ(back.Int("PriceType2"), 3);
  EXPECT_EQ(back.Int("Length1"), 34);
}

}  // namespace vx
