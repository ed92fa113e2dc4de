/*
 * Makes the report windows on first use and carries out what the reports ask of the main window
 * and its active chart. The active chart window is looked up at the call and not kept, so a report
 * acts on whichever chart is active at that moment. Without one, the methods that need a chart do
 * nothing or return false or null. The requests about tools, hot pivots and the cursor pass
 * straight on to the main window's tool parts.
 */
#include "charts/shell/ui/MainReports.h"

#include <QToolButton>

#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/DockButtons.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/services/IndicatorServices.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/services/ToolWindows.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ModalDialog.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"
#include "tools/reports/ui/frmCTPbuild.h"
#include "tools/reports/ui/frmEditSets.h"
#include "tools/reports/ui/frmReportManager.h"
#include "tools/reports/ui/frmRunReport.h"

namespace vx {

TMainReports::TMainReports(TVexorMainForm& main, TMainToolForms& tools)
    : QObject(&main), main_(main), tools_(tools) {}

// The tool window list is cleared only while it still names this report window, so an entry set by
// someone else stays.
TMainReports::~TMainReports() {
  if (runReport_ && main_.ToolWindows().RunReport == runReport_)
    main_.ToolWindows().RunReport = nullptr;
}

// Makes both windows together, once; runReport_ tells whether that has happened. The builder takes
// the report window by reference, so the report window comes first and gets its pointer to the
// builder afterwards.
void TMainReports::MakeReportWindows() {
  if (runReport_) return;
  runReport_ = new TfrmRunReport(&main_, this);
  ctpBuild_ = new TfrmCTPbuild(&main_, *this, *runReport_);
  runReport_->Builder = ctpBuild_;
  // Both windows share this handler, which ignores its number. The editor lives on the stack, so
  // it is gone once the modal call returns.
  const auto editSets = [this](int) {
    TfrmEditSets editor(&main_);
    ExecModal(editor);
  };
  runReport_->OnEditSets = editSets;
  ctpBuild_->OnEditSets = editSets;
  runReport_->OnBuildCustomReport = [this] {
    ctpBuild_->show();
    ctpBuild_->raise();
  };
  main_.ToolWindows().RunReport = runReport_;
}

TfrmRunReport& TMainReports::RunReport() {
  MakeReportWindows();
  return *runReport_;
}

TfrmCTPbuild& TMainReports::CTPBuild() {
  MakeReportWindows();
  return *ctpBuild_;
}

// RunReport() makes the report windows if they are missing, so opening the manager is enough to
// bring them into being, though not to show them.
void TMainReports::ShowReportManager(int paneIndex) {
  if (!main_.ActiveChartWindow()) return;
  TfrmReportManager manager(&main_, *this, RunReport(), paneIndex);
  ExecModal(manager);
}

// Fills the caller's record from the active window. On false the record is untouched, since the
// tests come before the first assignment. Swings is a plain pointer to what the chart box owns, so
// it must not outlive the box. The swing file name is empty when there is no primary swing file.
bool TMainReports::ActiveReportChart(TReportChart& chart) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w || !w->ChartBox || !w->ChartOf()) return false;
  TVxChartBox& box = *w->ChartBox;
  chart.Chart = w->ChartOf();
  chart.Swings = box.Swings.get();
  chart.CalendarDays = box.State.IsCalendarDays();
  chart.MarkerBar = box.MarkerBar;
  chart.SwingFileName =
      chart.Swings && chart.Swings->HasPrimary() ? chart.Swings->GetPrimaryName() : std::string();
  return true;
}

std::shared_ptr<void> TMainReports::ListenToMarker(std::function<void(int)> listener) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  return w ? w->ListenToMarker(std::move(listener)) : nullptr;
}

// With a histogram of the caller's own and a reload service, the grid is loaded into that
// histogram and the same pointer comes back. Otherwise a new pane is opened in the active window,
// also when own is given but the service is not set. The result is null when no chart window is
// active.
TVxAnalysis* TMainReports::ShowHistogram(TVxAnalysis* own, int pane, const IScoreGrid& grid,
                                         int number, int reportKind, const std::string& name) {
  const TIndicatorServices& indicators = IndicatorsOf(main_.Services());
  if (own && indicators.ReloadHistogram) {
    indicators.ReloadHistogram(*own, grid, number, name);
    if (TChartChildWindow* w = main_.ActiveChartWindow()) w->RepaintWindow();
    return own;
  }
  TChartChildWindow* active = main_.ActiveChartWindow();
  TVxAnalysis* made = active ? active->ShowHistogramPane(pane, grid, number, reportKind) : nullptr;
  // ShowHistogramPane is not given the name, so a named histogram is loaded a second time to
  // receive it.
  if (made && !name.empty() && indicators.ReloadHistogram)
    indicators.ReloadHistogram(*made, grid, number, name);
  if (TChartChildWindow* w = main_.ActiveChartWindow()) {
    w->ArrangePanes();
    w->RepaintWindow();
  }
  return made;
}

void TMainReports::EnsureCalendarDays() {
  TChartChildWindow* w = main_.ActiveChartWindow();
  // Acts on a daily chart that is in trading day mode; other periods and charts already on
  // calendar days are left without a message.
  if (!w || !w->ChartBox || w->ChartBox->Periodicity() != 'D' ||
      !w->ChartBox->State.IsTradingDays())
    return;
  ShowMessageBox("Switching to Calendar Day mode.");
  // setChecked emits no clicked signal, so the button is set to match and the command is called
  // separately.
  main_.ViewButtons().Button(TDockButton::CalendarDays)->setChecked(true);
  main_.ViewButtons().CalendarDays();
}

// The Fib price palette in its projection mode over an empty study, the chart's projection
// column and the grid beside it: the levels the palette's tools add show in both at once.
void TMainReports::StartCustomPriceProjection() {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w) return;
  tools_.ToolButtons().Buttons().ShowFibPriceForm(true);
  w->RefitView();
  w->ArrangePanes();
  w->CppGridForm().ShowDetails();
}

void TMainReports::ShowSavedHistogram(int pane, int number) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w) return;
  // The study is found by its number here, whereas ShowHistogram gets its scores as a grid from
  // the caller.
  w->ShowStoredHistogramPane(pane, number);
  w->ArrangePanes();
}

// A saved custom price projection: its lines into the window's grid, its bins in the column.
void TMainReports::ShowCppLines(int number) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w) return;
  w->CppColumn->show();
  // The view is made once for the window and kept there, because the histogram below is built on a
  // reference to it.
  if (!w->CppView) w->CppView = std::make_unique<TChartBoxAnalysisView>(*w->ChartBox);
  // An empty column or one holding another kind of analysis gets a new price histogram tied to the
  // window's grid. An existing price histogram stays, as it was given its grid when it was made.
  if (!dynamic_cast<TPriceHistogram*>(w->CppColumn->Analysis.get()))
    w->CppColumn->Analysis =
        std::make_unique<TPriceHistogram>(*w->CppView, &w->CppGridForm().Grid(), w->CppColumn);
  // The lines must be in the grid before the column is invalidated, or the column would be redrawn
  // from the grid's earlier content.
  w->CppGridForm().LoadStudy(number);
  w->CppColumn->InvalidateContent();
  w->RefitView();
  w->ArrangePanes();
}

bool TMainReports::PaneShowsHistogram(int number) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  return w && w->ShowsHistogram(number);
}

TVxPriceStudyBox* TMainReports::GetActiveCPPStudy() const {
  TChartChildWindow* w = main_.ActiveChartWindow();
  return w ? w->CppColumn : nullptr;
}

QWidget* TMainReports::GetActiveCPPGridForm() const {
  TChartChildWindow* w = main_.ActiveChartWindow();
  return w ? &w->CppGridForm() : nullptr;
}

IToolPane* TMainReports::ActiveToolPane() { return tools_.ActiveToolPane(); }

void TMainReports::SuppressChartPopup() { tools_.ToolButtons().SuppressChartPopup(); }

bool TMainReports::IsHotPivotsOn() { return tools_.ToolButtons().IsHotPivotsOn(); }

void TMainReports::HotPivotsClick() { tools_.ToolButtons().HotPivotsClick(); }

void TMainReports::BeginToolFormSession() { tools_.BeginToolFormSession(); }

void TMainReports::EndToolFormSession() { tools_.EndToolFormSession(); }

void TMainReports::HideToolForms() { tools_.ToolButtons().Buttons().HideToolForms(); }

void TMainReports::SetArrowCursor() { tools_.ToolButtons().SetArrowCursor(); }

// The bar's lower edge in the main window's coordinates, so whatever lies above the bar counts
// too: a bar 30 high whose top is at 24 gives 54. A missing or hidden bar gives 0.
int TMainReports::ToolBarHeight() {
  QWidget* bar = main_.TopControlBar;
  if (!bar || !bar->isVisible()) return 0;
  return bar->mapTo(&main_, QPoint(0, bar->height())).y();
}

}  // namespace vx
