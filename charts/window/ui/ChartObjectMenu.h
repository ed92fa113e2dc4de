// The menu of a drawn object on the chart window and its commands (erase, keep, alert, colour,
// width, copy, move, text, nudge), the cross-hair's price and time alerts, and the formula
// alerts of the chart menu's "Alerts" and "My Alerts".
#pragma once

#include <string>

#include "objects/ObjectAlerts.h"
#include "platform/canvas/Canvas.h"

class QMenu;

namespace vx {

class IFormulaList;
class TChartChildWindow;

class TChartObjectMenu {
 public:
  explicit TChartObjectMenu(TChartChildWindow& w) : w_(w) {}

  // The object menu for the object within 10 pixels of (x, y) in arrow mode; false when none was
  // hit (or a floating tool window is in use, or nothing is drawn).
  bool ShowObjectPopup(int x, int y);
  // The hit object deselected and forgotten.
  void ClearHitObject();
  // A full-chart alert of a formula of the chart menu's "Alerts" or "My Alerts".
  void AddFormulaAlert(const std::string& formula, const std::string& caption, bool setupFlag);
  // The hit object's group (or the object) moved by whole pixel steps; a positive dy raises it.
  void NudgeHitObject(int dx, int dy);
  // The nudge window over the hit object, modal; the hit object is cleared afterwards.
  void ShowNudgeDialog(bool horizontal, bool vertical);
  // The commands of the object menu.
  void EraseLineCommand();
  void EraseGroupCommand();
  void KeepMeCommand();
  void EraseAllCommand();
  void MakeAlertCommand();
  void ColorCommand(bool group);
  void ThickCommand();
  void GroupThickCommand();
  void CopyCommand();
  void MoveCommand();
  void EditTextCommand();
  // The cross-hair menu's alerts at the cross-hair's price or date.
  void MakePriceAlert();
  void MakeTimeAlert();
  // The colour dialog of the object commands: true with the colour chosen.
  bool AskColor(TColor& color);
  // The formula list of the services behind "My Alerts" or "Alerts"; nullptr without.
  IFormulaList* FormulaListOf(bool myAlerts) const;
  void FillFormulaMenu(QMenu* menu, bool myAlerts);

 private:
  void FormulaAlertItemClick(int index, bool myAlerts);
  void PrepareObjectMenu();
  TAlertChart AlertChart() const;

  TChartChildWindow& w_;
};

}  // namespace vx
