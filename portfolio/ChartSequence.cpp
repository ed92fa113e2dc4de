/*
 * Numbers chart rows from a counter kept in the INI file. The counter can lag behind the table, so
 * both raising it and appending rows start from the larger of the counter and the highest ChartNo
 * present. Appending advances the counter past the numbers it gave out.
 */
#include "portfolio/ChartSequence.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/settings/Folders.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"
#include "portfolio/PortfolioSettings.h"

namespace vx {

namespace {

// Gives 0 when no row has a positive number, and leaves the cursor at the end of the table.
int32_t HighestChartNo(DataSet& Ds) {
  Field& key = Ds.FieldByName("ChartNo");
  int32_t highest = 0;
  for (Ds.First(); !Ds.Eof(); Ds.Next())
    if (!key.IsNull()) highest = std::max(highest, key.AsInteger());
  return highest;
}

}  // namespace

int32_t ReadChartSequence() {
  IniFile ini(GetVXIniPath());
  return ini.ReadInteger(kSequenceSection, kChartSequenceKey.Key, kChartSequenceKey.Default);
}

void WriteChartSequence(int32_t Number) {
  IniFile ini(GetVXIniPath());
  ini.WriteString(kSequenceSection, kChartSequenceKey.Key, std::to_string(Number));
  ini.UpdateFile();
}

// With rows up to 57, a counter of 50 becomes 57, while one of 60 stays.
int32_t RaiseChartSequence() {
  TableFolderLock lock(GetDbFolder());
  DataSet charts = OpenTable("Charts.cds");
  const int32_t highest = HighestChartNo(charts);
  const int32_t current = ReadChartSequence();
  if (highest > current) WriteChartSequence(highest);
  return std::max(highest, current);
}

std::vector<int32_t> AppendNumberedRows(DataSet& Table, const std::vector<TChartRec*>& Charts) {
  std::vector<int32_t> numbers;
  if (Charts.empty()) return numbers;
  int32_t number = std::max(ReadChartSequence(), HighestChartNo(Table));
  // Subtracting keeps the test itself from overflowing: three charts need a start of at most
  // 2147483644.
  if (number > std::numeric_limits<int32_t>::max() - int32_t(Charts.size()))
    throw std::runtime_error("No record number is left for the table \"charts\".");
  for (TChartRec* chart : Charts) {
    Table.Append();
    Table.FieldByName("ChartNo").SetAsInteger(++number);
    chart->WriteRow(Table);
    Table.Post();
    numbers.push_back(number);
  }
  // The sequence is written before the rows: a failed save then wastes numbers, never repeats
  // them.
  WriteChartSequence(number);
  return numbers;
}

}  // namespace vx
