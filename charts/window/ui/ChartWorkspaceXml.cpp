// The chart window's element "chart" in workspace files (its attributes and six children) as
// the workspace document holds it, the window rebuilt from it, and the chart templates.
#include <QToolButton>
#include <pugixml.hpp>
#include <tuple>

#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/ChartTopBar.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/FileDialogs.h"
#include "platform/fs/PartialRead.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"

namespace vx {

namespace {

const char* const kTemplateFilter = "template files|*.tpl";

}  // namespace

void TChartWorkspaceXml::WriteWindowChildren(TWorkspaceWindow& window) {
  if (!window.Chart) window.Chart.emplace();
  TWorkspaceChart& chart = *window.Chart;
  chart.ChartBox = w_.ChartBox->WorkspaceChartBox();
  // Behind a maximized window it stands restored and shows fewer bars; the bars kept are those
  // it shows when it comes to front, maximized.
  if (w_.FrontSize())
    std::tie(chart.ChartBox->FirstVisibleBar, chart.ChartBox->LastVisibleBar) =
        w_.ChartBox->View.RangeAtWidth(FrontPlotWidth());
  chart.TimeStudies =
      TXmlElement::Written([&](pugi::xml_node p) { w_.TimeStudyManager->WriteXml(p); });
  chart.Indicators = TXmlElement::Written(
      [&](pugi::xml_node p) { w_.IndicatorPanes().WriteOverlayIndicators(p); });
  if (w_.CppColumn && w_.CppColumn->Analysis &&
      dynamic_cast<TPriceHistogram*>(w_.CppColumn->Analysis.get()))
    chart.Cpp = TXmlElement::Made(
        "cpp", [&](pugi::xml_node cpp) { w_.CppColumn->Analysis->WriteXml(cpp); });
  chart.Update = TWorkspaceUpdate{w_.AutoUpdate, w_.UpdateFrequency, w_.UpdateUnitSeconds};
  chart.State = w_.ChartBox->State.Element();
  chart.Other = other_;
}

int TChartWorkspaceXml::FrontPlotWidth() const {
  const int plot = w_.ChartBox->PlotWidth();
  const auto front = w_.FrontSize();
  return front ? plot + front->width() - w_.width() : plot;
}

void TChartWorkspaceXml::ShowRangeAsRead() {
  if (!rangeRead_) return;
  const auto [first, last] = *rangeRead_;
  rangeRead_.reset();
  if (first >= last) return;
  // Whatever size the window stands at now or takes later: opened in a small main window and
  // saved in a large one, it saves the range it was opened with, never one widened by the
  // ratio of the widths at every open.
  w_.ChartBox->View.SetRangeAtEveryWidth(first, last);
  w_.RepaintChart();
}

void TChartWorkspaceXml::WriteXmlChildren(pugi::xml_node& element) {
  TWorkspaceWindow window;
  WriteWindowChildren(window);
  AppendChartChildren(element, *window.Chart);
}

void TChartWorkspaceXml::MarkSaved() {
  // The swing files are not written with the workspace: they stay unsaved until saved themselves.
  w_.Modified = false;
}

bool TChartWorkspaceXml::LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed,
                                          std::string& symbol) {
  return LoadChart(ReadWindowElement(element), liveAllowed, symbol);
}

bool TChartWorkspaceXml::LoadChart(const TWorkspaceWindow& window, bool liveAllowed,
                                   std::string& symbol) {
  symbol.clear();
  // 1
  w_.LoadFromDocument(window);
  static const TWorkspaceChart none;
  const TWorkspaceChart& chart = window.Chart ? *window.Chart : none;
  other_ = chart.Other;
  // 2: a chart element without a price pane has no chart to show.
  w_.Host().SetActiveChartBox(w_.ChartBox);
  if (!chart.ChartBox || !w_.ChartBox->ReadWorkspace(*chart.ChartBox, liveAllowed, symbol)) {
    if (!chart.ChartBox) symbol = "the window holds no price pane (\"chartbox\")";
    w_.Host().SetActiveChartBox(nullptr);
    return false;
  }
  w_.ChartNumber = w_.ChartBox->ChartNumber;
  w_.Periodicity = w_.ChartBox->Periodicity();
  const int firstRead = w_.ChartBox->View.FirstBar, lastRead = w_.ChartBox->View.LastBar;
  // 3
  w_.LiveChart = w_.ChartBox->IsLive;
  w_.QuoteComPanel->setVisible(w_.LiveChart);
  if (w_.LiveChart) w_.AutoUpdateButton->hide();
  // 4-6
  if (chart.TimeStudies) w_.TimeStudyManager->ReadXml(chart.TimeStudies.Node());
  if (chart.Indicators) w_.IndicatorPanes().ReadOverlayIndicators(chart.Indicators.Node());
  if (chart.Cpp) {
    w_.CppColumn->show();
    if (!w_.CppView) w_.CppView = std::make_unique<TChartBoxAnalysisView>(*w_.ChartBox);
    // The study loads into this window's own grid.
    w_.CppColumn->Analysis = TPriceHistogram::CreateFromXml(
        *w_.CppView, chart.Cpp.Node(), &w_.SwingCommands().CppGridForm().Grid(), w_.CppColumn);
  }
  // 7-9
  if (chart.Update) {
    w_.AutoUpdate = chart.Update->AutoUpdate;
    w_.UpdateFrequency = chart.Update->Frequency;
    w_.UpdateUnitSeconds = chart.Update->Interval;
  }
  if (chart.State) w_.ChartBox->State.Apply(*chart.State);
  w_.ChartBox->State.IsIndicatorsTabbed() ? w_.TimeStudyManager->SetTabbed()
                                          : w_.TimeStudyManager->SetStacked();
  w_.TopBar().ShowTopPanelByOption();
  // 10
  if (firstRead < lastRead) {
    w_.ChartBox->View.SetRange(firstRead, lastRead);
    w_.ChartBox->View.ScrollToEnd();
  } else {
    w_.DataFeed().ShowLastBars();
  }
  rangeRead_.emplace(w_.ChartBox->View.FirstBar, w_.ChartBox->View.LastBar);
  // 11
  if (w_.AutoUpdate) w_.DataFeed().SetAutoUpdate(true);
  // 12
  w_.HasNotesLabel->setVisible(!w_.Notes.empty());
  w_.DataFeed().ChartOpened();
  w_.DataFeed().AfterDataChange();
  w_.Modified = false;
  w_.ChartBox->setFocus();
  return true;
}

// ---- Templates ----

bool TChartWorkspaceXml::SaveTemplateXml(const std::string& file) {
  TWorkspaceWindow window;
  WriteWindowChildren(window);
  TChartTemplate t;
  t.TimeStudies = window.Chart->TimeStudies;
  t.Indicators = window.Chart->Indicators;
  t.State = window.Chart->State;
  try {
    SaveTemplateFile(t, file);
  } catch (const std::exception&) {
    ShowMessageBox("Unable to save \"" + file + "\"");
    return false;
  }
  return true;
}

bool TChartWorkspaceXml::LoadTemplate(const std::string& file) {
  TChartTemplate t;
  std::string why;
  if (!ReadTemplateFile(file, t, &why)) {
    ShowMessageBox("Unable to open \"" + file + "\": " + why);
    return false;
  }
  if (t.TimeStudies) w_.TimeStudyManager->ReadXml(t.TimeStudies.Node());
  if (t.State) {
    w_.ChartBox->State.Apply(*t.State);
    w_.ChartBox->State.IsIndicatorsTabbed() ? w_.TimeStudyManager->SetTabbed()
                                            : w_.TimeStudyManager->SetStacked();
  }
  if (t.Indicators) w_.IndicatorPanes().ReadOverlayIndicators(t.Indicators.Node());
  // Once applied, what no reader took is known. The template file itself is never written here:
  // nothing of it is kept aside.
  TPartialRead partial(file);
  if (t.Source)
    for (std::string& n : t.Source->LeftOut()) partial.LeftOut(std::move(n));
  if (partial.Partial()) ShowMessageBox(partial.Describe());
  w_.ArrangePanes();
  w_.RepaintChart();
  w_.Modified = true;
  return true;
}

void TChartWorkspaceXml::SaveTemplateDialog() {
  const std::string path =
      ExecuteSaveFileDialog(&w_, GetTemplatesFolder(), kTemplateFilter, "tpl", "");
  if (!path.empty()) SaveTemplateXml(path);
}

void TChartWorkspaceXml::LoadTemplateDialog() {
  const std::string path =
      ExecuteOpenFileDialog(&w_, GetTemplatesFolder(), kTemplateFilter, "tpl", "");
  if (!path.empty()) LoadTemplate(path);
}

}  // namespace vx
