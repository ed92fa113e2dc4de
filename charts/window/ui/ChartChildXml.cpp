// The chart window's element "chart" in workspace files (its attributes and six children), the
// window rebuilt from it, the "update" element and the chart templates.
#include <QToolButton>
#include <pugixml.hpp>

#include "charts/panes/ui/ChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/ui/FileDialogs.h"
#include "core/settings/Folders.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "core/services/MessagePrompt.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ShellHost.h"
#include "core/swings/SwingsManager.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/services/ToolServices.h"
#include "core/text/XmlUtils.h"

namespace vx {

namespace {

const char* const kTemplateFilter = "template files|*.tpl";

}  // namespace

void TChartChildWindow::WriteXmlChildren(pugi::xml_node& element) {
  ChartBox->WriteXml(element);
  TimeStudyManager->WriteXml(element);
  WriteOverlayIndicators(element);
  if (CppColumn && CppColumn->Analysis && dynamic_cast<TPriceHistogram*>(CppColumn->Analysis.get()))
    CppColumn->Analysis->WriteXml(element);
  WriteUpdateXml(element);
  ChartBox->State.WriteXmlElement(element);
}

void TChartChildWindow::MarkSaved() {
  Modified = false;
  if (ChartBox->Swings) ChartBox->Swings->ClearModified();
}

void TChartChildWindow::WriteUpdateXml(pugi::xml_node& node) const {
  pugi::xml_node e = node.append_child("update");
  e.append_attribute("autoUpdate") = AutoUpdate ? "1" : "0";
  e.append_attribute("frequency") = std::to_string(UpdateFrequency).c_str();
  e.append_attribute("interval") = std::to_string(UpdateUnitSeconds).c_str();
}

void TChartChildWindow::ReadUpdateXml(const pugi::xml_node& element) {
  AutoUpdate = GetAttrBool(element, "autoUpdate", false);
  UpdateFrequency = GetAttrInt(element, "frequency", 1);
  UpdateUnitSeconds = GetAttrInt(element, "interval", 1);
}

bool TChartChildWindow::LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed,
                                         std::string& symbol) {
  symbol.clear();
  // 1
  LoadFromXml(element);
  // 2: a chart element without a price pane has no chart to show.
  const pugi::xml_node box = element.child("chartbox");
  Host().SetActiveChartBox(ChartBox);
  if (!box || !ChartBox->ReadXml(box, liveAllowed, symbol)) {
    Host().SetActiveChartBox(nullptr);
    return false;
  }
  ChartNumber = ChartBox->ChartNumber;
  Periodicity = ChartBox->Periodicity();
  const int firstRead = ChartBox->View.FirstBar, lastRead = ChartBox->View.LastBar;
  // 3
  LiveChart = ChartBox->IsLive;
  QuoteComPanel->setVisible(LiveChart);
  if (LiveChart) AutoUpdateButton->hide();
  // 4-6
  if (const pugi::xml_node panes = element.child("timeStudies")) TimeStudyManager->ReadXml(panes);
  if (const pugi::xml_node overlays = element.child("indicators")) ReadOverlayIndicators(overlays);
  if (const pugi::xml_node cpp = element.child("cpp")) {
    CppColumn->show();
    if (!CppView) CppView = std::make_unique<TChartBoxAnalysisView>(*ChartBox);
    CppColumn->Analysis = TPriceHistogram::CreateFromXml(*CppView, cpp, ToolWindows().CPPGrid);
  }
  // 7-9
  if (const pugi::xml_node update = element.child("update")) ReadUpdateXml(update);
  if (const pugi::xml_node state = element.child("state")) ChartBox->State.ReadXml(state);
  ChartBox->State.IsIndicatorsTabbed() ? TimeStudyManager->SetTabbed()
                                       : TimeStudyManager->SetStacked();
  ShowTopPanelByOption();
  // 10
  if (firstRead < lastRead) {
    ChartBox->View.SetRange(firstRead, lastRead);
    ChartBox->View.ScrollToEnd();
  } else {
    ShowLastBars();
  }
  // 11
  if (AutoUpdate) SetAutoUpdate(true);
  // 12
  HasNotesLabel->setVisible(!Notes.empty());
  AfterDataChange();
  Modified = false;
  ChartBox->setFocus();
  return true;
}

// ---- Templates ----

bool TChartChildWindow::SaveTemplateXml(const std::string& file) {
  auto doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("template");
  TimeStudyManager->WriteXml(root);
  WriteOverlayIndicators(root);
  ChartBox->State.WriteXmlElement(root);
  try {
    SaveXmlDocument(*doc, file);
  } catch (const std::exception&) {
    ShowMessageBox("Unable to save \"" + file + "\"");
    return false;
  }
  return true;
}

bool TChartChildWindow::LoadTemplate(const std::string& file) {
  pugi::xml_document doc;
  if (!LoadXmlFile(doc, file)) {
    ShowMessageBox("Unable to open \"" + file + "\"");
    return false;
  }
  const pugi::xml_node root = doc.document_element();
  if (const pugi::xml_node panes = root.child("timeStudies")) TimeStudyManager->ReadXml(panes);
  if (const pugi::xml_node state = root.child("state")) {
    ChartBox->State.ReadXml(state);
    ChartBox->State.IsIndicatorsTabbed() ? TimeStudyManager->SetTabbed()
                                         : TimeStudyManager->SetStacked();
  }
  if (const pugi::xml_node overlays = root.child("indicators")) ReadOverlayIndicators(overlays);
  ArrangePanes();
  RepaintChart();
  Modified = true;
  return true;
}

void TChartChildWindow::SaveTemplateDialog() {
  const std::string path =
      ExecuteSaveFileDialog(this, GetTemplatesFolder(), kTemplateFilter, "tpl", "");
  if (!path.empty()) SaveTemplateXml(path);
}

void TChartChildWindow::LoadTemplateDialog() {
  const std::string path =
      ExecuteOpenFileDialog(this, GetTemplatesFolder(), kTemplateFilter, "tpl", "");
  if (!path.empty()) LoadTemplate(path);
}

}  // namespace vx
