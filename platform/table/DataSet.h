#pragma once
// In-memory table of typed fields, loaded whole from a "*.cds" file and saved whole again.
// On disk a table is an XML data packet (DATAPACKET / METADATA / FIELDS / ROWDATA) that carries
// its own field list, so any table can be opened without knowing its layout. Floats and
// date-times (days since 1899-12-30) are written as shortest round-trip decimal text, so a value
// reads back bit for bit. Saves replace the file atomically.
//
// Navigation follows the cursor model the callers use: First / Next / Eof over the rows that pass
// the filter, in the current order; fields are read and written at the current row.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class FieldType { Integer, String, Boolean, Float, DateTime };

struct FieldDef {
  std::string Name;
  FieldType Type = FieldType::Integer;
  int Size = 0;  // characters kept by a String field
};

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataSet;

// One field of a dataset, read and written at the dataset's current row. A null cell reads as
// 0, 0.0, false or empty text.
class Field {
 public:
  const std::string& Name() const;
  FieldType Type() const;
  int Size() const;
  bool IsNull() const;
  int32_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  std::string AsString() const;
  double AsDateTime() const { return AsFloat(); }
  void SetAsInteger(int32_t V);
  void SetAsFloat(double V);
  void SetAsBoolean(bool V);
  void SetAsString(std::string_view V);  // cut to the field's size; converted for other types
  void SetAsDateTime(double V) { SetAsFloat(V); }
  void Clear();

 private:
  friend class DataSet;
  Field(DataSet* O, size_t I) : Owner(O), Index(I) {}
  DataSet* Owner;
  size_t Index;
};

class DataSet {
 public:
  explicit DataSet(std::vector<FieldDef> Fields = {});
  ~DataSet();
  DataSet(DataSet&&) noexcept;
  DataSet& operator=(DataSet&&) noexcept;

  // Replaces fields and rows with the file's. Throws TableError when the file is missing,
  // unreadable or not a data packet.
  void LoadFromFile(const std::string& Path);
  // Writes every row in physical order, whatever the filter and order. Throws TableError.
  void SaveToFile(const std::string& Path) const;
  std::string ToXml() const;
  void WritePacket(const std::function<void(std::string_view)>& Put) const;
  void LoadFromXml(std::string Text);

  size_t FieldCount() const;
  const FieldDef& FieldDefAt(size_t I) const;
  Field& Fields(size_t I);
  // Field names match without regard to case; a missing field raises TableError. A Field stays
  // valid until the dataset loads another file.
  Field& FieldByName(const std::string& Name);
  Field* FindField(const std::string& Name);

  // Rows that pass the filter, in the current order.
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  bool Eof() const { return AtEof; }
  bool Bof() const { return AtBof; }
  int RecNo() const;  // 1-based position of the current row, 0 when there is none
  void First();
  void Last();
  void Next();
  void Prior();
  // Makes row RecNo (1-based, in the current order among the rows that pass the filter) current
  // in one step; a number outside 1..RecordCount raises TableError.
  void MoveTo(int RecNo);

  // Append adds an empty row at the end, Insert one before the current row (at the start of an
  // empty table); the new row becomes current. Edit and Post bracket a change (fields may be
  // set at any time; Post re-applies the filter and order). Delete removes the current row.
  void Append();
  void Insert();
  void Edit() {}
  void Post();
  void Delete();
  void EmptyDataSet();
  // Deletes every row (filtered out or not) for which Match holds, in one pass; returns how many.
  // The filter and order are re-applied and the cursor goes to the first row.
  int DeleteWhere(const std::function<bool(DataSet&)>& Match);

  // Moves to the first row (in the current order, among the filtered rows) where the field
  // equals the value; false and no move when there is none.
  bool Locate(const std::string& FieldName, int32_t Value);
  bool Locate(const std::string& FieldName, std::string_view Value, bool CaseInsensitive = false);
  bool Locate(const std::function<bool(DataSet&)>& Match);

  // The predicate is asked with the dataset on the row being tested. Empty = no filter.
  void SetFilter(std::function<bool(DataSet&)> Pred);
  void ClearFilter() { SetFilter({}); }
  // Orders the rows on one field (stable); empty text = physical order.
  void SetIndexFieldName(const std::string& FieldName);

 private:
  friend class Field;
  bool LoadFast(std::shared_ptr<const std::string> Buf);
  void LoadWithParser(std::string Text);
  struct Impl;
  std::unique_ptr<Impl> D;
  bool AtEof = true;
  bool AtBof = true;
};

}  // namespace vx
