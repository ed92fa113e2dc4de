/*
 * Works out the height and places of the time-study panes and the order in which they are walked.
 * Placement and slot count treat tabbed panes as one slot, since they share one rectangle. The
 * walk functions hand a position back and forth and keep no state.
 */
#include "charts/window/TimeStudyLayout.h"

#include <algorithm>
#include <cmath>

#include "core/settings/Vxini.h"

namespace vx {

const char* const kTimeStudySizeNames[5] = {"Tiny", "Small", "Medium", "Large", "Extra Large"};

int TimeStudyPaneHeight(int sizeIndex, int screenHeight) {
  static const char* const keys[] = {"Tiny", "Small", "Medium", "Large", "XLarge"};
  static const int defaults[] = {20, 40, 50, 65, 75};
  // The range test guards both arrays. At index 3 with the default 65, a screen 768 high gives
  // 83.2, so 83.
  const int units = sizeIndex >= 0 && sizeIndex <= 4
                        ? ReadVXIniInteger("Time Window Size", keys[sizeIndex], defaults[sizeIndex])
                        : 50;
  return static_cast<int>(std::nearbyint(units * (screenHeight / 600.0)));
}

TTimeStudyPlaces PlaceTimeStudyPanes(const TTimeStudyPlacing& in) {
  TTimeStudyPlaces out;
  if (in.Count <= 0 || in.Hidden) return out;
  const int slots = in.Tabbed ? 1 : in.Count;
  const int tabs = in.Tabbed ? in.TabSetHeight : 0;
  // The extra share is the price pane's: three stacked panes of 150 in 400 get 100 each and leave
  // it 100. The lower limit of 1 keeps heights positive when there is no room.
  const int room = std::max(1, (in.AvailableHeight - tabs) / (slots + 1));
  const int h = std::max(1, std::min(in.PaneHeight, room));
  if (in.Tabbed) {
    out.TabSetShown = true;
    out.TabSet = {0, in.Bottom - tabs, in.Width, tabs};
    out.Panes.assign(size_t(in.Count), TPaneRect{0, out.TabSet.Top - h, in.Width, h});
    out.UsedHeight = h + tabs;
  } else {
    for (int i = 0; i < in.Count; ++i)
      out.Panes.push_back({0, in.Bottom - (i + 1) * h, in.Width, h});
    out.UsedHeight = in.Count * h;
  }
  return out;
}

int VisiblePaneSlots(int count, bool hidden, bool tabbed) {
  if (hidden || count <= 0) return 0;
  return tabbed ? 1 : count;
}

int FirstPaneOfWalk(int count, bool hidden, bool tabbed, int selected) {
  if (hidden || count <= 0) return -1;
  // A selection outside the panes ends the walk before it starts.
  if (tabbed) return selected >= 0 && selected < count ? selected : -1;
  return count - 1;
}

int NextPaneOfWalk(int position, bool tabbed) {
  if (tabbed || position <= 0) return -1;
  return position - 1;
}

}  // namespace vx
