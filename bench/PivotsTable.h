// The large pivot table the table benchmarks work on: Rows rows of the shipped "Pivots.cds"
// layout, 200 pivots to a swing file, written by the table engine.
#pragma once

#include <string>

#include "core/settings/RootLayout.h"
#include "platform/table/DataSet.h"

namespace vx::bench {

inline void WritePivotsTable(const std::string& path, int rows) {
  std::vector<FieldDef> layout;
  for (const auto& t : ShippedTables())
    if (t.FileName == "Pivots.cds") layout = t.Fields;
  DataSet ds(layout);
  for (int i = 0; i < rows; ++i) {
    ds.Append();
    const float price = 1000.0f + static_cast<float>(i % 977) * 0.25f;
    ds.FieldByName("SwingsNo").SetAsInteger(i / 200 + 1);
    ds.FieldByName("BarNo").SetAsInteger(i % 5000 + 1);
    ds.FieldByName("Date").SetAsDateTime(36528.0 + (i % 5000) + (i % 7) / 24.0);
    ds.FieldByName("Price").SetAsFloat(price);
    ds.FieldByName("Type").SetAsString(i % 2 ? "H" : "L");
    ds.FieldByName("PriceType").SetAsString(i % 2 ? "H" : "L");
    ds.FieldByName("High").SetAsFloat(price + 2.5f);
    ds.FieldByName("Low").SetAsFloat(price - 3.75f);
    ds.FieldByName("Open").SetAsFloat(price + 0.5f);
    ds.FieldByName("Close").SetAsFloat(price - 1.0f);
  }
  ds.SaveToFile(path);
}

}  // namespace vx::bench
