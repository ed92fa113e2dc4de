/*
 * Holds the set-ups submenu as a fixed table that callers read through one function. Two small
 * helpers fill in the parts that study rows and headings have in common, so such a row states
 * little more than its caption and number. The order of the rows is the order of the menu, while
 * the number in a row is independent of its position. Rows that are not shown stay in the table
 * with their visibility off, so a reader of the table has to look at that flag.
 */
#include "charts/window/SetupsMenu.h"

namespace vx {

namespace {

// Visibility defaults to true, so only a hidden study has to say so. The braces fill the item by
// position, which ties this line to the order of the fields in TSetupsMenuItem.
TSetupsMenuItem Study(const char* name, const char* caption, int tag, bool visible = true) {
  return {name, caption, TSetupsItemKind::Study, tag, visible};
}
// A heading has an empty name and the number 0. Several rows share both, so neither can be used to
// find one heading.
TSetupsMenuItem Heading(const char* caption, bool visible = true) {
  return {"", caption, TSetupsItemKind::Heading, 0, visible};
}

}  // namespace

const std::vector<TSetupsMenuItem>& SetupsMenuItems() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and repeated calls give the same items. The study numbers run from 1 to 38 without 21, and
  // none occurs twice; a new row needs a number of its own, or two items would run the same study.
  // Moving a row changes the menu but not the study it starts: 14 stands before 1 here.
  static const std::vector<TSetupsMenuItem> items = {
      {"mnuStudiesGotoStudyScanner", "VX Trade Scanner", TSetupsItemKind::Scanner, 0, true},
      {"mnuStudiesErase", "Erase current item", TSetupsItemKind::Erase, 0, true},
      Study("FormulaStudyItem", "My Alerts...", 36),
      Heading("Trend Continuation or Short-Term Breakout Set-ups "),
      Study("mnuStudiesBOOM", "   BOOM - Boomers (tm)...", 14),
      Study("mnuStudiesHVR", "   HVR - Historical volatility ratio...", 18),
      Study("mnuReportHVRIBNR", "   HVR/IBNR - Historical Volatility Ratio w /IB or NR...", 1),
      Study("mnuStudiesHVRWR", "   HVR/WR - Historical Volatility Ratio w/ WR...", 4),
      Study("mnuStudiesIBNR", "   IB/NR- Inside Bar and Narrow Range...", 2),
      Study("IBRNTCStudy", "   IBNR/TC", 24),
      Study("mnuStudiesNR", "   NR - Narrow Range...", 3),
      Heading("Trend Reversal Set-ups "),
      Study("mnuStudiesWRR", "   WRR - Wide Range Reversal...", 5),
      Study("mnuStudiesGI", "   GI - Gilligan's Island (tm)...", 7),
      Study("mnuStudiesLIZ", "   LIZ - Lizards (tm)...", 8),
      Study("mnuStudiesSOUP", "   SOUP - Turtle Soup Plus One (tm)...", 9),
      Study("RDStudy", "   RD - Reversal Day", 38),
      Study("KRDStudy", "   KRD - Key Reversal Day", 27),
      Study("OSRDStudy", "   OSRD - Outside Reversal Day", 29),
      Study("OSKRDStudy", "   OSKRD -  Outside Key Reversal Day", 30),
      Study("SDStudy", "   SD - Signal Day", 34),
      Study("SBRDStudy", "   SBRD - Snap Back Reversal Day", 33),
      Study("RCDStudy", "   RCD - Reversal Confirmation Day", 32),
      Heading("Trend Continuation Set--ups"),
      Study("mnuStudiesGP", "   GP - Gann Pullback...", 13),
      Study("mnuStudiesGPSTOCHRSI", "   GP/StochRSI REMOVED", 37, false),
      Study("mnuStudies180s", "   180s (tm) - Trend Snap Back Reversal...", 10),
      Study("mnuStudiesOSDTC", "   OSD/TC - Outside Day with Trend Continuation...", 11),
      Study("mnuStudiesSLING", "   SLING - Slingshots (tm)...", 15),
      Study("mnuStudiesEB", "   EB - Expansion Breakout (tm)", 16),
      Study("mnuStudiesEP", "   EP - Expansion Pivots (tm)...", 17),
      Study("mnuStudiesHVRTBO", "   HVR/TBO - Historical volatility ratio with Trend Breakout...",
            19),
      Study("IR2080Study", "   80/20s - 80/20s (tm) Intraday Reversal", 26, false),
      Heading("Candles", false),
      Study("mnuStudiesPctHLR", "   %HLR - Percent High Low Range", 12, false),
      Study("W52Study", "   W52 - Fifty-two Week High Low", 35, false),
      Study("CandleEveningStarMenuItem", "   Evening Star - Candle", 20, false),
      Study("CandleHammerStudyMenuItem", "   Hammer - Candle", 22, false),
      Study("CandleHangingManStudy", "   Hanging Man - Candle", 25, false),
      Study("CandleInvertedHammerStudyMenuItem", "   Inverted Hammer - Candle", 23, false),
      Study("CandleMorningStarStudy", "   Morning Star - Candle", 28, false),
      Study("CandleShootingStarStudy", "   Shooting Star - Candle", 31, false),
      Study("mnuStudiesHLR", "   HLR - High low reversal...", 6, false),
  };
  return items;
}

}  // namespace vx
