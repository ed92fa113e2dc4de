/*
 * Creates the workspace windows and removes them again when their content cannot be loaded. A
 * chart window is made and adopted first and then asked to open its chart; only when that succeeds
 * does it get a tab, so a failure has just the window to close. The alert and quote windows share
 * one toggle, which looks for an open window of the same class. The main window, the manager and
 * the tabs are held by reference and must outlive the opener.
 */
#include "charts/shell/ui/WindowOpener.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "charts/live/ui/QuoteListForm.h"
#include "charts/shell/ui/AlertGridForm.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/WindowTabs.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/frmOpenChart.h"
#include "core/chart/Charts.h"
#include "core/settings/Vxdb.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

// Closes a workspace window (its frame when it has one).
void CloseWorkspaceWindow(TVxMDIBaseForm& window) {
  if (QMdiSubWindow* sub = window.SubWindow())
    sub->close();
  else
    window.close();
}

}  // namespace

void TWindowOpener::Adopt(TVxMDIBaseForm& window) {
  window.SetScreenManager(&manager_);
  window.AddToArea(*main_.MdiArea);
}

TChartChildWindow* TWindowOpener::NewChartWindow() {
  auto* window = new TChartChildWindow(&main_);
  Adopt(*window);
  return window;
}

void TWindowOpener::AddChartWindow(TChartChildWindow& window) {
  tabs_.Add(window);
  manager_.UpdateCaption();
}

void TWindowOpener::OpenChartDialog() {
  TChartChildWindow::TOpenRequest request;
  // The choice comes before the window is made, so a cancelled dialog leaves no empty window
  // behind.
  if (!ChooseChartToOpen(&main_, request)) return;
  request.Live = false;
  // Drops spread fields left over from the dialog when the choice is not a spread.
  if (!request.Spread.IsSpread) request.Spread = {};
  TChartChildWindow* window = NewChartWindow();
  if (!window->OpenChart(request)) {
    CloseWorkspaceWindow(*window);
    return;
  }
  AddChartWindow(*window);
}

bool TWindowOpener::OpenLiveChart(const std::string& symbol, const std::string& interval,
                                  bool allSessions) {
  TChartChildWindow::TOpenRequest request;
  request.Live = true;
  request.Symbol = symbol;
  request.Interval = interval;
  request.AllSessions = allSessions;
  // The match is exact: "Daily" gives 'D', while "daily" or "60" falls to 'I'.
  request.Periodicity = interval == "Daily"     ? 'D'
                        : interval == "Weekly"  ? 'W'
                        : interval == "Monthly" ? 'M'
                                                : 'I';
  TChartChildWindow* window = NewChartWindow();
  if (!window->OpenChart(request)) {
    CloseWorkspaceWindow(*window);
    return false;
  }
  AddChartWindow(*window);
  // The recent lists grow only after the chart has opened, so a symbol that fails is not
  // remembered.
  AddRecentListItem("Symbols", symbol);
  AddRecentListItem("Intervals", interval);
  return true;
}

bool TWindowOpener::OpenChartNumber(int chartNumber, int degree) {
  TChartRec row;
  try {
    // The row is read before a window exists, so an exception here needs only the message.
    row = TChartRec::CreateByKey(chartNumber);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  TChartChildWindow::TOpenRequest request;
  request.ChartNumber = chartNumber;
  request.ChartName = row.Name;
  request.Vendor = row.Vendor;
  request.Periodicity = row.Type;
  TChartChildWindow* window = NewChartWindow();
  if (!window->OpenChart(request)) {
    CloseWorkspaceWindow(*window);
    return false;
  }
  // A degree of 0 leaves the window's own setting alone.
  if (degree != 0) window->ShowAtrDegree(degree);
  AddChartWindow(*window);
  return true;
}

bool TWindowOpener::OpenChartFromDocument(const TWorkspaceWindow& element, bool liveAllowed,
                                          std::string& why) {
  TChartChildWindow* window = NewChartWindow();
  if (window->LoadChart(element, liveAllowed, why)) {
    // A place saved in a larger window area, or on another screen, is brought inside this one.
    window->KeepInsideArea();
    // Adds the tab directly and not through AddChartWindow, so the workspace caption is not
    // updated here.
    tabs_.Add(*window);
    return true;
  }
  CloseWorkspaceWindow(*window);
  return false;
}

template <class T>
T* TWindowOpener::FindWindowOf() const {
  // Returns the first match; the toggle relies on there being at most one window of the class.
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (auto* w = qobject_cast<T*>(sub->widget())) return w;
  return nullptr;
}

template <class T, class Attach>
TVxMDIBaseForm* TWindowOpener::ToggleWindow(Attach attach) {
  if (T* open = FindWindowOf<T>()) {
    CloseWorkspaceWindow(*open);
    return nullptr;
  }
  auto* window = new T(&main_);
  // The data is attached before the window is adopted, so it is already in place when Setup runs.
  attach(*window);
  Adopt(*window);
  window->Setup();
  window->KeepInsideArea();
  tabs_.Add(*window);
  return window;
}

TVxMDIBaseForm* TWindowOpener::ToggleAlertWindow() {
  return ToggleWindow<TAlertGridForm>([this](TAlertGridForm& window) {
    window.SetAlerts(main_.AlertList().WindowModel(), &manager_);
  });
}

TVxMDIBaseForm* TWindowOpener::ToggleQuoteListWindow() {
  return ToggleWindow<TQuoteListForm>([this](TQuoteListForm& window) {
    window.SetQuoteRecords(main_.QuoteRecords(), &manager_);
  });
}

}  // namespace vx
