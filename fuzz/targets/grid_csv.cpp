// Grid text (set files, the time-band table, exports): read with the separator it shows and with
// ',', written and read again to the same rows; and read as the time-band table, saved and read
// back alike.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/grid/GridCsv.h"
#include "tools/timeband/TimeBandTable.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char separator : {char(0), ','}) {
    const char used = separator ? separator : DetectGridSeparator(text);
    const TGridRows rows = ParseGridCsv(text, separator);
    if (rows.size() > size + 1) std::abort();
    if (ParseGridCsv(FormatGridCsv(rows, used), used) != rows) std::abort();
  }
  vxfuzz::RunFolder folder;
  const std::string path = folder.Write("timeband.txt", text);
  TTimeBandTable table;
  try {
    table.LoadFromFile(path);
  } catch (const GridFileError&) {
    return 0;
  }
  table.RemoveEmptyRows();
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 2; c < kTimeBandColumns; ++c) (void)BandCount(table.Cell(r, c));
  table.SaveToFile(path);
  TTimeBandTable again;
  again.LoadFromFile(path);
  if (again.Rows != table.Rows) std::abort();
  return 0;
}
