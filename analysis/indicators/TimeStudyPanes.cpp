/*
 * Turns a pane's size index and the screen height into the pane's height, with the units for each
 * size taken from the settings file.
 */
#include "TimeStudyPanes.h"

#include <cmath>

#include "Vxini.h"

int TimeStudyPaneHeight(int sizeIndex, int screenHeight) {
  static const char* const keys[] = {"Tiny", "Small", "Medium", "Large", "XLarge"};
  static const int defaults[] = {20, 40, 50, 65, 75};
  const int units = sizeIndex >= 0 && sizeIndex <= 4
                        ? ReadVXIniInteger("Time Window Size", keys[sizeIndex], defaults[sizeIndex])
                        : 50;
  // At a height of 900, 65 units give 97.5 and so 98, while 75 give 112.5 and so 112.
  return static_cast<int>(std::nearbyint(units * (screenHeight / 600.0)));
}
