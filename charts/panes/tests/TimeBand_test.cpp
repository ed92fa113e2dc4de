// The time band's element and legend texts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

#include "core/chart/TimeBand.h"

namespace vx {

using namespace vx;

// Forms a file may hold besides the fixed form and ISO 8601.
TEST(TimeBand, ElementReadTolerantly) {
  struct Case {
    const char* xml;
    // Times are day numbers with the time of day as a fraction: 45293 is 2 January 2024, and 9:30
    // adds 570 / 1440 = 0.3958.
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
    // Set beforehand so that the check below proves a missing isHigh is reset to false, not left
    // as it was.
    r.IsHigh = true;
    ASSERT_TRUE(ReadTimeBandXml(d.first_child(), r)) << c.xml;
    EXPECT_DOUBLE_EQ(r.Time, c.time) << c.xml;
    EXPECT_DOUBLE_EQ(r.PrevTime, c.prevTime) << c.xml;
    EXPECT_FALSE(r.IsHigh);
    EXPECT_EQ(r.TopLeft, 0);
  }
}

TEST(TimeBand, FixedFormWrittenAndReadBackAlsoFromIso) {
  // Values in field order: IsHigh, Time, PrevTime, the top offsets, the bottom offsets, Name.
  // PrevTime is a whole day, so its text carries no time part.
  const TTimeBand band{true, 45293.395833333336, 45200, 3, 8, -2, 5, "ES, daily"};
  pugi::xml_document doc;
  pugi::xml_node pane = doc.append_child("rsi");
  WriteTimeBandXml(band, pane);
  std::ostringstream out;
  // Raw format with no indent adds no whitespace, which lets the text be compared exactly.
  pane.print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(),
            R"(<rsi><timeBand time="1/2/2024 9:30:00 AM" prevTime="10/1/2023" isHigh="1" )"
            R"(topLeft="3" topRight="8" bottomLeft="-2" bottomRight="5" name="ES, daily"/></rsi>)");
  TTimeBand read;
  ASSERT_TRUE(ReadTimeBandXml(pane, read));
  EXPECT_EQ(read, band);

  pugi::xml_document iso;
  iso.load_string(R"(<macd><timeBand time="2024-01-02T09:30:00" topRight="4"/></macd>)");
  // read still holds the band from above, so the defaults below show that absent attributes
  // overwrite old values.
  ASSERT_TRUE(ReadTimeBandXml(iso.first_child(), read));
  EXPECT_DOUBLE_EQ(read.Time, 45293.395833333336);
  EXPECT_EQ(read.PrevTime, 36526);  // missing: 1/1/2000
  EXPECT_EQ(read.TopRight, 4);
  EXPECT_EQ(read.TopLeft, 0);
  EXPECT_FALSE(read.IsHigh);
  EXPECT_EQ(read.Name, "");

  pugi::xml_document other;
  // The timeBand stands second, behind note: the read fails and must leave its target unchanged.
  other.load_string(R"(<macd><note/><timeBand time="1/1/2001"/></macd>)");
  TTimeBand untouched = band;
  EXPECT_FALSE(ReadTimeBandXml(other.first_child(), untouched));
  EXPECT_EQ(untouched, band);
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

}  // namespace vx
