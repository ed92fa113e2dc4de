// The chart window's element "chart" in workspace files (its attributes and six children) as
// the workspace document holds it, the window rebuilt from it, and the chart templates.
#include <QToolButton>
#include <pugixml.hpp>

#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"
#include "charts/panes/ui/VxChartBox.h"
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
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"

namespace vx {

namespace {

const char* const kTemplateFilter = "template files|*.tpl";

}  // namespace

// Gathers the window's live state into the document's chart part. A part the caller already filled
// is reused rather than reset, and afterwards window.Chart is set in every case, which
// WriteXmlChildren and SaveTemplateXml rely on when they dereference it unchecked.
void TChartChildWindow::WriteWindowChildren(TWorkspaceWindow& window) {
  if (!window.Chart) window.Chart.emplace();
  TWorkspaceChart& chart = *window.Chart;
  chart.ChartBox = ChartBox->WorkspaceChartBox();
  chart.TimeStudies =
      TXmlElement::Written([&](pugi::xml_node p) { TimeStudyManager->WriteXml(p); });
  chart.Indicators = TXmlElement::Written([&](pugi::xml_node p) { WriteOverlayIndicators(p); });
  // The cast also checks the kind of study: with an empty column or another study in it, chart.Cpp
  // is not touched, and LoadChart then skips the column.
  if (CppColumn && CppColumn->Analysis && dynamic_cast<TPriceHistogram*>(CppColumn->Analysis.get()))
    chart.Cpp =
        TXmlElement::Made("cpp", [&](pugi::xml_node cpp) { CppColumn->Analysis->WriteXml(cpp); });
  chart.Update = TWorkspaceUpdate{AutoUpdate, UpdateFrequency, UpdateUnitSeconds};
  chart.State = ChartBox->State.Element();
}

void TChartChildWindow::WriteXmlChildren(pugi::xml_node& element) {
  TWorkspaceWindow window;
  WriteWindowChildren(window);
  AppendChartChildren(element, *window.Chart);
}

// The swings keep a modified flag of their own, so both are cleared; a chart without swings has
// only the window's.
void TChartChildWindow::MarkSaved() {
  Modified = false;
  if (ChartBox->Swings) ChartBox->Swings->ClearModified();
}

bool TChartChildWindow::LoadChartFromXml(const pugi::xml_node& element, bool liveAllowed,
                                         std::string& symbol) {
  return LoadChart(ReadWindowElement(element), liveAllowed, symbol);
}

// Rebuilds the window in numbered steps whose order matters, since later ones use what earlier
// ones set. On false, symbol is empty if the window had no price pane; otherwise it holds whatever
// ReadWorkspace left there.
bool TChartChildWindow::LoadChart(const TWorkspaceWindow& window, bool liveAllowed,
                                  std::string& symbol) {
  symbol.clear();
  // 1
  LoadFromDocument(window);
  // Stands in for a window without a chart part: all its parts are absent, so the check in step 2
  // ends the load.
  static const TWorkspaceChart none;
  const TWorkspaceChart& chart = window.Chart ? *window.Chart : none;
  // 2: a chart element without a price pane has no chart to show.
  Host().SetActiveChartBox(ChartBox);
  if (!chart.ChartBox || !ChartBox->ReadWorkspace(*chart.ChartBox, liveAllowed, symbol)) {
    Host().SetActiveChartBox(nullptr);
    return false;
  }
  ChartNumber = ChartBox->ChartNumber;
  Periodicity = ChartBox->Periodicity();
  // Noted before the indicators, the study and the state are read, so that step 10 can set this
  // range whatever those steps do to the view.
  const int firstRead = ChartBox->View.FirstBar, lastRead = ChartBox->View.LastBar;
  // 3
  LiveChart = ChartBox->IsLive;
  QuoteComPanel->setVisible(LiveChart);
  if (LiveChart) AutoUpdateButton->hide();
  // 4-6
  if (chart.TimeStudies) TimeStudyManager->ReadXml(chart.TimeStudies.Node());
  if (chart.Indicators) ReadOverlayIndicators(chart.Indicators.Node());
  if (chart.Cpp) {
    CppColumn->show();
    // The study is built on this view, so the view must exist first; one made earlier is used
    // again.
    if (!CppView) CppView = std::make_unique<TChartBoxAnalysisView>(*ChartBox);
    // The study loads into this window's own grid.
    CppColumn->Analysis = TPriceHistogram::CreateFromXml(*CppView, chart.Cpp.Node(),
                                                         &CppGridForm().Grid(), CppColumn);
  }
  // 7-9
  if (chart.Update) {
    AutoUpdate = chart.Update->AutoUpdate;
    UpdateFrequency = chart.Update->Frequency;
    UpdateUnitSeconds = chart.Update->Interval;
  }
  // Applied before the tabbed or stacked choice, which asks the state. Without a stored state the
  // choice still runs, on the state the price pane has.
  if (chart.State) ChartBox->State.Apply(*chart.State);
  ChartBox->State.IsIndicatorsTabbed() ? TimeStudyManager->SetTabbed()
                                       : TimeStudyManager->SetStacked();
  ShowTopPanelByOption();
  // 10
  if (firstRead < lastRead) {
    // Only a range of at least two bars counts as read: 101 to 200 is set again, while 0 to 0 goes
    // to ShowLastBars.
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
  // Cleared after all the steps above, so that loading alone does not leave the window marked as
  // changed.
  Modified = false;
  ChartBox->setFocus();
  return true;
}

// ---- Templates ----

bool TChartChildWindow::SaveTemplateXml(const std::string& file) {
  TWorkspaceWindow window;
  WriteWindowChildren(window);
  TChartTemplate t;
  // Just these three parts go into a template; the price pane, the projection study and the update
  // settings stay with the chart.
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

// Puts a template on the chart already open. An unreadable file changes nothing, and a part the
// template lacks leaves the window's own as it is. Unlike LoadChart, success marks the window
// modified, because the chart now differs from what was saved.
bool TChartChildWindow::LoadTemplate(const std::string& file) {
  TChartTemplate t;
  if (!ReadTemplateFile(file, t)) {
    ShowMessageBox("Unable to open \"" + file + "\"");
    return false;
  }
  if (t.TimeStudies) TimeStudyManager->ReadXml(t.TimeStudies.Node());
  if (t.State) {
    ChartBox->State.Apply(*t.State);
    ChartBox->State.IsIndicatorsTabbed() ? TimeStudyManager->SetTabbed()
                                         : TimeStudyManager->SetStacked();
  }
  if (t.Indicators) ReadOverlayIndicators(t.Indicators.Node());
  ArrangePanes();
  RepaintChart();
  Modified = true;
  return true;
}

void TChartChildWindow::SaveTemplateDialog() {
  const std::string path =
      ExecuteSaveFileDialog(this, GetTemplatesFolder(), kTemplateFilter, "tpl", "");
  // An empty path ends the command quietly. The result is not needed here, as SaveTemplateXml has
  // already told the user of a failure.
  if (!path.empty()) SaveTemplateXml(path);
}

void TChartChildWindow::LoadTemplateDialog() {
  const std::string path =
      ExecuteOpenFileDialog(this, GetTemplatesFolder(), kTemplateFilter, "tpl", "");
  if (!path.empty()) LoadTemplate(path);
}

}  // namespace vx
