// The inside of a table, shared by the table's own code and its data-packet reader and writer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/DataSet.h"

namespace vx {
namespace table {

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
  // What the file said of the field besides its name, type and width: the type as it was
  // spelled ("i2", "string.uni", ...) and attributes other programs give a field ("required",
  // "SUBTYPE", ...). Written back as read, so a load and save of a table loses none of it.
  std::string FileType;
  std::vector<std::pair<std::string, std::string>> FileAttributes;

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

// Cell text as the data packets hold it.
bool ParseInt(std::string_view T, int32_t& Out);
// Decimal text with '.' or ',' as the separator ('.' wins when both are there).
bool ParseFloat(std::string_view T, double& Out);
bool ParseBool(std::string_view T, bool& Out);
void AppendDouble(std::string& Out, double V);
std::string DoubleText(double V);
// Cuts UTF-8 text to N characters.
std::string_view CutChars(std::string_view T, int N);
// Attribute text with its entity and character references replaced; false when one is bad.
bool DecodeEntities(std::string_view In, std::string& Out);

}  // namespace table

struct DataSet::Impl {
  std::vector<table::Column> Cols;
  std::vector<Field> FieldObjs;
  size_t Rows = 0;
  bool HasView = false;
  std::vector<size_t> View;
  std::function<bool(DataSet&)> Filter;
  size_t OrderCol = table::npos;
  long Pos = -1;
  long EvalRow = -1;
  std::shared_ptr<const std::string> Buffer;  // the loaded file, while cells still point into it
  // The attributes of the packet's PARAMS ("LCID", "DEFAULT_ORDER", ...), written back as read.
  std::vector<std::pair<std::string, std::string>> Params;

  std::string_view RawText(const table::Column& C, size_t Row) const {
    return std::string_view(Buffer->data() + C.RawPos[Row], C.RawLen[Row]);
  }

  void Materialize(table::Column& C, size_t Row) {
    if (C.Null[Row] != 2) return;
    C.EnsureTyped();
    std::string_view v = RawText(C, Row);
    std::string decoded;
    if (v.find('&') != std::string_view::npos) {
      if (!table::DecodeEntities(v, decoded))
        throw TableError("Invalid text '" + std::string(v) + "' of field " + C.Def.Name);
      v = decoded;
    }
    bool ok = true;
    switch (C.Def.Type) {
      case FieldType::Integer:
        ok = table::ParseInt(v, C.I[Row]);
        break;
      case FieldType::Float:
      case FieldType::DateTime:
        ok = table::ParseFloat(v, C.F[Row]);
        break;
      case FieldType::Boolean: {
        bool b = false;
        ok = table::ParseBool(v, b);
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

  void MaterializeColumn(table::Column& C) {
    for (size_t r = 0; r < Rows; ++r) Materialize(C, r);
  }

  size_t Count() const { return HasView ? View.size() : Rows; }
  size_t PhysicalAt(size_t P) const { return HasView ? View[P] : P; }

  void SetFields(DataSet* Owner, std::vector<FieldDef> Defs) {
    Cols.clear();
    FieldObjs.clear();
    for (auto& d : Defs) {
      table::Column c;
      c.Def = std::move(d);
      Cols.push_back(std::move(c));
    }
    for (size_t i = 0; i < Cols.size(); ++i) FieldObjs.push_back(Field(Owner, i));
    Rows = 0;
    View.clear();
    Pos = -1;
    Params.clear();
  }
};

// ---- Field ----

}  // namespace vx
