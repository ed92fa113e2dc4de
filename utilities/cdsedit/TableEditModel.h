// The table editor's table: one table file read whole into a vx::DataSet, shown row by row, with
// the user's edits held apart until Save. The row being edited keeps its changes unposted until
// Post (or until another row is edited); posted changes wait in the change log until Save merges
// them into the table and writes it back to the file it was read from. Reads and writes happen
// under the folder's table lock, and a save finding the file changed since it was read writes
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fs/FileIdentity.h"
#include "platform/table/DataSet.h"

namespace vx {

// What a table file was when it was read or written: what the file system said of it, when
// that was asked, and a hash of its bytes, for when the identity cannot tell.
struct TFileStamp {
  FileIdentity Id;
  int64_t ReadAt = 0;
  size_t Hash = 0;
};

class TTableEditModel {
 public:
  TTableEditModel();
  ~TTableEditModel();

  // ---- The file ----
  // Reads the table under the lock of its folder. Throws TableError (TableWaitGivenUp when the
  // user gave up the wait for another program's hold); the table held before stays as it was then.
  void Load(const std::string& path);
  bool IsOpen() const { return !path_.empty(); }
  const std::string& FilePath() const { return path_; }
  std::string FileName() const;

  enum class TSaveResult { Saved, ChangedElsewhere, Failed, GivenUp };
  // Posts the row being edited, then, under the folder's lock: when the file is still as it was
  // read, merges the change log into the table and writes the whole table back to that file (a
  // table without changes leaves the file untouched).
  // ChangedElsewhere: the file was changed (or removed) by another program; nothing is written and
  // the edits stay. Failed: Message says why (a row added without a key is named with the field);
  // the edits stay unsaved. GivenUp: the user gave the save up while another program held the
  // folder's lock; nothing is written, the edits stay and nothing more is said.
  TSaveResult Save(std::string& message);
  // The message of ChangedElsewhere: "<name> was changed by another program. Reload it and edit
  // again."
  std::string ChangedElsewhereText() const;

  // ---- Fields and cells ----
  int FieldCount() const;
  const FieldDef& Field(int column) const;
  // The column of the field whose number names a row in a table the programs keep (the
  // portfolios' PortfolioNo, the charts' ChartNo, ...), which no row may leave empty; -1 in a
  // table without one.
  int KeyColumn() const { return keyColumn_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool IsNull(int row, int column) const;
  // A cell as text: integers in decimal, floats in their shortest exact form with '.', Booleans
  // "True" or "False", date-times in the fixed file form, a null cell empty.
  std::string CellText(int row, int column) const;
  // Sets a cell from text; empty text makes it null. False, with Error saying where (the row, from
  // 1, and the field) and why, and the cell as it was, when the text is no value of the field's
  // type, is longer than a text field holds (a long text is quoted by its ends and its length), or
  // is empty in the key field or the key of another row (the programs would find only one of the
  // rows by it).
  // The row becomes the row being edited (another row being edited is posted first).
  bool SetCellText(int row, int column, const std::string& text, std::string* error = nullptr);
  // The text a cell keeps for Text; false when the field cannot hold it.
  static bool NormalizeText(const FieldDef& field, const std::string& text,
                            std::optional<std::string>& value, std::string* error);

  // ---- Rows, as the navigator works them ----
  // An empty row before Row (at the end when Row is the count), which becomes the row being
  // edited; Cancel takes it away again.
  void InsertRow(int row);
  void DeleteRow(int row);
  // The row being edited; -1 when none.
  int EditingRow() const { return editRow_; }
  bool HasUnpostedEdits() const { return editRow_ >= 0; }
  // The row's changes go to the change log.
  void Post();
  // The row's changes are dropped (an inserted row goes).
  void CancelRow();
  // Edits not yet saved (posted or not).
  bool Modified() const;

 private:
  using TCell = std::optional<std::string>;  // nullopt: null
  std::string BaseText(int32_t baseRow, int column) const;
  const TCell* LoggedCell(int32_t ref, int column) const;
  void MergeChangeLog();
  void ApplyCell(vx::Field& field, const TCell& cell);
  static uint64_t Key(int32_t baseRow, int column) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(baseRow)) << 16) |
           static_cast<uint16_t>(column);
  }

  // Why Key cannot be the key of Row: another row has it ("'1' is already the key of row 1.");
  // empty when none has.
  std::string TakenKeyRefusal(int row, const std::string& key) const;
  // Where a row's key is empty: "Row <n>, field <key>: ..."; empty when no row is.
  std::string EmptyKeyRefusal() const;

  mutable DataSet table_;
  std::string path_;
  int keyColumn_ = -1;
  TFileStamp stamp_;
  // The rows shown, in order: a row of the table (0-based) or, below 0, the new row ~Ref.
  std::vector<int32_t> rows_;
  std::unordered_map<uint64_t, TCell> edits_;  // changed cells of table rows
  std::unordered_map<int32_t, std::vector<TCell>> newRows_;
  int32_t nextNew_ = 0;
  int deleted_ = 0;
  // The row being edited and its unposted cells; whether it was inserted and not yet posted.
  int editRow_ = -1;
  std::map<int, TCell> buffer_;
  bool editInserted_ = false;
  // Merged into the table but not written (a failed write).
  bool unwritten_ = false;
};

}  // namespace vx
