// What the pane manager keeps of its panes beside their analyses: the height of the panes for a
// size index, and the time band of a pane as the "timeBand" child of the pane's element.
#pragma once

#include <string>

#include "TimeBand.h"

// 0 Tiny, 1 Small, 2 Medium, 3 Large, 4 Extra Large.
enum TTimeStudySize : int { tssTiny = 0, tssSmall, tssMedium, tssLarge, tssXLarge };

// VX.INI [Time Window Size] "Tiny", "Small", "Medium", "Large" or "XLarge" (20, 40, 50, 65, 75
// by default; 50 for any other index) times the screen height over 600, rounded with halves to
// even. Heights are logical pixels.
int TimeStudyPaneHeight(int sizeIndex, int screenHeight);

// The time band of a pane and its "timeBand" element (the fixed file form, read tolerantly).
using vx::ReadTimeBandXml;
using vx::TTimeBand;
using vx::WriteTimeBandXml;
