// The indicator menus of a chart window without a window: the pane indicators and overlays the
// menus offer (captions and element names), and the state of the time-study pane's menu for the
// pane it is opened on.
#pragma once

#include <array>
#include <string>

namespace vx {

struct TIndicatorItem {
  const char* Caption;      // in the menus
  const char* ElementName;  // of the analysis; picks the option dialog
};

// The fifteen pane indicators, in menu order ("AD&X..." "adx" .. "&Volume..." "vol").
extern const std::array<TIndicatorItem, 15> kPaneIndicatorMenuItems;
// The five overlays in the order of the chart menu's "Indicators" ("&Keltner Average True Range
// Bands" "trma", "Moving Average Lines" "ma", ...).
extern const std::array<TIndicatorItem, 5> kOverlayMenuItems;

// True for the element name of one of the fifteen pane indicators.
bool IsPaneIndicatorName(const std::string& elementName);

// What the pane menu is prepared from.
struct TPaneMenuFacts {
  int SizeIndex = 3;
  bool ChartHasData = false;
  bool HasPrimarySwings = false;
  bool Tabbed = true;  // the display state's tabbed element
  // Opened on a time-study pane: its number, whether it shows a time band, and its analysis.
  bool OnPane = false;
  int PaneNumber = 0;
  bool PaneShowsBand = false;
  bool HasAnalysis = false;
  std::string PropertiesCaption, DetailsCaption;
  bool DetailsEnabled = false;
};

struct TMenuItemState {
  std::string Caption;
  bool Visible = true, Enabled = true, Checked = false;
  bool operator==(const TMenuItemState&) const = default;
};

struct TPaneMenuState {
  std::array<bool, 5> SizeChecked{};
  bool TimeBandsEnabled = false;
  bool TabbedChecked = false;
  TMenuItemState RemoveBands;
  // The first item goes to the analysis's properties handler when ToAnalysis is true.
  TMenuItemState Properties, Details;
  bool PropertiesToAnalysis = false;
  // The tag of "Time Reports..." and of the items of "Technical Indicators": the pane whose
  // analysis a choice replaces (0: a new pane).
  int Tag = 0;
};

// The menu's items before it opens. Opened on a pane, the items carry that pane's number, also
// when the pane is empty (a choice then fills that pane); opened elsewhere they keep PreviousTag.
TPaneMenuState PreparePaneMenu(const TPaneMenuFacts& facts, int previousTag);

}  // namespace vx
