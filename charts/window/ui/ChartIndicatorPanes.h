// The chart window's indicator panes and overlays: the pane menu, the chart menu's "Indicators",
// the option dialogs by element name, the overlay check marks, the pane layout and size
// commands, time bands, histogram panes and the "indicators" element.
#pragma once

#include <QPointer>
#include <string>

#include "charts/panes/ui/VxTimeStudyBox.h"

class QMenu;
namespace pugi {
class xml_node;
}

namespace vx {

class IScoreGrid;
class TChartChildWindow;
class TVxAnalysis;

class TChartIndicatorPanes {
 public:
  explicit TChartIndicatorPanes(TChartChildWindow& w) : w_(w) {}

  // The five overlays, then the fifteen pane indicators and a hidden "Formula...". In the chart
  // menu the overlays call the main window's commands and two hidden items follow them; in the
  // pane menu they only show their check marks.
  void AddIndicatorItems(QMenu* menu, bool paneMenu);
  // The pane menu's "Properties..." and "Time Reports..." for the pane it was opened on.
  void ShowMenuPaneProperties();
  void ShowTimeReports();
  // The option dialog of the pane indicator with that element name, for pane n (0: a new pane);
  // nothing for a name of no pane indicator or when the pane cannot be had.
  void ShowIndicatorProperties(int paneNumber, const std::string& elementName);
  // The histogram of a report's score grid in pane n (0: a new pane), in place of the pane's
  // analysis; nullptr when there is no pane.
  TVxAnalysis* ShowHistogramPane(int paneNumber, const IScoreGrid& grid, int histogramNumber,
                                 int reportType);
  // The stored histogram of the number in pane n (0: a new pane); nullptr when there is no pane
  // or its tables cannot be read (said in a message).
  TVxAnalysis* ShowStoredHistogramPane(int paneNumber, int histogramNumber);
  bool ShowsHistogram(int histogramNumber) const;
  bool HasIndicatorPanes() const;
  void ClosePane(TVxTimeStudyBox* pane);
  void SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text);
  // Tabbed or stacked panes, kept in the display state; "Tabbed" toggles.
  void SetPanesTabbed();
  void SetPanesStacked();
  void TogglePanesTabbed();
  // "Show All Time Windows", "Hide All Time Windows" (Ctrl+T toggles), "Remove All Time Windows".
  void ShowAllPanes();
  void HideAllPanes();
  void ToggleAllPanes();
  void RemoveAllPanes();
  void RepaintPanes();
  // "Time Window Size": 0 Tiny .. 4 Extra Large.
  void SetPaneSize(int sizeIndex);
  // "Time Bands": the time-band window for the pane, with primary swings only; "Remove Time
  // Bands"; "Remove This Window" (the report runner first lets go of the pane's histogram).
  void ShowTimeBands(TVxTimeStudyBox* pane);
  void RemoveTimeBands(TVxTimeStudyBox* pane);
  void RemoveThisWindow(TVxTimeStudyBox* pane);
  // The "indicators" element: the showing overlays of the price pane.
  void WriteOverlayIndicators(pugi::xml_node node) const;
  void ReadOverlayIndicators(const pugi::xml_node& element);
  // The pane menu made ready for the pane it opens on (nullptr: opened elsewhere).
  void TimeStudyPopUpMenuPopup(TVxTimeStudyBox* pane);
  // The menu's five overlay items checked by the overlays that show.
  void CheckOverlayItems(QMenu* menu) const;
  // The pane the pane menu was last prepared for (nullptr: none, or it closed).
  TVxTimeStudyBox* MenuPane() const;

 private:
  TChartChildWindow& w_;
  QPointer<TVxTimeStudyBox> menuPane_;
  int paneMenuTag_ = 0;  // the pane the pane menu's indicator choices go to (0: a new one)
};

}  // namespace vx
