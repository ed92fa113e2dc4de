// The quote list window's grid as plain data: a header row and symbol rows, 50 columns each with
// a field code (-1: no field), the records of the rows, what the grid's commands do to rows,
// columns and their codes, the cells' texts, colours and alignment, the sort, and the commands'
// states and captions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charts/live/QuoteRecordList.h"

namespace vx::quotes {
class IQuoteSnapshot;
}

namespace vx {

constexpr int kQuoteColumns = 50;
constexpr int kQuoteListRows = 40;               // at creation, the header row included
constexpr uint32_t kSymbolCellColor = 0xE8FFFF;  // light yellow: RGB 255, 255, 232

// An item of the column menu: its submenu ("Info " or "Value"), caption (the column's header as
// it stands), field code and whether it is shown.
struct TQuoteColumnItem {
  const char* Menu;
  const char* Caption;
  int Code;
  bool Visible;
};
const std::vector<TQuoteColumnItem>& QuoteColumnMenu();

// What the quote list asks of the main window and its workspace manager.
class IQuoteListHost {
 public:
  virtual ~IQuoteListHost() = default;
  virtual void ReloadSymbolHistory() {}
  virtual void SetToolbarSymbol(const std::string&) {}
  virtual void ClearActiveChartBox() {}
  virtual void UpdateMainCommands() {}
};

// A command's state and caption.
struct TQuoteAction {
  bool Enabled = false;
  std::string Caption;
};

class TQuoteListModel {
 public:
  TQuoteListModel();

  // The main window's record list (not owned) and host; set before Setup.
  TQuoteRecordList* Records = nullptr;
  IQuoteListHost* Host = nullptr;
  // A row changed (-1: the whole grid).
  std::function<void(int row)> Changed;

  // Loads the list file and fills the rows; the main window forgets its active chart pane.
  void Setup();
  // The window is shown: all codes -1, then the default columns Symbol, Net, Last, Open, High,
  // Low.
  void ShowDefaults();
  // Closing: the cells cleared, the handlers detached, the list saved and emptied.
  void Close();

  void FillRows();
  void RefreshRow(int row);
  void RefreshAllRows();
  // The records' changed-fields event.
  void SnapshotSetChangedFields(vx::quotes::IQuoteSnapshot& sender);
  TQuoteHandler Handler();

  // ---- Rows ----
  // The symbol entered in a row's symbol cell.
  void SetSymbolAtRow(int row, const std::string& symbol);
  // "Add Symbol...": the dialog's text (trimmed, upper case) in a new row below the current one.
  void AddSymbol(const std::string& text);
  void DeleteSymbol();
  void InsertRowAbove();
  // Moves a row (with its record) to another place.
  void MoveRow(int from, int to);

  // ---- Columns ----
  void SetColumn(int column, const std::string& caption, int code);
  // False after "No Columns available" when every column from 1 to 49 holds a field.
  bool InsertColumn(int column, const std::string& caption, int code);
  void DeleteColumn(int column);
  void MoveColumn(int from, int to);
  // A column menu item chosen: added after the current column in add mode, else the current
  // column changed.
  void ChooseColumn(const std::string& caption, int code);

  // ---- Sorting ----
  bool CanSort(int column) const;
  // The window's comparison of two cell texts (kept as it was: a text below the other sorts
  // after it; empty texts go last).
  static int CompareCells(const std::string& a, const std::string& b, bool ascending);
  void Sort(int column, bool ascending);

  // ---- Reading the grid ----
  int RowCount() const { return int(rows_.size()); }
  const std::string& Cell(int row, int column) const;
  void SetCell(int row, int column, const std::string& text);
  TQuoteRecord* RowRecord(int row) const;
  int Code(int column) const { return codes_[std::size_t(column)]; }
  const std::array<int, kQuoteColumns>& Codes() const { return codes_; }
  uint32_t CellColor(int row, int column) const;
  bool RightAligned(int column) const { return Code(column) == kQuoteTickCode; }
  bool CellEditable(int row, int column) const { return row >= 1 && column == 0; }
  // Typing in the symbol cell: a to z become A to Z.
  static char SymbolCellKey(char typed);

  // ---- Mouse and commands ----
  int CurrentRow = 1, CurrentColumn = 0;
  int MouseDownRow = -1;
  bool HeaderClicked = false;
  bool AddMode = false;
  void RightButtonDown(int row, int column);
  void LeftButtonDown() { MouseDownRow = CurrentRow; }
  void LeftButtonUp();
  // A click on a symbol cell shows its symbol in the main window's symbol box.
  void SymbolCellClicked(int row);
  TQuoteAction DeleteSymbolAction() const;
  TQuoteAction InsertRowAction() const;
  TQuoteAction InsertColumnAction() const;
  TQuoteAction ChangeColumnAction() const;
  TQuoteAction DeleteColumnAction() const;

 private:
  struct TRow {
    std::vector<std::string> Cells = std::vector<std::string>(kQuoteColumns);
    TQuoteRecord* Record = nullptr;
  };
  std::string RowSymbol(int row) const;
  void Notify(int row) {
    if (Changed) Changed(row);
  }
  void DeleteColumnAt(int column);

  std::vector<TRow> rows_;  // rows_[0] holds the headers
  std::array<int, kQuoteColumns> codes_;
};

}  // namespace vx
