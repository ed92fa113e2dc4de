// The object menu of the chart window and its commands, the cross-hair's alerts and the formula
// alerts of the chart menu.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ChartAlerts.h"
#include "charts/window/ObjectCommands.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartObjectMenu.h"
#include "charts/window/ui/ChartPaneMouse.h"
#include "charts/window/ui/GetColorForm.h"
#include "charts/window/ui/Notes.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/UpDownForm.h"
#include "core/chart/Charts.h"
#include "core/services/ClauseTemplate.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "core/ui/FormulaMenu.h"
#include "core/ui/ModalDialog.h"
#include "objects/LineSet.h"
#include "objects/TextObjects.h"
#include "platform/canvas/QtColors.h"
#include "tools/cpp/ui/CPPGridForm.h"

namespace vx {

// Carries out the commands on the drawn object under the mouse and makes alerts from formulas,
// objects and the cross-hair's position. ShowObjectPopup finds the object, keeps it in the
// window's HitObject and opens the menu; the chosen command arrives later through TChartMenus::Run
// and works on that pointer. HitObject does not own the object, so it has to be set to null once
// the object leaves the chart's root set. Edits made here take their undo copy before they touch
// the object. AskColor changes the caller's colour only when its form is accepted.
bool TChartObjectMenu::AskColor(TColor& color) {
  TGetColorForm form(&w_);
  form.SetColor(color);
  if (ExecModal(form) != QDialog::Accepted) return false;
  color = form.GetColor();
  return true;
}

// The result may be null when the host has no such service, so callers test it before use.
IFormulaList* TChartObjectMenu::FormulaListOf(bool myAlerts) const {
  return myAlerts ? w_.Host().Services().MyAlerts : w_.Host().Services().Formulas;
}

void TChartObjectMenu::FillFormulaMenu(QMenu* menu, bool myAlerts) {
  menu->clear();
  // The vx:: prefix is needed, since the member of the same name would hide the free function. The
  // flag travels with the index because an index alone does not tell which of the two lists it
  // counts in.
  if (const IFormulaList* list = FormulaListOf(myAlerts))
    vx::FillFormulaMenu(menu, *list,
                        [this, myAlerts](int index) { FormulaAlertItemClick(index, myAlerts); });
}

// The list is asked for again at the click, so the formula is the one the list gives for that
// index now.
void TChartObjectMenu::FormulaAlertItemClick(int index, bool myAlerts) {
  TFormulaItem item;
  const IFormulaList* list = FormulaListOf(myAlerts);
  if (!list || !list->GetItem(index, item)) return;  // an entry that cannot be read is ignored
  AddFormulaAlert(item.SyntaxFormula, FormulaAlertCaption(item, myAlerts), myAlerts);
}

// Made afresh for each alert and returned by value, so a caller may change its copy, as
// MakeAlertCommand does with Live.
TAlertChart TChartObjectMenu::AlertChart() const {
  return {w_.ChartDisplayName(), w_.WindowId, w_.LiveChart, w_.ChartIntervalText()};
}

void TChartObjectMenu::AddFormulaAlert(const std::string& formula, const std::string& caption,
                                       bool setupFlag) {
  try {
    // A template written by hand that fits no clause gives no condition to test.
    std::string text, description;
    // The rendered text serves only as a test that the formula gives a condition. The alert
    // request below gets the formula itself.
    RenderClauseTemplate(formula, text, description);
    if (text.empty()) {
      ShowMessageBox(FormulaAlertFailureText(caption, kNoClauseText));
      return;
    }
    TChart* chart = w_.ChartOf();
    // Without a chart the format falls back to 2 and the alert is still added, whereas
    // MakePriceAlert adds none in that case.
    const int format = chart ? chart->GetPriceFormat() : 2;
    w_.Host().AlertList().AddAlert(
        FormulaAlertRequest(AlertChart(), format, formula, caption, setupFlag));
  } catch (const EReportedError&) {
    // Said where it arose.
  } catch (const std::exception& e) {
    // Failures not yet reported get a message naming the alert's caption, and the exception goes
    // no further.
    ShowMessageBox(FormulaAlertFailureText(caption, e.what()));
  } catch (...) {
    ShowMessageBox(FormulaAlertFailureText(caption, "an unknown error"));
  }
}

// ---- The object menu ----

bool TChartObjectMenu::ShowObjectPopup(int x, int y) {
  // The old hit is dropped first, so a call that returns false leaves no earlier object for a
  // command to act on.
  w_.HitObject = nullptr;
  if (w_.Host().ToolFormMode() || w_.ChartBox->RootSet().Count() == 0) return false;
  TLine* hit = w_.ChartBox->Objects.ObjectAt(x, y);
  if (!hit) return false;
  w_.HitObject = hit;
  hit->Select();
  PrepareObjectMenu();
  // popup returns at once, unlike exec. The command runs after this method has ended, which is why
  // the hit is kept in the window.
  w_.LineHitPopupMenu->popup(w_.ChartBox->mapToGlobal(QPoint(x, y)));
  return true;
}

// Needs a HitObject. The menu's actions are reused for every object, so each property is set both
// ways here, or the state of the last object would remain.
void TChartObjectMenu::PrepareObjectMenu() {
  const TObjectMenuState s = ObjectMenuState(*w_.HitObject, w_.ChartBox->RootSet(),
                                             w_.Host().Services().ToolWindows.AddText != nullptr);
  w_.Menus().Item(TChartCmd::GroupColor)->setVisible(s.GroupColorVisible);
  w_.Menus().Item(TChartCmd::Color)->setVisible(s.ColorVisible);
  w_.Menus().Item(TChartCmd::EraseLine)->setEnabled(s.EraseEnabled);
  w_.Menus().Item(TChartCmd::EraseGroup)->setEnabled(s.EraseGroupEnabled);
  w_.Menus().Item(TChartCmd::KeepMe)->setEnabled(s.KeepMeEnabled);
  w_.Menus().Item(TChartCmd::EditText)->setVisible(s.EditTextVisible);
  // Copy and move share one flag, as a move is a parallel copy followed by removal of the
  // original.
  const bool copy = s.CopyEnabled;
  w_.Menus().Item(TChartCmd::CopyLine)->setEnabled(copy);
  w_.Menus().Item(TChartCmd::MoveLine)->setEnabled(copy);
  w_.Menus().Item(TChartCmd::MakeAlert)->setText(QString::fromStdString(s.AlertCaption));
  w_.Menus().Item(TChartCmd::MakeAlert)->setEnabled(s.AlertEnabled);
  w_.Menus().Item(TChartCmd::Thick)->setVisible(s.ThickVisible);
  w_.Menus().Item(TChartCmd::Thick)->setChecked(s.ThickChecked);
  w_.Menus().Item(TChartCmd::GroupThick)->setVisible(s.GroupThickVisible);
  w_.Menus().Item(TChartCmd::GroupThick)->setChecked(s.GroupThickChecked);
  w_.Menus().Item(TChartCmd::MoveSelection)->setVisible(s.MoveSelectionVisible);
  w_.Menus().Item(TChartCmd::MoveGroupVertically)->setVisible(s.MoveGroupVerticallyVisible);
}

void TChartObjectMenu::ClearHitObject() {
  if (w_.HitObject) {
    try {
      w_.HitObject->Deselect();
      // The refresh takes the selection marks off the screen. If either call throws, HitObject is
      // still cleared below.
      w_.ChartBox->Refresh();
    } catch (...) {}
  }
  w_.HitObject = nullptr;
}

void TChartObjectMenu::EraseLineCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  w_.ChartBox->RootSet().Remove(w_.HitObject);
  w_.HitObject = nullptr;
  w_.Modified = true;
  w_.RepaintChart();
  w_.ArrangePanes();  // the price-label column may go
  // The number passed to the eraser goes with the command just done: 0 here, 1 after a group and 3
  // after KeepMeCommand.
  w_.Host().StartEraser(w_, 0);
}

void TChartObjectMenu::EraseGroupCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  // HitObject may be part of the group that is removed, so it is set to null right after and not
  // deselected.
  w_.ChartBox->RootSet().Remove(&GroupOrObject(*w_.HitObject, w_.ChartBox->RootSet()));
  w_.HitObject = nullptr;
  w_.Modified = true;
  w_.RepaintChart();
  w_.ArrangePanes();
  w_.Host().StartEraser(w_, 1);
}

void TChartObjectMenu::KeepMeCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  KeepOnly(*w_.HitObject, w_.ChartBox->RootSet());
  w_.Modified = true;
  // The kept object is deselected only now, and the refresh in ClearHitObject also draws the chart
  // without the others.
  ClearHitObject();
  w_.ArrangePanes();
  w_.Host().StartEraser(w_, 3);
}

// The erase-all command takes the undo copy itself, and only when it erases.
void TChartObjectMenu::EraseAllCommand() {
  if (!w_.HitObject) return;
  // The deselecting has to come before the host erases, while the pointer is still good.
  ClearHitObject();
  const int copies = w_.UndoManager->GetCount();
  w_.Host().EraseAllCommand(w_);
  w_.HitObject = nullptr;
  // A changed number of undo copies shows that something was erased: 4 before and 5 after marks
  // the window modified, 4 and 4 does not.
  if (w_.UndoManager->GetCount() != copies) w_.Modified = true;
  w_.ArrangePanes();
}

void TChartObjectMenu::MakeAlertCommand() {
  if (!w_.HitObject) return;
  TAlertChart chart = AlertChart();
  // The active chart box decides whether the alert counts as live; without one, the window's own
  // LiveChart stands.
  if (TVxChartBox* active = w_.Host().ActiveChartBox()) chart.Live = active->IsLive;
  MakeObjectAlert(*w_.HitObject, chart, w_.Host().AlertList());
  ClearHitObject();
}

void TChartObjectMenu::ColorCommand(bool group) {
  if (!w_.HitObject) return;
  TColor color = w_.HitObject->Color;
  // The object may go while the form is open.
  if (AskColor(color) && w_.HitObject) {
    // The undo copy waits for an accepted colour, so cancelling the form leaves none behind.
    w_.SaveUndoSnapshot();
    if (!group)
      w_.HitObject->Color = color;
    else if (TLineSet* target = StyledGroup(*w_.HitObject, w_.ChartBox->RootSet()))
      target->SetColor(color);
    w_.Modified = true;
    w_.RepaintChart();
  }
  ClearHitObject();
}

void TChartObjectMenu::ThickCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  w_.HitObject->Width = ToggledWidth(w_.HitObject->Width);
  w_.Modified = true;
  ClearHitObject();
  w_.RepaintChart();
}

void TChartObjectMenu::GroupThickCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  // The new width comes from the hit line alone and is given to the whole group, so lines of mixed
  // widths end up alike.
  const int width = ToggledWidth(w_.HitObject->Width);
  if (TLineSet* target = StyledGroup(*w_.HitObject, w_.ChartBox->RootSet()))
    target->SetWidth(width);
  w_.Modified = true;
  ClearHitObject();
  w_.RepaintChart();
}

void TChartObjectMenu::CopyCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  w_.HitObject->Deselect();
  w_.Host().StartParallelCopy(w_, *w_.HitObject);
}

void TChartObjectMenu::MoveCommand() {
  if (!w_.HitObject) return;
  w_.SaveUndoSnapshot();
  w_.HitObject->Deselect();
  // The tool keeps its own copy of the line: the original may go at once.
  if (!w_.Host().StartParallelCopy(w_, *w_.HitObject)) return;
  // Reached only when the tool has started; otherwise the line stays where it was.
  w_.ChartBox->RootSet().Remove(w_.HitObject);
  w_.HitObject = nullptr;
  w_.Modified = true;
  w_.RepaintChart();
}

void TChartObjectMenu::EditTextCommand() {
  // The cast gives null both for no object and for an object that is not a text, so one test
  // covers the two.
  auto* text = dynamic_cast<TText*>(w_.HitObject);
  IAddTextForm* form = w_.Host().Services().ToolWindows.AddText;
  if (!text || !form) return;  // without the add-text window the text could not come back
  w_.SaveUndoSnapshot();
  // Text and font are copied out before the removal, since the object must not be read after it.
  // The form then gets them before the tool starts.
  const std::string lines = text->LinesText();
  const TFont font = text->Font;
  w_.ChartBox->RootSet().Remove(text);
  w_.HitObject = nullptr;
  w_.Modified = true;
  w_.RepaintChart();
  w_.ArrangePanes();
  form->SetText(lines, font);
  w_.Host().StartAddTextTool(w_);
}

void TChartObjectMenu::ShowNudgeDialog(bool horizontal, bool vertical) {
  if (!w_.HitObject) return;
  // One undo copy covers the whole dialog, so ten nudges are taken back together.
  w_.SaveUndoSnapshot();
  TUpDownForm form(&w_);
  form.SetShowUpDown(vertical);
  form.SetShowLeftRight(horizontal);
  // The arrow keys act even on hidden buttons: a direction the command does not offer gets no
  // step, so "Move Group Vertically" never shifts the group's dates.
  if (vertical) {
    form.OnUp() = [this] { NudgeHitObject(0, 1); };
    form.OnDown() = [this] { NudgeHitObject(0, -1); };
  }
  if (horizontal) {
    form.OnLeft() = [this] { NudgeHitObject(-1, 0); };
    form.OnRight() = [this] { NudgeHitObject(1, 0); };
  }
  // The form opens at the mouse's column, level with the price of the object's first point.
  const int row = w_.ChartBox->View.PriceToRow(w_.HitObject->Point1.Price);
  form.move(QCursor::pos().x(), w_.ChartBox->mapToGlobal(QPoint(0, row)).y());
  ExecModal(form);
  w_.Modified = true;
  ClearHitObject();
}

// Positive dy means up, against the direction of screen rows: the up button passes (0, 1) and the
// left one (-1, 0). The hit is tested at each step because it may go while the dialog is open.
void TChartObjectMenu::NudgeHitObject(int dx, int dy) {
  if (!w_.HitObject) return;
  GroupOrObject(*w_.HitObject, w_.ChartBox->RootSet()).MoveByPixels(dx, dy);
  w_.RepaintChart();
}

// ---- The cross-hair's alerts ----

void TChartObjectMenu::MakePriceAlert() {
  // The cross-hair state is left first and the price is read afterwards, so the chart box must
  // still hold the last position at that point.
  w_.Host().LeaveCrosshairState();
  TChart* chart = w_.ChartOf();
  if (chart)
    w_.Host().AlertList().AddAlert(
        PriceAlertRequest(AlertChart(), chart->GetPriceFormat(), w_.ChartBox->CrosshairPrice()));
  // Pending events run here, before the cross-hair is toggled. They can change the window, so the
  // chart pointer is not used after this call.
  QCoreApplication::processEvents();
  w_.PaneMouse().ToggleCrosshair();
}

// Keeps the same order as MakePriceAlert. The chart is only tested for being there, since a time
// needs no price format, but the request must know whether the bars are intraday.
void TChartObjectMenu::MakeTimeAlert() {
  w_.Host().LeaveCrosshairState();
  if (w_.ChartOf())
    w_.Host().AlertList().AddAlert(
        TimeAlertRequest(AlertChart(), w_.ChartBox->IsIntraday(), w_.ChartBox->CrosshairDate()));
  QCoreApplication::processEvents();
  w_.PaneMouse().ToggleCrosshair();
}

// ---- The study columns' menus ----

}  // namespace vx
