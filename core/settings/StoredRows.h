// Rows as a table holds them, for a save made against what is stored (ThreeWayMerge.h): a
// program keeps the rows it read, and its save, under the tables' lock, compares them with the
// rows stored then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class DataSet;

// Each field's text in the table's order of fields; none for a null cell.
using TStoredRow = std::vector<std::optional<std::string>>;

// The current row.
TStoredRow ReadStoredRow(DataSet& ds);
// Sets every field of the current row; throws TableError when the row is not of the table's
// fields.
void WriteStoredRow(DataSet& ds, const TStoredRow& row);
// The rows whose integer field holds Value, in the table's order (its filter and order are
// cleared first).
std::vector<TStoredRow> StoredRowsWhere(DataSet& ds, const std::string& field, int32_t value);

}  // namespace vx
