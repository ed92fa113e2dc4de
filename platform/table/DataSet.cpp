/*
 * Keeps a table column by column and gives access to one row of it at a time through Field
 * objects. A cursor position counts within the view when a filter or an order is set and within
 * the stored rows otherwise; PhysicalAt turns it into a stored row number. While a predicate runs,
 * EvalRow takes the place of the cursor, so the same Field objects read the row under test.
 * Setters change a cell at once, but only Post, or another rebuild through SetFilter, filters and
 * sorts the row anew. Each Field finds its table through Owner, which must follow the table when
 * it moves.
 */
#include "platform/table/DataSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/fs/PathCase.h"
#include "platform/table/DataSetImpl.h"

namespace vx {

namespace table {

// Takes the whole text or nothing: blanks around the number are dropped, and " +12 " gives 12,
// while "12x", an empty text or a number beyond 32 bits gives false.
bool ParseInt(std::string_view T, int32_t& Out) {
  while (!T.empty() && T.front() == ' ') T.remove_prefix(1);
  while (!T.empty() && T.back() == ' ') T.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus, so the plus is taken off first.
  if (!T.empty() && T.front() == '+') T.remove_prefix(1);
  auto r = std::from_chars(T.data(), T.data() + T.size(), Out);
  return !T.empty() && r.ec == std::errc() && r.ptr == T.data() + T.size();
}

// Accepts a decimal comma when the text has no point: "1,5" is read as 1.5 and "1,234" as 1.234,
// not as a thousand. "1,234.5" keeps its comma, where the scan stops, and is refused.
bool ParseFloat(std::string_view T, double& Out) {
  while (!T.empty() && T.front() == ' ') T.remove_prefix(1);
  while (!T.empty() && T.back() == ' ') T.remove_suffix(1);
  if (!T.empty() && T.front() == '+') T.remove_prefix(1);
  if (T.empty()) return false;
  // Declared outside the branch because T may point into it until the number is read.
  std::string tmp;
  if (T.find('.') == std::string_view::npos && T.find(',') != std::string_view::npos) {
    tmp.assign(T);
    std::replace(tmp.begin(), tmp.end(), ',', '.');
    T = tmp;
  }
  auto r = std::from_chars(T.data(), T.data() + T.size(), Out);
  return r.ec == std::errc() && r.ptr == T.data() + T.size();
}

// Letter case does not matter, but blanks are not trimmed, so " TRUE" is refused. Out is left
// alone when the result is false.
bool ParseBool(std::string_view T, bool& Out) {
  std::string s(T);
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (s == "TRUE" || s == "1" || s == "T" || s == "YES") return Out = true, true;
  if (s == "FALSE" || s == "0" || s == "F" || s == "NO") return Out = false, true;
  return false;
}

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// 0.1 as "0.1", and uses a point whatever the locale. 32 characters hold the longest such text.
void AppendDouble(std::string& Out, double V) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, V);
  Out.append(buf, r.ptr);
}

std::string DoubleText(double V) {
  std::string s;
  AppendDouble(s, V);
  return s;
}

// Cuts UTF-8 text to N characters, not bytes, and takes zero or less as no limit. Bytes of the
// form 10xxxxxx continue a character and are not counted, so the cut falls just before a character
// starts: "añb" is four bytes, and with N = 2 the cut comes at byte 3, leaving "añ" whole.
std::string_view CutChars(std::string_view T, int N) {
  if (N <= 0) return T;
  size_t chars = 0;
  for (size_t i = 0; i < T.size(); ++i) {
    if ((static_cast<unsigned char>(T[i]) & 0xC0) != 0x80) {
      if (chars == static_cast<size_t>(N)) return T.substr(0, i);
      ++chars;
    }
  }
  return T;
}

}  // namespace table

using table::AppendDouble;
using table::Column;
using table::CutChars;
using table::DoubleText;
using table::npos;
using table::ParseBool;
using table::ParseFloat;
using table::ParseInt;

// ---- Field ----

namespace {
[[noreturn]] void NoRow() { throw TableError("No current record"); }
}  // namespace

// Finds the row a getter reads: the one under test if EvalRow is set, else the one at the cursor;
// with neither, the getter runs ret and leaves. The cell is materialized before its Null mark is
// looked at, because a loaded cell still held as file text is marked 2, and the getters take any
// mark but 0 for null.
#define VX_ROW_OR(ret)                                                                         \
  auto& d = *Owner->D;                                                                         \
  long row =                                                                                   \
      d.EvalRow >= 0 ? d.EvalRow : (d.Pos >= 0 ? static_cast<long>(d.PhysicalAt(d.Pos)) : -1); \
  if (row < 0) ret;                                                                            \
  d.Materialize(d.Cols[Index], static_cast<size_t>(row));                                      \
  const Column& c = d.Cols[Index];                                                             \
  (void)c

const std::string& Field::Name() const { return Owner->D->Cols[Index].Def.Name; }
FieldType Field::Type() const { return Owner->D->Cols[Index].Def.Type; }
int Field::Size() const { return Owner->D->Cols[Index].Def.Size; }

bool Field::IsNull() const {
  VX_ROW_OR(return true);
  return c.Null[row] != 0;
}

// No row and a null cell both read as 0, so a caller that must tell them from a real 0 asks
// IsNull. Text that is no integer throws, an empty one included.
int32_t Field::AsInteger() const {
  VX_ROW_OR(return 0);
  if (c.Null[row]) return 0;
  switch (c.Def.Type) {
    case FieldType::Integer:
      return c.I[row];
    case FieldType::Float:
    case FieldType::DateTime:
      // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
      return static_cast<int32_t>(std::lround(c.F[row]));
    case FieldType::Boolean:
      return c.B[row] ? 1 : 0;
    case FieldType::String: {
      int32_t v;
      if (!ParseInt(c.S[row], v))
        throw TableError("'" + c.S[row] + "' is not a valid integer value");
      return v;
    }
  }
  return 0;
}

double Field::AsFloat() const {
  VX_ROW_OR(return 0);
  if (c.Null[row]) return 0;
  switch (c.Def.Type) {
    case FieldType::Integer:
      return c.I[row];
    case FieldType::Float:
    case FieldType::DateTime:
      return c.F[row];
    case FieldType::Boolean:
      return c.B[row] ? 1 : 0;
    case FieldType::String: {
      double v;
      if (!ParseFloat(c.S[row], v))
        throw TableError("'" + c.S[row] + "' is not a valid floating point value");
      return v;
    }
  }
  return 0;
}

bool Field::AsBoolean() const {
  VX_ROW_OR(return false);
  if (c.Null[row]) return false;
  switch (c.Def.Type) {
    case FieldType::Integer:
      return c.I[row] != 0;
    case FieldType::Float:
    case FieldType::DateTime:
      return c.F[row] != 0;
    case FieldType::Boolean:
      return c.B[row] != 0;
    case FieldType::String: {
      bool v;
      if (!ParseBool(c.S[row], v))
        throw TableError("'" + c.S[row] + "' is not a valid boolean value");
      return v;
    }
  }
  return false;
}

// Null reads as an empty text, the same as a string cell that holds one; IsNull tells them apart.
std::string Field::AsString() const {
  VX_ROW_OR(return {});
  if (c.Null[row]) return {};
  switch (c.Def.Type) {
    case FieldType::Integer:
      return std::to_string(c.I[row]);
    case FieldType::Float:
    case FieldType::DateTime:
      return DoubleText(c.F[row]);
    case FieldType::Boolean:
      return c.B[row] ? "True" : "False";
    case FieldType::String:
      return c.S[row];
  }
  return {};
}

// Picks the row as the getters do, but throws when there is none, so that a write is not silently
// lost. The setters index the typed vectors right after it, which is why EnsureTyped comes first.
#define VX_WRITABLE_ROW                                                                        \
  auto& d = *Owner->D;                                                                         \
  long row =                                                                                   \
      d.EvalRow >= 0 ? d.EvalRow : (d.Pos >= 0 ? static_cast<long>(d.PhysicalAt(d.Pos)) : -1); \
  if (row < 0) NoRow();                                                                        \
  Column& c = d.Cols[Index];                                                                   \
  c.EnsureTyped()

void Field::SetAsInteger(int32_t V) {
  VX_WRITABLE_ROW;
  switch (c.Def.Type) {
    case FieldType::Integer:
      c.I[row] = V;
      break;
    case FieldType::Float:
    case FieldType::DateTime:
      c.F[row] = V;
      break;
    case FieldType::Boolean:
      c.B[row] = V != 0;
      break;
    case FieldType::String:
      // The width of a string field counts characters, and longer text is cut without an error:
      // 12345 in a field of width 3 is stored as "123".
      c.S[row] = std::string(CutChars(std::to_string(V), c.Def.Size));
      break;
  }
  // A cell that was null becomes a value only through this mark; without it the getters would go
  // on answering null.
  c.Null[row] = 0;
}

void Field::SetAsFloat(double V) {
  VX_WRITABLE_ROW;
  switch (c.Def.Type) {
    case FieldType::Integer:
      c.I[row] = static_cast<int32_t>(std::lround(V));
      break;
    case FieldType::Float:
    case FieldType::DateTime:
      c.F[row] = V;
      break;
    case FieldType::Boolean:
      c.B[row] = V != 0;
      break;
    case FieldType::String:
      c.S[row] = std::string(CutChars(DoubleText(V), c.Def.Size));
      break;
  }
  c.Null[row] = 0;
}

void Field::SetAsBoolean(bool V) {
  VX_WRITABLE_ROW;
  switch (c.Def.Type) {
    case FieldType::Integer:
      c.I[row] = V ? 1 : 0;
      break;
    case FieldType::Float:
    case FieldType::DateTime:
      c.F[row] = V ? 1 : 0;
      break;
    case FieldType::Boolean:
      c.B[row] = V;
      break;
    case FieldType::String:
      c.S[row] = std::string(CutChars(V ? "True" : "False", c.Def.Size));
      break;
  }
  c.Null[row] = 0;
}

void Field::SetAsString(std::string_view V) {
  VX_WRITABLE_ROW;
  // Blank text clears a number, date or boolean, which have no empty value of their own. A string
  // field stores the blanks as they are and is not null.
  if (c.Def.Type != FieldType::String && V.find_first_not_of(' ') == std::string_view::npos) {
    c.Null[row] = 1;
    return;
  }
  switch (c.Def.Type) {
    case FieldType::Integer:
      if (!ParseInt(V, c.I[row]))
        throw TableError("'" + std::string(V) + "' is not a valid integer value");
      break;
    case FieldType::Float:
    case FieldType::DateTime:
      if (!ParseFloat(V, c.F[row]))
        throw TableError("'" + std::string(V) + "' is not a valid floating point value");
      break;
    case FieldType::Boolean: {
      bool b;
      if (!ParseBool(V, b))
        throw TableError("'" + std::string(V) + "' is not a valid boolean value");
      c.B[row] = b;
      break;
    }
    case FieldType::String:
      c.S[row] = std::string(CutChars(V, c.Def.Size));
      break;
  }
  c.Null[row] = 0;
}

// Only the mark changes. The old value stays in its vector, so code that reads the vectors
// directly must look at Null first.
void Field::Clear() {
  VX_WRITABLE_ROW;
  c.Null[row] = 1;
}

// ---- DataSet ----

DataSet::DataSet(std::vector<FieldDef> Fields) : D(std::make_unique<Impl>()) {
  D->SetFields(this, std::move(Fields));
}
// Defined here, where Impl is a complete type, as deleting it through the pointer requires.
DataSet::~DataSet() = default;

DataSet::DataSet(DataSet&& O) noexcept : D(std::move(O.D)), AtEof(O.AtEof), AtBof(O.AtBof) {
  // The Field objects move along with the Impl but still name the old table as Owner; reading
  // through them would then go to a table whose D has been given away.
  for (auto& f : D->FieldObjs) f.Owner = this;
}
DataSet& DataSet::operator=(DataSet&& O) noexcept {
  D = std::move(O.D);
  AtEof = O.AtEof;
  AtBof = O.AtBof;
  for (auto& f : D->FieldObjs) f.Owner = this;
  return *this;
}

size_t DataSet::FieldCount() const { return D->Cols.size(); }
const FieldDef& DataSet::FieldDefAt(size_t I) const { return D->Cols.at(I).Def; }
Field& DataSet::Fields(size_t I) { return D->FieldObjs.at(I); }

// FieldObjs runs parallel to Cols, so the column's index finds its Field. Case is ignored for
// ASCII letters, and nullptr means there is no such field.
Field* DataSet::FindField(const std::string& Name) {
  for (size_t i = 0; i < D->Cols.size(); ++i)
    if (SameTextAscii(D->Cols[i].Def.Name, Name)) return &D->FieldObjs[i];
  return nullptr;
}

Field& DataSet::FieldByName(const std::string& Name) {
  if (Field* f = FindField(Name)) return *f;
  throw TableError("Field '" + Name + "' not found");
}

int DataSet::RecordCount() const { return static_cast<int>(D->Count()); }
// Counts from 1 in view order; 0 means no current row.
int DataSet::RecNo() const { return D->Pos < 0 ? 0 : static_cast<int>(D->Pos) + 1; }

// An empty table is at both ends at once, so a loop that runs until AtEof does not start.
void DataSet::First() {
  D->Pos = D->Count() ? 0 : -1;
  AtBof = true;
  AtEof = D->Count() == 0;
}

void DataSet::Last() {
  D->Pos = static_cast<long>(D->Count()) - 1;
  AtEof = true;
  AtBof = D->Count() == 0;
}

// On the last row the cursor stays and only AtEof is raised. With three rows Pos goes 0, 1, 2 and
// the next call leaves it at 2, so a loop testing AtEof handles the last row once.
void DataSet::Next() {
  if (D->Pos + 1 < static_cast<long>(D->Count())) {
    ++D->Pos;
    AtBof = false;
    AtEof = false;
  } else {
    AtEof = true;
  }
}

// RecNo counts from 1 in view order, as RecNo() reports it. Both end flags are cleared even when
// the target is the first or last row.
void DataSet::MoveTo(int RecNo) {
  if (RecNo < 1 || RecNo > RecordCount())
    throw TableError("Row " + std::to_string(RecNo) + " out of range");
  D->Pos = RecNo - 1;
  AtBof = AtEof = false;
}

void DataSet::Prior() {
  if (D->Pos > 0) {
    --D->Pos;
    AtBof = false;
    AtEof = false;
  } else {
    AtBof = true;
  }
}

namespace {
// Renumbers the view after a stored row was put in or taken out: entries from From onward move by
// By, whatever their place in the view.
void ShiftView(std::vector<size_t>& View, size_t From, long By) {
  for (auto& v : View)
    if (v >= From) v = static_cast<size_t>(static_cast<long>(v) + By);
}
}  // namespace

// Adds a row of null cells at the end of the store and makes it current. With a view it is shown
// last, even if the filter would refuse it or the order place it elsewhere, until Post.
void DataSet::Append() {
  size_t at = D->Rows;
  for (auto& c : D->Cols) c.InsertRow(at);
  ++D->Rows;
  if (D->HasView) {
    D->View.push_back(at);
    D->Pos = static_cast<long>(D->View.size()) - 1;
  } else {
    D->Pos = static_cast<long>(at);
  }
  AtEof = AtBof = false;
}

// Puts a null row in the current row's place, both in the store and in the view, and the current
// row moves one down.
void DataSet::Insert() {
  size_t viewPos = D->Pos < 0 ? 0 : static_cast<size_t>(D->Pos);
  size_t at = D->Pos < 0 ? 0 : D->PhysicalAt(static_cast<size_t>(D->Pos));
  if (D->Pos < 0 && D->HasView && !D->View.empty()) at = D->View.front();
  for (auto& c : D->Cols) c.InsertRow(at);
  ++D->Rows;
  if (D->HasView) {
    // Shifting must come before the new entry goes in, or that entry would be shifted too. With
    // the view {4, 1, 3} and the cursor on stored row 1, the shift gives {5, 2, 4} and the
    // insertion {5, 1, 2, 4}.
    ShiftView(D->View, at, 1);
    D->View.insert(D->View.begin() + static_cast<long>(viewPos), at);
  }
  D->Pos = static_cast<long>(viewPos);
  AtEof = AtBof = false;
}

// Edited cells may change whether the row passes the filter or where it sorts. SetFilter sends the
// cursor to the first row, so the stored row number, which a rebuild does not change, is kept to
// find the row again. Without a view there is nothing to rebuild.
void DataSet::Post() {
  if (!D->HasView || D->Pos < 0) return;
  size_t current = D->PhysicalAt(static_cast<size_t>(D->Pos));
  SetFilter(D->Filter);  // rebuilds the view
  auto it = std::find(D->View.begin(), D->View.end(), current);
  if (it != D->View.end())
    D->Pos = it - D->View.begin();
  else
    D->Pos = std::min<long>(D->Pos, static_cast<long>(D->View.size()) - 1);
}

// The cursor keeps its position, which now names the following row, so a loop that deletes must
// not call Next as well. Deleting the last row steps back to the new last one and raises AtEof.
void DataSet::Delete() {
  if (D->Pos < 0) NoRow();
  size_t at = D->PhysicalAt(static_cast<size_t>(D->Pos));
  for (auto& c : D->Cols) c.EraseRow(at);
  --D->Rows;
  if (D->HasView) {
    // The row's own entry goes first, so the shift only meets rows stored after it: {4, 1, 3}
    // without stored row 1 becomes {4, 3}, then {3, 2}.
    D->View.erase(D->View.begin() + D->Pos);
    ShiftView(D->View, at, -1);
  }
  long count = static_cast<long>(D->Count());
  if (D->Pos >= count) {
    D->Pos = count - 1;
    AtEof = true;
  } else {
    AtEof = false;
  }
  if (count == 0) AtEof = AtBof = true;
}

// Fields, filter and order stay in force for rows added later.
void DataSet::EmptyDataSet() {
  for (auto& c : D->Cols) c.Each([](auto& v) { v.clear(); });
  D->Rows = 0;
  D->View.clear();
  D->Pos = -1;
  AtEof = AtBof = true;
}

// Tests every stored row, those hidden by the filter included, and returns how many were removed.
// Marking comes before removal, so row numbers hold still while Match runs, and a Match that
// throws leaves all rows in place.
int DataSet::DeleteWhere(const std::function<bool(DataSet&)>& Match) {
  std::vector<uint8_t> gone(D->Rows, 0);
  size_t count = 0;
  for (size_t r = 0; r < D->Rows; ++r) {
    D->EvalRow = static_cast<long>(r);
    bool hit;
    try {
      hit = Match(*this);
    } catch (...) {
      // Left set, EvalRow would tie all later field access to this row instead of the cursor. For
      // the same reason Match must not call Locate or SetFilter, which reset it to -1 under way.
      D->EvalRow = -1;
      throw;
    }
    D->EvalRow = -1;
    if (hit) {
      gone[r] = 1;
      ++count;
    }
  }
  if (count) {
    for (auto& c : D->Cols)
      c.Each([&gone](auto& v) {
        // Closes the gaps in one pass instead of shifting the tail for each removed row. With rows
        // 1 and 3 of five gone, row 2 moves to 1 and row 4 to 2, and the size becomes 3.
        size_t out = 0;
        for (size_t r = 0; r < gone.size(); ++r)
          if (!gone[r]) {
            if (out != r) v[out] = std::move(v[r]);
            ++out;
          }
        v.resize(out);
      });
    D->Rows -= count;
  }
  // Stored row numbers have changed, so the view is built anew; the cursor goes to the first row
  // even when nothing was removed.
  SetFilter(D->Filter);
  return static_cast<int>(count);
}

// Searches from the first row of the view, wherever the cursor is, and skips rows the filter
// hides. Without a match the cursor and both end flags stay as they were.
bool DataSet::Locate(const std::function<bool(DataSet&)>& Match) {
  size_t n = D->Count();
  for (size_t p = 0; p < n; ++p) {
    D->EvalRow = static_cast<long>(D->PhysicalAt(p));
    bool ok;
    try {
      ok = Match(*this);
    } catch (...) {
      D->EvalRow = -1;
      throw;
    }
    D->EvalRow = -1;
    if (ok) {
      D->Pos = static_cast<long>(p);
      AtEof = AtBof = false;
      return true;
    }
  }
  return false;
}

bool DataSet::Locate(const std::string& FieldName, int32_t Value) {
  Field& f = FieldByName(FieldName);
  // The null test is needed because AsInteger gives 0 for null, and a search for 0 would stop
  // there. f follows EvalRow, so it reads each tested row in turn.
  return Locate([&](DataSet&) { return !f.IsNull() && f.AsInteger() == Value; });
}

// Compares the text form whatever the field's type, so a boolean is found as "True" and a float as
// "1.5".
bool DataSet::Locate(const std::string& FieldName, std::string_view Value, bool CaseInsensitive) {
  Field& f = FieldByName(FieldName);
  std::string v(Value);
  return Locate([&](DataSet&) {
    return CaseInsensitive ? SameTextAscii(f.AsString(), v) : f.AsString() == v;
  });
}

// Rebuilds the view from the stored rows and moves to its first row. Pred is taken by value, which
// lets callers pass D->Filter itself to rebuild with the filter in force. With neither filter nor
// order the view is dropped and positions are stored row numbers.
void DataSet::SetFilter(std::function<bool(DataSet&)> Pred) {
  D->Filter = std::move(Pred);
  D->HasView = D->Filter || D->OrderCol != npos;
  D->View.clear();
  if (D->HasView) {
    for (size_t r = 0; r < D->Rows; ++r) {
      if (D->Filter) {
        D->EvalRow = static_cast<long>(r);
        bool ok;
        try {
          ok = D->Filter(*this);
        } catch (...) {
          D->EvalRow = -1;
          throw;
        }
        D->EvalRow = -1;
        if (!ok) continue;
      }
      D->View.push_back(r);
    }
    if (D->OrderCol != npos) {
      // The comparison reads Null and the typed vectors directly, without the getters' conversion
      // cell by cell, so the whole column is converted beforehand; a mark of 2 left over would
      // sort as a null.
      D->Cols[D->OrderCol].EnsureTyped();
      D->MaterializeColumn(D->Cols[D->OrderCol]);
      const Column& c = D->Cols[D->OrderCol];
      auto less = [&c](size_t a, size_t b) {
        if (c.Null[a] != c.Null[b]) return c.Null[a] > c.Null[b];  // nulls first
        if (c.Null[a]) return false;
        switch (c.Def.Type) {
          case FieldType::Integer:
            return c.I[a] < c.I[b];
          case FieldType::Float:
          case FieldType::DateTime:
            return c.F[a] < c.F[b];
          case FieldType::Boolean:
            return c.B[a] < c.B[b];
          case FieldType::String:
            // Compares bytes, so "Z" comes before "a".
            return c.S[a] < c.S[b];
        }
        return false;
      };
      // A stable sort keeps rows with equal keys in stored order, so repeated rebuilds do not
      // shuffle them.
      std::stable_sort(D->View.begin(), D->View.end(), less);
    }
  }
  First();
}

// Orders the view by one field, ascending; an empty name removes the order and keeps the filter.
// An unknown name throws before anything is changed.
void DataSet::SetIndexFieldName(const std::string& FieldName) {
  if (FieldName.empty()) {
    D->OrderCol = npos;
  } else {
    Field& f = FieldByName(FieldName);
    D->OrderCol = f.Index;
  }
  SetFilter(D->Filter);
}

}  // namespace vx
