// The five price-pane overlays: values on the demo chart against the definitions, which sets are
// computed when one fails, legends, the offset of the lines, and their elements.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/indicators/IndicatorCatalog.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "analysis/indicators/PriceOverlays.h"
#include "platform/canvas/RecordingCanvas.h"
#include "analysis/tests/Reference.h"
#include "analysis/tests/TestViews.h"

namespace vx {

using namespace indtest;
using vx::TRecordingCanvas;

namespace {

// Bars are numbered from 1, so N serves both as the last bar of the demo chart and as the count of
// entries expected in a reference series: bar N is index N - 1. The fixed bars used below, such as
// 5000, rely on it too.
constexpr int N = 5105;

// Builds an overlay from the root element, whose name selects the kind. The document is local and
// dies on return, so an overlay must take what it needs from the element while it is being
// created. An unknown name gives a null pointer, which the last test relies on.
std::unique_ptr<TTiMainWindowAnalysis> Make(const std::string& xml, IAnalysisView& view) {
  pugi::xml_document doc;
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so cannot be
  // used in a function that returns one. The failing text is printed with the message.
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  const pugi::xml_node e = doc.first_child();
  return CreateOverlayFromXml(e.name(), view, e);
}

// Casting to a reference makes a wrong kind throw std::bad_cast instead of yielding a null
// pointer. The result refers into the object held by the unique_ptr, so that pointer must outlive
// it and must not be null.
template <class T>
T& As(const std::unique_ptr<TTiMainWindowAnalysis>& a) {
  return dynamic_cast<T&>(*a);
}

// Raw format with no indent puts the element on one line without added white space, so that two
// written forms can be compared as plain strings.
std::string Written(const TVxAnalysis& a) {
  pugi::xml_document doc;
  a.WriteXmlElement(doc);
  std::ostringstream out;
  doc.first_child().print(out, "", pugi::format_raw);
  return out.str();
}

// Compares a computed array with its reference at three bars and checks where the valid range
// begins. The ASSERT on a null array ends this helper alone; the calling test goes on to its next
// expectation.
void ExpectMatches(const TPriceArray* got, const ref::Series& want, int firstValid,
                   const std::string& what) {
  ASSERT_NE(got, nullptr) << what;
  EXPECT_EQ(got->FirstValid, firstValid) << what;
  // First valid bar, middle and last. With firstValid 34 these are bars 34, (34 + 5105) / 2 = 2569
  // and 5105. An error in the warm-up shows at the first, accumulated drift at the last.
  for (int bar : {firstValid, (firstValid + N) / 2, N}) {
    const double w = want[bar - 1];
    // The tolerance has a fixed and a relative part, since GetValue works in single precision and
    // the reference in double: for an expected 1000 it is 0.01 + 0.1 = 0.11. A NaN reference fails
    // the check, so a firstValid before the reference starts is caught.
    EXPECT_NEAR(got->GetValue(bar), w, 0.01 + 1e-4 * std::fabs(w)) << what << " at bar " << bar;
  }
}

// Multiplies a copy, leaving x usable for the other band; entries without a value stay NaN.
ref::Series Scaled(const ref::Series& x, double f) {
  ref::Series out(x);
  for (double& v : out) v *= f;
  return out;
}

// Computes a + f * b entry by entry, so a negative f gives the lower band from the same average
// and range. The series b must be at least as long as a.
ref::Series Plus(const ref::Series& a, const ref::Series& b, double f) {
  ref::Series out(a);
  for (size_t i = 0; i < a.size(); ++i) out[i] = a[i] + f * b[i];
  return out;
}

}  // namespace

TEST(PriceOverlays, ValuesMatchTheDefinitionsOnTheDemoChart) {
  using namespace ref;
  const Columns d = ColumnsOf(DemoChart());
  // References into d, which therefore has to live as long as the expectations that use them.
  const Series &h = d.High, &l = d.Low, &c = d.Close;
  TestView view(DemoChart());

  // Four lines that differ in price and kind of average. Price type 3 is the close, 1 the high, 7
  // the mean of high, low and close, and 6 the midpoint of high and low; maType2 of 1 makes the
  // second line exponential.
  auto ma =
      Make(R"(<ma drawLine1="1" length1="34" offset1="0" priceType1="3" drawLine2="1" length2="21"
      offset2="0" priceType2="1" maType2="1" drawLine3="1" length3="13" offset3="0" priceType3="7"
      drawLine4="1" length4="5" offset4="0" priceType4="6"/>)",
           view);
  ASSERT_TRUE(ma->Ok);
  auto& lines = As<TTiMovingAverageLineAnalysis>(ma);
  ExpectMatches(lines.Series[0].Average.get(), Sma(c, 34), 34, "MA 34 of the close");
  // The reference exponential average has values from bar 1, yet the library is expected to report
  // the line as valid from bar 21, its length.
  ExpectMatches(lines.Series[1].Average.get(), Ema(h, 21), 21, "exponential MA 21 of the high");
  ExpectMatches(lines.Series[2].Average.get(), Sma(Price(h, l, c, 7), 13), 13, "MA 13 typical");
  ExpectMatches(lines.Series[3].Average.get(), Sma(Price(h, l, c, 6), 5), 5, "MA 5 midpoint");

  auto trma = Make(R"(<trma drawBand1="1" atr1="20" length1="20" upperFacter1="2.5"
      lowerFacter1="2.5" maType1="1" drawMiddle2="1" atr2="10" length2="20" upperFacter2="1.5"
      lowerFacter2="1"/>)",
                   view);
  ASSERT_TRUE(trma->Ok);
  auto& keltner = As<TTiTrueRangeMovingAverageAnalysis>(trma);
  const Series tr = TrueRange(h, l, c);
  // maType1 of 1 applies to the average and to the true range alike, so both references are
  // exponential.
  const Series avg1 = Ema(c, 20), atr1 = Ema(tr, 20);
  ExpectMatches(keltner.Series[0].Average.get(), avg1, 20, "Keltner 1 average");
  ExpectMatches(keltner.Series[0].Upper.get(), Plus(avg1, atr1, 2.5), 20, "Keltner 1 upper");
  ExpectMatches(keltner.Series[0].Lower.get(), Plus(avg1, atr1, -2.5), 20, "Keltner 1 lower");
  // Set 2 leaves out maType2 and gets simple averages. The range needs 10 bars and the average 20,
  // and the bands become valid at the later of the two, bar 20.
  const Series avg2 = Sma(c, 20), atr2 = Sma(tr, 10);
  ExpectMatches(keltner.Series[1].Upper.get(), Plus(avg2, atr2, 1.5), 20, "Keltner 2 upper");
  ExpectMatches(keltner.Series[1].Lower.get(), Plus(avg2, atr2, -1), 20, "Keltner 2 lower");

  auto vma = Make(R"(<vma drawBand1="1" length1="13" scaler1="0.2" upperFacter1="1"
      lowerFacter1="2"/>)",
                  view);
  ASSERT_TRUE(vma->Ok);
  auto& vexic = As<TTiVexicMovingAverageAnalysis>(vma);
  // At bar 13, index 12, the reference has not yet left its seed, so the first comparison expects
  // the first close. The band factors are percentages: 1 above gives 1.01 and 2 below gives 0.98.
  const Series adaptive = Adaptive(c, 13, 0.2);
  ExpectMatches(vexic.Series[0].Average.get(), adaptive, 13, "Vexic average");
  ExpectMatches(vexic.Series[0].Upper.get(), Scaled(adaptive, 1.01), 13, "Vexic upper");
  ExpectMatches(vexic.Series[0].Lower.get(), Scaled(adaptive, 0.98), 13, "Vexic lower");
  EXPECT_NE(vexic.Series[1].Average, nullptr);  // the second set is computed though not drawn

  auto pct = Make(R"(<maPercent drawBand1="1" length1="21" upperFacter1="1" lowerFacter1="1"
      priceType1="3" maType1="0"/>)",
                  view);
  ASSERT_TRUE(pct->Ok);
  auto& percent = As<TTiMovingAveragePercentAnalysis>(pct);
  ExpectMatches(percent.Series[0].Upper.get(), Scaled(Sma(c, 21), 1.01), 21, "MA 1% upper");
  ExpectMatches(percent.Series[0].Lower.get(), Scaled(Sma(c, 21), 0.99), 21, "MA 1% lower");
  // The second set's defaults: the open over one bar.
  ExpectMatches(percent.Series[1].Average.get(), d.Open, 1, "second set");

  auto boll = Make(R"(<bollinger drawBand1="1" length1="21" std1="2" drawMiddle5="1"
      length5="34" std5="1.5" priceType5="1" maType5="1" drawBand8="1"/>)",
                   view);
  ASSERT_TRUE(boll->Ok);
  auto& bands = As<TTiBollingerAnalysis>(boll);
  // For this element price type 1 selects the typical price, passed as true here, whereas 1 means
  // the high for the moving average lines. Set 5 also takes an exponential middle, the final
  // argument.
  const Bands b1 = Bollinger(h, l, c, 21, 2, false, 0), b5 = Bollinger(h, l, c, 34, 1.5, true, 1);
  ExpectMatches(bands.Series[0].Upper.get(), b1.Upper, 21, "Bollinger 1 upper");
  ExpectMatches(bands.Series[0].Average.get(), b1.Middle, 21, "Bollinger 1 middle");
  ExpectMatches(bands.Series[0].Lower.get(), b1.Lower, 21, "Bollinger 1 lower");
  ExpectMatches(bands.Series[4].Upper.get(), b5.Upper, 34, "Bollinger 5 upper");
  ExpectMatches(bands.Series[4].Average.get(), b5.Middle, 34, "Bollinger 5 middle");
  // Sets alike (the defaults of sets 2-4 and 6-8) share one computation; the shown set 8 keeps
  // it, the hidden sets let go of it.
  const Bands b8 = Bollinger(h, l, c, 3, 2, false, 0);
  ExpectMatches(bands.Series[7].Upper.get(), b8.Upper, 3, "Bollinger 8 upper");
  ExpectMatches(bands.Series[7].Lower.get(), b8.Lower, 3, "Bollinger 8 lower");
  // Indices 1 to 3 and 5 to 6 are the hidden sets 2 to 4, 6 and 7. Index 4 is left out because set
  // 5 shows its middle line.
  for (int i : {1, 2, 3, 5, 6}) EXPECT_EQ(bands.Series[i].Upper, nullptr) << i;
  // A count of 1 shows that no hidden set with equal settings still holds a share of these values.
  EXPECT_EQ(bands.Series[7].Upper.use_count(), 1);
}

TEST(PriceOverlays, WhichSetsAreComputedWhenOneFails) {
  auto chart = WaveChart(100);
  TestView view(*chart);
  // Collects the message texts reported while the overlays below are created, so it has to exist
  // before the first of them.
  RecordingSink sink;
  // Lines: every drawn line is computed; the answer is the last one's.
  auto ma = Make(R"(<ma drawLine1="1" length1="0" drawLine2="1" length2="-4" drawLine3="1"
      length3="5"/>)",
                 view);
  auto& lines = As<TTiMovingAverageLineAnalysis>(ma);
  EXPECT_TRUE(ma->Ok);
  EXPECT_EQ(lines.Series[0].Average, nullptr);
  EXPECT_NE(lines.Series[2].Average, nullptr);
  EXPECT_EQ(lines.Series[3].Average, nullptr);  // not drawn, not computed
  // One message for the one kind of failure of this calculation.
  EXPECT_EQ(sink.Texts, std::vector<std::string>{"Invalid Param called from Indicator A"});
  auto lastFails = Make(R"(<ma drawLine1="1" length1="5" drawLine4="1" length4="0"/>)", view);
  EXPECT_FALSE(lastFails->Ok);
  TRecordingCanvas canvas(400, 300);
  lastFails->Draw(canvas);
  EXPECT_TRUE(view.Drawn.Segments.empty());
  // Keltner: both sets are computed even after a failure.
  auto trma = Make(R"(<trma drawBand1="1" atr1="0" drawBand2="1" atr2="5" length2="5"/>)", view);
  EXPECT_TRUE(trma->Ok);
  EXPECT_EQ(As<TTiTrueRangeMovingAverageAnalysis>(trma).Series[0].Average, nullptr);
  EXPECT_NE(As<TTiTrueRangeMovingAverageAnalysis>(trma).Series[1].Upper, nullptr);
  // The band kinds stop at the first failure.
  auto boll = Make(R"(<bollinger drawBand1="1" length1="5" length3="0"/>)", view);
  // Set 3 is hidden, yet its length of 0 still fails the overlay. In the loop below, index 1 is
  // empty because set 2 is hidden, index 2 because it failed, and the rest because they come after
  // the failure.
  EXPECT_FALSE(boll->Ok);
  auto& bands = As<TTiBollingerAnalysis>(boll);
  EXPECT_NE(bands.Series[0].Upper, nullptr);  // shown, computed before the failure
  for (int i = 1; i < 8; ++i) EXPECT_EQ(bands.Series[i].Upper, nullptr) << i;
  auto vma = Make(R"(<vma drawBand1="1" length1="0" drawBand2="1" length2="5"/>)", view);
  EXPECT_FALSE(vma->Ok);
  // Set 2 is drawn and has a valid length, but it comes after the failed set 1 and is left without
  // values.
  EXPECT_EQ(As<TTiVexicMovingAverageAnalysis>(vma).Series[1].Average, nullptr);
  auto pct = Make(R"(<maPercent drawBand1="1" length1="0" drawBand2="1" length2="5"/>)", view);
  EXPECT_FALSE(pct->Ok);
  EXPECT_EQ(As<TTiMovingAveragePercentAnalysis>(pct).Series[1].Average, nullptr);
}

TEST(PriceOverlays, MovingAverageOffsetShiftsTheLineAndItsLegend) {
  TestView view(DemoChart());
  view.First = 5000;
  view.Last = N;
  auto ma = Make(R"(<ma drawLine1="1" length1="13" offset1="5" drawLine2="1" length2="8"
      offset2="-5" color2="8421376" style2="2"/>)",
                 view);
  auto& lines = As<TTiMovingAverageLineAnalysis>(ma);
  TRecordingCanvas canvas(400, 300);
  ma->Draw(canvas);
  // Drawn five bars to the right, in the default colour (fuchsia), solid.
  const auto first = view.Drawn.InColor(vx::clFuchsia);
  // Bars 5000 to 5105 are 106 points, joined by 105 segments. ASSERT guards the indexing that
  // follows.
  ASSERT_EQ(first.size(), size_t(N - 5000));
  EXPECT_EQ(first[0].X1, 5005.0);
  // The offset moves the x position and not the value: the point at 5005 carries the average of
  // bar 5000.
  EXPECT_FLOAT_EQ(float(first[0].Y1), lines.Series[0].Average->GetValue(5000));
  EXPECT_EQ(first[0].Pen.Style, vx::TPenStyle::Solid);
  // The second line five bars to the left, teal and dotted.
  const auto second = view.Drawn.InColor(vx::clTeal);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0].X1, 4995.0);
  EXPECT_EQ(second[0].Pen.Style, vx::TPenStyle::Dot);
  // The legend at a bar shows the average of five bars before; reaching past the series: blanks.
  TLegend legend;
  ma->Legend(N, legend);
  EXPECT_FALSE(legend.ResetY);
  ASSERT_EQ(legend.Lines.size(), 2u);
  EXPECT_EQ(legend.Lines[0].Name, "MA1");
  EXPECT_EQ(legend.Lines[0].NameColor, vx::clFuchsia);
  EXPECT_EQ(legend.Lines[0].Value,
            DemoChart().FormatPrice(false, false, lines.Series[0].Average->GetValue(N - 5)));
  EXPECT_EQ(legend.Lines[1].Value, "    ");  // bar N + 5 does not exist
  legend = {};
  // With an offset of -5 the legend reads five bars ahead, so N - 5 is the last bar for which the
  // second line still has a value.
  ma->Legend(N - 5, legend);
  EXPECT_EQ(legend.Lines[1].Value,
            DemoChart().FormatPrice(false, false, lines.Series[1].Average->GetValue(N)));
  legend = {};
  ma->Legend(17, legend);  // 17 - 5 = 12 is before the first valid bar 13
  EXPECT_EQ(legend.Lines[0].Value, "    ");
  // In calendar days the shift is five days.
  view.Calendar = true;
  // Emptied so that index 0 below belongs to the calendar drawing and not to the earlier one.
  view.Drawn.Segments.clear();
  ma->Draw(canvas);
  // The five days are added to the date of bar 5000; the date of bar 5005 could differ because of
  // days without a bar.
  EXPECT_EQ(view.Drawn.InColor(vx::clFuchsia)[0].X1, DemoChart().GetBar(5000).Date + 5);
}

TEST(PriceOverlays, BandLegends) {
  TestView view(DemoChart());
  auto text = [&](float v) { return DemoChart().FormatPrice(false, false, v); };
  auto trma = Make(R"(<trma drawBand1="1" atr1="20" length1="20" upperFacter1="2.5"
      lowerFacter1="2.5" middleColor1="255"/>)",
                   view);
  auto& k = As<TTiTrueRangeMovingAverageAnalysis>(trma);
  TLegend legend;
  trma->Legend(N, legend);
  ASSERT_EQ(legend.Lines.size(), 1u);  // only the drawn set
  // The Keltner legend lists upper, average and lower separated by spaces, including the average
  // although drawMiddle1 is not set. Its name takes the middle colour, 255.
  EXPECT_EQ(legend.Lines[0], (TLegendLine{"Keltner",
                                          text(k.Series[0].Upper->GetValue(N)) + " " +
                                              text(k.Series[0].Average->GetValue(N)) + " " +
                                              text(k.Series[0].Lower->GetValue(N)),
                                          255}));
  legend = {};
  // Bar 19 is one before the first valid bar 20, so the whole value is blank, 13 spaces wide here
  // against 4 for a moving average line.
  trma->Legend(19, legend);
  EXPECT_EQ(legend.Lines[0].Value, std::string(13, ' '));

  auto vma = Make(R"(<vma drawBand1="1" length1="13" scaler1="0.2" bandColor1="16711680"
      drawMiddle2="1" drawBand2="1" length2="8" scaler2="0.3"/>)",
                  view);
  auto& v = As<TTiVexicMovingAverageAnalysis>(vma);
  legend = {};
  vma->Legend(N, legend);
  ASSERT_EQ(legend.Lines.size(), 2u);
  // Unlike Keltner, this legend follows what is drawn: set 1 shows its band and gets upper and
  // lower, in the band colour. Set 2 also shows its middle line, and its average comes first.
  EXPECT_EQ(legend.Lines[0], (TLegendLine{"VxMA",
                                          text(v.Series[0].Upper->GetValue(N)) + "," +
                                              text(v.Series[0].Lower->GetValue(N)),
                                          vx::clBlue}));
  EXPECT_EQ(legend.Lines[1].Value, text(v.Series[1].Average->GetValue(N)) + "," +
                                       text(v.Series[1].Upper->GetValue(N)) + "," +
                                       text(v.Series[1].Lower->GetValue(N)));

  auto pct = Make(R"(<maPercent drawMiddle1="1" length1="21" drawBand2="1" drawMiddle2="1"
      length2="13"/>)",
                  view);
  auto& p = As<TTiMovingAveragePercentAnalysis>(pct);
  legend = {};
  pct->Legend(N, legend);
  ASSERT_EQ(legend.Lines.size(), 2u);
  EXPECT_EQ(legend.Lines[0].Name, "MApct");
  EXPECT_EQ(legend.Lines[0].Value, text(p.Series[0].Average->GetValue(N)));
  // Here the average stands between the upper and lower values, a different order from the Vexic
  // legend above.
  EXPECT_EQ(legend.Lines[1].Value, text(p.Series[1].Upper->GetValue(N)) + "," +
                                       text(p.Series[1].Average->GetValue(N)) + "," +
                                       text(p.Series[1].Lower->GetValue(N)));

  auto boll = Make(R"(<bollinger drawBand1="1" length1="21"/>)", view);
  legend = {};
  boll->Legend(N, legend);
  ASSERT_EQ(legend.Lines.size(), 1u);
  EXPECT_EQ(legend.Lines[0].Name, "Boll");

  // Overlay legends continue below what was drawn before them.
  TRecordingCanvas canvas(400, 300, 6, 12);
  int y = 50;
  // DrawLegend takes y by reference and moves it past what it wrote: one line of height 12 takes
  // it from 50 to 62, where the next overlay would start.
  boll->DrawLegend(N, canvas, y);
  EXPECT_EQ(canvas.Of(TRecordingCanvas::Op::Text)[0].Y1, 50);
  EXPECT_EQ(canvas.Of(TRecordingCanvas::Op::Text)[0].X1, 2);
  EXPECT_EQ(y, 62);
  // ... from the left edge of the price pane's plot (its place on a printed page).
  view.Left = 300;
  TRecordingCanvas page(6000, 6000, 6, 12);
  boll->DrawLegend(N, page, y);
  EXPECT_EQ(page.Of(TRecordingCanvas::Op::Text)[0].X1, 302);
  // The fill begins at the same x as the text, so both must move with the left edge: 300 + 2 =
  // 302.
  EXPECT_EQ(page.Of(TRecordingCanvas::Op::Fill)[0].X1, 302);
}

TEST(PriceOverlays, DrawsMiddleLinesAndBandsInTheirColoursAndStyles) {
  TestView view(DemoChart());
  view.First = 5000;
  view.Last = 5100;
  // 255 is red and 16711680 blue, as red sits in the low byte; style 0 is solid and 2 dotted.
  // Different colours let the test tell the band from the middle line.
  auto boll = Make(R"(<bollinger drawBand1="1" drawMiddle1="1" length1="21"
      bandColor1="255" bandStyle1="0" middleColor1="16711680" middleStyle1="2"/>)",
                   view);
  TRecordingCanvas canvas(400, 300);
  boll->Draw(canvas);
  const auto middle = view.Drawn.InColor(vx::clBlue);
  const auto band = view.Drawn.InColor(vx::clRed);
  EXPECT_EQ(middle.size(), 100u);
  // Bars 5000 to 5100 give 100 segments per line, and a band is two lines. With the middle line
  // that makes the 300 counted at the end.
  EXPECT_EQ(band.size(), 200u);
  EXPECT_EQ(middle[0].Pen.Style, vx::TPenStyle::Dot);
  EXPECT_EQ(band[0].Pen.Style, vx::TPenStyle::Solid);
  EXPECT_EQ(band[0].Pen.Width, 1);
  // The other seven sets are computed but hidden.
  EXPECT_EQ(view.Drawn.Segments.size(), 300u);
}

TEST(PriceOverlays, MissingAttributesReadTheirDefaults) {
  auto chart = WaveChart(40);
  TestView view(*chart);
  auto boll = Make("<bollinger/>", view);
  EXPECT_FALSE(boll->IsShowing());
  auto& bands = As<TTiBollingerAnalysis>(boll);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(bands.Settings[i].Length, 3);
    EXPECT_EQ(bands.Settings[i].Std, 2.0f);
    EXPECT_EQ(bands.Series[i].Upper, nullptr);  // hidden: computed for the answer, not kept
  }
  EXPECT_TRUE(boll->Ok);
  // Compares the full text, so attribute names, their order and the number format are fixed along
  // with the defaults. A change to any of them changes what is stored.
  EXPECT_EQ(
      Written(*Make("<trma/>", view)),
      R"(<trma length1="1" drawBand1="0" drawMiddle1="0" atr1="1" lowerFacter1="1" upperFacter1="1" maType1="0" bandColor1="8421376" bandStyle1="1" middleColor1="8421376" middleStyle1="1" length2="1" drawBand2="0" drawMiddle2="0" atr2="1" lowerFacter2="1" upperFacter2="1" maType2="0" bandColor2="8421376" bandStyle2="1" middleColor2="8421376" middleStyle2="1"/>)");
  auto ma = Make("<ma/>", view);
  EXPECT_FALSE(ma->IsShowing());
  EXPECT_EQ(As<TTiMovingAverageLineAnalysis>(ma).Settings[3].Color, 16711935);
  EXPECT_EQ(ma->PropertiesCaption, "");
  EXPECT_EQ(ma->DetailsCaption, "");
  // Written sets read back the same, and the element names the kind.
  for (const char* xml :
       {R"(<ma drawLine2="1" length2="21" offset2="-3" priceType2="7" color2="255" style2="2"/>)",
        R"(<vma drawMiddle1="1" length1="13" scaler1="0.2" lowerFacter2="2.5"/>)",
        R"(<maPercent drawBand2="1" offset2="4" upperFacter2="1.25"/>)",
        R"(<bollinger drawBand8="1" length8="34" std8="2.5" bandColor8="710394"/>)"}) {
    auto a = Make(xml, view);
    EXPECT_TRUE(a->IsShowing()) << xml;
    // The first writing fills in the attributes left out of the short input, so it cannot equal
    // that input. Reading it back and writing again must then change nothing.
    const std::string once = Written(*a);
    EXPECT_EQ(Written(*Make(once, view)), once);
  }
  EXPECT_EQ(Make("<histogram/>", view), nullptr);
}

}  // namespace vx
