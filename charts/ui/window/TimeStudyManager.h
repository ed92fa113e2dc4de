// The indicator pane manager of a chart window, as the window calls it. Until the indicators
// come this manager holds no panes: it takes no height, draws nothing and refuses new panes.
#pragma once

#include <string>

class QMenu;
class QTabBar;
class QWidget;

namespace pugi {
class xml_node;
}

namespace vx {

class TVxChartBox;

class TTimeStudyManager {
 public:
  static constexpr int kLarge = 3;  // size indexes 0 Tiny, 1 Small, 2 Medium, 3 Large, 4 Extra Large

  // The window, the panes' menu, the tab set of the tabbed layout and the price pane.
  TTimeStudyManager(QWidget*, QMenu*, QTabBar*, TVxChartBox*, int sizeIndex)
      : SizeIndex(sizeIndex) {}

  // Places the panes (and the tab set when tabbed) at the bottom of the client area and answers
  // the height they take of the price pane's.
  int LayoutPanes(int /*height*/, int /*width*/, int /*clientHeight*/) { return 0; }
  // Pane n counted from 1, or a new pane for 0; nullptr (after the message) when none can be had.
  QWidget* GetPane(int n);
  void CloseAllPanes() {}
  bool HasPanes() const { return false; }
  bool HasIndicatorPanes() const { return false; }
  void RepaintPanes() {}
  void RecalculatePanes() {}
  void ShowValuesAtBar(int) {}
  void MoveCrosshairs(int, int) {}
  void ResetCrosshairs() {}
  void HideCrosshairs() {}
  // The "timeStudies" element: written empty, read without panes.
  void WriteXml(pugi::xml_node& parent) const;
  void ReadXml(const pugi::xml_node&) {}

  int SizeIndex;
  bool Hidden = false;
};

}  // namespace vx
