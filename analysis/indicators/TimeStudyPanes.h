// What the pane manager keeps of its panes beside their analyses: the height of the panes for a
// size index, and the time band of a pane as the "timeBand" child of the pane's element.
#pragma once

#include <string>

namespace pugi {
class xml_node;
}

// 0 Tiny, 1 Small, 2 Medium, 3 Large, 4 Extra Large.
enum TTimeStudySize : int { tssTiny = 0, tssSmall, tssMedium, tssLarge, tssXLarge };

// VX.INI [Time Window Size] "Tiny", "Small", "Medium", "Large" or "XLarge" (20, 40, 50, 65, 75
// by default; 50 for any other index) times the screen height over 600, rounded with halves to
// even. Heights are logical pixels.
int TimeStudyPaneHeight(int sizeIndex, int screenHeight);

struct TTimeBand {
  bool IsHigh = false;  // the band's lines sit at the bottom of the pane
  double Time = 0, PrevTime = 0;
  int TopLeft = 0, TopRight = 0, BottomLeft = 0, BottomRight = 0;
  std::string Name;
  bool operator==(const TTimeBand&) const = default;
};

// Adds "timeBand" to the pane's element; dates in the fixed file form.
void WriteTimeBandXml(const TTimeBand& band, pugi::xml_node element);
// The band of an element whose first child element is "timeBand"; false (Band unchanged) for
// any other. Dates read in the fixed form or ISO 8601 ("1/1/2000" when missing or unreadable).
bool ReadTimeBandXml(const pugi::xml_node& element, TTimeBand& band);
