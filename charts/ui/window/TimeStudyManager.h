// The time-study panes of a chart window: at most nine TVxTimeStudyBox panes below the price
// pane, stacked at the bottom of the window, their crosshairs moved, reset and hidden with the
// price pane's, their legends shown for the bar under the mouse, and the "timeStudies" element
// with one child per pane and its "timeBand". Until the indicators build a pane's analysis from
// its element (AnalysisFromElement), a pane read from a file keeps the element as it was read and
// writes it back unchanged.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PanePrintWalk.h"

class QMenu;
class QTabBar;
class QWidget;
class TVxAnalysis;

namespace pugi {
class xml_node;
}

namespace vx {

class TChartBoxAnalysisView;
class TVxChartBox;
class TVxTimeStudyBox;

extern const char* const kUnableToOpenTimeStudyWindow;  // "Unable to open time study window."
extern const char* const kUnableToOpenNewTimeStudyWindow;

class TTimeStudyManager : public IPanePrintWalk {
 public:
  static constexpr int kLarge =
      3;  // size indexes 0 Tiny, 1 Small, 2 Medium, 3 Large, 4 Extra Large
  static constexpr int kMaxPanes = 9;

  // The window (owner of the panes), the panes' menu, the tab set (one tab per pane) and the
  // price pane.
  TTimeStudyManager(QWidget* window, QMenu* paneMenu, QTabBar* tabs, TVxChartBox* chartBox,
                    int sizeIndex);
  ~TTimeStudyManager() override;
  TTimeStudyManager(const TTimeStudyManager&) = delete;
  TTimeStudyManager& operator=(const TTimeStudyManager&) = delete;

  // Stacks the panes at the bottom of the client area, the first pane lowest, as wide as the
  // price pane; answers the height they take (0 when there are none or they are hidden).
  int LayoutPanes(int height, int width, int clientHeight);
  // Pane n counted from 1, or a new pane for 0. nullptr after "Unable to open time study
  // window." (no pane n) or "Unable to open a new window. Close an existing time study window
  // and try again." (nine panes already).
  TVxTimeStudyBox* GetPane(int n);
  void ClosePane(TVxTimeStudyBox* pane);
  // Every pane, from the last to the first.
  void CloseAllPanes();
  // 1-based; -1 for a pane that is not one of these.
  int PaneNumber(const TVxTimeStudyBox* pane) const;
  int PaneCount() const { return static_cast<int>(panes_.size()); }
  bool HasPanes() const { return !panes_.empty(); }
  // A pane holds an analysis the indicators made (not an element kept as read).
  bool HasIndicatorPanes() const;
  void SetPaneSize(int sizeIndex);
  // The height of one pane: VX.INI [Time Window Size] of the size index times the screen height
  // over 600.
  int PaneHeight() const;
  void HideAll();
  void ShowAll();
  void SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text);

  void RepaintPanes();
  // Time bands outside the bars are dropped, then each analysis calculates.
  void RecalculatePanes();
  void ShowValuesAtBar(int bar);
  void MoveCrosshairs(int x, int y);
  void ResetCrosshairs();
  void HideCrosshairs();

  // The print walk (the panes stack, first pane lowest, until the tabbed layout comes).
  int VisiblePaneSlots() const override;
  void StartPaneIteration() override;
  TVXGraphBox* CurrentPane() const override;
  void NextPane() override;
  bool PaneIterationDone() const override { return walk_ < 0; }
  bool Tabbed = false;

  // "timeStudies" with "timeStudySize" and "selectedIndex", and for each pane with an analysis
  // its element, the band's "timeBand" inside it.
  void WriteXml(pugi::xml_node& parent) const;
  // One new pane per child element (until nine); its band when the price pane has primary
  // swings.
  void ReadXml(const pugi::xml_node& element);

  // The analysis of a pane's element (nullptr: the element is kept as read).
  std::function<std::unique_ptr<TVxAnalysis>(const pugi::xml_node& element, TVxTimeStudyBox& pane)>
      AnalysisFromElement;
  // The window lays its panes out again.
  std::function<void()> Relayout;

  int SizeIndex;
  bool Hidden = false;

 private:
  TVxTimeStudyBox* AddPane();
  void DoRelayout();

  QWidget* window_;
  QMenu* paneMenu_;
  QTabBar* tabs_;
  TVxChartBox* chartBox_;
  std::unique_ptr<TChartBoxAnalysisView> view_;
  std::vector<TVxTimeStudyBox*> panes_;  // children of the window, deleted with ClosePane
  int walk_ = -1;
};

}  // namespace vx
