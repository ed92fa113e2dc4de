#include "DataSet.h"

#include "../fs/AtomicFile.h"
#include "../fs/PathCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <pugixml.hpp>

namespace vx {
namespace {

constexpr size_t npos = static_cast<size_t>(-1);

struct Column {
  FieldDef Def;
  std::vector<int32_t> I;
  std::vector<double> F;
  std::vector<uint8_t> B;
  std::vector<std::string> S;
  // Cell state: 0 a value, 1 null, 2 not yet read (its text lies in the loaded file at
  // RawPos/RawLen). Cells are converted when first used and written back as they were read when
  // never touched, so a large table loads and saves without converting every number.
  std::vector<uint8_t> Null;
  std::vector<uint32_t> RawPos;
  std::vector<uint32_t> RawLen;
  // A column loaded from a file gets its value vector only when a cell is first used.
  bool Lazy = false;

  void EnsureTyped() {
    if (!Lazy) return;
    Lazy = false;
    switch (Def.Type) {
      case FieldType::Integer:
        I.resize(Null.size());
        break;
      case FieldType::Float:
      case FieldType::DateTime:
        F.resize(Null.size());
        break;
      case FieldType::Boolean:
        B.resize(Null.size());
        break;
      case FieldType::String:
        S.resize(Null.size());
        break;
    }
  }

  template <class Op>
  void Each(Op op) {
    if (!Lazy) switch (Def.Type) {
        case FieldType::Integer:
          op(I);
          break;
        case FieldType::Float:
        case FieldType::DateTime:
          op(F);
          break;
        case FieldType::Boolean:
          op(B);
          break;
        case FieldType::String:
          op(S);
          break;
      }
    op(Null);
    op(RawPos);
    op(RawLen);
  }
  void PushNull() {
    Each([](auto& v) { v.emplace_back(); });
    Null.back() = 1;
  }
  void InsertRow(size_t At) {
    Each([At](auto& v) {
      v.insert(v.begin() + static_cast<long>(At), typename std::decay_t<decltype(v)>::value_type{});
    });
    Null[At] = 1;
  }
  void EraseRow(size_t At) {
    Each([At](auto& v) { v.erase(v.begin() + static_cast<long>(At)); });
  }
  void Reserve(size_t N) {
    Each([N](auto& v) { v.reserve(N); });
  }
};

bool ParseInt(std::string_view T, int32_t& Out) {
  while (!T.empty() && T.front() == ' ') T.remove_prefix(1);
  while (!T.empty() && T.back() == ' ') T.remove_suffix(1);
  if (!T.empty() && T.front() == '+') T.remove_prefix(1);
  auto r = std::from_chars(T.data(), T.data() + T.size(), Out);
  return !T.empty() && r.ec == std::errc() && r.ptr == T.data() + T.size();
}

// Decimal text with '.' or ',' as the separator ('.' wins when both are there).
bool ParseFloat(std::string_view T, double& Out) {
  while (!T.empty() && T.front() == ' ') T.remove_prefix(1);
  while (!T.empty() && T.back() == ' ') T.remove_suffix(1);
  if (!T.empty() && T.front() == '+') T.remove_prefix(1);
  if (T.empty()) return false;
  std::string tmp;
  if (T.find('.') == std::string_view::npos && T.find(',') != std::string_view::npos) {
    tmp.assign(T);
    std::replace(tmp.begin(), tmp.end(), ',', '.');
    T = tmp;
  }
  auto r = std::from_chars(T.data(), T.data() + T.size(), Out);
  return r.ec == std::errc() && r.ptr == T.data() + T.size();
}

bool ParseBool(std::string_view T, bool& Out) {
  std::string s(T);
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (s == "TRUE" || s == "1" || s == "T" || s == "YES") return Out = true, true;
  if (s == "FALSE" || s == "0" || s == "F" || s == "NO") return Out = false, true;
  return false;
}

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

// Cuts UTF-8 text to N characters.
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

void AppendEscaped(std::string& Out, std::string_view T) {
  for (char c : T) {
    switch (c) {
      case '&':
        Out += "&amp;";
        break;
      case '<':
        Out += "&lt;";
        break;
      case '>':
        Out += "&gt;";
        break;
      case '"':
        Out += "&quot;";
        break;
      default:
        // Control characters (line ends, tabs, the rest) as character references, which the
        // loader reads back: what was loaded is saved whole.
        if (static_cast<unsigned char>(c) < 0x20) {
          Out += "&#";
          Out += std::to_string(int(c));
          Out += ';';
          break;
        }
        Out += c;
    }
  }
}

// A field name as a row's attribute name: every character that would end the name or is no
// name character is written as a reference, which the row scan decodes.
void AppendEscapedName(std::string& Out, std::string_view T) {
  for (char c : T) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '=' ||
        c == '/') {
      Out += "&#";
      Out += std::to_string(int(u));
      Out += ';';
    } else {
      Out += c;
    }
  }
}

void AppendUtf8(std::string& Out, uint32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

// Attribute text with its entity and character references replaced; false when one is bad.
bool DecodeEntities(std::string_view In, std::string& Out) {
  Out.clear();
  for (size_t i = 0; i < In.size(); ++i) {
    if (In[i] != '&') {
      Out += In[i];
      continue;
    }
    size_t semi = In.find(';', i);
    if (semi == std::string_view::npos) return false;
    std::string_view ent = In.substr(i + 1, semi - i - 1);
    if (ent == "amp")
      Out += '&';
    else if (ent == "lt")
      Out += '<';
    else if (ent == "gt")
      Out += '>';
    else if (ent == "quot")
      Out += '"';
    else if (ent == "apos")
      Out += '\'';
    else if (ent.size() > 1 && ent[0] == '#') {
      uint32_t cp = 0;
      bool hex = ent[1] == 'x';
      auto r =
          std::from_chars(ent.data() + (hex ? 2 : 1), ent.data() + ent.size(), cp, hex ? 16 : 10);
      if (r.ec != std::errc() || r.ptr != ent.data() + ent.size() || cp > 0x10FFFF) return false;
      AppendUtf8(Out, cp);
    } else {
      return false;
    }
    i = semi;
  }
  return true;
}

const char* TypeName(FieldType T) {
  switch (T) {
    case FieldType::Integer:
      return "i4";
    case FieldType::String:
      return "string";
    case FieldType::Boolean:
      return "boolean";
    case FieldType::Float:
      return "r8";
    case FieldType::DateTime:
      return "dateTime";
  }
  return "";
}

bool TypeOf(std::string_view Name, FieldType& T) {
  if (Name == "i4" || Name == "i2" || Name == "i1" || Name == "ui1" || Name == "ui2")
    T = FieldType::Integer;
  else if (Name == "string" || Name == "string.uni")
    T = FieldType::String;
  else if (Name == "boolean")
    T = FieldType::Boolean;
  else if (Name == "r8" || Name == "r8:Money" || Name == "fixed")
    T = FieldType::Float;
  else if (Name == "dateTime" || Name == "date")
    T = FieldType::DateTime;
  else
    return false;
  return true;
}

}  // namespace

struct DataSet::Impl {
  std::vector<Column> Cols;
  std::vector<Field> FieldObjs;
  size_t Rows = 0;
  bool HasView = false;
  std::vector<size_t> View;
  std::function<bool(DataSet&)> Filter;
  size_t OrderCol = npos;
  long Pos = -1;
  long EvalRow = -1;
  std::shared_ptr<const std::string> Buffer;  // the loaded file, while cells still point into it

  std::string_view RawText(const Column& C, size_t Row) const {
    return std::string_view(Buffer->data() + C.RawPos[Row], C.RawLen[Row]);
  }

  void Materialize(Column& C, size_t Row) {
    if (C.Null[Row] != 2) return;
    C.EnsureTyped();
    std::string_view v = RawText(C, Row);
    std::string decoded;
    if (v.find('&') != std::string_view::npos) {
      if (!DecodeEntities(v, decoded))
        throw TableError("Invalid text '" + std::string(v) + "' of field " + C.Def.Name);
      v = decoded;
    }
    bool ok = true;
    switch (C.Def.Type) {
      case FieldType::Integer:
        ok = ParseInt(v, C.I[Row]);
        break;
      case FieldType::Float:
      case FieldType::DateTime:
        ok = ParseFloat(v, C.F[Row]);
        break;
      case FieldType::Boolean: {
        bool b = false;
        ok = ParseBool(v, b);
        C.B[Row] = b;
        break;
      }
      case FieldType::String:
        C.S[Row].assign(v);
        break;
    }
    if (!ok) throw TableError("Invalid value '" + std::string(v) + "' of field " + C.Def.Name);
    C.Null[Row] = 0;
  }

  void MaterializeColumn(Column& C) {
    for (size_t r = 0; r < Rows; ++r) Materialize(C, r);
  }

  size_t Count() const { return HasView ? View.size() : Rows; }
  size_t PhysicalAt(size_t P) const { return HasView ? View[P] : P; }

  void SetFields(DataSet* Owner, std::vector<FieldDef> Defs) {
    Cols.clear();
    FieldObjs.clear();
    for (auto& d : Defs) {
      Column c;
      c.Def = std::move(d);
      Cols.push_back(std::move(c));
    }
    for (size_t i = 0; i < Cols.size(); ++i) FieldObjs.push_back(Field(Owner, i));
    Rows = 0;
    View.clear();
    Pos = -1;
  }
};

// ---- Field ----

namespace {
[[noreturn]] void NoRow() { throw TableError("No current record"); }
}  // namespace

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

int32_t Field::AsInteger() const {
  VX_ROW_OR(return 0);
  if (c.Null[row]) return 0;
  switch (c.Def.Type) {
    case FieldType::Integer:
      return c.I[row];
    case FieldType::Float:
    case FieldType::DateTime:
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
      c.S[row] = std::string(CutChars(std::to_string(V), c.Def.Size));
      break;
  }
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

void Field::Clear() {
  VX_WRITABLE_ROW;
  c.Null[row] = 1;
}

// ---- DataSet ----

DataSet::DataSet(std::vector<FieldDef> Fields) : D(std::make_unique<Impl>()) {
  D->SetFields(this, std::move(Fields));
}
DataSet::~DataSet() = default;

DataSet::DataSet(DataSet&& O) noexcept : D(std::move(O.D)), AtEof(O.AtEof), AtBof(O.AtBof) {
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
int DataSet::RecNo() const { return D->Pos < 0 ? 0 : static_cast<int>(D->Pos) + 1; }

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

void DataSet::Next() {
  if (D->Pos + 1 < static_cast<long>(D->Count())) {
    ++D->Pos;
    AtBof = false;
    AtEof = false;
  } else {
    AtEof = true;
  }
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
void ShiftView(std::vector<size_t>& View, size_t From, long By) {
  for (auto& v : View)
    if (v >= From) v = static_cast<size_t>(static_cast<long>(v) + By);
}
}  // namespace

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

void DataSet::Insert() {
  size_t viewPos = D->Pos < 0 ? 0 : static_cast<size_t>(D->Pos);
  size_t at = D->Pos < 0 ? 0 : D->PhysicalAt(static_cast<size_t>(D->Pos));
  if (D->Pos < 0 && D->HasView && !D->View.empty()) at = D->View.front();
  for (auto& c : D->Cols) c.InsertRow(at);
  ++D->Rows;
  if (D->HasView) {
    ShiftView(D->View, at, 1);
    D->View.insert(D->View.begin() + static_cast<long>(viewPos), at);
  }
  D->Pos = static_cast<long>(viewPos);
  AtEof = AtBof = false;
}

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

void DataSet::Delete() {
  if (D->Pos < 0) NoRow();
  size_t at = D->PhysicalAt(static_cast<size_t>(D->Pos));
  for (auto& c : D->Cols) c.EraseRow(at);
  --D->Rows;
  if (D->HasView) {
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

void DataSet::EmptyDataSet() {
  for (auto& c : D->Cols) c.Each([](auto& v) { v.clear(); });
  D->Rows = 0;
  D->View.clear();
  D->Pos = -1;
  AtEof = AtBof = true;
}

int DataSet::DeleteWhere(const std::function<bool(DataSet&)>& Match) {
  std::vector<uint8_t> gone(D->Rows, 0);
  size_t count = 0;
  for (size_t r = 0; r < D->Rows; ++r) {
    D->EvalRow = static_cast<long>(r);
    bool hit;
    try {
      hit = Match(*this);
    } catch (...) {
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
  SetFilter(D->Filter);
  return static_cast<int>(count);
}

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
  return Locate([&](DataSet&) { return !f.IsNull() && f.AsInteger() == Value; });
}

bool DataSet::Locate(const std::string& FieldName, std::string_view Value, bool CaseInsensitive) {
  Field& f = FieldByName(FieldName);
  std::string v(Value);
  return Locate([&](DataSet&) {
    return CaseInsensitive ? SameTextAscii(f.AsString(), v) : f.AsString() == v;
  });
}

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
            return c.S[a] < c.S[b];
        }
        return false;
      };
      std::stable_sort(D->View.begin(), D->View.end(), less);
    }
  }
  First();
}

void DataSet::SetIndexFieldName(const std::string& FieldName) {
  if (FieldName.empty()) {
    D->OrderCol = npos;
  } else {
    Field& f = FieldByName(FieldName);
    D->OrderCol = f.Index;
  }
  SetFilter(D->Filter);
}

// ---- the data packet ----

std::string DataSet::ToXml() const {
  std::string all;
  WritePacket([&all](std::string_view Piece) { all.append(Piece); });
  return all;
}

void DataSet::WritePacket(const std::function<void(std::string_view)>& Put) const {
  // Written in pieces of about a megabyte: a large table is never held twice in memory.
  constexpr size_t Piece = 1 << 20;
  std::string out;
  out.reserve(Piece + 64 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  out += "<DATAPACKET Version=\"2.0\">\n<METADATA>\n<FIELDS>\n";
  for (const auto& c : D->Cols) {
    out += "<FIELD attrname=\"";
    AppendEscaped(out, c.Def.Name);
    out += "\" fieldtype=\"";
    out += TypeName(c.Def.Type);
    out += '"';
    if (c.Def.Type == FieldType::String) {
      out += " WIDTH=\"";
      out += std::to_string(c.Def.Size);
      out += '"';
    }
    out += "/>\n";
  }
  out += "</FIELDS>\n<PARAMS/>\n</METADATA>\n<ROWDATA>\n";
  std::vector<std::string> names;
  for (const auto& c : D->Cols) {
    std::string n = " ";
    AppendEscapedName(n, c.Def.Name);
    n += "=\"";
    names.push_back(std::move(n));
  }
  char buf[32];
  for (size_t r = 0; r < D->Rows; ++r) {
    out += "<ROW";
    for (size_t i = 0; i < D->Cols.size(); ++i) {
      const Column& c = D->Cols[i];
      if (c.Null[r] == 1) continue;
      if (c.Null[r] == 2) {  // as it was read (a value holding '"' was converted at load)
        out += names[i];
        out.append(D->RawText(c, r));
        out += '"';
        continue;
      }
      out += names[i];
      switch (c.Def.Type) {
        case FieldType::Integer: {
          auto res = std::to_chars(buf, buf + sizeof buf, c.I[r]);
          out.append(buf, res.ptr);
          break;
        }
        case FieldType::Float:
        case FieldType::DateTime:
          AppendDouble(out, c.F[r]);
          break;
        case FieldType::Boolean:
          out += c.B[r] ? "TRUE" : "FALSE";
          break;
        case FieldType::String:
          AppendEscaped(out, c.S[r]);
          break;
      }
      out += '"';
    }
    out += "/>\n";
    if (out.size() >= Piece) {
      Put(out);
      out.clear();
    }
  }
  out += "</ROWDATA>\n</DATAPACKET>\n";
  Put(out);
}

namespace {

bool IsSpace(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t'; }

std::vector<FieldDef> ReadFieldList(const pugi::xml_node& Packet) {
  pugi::xml_node fields = Packet.child("METADATA").child("FIELDS");
  if (!Packet || !fields) throw TableError("Not a valid data packet: no field list");
  std::vector<FieldDef> defs;
  for (pugi::xml_node f : fields.children("FIELD")) {
    FieldDef d;
    d.Name = f.attribute("attrname").value();
    if (d.Name.empty()) throw TableError("Not a valid data packet: a field without a name");
    if (!TypeOf(f.attribute("fieldtype").value(), d.Type))
      throw TableError("Unsupported field type '" + std::string(f.attribute("fieldtype").value()) +
                       "' of field " + d.Name);
    d.Size = f.attribute("WIDTH").as_int(0);
    defs.push_back(std::move(d));
  }
  return defs;
}

}  // namespace

// The rows of a data packet as this engine writes them ("<ROW a="1" b="x"/>" one after the
// other) are read by a plain scan that only notes where each value lies; anything else makes it
// give up (false) and the full parser reads the file.
bool DataSet::LoadFast(std::shared_ptr<const std::string> Buf) {
  const std::string& text = *Buf;
  if (text.size() >= 0xFFFFFFFFu) return false;
  size_t rowdata = text.find("<ROWDATA");
  if (rowdata == std::string::npos) return false;
  std::string head = text.substr(0, rowdata) + "</DATAPACKET>";
  pugi::xml_document doc;
  if (!doc.load_buffer(head.data(), head.size(), pugi::parse_minimal | pugi::parse_escapes))
    return false;
  std::vector<FieldDef> defs;
  try {
    defs = ReadFieldList(doc.child("DATAPACKET"));
  } catch (const TableError&) {
    return false;  // the full parser says what is wrong
  }

  Impl fresh;
  fresh.SetFields(this, std::move(defs));
  fresh.Buffer = Buf;
  auto& cols = fresh.Cols;
  for (auto& c : cols) c.Lazy = true;
  const char* b = text.data();
  const char* e = b + text.size();
  const char* p = b + rowdata + 8;
  while (p < e && *p != '>') ++p;
  if (p == e) return false;
  if (p[-1] == '/') {  // <ROWDATA/>
    ++p;
  } else {
    ++p;
    for (;;) {
      while (p < e && IsSpace(*p)) ++p;
      if (e - p >= 10 && std::memcmp(p, "</ROWDATA>", 10) == 0) break;
      if (e - p < 5 || std::memcmp(p, "<ROW", 4) != 0 || !(IsSpace(p[4]) || p[4] == '/'))
        return false;
      p += 4;
      size_t row = fresh.Rows++;
      for (auto& c : cols) c.PushNull();
      size_t guess = 0;
      for (;;) {
        while (p < e && IsSpace(*p)) ++p;
        if (p >= e) return false;
        if (*p == '/') {
          if (e - p < 2 || p[1] != '>') return false;
          p += 2;
          break;
        }
        const char* name = p;
        while (p < e && *p != '=' && !IsSpace(*p) && *p != '/' && *p != '>') ++p;
        std::string_view attr(name, static_cast<size_t>(p - name));
        while (p < e && IsSpace(*p)) ++p;
        if (p >= e || *p != '=' || attr.empty()) return false;
        ++p;
        while (p < e && IsSpace(*p)) ++p;
        if (p >= e || (*p != '"' && *p != '\'')) return false;
        char quote = *p++;
        const char* value = p;
        // Values are short: a plain loop beats two library scans.
        const char* end = p;
        bool doubleQuote = false;  // inside single quotes: it cannot be copied into double quotes
        while (end < e && *end != quote) {
          if (*end == '<') return false;
          doubleQuote |= *end == '"';
          ++end;
        }
        if (end == e) return false;
        p = end + 1;
        size_t i = npos;
        std::string decodedName;
        if (attr.find('&') != std::string_view::npos) {
          if (!DecodeEntities(attr, decodedName)) return false;
          attr = decodedName;
        }
        if (guess < cols.size() && cols[guess].Def.Name == attr) {
          i = guess;
        } else {
          std::string a(attr);
          for (size_t k = 0; k < cols.size(); ++k)
            if (SameTextAscii(cols[k].Def.Name, a)) {
              i = k;
              break;
            }
        }
        if (i == npos) continue;  // not a field: row status and the like
        guess = i + 1;
        Column& c = cols[i];
        c.Null[row] = 2;
        c.RawPos[row] = static_cast<uint32_t>(value - b);
        c.RawLen[row] = static_cast<uint32_t>(end - value);
        if (doubleQuote) fresh.Materialize(c, row);
      }
    }
  }
  *D = std::move(fresh);
  for (auto& f : D->FieldObjs) f.Owner = this;
  First();
  return true;
}

void DataSet::LoadFromXml(std::string Text) {
  auto buf = std::make_shared<const std::string>(std::move(Text));
  if (LoadFast(buf)) return;
  LoadWithParser(*buf);
}

void DataSet::LoadWithParser(std::string Text) {
  pugi::xml_document doc;
  auto res =
      doc.load_buffer_inplace(Text.data(), Text.size(), pugi::parse_minimal | pugi::parse_escapes);
  if (!res) throw TableError(std::string("Not a valid data packet: ") + res.description());
  pugi::xml_node packet = doc.child("DATAPACKET");
  std::vector<FieldDef> defs = ReadFieldList(packet);
  Impl fresh;
  fresh.SetFields(this, std::move(defs));
  auto& cols = fresh.Cols;
  size_t rows = 0;
  pugi::xml_node rowdata = packet.child("ROWDATA");
  for (pugi::xml_node r = rowdata.first_child(); r; r = r.next_sibling()) ++rows;
  for (auto& c : cols) c.Reserve(rows);
  size_t row = 0;
  for (pugi::xml_node r = rowdata.first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element) continue;
    // Only rows belong here: anything else is damage, and skipping it would drop a row for good
    // at the next save.
    if (std::string_view(r.name()) != "ROW")
      throw TableError("Not a valid data packet: element '" + std::string(r.name()) +
                       "' among the rows");
    for (auto& c : cols) c.InsertRow(row);
    size_t guess = 0;
    for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      size_t i = npos;
      if (guess < cols.size() && cols[guess].Def.Name == name)
        i = guess;
      else
        for (size_t k = 0; k < cols.size(); ++k)
          if (SameTextAscii(cols[k].Def.Name, std::string(name))) {
            i = k;
            break;
          }
      if (i == npos) continue;  // not a field: row status and the like
      guess = i + 1;
      Column& c = cols[i];
      std::string_view v = a.value();
      bool ok = true;
      switch (c.Def.Type) {
        case FieldType::Integer:
          ok = ParseInt(v, c.I[row]);
          break;
        case FieldType::Float:
        case FieldType::DateTime:
          ok = ParseFloat(v, c.F[row]);
          break;
        case FieldType::Boolean: {
          bool b = false;
          ok = ParseBool(v, b);
          c.B[row] = b;
          break;
        }
        case FieldType::String:
          c.S[row].assign(v);
          break;
      }
      if (!ok) throw TableError("Invalid value '" + std::string(v) + "' of field " + c.Def.Name);
      c.Null[row] = 0;
    }
    ++row;
  }
  fresh.Rows = row;
  *D = std::move(fresh);
  for (auto& f : D->FieldObjs) f.Owner = this;
  First();
}

void DataSet::LoadFromFile(const std::string& Path) {
  std::string text;
  try {
    text = ReadWholeFile(Path);
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
  try {
    LoadFromXml(std::move(text));
  } catch (const TableError& e) {
    throw TableError(std::string(e.what()) + " in \"" + Path + "\"");
  }
}

void DataSet::SaveToFile(const std::string& Path) const {
  try {
    WriteFileAtomically(
        Path, [this](const std::function<void(std::string_view)>& Put) { WritePacket(Put); });
  } catch (const TableError&) {
    throw;
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
}

}  // namespace vx
