// The chart window's element "chart" in workspace files (its attributes and six children) as
// the workspace document holds it, the window rebuilt from it, and the chart templates (the
// panes, overlays and display state of a chart, "*.tpl").
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/workspaces/WorkspaceDocument.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TChartChildWindow;

class TChartWorkspaceXml {
 public:
  explicit TChartWorkspaceXml(TChartChildWindow& w) : w_(w) {}

  // The children "chartbox", "timeStudies", "indicators", "cpp" (with a price histogram),
  // "update" and "state".
  void WriteWindowChildren(TWorkspaceWindow& window);
  void WriteXmlChildren(pugi::xml_node& element);
  // The window and its swing files count as saved: the workspace holding them was written.
  void MarkSaved();
  // The window rebuilt from its element: placement, chart, panes, overlays, projection column,
  // auto update, state and the visible range. False when the chart cannot be had (Symbol: which
  // chart and why, as the price pane's reading says, or that the element has no price pane);
  // the caller closes the window then.
  bool LoadChart(const TWorkspaceWindow& window, bool liveAllowed, std::string& symbol);
  bool LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed, std::string& symbol);
  // The visible bars the window was read with, shown again at the size it has now and kept
  // whole at every size it takes until a range is chosen: a reader calls it once the windows of
  // the workspace stand where they will stay (each resize on the way kept the spacing of the
  // bars instead).
  void ShowRangeAsRead();

  bool SaveTemplateXml(const std::string& file);
  // Adds the template's panes to those open and applies its state and overlays. A file that
  // cannot be read, does not parse or is no template is reported ("Unable to open ", the quoted
  // name and why) and changes nothing; elements a template does not hold are named, the rest
  // applies.
  bool LoadTemplate(const std::string& file);
  void SaveTemplateDialog();
  void LoadTemplateDialog();

 private:
  // The width of the price plot the visible bars are kept for: the plot's own, or the one it has
  // in front, maximized, while it stands restored behind a maximized window.
  int FrontPlotWidth() const;

  TChartChildWindow& w_;
  // The children of the window's element that nothing here reads, written back as they were.
  std::vector<TXmlElement> other_;
  // The visible bars as read, until ShowRangeAsRead shows them.
  std::optional<std::pair<int, int>> rangeRead_;
};

}  // namespace vx
