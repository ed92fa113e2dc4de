// The chart window's indicator panes and overlays: the pane menu, the chart menu's "Indicators",
// the option dialogs by element name, the overlay check marks, the pane layout and size
// commands, time bands, histogram panes and the "indicators" element.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <pugixml.hpp>

#include "charts/panes/PriceOverlay.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/IndicatorMenus.h"
#include "charts/window/TimeStudyLayout.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/services/IndicatorServices.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "core/swings/SwingsManager.h"

namespace vx {

namespace {

// Both item lists end their visible part with a hidden item of this caption. The chart menu gets
// one after the overlays and another at its end, the pane menu only the one at its end.
const char* const kFormulaCaption = "Formula...";

}  // namespace

// Works on the pane the menu was opened on, as MenuPane gives it. The analysis hands back a
// handler to call, and one left empty means there are no properties to open, so nothing happens.
void TChartIndicatorPanes::ShowMenuPaneProperties() {
  TVxTimeStudyBox* pane = MenuPane();
  if (!pane || !pane->Analysis) return;
  std::function<void()> handler;
  pane->Analysis->GetPropertiesHandler(handler);
  if (handler) handler();
}

// The tag is the one the last TimeStudyPopUpMenuPopup stored, so that must have run before this
// command.
void TChartIndicatorPanes::ShowTimeReports() { w_.Host().ReportManagerCommand(paneMenuTag_); }

// The five overlays, then the fifteen pane indicators and a hidden "Formula...". In the chart
// menu the overlays call the main window's commands and two hidden items follow them; in the
// pane menu they only show their check marks.
void TChartIndicatorPanes::AddIndicatorItems(QMenu* menu, bool paneMenu) {
  for (const TIndicatorItem& overlay : kOverlayMenuItems) {
    QAction* a = menu->addAction(QString::fromLatin1(overlay.Caption));
    // CheckOverlayItems later finds the overlay by this name. Items without data, such as the
    // separator and the pane indicators, are skipped there.
    a->setData(QString::fromLatin1(overlay.ElementName));
    a->setCheckable(true);
    if (!paneMenu) {
      const std::string name = overlay.ElementName;
      QObject::connect(a, &QAction::triggered, &w_, [this, name] {
        // Qt flips a checkable action before it emits triggered, so the clicked mark is already
        // wrong here. It is set back from what the chart really shows before the command runs.
        CheckOverlayItems(w_.Indicators1);  // a cancelled dialog leaves the mark as it was
        w_.Host().OverlayCommand(name);
      });
    }
  }
  if (!paneMenu) {
    menu->addAction(QString::fromLatin1(kFormulaCaption))->setVisible(false);
    menu->addAction(QStringLiteral("Outside Indicators..."))->setVisible(false);
  }
  menu->addSeparator();
  for (const TIndicatorItem& item : kPaneIndicatorMenuItems) {
    QAction* a = menu->addAction(QString::fromLatin1(item.Caption));
    const std::string name = item.ElementName;
    QObject::connect(a, &QAction::triggered, &w_, [this, name, paneMenu] {
      // The tag is read when the item is clicked, not when the menu is built, so one menu serves
      // whichever pane it was last opened on. The chart menu passes 0, which is no number of an
      // open pane.
      ShowIndicatorProperties(paneMenu ? paneMenuTag_ : 0, name);
    });
  }
  menu->addAction(QString::fromLatin1(kFormulaCaption))->setVisible(false);
}

// Safe to call at any time as far as commands go: setChecked does not emit triggered, so
// refreshing the marks never runs an overlay command.
void TChartIndicatorPanes::CheckOverlayItems(QMenu* menu) const {
  for (QAction* a : menu->actions()) {
    const QString name = a->data().toString();
    if (name.isEmpty()) continue;
    a->setChecked(IsOverlayShowing(*w_.ChartBox, OverlaySlotOf(name.toStdString())));
  }
}

// Gives null once the manager no longer numbers the remembered pane above 0, so a menu command
// must test the result before using it.
TVxTimeStudyBox* TChartIndicatorPanes::MenuPane() const {
  return menuPane_ && w_.TimeStudyManager->PaneNumber(menuPane_) > 0 ? menuPane_.data() : nullptr;
}

// Has to run before the pane menu's items are used, because it stores the pane and the tag they
// act on. A null pane is allowed: the facts about a pane and its analysis then keep their
// defaults.
void TChartIndicatorPanes::TimeStudyPopUpMenuPopup(TVxTimeStudyBox* pane) {
  if (w_.Host().ToolFormMode()) w_.SwingCommands().CloseAnalysisWindows();
  menuPane_ = pane;
  TPaneMenuFacts f;
  f.SizeIndex = w_.TimeStudyManager->SizeIndex;
  f.ChartHasData = w_.RealBarCount() > 0;
  // HasPrimarySwings is a callback that may be unset, and an unset one counts as no swings.
  f.HasPrimarySwings = w_.ChartBox->HasPrimarySwings && w_.ChartBox->HasPrimarySwings();
  f.Tabbed = w_.ChartBox->State.IsIndicatorsTabbed();
  if (pane) {
    f.OnPane = true;
    f.PaneNumber = w_.TimeStudyManager->PaneNumber(pane);
    f.PaneShowsBand = pane->TimeBandOn;
    if (pane->Analysis) {
      f.HasAnalysis = true;
      pane->Analysis->GetPropertiesCaption(f.PropertiesCaption);
      pane->Analysis->GetDetailsCaption(f.DetailsCaption);
      f.DetailsEnabled = pane->Analysis->GetDetailsEnabled();
    }
  }
  // The tag of the previous popup goes in and the one to keep comes back in s.Tag, so paneMenuTag_
  // must not be changed before this call.
  const TPaneMenuState s = PreparePaneMenu(f, paneMenuTag_);
  for (int i = 0; i < 5; ++i) w_.PaneSizeItems[i]->setChecked(s.SizeChecked[size_t(i)]);
  w_.Menus().Item(TChartCmd::TimeBands)->setEnabled(s.TimeBandsEnabled);
  w_.Menus().Item(TChartCmd::Tabbed)->setChecked(s.TabbedChecked);
  auto apply = [](QAction* a, const TMenuItemState& state) {
    a->setText(QString::fromStdString(state.Caption));
    a->setVisible(state.Visible);
    a->setEnabled(state.Enabled);
  };
  apply(w_.Menus().Item(TChartCmd::RemoveTimeBands), s.RemoveBands);
  apply(w_.Menus().Item(TChartCmd::PaneProperties), s.Properties);
  apply(w_.Menus().Item(TChartCmd::PaneDetails), s.Details);
  // The report manager is a window of its own: without it the item would open nothing.
  w_.Menus().Item(TChartCmd::TimeReports)->setEnabled(w_.Host().HasReportManager());
  paneMenuTag_ = s.Tag;
}

// ---- Dialogs and histograms ----

void TChartIndicatorPanes::ShowIndicatorProperties(int paneNumber, const std::string& elementName) {
  w_.Host().LeaveCrosshairState();
  const auto& dialog = IndicatorsOf(w_.Host().Services()).IndicatorDialog;
  // A name of no pane indicator opens nothing, and so asks for no new pane either.
  if (!dialog || !IsPaneIndicatorName(elementName)) return;
  TVxTimeStudyBox* pane = w_.TimeStudyManager->GetPane(paneNumber);
  if (!pane) return;
  // A result of 0 leaves Modified as it was instead of clearing it, since earlier changes may
  // still be unsaved.
  if (dialog(elementName, w_, *pane, &w_) != 0) w_.Modified = true;
}

// The pane owns the returned analysis, so the pointer is good only until the pane gets another
// analysis or is closed. Null means that no maker is installed or no pane was given.
TVxAnalysis* TChartIndicatorPanes::ShowHistogramPane(int paneNumber, const IScoreGrid& grid,
                                                     int histogramNumber, int reportType) {
  const auto& make = IndicatorsOf(w_.Host().Services()).HistogramFromGrid;
  if (!make) return nullptr;
  TVxTimeStudyBox* pane = w_.TimeStudyManager->GetPane(paneNumber);
  if (!pane) return nullptr;
  // Destroys the old analysis before the new one is built on the same pane. Assignment alone would
  // build the new one first, and both would exist at once.
  pane->Analysis.reset();
  pane->Analysis = make(w_.AnalysisView(), pane, grid, reportType, histogramNumber);
  pane->InvalidateContent();
  w_.Modified = true;
  return pane->Analysis.get();
}

TVxAnalysis* TChartIndicatorPanes::ShowStoredHistogramPane(int paneNumber, int histogramNumber) {
  const auto& make = IndicatorsOf(w_.Host().Services()).StoredHistogram;
  if (!make) return nullptr;
  TVxTimeStudyBox* pane = w_.TimeStudyManager->GetPane(paneNumber);
  if (!pane) return nullptr;
  pane->Analysis.reset();
  try {
    pane->Analysis = make(w_.AnalysisView(), pane, histogramNumber);
  } catch (const std::exception& e) {
    // After a throw the assignment has not taken place, so Analysis is still empty from the reset
    // above and the method returns null. The pane itself stays open and is repainted.
    ShowMessageBox(e.what());
  }
  pane->InvalidateContent();
  w_.Modified = true;
  return pane->Analysis.get();
}

bool TChartIndicatorPanes::ShowsHistogram(int histogramNumber) const {
  return w_.TimeStudyManager->ShowsHistogram(histogramNumber);
}

bool TChartIndicatorPanes::HasIndicatorPanes() const {
  return w_.TimeStudyManager->HasIndicatorPanes();
}

void TChartIndicatorPanes::ClosePane(TVxTimeStudyBox* pane) {
  // Forgotten before the close, so that no later menu command reaches for this pane.
  if (menuPane_ == pane) menuPane_ = nullptr;
  w_.TimeStudyManager->ClosePane(pane);
}

void TChartIndicatorPanes::SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text) {
  w_.TimeStudyManager->SetPaneCaption(pane, text);
}

// ---- Layout commands ----

void TChartIndicatorPanes::SetPanesTabbed() {
  // The layout is held twice: TogglePanesTabbed asks the manager, while the popup takes its check
  // mark from the chart box's state. Both must change together, here and in SetPanesStacked.
  w_.TimeStudyManager->SetTabbed();
  w_.ChartBox->State.SetIndicatorsTabbed();
}

void TChartIndicatorPanes::SetPanesStacked() {
  w_.TimeStudyManager->SetStacked();
  w_.ChartBox->State.ClearIndicatorsTabbed();
}

void TChartIndicatorPanes::TogglePanesTabbed() {
  w_.TimeStudyManager->IsTabbed() ? SetPanesStacked() : SetPanesTabbed();
}

void TChartIndicatorPanes::ShowAllPanes() { w_.TimeStudyManager->ShowAll(); }

void TChartIndicatorPanes::HideAllPanes() { w_.TimeStudyManager->HideAll(); }

void TChartIndicatorPanes::ToggleAllPanes() {
  // Without panes nothing is shown or hidden, so Hidden keeps its value.
  if (!w_.TimeStudyManager->HasPanes()) return;
  w_.TimeStudyManager->Hidden ? ShowAllPanes() : HideAllPanes();
}

void TChartIndicatorPanes::RemoveAllPanes() {
  menuPane_ = nullptr;
  w_.TimeStudyManager->CloseAllPanes();
  w_.Modified = true;
  w_.UpdateMainCommands();
}

void TChartIndicatorPanes::RepaintPanes() { w_.TimeStudyManager->RepaintPanes(); }

void TChartIndicatorPanes::SetPaneSize(int sizeIndex) {
  w_.TimeStudyManager->SetPaneSize(sizeIndex);
  w_.Modified = true;
}

// ---- Time bands and removing a pane ----

void TChartIndicatorPanes::ShowTimeBands(TVxTimeStudyBox* pane) {
  // Comes before the checks, so the crosshair state ends even when no band window opens.
  w_.Host().LeaveCrosshairState();
  const bool swings = w_.ChartBox->HasPrimarySwings && w_.ChartBox->HasPrimarySwings();
  ITimeBandWindow* bands = w_.Host().Services().ToolWindows.TradeBnd;
  if (!swings || !pane || !bands) return;
  bands->SetChartBox(pane);
  // The chart box keeps ownership of the swings; the window gets a plain pointer. Pane, swings,
  // chart and bar are all set before Show, so that it opens on this chart's values.
  bands->SetSwings(w_.ChartBox->Swings.get());
  bands->SetChartWindow(&w_);
  // Without cursors the bar falls back to 0.
  bands->SetBar(w_.Cursors ? w_.Cursors->Marker.BarIndex() : 0);
  bands->Show();
}

void TChartIndicatorPanes::RemoveTimeBands(TVxTimeStudyBox* pane) {
  if (pane) pane->RemoveTimeBand();
}

void TChartIndicatorPanes::RemoveThisWindow(TVxTimeStudyBox* pane) {
  if (!pane) return;
  if (pane->Analysis) {
    std::string name;
    pane->Analysis->GetElementName(name);
    IRunReportForm* runner = w_.Host().Services().ToolWindows.RunReport;
    // The runner is told while the analysis still exists, as ClosePane below may destroy it with
    // the pane. Only a visible runner showing interest in a "histogram" element is told; other
    // analyses just close.
    if (name == "histogram" && runner && runner->IsVisible())
      runner->ReleaseHistogram(pane->Analysis.get());
  }
  ClosePane(pane);
  w_.UpdateMainCommands();
}

// ---- The "indicators" element ----

void TChartIndicatorPanes::WriteOverlayIndicators(pugi::xml_node node) const {
  // The vx:: is needed: inside this method the plain name would find the member itself, which
  // hides the free function of the same name. The same holds for the reading below.
  vx::WriteOverlayIndicators(*w_.ChartBox, node);
}

void TChartIndicatorPanes::ReadOverlayIndicators(const pugi::xml_node& element) {
  vx::ReadOverlayIndicators(*w_.ChartBox, element);
}

}  // namespace vx
