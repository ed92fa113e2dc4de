// The heights of the time-study panes and the "timeBand" child of a pane's element.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

#include "IndicatorFixtures.h"
#include "TimeStudyPanes.h"
#include "Vxini.h"

using namespace indtest;

TEST(TimeStudyPanes, HeightsOfTheSizeIndexes) {
  DemoRoot();  // a root whose VX.INI has no [Time Window Size]
  // The expected heights fit size * second argument / 600: Medium is 50 * 1200 / 600 = 100, and
  // XLarge 75 * 900 / 600 = 112.5, which rounds to the even 112.
  EXPECT_EQ(TimeStudyPaneHeight(tssMedium, 1200), 100);
  EXPECT_EQ(TimeStudyPaneHeight(tssTiny, 600), 20);
  EXPECT_EQ(TimeStudyPaneHeight(tssXLarge, 900), 112);  // 112.5: halves go to even
  EXPECT_EQ(TimeStudyPaneHeight(tssLarge, 900), 98);    // 97.5
  EXPECT_EQ(TimeStudyPaneHeight(9, 1200), 100);         // any other index: 50
  // A size written to the ini counts from the next call on: 30 * 1200 / 600 = 60.
  WriteVXIniInteger("Time Window Size", "Small", 30);
  EXPECT_EQ(TimeStudyPaneHeight(tssSmall, 1200), 60);
  WriteVXIniInteger("Time Window Size", "Small", 40);
}

TEST(TimeStudyPanes, TimeBandsInTheFixedFormReadBackAlsoFromIso) {
  // Day 45293 is 1/2/2024 and the fraction 0.3958333 * 24 = 9.5 hours gives 9:30; 45200 has no
  // fraction, so its text has no time.
  const TTimeBand band{true, 45293.395833333336, 45200, 3, 8, -2, 5, "ES, daily"};
  pugi::xml_document doc;
  pugi::xml_node pane = doc.append_child("rsi");
  WriteTimeBandXml(band, pane);
  std::ostringstream out;
  pane.print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(),
            R"(<rsi><timeBand time="1/2/2024 9:30:00 AM" prevTime="10/1/2023" isHigh="1" )"
            R"(topLeft="3" topRight="8" bottomLeft="-2" bottomRight="5" name="ES, daily"/></rsi>)");
  TTimeBand read;
  ASSERT_TRUE(ReadTimeBandXml(pane, read));
  EXPECT_EQ(read, band);

  pugi::xml_document iso;
  iso.load_string(R"(<macd><timeBand time="2024-01-02T09:30:00" topRight="4"/></macd>)");
  // read still holds the first band here, so the zero, false and empty values below show that
  // missing attributes are reset, not left over.
  ASSERT_TRUE(ReadTimeBandXml(iso.first_child(), read));
  EXPECT_DOUBLE_EQ(read.Time, 45293.395833333336);
  EXPECT_EQ(read.PrevTime, 36526);  // missing: 1/1/2000
  EXPECT_EQ(read.TopRight, 4);
  EXPECT_EQ(read.TopLeft, 0);
  EXPECT_FALSE(read.IsHigh);
  EXPECT_EQ(read.Name, "");

  pugi::xml_document other;
  other.load_string(R"(<macd><note/><timeBand time="1/1/2001"/></macd>)");
  TTimeBand untouched = band;
  // The timeBand is the second child here: it isn't found, and the caller's band must stay as it
  // was.
  EXPECT_FALSE(ReadTimeBandXml(other.first_child(), untouched));
  EXPECT_EQ(untouched, band);
}
