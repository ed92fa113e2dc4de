// The "chartbox" element: the saved form of a price pane in workspace files and undo copies,
// as the workspace document holds it, and the pane taken back from it.
#pragma once

#include <string>

namespace pugi {
class xml_node;
}  // namespace pugi

namespace vx {

class TVxChartBox;
struct TWorkspaceChartBox;

class TChartBoxXml {
 public:
  explicit TChartBoxXml(TVxChartBox& box) : box_(box) {}

  // The view, scale, where the bars come from, tick-bar settings, wave bands, swings and objects.
  TWorkspaceChartBox WorkspaceChartBox();
  void WriteXml(pugi::xml_node parent);
  // Takes on the element and loads its chart and objects. False for a live chart when live
  // charts are not allowed, a live chart without symbol or interval, a training chart of no bars
  // and a failed load (the pane then holds no chart). Symbol: the live chart's symbol; for
  // another chart that failed to load its name and data file ("S&P 500 (/root/data/SP500)"), or
  // its number when the chart list does not hold it; else empty.
  bool ReadWorkspace(const TWorkspaceChartBox& box, bool allowLive, std::string& symbol);
  bool ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol);
  // The root set's members without an element of the set (the chart window's undo copies), and
  // back in place of those held.
  void WriteObjects(pugi::xml_node node);
  void ReadObjects(const pugi::xml_node& node);

 private:
  TVxChartBox& box_;
};

}  // namespace vx
