// The alert window: the main window's alert list as a tree, one group row per symbol (a live
// full-chart alert's group per symbol and interval) over a row per alert with its comment,
// description, trigger time and condition; the commands edit, delete, copy and paste alerts and
// bring an alert's chart window to the front. A thin widget over the list's window model.
#pragma once

#include <cstdint>
#include <functional>

#include "charts/window/ui/VxMDIBaseForm.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class IAlertWindowModel;
class IQuoteListHost;

class TAlertGridForm : public TVxMDIBaseForm {
  Q_OBJECT
 public:
  explicit TAlertGridForm(IShellHost* host = nullptr, QWidget* parent = nullptr);
  int WindowType() const override { return 3; }
  static std::string XmlTag() { return "alertGrid"; }
  std::string ElementTag() const override { return XmlTag(); }
  void DefaultCaption(std::string& text) const override { text = "Alerts"; }
  static constexpr const char* PlacementSection = "alertWindow";
  static constexpr int HelpContext = 11015;
  // Column names, in the grid's order, as the code finds the columns (case ignored).
  enum TColumn { SymbolColumn, CommentColumn, UserFormulaColumn, StatusColumn, FormulaColumn };
  static const char* ColumnName(int column);

  // The alert list's model (not owned; nullptr: the window shows nothing) and the main window's
  // side, set before Setup.
  void SetAlerts(IAlertWindowModel* model, IQuoteListHost* host = nullptr);
  // Fills the tree, clears the active chart, updates the main commands and subscribes the live
  // alerts again; nothing without a model.
  void Setup();
  // Fills the tree anew (the list changed).
  void RefreshAlerts() override;
  // The group states anew (chart windows opened or closed): a full-chart group is green while a
  // chart window shows its chart, red and collapsed otherwise.
  void RefreshTriggered();
  // The command states and captions.
  void UpdateActions();
  // The alert of the first selected row when it is an alert row; 0 otherwise.
  uint64_t SelectedAlert() const;

  void EditCommand();
  void DeleteCommand();
  void CopyCommand();
  void PasteCommand();
  void DeleteTriggeredCommand();
  void DeleteAllCommand();

  QTreeWidget* Grid;
  QMenu* PopupMenu;
  QAction *EditAction, *DeleteAction, *CopyAction, *PasteAction, *DeleteTriggeredAction,
      *DeleteAllAction, *ExpandAllAction, *CollapseAllAction, *ShowChartAction, *HelpAction;
  uint64_t CopiedAlert = 0;  // by id: a copied alert that is deleted is forgotten
  // Shows a help topic (the program's help unless replaced).
  std::function<void(int context)> ShowHelp;
  // Where the menu pops up; tests take the menu instead of running it.
  std::function<void(QMenu* menu, const QPoint& globalPos)> PopupAt;

 protected:
  void showEvent(QShowEvent* event) override;
  void FormActivate() override;
  void FormDeactivate() override;
  void FormClose() override;

 private:
  void PaintGroup(QTreeWidgetItem* item, int state);
  // The columns widened to their texts.
  void FitColumns();
  IAlertWindowModel* model_ = nullptr;
  IQuoteListHost* listHost_ = nullptr;
  bool placed_ = false;
};

}  // namespace vx
