// The chart window's popup menus: the chart's own menu, the menu of a drawn object with the
// commands that act on the object or its group, the cross-hair's alert menu and the menus of the
// two study columns; the notes editor.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include "tools/cpp/ui/CPPGridForm.h"
#include "charts/window/ChartAlerts.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/services/ClauseTemplate.h"
#include "core/services/MessagePrompt.h"
#include "charts/window/ui/GetColorForm.h"
#include "objects/LineSet.h"
#include "core/ui/ModalDialog.h"
#include "charts/window/ui/Notes.h"
#include "charts/window/ObjectCommands.h"
#include "charts/panes/ui/PriceAxes.h"
#include "platform/canvas/QtColors.h"
#include "charts/window/ui/ShellHost.h"
#include "objects/TextObjects.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/services/ToolServices.h"
#include "core/ui/FormulaMenu.h"
#include "charts/window/ui/UpDownForm.h"

namespace vx {

namespace {

QAction* Item(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromLatin1(caption));
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// The name is set on the menu and on its action in the parent menu, as either of the two may be
// looked up.
QMenu* SubMenu(QMenu* menu, const char* name, const char* caption) {
  QMenu* m = menu->addMenu(QString::fromLatin1(caption));
  m->setObjectName(QString::fromLatin1(name));
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  return m;
}

// The chart's own items that stand for Parts still to come stay disabled.
void EnableIf(QAction* a, bool on) { a->setEnabled(on); }

}  // namespace

// Writes the colour back only on OK; after Cancel the caller still has the one it passed in.
bool TChartChildWindow::AskColor(TColor& color) {
  TGetColorForm form(this);
  form.SetColor(color);
  if (ExecModal(form) != QDialog::Accepted) return false;
  color = form.GetColor();
  return true;
}

// Makes the items and connections of the popup menus once. The menu objects must exist already,
// and m stands for a different one in each section. States and marks set here are just the
// starting point: the popup handlers and PrepareObjectMenu set them anew at each opening.
void TChartChildWindow::BuildMenus() {
  // ---- The chart's own menu ----
  QMenu* m = PicManagementMenu;
  m->setObjectName(QStringLiteral("PicManagementMenu"));
  EraseMenuItem = Item(m, "EraseMenuItem", "Erase");
  EraseMenuItem->setToolTip(QStringLiteral("Erase a single line"));
  EraseMenuItem->setStatusTip(EraseMenuItem->toolTip());
  connect(EraseMenuItem, &QAction::triggered, this, [this] { Host().StartEraser(*this, 0); });
  CrosshairItem = Item(m, "CrosshairItem", "Crosshair");
  connect(CrosshairItem, &QAction::triggered, this, [this] { Host().CrosshairCommand(*this); });
  Indicators1 = SubMenu(m, "Indicators1", "Indicators");  // filled by BuildIndicatorMenus
  m->addSeparator();
  AlertsItems = SubMenu(m, "AlertsItems", "Alerts");
  MyAlertsItem = SubMenu(m, "MyAlertsItem", "My Alerts");
  EditMyAlertsItem = Item(m, "EditMyAlertsItem", "Edit My Alerts...");
  connect(EditMyAlertsItem, &QAction::triggered, this, [this] { Host().ShowMyAlertsDialog(); });
  m->addSeparator();
  mnuFileNew2 = Item(m, "mnuFileNew2", "New Chart...");
  connect(mnuFileNew2, &QAction::triggered, this, [this] {
    // ScreenManager is tested at the click, as it may be null; the popup handler disables these
    // items in that case.
    if (ScreenManager) ScreenManager->OpenChartDialog();
  });
  NewWorkspace2 = Item(m, "NewWorkspace2", "New &Workspace...");
  // This window is gone once the workspace closed.
  connect(NewWorkspace2, &QAction::triggered, this, [sm = &ScreenManager] {
    if (*sm) (*sm)->NewWorkspace();
  });
  mnuFileOpen2 = Item(m, "mnuFileOpen2", "Open Workspace...");
  connect(mnuFileOpen2, &QAction::triggered, this, [this] {
    if (ScreenManager) ScreenManager->OpenWorkspaceDialog();
  });
  mnuFileSave2 = Item(m, "mnuFileSave2", "Save Workspace");
  connect(mnuFileSave2, &QAction::triggered, this, [this] {
    if (ScreenManager) ScreenManager->SaveWorkspaceCommand();
  });
  mnuFileSaveAs2 = Item(m, "mnuFileSaveAs2", "Save Workspace As...");
  connect(mnuFileSaveAs2, &QAction::triggered, this, [this] {
    if (ScreenManager) ScreenManager->SaveWorkspaceAs();
  });
  m->addSeparator();
  MakeSwingFile = Item(m, "MakeSwingFile", "Make Manual Swing File...");
  connect(MakeSwingFile, &QAction::triggered, this, [this] { MakeManualSwingFile(); });
  mnuSwingsLoadPriSwings = Item(m, "mnuSwingsLoadPriSwings", "Load Primary Manual Swing File...");
  connect(mnuSwingsLoadPriSwings, &QAction::triggered, this, [this] { LoadPrimarySwings(); });
  m->addSeparator();
  ExportMenuItem = Item(m, "ExportMenuItem", "Export bars as CSV...");
  ExportMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  ExportMenuItem->setShortcutContext(Qt::WidgetShortcut);  // the window's own action acts
  connect(ExportMenuItem, &QAction::triggered, this, [this] { ExportBarsAsCsv(); });
  LoadTemplate1 = Item(m, "LoadTemplate1", "Load Template...");
  connect(LoadTemplate1, &QAction::triggered, this, [this] {
    LoadTemplateDialog();
    Host().UpdateCommandStates();
  });
  mnuGoToPortfolioManager2 = Item(m, "mnuGoToPortfolioManager2", "Portfolio Manager/Scanner...");
  connect(mnuGoToPortfolioManager2, &QAction::triggered, this,
          [this] { Host().PortfolioManagerCommand(); });
  m->addSeparator();
  ShowAllTimeWindows = Item(m, "ShowAllTimeWindows", "Show All Time Windows");
  Hidealltimewindows = Item(m, "Hidealltimewindows", "Hide All Time Windows");
  // Both items show the same key because only one of them is enabled at a time: the key itself
  // toggles, through TimeWindowsShortcut below.
  for (QAction* a : {ShowAllTimeWindows, Hidealltimewindows}) {
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  connect(ShowAllTimeWindows, &QAction::triggered, this, [this] { ShowAllPanes(); });
  connect(Hidealltimewindows, &QAction::triggered, this, [this] { HideAllPanes(); });
  CloseAllTimeWindowsMenuItem = Item(m, "CloseAllTimeWindowsMenuItem", "Remove All Time Windows");
  connect(CloseAllTimeWindowsMenuItem, &QAction::triggered, this, [this] { RemoveAllPanes(); });
  WindowSize1 = SubMenu(m, "WindowSize1", "Time Window Size");
  auto* sizes = new QActionGroup(WindowSize1);
  const char* sizeNames[] = {"Tiny", "Small", "Medium", "Large", "Extra Large"};
  for (int i = 0; i < 5; ++i) {
    WindowSizeItems[i] = WindowSize1->addAction(QString::fromLatin1(sizeNames[i]));
    WindowSizeItems[i]->setCheckable(true);
    sizes->addAction(WindowSizeItems[i]);
    // The index is captured by value; a reference to i would be invalid after the loop.
    connect(WindowSizeItems[i], &QAction::triggered, this, [this, i] { SetPaneSize(i); });
  }
  m->addSeparator();
  PRZ1 = Item(m, "PRZ1", "Show Price Rhythm Zone");
  PRZ1->setCheckable(true);
  connect(PRZ1, &QAction::triggered, this, [this] { TogglePrzColumn(); });
  ShowCustomPriceProjection1 =
      Item(m, "ShowCustomPriceProjection1", "Show Custom Price Projection");
  ShowCustomPriceProjection1->setCheckable(true);
  connect(ShowCustomPriceProjection1, &QAction::triggered, this, [this] { ToggleCppColumn(); });
  connect(m, &QMenu::aboutToShow, this, [this] { PicManagementMenuPopup(); });
  // The "Alerts" formulas are read once, when the window is made.
  FillFormulaMenu(AlertsItems, false);

  // Ctrl+E and Ctrl+T act on the window (a popup menu's shortcuts act only while it is open).
  ExportShortcut = new QAction(this);
  ExportShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  // This context lets the key work while the window or one of its children has the focus.
  ExportShortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(ExportShortcut, &QAction::triggered, this, [this] { ExportBarsAsCsv(); });
  // An action's shortcut works only once the action has been added to a widget; being a child of
  // the window is not enough.
  addAction(ExportShortcut);
  TimeWindowsShortcut = new QAction(this);
  TimeWindowsShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  TimeWindowsShortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(TimeWindowsShortcut, &QAction::triggered, this, [this] { ToggleAllPanes(); });
  addAction(TimeWindowsShortcut);

  // ---- The object menu ----
  m = LineHitPopupMenu;
  m->setObjectName(QStringLiteral("LineHitPopupMenu"));
  EraseLineMenuItem = Item(m, "EraseLineMenuItem", "Erase");
  connect(EraseLineMenuItem, &QAction::triggered, this, [this] { EraseLineCommand(); });
  EraseGroupItem = Item(m, "EraseGroupItem", "Erase Group");
  connect(EraseGroupItem, &QAction::triggered, this, [this] { EraseGroupCommand(); });
  KeepmeItem = Item(m, "KeepmeItem", "Keep me");
  connect(KeepmeItem, &QAction::triggered, this, [this] { KeepMeCommand(); });
  EraseAllMenuItem = Item(m, "EraseAllMenuItem", "Erase All");
  connect(EraseAllMenuItem, &QAction::triggered, this, [this] { EraseAllCommand(); });
  m->addSeparator();
  MakeAlertItem = Item(m, "MakeAlertItem", "Make Alert");
  connect(MakeAlertItem, &QAction::triggered, this, [this] { MakeAlertCommand(); });
  m->addSeparator();
  ColorItem = Item(m, "ColorItem", "Color");
  // false colours the object that was hit, true its group; the two items share one command.
  connect(ColorItem, &QAction::triggered, this, [this] { ColorCommand(false); });
  GroupColorItem = Item(m, "GroupColorItem", "Group Color");
  connect(GroupColorItem, &QAction::triggered, this, [this] { ColorCommand(true); });
  CopyLineItem = Item(m, "CopyLineItem", "Copy");
  connect(CopyLineItem, &QAction::triggered, this, [this] { CopyCommand(); });
  MoveLineItem = Item(m, "MoveLineItem", "Move");
  connect(MoveLineItem, &QAction::triggered, this, [this] { MoveCommand(); });
  ThickItem = Item(m, "ThickItem", "Thick");
  ThickItem->setCheckable(true);
  connect(ThickItem, &QAction::triggered, this, [this] { ThickCommand(); });
  GroupThickItem = Item(m, "GroupThickItem", "Group Thick");
  GroupThickItem->setCheckable(true);
  connect(GroupThickItem, &QAction::triggered, this, [this] { GroupThickCommand(); });
  EditTextItem = Item(m, "EditTextItem", "Edit...");
  // Hidden until PrepareObjectMenu finds an object whose text can be edited.
  EditTextItem->setVisible(false);
  connect(EditTextItem, &QAction::triggered, this, [this] { EditTextCommand(); });
  ShiftGroupVerticallyItem = Item(m, "ShiftGroupVerticallyItem", "Move Group Vertically");
  connect(ShiftGroupVerticallyItem, &QAction::triggered, this,
          [this] { ShowNudgeDialog(false, true); });
  ShiftSelectionItem = Item(m, "ShiftSelectionItem", "Move Selection");
  connect(ShiftSelectionItem, &QAction::triggered, this, [this] { ShowNudgeDialog(true, true); });
  PropertiesMenuItem = Item(m, "PropertiesMenuItem", "Properties...");
  PropertiesMenuItem->setVisible(false);
  m->addSeparator();
  CancelpopMenuItem = Item(m, "CancelpopMenuItem", "Cancel");
  connect(CancelpopMenuItem, &QAction::triggered, this, [this] { ClearHitObject(); });

  // ---- The cross-hair menu ----
  m = CrossHairPopupMenu;
  m->setObjectName(QStringLiteral("CrossHairPopupMenu"));
  MakePriceAlertItem = Item(m, "MakePriceAlertItem", "Make Price Alert");
  connect(MakePriceAlertItem, &QAction::triggered, this, [this] { MakePriceAlert(); });
  MakeTimeAlertItem = Item(m, "MakeTimeAlertItem", "Make Time Alert");
  connect(MakeTimeAlertItem, &QAction::triggered, this, [this] { MakeTimeAlert(); });
  m->addSeparator();
  // Needs no command: choosing an item closes the popup by itself.
  Cancel1 = Item(m, "Cancel1", "Cancel");

  // ---- The study columns' menus ----
  m = PRZManagementMenu;
  m->setObjectName(QStringLiteral("PRZManagementMenu"));
  ShowPRZItem = Item(m, "ShowPRZItem", "Show PRZ");
  connect(ShowPRZItem, &QAction::triggered, this, [this] { TogglePrzColumn(); });
  RunPRZItem = Item(m, "RunPRZItem", "Run PRZ...");
  connect(RunPRZItem, &QAction::triggered, this, [this] { ShowPriceRhythmZones(); });
  ShowPrzDetailItem = Item(m, "ShowPrzDetailItem", "Show PRZ Detail...");
  connect(ShowPrzDetailItem, &QAction::triggered, this, [this] { ShowPrzDetail(); });
  connect(m, &QMenu::aboutToShow, this, [this] { PRZManagementMenuPopup(); });
  m = CPPManagementMenu;
  m->setObjectName(QStringLiteral("CPPManagementMenu"));
  showCPPItem = Item(m, "showCPPItem", "Show CPP");
  connect(showCPPItem, &QAction::triggered, this, [this] { ToggleCppColumn(); });
  UpdateCPPItem = Item(m, "UpdateCPPItem", "Update CPP...");
  connect(UpdateCPPItem, &QAction::triggered, this, [this] { UpdateCpp(); });
  ShowCPPDetailItem = Item(m, "ShowCPPDetailItem", "Show CPP Detail...");
  connect(ShowCPPDetailItem, &QAction::triggered, this, [this] { ShowCppDetail(); });
  connect(m, &QMenu::aboutToShow, this, [this] { CPPManagementMenuPopup(); });
}

// Picks the user's own alerts or the general formulas. Either may be null, so the callers test the
// result.
IFormulaList* TChartChildWindow::FormulaListOf(bool myAlerts) const {
  return myAlerts ? Host().Services().MyAlerts : Host().Services().Formulas;
}

// The menu is cleared before the list is looked up, so a list that is not there leaves an empty
// menu instead of old entries. Each entry carries its index and the list it came from to
// FormulaAlertItemClick.
void TChartChildWindow::FillFormulaMenu(QMenu* menu, bool myAlerts) {
  menu->clear();
  if (const IFormulaList* list = FormulaListOf(myAlerts))
    vx::FillFormulaMenu(menu, *list,
                        [this, myAlerts](int index) { FormulaAlertItemClick(index, myAlerts); });
}

// The entry is read again by its index at the click, so the menu and the list have to be in step;
// "My Alerts" is therefore refilled right after each loading.
void TChartChildWindow::FormulaAlertItemClick(int index, bool myAlerts) {
  TFormulaItem item;
  const IFormulaList* list = FormulaListOf(myAlerts);
  if (!list || !list->GetItem(index, item)) return;  // an entry that cannot be read is ignored
  AddFormulaAlert(item.SyntaxFormula, FormulaAlertCaption(item, myAlerts), myAlerts);
}

// Describes this window to the alert requests; MakeAlertCommand changes the Live part of its own
// copy.
TAlertChart TChartChildWindow::AlertChart() const {
  return {ChartDisplayName(), WindowId, LiveChart, ChartIntervalText()};
}

void TChartChildWindow::AddFormulaAlert(const std::string& formula, const std::string& caption,
                                        bool setupFlag) {
  // A template written by hand that fits no clause gives no condition to test.
  std::string text, description;
  // Rendered here just to see whether the formula gives a condition: an empty text ends the
  // command with a message. The request below is built from the formula as it stands.
  RenderClauseTemplate(formula, text, description);
  if (text.empty()) {
    ShowMessageBox(FormulaAlertFailureText(caption, kNoClauseText));
    return;
  }
  // A failure ends here, as the call comes straight from a menu click. An error already reported
  // is caught ahead of the general case, which would otherwise show a second message for it.
  try {
    TChart* chart = ChartOf();
    // Without a chart the price format falls back to 2.
    const int format = chart ? chart->GetPriceFormat() : 2;
    Host().AlertList().AddAlert(FormulaAlertRequest(AlertChart(), format, formula, caption, setupFlag));
  } catch (const EReportedError&) {
    // Said where it arose.
  } catch (const std::exception& e) {
    ShowMessageBox(FormulaAlertFailureText(caption, e.what()));
  } catch (...) {
    ShowMessageBox(FormulaAlertFailureText(caption, "an unknown error"));
  }
}

// Sets the whole chart menu just before it shows, since columns, panes, sizes and lists can change
// by other routes in the meantime. The order matters: step 3 enables a group of items, and later
// lines switch some of them off again.
void TChartChildWindow::PicManagementMenuPopup() {
  // 1: the floating tool windows go, the child windows work again.
  Host().HideToolWindows();
  Host().EnableChildWindows();
  // 2: the check marks.
  PRZ1->setChecked(!PrzColumn->isHidden());
  // isHidden tells whether the column itself was hidden; isVisible would also be false while a
  // parent is not showing.
  ShowCustomPriceProjection1->setChecked(!CppColumn->isHidden());
  for (int i = 0; i < 5; ++i) WindowSizeItems[i]->setChecked(TimeStudyManager->SizeIndex == i);
  // 3: everything from "Alerts" on is enabled, save the items whose commands are not there yet.
  for (QAction* a : {AlertsItems->menuAction(), MyAlertsItem->menuAction(), EditMyAlertsItem,
                     MakeSwingFile, mnuSwingsLoadPriSwings, CloseAllTimeWindowsMenuItem,
                     WindowSize1->menuAction(), PRZ1, ShowCustomPriceProjection1})
    a->setEnabled(true);
  // The manual swings are made in their own window: without it the item would make nothing.
  MakeSwingFile->setEnabled(SwingStudies() != nullptr);
  LoadTemplate1->setEnabled(true);
  // These items go through the screen manager, so without one they are disabled.
  for (QAction* a : {mnuFileNew2, NewWorkspace2, mnuFileOpen2, mnuFileSave2, mnuFileSaveAs2})
    EnableIf(a, ScreenManager != nullptr);
  ExportMenuItem->setEnabled(true);
  // 4: the time windows.
  const bool panes = TimeStudyManager->HasPanes();
  // At most one of the two is enabled. With panes and Hidden set, "Show" is on and "Hide" off;
  // with Hidden clear it is the reverse; without panes both are off.
  ShowAllTimeWindows->setEnabled(panes && TimeStudyManager->Hidden);
  Hidealltimewindows->setEnabled(panes && !TimeStudyManager->Hidden);
  // Takes back the enabling in step 3 when there is no pane to remove.
  CloseAllTimeWindowsMenuItem->setEnabled(panes);
  // 5: the portfolio manager.
  mnuGoToPortfolioManager2->setEnabled(Host().PortfolioManagerAvailable());
  // 6: "My Alerts" read afresh.
  if (IFormulaList* myAlerts = FormulaListOf(true)) myAlerts->Load();
  // Follows the loading above, so the indices in the menu are those of the list just read.
  FillFormulaMenu(MyAlertsItem, true);
}

// ---- The object menu ----

bool TChartChildWindow::ShowObjectPopup(int x, int y) {
  // Dropped first, so that a return of false leaves no object from an earlier menu for a command
  // to act on.
  HitObject = nullptr;
  if (Host().ToolFormMode() || ChartBox->RootSet().Count() == 0) return false;
  TLine* hit = ChartBox->Objects.ObjectAt(x, y);
  if (!hit) return false;
  HitObject = hit;
  // popup() returns at once, so the object stays selected and in HitObject until a command or
  // "Cancel" has dealt with it.
  hit->Select();
  PrepareObjectMenu();
  LineHitPopupMenu->popup(ChartBox->mapToGlobal(QPoint(x, y)));
  return true;
}

// Needs HitObject to be set. The decisions are made by ObjectMenuState from the object, the root
// set and whether there is an add-text window; this method just carries them over to the items.
void TChartChildWindow::PrepareObjectMenu() {
  const TObjectMenuState s =
      ObjectMenuState(*HitObject, ChartBox->RootSet(), Host().Services().ToolWindows.AddText != nullptr);
  GroupColorItem->setVisible(s.GroupColorVisible);
  ColorItem->setVisible(s.ColorVisible);
  EraseLineMenuItem->setEnabled(s.EraseEnabled);
  EraseGroupItem->setEnabled(s.EraseGroupEnabled);
  KeepmeItem->setEnabled(s.KeepMeEnabled);
  EditTextItem->setVisible(s.EditTextVisible);
  // "Copy" and "Move" use the same parallel-copy tool and so share one condition.
  const bool copy = s.CopyEnabled;
  CopyLineItem->setEnabled(copy);
  MoveLineItem->setEnabled(copy);
  MakeAlertItem->setText(QString::fromStdString(s.AlertCaption));
  MakeAlertItem->setEnabled(s.AlertEnabled);
  ThickItem->setVisible(s.ThickVisible);
  ThickItem->setChecked(s.ThickChecked);
  GroupThickItem->setVisible(s.GroupThickVisible);
  GroupThickItem->setChecked(s.GroupThickChecked);
  ShiftSelectionItem->setVisible(s.MoveSelectionVisible);
  ShiftGroupVerticallyItem->setVisible(s.MoveGroupVerticallyVisible);
}

// Ends the work on the object that was hit: deselects it, repaints and forgets it. The pointer is
// cleared even if deselecting or repainting throws. With no object it does nothing, so it may be
// called twice.
void TChartChildWindow::ClearHitObject() {
  if (HitObject) {
    try {
      HitObject->Deselect();
      ChartBox->Refresh();
    } catch (...) {
    }
  }
  HitObject = nullptr;
}

// The undo copy is taken while the line is still in the set. The pointer is cleared right after
// the removal, as the set no longer holds the line; ClearHitObject would be wrong here because it
// calls Deselect on it.
void TChartChildWindow::EraseLineCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  ChartBox->RootSet().Remove(HitObject);
  HitObject = nullptr;
  Modified = true;
  RepaintChart();
  ArrangePanes();  // the price-label column may go
  Host().StartEraser(*this, 0);
}

void TChartChildWindow::EraseGroupCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  // Removes the group the object belongs to, or the object itself if it has none. The group is
  // found through the object, so the pointer may be cleared only after this.
  ChartBox->RootSet().Remove(&GroupOrObject(*HitObject, ChartBox->RootSet()));
  HitObject = nullptr;
  Modified = true;
  RepaintChart();
  ArrangePanes();
  Host().StartEraser(*this, 1);
}

void TChartChildWindow::KeepMeCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  KeepOnly(*HitObject, ChartBox->RootSet());
  Modified = true;
  // The kept object is still there, so it is deselected properly here and not merely forgotten as
  // after an erase.
  ClearHitObject();
  ArrangePanes();
  Host().StartEraser(*this, 3);
}

// The erase-all command takes the undo copy itself, and only when it erases.
void TChartChildWindow::EraseAllCommand() {
  if (!HitObject) return;
  ClearHitObject();
  // The count of undo copies tells whether something was erased: with 2 before and 3 after, the
  // window is marked as modified; with 2 before and 2 after, for instance when the command was
  // cancelled, it stays as it was.
  const int copies = UndoManager->GetCount();
  Host().EraseAllCommand(*this);
  HitObject = nullptr;
  if (UndoManager->GetCount() != copies) Modified = true;
  ArrangePanes();
}

void TChartChildWindow::MakeAlertCommand() {
  if (!HitObject) return;
  TAlertChart chart = AlertChart();
  // Whether the alert is live follows the active chart box, if there is one, and not this window's
  // own flag.
  if (TVxChartBox* active = Host().ActiveChartBox()) chart.Live = active->IsLive;
  MakeObjectAlert(*HitObject, chart, Host().AlertList());
  ClearHitObject();
}

void TChartChildWindow::ColorCommand(bool group) {
  if (!HitObject) return;
  // The form starts with the colour of the object that was hit, for a group as well.
  TColor color = HitObject->Color;
  // The object may go while the form is open.
  if (AskColor(color) && HitObject) {
    // Taken after OK, so a cancelled form leaves no undo copy that would restore nothing.
    SaveUndoSnapshot();
    if (!group)
      HitObject->Color = color;
    else if (TLineSet* target = StyledGroup(*HitObject, ChartBox->RootSet()))
      target->SetColor(color);
    Modified = true;
    RepaintChart();
  }
  // Also reached after Cancel, so the object does not stay selected.
  ClearHitObject();
}

void TChartChildWindow::ThickCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  // The undo copy above must come first, as it has to hold the old width.
  HitObject->Width = ToggledWidth(HitObject->Width);
  Modified = true;
  ClearHitObject();
  RepaintChart();
}

void TChartChildWindow::GroupThickCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  // The new width is worked out once from the object that was hit and then set for the whole
  // group, so lines of different widths come out equal instead of each being switched the other
  // way.
  const int width = ToggledWidth(HitObject->Width);
  if (TLineSet* target = StyledGroup(*HitObject, ChartBox->RootSet())) target->SetWidth(width);
  Modified = true;
  ClearHitObject();
  RepaintChart();
}

void TChartChildWindow::CopyCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  // Deselected before the tool takes its copy of the line. The original stays in the chart, so
  // Modified is not set here.
  HitObject->Deselect();
  Host().StartParallelCopy(*this, *HitObject);
}

// A move is a parallel copy whose original is removed. If the tool does not start, the method ends
// before the removal and the line stays where it was.
void TChartChildWindow::MoveCommand() {
  if (!HitObject) return;
  SaveUndoSnapshot();
  HitObject->Deselect();
  // The tool keeps its own copy of the line: the original may go at once.
  if (!Host().StartParallelCopy(*this, *HitObject)) return;
  ChartBox->RootSet().Remove(HitObject);
  HitObject = nullptr;
  Modified = true;
  RepaintChart();
}

void TChartChildWindow::EditTextCommand() {
  // A cast from null gives null, so the one test below covers both no object and an object that is
  // not a text.
  auto* text = dynamic_cast<TText*>(HitObject);
  IAddTextForm* form = Host().Services().ToolWindows.AddText;
  if (!text || !form) return;  // without the add-text window the text could not come back
  SaveUndoSnapshot();
  // Text and font are copied out before the object is removed, since it may not be read after
  // that.
  const std::string lines = text->LinesText();
  const TFont font = text->Font;
  ChartBox->RootSet().Remove(text);
  HitObject = nullptr;
  Modified = true;
  RepaintChart();
  ArrangePanes();
  // The form gets the old text before the tool starts, so the user goes on from it and places it
  // anew.
  form->SetText(lines, font);
  Host().StartAddTextTool(*this);
}

// Opens a small window whose buttons shift the object or its group. horizontal and vertical say
// which directions are offered: "Move Selection" passes both, "Move Group Vertically" just the
// vertical one.
void TChartChildWindow::ShowNudgeDialog(bool horizontal, bool vertical) {
  if (!HitObject) return;
  // One undo copy for the whole dialog: a single undo takes back the steps made in it together.
  SaveUndoSnapshot();
  TUpDownForm form(this);
  form.SetShowUpDown(vertical);
  form.SetShowLeftRight(horizontal);
  // The arrow keys act even on hidden buttons: a direction the command does not offer gets no
  // step, so "Move Group Vertically" never shifts the group's dates.
  if (vertical) {
    form.OnUp() = [this] { NudgeUp(); };
    form.OnDown() = [this] { NudgeDown(); };
  }
  if (horizontal) {
    form.OnLeft() = [this] { NudgeLeft(); };
    form.OnRight() = [this] { NudgeRight(); };
  }
  // Puts the form at the height of the object's first point and at the mouse's horizontal
  // position, near what is being moved. PriceToRow gives a row of the chart box, hence the mapping
  // to the screen.
  const int row = ChartBox->View.PriceToRow(HitObject->Point1.Price);
  form.move(QCursor::pos().x(), ChartBox->mapToGlobal(QPoint(0, row)).y());
  ExecModal(form);
  Modified = true;
  ClearHitObject();
}

void TChartChildWindow::NudgeHitObject(int dx, int dy) {
  // Tested at each step, as the object may go while the dialog is open.
  if (!HitObject) return;
  // Moves the object's group, or the object alone if it has none, by pixels and repaints, so each
  // step shows at once.
  GroupOrObject(*HitObject, ChartBox->RootSet()).MoveByPixels(dx, dy);
  RepaintChart();
}

// ---- The cross-hair's alerts ----

void TChartChildWindow::MakePriceAlert() {
  // The cross-hair state is left before the alert is made and toggled again at the end. The price
  // is still read from the chart box's cross-hair in between.
  Host().LeaveCrosshairState();
  TChart* chart = ChartOf();
  if (chart)
    Host().AlertList().AddAlert(
        PriceAlertRequest(AlertChart(), chart->GetPriceFormat(), ChartBox->CrosshairPrice()));
  // Handles the events that are waiting, such as repaints, before the cross-hair is toggled.
  QCoreApplication::processEvents();
  ToggleCrosshair();
}

// Works like MakePriceAlert, but on the cross-hair's date; whether the chart is intraday goes
// along with it.
void TChartChildWindow::MakeTimeAlert() {
  Host().LeaveCrosshairState();
  if (ChartOf())
    Host().AlertList().AddAlert(
        TimeAlertRequest(AlertChart(), ChartBox->IsIntraday(), ChartBox->CrosshairDate()));
  QCoreApplication::processEvents();
  ToggleCrosshair();
}

// ---- The study columns' menus ----

void TChartChildWindow::PRZManagementMenuPopup() {
  // Without an analysis there is no detail to show, so the item is disabled.
  const TVxAnalysis* a = PrzColumn->Analysis.get();
  ShowPrzDetailItem->setEnabled(a && a->GetDetailsEnabled());
}

void TChartChildWindow::CPPManagementMenuPopup() {
  // The detail needs real bars; the update needs primary swings as well.
  const bool data = RealBarCount() > 0;
  UpdateCPPItem->setEnabled(data && ChartBox->WaveBandHasPrimarySwings());
  ShowCPPDetailItem->setEnabled(data);
}

// The right button opens the column's menu, the left or middle one its detail, and other buttons
// do nothing. A column that is not the PRZ column is taken for the CPP one.
void TChartChildWindow::ColumnMouseDown(QWidget* column, QMouseEvent* e) {
  const Qt::MouseButton b = e->button();
  if (b == Qt::RightButton) {
    QMenu* menu = column == PrzColumn ? PRZManagementMenu : CPPManagementMenu;
    menu->popup(e->globalPosition().toPoint());
    return;
  }
  if (b != Qt::LeftButton && b != Qt::MiddleButton) return;
  if (column == PrzColumn) {
    const TVxAnalysis* a = PrzColumn->Analysis.get();
    // The details are held back only if an analysis is there and says it has none; with no
    // analysis at all ShowPrzDetail is still called.
    if (!a || a->GetDetailsEnabled()) ShowPrzDetail();
  } else {
    // The row clicked in the column is used as a row of the chart box, so the price is right only
    // while the two are level at the top.
    const float price = ChartBox->RowToValue(static_cast<int>(e->position().y()));
    CppGridForm().ShowBinAtPrice(price);
  }
}

// ---- Notes ----

void TChartChildWindow::EditNotes() {
  TNotesForm form(this);
  form.SetNotes(Notes);
  // Notes is overwritten on OK alone; Cancel drops what was typed.
  if (ExecModal(form) == QDialog::Accepted) form.GetNotes(Notes);
  Modified = true;
  HasNotesLabel->setVisible(!Notes.empty());
  // Laid out after the label was shown or hidden, as that changes what the panel has to place.
  LayoutTopPanel();
}

}  // namespace vx
