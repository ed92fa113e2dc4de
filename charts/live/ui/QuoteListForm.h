// The quote list window: the workspace window that shows the quotes of a list of symbols in a
// grid of 50 columns, one row a symbol, updated whenever the quote service reports changed
// fields. A thin widget over TQuoteListModel.
#pragma once

#include <functional>
#include <string>

#include "charts/live/QuoteListModel.h"
#include "charts/window/ui/VxMDIBaseForm.h"

class QAction;
class QMenu;
class QTableWidget;

namespace vx {

class TQuoteListForm : public TVxMDIBaseForm {
  Q_OBJECT
 public:
  explicit TQuoteListForm(IShellHost* host = nullptr, QWidget* parent = nullptr);
  ~TQuoteListForm() override;

  // The main window's records (not owned) and what the list asks of the main window; set before
  // Setup.
  void SetQuoteRecords(TQuoteRecordList* records, IQuoteListHost* listHost = nullptr);
  void Setup();

  void DefaultCaption(std::string& text) const override { text = "Quote List"; }
  int WindowType() const override { return 1; }
  static std::string XmlTag() { return "quoteList"; }
  std::string ElementTag() const override { return XmlTag(); }
  static constexpr int HelpContext = 10200;
  static constexpr const char* PlacementSection = "quoteWindow";

  // The command states and captions, as the platform updates actions.
  void UpdateActions();
  // "Add Symbol...", "Add Column" and "Change Column" as their menu items run them.
  void AddSymbolCommand();
  void ColumnMenuCommand(bool addMode);

  TQuoteListModel Model;
  QTableWidget* QuoteGrid;
  QMenu *PopupMenu1, *PopupMenu2;
  QAction *AddSymbolAction, *InsertRowAction, *DeleteSymbolAction, *ChangeColumnAction,
      *InsertColumnAction, *DeleteColumnAction, *HelpItem;
  // The symbol dialog; true with the symbol on OK. Tests answer it.
  std::function<bool(std::string& symbol)> AskSymbol;
  // Shows a help topic (the program's help, when there is one).
  std::function<void(int context)> ShowHelp;
  // Where the menus pop up; tests take the menu instead of running it.
  std::function<void(QMenu* menu, const QPoint& globalPos)> PopupAt;

 protected:
  void showEvent(QShowEvent* event) override;
  void FormActivate() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRow(int row);
  void ShowAll();
  void BuildMenus();
  IQuoteListHost* listHost_ = nullptr;
  bool placed_ = false;
  bool showing_ = false;  // the grid is being filled from the model
  int sortColumn_ = -1;
  bool sortAscending_ = true;
};

}  // namespace vx
