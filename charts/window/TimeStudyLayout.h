// The rules of a chart window's time-study panes that need no window: the height of a pane for a
// size index, where the panes and their tab set go at the bottom of the window, tabbed or stacked,
// and the order in which painting and printing walk them.
#pragma once

#include <vector>

#include "charts/window/PaneLayout.h"

namespace vx {

// 0 Tiny, 1 Small, 2 Medium, 3 Large, 4 Extra Large; new windows start with Large.
enum TTimeStudySize : int { tssTiny = 0, tssSmall, tssMedium, tssLarge, tssXLarge };

// The captions of the size items, by index.
extern const char* const kTimeStudySizeNames[5];  // "Tiny" .. "Extra Large"

// VX.INI [Time Window Size] "Tiny", "Small", "Medium", "Large" or "XLarge" (20, 40, 50, 65, 75 by
// default; 50 for any other index) times the screen height over 600, rounded with halves to even.
// Heights are logical pixels.
int TimeStudyPaneHeight(int sizeIndex, int screenHeight);

struct TTimeStudyPlaces {
  bool TabSetShown = false;
  TPaneRect TabSet;
  std::vector<TPaneRect> Panes;  // in pane order
  int UsedHeight = 0;            // what the price pane gives up
};

struct TTimeStudyPlacing {
  int Count = 0;
  bool Hidden = false;
  bool Tabbed = true;
  int PaneHeight = 0;
  int TabSetHeight = 0;
  int AvailableHeight = 0;  // the price pane's height before the panes
  int Width = 0;
  int Bottom = 0;  // the client height
};

// Nothing when there are no panes or they are hidden. Tabbed: the tab set's bottom on Bottom and
// every pane just above it (they overlap); stacked: pane i (0-based) with its top at
// Bottom - (i + 1) x pane height. A window too short for its panes shrinks them so that the price
// pane keeps at least one pane's height.
TTimeStudyPlaces PlaceTimeStudyPanes(const TTimeStudyPlacing& in);

// The pane slots painting and printing reserve: 0 hidden or none, 1 tabbed, else the count.
int VisiblePaneSlots(int count, bool hidden, bool tabbed);

// The walk over the panes for painting and printing: none when hidden, the selected pane alone
// when tabbed, else from the last pane (the top one) to the first. -1 ends the walk.
int FirstPaneOfWalk(int count, bool hidden, bool tabbed, int selected);
int NextPaneOfWalk(int position, bool tabbed);

}  // namespace vx
