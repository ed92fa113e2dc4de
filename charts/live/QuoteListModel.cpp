/*
 * Keeps the quote grid's rows, column codes and cell texts in step with the quote records behind
 * them. Setup loads the records and gives each a row; a snapshot's change then comes in through
 * Handler, is matched to its row and rewrites that row's texts. Rows only point to records, which
 * belong to the record list, so a pointer has to go when its record does. Commands edit rows_ and
 * codes_ together and report through Changed, with -1 for the whole grid.
 */
#include "charts/live/QuoteListModel.h"

#include <algorithm>
#include <cctype>

#include "core/services/MessagePrompt.h"
#include "platform/quotes/QuoteService.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

struct TDefaultColumn {
  const char* Caption;
  int Code;
};
// The position in this table is the column number: Symbol goes to column 0, Low to column 5.
const TDefaultColumn kDefaultColumns[] = {
    {"Symbol", kQuoteSymbolCode}, {"Net", kQuoteNetCode},       {"Last", vx::quotes::qfLast},
    {"Open", vx::quotes::qfOpen}, {"High", vx::quotes::qfHigh}, {"Low", vx::quotes::qfLow}};

}  // namespace

const std::vector<TQuoteColumnItem>& QuoteColumnMenu() {
  static const std::vector<TQuoteColumnItem> kItems{
      {"Info ", "Title", kQuoteTitleCode, true},
      {"Info ", "Symbol", kQuoteSymbolCode, true},
      {"Info ", "Tick", kQuoteTickCode, false},
      {"Value", "Open", 0, true},
      {"Value", "High", 1, true},
      {"Value", "Low", 2, true},
      {"Value", "Last", 3, true},
      {"Value", "Yesterday's Close", 4, true},
      {"Value", "Bid", 6, true},
      {"Value", "Ask", 7, true},
      {"Value", "Volume", 10, true},
      {"Value", "Open Interest", 11, true},
      {"Value", "Trade Size", 12, true},
      {"Value", "Bid Size", 13, true},
      {"Value", "Ask Size", 14, true},
      {"Value", "Trade Time", 27, true},
      {"Value", "Net", kQuoteNetCode, true},
      {"Value", "Net Percent", 36, true},
      {"Value", "Settle", 59, true},
  };
  return kItems;
}

TQuoteListModel::TQuoteListModel() : rows_(kQuoteListRows) { codes_.fill(-1); }

TQuoteHandler TQuoteListModel::Handler() {
  // The handler holds this model's address, so the model must outlive it or detach it first, as
  // Close does.
  return [this](vx::quotes::IQuoteSnapshot& sender) { SnapshotSetChangedFields(sender); };
}

void TQuoteListModel::Setup() {
  if (!Records) return;
  // The records must exist before FillRows, which reads them by index.
  Records->Load(Handler());
  FillRows();
  if (Host) {
    Host->ClearActiveChartBox();
    Host->UpdateMainCommands();
  }
}

void TQuoteListModel::ShowDefaults() {
  codes_.fill(-1);
  for (auto& header : rows_[0].Cells) header.clear();
  for (std::size_t i = 0; i < std::size(kDefaultColumns); ++i) {
    codes_[i] = kDefaultColumns[i].Code;
    rows_[0].Cells[i] = kDefaultColumns[i].Caption;
  }
  RefreshAllRows();
  Notify(-1);
}

void TQuoteListModel::Close() {
  for (auto& row : rows_) {
    std::fill(row.Cells.begin(), row.Cells.end(), std::string());
    // The rows let go of their records before Clear destroys them.
    row.Record = nullptr;
  }
  if (Records) {
    // Detached first, so no quote change reaches the emptied grid; saved before Clear, because
    // Save writes the symbols of the records still held.
    Records->DetachHandlers();
    Records->Save();
    Records->Clear();
  }
  Notify(-1);
}

void TQuoteListModel::FillRows() {
  if (!Records) return;
  // One row more than the records, for the header: 45 records need 46 rows. The grid grows here
  // but does not shrink.
  if (RowCount() < Records->Count() + 1) rows_.resize(std::size_t(Records->Count()) + 1);
  for (int i = 0; i < Records->Count(); ++i) {
    TRow& row = rows_[std::size_t(i) + 1];
    row.Record = Records->Get(i);
    row.Cells[0] = row.Record->Symbol;
    RefreshRow(i + 1);
  }
  Notify(-1);
}

void TQuoteListModel::RefreshRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  TRow& r = rows_[std::size_t(row)];
  if (!r.Record) return;
  // A column with code -1 keeps whatever text its cell has.
  for (int c = 0; c < kQuoteColumns; ++c)
    if (codes_[std::size_t(c)] != -1) r.Cells[std::size_t(c)] = r.Record->FieldText(Code(c));
  Notify(row);
}

void TQuoteListModel::RefreshAllRows() {
  for (int row = 1; row < RowCount(); ++row)
    if (!Trim(Cell(row, 0)).empty() && RowRecord(row) && RowRecord(row)->Snapshot) RefreshRow(row);
}

void TQuoteListModel::SnapshotSetChangedFields(vx::quotes::IQuoteSnapshot& sender) {
  // BeginRead and EndRead enclose the whole lookup, and EndRead is reached even when no record or
  // row matches the sender.
  sender.BeginRead();
  const TQuoteRecord* record = Records ? Records->FindBySnapshot(&sender) : nullptr;
  for (int row = 1; record && row < RowCount(); ++row)
    if (RowRecord(row) == record) {
      RefreshRow(row);
      break;
    }
  sender.EndRead();
}

const std::string& TQuoteListModel::Cell(int row, int column) const {
  // Neither index is checked here or in SetCell; callers pass a valid row and column.
  return rows_[std::size_t(row)].Cells[std::size_t(column)];
}

void TQuoteListModel::SetCell(int row, int column, const std::string& text) {
  // Changed is not called, and the row's record keeps its symbol.
  rows_[std::size_t(row)].Cells[std::size_t(column)] = text;
}

TQuoteRecord* TQuoteListModel::RowRecord(int row) const {
  return row >= 0 && row < RowCount() ? rows_[std::size_t(row)].Record : nullptr;
}

std::string TQuoteListModel::RowSymbol(int row) const {
  return row >= 0 && row < RowCount() ? Trim(Cell(row, 0)) : std::string();
}

char TQuoteListModel::SymbolCellKey(char typed) {
  // Converts just the ASCII letters, whatever the locale; digits, signs and control keys pass
  // unchanged.
  return typed >= 'a' && typed <= 'z' ? char(typed - 'a' + 'A') : typed;
}

// ---- Rows --------------------------------------------------------------------------------------

void TQuoteListModel::SetSymbolAtRow(int row, const std::string& symbol) {
  if (symbol.empty() || row < 1 || row >= RowCount()) return;
  TRow& r = rows_[std::size_t(row)];
  // A row that has a record keeps it and switches its symbol; a row without one gets a new record
  // at the end of the list.
  if (r.Record) {
    r.Record->ChangeSymbol(symbol);
  } else if (Records) {
    r.Record = Records->Add(symbol, Handler());
  }
  r.Cells[0] = symbol;
  RefreshRow(row);
  AddRecentListItem("Symbols", symbol);
  if (Host) {
    Host->ReloadSymbolHistory();
    Host->SetToolbarSymbol(symbol);
  }
  // Filling the last row adds an empty one below it. This comes after the last use of r, since
  // growing the vector can invalidate the reference.
  if (row == RowCount() - 1) rows_.emplace_back();
  Notify(-1);
}

void TQuoteListModel::AddSymbol(const std::string& text) {
  const std::string symbol = Upper(Trim(text));
  if (symbol.empty()) return;
  // With row 3 current the new row is 4. RowCount() itself is allowed, as inserting there appends.
  const int row = std::clamp(CurrentRow + 1, 1, RowCount());
  rows_.insert(rows_.begin() + row, TRow());
  TRow& r = rows_[std::size_t(row)];
  r.Cells[0] = symbol;
  if (Records) r.Record = Records->Add(symbol, Handler());
  RefreshRow(row);
  CurrentRow = row;
  AddRecentListItem("Symbols", symbol);
  Notify(-1);
}

void TQuoteListModel::DeleteSymbol() {
  const int row = CurrentRow;
  if (row < 1 || row >= RowCount() || !RowRecord(row)) return;
  // Remove destroys the record, so the row pointing to it is erased directly afterwards.
  if (Records) Records->Remove(RowRecord(row));
  rows_.erase(rows_.begin() + row);
  // An empty row at the end keeps the row count as it was.
  rows_.emplace_back();
  if (CurrentRow >= RowCount()) CurrentRow = RowCount() - 1;
  Notify(-1);
}

void TQuoteListModel::InsertRowAbove() {
  const int row = std::clamp(CurrentRow, 1, RowCount());
  // CurrentRow keeps its number, so a current symbol row becomes the new empty one and the old row
  // moves below it.
  rows_.insert(rows_.begin() + row, TRow());
  CurrentColumn = 0;
  Notify(-1);
}

void TQuoteListModel::MoveRow(int from, int to) {
  if (from < 1 || to < 1 || from >= RowCount() || to >= RowCount() || from == to) return;
  TRow moved = std::move(rows_[std::size_t(from)]);
  rows_.erase(rows_.begin() + from);
  // The target is the row's final place: moving 2 to 5 first shifts rows 3 to 5 up to 2 to 4, then
  // inserts at 5.
  rows_.insert(rows_.begin() + to, std::move(moved));
  Notify(-1);
}

// ---- Columns -----------------------------------------------------------------------------------

void TQuoteListModel::SetColumn(int column, const std::string& caption, int code) {
  if (column < 0 || column >= kQuoteColumns) return;
  rows_[0].Cells[std::size_t(column)] = caption;
  codes_[std::size_t(column)] = code;
  RefreshAllRows();
  Notify(-1);
}

// Closes the gap in every row and in codes_ alike, so texts stay under their codes and the last
// column becomes free. The caller checks the range.
void TQuoteListModel::DeleteColumnAt(int column) {
  for (auto& row : rows_) {
    row.Cells.erase(row.Cells.begin() + column);
    row.Cells.emplace_back();
  }
  std::move(codes_.begin() + column + 1, codes_.end(), codes_.begin() + column);
  codes_.back() = -1;
}

bool TQuoteListModel::InsertColumn(int column, const std::string& caption, int code) {
  int free = -1;
  // The free column nearest the right end is given up; column 0 is not considered.
  for (int c = kQuoteColumns - 1; c >= 1; --c)
    if (codes_[std::size_t(c)] == -1) {
      free = c;
      break;
    }
  if (free < 0) {
    ShowMessageBox("No Columns available");
    return false;
  }
  column = std::clamp(column, 1, kQuoteColumns - 1);
  // The grid inserts a column (51 for a moment), then deletes the free one to keep 50.
  std::vector<int> codes(codes_.begin(), codes_.end());
  codes.insert(codes.begin() + column, -1);
  for (auto& row : rows_) row.Cells.insert(row.Cells.begin() + column, std::string());
  // The insertion pushes a free column at or after the new one a place right. Inserting at 3 with
  // 49 free drops 50 and the new column stays at 3; inserting at 5 with 2 free drops 2 and the new
  // column ends at 4.
  const int drop = free >= column ? free + 1 : free;
  codes.erase(codes.begin() + drop);
  for (auto& row : rows_) row.Cells.erase(row.Cells.begin() + drop);
  std::copy(codes.begin(), codes.end(), codes_.begin());
  // A free column before the new one took it one place left: the field goes where it is now
  // (at Column it would replace the field after it and leave the new column empty).
  SetColumn(drop < column ? column - 1 : column, caption, code);
  return true;
}

void TQuoteListModel::DeleteColumn(int column) {
  if (column < 0 || column >= kQuoteColumns) return;
  DeleteColumnAt(column);
  Notify(-1);
}

void TQuoteListModel::MoveColumn(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= kQuoteColumns || to >= kQuoteColumns) return;
  // Rotates just the span between the two places. For A B C D, moving 1 to 3 gives A C D B, and
  // moving 3 to 1 gives A D B C. Codes and cells take the same rotation.
  const auto move = [from, to](auto& v) {
    if (from < to)
      std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
      std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  };
  move(codes_);
  for (auto& row : rows_) move(row.Cells);
  RefreshAllRows();
  Notify(-1);
}

void TQuoteListModel::ChooseColumn(const std::string& caption, int code) {
  // With the last column current this asks for column 50, which InsertColumn brings back to 49.
  if (AddMode)
    InsertColumn(CurrentColumn + 1, caption, code);
  else
    SetColumn(CurrentColumn, caption, code);
}

// ---- Sorting -----------------------------------------------------------------------------------

bool TQuoteListModel::CanSort(int column) const {
  return Code(column) == kQuoteTitleCode || Code(column) == kQuoteSymbolCode;
}

int TQuoteListModel::CompareCells(const std::string& a, const std::string& b, bool ascending) {
  const std::string x = Trim(a), y = Trim(b);
  if (x == y) return 0;
  // The sign depends on the direction because Sort negates the result when descending; empty texts
  // thus end up last both ways.
  if (x.empty()) return ascending ? 1 : -1;
  if (y.empty()) return ascending ? -1 : 1;
  // "AA" against "BB" gives 1, so an ascending sort puts BB first and a descending one AA.
  return x < y ? 1 : -1;
}

void TQuoteListModel::Sort(int column, bool ascending) {
  // A header and a single row leave nothing to sort.
  if (!CanSort(column) || RowCount() < 3) return;
  // The grid turns the comparison round for a descending sort.
  std::stable_sort(rows_.begin() + 1, rows_.end(), [&](const TRow& a, const TRow& b) {
    int r = CompareCells(a.Cells[std::size_t(column)], b.Cells[std::size_t(column)], ascending);
    if (!ascending) r = -r;
    return r < 0;
  });
  Notify(-1);
}

// ---- Colours -----------------------------------------------------------------------------------

uint32_t TQuoteListModel::CellColor(int row, int column) const {
  if (row < 1 || Code(column) == -1) return kQuoteWhite;
  // Decided before the record is looked up, so the symbol column is tinted in empty rows too.
  if (Code(column) == kQuoteSymbolCode) return kSymbolCellColor;
  const TQuoteRecord* record = RowRecord(row);
  return record ? record->FieldColor(Code(column)) : kQuoteWhite;
}

// ---- Mouse and commands ------------------------------------------------------------------------

void TQuoteListModel::RightButtonDown(int row, int column) {
  if (column >= 0 && column < kQuoteColumns) CurrentColumn = column;
  // A header click leaves CurrentRow alone; the flag is what disables the delete command for the
  // row still current.
  HeaderClicked = row == 0;
  if (row >= 1 && row < RowCount()) CurrentRow = row;
}

void TQuoteListModel::LeftButtonUp() {
  // LeftButtonDown noted the row current at the press; if another is current at the release, the
  // pressed row moves there.
  if (MouseDownRow >= 1 && MouseDownRow != CurrentRow) MoveRow(MouseDownRow, CurrentRow);
  MouseDownRow = -1;
}

void TQuoteListModel::SymbolCellClicked(int row) {
  const std::string symbol = RowSymbol(row);
  if (row >= 1 && !symbol.empty() && Host) Host->SetToolbarSymbol(symbol);
}

TQuoteAction TQuoteListModel::DeleteSymbolAction() const {
  // Without this the command would offer the row that was current before the header click.
  if (HeaderClicked) return {false, "Delete symbol"};
  const std::string symbol = RowSymbol(CurrentRow);
  return {!symbol.empty(), "Delete symbol " + Quoted(symbol)};
}

TQuoteAction TQuoteListModel::InsertRowAction() const {
  const std::string symbol = RowSymbol(CurrentRow);
  return {!symbol.empty(), "Insert symbol above " + Quoted(symbol)};
}

TQuoteAction TQuoteListModel::InsertColumnAction() const {
  // Nothing can follow the last column, and an empty column offers no place to add after.
  return {CurrentColumn != kQuoteColumns - 1 && Code(CurrentColumn) != -1,
          "Add column after " + Quoted(Cell(0, CurrentColumn))};
}

TQuoteAction TQuoteListModel::ChangeColumnAction() const {
  // Column 0 is where RowSymbol looks for a row's symbol, so the command is disabled there.
  if (CurrentColumn == 0) return {false, "Cannot change \"Symbol\" column"};
  return {true, "Change column " + Quoted(Cell(0, CurrentColumn))};
}

TQuoteAction TQuoteListModel::DeleteColumnAction() const {
  if (CurrentColumn == 0) return {false, "Cannot delete \"Symbol\" column"};
  return {true, "Delete column " + Quoted(Cell(0, CurrentColumn))};
}

}  // namespace vx
