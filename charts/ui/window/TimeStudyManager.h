// The indicator pane manager of a chart window, as the window calls it. Until the indicator
// panes come this manager holds no panes: it takes no height, draws nothing and refuses new
// panes; the panes of a "timeStudies" element it reads are kept as read and written back.
#pragma once

#include <memory>
#include <string>

class QMenu;
class QTabBar;
class QWidget;

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace vx {

class TVxChartBox;

class TTimeStudyManager {
 public:
  ~TTimeStudyManager();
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
  // The "timeStudies" element: one child per pane. Reading adds the element's panes to those
  // held (a template adds its panes to a chart's).
  void WriteXml(pugi::xml_node& parent) const;
  void ReadXml(const pugi::xml_node& element);
  // Panes kept as read.
  int KeptPaneCount() const;

  int SizeIndex;
  bool Hidden = false;

 private:
  std::shared_ptr<pugi::xml_document> kept_;
};

}  // namespace vx
