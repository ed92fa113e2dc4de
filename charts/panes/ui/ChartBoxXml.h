// The "chartbox" element: the saved form of a price pane in workspace files and undo copies,
// as the workspace document holds it, and the pane taken back from it.
#pragma once

#include <string>

#include "charts/workspaces/WorkspaceDocument.h"

namespace vx {

class TVxChartBox;

class TChartBoxXml {
 public:
  explicit TChartBoxXml(TVxChartBox& box) : box_(box) {}

  // The view, scale, where the bars come from, tick-bar settings, wave bands, swings and objects.
  TWorkspaceChartBox WorkspaceChartBox();
  void WriteXml(pugi::xml_node parent);
  // Takes on the element and loads its chart and objects. False for a live chart when live
  // charts are not allowed, a live chart without symbol or interval, a chart number that is no
  // number, a training chart of no bars and a failed load (the pane then holds no chart).
  // Symbol, on false: which chart and why: a live chart's name and why the quote service gave
  // none ("ES-5 min: no quote server is connected at 127.0.0.1:7495 (Connection failed)"), the
  // chart number's text that is none, or another chart's name and data file ("S&P 500
  // (/root/data/SP500)"), or its number when the chart list does not hold it; else empty.
  // Swings it cannot load are said, and their element is kept as it was read, with the box's
  // "swings" attribute: written back in place of the swings as long as they stay as that
  // reading left them.
  bool ReadWorkspace(const TWorkspaceChartBox& box, bool allowLive, std::string& symbol);
  bool ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol);
  // The root set's members without an element of the set (the chart window's undo copies), and
  // back in place of those held.
  void WriteObjects(pugi::xml_node node);
  void ReadObjects(const pugi::xml_node& node);

 private:
  // Why the pane's live loader can give no chart now; empty when it can.
  std::string LiveAbsence() const;

  TVxChartBox& box_;
  // The "swings" element of the last reading when it could not all be loaded, the box's kind of
  // swings as that reading found it, and how the swings were written right after it.
  TXmlElement keptSwings_;
  std::string keptSwingsKind_;
  std::string swingsAsLoaded_;
};

}  // namespace vx
