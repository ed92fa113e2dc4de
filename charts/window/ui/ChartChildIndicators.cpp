// The chart window's indicator panes and overlays: the pane menu, the chart menu's "Indicators",
// the option dialogs by element name, the overlay check marks, the pane layout and size
// commands, time bands, histogram panes and the "indicators" element.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <pugixml.hpp>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/IndicatorMenus.h"
#include "core/services/IndicatorServices.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "core/services/MessagePrompt.h"
#include "charts/panes/PriceOverlay.h"
#include "charts/window/ui/ShellHost.h"
#include "core/swings/SwingsManager.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/TimeStudyLayout.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/services/ToolServices.h"

namespace vx {

namespace {

const char* const kFormulaCaption = "Formula...";

// Makes an item owned by its menu; the object name lets it be found by name, whatever its caption
// says later.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromLatin1(caption));
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

}  // namespace

// Builds the items and their connections once; what depends on the moment is set when a menu
// opens. Indicators1 and TimeStudyPopUpMenu have to exist by then, so the chart menu is built
// first.
void TChartChildWindow::BuildIndicatorMenus() {
  // The chart menu's "Indicators" (made with the chart menu).
  AddIndicatorItems(Indicators1, false);
  // Overlays can come and go without this menu, so the marks are read again at each opening.
  connect(Indicators1, &QMenu::aboutToShow, this, [this] { CheckOverlayItems(Indicators1); });

  // The pane menu.
  QMenu* m = TimeStudyPopUpMenu;
  PanePropertiesItem = Item(m, "PanePropertiesItem", "Properties...");
  connect(PanePropertiesItem, &QAction::triggered, this, [this] {
    TVxTimeStudyBox* pane = MenuPane();
    if (!pane || !pane->Analysis) return;
    // The analysis fills in the handler if it has properties to show; an empty one is not called,
    // as calling an empty std::function throws.
    std::function<void()> handler;
    pane->Analysis->GetPropertiesHandler(handler);
    if (handler) handler();
  });
  PaneDetailsItem = Item(m, "PaneDetailsItem", "Details...");
  TechnicalIndicatorsItem = m->addMenu(QStringLiteral("Technical Indicators"));
  TechnicalIndicatorsItem->setObjectName(QStringLiteral("TechnicalIndicatorsItem"));
  AddIndicatorItems(TechnicalIndicatorsItem, true);
  connect(TechnicalIndicatorsItem, &QMenu::aboutToShow, this,
          [this] { CheckOverlayItems(TechnicalIndicatorsItem); });
  TimeReportsItem = Item(m, "TimeReportsItem", "Time Reports...");
  connect(TimeReportsItem, &QAction::triggered, this,
          [this] { Host().ReportManagerCommand(paneMenuTag_); });
  m->addSeparator();
  TimeBandsItem = Item(m, "TimeBandsItem", "Time Bands");
  connect(TimeBandsItem, &QAction::triggered, this, [this] { ShowTimeBands(MenuPane()); });
  RemoveTimeBandsItem = Item(m, "RemoveTimeBandsItem", "Remove Time Bands");
  connect(RemoveTimeBandsItem, &QAction::triggered, this, [this] { RemoveTimeBands(MenuPane()); });
  m->addSeparator();
  TabbedItem = Item(m, "TabbedItem", "Tabbed");
  TabbedItem->setCheckable(true);
  // Connected to triggered, which setChecked does not emit: setting the mark as the menu opens
  // therefore does not switch the layout.
  connect(TabbedItem, &QAction::triggered, this, [this] { TogglePanesTabbed(); });
  RemoveThisWindowItem = Item(m, "RemoveThisWindowItem", "Remove This Window");
  connect(RemoveThisWindowItem, &QAction::triggered, this,
          [this] { RemoveThisWindow(MenuPane()); });
  PaneWindowSize = m->addMenu(QStringLiteral("Time Window Size"));
  PaneWindowSize->setObjectName(QStringLiteral("PaneWindowSize"));
  // An action group is exclusive by default, so checking one size clears the mark of the one
  // before.
  auto* sizes = new QActionGroup(PaneWindowSize);
  for (int i = 0; i < 5; ++i) {
    PaneSizeItems[i] = PaneWindowSize->addAction(QString::fromLatin1(kTimeStudySizeNames[i]));
    PaneSizeItems[i]->setCheckable(true);
    sizes->addAction(PaneSizeItems[i]);
    connect(PaneSizeItems[i], &QAction::triggered, this, [this, i] { SetPaneSize(i); });
  }
}

// The five overlays, then the fifteen pane indicators and a hidden "Formula...". In the chart
// menu the overlays call the main window's commands and two hidden items follow them; in the
// pane menu they only show their check marks.
void TChartChildWindow::AddIndicatorItems(QMenu* menu, bool paneMenu) {
  for (const TIndicatorItem& overlay : kOverlayMenuItems) {
    QAction* a = menu->addAction(QString::fromLatin1(overlay.Caption));
    // The element name kept with the item is what CheckOverlayItems goes by. Items without it,
    // such as the pane indicators and the separator, are passed over there.
    a->setData(QString::fromLatin1(overlay.ElementName));
    a->setCheckable(true);
    if (!paneMenu) {
      const std::string name = overlay.ElementName;
      connect(a, &QAction::triggered, this, [this, name] {
        CheckOverlayItems(Indicators1);  // a cancelled dialog leaves the mark as it was
        Host().OverlayCommand(name);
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
    // Copied into the connection below. The pane menu passes the tag of its latest opening, read
    // at the click and not when the menu is built; the chart menu passes 0, which MenuPane does
    // not count as the number of a pane.
    const std::string name = item.ElementName;
    connect(a, &QAction::triggered, this,
            [this, name, paneMenu] { ShowIndicatorProperties(paneMenu ? paneMenuTag_ : 0, name); });
  }
  menu->addAction(QString::fromLatin1(kFormulaCaption))->setVisible(false);
}

// Sets the marks from what the chart box shows now. The name kept with an item leads to its
// overlay slot; setChecked does not run the item's command.
void TChartChildWindow::CheckOverlayItems(QMenu* menu) const {
  for (QAction* a : menu->actions()) {
    const QString name = a->data().toString();
    if (name.isEmpty()) continue;
    a->setChecked(IsOverlayShowing(*ChartBox, OverlaySlotOf(name.toStdString())));
  }
}

// Gives the pane the menu was opened on only while the manager still numbers it. A pane closed
// since then has no number above 0 and yields nullptr, which the commands that use this take as
// "do nothing".
TVxTimeStudyBox* TChartChildWindow::MenuPane() const {
  return menuPane_ && TimeStudyManager->PaneNumber(menuPane_) > 0 ? menuPane_.data() : nullptr;
}

// Collects the facts about the pane, the chart and the layout, has PreparePaneMenu turn them into
// item states and applies those. It may be called with no pane: the pane facts then keep their
// defaults and MenuPane gives nullptr.
void TChartChildWindow::TimeStudyPopUpMenuPopup(TVxTimeStudyBox* pane) {
  if (Host().ToolFormMode()) CloseAnalysisWindows();
  menuPane_ = pane;
  TPaneMenuFacts f;
  f.SizeIndex = TimeStudyManager->SizeIndex;
  f.ChartHasData = RealBarCount() > 0;
  // The callback may be unset, so it is tested before it is called; unset counts as no primary
  // swings.
  f.HasPrimarySwings = ChartBox->HasPrimarySwings && ChartBox->HasPrimarySwings();
  f.Tabbed = ChartBox->State.IsIndicatorsTabbed();
  if (pane) {
    f.OnPane = true;
    f.PaneNumber = TimeStudyManager->PaneNumber(pane);
    f.PaneShowsBand = pane->TimeBandOn;
    if (pane->Analysis) {
      f.HasAnalysis = true;
      pane->Analysis->GetPropertiesCaption(f.PropertiesCaption);
      pane->Analysis->GetDetailsCaption(f.DetailsCaption);
      f.DetailsEnabled = pane->Analysis->GetDetailsEnabled();
    }
  }
  // The tag of the previous opening goes in and the new one is stored at the end. Until then
  // paneMenuTag_ must keep its old value, as PreparePaneMenu receives it.
  const TPaneMenuState s = PreparePaneMenu(f, paneMenuTag_);
  for (int i = 0; i < 5; ++i) PaneSizeItems[i]->setChecked(s.SizeChecked[size_t(i)]);
  TimeBandsItem->setEnabled(s.TimeBandsEnabled);
  TabbedItem->setChecked(s.TabbedChecked);
  auto apply = [](QAction* a, const TMenuItemState& state) {
    a->setText(QString::fromStdString(state.Caption));
    a->setVisible(state.Visible);
    a->setEnabled(state.Enabled);
  };
  apply(RemoveTimeBandsItem, s.RemoveBands);
  apply(PanePropertiesItem, s.Properties);
  apply(PaneDetailsItem, s.Details);
  // The report manager is a window of its own: without it the item would open nothing.
  TimeReportsItem->setEnabled(Host().HasReportManager());
  // The time reports and the pane menu's indicator items read this tag when they are clicked.
  paneMenuTag_ = s.Tag;
}

// ---- Dialogs and histograms ----

void TChartChildWindow::ShowIndicatorProperties(int paneNumber, const std::string& elementName) {
  // The cross-hair is left first, even if no dialog follows. The dialog comes from the indicator
  // services, and a result other than 0 counts as a change to the chart window.
  Host().LeaveCrosshairState();
  const auto& dialog = IndicatorsOf(Host().Services()).IndicatorDialog;
  // A name of no pane indicator opens nothing, and so asks for no new pane either.
  if (!dialog || !IsPaneIndicatorName(elementName)) return;
  TVxTimeStudyBox* pane = TimeStudyManager->GetPane(paneNumber);
  if (!pane) return;
  if (dialog(elementName, *this, *pane, this) != 0) Modified = true;
}

// Puts a histogram made from the grid into the pane and returns it. The pane keeps ownership, so
// the pointer is good only as long as that analysis stays there; nullptr means that there was no
// maker, no pane or no result.
TVxAnalysis* TChartChildWindow::ShowHistogramPane(int paneNumber, const IScoreGrid& grid,
                                                  int histogramNumber, int reportType) {
  const auto& make = IndicatorsOf(Host().Services()).HistogramFromGrid;
  if (!make) return nullptr;
  TVxTimeStudyBox* pane = TimeStudyManager->GetPane(paneNumber);
  if (!pane) return nullptr;
  // The old analysis goes before the new one is made: plain assignment would build the new one on
  // the pane while the old one was still attached to it.
  pane->Analysis.reset();
  pane->Analysis = make(AnalysisView(), pane, grid, reportType, histogramNumber);
  pane->InvalidateContent();
  Modified = true;
  return pane->Analysis.get();
}

TVxAnalysis* TChartChildWindow::ShowStoredHistogramPane(int paneNumber, int histogramNumber) {
  const auto& make = IndicatorsOf(Host().Services()).StoredHistogram;
  if (!make) return nullptr;
  TVxTimeStudyBox* pane = TimeStudyManager->GetPane(paneNumber);
  if (!pane) return nullptr;
  pane->Analysis.reset();
  // A histogram that cannot be made is reported to the user and goes no further. The pane has
  // already lost its old analysis, so it is repainted without one and the caller gets nullptr.
  try {
    pane->Analysis = make(AnalysisView(), pane, histogramNumber);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  pane->InvalidateContent();
  Modified = true;
  return pane->Analysis.get();
}

bool TChartChildWindow::ShowsHistogram(int histogramNumber) const {
  return TimeStudyManager->ShowsHistogram(histogramNumber);
}

bool TChartChildWindow::HasIndicatorPanes() const { return TimeStudyManager->HasIndicatorPanes(); }

// Forgets the menu's pane before closing it, so that a menu command coming later does not act on
// it.
void TChartChildWindow::ClosePane(TVxTimeStudyBox* pane) {
  if (menuPane_ == pane) menuPane_ = nullptr;
  TimeStudyManager->ClosePane(pane);
}

// Brings the interface back to the concrete pane, so that both forms of the call go through the
// same clean-up.
void TChartChildWindow::ClosePane(IIndicatorPane& pane) {
  ClosePane(dynamic_cast<TVxTimeStudyBox*>(&pane));
}

void TChartChildWindow::SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text) {
  TimeStudyManager->SetPaneCaption(pane, text);
}

IAnalysisView& TChartChildWindow::AnalysisView() { return TimeStudyManager->View(); }

void TChartChildWindow::UpdateMainCommands() { Host().UpdateCommandStates(); }

// ---- Layout commands ----

void TChartChildWindow::SetPanesTabbed() {
  // The layout is held twice: the manager arranges the panes, the chart box's State is what the
  // pane menu's check mark reads. Both have to change together, here and in SetPanesStacked, or
  // the mark would show the wrong layout.
  TimeStudyManager->SetTabbed();
  ChartBox->State.SetIndicatorsTabbed();
}

void TChartChildWindow::SetPanesStacked() {
  TimeStudyManager->SetStacked();
  ChartBox->State.ClearIndicatorsTabbed();
}

// Goes by the manager's layout and not by the item's check mark, which Qt has already flipped by
// the time the command runs.
void TChartChildWindow::TogglePanesTabbed() {
  TimeStudyManager->IsTabbed() ? SetPanesStacked() : SetPanesTabbed();
}

void TChartChildWindow::ShowAllPanes() { TimeStudyManager->ShowAll(); }

void TChartChildWindow::HideAllPanes() { TimeStudyManager->HideAll(); }

// Shows the panes if they are hidden and hides them otherwise; with no panes the Hidden flag is
// left alone.
void TChartChildWindow::ToggleAllPanes() {
  if (!TimeStudyManager->HasPanes()) return;
  TimeStudyManager->Hidden ? ShowAllPanes() : HideAllPanes();
}

void TChartChildWindow::RemoveAllPanes() {
  // Cleared first, since the pane the menu was opened on is among those about to close.
  menuPane_ = nullptr;
  TimeStudyManager->CloseAllPanes();
  Modified = true;
  UpdateMainCommands();
}

void TChartChildWindow::RepaintPanes() { TimeStudyManager->RepaintPanes(); }

// The index runs from 0 to 4 in the order of the size items; both menus later compare it with the
// manager's SizeIndex to set their marks.
void TChartChildWindow::SetPaneSize(int sizeIndex) {
  TimeStudyManager->SetPaneSize(sizeIndex);
  Modified = true;
}

// ---- Time bands and removing a pane ----

void TChartChildWindow::ShowTimeBands(TVxTimeStudyBox* pane) {
  Host().LeaveCrosshairState();
  const bool swings = ChartBox->HasPrimarySwings && ChartBox->HasPrimarySwings();
  ITimeBandWindow* bands = Host().Services().ToolWindows.TradeBnd;
  // Time bands need primary swings, a pane and the band window; if one is missing, nothing opens,
  // though the cross-hair has been left.
  if (!swings || !pane || !bands) return;
  bands->SetChartBox(pane);
  bands->SetSwings(ChartBox->Swings.get());
  bands->SetChartWindow(this);
  // Starts at the marker's bar, or at bar 0 without cursors. The window gets its pane, swings,
  // chart window and bar before it shows.
  bands->SetBar(Cursors ? Cursors->Marker.BarIndex() : 0);
  bands->Show();
}

void TChartChildWindow::RemoveTimeBands(TVxTimeStudyBox* pane) {
  if (pane) pane->RemoveTimeBand();
}

std::shared_ptr<void> TChartChildWindow::ListenToMarker(
    std::function<void(int barNumber)> listener) {
  // The token is handed out as shared_ptr<void>, so that the caller can hold the listener without
  // knowing its type; it is destroyed with its last holder. nullptr says that nothing listens:
  // there are no cursors, or the marker gave no slot.
  if (!Cursors) return nullptr;
  auto token = std::make_shared<TMarkeeListener>(Cursors->Marker.Listen(std::move(listener)));
  if (token->Slot() < 0) return nullptr;
  return token;
}

TSwingsManager* TChartChildWindow::PriceSwings() { return ChartBox ? ChartBox->Swings.get() : nullptr; }

// A visible run report is told to release a histogram while the analysis still exists; after
// ClosePane the pointer could no longer be handed over. The main window's commands are updated
// last, when the pane is gone.
void TChartChildWindow::RemoveThisWindow(TVxTimeStudyBox* pane) {
  if (!pane) return;
  if (pane->Analysis) {
    std::string name;
    pane->Analysis->GetElementName(name);
    IRunReportForm* runner = Host().Services().ToolWindows.RunReport;
    if (name == "histogram" && runner && runner->IsVisible())
      runner->ReleaseHistogram(pane->Analysis.get());
  }
  ClosePane(pane);
  UpdateMainCommands();
}

// ---- The "indicators" element ----

void TChartChildWindow::WriteOverlayIndicators(pugi::xml_node node) const {
  // The vx:: is needed: inside the class the plain name finds this method, which takes no chart
  // box, and not the function of the same name. The reader below needs it for the same reason.
  vx::WriteOverlayIndicators(*ChartBox, node);
}

void TChartChildWindow::ReadOverlayIndicators(const pugi::xml_node& element) {
  vx::ReadOverlayIndicators(*ChartBox, element);
}

}  // namespace vx
