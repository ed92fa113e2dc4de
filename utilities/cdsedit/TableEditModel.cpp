/*
 * Lets a grid edit a table file as text and writes it back only if nobody else changed it
 * meanwhile. rows_ lists the visible rows: a number from 0 up is a record of table_, a negative
 * one is ~id of an added row in newRows_. Typed cells wait in buffer_ for the one row being
 * edited, and Post moves them to edits_ or newRows_. The records of table_ stay as loaded until
 * Save merges these changes and writes the file under the folder lock.
 */
#include "utilities/cdsedit/TableEditModel.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <climits>
#include <filesystem>
#include <functional>
#include <numeric>

#include "core/settings/RootLayout.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/text/FileValues.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "platform/table/TableLock.h"

namespace vx {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<int32_t> ParseInteger(std::string_view s) {
  s = Trim(s);
  // from_chars does not accept a leading plus, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number is read in a wider type and then checked against 32 bits, so 3000000000 is refused
  // instead of wrapping. Trailing characters, as in "12x", are refused because the parse must end
  // at the end of the text.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < INT32_MIN ||
      v > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<bool> ParseBoolean(std::string_view s) {
  const std::string t(Trim(s));
  for (const char* yes : {"True", "1", "Yes"})
    if (SameTextAscii(t, yes)) return true;
  for (const char* no : {"False", "0", "No"})
    if (SameTextAscii(t, no)) return false;
  // Neither a yes nor a no: the caller can tell this from false.
  return std::nullopt;
}

std::string ShortestText(double v) {
  char buf[64];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // double: 0.1 stays "0.1".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
  // counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The bytes of the first Count characters of S.
size_t Utf8Bytes(std::string_view s, size_t count) {
  // n counts the characters begun so far, and the offset where character number count begins is
  // returned. In "aéb" with count 2 that is 3, since the é takes bytes 1 and 2. A count at or past
  // the length gives the whole size.
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == count) return i;
  return s.size();
}

// A value as a refusal quotes it: whole up to a few lines of a message; a longer one by its
// first and last characters and its length, so that the message shows which value it is within
// the window. WithLength says the length of a value quoted whole too.
std::string Quoted(std::string_view s, bool withLength = false) {
  // Lengths in characters. A text of 1000 shows characters 1 to 150, an ellipsis and the last 40.
  // Head and tail together are shorter than kWhole, so they cannot overlap, and Utf8Bytes keeps
  // the cuts from splitting a character.
  constexpr size_t kWhole = 200, kHead = 150, kTail = 40;
  const size_t n = Utf8Length(s);
  const std::string length = " (" + std::to_string(n) + " characters)";
  if (n <= kWhole) return "'" + std::string(s) + "'" + (withLength ? length : "");
  return "'" + std::string(s.substr(0, Utf8Bytes(s, kHead))) + "\u2026" +
         std::string(s.substr(Utf8Bytes(s, n - kTail))) + "'" + length;
}

std::string FolderOf(const std::string& path) {
  // A bare file name has an empty parent path, which here means the current folder.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

// The column of the key field of the programs' table of that file name, when Table has it.
int KeyColumnOf(const std::string& path, const DataSet& table) {
  const std::string name = std::filesystem::path(path).filename().string();
  for (const TTableLayout& t : ShippedTables()) {
    if (t.Key.empty() || !SameTextAscii(t.FileName, name)) continue;
    for (size_t c = 0; c < table.FieldCount(); ++c)
      if (SameTextAscii(table.FieldDefAt(c).Name, t.Key)) return static_cast<int>(c);
  }
  // -1 switches the key rules off: no column equals it in SetCellText, and EmptyKeyRefusal returns
  // at once.
  return -1;
}

const char* const kEmptyKey = "a row's key cannot be empty.";

}  // namespace

TTableEditModel::TTableEditModel() = default;
TTableEditModel::~TTableEditModel() = default;

// ---- The file ----

void TTableEditModel::Load(const std::string& path) {
  // Held until Load returns, so the identity, the bytes and the parse belong to one state of the
  // file among programs that take the lock.
  std::optional<TableFolderLock> lock;
  try {
    lock.emplace(FolderOf(path));
  } catch (const TableWaitGivenUp&) {
    // Handled ahead of TableError, so that a wait the user gave up is not taken for a folder
    // without write access.
    throw;
  } catch (const TableError&) {
    // A folder nobody may write to needs no lock for reading; any other failure stops the read.
    if (::access(FolderOf(path).c_str(), W_OK) == 0) throw;
  }
  TFileStamp stamp;
  // Time and identity are taken before the bytes. If the file changes during or after the read,
  // Save compares against the earlier state and can notice it; taken afterwards, they could
  // describe a file that was never read.
  stamp.ReadAt = FileClockNow();
  stamp.Id = FileIdentity::Of(path);
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
  if (!stamp.Id.Exists) throw TableError("Cannot read \"" + path + "\"");
  stamp.Hash = std::hash<std::string_view>{}(text);
  // Parsed into a separate table: a failure up to here throws with the open table, its path and
  // its pending changes untouched.
  DataSet fresh;
  try {
    fresh.LoadFromXml(std::move(text));
  } catch (const TableError& e) {
    throw TableError(std::string(e.what()) + " in \"" + path + "\"");
  }
  keyColumn_ = KeyColumnOf(path, fresh);
  table_ = std::move(fresh);
  path_ = path;
  stamp_ = stamp;
  rows_.resize(static_cast<size_t>(table_.RecordCount()));
  // Row p shows record p until rows are added or deleted.
  std::iota(rows_.begin(), rows_.end(), 0);
  edits_.clear();
  newRows_.clear();
  nextNew_ = 0;
  deleted_ = 0;
  editRow_ = -1;
  buffer_.clear();
  editInserted_ = false;
  unwritten_ = false;
}

std::string TTableEditModel::FileName() const {
  return std::filesystem::path(path_).filename().string();
}

std::string TTableEditModel::ChangedElsewhereText() const {
  return vx::ChangedElsewhereText(FileName());
}

TTableEditModel::TSaveResult TTableEditModel::Save(std::string& message) {
  message.clear();
  if (!IsOpen()) {
    message = "No table is open.";
    return TSaveResult::Failed;
  }
  // The row still being edited belongs to what is saved.
  Post();
  try {
    TableFolderLock lock(FolderOf(path_));
    // The bytes are compared where the file's identity cannot tell.
    const FileIdentity now = FileIdentity::Of(path_);
    // The hash is compared only when the identity does not already show the file unchanged, which
    // spares reading it. A file rewritten with the same bytes passes; a missing file counts as
    // changed.
    if (!now.Exists || (!UnchangedByIdentity(stamp_.Id, stamp_.ReadAt, now) &&
                        std::hash<std::string_view>{}(ReadWholeFile(path_)) != stamp_.Hash)) {
      message = ChangedElsewhereText();
      return TSaveResult::ChangedElsewhere;
    }
    // A table without changes is the file already: it is left as it is.
    if (!Modified()) return TSaveResult::Saved;
    // Asked before the merge, so a refusal leaves the change log as it is and the user can fill in
    // the key and save again.
    if (message = EmptyKeyRefusal(); !message.empty()) return TSaveResult::Failed;
    MergeChangeLog();
    std::string out;
    // The old size plus some room, to avoid repeated growth; it is not a limit.
    out.reserve(static_cast<size_t>(stamp_.Id.Size) + 4096);
    table_.WritePacket([&out](std::string_view piece) { out.append(piece); });
    TFileStamp written;
    // Taken before the write, as in Load. The new stamp makes the next Save compare with these
    // bytes, so the program's own write does not look like a change from elsewhere.
    written.ReadAt = FileClockNow();
    WriteFileAtomically(path_, out);
    written.Id = FileIdentity::Of(path_);
    written.Hash = std::hash<std::string_view>{}(out);
    stamp_ = written;
    unwritten_ = false;
    return TSaveResult::Saved;
  } catch (const TableWaitGivenUp&) {
    // The message stays empty: giving up the wait is a result of its own, not an error to show.
    return TSaveResult::GivenUp;
  } catch (const std::exception& e) {
    message = e.what();
    return TSaveResult::Failed;
  }
}

// ---- Fields and cells ----

int TTableEditModel::FieldCount() const { return static_cast<int>(table_.FieldCount()); }

const FieldDef& TTableEditModel::Field(int column) const {
  return table_.FieldDefAt(static_cast<size_t>(column));
}

// A null pointer means no logged change, so the record's value holds. A pointer to an empty cell
// means the cell was set to null. The two must be kept apart, or a cleared cell would show its old
// value.
const TTableEditModel::TCell* TTableEditModel::LoggedCell(int32_t ref, int column) const {
  if (ref < 0) {
    const auto it = newRows_.find(~ref);
    return it == newRows_.end() ? nullptr : &it->second.at(static_cast<size_t>(column));
  }
  const auto it = edits_.find(Key(ref, column));
  return it == edits_.end() ? nullptr : &it->second;
}

std::string TTableEditModel::BaseText(int32_t baseRow, int column) const {
  // Record positions count from 1, rows from 0. This moves the table's cursor even though the
  // method is const, so callers cannot rely on the current record afterwards.
  table_.MoveTo(baseRow + 1);
  vx::Field& f = table_.Fields(static_cast<size_t>(column));
  try {
    if (f.IsNull()) return {};
    switch (f.Type()) {
      case FieldType::Integer:
        return std::to_string(f.AsInteger());
      case FieldType::Float:
        return ShortestText(f.AsFloat());
      case FieldType::Boolean:
        return f.AsBoolean() ? "True" : "False";
      case FieldType::DateTime:
        return DateTimeToFileText(f.AsDateTime());
      case FieldType::String:
        return f.AsString();
    }
  } catch (const TableError&) {
    // A cell the file holds in a form its type cannot read is shown so, and written back as read.
    return "?";
  }
  return {};
}

// The newest layer wins: the buffer of the row being edited, then the change log, then the record.
// A null cell reads as empty text; IsNull follows the same layers to tell null from a value.
std::string TTableEditModel::CellText(int row, int column) const {
  if (row == editRow_)
    if (const auto it = buffer_.find(column); it != buffer_.end()) return it->second.value_or("");
  const int32_t ref = rows_.at(static_cast<size_t>(row));
  if (const TCell* cell = LoggedCell(ref, column)) return cell->value_or("");
  return ref < 0 ? std::string() : BaseText(ref, column);
}

bool TTableEditModel::IsNull(int row, int column) const {
  if (row == editRow_)
    if (const auto it = buffer_.find(column); it != buffer_.end()) return !it->second;
  const int32_t ref = rows_.at(static_cast<size_t>(row));
  if (const TCell* cell = LoggedCell(ref, column)) return !*cell;
  if (ref < 0) return true;
  table_.MoveTo(ref + 1);
  return table_.Fields(static_cast<size_t>(column)).IsNull();
}

// Brings typed text into the one form the file uses, or refuses it with a reason. An integer "
// +007 " becomes "7" and a Boolean "1" becomes "True"; an empty value means null.
bool TTableEditModel::NormalizeText(const FieldDef& field, const std::string& text,
                                    std::optional<std::string>& value, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Blank text clears a cell of any type but String, where spaces are a value and only empty text
  // gives null.
  if (field.Type != FieldType::String && Trim(text).empty()) {
    value.reset();
    return true;
  }
  switch (field.Type) {
    case FieldType::Integer: {
      const auto v = ParseInteger(text);
      if (!v) return refuse(Quoted(text) + " is not a valid integer value.");
      value = std::to_string(*v);
      return true;
    }
    case FieldType::Float: {
      const auto v = ParseFileFloat(Trim(text));
      // Infinity and not-a-number can be parsed as floats but are refused as cell values.
      if (!v || !std::isfinite(*v))
        return refuse(Quoted(text) + " is not a valid floating point value.");
      value = ShortestText(*v);
      return true;
    }
    case FieldType::Boolean: {
      const auto v = ParseBoolean(text);
      if (!v) return refuse(Quoted(text) + " is not a valid Boolean value.");
      value = *v ? "True" : "False";
      return true;
    }
    case FieldType::DateTime: {
      const auto v = ParseFileDateTime(Trim(text));
      if (!v) return refuse(Quoted(text) + " is not a valid date and time.");
      value = DateTimeToFileText(*v);
      return true;
    }
    case FieldType::String:
      if (text.empty()) {
        value.reset();
        return true;
      }
      // The limit counts characters, not bytes; a size of 0 sets no limit.
      if (field.Size > 0 && Utf8Length(text) > static_cast<size_t>(field.Size))
        return refuse(Quoted(text, true) + " is longer than the " + std::to_string(field.Size) +
                      " characters the field holds.");
      value = text;
      return true;
  }
  return refuse("Unknown field type");
}

bool TTableEditModel::SetCellText(int row, int column, const std::string& text,
                                  std::string* error) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= FieldCount()) {
    if (error) *error = "No such cell";
    return false;
  }
  TCell value;
  std::string why;
  const bool key = column == keyColumn_;
  bool taken = false;
  // Tested before normalizing, because a String key made of spaces would otherwise pass as a
  // value.
  if (key && Trim(text).empty())
    why = kEmptyKey;
  else if (NormalizeText(Field(column), text, value, &why))
    taken = !key || !value || (why = TakenKeyRefusal(row, *value)).empty();
  if (!taken) {
    // Where: the row as the grid numbers it.
    if (error)
      *error = "Row " + std::to_string(row + 1) + ", field " + Field(column).Name + ": " + why;
    return false;
  }
  // Only one row has a buffer, so starting on another row posts the former one. A refused text
  // returned earlier and leaves the former row in editing.
  if (editRow_ != row) {
    Post();
    editRow_ = row;
  }
  buffer_[column] = std::move(value);
  return true;
}

std::string TTableEditModel::TakenKeyRefusal(int row, const std::string& key) const {
  // Looks through the visible rows by CellText, so pending keys count and the key of a deleted row
  // is free again. The comparison is exact, and the cost grows with the number of rows.
  for (int other = 0; other < RowCount(); ++other)
    if (other != row && !IsNull(other, keyColumn_) && CellText(other, keyColumn_) == key)
      return Quoted(key) + " is already the key of row " + std::to_string(other + 1) + ".";
  return {};
}

std::string TTableEditModel::EmptyKeyRefusal() const {
  if (keyColumn_ < 0) return {};
  // Rows the file held are as they were read, and their keys cannot be emptied: only the added
  // rows are asked.
  for (size_t p = 0; p < rows_.size(); ++p) {
    // Save posts first, so a key typed in the row being edited is already in newRows_ here.
    if (rows_[p] >= 0 || newRows_.at(~rows_[p]).at(static_cast<size_t>(keyColumn_))) continue;
    return "Row " + std::to_string(p + 1) + ", field " + Field(keyColumn_).Name + ": " + kEmptyKey;
  }
  return {};
}

// ---- Rows ----

void TTableEditModel::InsertRow(int row) {
  // editRow_ is a position, and an insertion above it would make it point at another row; posting
  // first ends that edit.
  Post();
  row = std::clamp(row, 0, RowCount());
  const int32_t id = nextNew_++;
  newRows_[id].assign(static_cast<size_t>(FieldCount()), std::nullopt);
  // Storing ~id keeps added rows negative even for id 0: ids 0 and 1 become -1 and -2. The same
  // operator turns them back.
  rows_.insert(rows_.begin() + row, ~id);
  editRow_ = row;
  // Lets CancelRow take the whole row away, not just its typed cells.
  editInserted_ = true;
}

void TTableEditModel::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  // The typed cells of the deleted row are dropped. Another row being edited is posted instead,
  // since the erase may shift its position.
  if (row == editRow_) {
    buffer_.clear();
    editRow_ = -1;
    editInserted_ = false;
  } else {
    Post();
  }
  const int32_t ref = rows_[static_cast<size_t>(row)];
  rows_.erase(rows_.begin() + row);
  // The table never held an added row, so removing it leaves nothing to delete at saving and
  // deleted_ does not count it.
  if (ref < 0) {
    newRows_.erase(~ref);
    return;
  }
  // Edits of a deleted record would otherwise still be applied in the merge and keep the log from
  // being empty.
  for (int c = 0; c < FieldCount(); ++c) edits_.erase(Key(ref, c));
  ++deleted_;
}

void TTableEditModel::Post() {
  if (editRow_ < 0) return;
  const int32_t ref = rows_.at(static_cast<size_t>(editRow_));
  for (auto& [column, cell] : buffer_) {
    // No check is needed here: SetCellText puts only accepted, normalized values in the buffer.
    if (ref < 0) newRows_[~ref][static_cast<size_t>(column)] = std::move(cell);
    else edits_[Key(ref, column)] = std::move(cell);
  }
  buffer_.clear();
  editRow_ = -1;
  // Once posted, an inserted row is an ordinary added row, and CancelRow no longer removes it.
  editInserted_ = false;
}

void TTableEditModel::CancelRow() {
  if (editRow_ < 0) return;
  if (editInserted_) {
    const int32_t ref = rows_.at(static_cast<size_t>(editRow_));
    rows_.erase(rows_.begin() + editRow_);
    newRows_.erase(~ref);
  }
  buffer_.clear();
  editRow_ = -1;
  editInserted_ = false;
}

bool TTableEditModel::Modified() const {
  // A row being edited counts from its first accepted cell or its insertion. Nothing is compared
  // with the old value, so retyping the same text counts as a change. unwritten_ covers changes
  // already merged into the table but not yet in the file.
  return editRow_ >= 0 || !edits_.empty() || !newRows_.empty() || deleted_ > 0 || unwritten_;
}

// ---- Save ----

void TTableEditModel::ApplyCell(vx::Field& field, const TCell& cell) {
  if (!cell) {
    field.Clear();
    return;
  }
  const std::string& t = *cell;
  switch (field.Type()) {
    // Texts in the change log were produced by NormalizeText, so each has already passed the
    // parser of its type once.
    case FieldType::Integer:
      field.SetAsInteger(ParseInteger(t).value_or(0));
      break;
    case FieldType::Float:
      field.SetAsFloat(ParseFileFloat(t).value_or(0.0));
      break;
    case FieldType::Boolean:
      field.SetAsBoolean(ParseBoolean(t).value_or(false));
      break;
    case FieldType::DateTime:
      field.SetAsDateTime(ParseFileDateTime(t).value_or(0.0));
      break;
    case FieldType::String:
      field.SetAsString(t);
      break;
  }
}

// The order is essential. Edits go first, because their keys use the record numbers of the loaded
// table, which deletions shift. Added rows go last and from the top, so that when row p is reached
// the rows above it are in place and p is its final position. With three records, the second
// deleted and a row added in its place, two records remain and the new one is inserted before the
// second.
void TTableEditModel::MergeChangeLog() {
  if (edits_.empty() && newRows_.empty() && deleted_ == 0) return;
  // Set before the table changes and cleared only after a successful write. If the write fails,
  // the log is already empty, and this flag alone makes the next Save write the table.
  unwritten_ = true;
  for (const auto& [key, cell] : edits_) {
    // A key holds the record number above the low 16 bits and the column in them: 0x20003 is
    // column 3 of record 2, which MoveTo counts as 3.
    table_.MoveTo(static_cast<int>(key >> 16) + 1);
    ApplyCell(table_.Fields(key & 0xFFFF), cell);
  }
  if (deleted_ > 0) {
    std::vector<uint8_t> kept(static_cast<size_t>(table_.RecordCount()), 0);
    for (int32_t ref : rows_)
      if (ref >= 0) kept[static_cast<size_t>(ref)] = 1;
    // The rows are asked in their order, once each.
    size_t next = 0;
    table_.DeleteWhere([&](DataSet&) { return !kept[next++]; });
  }
  for (size_t p = 0; p < rows_.size(); ++p) {
    if (rows_[p] >= 0) continue;
    if (static_cast<int>(p) < table_.RecordCount()) {
      table_.MoveTo(static_cast<int>(p) + 1);
      table_.Insert();
    } else {
      table_.Append();
    }
    const std::vector<TCell>& cells = newRows_[~rows_[p]];
    // Null cells are skipped and stay as the new record starts them.
    for (size_t c = 0; c < cells.size(); ++c)
      if (cells[c]) ApplyCell(table_.Fields(c), cells[c]);
    table_.Post();
  }
  // The table now has the order of the grid, so each row is again the record of the same number.
  std::iota(rows_.begin(), rows_.end(), 0);
  edits_.clear();
  newRows_.clear();
  deleted_ = 0;
}

}  // namespace vx
