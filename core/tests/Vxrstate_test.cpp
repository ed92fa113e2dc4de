/*
 * Checks a chart state kept as flags: its defaults, the setters that swap one choice within a
 * group, and its trip through an XML element. The first test works on the object alone. The second
 * writes a prepared state under a root node, compares the exact text and then reads that same
 * element into a fresh object, so writer and reader are held against each other. A bare element
 * and a damaged one follow, each read into a state of its own.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "core/settings/Vxrstate.h"

namespace vx {

using namespace vx;

TEST(VxState, DefaultsAndGroupSetters) {
  TVxState daily, intraday;
  daily.SetDefaults(false);
  intraday.SetDefaults(true);
  EXPECT_EQ(daily.GetBarType(), 2);
  EXPECT_EQ(intraday.GetBarType(), 4);
  EXPECT_TRUE(daily.IsTradingDays());
  EXPECT_TRUE(daily.BarsShown());
  EXPECT_TRUE(daily.IsIndicatorsTabbed());
  EXPECT_TRUE(daily.Has(vsDefaultsSet));
  EXPECT_FALSE(daily.HasSwingsSetting());
  EXPECT_FALSE(daily.IsMarkerShown());

  // SetBarType reports a change: from 2 to 1 it returns true, and asking for 1 again returns false
  // with the flags untouched.
  EXPECT_TRUE(daily.SetBarType(1));
  const uint32_t before = daily.GetFlags();
  EXPECT_FALSE(daily.SetBarType(1));
  EXPECT_EQ(daily.GetFlags(), before);
  EXPECT_TRUE(daily.IsLineThroughCloses());
  EXPECT_FALSE(daily.IsOHLCBars());

  EXPECT_TRUE(daily.ShowMarker());
  EXPECT_TRUE(daily.ShowMarker());  // the marker always replaces its group
  EXPECT_TRUE(daily.SetZoomed());
  EXPECT_FALSE(daily.SetZoomed());
  EXPECT_TRUE(daily.ClearZoomed());
  EXPECT_FALSE(daily.ClearZoomed());

  // Without SetDefaults a state already reads as bar type 2, and a type of 7 is refused.
  TVxState empty;
  EXPECT_EQ(empty.GetBarType(), 2);
  EXPECT_TRUE(empty.SwingsHidden());
  EXPECT_FALSE(empty.SetBarType(7));
}

TEST(VxState, StateElementRoundTripAndDefaults) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("chartbox");
  TVxState state;
  state.SetDefaults(false);
  state.SetBarType(vsCandlesticks);
  state.HideSwings();
  state.ShowMarker();
  state.SetThickBars();
  state.SetDayCount(vsCalendarDays);
  state.ClearIndicatorsTabbed();
  state.SetZoomed();
  state.WriteXmlElement(root);
  std::ostringstream xml;
  root.child("state").print(xml, "", pugi::format_raw);
  // The comparison fixes the attribute order too, and shows that the zoom set above is not
  // written.
  EXPECT_EQ(xml.str(),
            "<state barType=\"0\" showBars=\"1\" showSwings=\"0\" showMarker=\"1\" "
            "indicatorsTabbed=\"0\" thickBars=\"1\" cd=\"1\"/>");

  TVxState back;  // what the element does not hold stays as it was
  back.SetZoomed();
  back.SetPrevDayLevels();
  back.SetDailyPivotLevels();
  back.MouseMode = mmZoom;
  ASSERT_TRUE(back.ReadXml(root.child("state")));
  EXPECT_TRUE(back.IsZoomed());
  EXPECT_TRUE(back.IsPrevDayLevels());
  EXPECT_TRUE(back.IsDailyPivotLevels());
  EXPECT_FALSE(back.Has(vsDefaultsSet));
  EXPECT_EQ(back.MouseMode, mmZoom);
  EXPECT_EQ(back.GetBarType(), 0);
  EXPECT_TRUE(back.BarsShown());
  EXPECT_TRUE(back.HasSwingsSetting());
  EXPECT_FALSE(back.SwingsShown());
  EXPECT_TRUE(back.IsMarkerShown());
  EXPECT_TRUE(back.IsThickBars());
  EXPECT_TRUE(back.IsCalendarDays());
  EXPECT_FALSE(back.IsIndicatorsTabbed());

  // With no attributes the reader's own defaults apply, and they differ from SetDefaults: the
  // marker is shown here but not there.
  pugi::xml_node bare = doc.append_child("state");
  TVxState defaults;
  defaults.ReadXml(bare);
  EXPECT_TRUE(defaults.BarsShown());
  EXPECT_TRUE(defaults.SwingsShown());
  EXPECT_TRUE(defaults.IsMarkerShown());
  EXPECT_TRUE(defaults.IsOHLCBars());
  EXPECT_TRUE(defaults.IsIndicatorsTabbed());
  EXPECT_FALSE(defaults.IsThickBars());
  EXPECT_TRUE(defaults.IsTradingDays());
  EXPECT_FALSE(defaults.IsZoomed());  // never saved, never read

  // A bar type of 9 falls back to 2.
  bare.append_attribute("barType") = "9";
  TVxState damaged;
  damaged.ReadXml(bare);
  EXPECT_EQ(damaged.GetBarType(), 2);
}

}  // namespace vx
