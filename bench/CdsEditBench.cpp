// The table editor on a large pivot table (500,000 rows): opening it in the window (the read
// under the folder's lock, the file's stamp and the grid's first screen) and saving one changed
// cell (the check of the file's stamp, the merge and the atomic write).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <filesystem>
#include <string>

#include "bench/PivotsTable.h"
#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "utilities/cdsedit/TableEditModel.h"
#include "utilities/cdsedit/ui/Form1.h"
#include "utilities/cdsedit/ui/TableGridModel.h"

namespace vx {

namespace {

const int kRows = bench::Sized(500000, 2000);

// Beside the benchmark program, not in /tmp (which may live in memory): the save goes to disk.
const std::string& PivotsFolder() { return bench::DiskFolder(); }

std::string MakePivots() {
  const std::string path = PivotsFolder() + "/Pivots.cds";
  if (!std::filesystem::exists(path)) bench::WritePivotsTable(path, kRows);
  return path;
}

void BM_CdsEditOpenInWindow(benchmark::State& state) {
  const std::string path = MakePivots();
  TForm1 form(PivotsFolder());
  form.resize(1000, 600);
  form.show();
  for (auto _ : state) {
    if (!form.OpenTable(path)) state.SkipWithError("not opened");
    // The first screen of the grid is formatted and painted.
    form.DBGrid1->viewport()->repaint();
  }
  state.counters["rows"] = form.ClientDataSet1.RowCount();
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_CdsEditOpenInWindow)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(3.0));

void BM_CdsEditSaveOneCell(benchmark::State& state) {
  const std::string path = MakePivots();
  TTableEditModel table;
  table.Load(path);
  int n = 0;
  std::string message;
  for (auto _ : state) {
    table.SetCellText(kRows / 2, 3, std::to_string(1234.5 + ++n));
    if (table.Save(message) != TTableEditModel::TSaveResult::Saved) state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_CdsEditSaveOneCell)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(3.0));

}  // namespace

}  // namespace vx
