#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/swings/tests/ListedSwings.h"
#include "platform/canvas/GdiCanvas.h"
#include "platform/testsupport/CommaLocale.h"
#include "studies/swinganalysis/PRZReport.h"
#include "studies/swinganalysis/TRZReport.h"
#include "studies/swinganalysis/tests/ZoneFixtures.h"

namespace vx {

namespace {

using swingtest::PricedPivot;
using swingtest::StandInPivots;
using swingtest::TListedSwings;

// A time stat of Count calendar days, starting on day Start.
std::unique_ptr<TTRZSwingStat> Days(IAnalysisView& view, int count, double start) {
  auto s = std::make_unique<TTRZSwingStat>(view, start, 1);
  s->StartDate = start;
  s->EndDate = start + count;
  return s;
}

QImage WhiteImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(3780);  // 96 pixels per inch
  image.setDotsPerMeterY(3780);
  return image;
}

// The colour is at (x, y) or a pixel next to it (wide pens may fall either side).
bool ColourNear(const QImage& image, int x, int y, TColor colour) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == RgbOfColor(colour))
        return true;
  return false;
}

struct ZoneStandIn : ::testing::Test {
  std::unique_ptr<TChart> chart = swingtest::StandInChart();
  TListedSwings swings{chart.get(), swingtest::Listed(StandInPivots())};
  zonetest::ChartView view{chart.get()};
  double Date(int bar) const { return chart->GetBar(bar).Date; }
  const PricedPivot& P(int index) const { return StandInPivots()[std::size_t(index - 1)]; }
};

}  // namespace

TEST(RZStatList, ZonesDiscardTheirShareAtBothEnds) {
  zonetest::ChartView view(nullptr);
  view.calendarDays = true;
  struct Case {
    const char* name;
    int count, percent;
    int lower, upper, median, inside;
  } const cases[] = {
      {"ten at 10 %", 10, 10, 1, 8, 4, 8},   {"ten at 20 %", 10, 20, 2, 7, 4, 6},
      {"ten at 30 %", 10, 30, 3, 6, 4, 4},   {"three at 49 %", 3, 49, 1, 1, 1, 1},
      {"ten at 0 %", 10, 0, 0, 9, 4, 10},    {"one at 10 %", 1, 10, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRZStatList list(c.percent);
    // Counts 1..Count added out of order: the zone is taken in the sorted order.
    for (int i = 0; i < c.count; ++i) list.Add(Days(view, (i * 7) % c.count + 1, 38000 + i));
    list.SortBySortKey();
    list.ComputeZone();
    EXPECT_EQ(list.IndexOf(list.Lower), c.lower);
    EXPECT_EQ(list.IndexOf(list.Upper), c.upper);
    EXPECT_EQ(list.IndexOf(list.Median), c.median);
    EXPECT_EQ(list.Lower->GetCount(), c.lower + 1);
    EXPECT_EQ(list.Min->GetCount(), 1);
    EXPECT_EQ(list.Max->GetCount(), c.count);
    EXPECT_EQ(list.InsideCount, c.inside);
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(list.Item(i).Discarded, i < c.lower || i > c.upper) << i;
  }
  TRZStatList empty(10);
  empty.ComputeZone();
  EXPECT_EQ(empty.Lower, nullptr);
  EXPECT_EQ(empty.Median, nullptr);
  EXPECT_EQ(empty.InsideCount, 0);
  EXPECT_FALSE(empty.HasZone());
}

TEST(RZStatList, OrdersByValueAndByDate) {
  zonetest::ChartView view(nullptr);
  TRZStatList prices(10);
  for (float p : {101.25f, 99.5f, 100.0f}) {
    auto s = std::make_unique<TPRZSwingStat>(view, 0, 1);
    s->PointProjection = p;
    s->PercentProjection = 200 - p;
    prices.Add(std::move(s));
  }
  prices.SortByPointProjection();
  EXPECT_EQ(prices.Item(0).GetValueText(), "99.50");  // by value, not by text
  EXPECT_EQ(prices.Item(2).GetValueText(), "101.25");
  prices.SortByPercentProjection();
  EXPECT_EQ(static_cast<TPRZSwingStat&>(prices.Item(0)).PercentText(), "98.75");

  view.calendarDays = true;
  TRZStatList times(10);
  times.Add(Days(view, 5, 38400));
  times.Add(Days(view, 5, 38300));
  times.Add(Days(view, 120000, 38000));  // beyond a five-place key
  times.Add(Days(view, 9, 38200));
  times.SortBySortKey();
  EXPECT_EQ(times.Item(0).GetSortKey(), "000052004-11-09 00:00");  // equal counts by start date
  EXPECT_EQ(times.Item(1).StartDate, 38400);
  EXPECT_EQ(times.Item(3).GetCount(), 120000);
  times.SortByDateKey();
  EXPECT_EQ(times.Item(0).StartDate, 38000);
  EXPECT_EQ(times.Item(0).StartDateText(), "14-Jan-04");
}

TEST_F(ZoneStandIn, PriceZonesFromTheRetraceAndAlternateSwings) {
  // Projection from L121 (pivot 11, bar 41), all swings from pivot 1.
  TPRZReport range(view, swings, suAll, 2, 0, 10, 11, 1, nullptr);
  EXPECT_EQ(range.ProjectionKind, 'L');
  EXPECT_EQ(range.ProjectionBar, 41);
  EXPECT_EQ(range.PropertiesCaption, "PRZ Properties...");
  // The alternate list: each past up swing from 121; sorted 136, 138, 141, 146, 161.
  std::vector<float> alt;
  for (int i = 0; i < range.AltStats->Count(); ++i)
    alt.push_back(static_cast<TPRZSwingStat&>(range.AltStats->Item(i)).PointProjection);
  EXPECT_EQ(alt, (std::vector<float>{136, 138, 141, 146, 161}));
  // The retrace list: the up swing after each past low over the down swing into it, times the
  // projection swing (121 - 135).
  const double projChange = P(11).price - P(10).price;
  std::vector<double> ret;
  for (int i : {3, 5, 7, 9})
    ret.push_back(P(11).price + std::fabs((P(i + 1).price - P(i).price) /
                                          (P(i).price - P(i - 1).price) * projChange));
  std::sort(ret.begin(), ret.end());  // 129.4, 131.82, 144.33, 149
  ASSERT_EQ(range.RetStats->Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(static_cast<TPRZSwingStat&>(range.RetStats->Item(i)).PointProjection, ret[i],
                1e-4);
  // Ten percent of four or five discards none; the medians are items 1 and 2.
  EXPECT_EQ(range.StatValueText(*range.RetStats, "lwr"), "129.40");
  EXPECT_EQ(range.StatValueText(*range.RetStats, "MED"), "131.82");
  EXPECT_EQ(range.StatValueText(*range.AltStats, "Upr"), "161.00");
  EXPECT_EQ(range.StatValueText(*range.AltStats, "avg"), "0.00");
  EXPECT_EQ(range.RetStats->InsideCount, 4);
  // The stats' swings: pivot 3's retrace stat runs from pivot 2 to pivot 3.
  const auto& low = static_cast<TPRZSwingStat&>(range.RetStats->Item(2));
  EXPECT_EQ(low.PivotIndex, 3);
  EXPECT_EQ(low.StartDate, Date(4));
  EXPECT_EQ(low.EndDate, Date(9));
  EXPECT_EQ(range.RetStats->TypeCaption(), "RetR");
  EXPECT_EQ(range.AltStats->MethodCaption(), "Range Projection");
  // The zones overlap from 136 (alternate lower) to 149 (retrace upper), low first.
  EXPECT_TRUE(range.HasOverlap);
  EXPECT_FLOAT_EQ(range.OverlapLow, 136);
  EXPECT_FLOAT_EQ(range.OverlapHigh, 149);
  EXPECT_EQ(range.OverlapText(), "136.00 - 149.00");

  // By percent change: pivot 3's percent projection worked from the prices.
  TPRZReport percent(view, swings, suAll, 3, 1, 10, 11, 1, nullptr);
  EXPECT_EQ(percent.RetStats->TypeCaption(), "Ret%");
  EXPECT_EQ(percent.AltStats->TypeCaption(), "Alt%");
  const double pct3 = (P(3).price - P(2).price) * 100.0 / P(2).price;
  const double proj = (P(11).price - P(10).price) * 100.0 / P(10).price;
  const double r3 = (100.0 * (P(4).price - P(3).price) / P(3).price) / pct3 * (proj / 100);
  bool found = false;
  for (int i = 0; i < percent.RetStats->Count(); ++i) {
    const auto& s = static_cast<TPRZSwingStat&>(percent.RetStats->Item(i));
    if (s.PivotIndex == 3) {
      EXPECT_NEAR(s.PercentProjection, (1 + std::fabs(r3)) * P(11).price, 1e-3);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  // An alternate percent projection: 20 % up from 121.
  bool alt20 = false;
  for (int i = 0; i < percent.AltStats->Count(); ++i)
    if (static_cast<TPRZSwingStat&>(percent.AltStats->Item(i)).PivotIndex == 2)
      alt20 = std::fabs(static_cast<TPRZSwingStat&>(percent.AltStats->Item(i)).PercentProjection -
                        121 * 1.2) < 1e-3;
  EXPECT_TRUE(alt20);
}

TEST_F(ZoneStandIn, AHighProjectionProjectsDownwardsAndZonesMayMiss) {
  // From H135 (pivot 10) the alternate list repeats the down swings below 135.
  TPRZReport high(view, swings, suAll, 2, 0, 10, 10, 1, nullptr);
  EXPECT_EQ(high.ProjectionKind, 'H');
  // Down swings 15, 20, 25, 22 (pivots 3, 5, 7, 9) from 135.
  EXPECT_EQ(high.StatValueText(*high.AltStats, "MIN"), "110.00");
  EXPECT_EQ(high.StatValueText(*high.AltStats, "MAX"), "120.00");
  // Discarding 45 % leaves 121.40 .. 122.25 (retrace) and 113 .. 115 (alternate): zones that do
  // not meet show "none", their overlap fields stay 0.
  TPRZReport apart(view, swings, suAll, 2, 0, 45, 10, 1, nullptr);
  EXPECT_EQ(apart.StatValueText(*apart.RetStats, "LWR"), "121.40");
  EXPECT_EQ(apart.StatValueText(*apart.AltStats, "UPR"), "115.00");
  EXPECT_FALSE(apart.HasOverlap);
  EXPECT_EQ(apart.OverlapText(), "none");
  EXPECT_EQ(apart.OverlapHigh, 0);
}

TEST_F(ZoneStandIn, PriceZonesDrawAtTheirRowsInTheColumn) {
  zonetest::Column column;
  TPRZReport report(view, swings, suAll, 2, 0, 10, 11, 1, &column);
  QImage image = WhiteImage(640, 520);
  GdiCanvas canvas(image);
  report.Draw(canvas);
  const QImage& shown = canvas.Image();
  // C = 610, T = 96 / 20 = 4; rows: 500 - 2 x (price - 100).
  EXPECT_TRUE(ColourNear(shown, 606, 420, clTeal));    // retrace bar 129.4 .. 149
  EXPECT_TRUE(ColourNear(shown, 606, 440, clTeal));
  EXPECT_FALSE(ColourNear(shown, 606, 395, clTeal));   // above 149
  EXPECT_TRUE(ColourNear(shown, 603, 436, clTeal));    // median tick at 131.82, left of the bar
  EXPECT_TRUE(ColourNear(shown, 614, 390, clPurple));  // alternate bar 136 .. 161
  EXPECT_FALSE(ColourNear(shown, 614, 435, clPurple));  // below 136
  EXPECT_TRUE(ColourNear(shown, 617, 418, clPurple));  // median tick at 141, right of the bar
  EXPECT_EQ(shown.pixel(610, 415), RgbOfColor(clSilver));  // the overlap 136 .. 149
  EXPECT_EQ(shown.pixel(610, 440), RgbOfColor(clWhite));
  EXPECT_EQ(canvas.Pen.Width, 1);
  EXPECT_TRUE(report.GetDetailsEnabled());
  EXPECT_EQ(report.GetLeft(), 600);
  EXPECT_EQ(report.GetRight(), 620);
}

TEST(PriceZone, WithoutAlternateSwingsNothingIsDrawn) {
  // Lows only: every past swing is a retrace stat.
  auto chart = swingtest::MakeDatedChart(
      {{38355, 110, 100}, {38356, 110, 98}, {38357, 110, 96}, {38358, 110, 94}, {38359, 110, 92}});
  TListedSwings swings(chart.get(), {{1, 'L'}, {2, 'L'}, {3, 'L'}, {4, 'L'}, {5, 'L'}});
  zonetest::ChartView view(chart.get());
  zonetest::Column column;
  TPRZReport report(view, swings, suAll, 2, 0, 10, 5, 1, &column);
  EXPECT_EQ(report.AltStats->Count(), 0);
  QImage image = WhiteImage(640, 520);
  GdiCanvas canvas(image);
  report.Draw(canvas);
  EXPECT_EQ(canvas.Image(), WhiteImage(640, 520));
  EXPECT_TRUE(report.GetDetailsEnabled());  // the retrace zone has its values
}

TEST_F(ZoneStandIn, TimeZonesCountSwingsAndPairsOfSwings) {
  TTRZReport report(view, swings, suAll, 10, 11, 1, nullptr);
  EXPECT_TRUE(report.Live);
  EXPECT_EQ(report.PrevPivotBar, 37);
  EXPECT_EQ(report.PropertiesCaption, "");
  EXPECT_EQ(report.DetailsCaption, "");
  // One swing into each past high: 3, 3, 7, 5, 3 bars; two swings through each past low before
  // the projection: 8, 10, 8, 7 bars.
  std::vector<std::string> ret, alt;
  for (int i = 0; i < report.RetStats->Count(); ++i)
    ret.push_back(report.RetStats->Item(i).GetValueText());
  for (int i = 0; i < report.AltStats->Count(); ++i)
    alt.push_back(report.AltStats->Item(i).GetValueText());
  EXPECT_EQ(ret, (std::vector<std::string>{"3", "3", "3", "5", "7"}));
  EXPECT_EQ(alt, (std::vector<std::string>{"7", "8", "8", "10"}));
  EXPECT_EQ(report.RetStats->Item(0).GetSortKey(), "000032005-01-03 00:00");
  // Laid off in bars from bar 41 and from bar 37.
  EXPECT_EQ(report.RetraceMin, Date(44));
  EXPECT_EQ(report.RetraceMax, Date(48));
  EXPECT_EQ(report.RetraceMedian, Date(44));
  EXPECT_EQ(report.AlternateMin, Date(44));
  EXPECT_EQ(report.AlternateMax, Date(47));
  EXPECT_EQ(report.AlternateMedian, Date(45));
  EXPECT_TRUE(report.HasOverlap());
  EXPECT_EQ(report.OverlapStart, Date(44));
  EXPECT_EQ(report.OverlapEnd, Date(47));
  EXPECT_EQ(report.RetraceDate(100), Date(48));  // clamped to the last bar

  // In calendar days the counts are days (3, 5, 5, 7, 11) laid off from the projection date.
  view.calendarDays = true;
  TTRZReport days(view, swings, suAll, 10, 11, 1, nullptr);
  EXPECT_EQ(days.RetraceMin, Date(41) + 3);
  EXPECT_EQ(days.RetraceMax, Date(41) + 11);
  EXPECT_EQ(days.DateText(days.RetraceMin), "03-Mar-05");
}

TEST_F(ZoneStandIn, TimeZonesDrawAtTheirColumnsInThePane) {
  zonetest::Pane pane;
  TTRZReport report(view, swings, suAll, 10, 11, 1, &pane);
  QImage image = WhiteImage(640, 120);
  GdiCanvas canvas(image);
  report.Draw(canvas);
  const QImage& shown = canvas.Image();
  // M = 70, T = 4; columns 10 x bar: retrace 440..480 at 66, alternate 440..470 at 74.
  EXPECT_TRUE(ColourNear(shown, 475, 66, clPurple));
  EXPECT_TRUE(ColourNear(shown, 440, 63, clPurple));  // the median tick rises at bar 44
  EXPECT_TRUE(ColourNear(shown, 465, 74, clTeal));
  EXPECT_TRUE(ColourNear(shown, 450, 77, clTeal));  // the median tick falls at bar 45
  EXPECT_FALSE(ColourNear(shown, 478, 74, clTeal));
  EXPECT_EQ(shown.pixel(455, 70), RgbOfColor(clSilver));  // overlap bars 44..47
  EXPECT_EQ(shown.pixel(475, 70), RgbOfColor(clWhite));
  // "TRZ  " in black on the pane's top line.
  bool dark = false;
  for (int x = 7; x < 30; ++x)
    for (int y = 40; y < 52; ++y) dark = dark || qGray(shown.pixel(x, y)) < 100;
  EXPECT_TRUE(dark);
}

TEST_F(ZoneStandIn, TheTrzElementKeepsItsSixDatesInAnyLocale) {
  TTRZReport report(view, swings, suAll, 10, 11, 1, nullptr);
  report.RetraceMedian = 38412.5;
  pugi::xml_document doc;
  {
    CommaLocale comma;
    report.WriteXmlElement(doc);
  }
  const pugi::xml_node trz = doc.child("trz");
  ASSERT_TRUE(trz);
  EXPECT_STREQ(trz.attribute("retraceMedian").value(), "38412.5");
  EXPECT_EQ(std::distance(trz.attributes().begin(), trz.attributes().end()), 6);

  zonetest::Pane pane;
  auto read = TTRZReport::CreateFromXml(view, trz, &pane);
  EXPECT_FALSE(read->Live);
  EXPECT_EQ(read->RetraceMin, report.RetraceMin);
  EXPECT_EQ(read->AlternateMedian, report.AlternateMedian);
  EXPECT_EQ(read->RetraceMedian, 38412.5);

  // A decimal comma is read; a missing date is 1.0.
  pugi::xml_document other;
  other.load_string(R"(<trz retraceMin="38412,25" retraceMax="38420" alternateMin="x"/>)");
  auto odd = TTRZReport::CreateFromXml(view, other.child("trz"), &pane);
  EXPECT_EQ(odd->RetraceMin, 38412.25);
  EXPECT_EQ(odd->RetraceMedian, 1.0);
  EXPECT_EQ(odd->AlternateMin, 1.0);
  QImage image = WhiteImage(640, 120);
  GdiCanvas canvas(image);
  odd->Draw(canvas);  // draws its stored dates, details stay off
  EXPECT_FALSE(odd->GetDetailsEnabled());
  std::string name;
  odd->GetElementName(name);
  EXPECT_EQ(name, "trz");
}

}  // namespace vx
