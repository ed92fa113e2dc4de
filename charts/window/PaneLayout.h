// Where the panes of a chart window go: the price pane with the time axis below it, and right of
// it the price-label column, the two price-study columns and the price axis, under the top panel
// and above the indicator panes. Positions are computed, not left to layouts, so a window of any
// size gives the same rectangles as the rules say.
#pragma once

#include <functional>

namespace vx {

constexpr int kTopPanelHeight = 18;
constexpr int kTimeAxisHeight = 18;
constexpr int kPrzColumnWidth = 20;
constexpr int kCppColumnWidth = 30;

struct TPaneRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TPaneRect&) const = default;
};

struct TPaneLayoutInput {
  int ClientWidth = 0, ClientHeight = 0;
  bool TopPanelShown = false;
  int TopPanelHeight = kTopPanelHeight;
  int PriceAxisWidth = 0;
  bool LabelColumnShown = false;
  int LabelColumnWidth = 0;
  bool PrzShown = false, CppShown = false;
};

struct TPaneLayout {
  TPaneRect Pane, TimeAxis, LabelColumn, Prz, Cpp, PriceAxis;
  // The bottom of the area the indicator panes are placed in (the client height).
  int IndicatorBottom = 0;
};

// The indicator panes are placed at the bottom of the client area by their manager, which
// answers the height they take of the price pane's (given that height, the width and the client
// height).
using TIndicatorLayout = std::function<int(int availableHeight, int width, int clientHeight)>;

TPaneLayout ArrangePanes(const TPaneLayoutInput& in, const TIndicatorLayout& indicators = {});

}  // namespace vx
