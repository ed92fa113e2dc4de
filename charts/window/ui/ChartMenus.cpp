// The chart window's popup menus made from their table (charts/window/ChartMenuTable.h), each
// command run by its id, and the chart menu and the study columns' menus made ready before they
// open.
#include "charts/window/ui/ChartMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/TimeStudyLayout.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartObjectMenu.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/services/FormulaListService.h"
#include "core/services/ToolServices.h"

namespace vx {

// Turns the menu table into live Qt menus and routes each chosen item to the part of the window
// that does the work. BuildMenus walks the table once and AddItem keeps each command's action in
// items_; a triggered action comes back through Run, which hands it to one of the window's helper
// objects or to the host. Just before a menu opens, its popup handler looks the same actions up
// through Item and sets their checks and enabling from the current state. BuildMenus therefore has
// to run before Item or a popup handler is used, because items_ holds null pointers until then.
void TChartMenus::BuildMenus() {
  using M = TChartMenuId;
  // Slots begin as null. The window's own menus are entered here, while a submenu's slot is filled
  // when its Submenu entry is reached, so in the table that entry must stand before the entries
  // that go into the submenu.
  QMenu* menus[kChartMenuCount] = {};
  menus[int(M::Chart)] = w_.PicManagementMenu;
  menus[int(M::Object)] = w_.LineHitPopupMenu;
  menus[int(M::Crosshair)] = w_.CrossHairPopupMenu;
  menus[int(M::Prz)] = w_.PRZManagementMenu;
  menus[int(M::Cpp)] = w_.CPPManagementMenu;
  menus[int(M::Pane)] = w_.TimeStudyPopUpMenu;
  // Only the six menus entered above have a slot by now; a submenu gets its name where it is made.
  for (int i = 0; i < kChartMenuCount; ++i)
    if (menus[i]) menus[i]->setObjectName(QString::fromLatin1(ChartMenuSpec(TChartMenuId(i)).Name));
  for (const TChartMenuEntry& e : ChartMenuEntries()) {
    QMenu* menu = menus[int(e.Menu)];
    switch (e.Kind) {
      case TChartMenuEntryKind::Command:
        AddItem(*menu, e.Command);
        break;
      case TChartMenuEntryKind::Separator:
        menu->addSeparator();
        break;
      case TChartMenuEntryKind::Submenu: {
        const TChartMenuSpec& spec = ChartMenuSpec(e.Submenu);
        QMenu* sub = menu->addMenu(QString::fromLatin1(spec.Caption));
        sub->setObjectName(QString::fromLatin1(spec.Name));
        // A submenu's item in its parent is a separate QAction, which the name given to the menu
        // does not reach. With NamedItem set, a search by object name finds the action as well.
        if (spec.NamedItem) sub->menuAction()->setObjectName(QString::fromLatin1(spec.Name));
        menus[int(e.Submenu)] = sub;
        break;
      }
      case TChartMenuEntryKind::SizeChoices:
        // The size choices can stand in two menus, and each set keeps its own array because a
        // QAction's check mark belongs to that action alone.
        AddSizeChoices(*menu, e.Menu == M::PaneWindowSize ? w_.PaneSizeItems : w_.WindowSizeItems);
        break;
      case TChartMenuEntryKind::IndicatorItems:
        w_.IndicatorPanes().AddIndicatorItems(menu, e.Menu == M::TechnicalIndicators);
        break;
    }
  }
  // These members can be set only after the loop has made the submenus, and they must be set
  // before the connections below and the first popup, which use them without a null test.
  w_.Indicators1 = menus[int(M::Indicators)];
  w_.AlertsItems = menus[int(M::Alerts)];
  w_.MyAlertsItem = menus[int(M::MyAlerts)];
  w_.WindowSize1 = menus[int(M::WindowSize)];
  w_.TechnicalIndicatorsItem = menus[int(M::TechnicalIndicators)];
  w_.PaneWindowSize = menus[int(M::PaneWindowSize)];

  // Qt emits aboutToShow before the menu is drawn, so the states set in the handler are the ones
  // the user sees. The window is the context object, which ends the connection when the window is
  // destroyed.
  QObject::connect(w_.PicManagementMenu, &QMenu::aboutToShow, &w_,
                   [this] { PicManagementMenuPopup(); });
  QObject::connect(w_.PRZManagementMenu, &QMenu::aboutToShow, &w_,
                   [this] { PRZManagementMenuPopup(); });
  QObject::connect(w_.CPPManagementMenu, &QMenu::aboutToShow, &w_,
                   [this] { CPPManagementMenuPopup(); });
  // The menu pointer is captured by value, so each of the two handlers checks the items of its own
  // menu.
  for (QMenu* m : {w_.Indicators1, w_.TechnicalIndicatorsItem})
    QObject::connect(m, &QMenu::aboutToShow, &w_,
                     [this, m] { w_.IndicatorPanes().CheckOverlayItems(m); });
  // The "Alerts" formulas are read once, when the window is made.
  w_.ObjectMenu().FillFormulaMenu(w_.AlertsItems, false);

  // Ctrl+E and Ctrl+T act on the window (a popup menu's shortcuts act only while it is open).
  w_.ExportShortcut = WindowShortcut(Qt::CTRL | Qt::Key_E);
  // The key calls the export directly and not through the menu item, so the item's enabled state
  // has no effect on it.
  QObject::connect(w_.ExportShortcut, &QAction::triggered, &w_,
                   [this] { w_.DataFeed().ExportBarsAsCsv(); });
  w_.TimeWindowsShortcut = WindowShortcut(Qt::CTRL | Qt::Key_T);
  QObject::connect(w_.TimeWindowsShortcut, &QAction::triggered, &w_,
                   [this] { w_.IndicatorPanes().ToggleAllPanes(); });
}

// Each command has one slot in items_. If the table named a command twice, both items would run
// it, but Item would find only the later one, and only that one would follow the state changes.
void TChartMenus::AddItem(QMenu& menu, TChartCmd command) {
  const TChartCommandSpec& spec = ChartCommandSpec(command);
  QAction* a = menu.addAction(QString::fromLatin1(spec.Caption));
  a->setObjectName(QString::fromLatin1(spec.Name));
  // The test looks at the first character, so a command without a hint needs an empty string in
  // the table, not a null pointer. The same holds for the shortcut below.
  if (*spec.Hint) {
    a->setToolTip(QString::fromLatin1(spec.Hint));
    a->setStatusTip(a->toolTip());
  }
  if (*spec.Shortcut) {
    a->setShortcut(QKeySequence(QString::fromLatin1(spec.Shortcut)));
    a->setShortcutContext(Qt::WidgetShortcut);  // the window's own action acts
  }
  if (spec.Flags & cmCheckable) a->setCheckable(true);
  // A hidden item is still connected and recorded, so it can be shown later through Item, as
  // PrepareObjectMenu does with setVisible.
  if (spec.Flags & cmHidden) a->setVisible(false);
  QObject::connect(a, &QAction::triggered, &w_, [this, command] { Run(command); });
  items_[size_t(command)] = a;
}

// The action group is exclusive by default, so checking one size clears the others. The handler
// hangs on triggered, which setChecked does not emit, so PicManagementMenuPopup can set the marks
// without resizing the panes.
void TChartMenus::AddSizeChoices(QMenu& menu, QAction* (&items)[5]) {
  auto* sizes = new QActionGroup(&menu);
  for (int i = 0; i < 5; ++i) {
    items[i] = menu.addAction(QString::fromLatin1(kTimeStudySizeNames[i]));
    items[i]->setCheckable(true);
    sizes->addAction(items[i]);
    QObject::connect(items[i], &QAction::triggered, &w_,
                     [this, i] { w_.IndicatorPanes().SetPaneSize(i); });
  }
}

// The shortcut works only because the action is added to the window itself. The context lets it
// act when a child widget, such as a pane, has the focus.
QAction* TChartMenus::WindowShortcut(QKeyCombination key) {
  auto* a = new QAction(&w_);
  a->setShortcut(QKeySequence(key));
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w_.addAction(a);
  return a;
}

// Every case returns and there is no default, so a compiler that warns about unhandled enumerators
// points to a new command that has no case here.
void TChartMenus::Run(TChartCmd command) {
  TChartChildWindow& w = w_;
  switch (command) {
    case TChartCmd::Erase:
      w.Host().StartEraser(w, 0);
      return;
    case TChartCmd::Crosshair:
      w.Host().CrosshairCommand(w);
      return;
    case TChartCmd::EditMyAlerts:
      w.Host().ShowMyAlertsDialog();
      return;
    case TChartCmd::NewChart:
      if (w.ScreenManager) w.ScreenManager->OpenChartDialog();
      return;
    case TChartCmd::NewWorkspace:
      // This window is gone once the workspace closed: nothing of it is touched after.
      if (IScreenManager* sm = w.ScreenManager) sm->NewWorkspace();
      return;
    case TChartCmd::OpenWorkspace:
      if (w.ScreenManager) w.ScreenManager->OpenWorkspaceDialog();
      return;
    case TChartCmd::SaveWorkspace:
      if (w.ScreenManager) w.ScreenManager->SaveWorkspaceCommand();
      return;
    case TChartCmd::SaveWorkspaceAs:
      if (w.ScreenManager) w.ScreenManager->SaveWorkspaceAs();
      return;
    case TChartCmd::MakeSwingFile:
      w.SwingCommands().MakeManualSwingFile();
      return;
    case TChartCmd::LoadPrimarySwings:
      w.SwingCommands().LoadPrimarySwings();
      return;
    case TChartCmd::ExportBars:
      w.DataFeed().ExportBarsAsCsv();
      return;
    case TChartCmd::LoadTemplate:
      w.WorkspaceXml().LoadTemplateDialog();
      // The command states are refreshed whenever the template dialog returns, whatever came of
      // it.
      w.Host().UpdateCommandStates();
      return;
    case TChartCmd::PortfolioManager:
      w.Host().PortfolioManagerCommand();
      return;
    case TChartCmd::ShowAllTimeWindows:
      w.IndicatorPanes().ShowAllPanes();
      return;
    case TChartCmd::HideAllTimeWindows:
      w.IndicatorPanes().HideAllPanes();
      return;
    case TChartCmd::RemoveAllTimeWindows:
      w.IndicatorPanes().RemoveAllPanes();
      return;
    // Two ids share one toggle, and likewise for the CPP column below. Only the ...Column ids get
    // their check marks in PicManagementMenuPopup.
    case TChartCmd::ShowPrzColumn:
    case TChartCmd::ShowPrz:
      w.SwingCommands().TogglePrzColumn();
      return;
    case TChartCmd::ShowCppColumn:
    case TChartCmd::ShowCpp:
      w.SwingCommands().ToggleCppColumn();
      return;
    case TChartCmd::EraseLine:
      w.ObjectMenu().EraseLineCommand();
      return;
    case TChartCmd::EraseGroup:
      w.ObjectMenu().EraseGroupCommand();
      return;
    case TChartCmd::KeepMe:
      w.ObjectMenu().KeepMeCommand();
      return;
    case TChartCmd::EraseAll:
      w.ObjectMenu().EraseAllCommand();
      return;
    case TChartCmd::MakeAlert:
      w.ObjectMenu().MakeAlertCommand();
      return;
    case TChartCmd::Color:
      w.ObjectMenu().ColorCommand(false);
      return;
    case TChartCmd::GroupColor:
      w.ObjectMenu().ColorCommand(true);
      return;
    case TChartCmd::CopyLine:
      w.ObjectMenu().CopyCommand();
      return;
    case TChartCmd::MoveLine:
      w.ObjectMenu().MoveCommand();
      return;
    case TChartCmd::Thick:
      w.ObjectMenu().ThickCommand();
      return;
    case TChartCmd::GroupThick:
      w.ObjectMenu().GroupThickCommand();
      return;
    case TChartCmd::EditText:
      w.ObjectMenu().EditTextCommand();
      return;
    case TChartCmd::MoveGroupVertically:
      // The flags are horizontal, then vertical: the group move offers up and down only, while the
      // selection move further down offers both directions.
      w.ObjectMenu().ShowNudgeDialog(false, true);
      return;
    case TChartCmd::MoveSelection:
      w.ObjectMenu().ShowNudgeDialog(true, true);
      return;
    case TChartCmd::CancelObjectMenu:
      w.ObjectMenu().ClearHitObject();
      return;
    case TChartCmd::MakePriceAlert:
      w.ObjectMenu().MakePriceAlert();
      return;
    case TChartCmd::MakeTimeAlert:
      w.ObjectMenu().MakeTimeAlert();
      return;
    case TChartCmd::RunPrz:
      w.SwingCommands().ShowPriceRhythmZones();
      return;
    case TChartCmd::ShowPrzDetail:
      w.SwingCommands().ShowPrzDetail();
      return;
    case TChartCmd::UpdateCpp:
      w.SwingCommands().UpdateCpp();
      return;
    case TChartCmd::ShowCppDetail:
      w.SwingCommands().ShowCppDetail();
      return;
    case TChartCmd::PaneProperties:
      w.IndicatorPanes().ShowMenuPaneProperties();
      return;
    case TChartCmd::TimeReports:
      w.IndicatorPanes().ShowTimeReports();
      return;
    case TChartCmd::TimeBands:
      // The pane is asked for when the command runs, so it is the one the menu was last prepared
      // for.
      w.IndicatorPanes().ShowTimeBands(w.IndicatorPanes().MenuPane());
      return;
    case TChartCmd::RemoveTimeBands:
      w.IndicatorPanes().RemoveTimeBands(w.IndicatorPanes().MenuPane());
      return;
    case TChartCmd::Tabbed:
      w.IndicatorPanes().TogglePanesTabbed();
      return;
    case TChartCmd::RemoveThisWindow:
      w.IndicatorPanes().RemoveThisWindow(w.IndicatorPanes().MenuPane());
      return;
    // Items with no command of their own: the menu just closes.
    case TChartCmd::ObjectProperties:
    case TChartCmd::CancelCrosshairMenu:
    case TChartCmd::PaneDetails:
    case TChartCmd::Count:
      return;
  }
}

void TChartMenus::PicManagementMenuPopup() {
  // 1: the floating tool windows go, the child windows work again.
  w_.Host().HideToolWindows();
  w_.Host().EnableChildWindows();
  // 2: the check marks.
  Item(TChartCmd::ShowPrzColumn)->setChecked(!w_.PrzColumn->isHidden());
  // isHidden tells whether the column itself was hidden. isVisible would also be false while a
  // parent is not showing, and the mark would then be wrong.
  Item(TChartCmd::ShowCppColumn)->setChecked(!w_.CppColumn->isHidden());
  // With a SizeIndex of 2 the third item is checked and the other four are cleared; an index
  // outside 0 to 4 would leave none checked.
  for (int i = 0; i < 5; ++i)
    w_.WindowSizeItems[i]->setChecked(w_.TimeStudyManager->SizeIndex == i);
  // 3: everything from "Alerts" on is enabled, save the items whose commands are not there yet.
  for (QAction* a :
       {w_.AlertsItems->menuAction(), w_.MyAlertsItem->menuAction(), Item(TChartCmd::EditMyAlerts),
        Item(TChartCmd::MakeSwingFile), Item(TChartCmd::LoadPrimarySwings),
        Item(TChartCmd::RemoveAllTimeWindows), w_.WindowSize1->menuAction(),
        Item(TChartCmd::ShowPrzColumn), Item(TChartCmd::ShowCppColumn)})
    a->setEnabled(true);
  // The manual swings are made in their own window: without it the item would make nothing.
  Item(TChartCmd::MakeSwingFile)->setEnabled(w_.SwingCommands().SwingStudies() != nullptr);
  Item(TChartCmd::LoadTemplate)->setEnabled(true);
  // Run ignores these commands when there is no screen manager, so the items are greyed by the
  // same test.
  for (TChartCmd c : {TChartCmd::NewChart, TChartCmd::NewWorkspace, TChartCmd::OpenWorkspace,
                      TChartCmd::SaveWorkspace, TChartCmd::SaveWorkspaceAs})
    Item(c)->setEnabled(w_.ScreenManager != nullptr);
  Item(TChartCmd::ExportBars)->setEnabled(true);
  // 4: the time windows.
  const bool panes = w_.TimeStudyManager->HasPanes();
  // With panes showing, only "show" is disabled; with panes hidden, only "hide" is; with no panes,
  // neither these two nor "remove" can be chosen.
  Item(TChartCmd::ShowAllTimeWindows)->setEnabled(panes && w_.TimeStudyManager->Hidden);
  Item(TChartCmd::HideAllTimeWindows)->setEnabled(panes && !w_.TimeStudyManager->Hidden);
  // This replaces the plain enabling the same item got in step 3, so it has to stay after that
  // loop.
  Item(TChartCmd::RemoveAllTimeWindows)->setEnabled(panes);
  // 5: the portfolio manager.
  Item(TChartCmd::PortfolioManager)->setEnabled(w_.Host().PortfolioManagerAvailable());
  // 6: "My Alerts" read afresh.
  if (IFormulaList* myAlerts = w_.ObjectMenu().FormulaListOf(true)) myAlerts->Load();
  // The menu is filled even when there is no list: FillFormulaMenu clears it first, so no old
  // entries remain.
  w_.ObjectMenu().FillFormulaMenu(w_.MyAlertsItem, true);
}

// The null test comes first, so a column that holds no analysis just disables the item.
void TChartMenus::PRZManagementMenuPopup() {
  const TVxAnalysis* a = w_.PrzColumn->Analysis.get();
  Item(TChartCmd::ShowPrzDetail)->setEnabled(a && a->GetDetailsEnabled());
}

// The detail needs bars only, while the update also needs primary swings in the wave band. With
// 500 bars and no primary swings the detail can be chosen and the update cannot.
void TChartMenus::CPPManagementMenuPopup() {
  const bool data = w_.RealBarCount() > 0;
  Item(TChartCmd::UpdateCpp)->setEnabled(data && w_.ChartBox->WaveBandHasPrimarySwings());
  Item(TChartCmd::ShowCppDetail)->setEnabled(data);
}

}  // namespace vx
