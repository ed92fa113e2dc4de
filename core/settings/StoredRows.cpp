/*
 * Copies table rows into lists of optional texts and back, with nullopt for a null cell, so that
 * null and an empty text stay distinct.
 */
#include "core/settings/StoredRows.h"

#include "platform/table/DataSet.h"

namespace vx {

TStoredRow ReadStoredRow(DataSet& ds) {
  TStoredRow row;
  row.reserve(ds.FieldCount());
  for (size_t i = 0; i < ds.FieldCount(); ++i) {
    const Field& f = ds.Fields(i);
    row.push_back(f.IsNull() ? std::nullopt : std::optional<std::string>(f.AsString()));
  }
  return row;
}

void WriteStoredRow(DataSet& ds, const TStoredRow& row) {
  // The width is checked before a field is set, so a row that does not fit leaves the current one
  // untouched.
  if (row.size() != ds.FieldCount())
    throw TableError("The row holds " + std::to_string(row.size()) + " fields, the table " +
                     std::to_string(ds.FieldCount()));
  for (size_t i = 0; i < row.size(); ++i) {
    Field& f = ds.Fields(i);
    if (row[i])
      f.SetAsString(*row[i]);
    else
      f.Clear();
  }
}

std::vector<TStoredRow> StoredRowsWhere(DataSet& ds, const std::string& field, int32_t value) {
  std::vector<TStoredRow> rows;
  Field& f = ds.FieldByName(field);
  // Neither is put back afterwards: a caller that needs its filter or order sets it again.
  ds.ClearFilter();
  ds.SetIndexFieldName("");
  for (ds.First(); !ds.Eof(); ds.Next())
    if (!f.IsNull() && f.AsInteger() == value) rows.push_back(ReadStoredRow(ds));
  return rows;
}

}  // namespace vx
