// The time-study panes of a chart window: at most nine TVxTimeStudyBox panes below the price
// pane, each with one analysis (an indicator, a histogram, a rhythm-zone report), shown tabbed
// (one pane at a time, chosen on the window's tab set) or stacked; their heights from VX.INI
// [Time Window Size]; the walk that painting and printing take over them; their crosshairs and
// legends following the price pane's; and the "timeStudies" element with one child per pane and
// its "timeBand".
#pragma once

#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/window/ui/PanePrintWalk.h"

class QMenu;
class QPoint;
class QTabBar;
class QWidget;
namespace vx {

struct TIndicatorServices;

class IAnalysisView;
class TVxAnalysis;

}  // namespace vx

namespace pugi {
class xml_node;
}

namespace vx {

class TChartBoxAnalysisView;
class TVxChartBox;
class TVxTimeStudyBox;

extern const char* const kUnableToOpenTimeStudyWindow;     // "Unable to open time study window."
extern const char* const kUnableToOpenNewTimeStudyWindow;  // "Unable to open a new window. ..."
extern const char* const kUnableToRunIndicator;            // "Unable to run indicator "

class TTimeStudyManager : public IPanePrintWalk {
 public:
  static constexpr int kLarge = 3;  // size indexes 0 Tiny .. 4 Extra Large
  static constexpr int kMaxPanes = 9;

  // The window (parent of the panes), the menu every pane opens, the tab set (one tab per pane)
  // and the price pane. No panes, tabbed, not hidden.
  TTimeStudyManager(QWidget* window, QMenu* paneMenu, QTabBar* tabs, TVxChartBox* chartBox,
                    int sizeIndex);
  ~TTimeStudyManager() override;
  TTimeStudyManager(const TTimeStudyManager&) = delete;
  TTimeStudyManager& operator=(const TTimeStudyManager&) = delete;

  // ---- Panes ----
  // Pane n counted from 1, or a new pane for 0. nullptr after "Unable to open time study
  // window." (no pane n) or "Unable to open a new window. Close an existing time study window
  // and try again." (nine panes already).
  TVxTimeStudyBox* GetPane(int n);
  // A new pane at the end with the tab "New", selected; nullptr when nine exist.
  TVxTimeStudyBox* AddPane();
  void ClosePane(TVxTimeStudyBox* pane);
  // Every pane, from the last to the first.
  void CloseAllPanes();
  // 1-based; -1 for a pane that is not one of these.
  int PaneNumber(const TVxTimeStudyBox* pane) const;
  int PaneCount() const { return static_cast<int>(panes_.size()); }
  TVxTimeStudyBox* Pane(int index) const;  // 0-based; nullptr outside
  bool HasPanes() const { return !panes_.empty(); }
  // Some pane holds an indicator analysis (a histogram counts, a rhythm-zone report does not).
  bool HasIndicatorPanes() const;
  // Some pane's analysis is a histogram showing that number.
  bool ShowsHistogram(int histogramNumber) const;
  void SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text);

  // ---- Layout ----
  // Places the tab set and the panes at the bottom (Bottom: the client height), as wide as the
  // price pane; answers the height they take from the price pane (0 when none or hidden).
  int LayoutPanes(int availableHeight, int width, int bottom);
  void SetTabbed();
  void SetStacked();
  bool IsTabbed() const { return tabbed_; }
  // The selected tab's pane in front of the others.
  void BringSelectedToFront();
  void SetPaneSize(int sizeIndex);
  // The height of a pane of the size index on the window's screen.
  int PaneHeight() const { return paneHeight_; }
  void HideAll();
  void ShowAll();
  // 0 when hidden or empty, 1 when tabbed, else the count.
  int VisiblePaneSlots() const override;

  // ---- Painting, crosshairs, legends ----
  void RepaintPanes();
  // Time bands outside the bars are dropped, then each analysis calculates.
  void RecalculatePanes();
  void ShowValuesAtBar(int bar);
  void MoveCrosshairs(int x, int y);
  void ResetCrosshairs();
  void HideCrosshairs();

  // ---- The walk of painting and printing: none when hidden, the selected pane when tabbed, else
  // from the last pane to the first ----
  void StartPaneIteration() override;
  void NextPane() override;
  TVxGraphBox* CurrentPane() const override;
  bool PaneIterationDone() const override { return walk_ < 0; }

  // ---- The "timeStudies" element ----
  // "timeStudySize" and "selectedIndex", and for each pane with an analysis its element with the
  // band's "timeBand" inside.
  void WriteXml(pugi::xml_node& parent) const;
  // One new pane per child element (until nine; the tenth stops the reading after the message),
  // its analysis by the element's name and its band when the price pane has primary swings. A
  // child whose analysis fails (a table that cannot be read) is said ("Unable to run indicator
  // <name>: " and why) and kept in its pane, empty, to be written back as it was read; a name of
  // no analysis leaves its pane empty.
  void ReadXml(const pugi::xml_node& element);

  // The view of the price pane the analyses draw through.
  IAnalysisView& View();

  // ---- Set by the window ----
  // The window lays its panes out again.
  std::function<void()> Relayout;
  // The pane menu is opened on a pane (unset: it opens as it is).
  std::function<void(TVxTimeStudyBox* pane, const QPoint& globalPos)> OpenPaneMenu;
  // An analysis asks for its option dialog.
  std::function<void(TVxTimeStudyBox* pane, const std::string& elementName)> ShowProperties;

  int SizeIndex;
  bool Hidden = false;

 private:
  // The indicators of the chart box's services.
  const TIndicatorServices& Indicators() const;
  void DoRelayout();
  void UpdateTabSet();
  void ReadPane(const pugi::xml_node& child, TVxTimeStudyBox& pane);
  // The child's analysis could not be made (Why: the reason, when known): said, and the pane
  // keeps the element as it was read.
  void KeepUnmade(const pugi::xml_node& child, TVxTimeStudyBox& pane, const std::string& name,
                  const std::string& why);

  QWidget* window_;
  QMenu* paneMenu_;
  QTabBar* tabs_;
  TVxChartBox* chartBox_;
  std::unique_ptr<TChartBoxAnalysisView> view_;
  std::vector<TVxTimeStudyBox*> panes_;  // children of the window, deleted with ClosePane
  bool tabbed_ = true;
  int paneHeight_ = 0;
  int walk_ = -1;
  QMetaObject::Connection tabClicks_;  // a tab chosen brings its pane forward
};

}  // namespace vx
