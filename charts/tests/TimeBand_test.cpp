// The time band's element and legend texts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "TimeBand.h"

using namespace vx;

// The fixed form and the ISO form are read by the pane manager's own test; here the other forms
// a file may hold.
TEST(TimeBand, ElementReadTolerantly) {
  struct Case {
    const char* xml;
    double time, prevTime;
  } cases[] = {
      {R"(<macd><timeBand time="2.1.2024" prevTime="30.12.2023"/></macd>)", 45293, 45290},
      {R"(<macd><timeBand time="1/2/2024 9:30 AM" prevTime="2023/12/30"/></macd>)",
       45293.395833333336, 45290},
      {R"(<macd><timeBand time="no date" prevTime=""/></macd>)", 36526, 36526},
  };
  for (const Case& c : cases) {
    pugi::xml_document d;
    d.load_string(c.xml);
    TTimeBand r;
    r.IsHigh = true;
    ASSERT_TRUE(ReadTimeBandXml(d.first_child(), r)) << c.xml;
    EXPECT_DOUBLE_EQ(r.Time, c.time) << c.xml;
    EXPECT_DOUBLE_EQ(r.PrevTime, c.prevTime) << c.xml;
    EXPECT_FALSE(r.IsHigh);
    EXPECT_EQ(r.TopLeft, 0);
  }
}

TEST(TimeBand, LegendTextsAndTheOverlap) {
  auto text = [](int bar) { return "b" + std::to_string(bar); };
  TTimeBand band;
  band.TopLeft = 2;
  band.TopRight = 10;
  band.BottomLeft = -3;
  band.BottomRight = 6;
  // Upper 22..30, lower 17..26: they overlap on 22..26.
  TTimeBandLegend l = TimeBandLegend(band, 20, 20, text);
  EXPECT_EQ(l.Upper, "b22--b30");
  EXPECT_EQ(l.Lower, "b17--b26");
  EXPECT_EQ(l.Overlap, "b22--b26");
  // Apart: no overlap text; a range of offsets 0 and 0 has no text.
  l = TimeBandLegend(band, 40, 10, text);
  EXPECT_EQ(l.Overlap, "");
  band.TopLeft = band.TopRight = 0;
  l = TimeBandLegend(band, 40, 10, text);
  EXPECT_EQ(l.Upper, "");
  EXPECT_EQ(l.Lower, "b7--b16");
  // Ranges meeting on one bar do not overlap.
  band = TTimeBand{};
  band.TopRight = 5;
  band.BottomLeft = 5;
  band.BottomRight = 9;
  EXPECT_EQ(TimeBandLegend(band, 10, 10, text).Overlap, "");
}
