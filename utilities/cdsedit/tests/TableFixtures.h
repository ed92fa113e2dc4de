// Small tables for the table editor's tests, written by the table engine: a portfolio table and a
// chart table with a field of every type; and an edit whose save a kill cuts off.
#pragma once

#include <string>

#include "platform/table/DataSet.h"
#include "platform/testsupport/CutSave.h"
#include "utilities/cdsedit/TableEditModel.h"

namespace vx::cdstest {

// Portfols.cds: PortfolioNo, Name (24): 1 "Demo", 2 "Futures".
inline void WritePortfols(const std::string& path) {
  DataSet ds({{"PortfolioNo", FieldType::Integer}, {"Name", FieldType::String, 24}});
  int n = 1;
  for (const char* name : {"Demo", "Futures"}) {
    ds.Append();
    ds.FieldByName("PortfolioNo").SetAsInteger(n++);
    ds.FieldByName("Name").SetAsString(name);
    ds.Post();
  }
  ds.SaveToFile(path);
}

// Charts.cds with an integer, a text of 8, a Boolean, a float and a date-time field; three rows.
inline void WriteCharts(const std::string& path) {
  DataSet ds({{"ChartNo", FieldType::Integer},
              {"Name", FieldType::String, 8},
              {"AllSessions", FieldType::Boolean},
              {"Factor", FieldType::Float},
              {"Updated", FieldType::DateTime}});
  const struct {
    int No;
    const char* Name;
    bool All;
    double Factor, Date;
  } rows[] = {{1, "SP500", false, 1.5, 43938.0},
              {2, "ES", true, 0.25, 43938.5},
              {3, "NQ", false, 1e-7, 36526.0}};
  for (const auto& r : rows) {
    ds.Append();
    ds.FieldByName("ChartNo").SetAsInteger(r.No);
    ds.FieldByName("Name").SetAsString(r.Name);
    ds.FieldByName("AllSessions").SetAsBoolean(r.All);
    ds.FieldByName("Factor").SetAsFloat(r.Factor);
    ds.FieldByName("Updated").SetAsDateTime(r.Date);
    ds.Post();
  }
  ds.SaveToFile(path);
}

// Loads the table at path, sets the cell (row, column) to text and saves it in a child process
// killed at the save's first write (CutSave.h). False when the cell cannot take the text.
inline bool SaveEditCutInChild(const std::string& path, int row, int column, const char* text) {
  TTableEditModel table;
  table.Load(path);
  if (!table.SetCellText(row, column, text)) return false;
  SaveCutInChild([&] {
    std::string message;
    table.Save(message);
  });
  return true;
}

}  // namespace vx::cdstest
