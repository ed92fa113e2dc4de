// The fifteen pane indicators: values on the demo chart against the definitions computed here,
// elements read and written, captions, legends, value ranges and what they draw.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/indicators/IndicatorCatalog.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "analysis/indicators/PaneIndicators.h"
#include "platform/canvas/RecordingCanvas.h"
#include "analysis/tests/Reference.h"
#include "analysis/tests/TestViews.h"

namespace vx {

using namespace indtest;
using vx::TRecordingCanvas;

namespace {

// Bars of the demo chart. Bars count from 1, so N is also the number of the last bar.
constexpr int N = 5105;

// The columns are copied out of the chart on the first call and kept for the rest of the program,
// so references to them stay valid across the tests.
const Columns& Demo() {
  static const Columns c = ColumnsOf(DemoChart());
  return c;
}

// The analysis an element makes, on the view and pane.
std::unique_ptr<TTiTimeStudyAnalysis> Make(const std::string& xml, IAnalysisView& view,
                                           IAnalysisPane* pane) {
  // The element's name chooses the class. The document is gone when Make returns, so an analysis
  // has to take its parameters from the node while it is being made.
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  const pugi::xml_node e = doc.first_child();
  return CreatePaneAnalysisFromXml(e.name(), view, e, pane);
}

// A cast to a reference throws when the analysis is of another class, so a wrong kind ends the
// test at once and does not hand on a null pointer.
template <class T>
T& As(const std::unique_ptr<TTiTimeStudyAnalysis>& a) {
  return dynamic_cast<T&>(*a);
}

// The absolute part covers oscillators and the relative part large values: an RSI of 50 may be off
// by 0.015, a volume of 5,792,139,776 by about 579,000, because the series hold floats.
double Tolerance(double want) { return 0.01 + 1e-4 * std::fabs(want); }

// The series matches the definition at its first valid bar, one in the middle and the last.
void ExpectMatches(const TPriceArray* got, const ref::Series& want, int firstValid,
                   const std::string& what) {
  ASSERT_NE(got, nullptr) << what;
  // The first valid bar is compared exactly. Legends, ranges and drawing begin there, so a shift
  // by one matters even where the values agree.
  EXPECT_EQ(got->FirstValid, firstValid) << what;
  // For ADX, valid from bar 29 of 5,105, these are bars 29, 2567 and 5105. The first shows an
  // error in the start-up, the last one that builds up along the chart.
  for (int bar : {firstValid, (firstValid + got->Count) / 2, got->Count}) {
    // Bars count from 1 and the reference from 0, hence the minus one. A NaN here means the
    // definition starts later than the series claims to, which gets its own message.
    ASSERT_FALSE(std::isnan(want[bar - 1])) << what << " has no reference at " << bar;
    EXPECT_NEAR(got->GetValue(bar), want[bar - 1], Tolerance(want[bar - 1]))
        << what << " at bar " << bar;
  }
}

// One element and the check of what it computes. The checks capture the test's local series by
// reference, so they may run only while that test's variables exist.
struct ValueCase {
  const char* Xml;
  // Each checked output: the series, the definition, its first valid bar.
  std::function<void(const std::unique_ptr<TTiTimeStudyAnalysis>&)> Check;
};

}  // namespace

TEST(PaneIndicators, ValuesMatchTheDefinitionsOnTheDemoChart) {
  using namespace ref;
  const Columns& d = Demo();
  const Series &h = d.High, &l = d.Low, &c = d.Close;
  // Price takes a price type's code, while the elements below carry its position in the list:
  // priceType 1 is the midpoint, code 6, and 2 the typical price, code 7. In the same way maType 0
  // is the simple average and 1 the exponential one.
  const Series midpoint = Price(h, l, c, 6);
  // The number in each check is the first valid bar, which follows from the lengths. ADX smooths
  // twice, so it starts at 2 x 14 + 1 = 29.
  const std::vector<ValueCase> cases = {
      {R"(<adx length="14" reference="30"/>)",
       [&](auto& a) { ExpectMatches(a->Series1.get(), Adx(h, l, c, 14, 14), 29, "ADX"); }},
      {R"(<di length="14"/>)",
       [&](auto& a) {
         // Directional movement compares a bar with the one before it, so 14 changes need 15 bars.
         const DI di = Directional(h, l, c, 14);
         ExpectMatches(a->Series1.get(), di.Plus, 15, "+DI");
         ExpectMatches(a->Series2.get(), di.Minus, 15, "-DI");
       }},
      {R"(<vxf length="21" min="2" scaler="0.2"/>)",
       [&](auto& a) {
         // The trend state is worked out from the average, not from the closes, and shares its
         // first valid bar.
         const Series average = Adaptive(c, 21, 0.2);
         ExpectMatches(a->Series1.get(), average, 22, "adaptive average");
         ExpectMatches(a->Series2.get(), TrendState(average, 2, 21), 22, "trend state");
       }},
      {R"(<hvr short1="6" short2="10" long="100" ratio="50" drawShort1="1" drawShort2="1"/>)",
       [&](auto& a) {
         // The long length decides the start of both ratios: 100 + 1 = 101, whether the short
         // length is 6 or 10.
         ExpectMatches(a->Series1.get(), Hvr(c, 6, 100), 101, "HVR 6/100");
         ExpectMatches(a->Series2.get(), Hvr(c, 10, 100), 101, "HVR 10/100");
       }},
      // Exponential averages of the midpoint; the histogram starts where the signal does.
      {R"(<macd fast="5" slow="34" signal="5" priceType="1" maType="1"/>)",
       [&](auto& a) {
         // The 38 tells the reference average where to begin. Its first checked bar is 38 + 5 + 1
         // = 44, just as the RSI's average below, given 13, is checked from 13 + 5 + 1 = 19.
         const Series osc = Minus(Ema(midpoint, 5), Ema(midpoint, 34));
         ExpectMatches(a->Series1.get(), Minus(osc, Ema(osc, 5, 38)), 44, "MACD");
       }},
      {R"(<maosc drawSignal="1" fast="5" slow="34" signal="5" priceType="0" maType="0"/>)",
       [&](auto& a) {
         const Series osc = Minus(ZeroFilled(Sma(c, 5)), ZeroFilled(Sma(c, 34)));
         ExpectMatches(a->Series1.get(), osc, 39, "MA oscillator");
         ExpectMatches(a->Series2.get(), Sma(osc, 5, 38), 44, "signal");
       }},
      {R"(<maosc fast="5" slow="34" signal="5" priceType="2" maType="1" maLines="1"/>)",
       [&](auto& a) {
         // With maLines set, the two series hold the averages themselves in place of the
         // oscillator and its signal. Each then starts at its own length, 5 and 34, and not at 39
         // and 44.
         const Series typical = Price(h, l, c, 7);
         ExpectMatches(a->Series1.get(), Ema(typical, 5), 5, "fast average");
         ExpectMatches(a->Series2.get(), Ema(typical, 34), 34, "slow average");
       }},
      {R"(<roc length="5" drawPriceRatio="1"/>)",
       [&](auto& a) {
         // Both forms look back five bars, so they start at bar 6. Both are computed;
         // drawPriceRatio only chooses the one shown.
         ExpectMatches(a->Series1.get(), Momentum(c, 5), 6, "momentum");
         ExpectMatches(a->Series2.get(), Roc(c, 5), 6, "rate of change");
       }},
      {R"(<vxstoch lengthA="8" smoothA1="5" smoothA2="3" movingAverageA="8" lengthB="21"
                   smoothB1="8" smoothB2="5" movingAverageB="13"/>)",
       [&](auto& a) {
         // Four lines do not fit into Series1 and Series2, so this class has its own members. The
         // starts add up: %K A at 8 + 5 + 3 = 16 and its %D 8 later at 24, %K B at 21 + 8 + 5 = 34
         // and its %D 13 later at 47.
         auto& s = As<TVxStochastic>(a);
         const Series ka = DoubleSmoothedStoch(h, l, c, 8, 5, 3);
         const Series kb = DoubleSmoothedStoch(h, l, c, 21, 8, 5);
         ExpectMatches(s.KA.get(), ka, 16, "%K A");
         ExpectMatches(s.DA.get(), Ema(ZeroFilled(ka), 8), 24, "%D A");
         ExpectMatches(s.KB.get(), kb, 34, "%K B");
         ExpectMatches(s.DB.get(), Ema(ZeroFilled(kb), 13), 47, "%D B");
       }},
      {R"(<rsi length="13" emaLength="5" upperBand="80" lowerBand="20" drawRSI="1" drawEMA="1"/>)",
       [&](auto& a) {
         // An RSI of 13 needs 13 changes of the close and so starts at bar 14.
         const Series rsi = Rsi(c, 13);
         ExpectMatches(a->Series1.get(), rsi, 14, "RSI");
         ExpectMatches(a->Series2.get(), Ema(rsi, 5, 13), 19, "its average");
       }},
      {R"(<stoch length="13" k="3" d="3" upperBand="70" lowerBand="30"/>)",
       [&](auto& a) {
         // The start moves on by each smoothing: 13 + 3 = 16 for %K, and 3 more for %D.
         const Pair slow = SlowStoch(h, l, c, 13, 3, 3);
         ExpectMatches(a->Series1.get(), slow.A, 16, "%K");
         ExpectMatches(a->Series2.get(), slow.B, 19, "%D");
       }},
      {R"(<vxOscillator rsiLength="13" stochLength="8" ma1Length="5" ma2Length="5"
            drawStochRSI="1" rsiLength2="21" stochLength2="13" ma1Length2="8" ma2Length2="8"
            drawMA2StochRSI2="1"/>)",
       [&](auto& a) {
         // The first index of Lines is the oscillator, the second the line: 0 the raw one, 1 its
         // average, 2 the average of that.
         auto& s = As<TTiStochRSIAnalysis>(a);
         const Series osc1 = RawStoch(Rsi(c, 13), 8, 13);
         const Series avg11 = Sma(ZeroFilled(osc1), 5);
         ExpectMatches(s.Lines[0][0].get(), osc1, 21, "VXOSC 1");
         ExpectMatches(s.Lines[0][1].get(), avg11, 26, "average 1.1");
         // 13 + 8 + 5 + 5 = 31, the same sum that the dialog's Validate holds against the bar
         // count less one.
         ExpectMatches(s.Lines[0][2].get(), Sma(ZeroFilled(avg11), 5), 31, "average 1.2");
         const Series osc2 = RawStoch(Rsi(c, 21), 13, 21);
         const Series avg21 = Sma(ZeroFilled(osc2), 8);
         // Only this line of the second oscillator is switched on, yet it depends on the raw line
         // and the first average, so those steps must run whether or not they are drawn. It starts
         // at 21 + 13 + 8 + 8 = 50.
         ExpectMatches(s.Lines[1][2].get(), Sma(ZeroFilled(avg21), 8), 50, "average 2.2");
       }},
      {R"(<bollP length="21" std="2" priceType="0" maType="0"/>)",
       [&](auto& a) {
         // The band needs no bar before its window, so it starts at bar 21 itself and not at 22.
         ExpectMatches(a->Series1.get(), Bollinger(h, l, c, 21, 2, false, 0).PercentB, 21, "%B");
       }},
      {R"(<bollW length="21" std="1" priceType="1" maType="1"/>)",
       [&](auto& a) {
         ExpectMatches(a->Series1.get(), Bollinger(h, l, c, 21, 1, true, 1).Width, 21, "width");
       }},
      {R"(<vol length="21" drawLine="1"/>)",
       [&](auto& a) {
         // Volume is taken over as it is from bar 1; only the average has to wait for its 21 bars.
         ExpectMatches(a->Series1.get(), d.Volume, 1, "volume");
         ExpectMatches(a->Series2.get(), Sma(d.Volume, 21), 21, "its average");
       }},
  };
  TestView view(DemoChart());
  TestPane pane;
  for (const ValueCase& k : cases) {
    SCOPED_TRACE(k.Xml);
    auto a = Make(k.Xml, view, &pane);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Ok);
    k.Check(a);
  }
}

TEST(PaneIndicators, OpenInterestLeavesOutTheLastBar) {
  auto chart = WaveChart(60);
  const Columns col = ColumnsOf(*chart);
  TestView view(*chart);
  TestPane pane;
  auto a = Make(R"(<opInt length="5" drawLine="1"/>)", view, &pane);
  ASSERT_TRUE(a->Ok);
  ASSERT_EQ(a->Series1->Count, 59);
  // Index 58 of the column is bar 59, the last one in the series.
  EXPECT_EQ(a->Series1->GetValue(59), col.OpenInterest[58]);
  // The average at bar 59 covers bars 55 to 59, 555 to 559, and so is 557.
  EXPECT_NEAR(a->Series2->GetValue(59), ref::Sma(col.OpenInterest, 5)[58], 1e-3);
  float max, min;
  // The range is asked for up to bar 60, one past the end of the series, and has to stop at the
  // last bar it holds.
  a->GetValueRange(1, 60, max, min);
  EXPECT_EQ(max, 559.0f);  // bar 59's; bar 60 holds 560
  EXPECT_EQ(min, 501.0f);
  // The volume pane includes the last bar.
  auto v = Make(R"(<vol length="5"/>)", view, &pane);
  v->GetValueRange(1, 60, max, min);
  EXPECT_EQ(max, 1060.0f);
  // The demo data has no open interest: its pane shows zeros.
  TestView demo(DemoChart());
  auto oi = Make(R"(<opInt length="21"/>)", demo, &pane);
  ASSERT_TRUE(oi->Ok);
  EXPECT_EQ(oi->Series1->Count, N - 1);
  // The average of zeros is still a valid series, so a chart without open interest is not treated
  // as one that is too short.
  EXPECT_EQ(oi->Series2->GetValue(N - 1), 0.0f);
}

TEST(PaneIndicators, TooShortAChartDrawsNothingAndShowsBlanks) {
  // Takes the library's failure reports from here until the end of the test, when its destructor
  // removes it again.
  RecordingSink sink;
  auto chart = WaveChart(30);
  TestView view(*chart);
  TestPane pane;
  // Each element needs more than the 30 bars there are: the ROC needs 31, the stochastic 25 + 5 +
  // 5 = 35. The VX Oscillator draws only its raw line, which would fit from bar 21, but its full
  // sum is 31 and that makes the whole analysis fail.
  const char* elements[] = {
      R"(<adx length="15" reference="30"/>)",  // valid from bar 31
      R"(<di length="31"/>)",
      R"(<vxf length="40" min="2" scaler="0.2"/>)",
      R"(<hvr short1="6" long="100" ratio="50" drawShort1="1"/>)",
      R"(<macd fast="5" slow="34" signal="5"/>)",
      R"(<maosc fast="5" slow="34" signal="5" drawSignal="1"/>)",
      R"(<opInt length="40" drawLine="1"/>)",
      R"(<roc length="30"/>)",
      R"(<vxstoch lengthA="21" smoothA1="8" smoothA2="5" movingAverageA="8"/>)",
      R"(<rsi length="30" drawRSI="1"/>)",
      R"(<stoch length="25" k="5" d="5"/>)",
      R"(<vxOscillator rsiLength="13" stochLength="8" ma1Length="5" ma2Length="5"
           drawStochRSI="1"/>)",
      R"(<bollP length="40" std="2"/>)",
      R"(<bollW length="40"/>)",
      R"(<vol length="40" drawLine="1"/>)",
  };
  for (const char* xml : elements) {
    SCOPED_TRACE(xml);
    auto a = Make(xml, view, &pane);
    EXPECT_FALSE(a->Ok);
    TRecordingCanvas canvas(400, 100);
    // The pane is shared by all the elements, so its records are emptied to make sure that what is
    // found comes from this Draw.
    pane.Drawn.Segments.clear();
    pane.Captions.clear();
    a->Draw(canvas);
    EXPECT_TRUE(pane.Drawn.Segments.empty());
    EXPECT_TRUE(canvas.Entries.empty());
    EXPECT_TRUE(pane.Captions.empty());
    TLegend legend;
    a->Legend(30, legend);
    // The value is four spaces and not an empty string. The line keeps its name, so the legend can
    // still say what is missing.
    for (const TLegendLine& line : legend.Lines) EXPECT_EQ(line.Value, "    ") << line.Name;
  }
  // A chart that is too short is an ordinary state, shown by Ok alone, and must not reach the user
  // as a failed library call.
  EXPECT_TRUE(sink.Texts.empty());
}

TEST(PaneIndicators, CaptionsInTheProgramsFormat) {
  TestView view(DemoChart());
  TestPane pane;
  // Lengths of lines that are not drawn may still appear: HVR shows both short lengths with one
  // line on. The two-part indicators leave out a part with no line drawn, and the band percentages
  // follow the first part shown, so VXStoch without set A puts them after set B's numbers.
  const std::pair<const char*, const char*> cases[] = {
      {R"(<adx length="14" reference="30"/>)", "ADX 14,30"},
      {R"(<di length="14"/>)", "DI 14"},
      {R"(<vxf length="21" min="2" scaler="0.2"/>)", "VXF 21,2,0.20"},
      {R"(<hvr short1="6" short2="10" long="100" ratio="50" drawShort1="1"/>)",
       "Hist Vol 50%, 6 10 100"},
      {R"(<macd fast="5" slow="34" signal="5"/>)", "MACD 5,34,5"},
      {R"(<maosc fast="5" slow="34" signal="5" maLines="1"/>)", "MAOSC 5,34,5"},
      {R"(<opInt length="21"/>)", "OI 21"},
      {R"(<roc length="5"/>)", "ROC 5"},
      {R"(<rsi length="21" emaLength="5" upperBand="80" lowerBand="20" drawRSI="1"/>)",
       "RSI 21,5 (80%-20%)"},
      {R"(<stoch length="13" k="3" d="3" upperBand="70" lowerBand="30"/>)",
       "Stoch 13,3,3 (70%-30%)"},
      {R"(<bollP length="21" std="2"/>)", "BollP 21,2.00"},
      {R"(<bollW length="21"/>)", "BollW 21"},
      {R"(<vol length="21"/>)", "Vol 21"},
      {R"(<vxstoch lengthA="8" smoothA1="5" smoothA2="3" movingAverageA="8" lengthB="21"
         smoothB1="8" smoothB2="5" movingAverageB="13" upperBand="80" lowerBand="20"/>)",
       "VXStoch 8,5,3,8 (80%-20%) 21,8,5,13"},
      {R"(<vxstoch lengthA="8" smoothA1="5" smoothA2="3" movingAverageA="8" drawKA="0"
         drawDA="0" lengthB="21" smoothB1="8" smoothB2="5" movingAverageB="13" upperBand="80"
         lowerBand="20"/>)",
       "VXStoch 21,8,5,13 (80%-20%)"},
      {R"(<vxOscillator rsiLength="13" stochLength="8" ma1Length="5" ma2Length="5"
         drawStochRSI="1" rsiLength2="21" stochLength2="13" ma1Length2="8" ma2Length2="8"
         drawMA1StochRSI2="1"/>)",
       "VXOSC 13,8,5,5 (80%-20%) 21,13,8,8"},
      {R"(<vxOscillator rsiLength="13" stochLength="8" ma1Length="5" ma2Length="5"
         drawMA2StochRSI="1"/>)",
       "VXOSC 13,8,5,5 (80%-20%)"},
  };
  for (const auto& [xml, caption] : cases) {
    SCOPED_TRACE(xml);
    auto a = Make(xml, view, &pane);
    ASSERT_TRUE(a->Ok);
    pane.Captions.clear();
    TRecordingCanvas canvas(400, 100);
    a->Draw(canvas);
    ASSERT_EQ(pane.Captions.size(), 1u);  // the pane's tab takes the caption
    EXPECT_EQ(pane.Captions[0], caption);
    const auto texts = canvas.Of(TRecordingCanvas::Op::Text);
    ASSERT_FALSE(texts.empty());
    // The caption is the last text put on the canvas, so it is not covered by text written
    // earlier.
    EXPECT_EQ(texts.back().Text, caption);
  }
}

TEST(PaneIndicators, MissingAttributesReadTheirDefaults) {
  auto chart = WaveChart(80);
  TestView view(*chart);
  TestPane pane;
  // The number written as windowNumber comes from the pane and not from the element, which has no
  // such attribute here.
  pane.Number = 3;
  // Each element written back in full: "windowNumber" first, then the attributes in order.
  const std::pair<const char*, const char*> cases[] = {
      {"adx", R"(<adx windowNumber="3" length="10" reference="10"/>)"},
      {"di", R"(<di windowNumber="3" length="10"/>)"},
      {"vxf", R"(<vxf windowNumber="3" length="10" min="1" scaler="1"/>)"},
      {"hvr",
       R"(<hvr windowNumber="3" short1="1" short2="1" long="1" ratio="1" drawShort1="0" drawShort2="0"/>)"},
      {"macd", R"(<macd windowNumber="3" fast="1" slow="1" signal="1" priceType="1" maType="1"/>)"},
      {"maosc",
       R"(<maosc windowNumber="3" drawSignal="0" fast="1" slow="1" signal="1" priceType="1" maType="1" maLines="0"/>)"},
      {"opInt", R"(<opInt windowNumber="3" drawLine="0" length="1"/>)"},
      {"roc", R"(<roc windowNumber="3" drawPriceRatio="0" length="1"/>)"},
      {"vxstoch",
       R"(<vxstoch windowNumber="3" lengthA="1" smoothA1="1" smoothA2="1" movingAverageA="1" drawKA="1" drawDA="1" lengthB="1" smoothB1="1" smoothB2="1" movingAverageB="1" drawKB="1" drawDB="1" upperBand="1" lowerBand="1"/>)"},
      {"rsi",
       R"(<rsi windowNumber="3" length="1" emaLength="1" upperBand="1" lowerBand="1" drawRSI="0" drawEMA="0"/>)"},
      {"stoch", R"(<stoch windowNumber="3" length="1" k="1" d="1" upperBand="1" lowerBand="1"/>)"},
      {"vxOscillator",
       R"(<vxOscillator windowNumber="3" rsiLength="1" ma1Length="1" ma2Length="1" stochLength="1" drawStochRSI="0" drawMA1StochRSI="0" drawMA2StochRSI="0" rsiLength2="1" ma1Length2="1" ma2Length2="1" stochLength2="1" drawStochRSI2="0" drawMA1StochRSI2="0" drawMA2StochRSI2="0" upperBand="80" lowerBand="20"/>)"},
      {"storchRsi",
       R"(<vxOscillator windowNumber="3" rsiLength="1" ma1Length="1" ma2Length="1" stochLength="1" drawStochRSI="0" drawMA1StochRSI="0" drawMA2StochRSI="0" rsiLength2="1" ma1Length2="1" ma2Length2="1" stochLength2="1" drawStochRSI2="0" drawMA1StochRSI2="0" drawMA2StochRSI2="0" upperBand="80" lowerBand="20"/>)"},
      {"bollP",
       R"(<bollP windowNumber="3" length="1" std="1.10000002384186" priceType="1" maType="1"/>)"},
      {"bollW",
       R"(<bollW windowNumber="3" length="1" std="1.10000002384186" priceType="1" maType="1"/>)"},
      {"vol", R"(<vol windowNumber="3" length="1" drawLine="0"/>)"},
  };
  // The element storchRsi is accepted when read, but is written under the name vxOscillator. The
  // std of 1.1 is held as a float and written with fifteen digits, which gives 1.10000002384186.
  for (const auto& [name, written] : cases) {
    SCOPED_TRACE(name);
    auto a = Make(std::string("<") + name + "/>", view, &pane);
    ASSERT_TRUE(a);
    pugi::xml_document doc;
    a->WriteXmlElement(doc);
    std::ostringstream out;
    // Raw format adds no line breaks or indents, so the whole element can be compared as one
    // string. That makes the order of the attributes part of the check.
    doc.first_child().print(out, "", pugi::format_raw);
    EXPECT_EQ(out.str(), written);
    // What was written reads back to the same parameters.
    auto again = Make(out.str(), view, &pane);
    pugi::xml_document doc2;
    again->WriteXmlElement(doc2);
    std::ostringstream out2;
    doc2.first_child().print(out2, "", pugi::format_raw);
    // The second text must equal the first, so saving a chart again and again does not let values
    // drift: 1.10000002384186 has to read back to the very same float.
    EXPECT_EQ(out2.str(), out.str());
  }
  // An unknown element gives a null pointer, so whoever calls the factory has to test the result
  // before using it.
  EXPECT_EQ(Make("<trz/>", view, &pane), nullptr);
}

TEST(PaneIndicators, LegendsAtABar) {
  TestView view(DemoChart());
  TestPane pane;
  auto macd =
      Make(R"(<macd fast="5" slow="34" signal="5" priceType="1" maType="1"/>)", view, &pane);
  // Find a bar of each sign.
  int up = 0, down = 0;
  // The conditional picks the variable to assign, so each holds the latest bar of its sign. Zero
  // means not found yet, which works because no bar has the number 0. A value of exactly zero
  // counts as up, as it does in the histogram's colour.
  for (int b = 100; b < N && (!up || !down); ++b) (macd->Series1->GetValue(b) >= 0 ? up : down) = b;
  TLegend legend;
  macd->Legend(up, legend);
  EXPECT_TRUE(legend.ResetY);
  EXPECT_EQ(legend.Lines[0].NameColor, vx::clBlue);
  EXPECT_EQ(legend.Lines[0].Value, LegendNumber(macd->Series1->GetValue(up), 2));
  // A fresh legend for each call, so that Lines[0] and ResetY can only come from the bar asked
  // for.
  legend = {};
  macd->Legend(down, legend);
  EXPECT_EQ(legend.Lines[0].NameColor, vx::clFuchsia);
  legend = {};
  macd->Legend(43, legend);  // before the histogram starts: blanks, and the legend stays put
  EXPECT_EQ(legend.Lines[0].Value, "    ");
  EXPECT_FALSE(legend.ResetY);

  auto vol = Make(R"(<vol length="21" drawLine="1"/>)", view, &pane);
  legend = {};
  vol->Legend(1, legend);
  // At bar 1 the volume is known but its 21-bar average is not, so one legend can hold a number
  // and a blank side by side.
  EXPECT_EQ(legend.Lines, (std::vector<TLegendLine>{{"Vol", "931,800,000", vx::clRed},
                                                    {"Mov. Av", "    ", vx::clBlue}}));
  // The last bar's volume as the data file has it (the float holds 5,792,139,776).
  legend = {};
  vol->Legend(N, legend);
  // Seven significant digits of 5,792,139,776 are 5.792140 times a thousand million; the remaining
  // places are filled with zeros.
  EXPECT_EQ(legend.Lines[0].Value, "5,792,140,000");
  auto vxf = Make(R"(<vxf length="21" min="2" scaler="0.2"/>)", view, &pane);
  legend = {};
  vxf->Legend(N, legend);
  // The second series holds the trend state, with 1 for up. The legend shows this state as a word
  // and not the average's value.
  const bool isUp = vxf->Series2->GetValue(N) == 1;
  EXPECT_EQ(legend.Lines[0].Value, isUp ? "up" : "dn");
  EXPECT_EQ(legend.Lines[0].ValueColor, isUp ? vx::clGreen : vx::clRed);
  legend = {};
  vxf->Legend(5, legend);
  EXPECT_EQ(legend.Lines[0], (TLegendLine{"VXF", "    ", vx::clRed, vx::clRed}));
  auto hvr =
      Make(R"(<hvr short1="6" short2="10" long="100" ratio="50" drawShort2="1"/>)", view, &pane);
  legend = {};
  hvr->Legend(N, legend);
  // A line that is switched off takes no place in the legend, so HVR2 stands first here and cannot
  // be found by a fixed index.
  ASSERT_EQ(legend.Lines.size(), 1u);
  EXPECT_EQ(legend.Lines[0].Name, "HVR2");
  EXPECT_EQ(legend.Lines[0].Value, LegendNumber(hvr->Series2->GetValue(N), 0));
  EXPECT_EQ(legend.Lines[0].Value.find('.'), std::string::npos);
  auto maosc =
      Make(R"(<maosc fast="5" slow="34" signal="5" priceType="0" maType="0"/>)", view, &pane);
  // The first bars of the histogram and one far inside it. Bar 39 has no bar before it in the
  // series and is compared with 0, so its colour simply follows its sign.
  for (int b : {39, 40, 41, 42, 500}) {
    legend = {};
    maosc->Legend(b, legend);
    const float v = maosc->Series1->GetValue(b);
    const float before = b == 39 ? 0 : maosc->Series1->GetValue(b - 1);
    EXPECT_EQ(legend.Lines[0].NameColor, v >= before ? vx::clGreen : vx::clRed) << b;
    EXPECT_EQ(legend.Lines[0].Value, LegendNumber(v, 3));
    EXPECT_EQ(legend.Lines.size(), 1u);  // no signal line without DrawSignal
  }
  auto bp = Make(R"(<bollP length="21" std="2"/>)", view, &pane);
  legend = {};
  bp->Legend(10, legend);
  EXPECT_FALSE(legend.ResetY);
  EXPECT_EQ(legend.Lines[0].Value, "    ");
}

// A pane's legend starts one text line below its plot top and at its left edge: where the pane
// lies on a printed page as well as on the screen.
TEST(PaneIndicators, LegendLinesStartAtThePanesPlace) {
  TestView view(DemoChart());
  TestPane pane;
  pane.Left = 400;
  pane.Top = 900;
  auto macd =
      Make(R"(<macd fast="5" slow="34" signal="5" priceType="1" maType="1"/>)", view, &pane);
  // The last two arguments are the width of a character and the height of a text line; the
  // positions below are worked out from 6 and 12.
  TRecordingCanvas canvas(6000, 6000, 6, 12);
  int y = 0;
  macd->DrawLegend(N, canvas, y);
  const auto fills = canvas.Of(TRecordingCanvas::Op::Fill);
  const auto texts = canvas.Of(TRecordingCanvas::Op::Text);
  ASSERT_FALSE(fills.empty());
  ASSERT_GE(texts.size(), 2u);
  // The left edge plus 2 is 402, and the top plus one text line is 912. The background and the
  // text begin at the same point.
  EXPECT_EQ(std::make_pair(fills[0].X1, fills[0].Y1), std::make_pair(402, 912));
  EXPECT_EQ(std::make_pair(texts[0].X1, texts[0].Y1), std::make_pair(402, 912));
  // The value is placed by the width of the name counted from the pane's edge at 400, not from the
  // name's own start at 402.
  EXPECT_EQ(texts[1].X1, 400 + int(texts[0].Text.size()) * 6);
  // On return y stands below the line just written, 912 + 12, ready for whatever comes next.
  EXPECT_EQ(y, 924);
}

TEST(PaneIndicators, LegendNumbers) {
  EXPECT_EQ(LegendNumber(12.345, 2), "12.35");  // 12.345 is just above the half in binary
  // A small negative number that rounds to zero loses its sign.
  EXPECT_EQ(LegendNumber(-0.001, 2), "0.00");
  EXPECT_EQ(LegendNumber(123456.789, 2), "123456.80");  // seven significant digits, then two
  // Nine digits before the point do not fit into seven significant ones, so the number changes to
  // an exponent of three digits.
  EXPECT_EQ(LegendNumber(123456789.0, 2), "1.234568E+008");
  EXPECT_EQ(LegendNumber(99.5, 0), "100");
  // Seven significant digits, as the series' floats hold them, then the separators.
  EXPECT_EQ(LegendThousands(1234567.891, 2), "1,234,568.00");
  EXPECT_EQ(LegendThousands(12345.678, 2), "12,345.68");
  // The nearest float to this number is 3,401,050,112. Cutting it to seven digits hides the 112,
  // which is only rounding of the float.
  EXPECT_EQ(LegendThousands(double(3401050000.0f), 0), "3,401,050,000");
  EXPECT_EQ(LegendThousands(-931800000, 0), "-931,800,000");
  EXPECT_EQ(LegendThousands(999, 0), "999");
}

TEST(PaneIndicators, ValueRanges) {
  TestView view(DemoChart());
  view.First = 4000;
  view.Last = 4100;
  TestPane pane;
  float max, min, hi, lo;
  // ADX: widened to keep the reference line inside.
  auto adx = Make(R"(<adx length="14" reference="90"/>)", view, &pane);
  // The plain range of the series over the same bars, against which the widened range is compared.
  ASSERT_TRUE(SeriesRange(adx->Series1.get(), 4000, 4100, hi, lo));
  adx->GetValueRange(4000, 4100, max, min);
  EXPECT_EQ(min, lo);
  // The reference of 90 lies above the series and is kept inside by one, which gives 91. The lower
  // end needs no widening and stays at the series' own minimum.
  EXPECT_EQ(max, 91.0f);
  // RSI: each drawn series one beyond its range, then both bands inside by one.
  auto rsi = Make(R"(<rsi length="13" emaLength="5" upperBand="95" lowerBand="45" drawRSI="1"/>)",
                  view, &pane);
  ASSERT_TRUE(SeriesRange(rsi->Series1.get(), 4000, 4100, hi, lo));
  // These two make sure the numbers below test what they are meant to. With hi under 94 the series
  // alone cannot reach 96, so the upper band must set the maximum; with lo under 44 the series,
  // not the lower band less one, sets the minimum.
  ASSERT_LT(hi, 94);
  ASSERT_LT(lo, 44);
  rsi->GetValueRange(4000, 4100, max, min);
  EXPECT_EQ(max, 96.0f);
  EXPECT_EQ(min, lo - 1);
  // HVR: the ratio level is always inside.
  auto hvr = Make(R"(<hvr short1="6" long="100" ratio="400" drawShort1="1"/>)", view, &pane);
  hvr->GetValueRange(4000, 4100, max, min);
  // The ratio level becomes the edge itself, without the extra one that ADX and RSI add.
  EXPECT_EQ(max, 400.0f);
  // The oscillators of fixed scale.
  auto stoch = Make(R"(<stoch length="13" k="3" d="3"/>)", view, &pane);
  stoch->GetValueRange(4000, 4100, max, min);
  EXPECT_EQ(std::make_pair(max, min), std::make_pair(100.0f, 0.0f));
  auto vxf = Make(R"(<vxf length="21" min="2" scaler="0.2"/>)", view, &pane);
  vxf->GetValueRange(4000, 4100, max, min);
  EXPECT_EQ(std::make_pair(max, min), std::make_pair(1.0f, -1.0f));
  // ROC ranges over the series it shows.
  auto roc = Make(R"(<roc length="5" drawPriceRatio="1"/>)", view, &pane);
  roc->GetValueRange(4000, 4100, max, min);
  // The limit tells the two series apart: a price ratio in percent stays near 100 over five daily
  // bars, while momentum is a difference of closes.
  EXPECT_GT(min, 80.0f);
}

TEST(PaneIndicators, DrawingLevelsHistogramsAndLines) {
  TestView view(DemoChart());
  view.First = 1000;
  view.Last = 1100;
  TestPane pane;
  TRecordingCanvas canvas(400, 100);
  auto macd =
      Make(R"(<macd fast="5" slow="34" signal="5" priceType="1" maType="1"/>)", view, &pane);
  macd->Draw(canvas);
  // The zero level across the visible bars, then one stroke per bar from 0, blue up, fuchsia down.
  const auto& s = pane.Drawn.Segments;
  // The pane records segments in bars and values, not in pixels, so X1 can be compared with a bar
  // number directly.
  ASSERT_EQ(s.size(), 1u + 101u);
  EXPECT_EQ(s[0].Pen.Color, vx::clSilver);
  EXPECT_EQ(std::make_tuple(s[0].X1, s[0].Y1, s[0].X2, s[0].Y2),
            std::make_tuple(1000.0, 0.0, 1100.0, 0.0));
  for (int i = 1; i <= 101; ++i) {
    // Segment 0 is the zero level, so stroke i belongs to bar 999 + i.
    const int bar = 999 + i;
    const float v = macd->Series1->GetValue(bar);
    EXPECT_EQ(s[i].X1, bar);
    EXPECT_EQ(s[i].Y1, 0);
    EXPECT_FLOAT_EQ(float(s[i].Y2), v);
    EXPECT_EQ(s[i].Pen.Color, v >= 0 ? vx::clBlue : vx::clFuchsia);
  }
  // MAOSC colours each stroke by its change from the bar before (0 before the first bar).
  pane.Drawn.Segments.clear();
  // The view starts at bar 30, before the oscillator's first valid bar, to show that nothing is
  // drawn for bars 30 to 38.
  view.First = 30;
  view.Last = 60;
  auto maosc =
      Make(R"(<maosc fast="5" slow="34" signal="5" priceType="0" maType="0" drawSignal="1"/>)",
           view, &pane);
  maosc->Draw(canvas);
  std::vector<Segment> strokes;
  // Strokes are upright, with both ends at the same bar. This drops the level across the chart,
  // and the colour test keeps the signal line out.
  for (const Segment& seg : pane.Drawn.Segments)
    if (seg.X1 == seg.X2 && seg.Pen.Color != vx::clMaroon) strokes.push_back(seg);
  ASSERT_EQ(strokes.size(), 22u);  // bars 39..60
  for (const Segment& seg : strokes) {
    const int bar = int(seg.X1);
    const float before = bar == 39 ? 0 : maosc->Series1->GetValue(bar - 1);
    EXPECT_EQ(seg.Pen.Color, maosc->Series1->GetValue(bar) >= before ? vx::clGreen : vx::clRed);
  }
  // The signal line starts at its first valid bar and is one segment per bar after it.
  const auto signal = pane.Drawn.InColor(vx::clMaroon);
  // Bars 44 to 60 are 17 points, joined by 16 segments.
  ASSERT_EQ(signal.size(), 60u - 44u);
  EXPECT_EQ(signal[0].X1, 44);
  // DI: +DI solid blue, -DI dotted green.
  pane.Drawn.Segments.clear();
  auto di = Make(R"(<di length="14"/>)", view, &pane);
  di->Draw(canvas);
  ASSERT_FALSE(pane.Drawn.InColor(vx::clGreen).empty());
  EXPECT_EQ(pane.Drawn.InColor(vx::clGreen)[0].Pen.Style, vx::TPenStyle::Dot);
  EXPECT_EQ(pane.Drawn.InColor(vx::clBlue)[0].Pen.Style, vx::TPenStyle::Solid);
  // The second VX Oscillator's lines are two pixels wide.
  pane.Drawn.Segments.clear();
  auto osc = Make(R"(<vxOscillator rsiLength="5" stochLength="3" ma1Length="3" ma2Length="3"
      drawStochRSI="1" rsiLength2="5" stochLength2="3" ma1Length2="3" ma2Length2="3"
      drawStochRSI2="1"/>)",
                  view, &pane);
  osc->Draw(canvas);
  EXPECT_EQ(pane.Drawn.InColor(vx::clBlue)[0].Pen.Width, 1);
  EXPECT_EQ(pane.Drawn.InColor(vx::clLime)[0].Pen.Width, 2);
  // The two oscillators draw with different pen widths, so a pen left changed would show up in
  // whatever is drawn next.
  EXPECT_EQ(canvas.Pen, vx::TPen{});  // the pen is given back
}

TEST(PaneIndicators, CaptionBoxAndWhatTheAnalysisAsksOfItsPane) {
  TestView view(DemoChart());
  TestPane pane;
  pane.Left = 40;
  pane.Top = 300;
  pane.Number = 2;
  auto adx = Make(R"(<adx length="14" reference="30"/>)", view, &pane);
  TRecordingCanvas canvas(400, 600, 6, 12);
  // An unusual colour put on the brush beforehand, so that the check at the end can tell a
  // restored brush from one left white.
  canvas.Brush.Color = vx::clRed;
  adx->DrawCaption(canvas, "ADX 14,30");
  const auto fill = canvas.Of(TRecordingCanvas::Op::Fill);
  ASSERT_EQ(fill.size(), 1u);
  // The box at the plot's top left corner (a printed pane's place on the page, not the page's
  // corner), the text one "W" in.
  EXPECT_EQ(std::make_tuple(fill[0].X1, fill[0].Y1, fill[0].X2, fill[0].Y2),
            std::make_tuple(42, 301, 40 + 9 * 6 + 2, 313));
  EXPECT_EQ(fill[0].Brush.Color, vx::clWhite);
  const auto text = canvas.Of(TRecordingCanvas::Op::Text);
  EXPECT_EQ(std::make_pair(text[0].X1, text[0].Y1), std::make_pair(46, 301));
  EXPECT_EQ(canvas.Brush.Color, vx::clRed);  // given back
  EXPECT_EQ(pane.Captions, std::vector<std::string>{"ADX 14,30"});
  // The analysis takes its rectangle from the pane, here 400 wide and 100 high, so moving the pane
  // moves everything placed by these four.
  EXPECT_EQ(std::make_tuple(adx->GetLeft(), adx->GetTop(), adx->GetRight(), adx->GetBottom()),
            std::make_tuple(40, 300, 440, 400));
  adx->PropertiesClick();
  // The pane is told the element's name, which is also the key that finds the dialog's spec.
  EXPECT_EQ(pane.PropertiesShown, std::vector<std::string>{"adx"});
  EXPECT_EQ(adx->PropertiesCaption, "ADX Properties...");
  EXPECT_EQ(adx->DetailsCaption, "");
}

TEST(PaneIndicators, SwitchedOffLinesComputeAndDrawNothing) {
  TestView view(DemoChart());
  TestPane pane;
  TRecordingCanvas canvas(400, 100);
  for (const char* xml : {R"(<rsi length="13" emaLength="5" upperBand="80" lowerBand="20"/>)",
                          R"(<hvr short1="6" short2="10" long="100" ratio="50"/>)"}) {
    auto a = Make(xml, view, &pane);
    // Having no line switched on is not an error: Ok stays true although no series exists, so Draw
    // cannot take Ok as proof that there is one.
    EXPECT_TRUE(a->Ok);
    EXPECT_FALSE(a->Series1);
    a->Draw(canvas);
  }
  EXPECT_TRUE(pane.Drawn.Segments.empty());
  EXPECT_TRUE(pane.Captions.empty());
  // MAOSC without "drawSignal" draws no signal.
  auto maosc = Make(R"(<maosc fast="5" slow="34" signal="5"/>)", view, &pane);
  maosc->Draw(canvas);
  EXPECT_TRUE(pane.Drawn.InColor(vx::clMaroon).empty());
}

TEST(PaneIndicators, PointsWithoutANumberAreSkipped) {
  auto chart = WaveChart(10);
  TestView view(*chart);
  view.First = 1;
  view.Last = 10;
  TestPane pane;
  // The ADX serves only to reach the drawing methods; the series below is filled by hand and has
  // nothing to do with it.
  auto a = Make(R"(<adx length="2" reference="30"/>)", view, &pane);
  TPriceArray series(10);
  for (int i = 1; i <= 10; ++i) series.SetValue(i, float(i));
  // One gap at the very start and one inside, a NaN and an infinity, since a line has to treat the
  // two places differently and both kinds of value must be caught.
  series.SetValue(1, NAN);
  series.SetValue(5, INFINITY);
  TRecordingCanvas canvas(400, 100);
  pane.Drawn.Segments.clear();
  a->DrawIndicatorLine(canvas, series, 0, vx::clRed, vx::TPenStyle::Solid, 1);
  // The line starts at bar 2 and goes from bar 4 straight on to bar 6.
  ASSERT_EQ(pane.Drawn.Segments.size(), 7u);
  EXPECT_EQ(pane.Drawn.Segments[0].X1, 2);
  EXPECT_EQ(std::make_pair(pane.Drawn.Segments[2].X1, pane.Drawn.Segments[2].X2),
            std::make_pair(4.0, 6.0));
  pane.Drawn.Segments.clear();
  a->DrawIndicatorHistogram(canvas, series, 1, vx::clBlue, vx::clRed, true, vx::TPenStyle::Solid,
                            1);
  EXPECT_EQ(pane.Drawn.Segments.size(), 8u);  // no stroke at bars 1 and 5
}

}  // namespace vx
