// Whole-table operation on a large pivot table: load, change one row, save atomically.
#include "bench/PivotsTable.h"
#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "platform/table/DataSet.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vx {

namespace {

std::string MakePivots(int Rows) {
  // Beside the benchmark program, not in /tmp (which may live in memory): the save goes to disk.
  const std::string path = bench::DiskFolder() + "/Pivots.cds";
  bench::WritePivotsTable(path, Rows);
  return path;
}

void BM_PivotsLoadChangeSave(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  std::string path = MakePivots(rows);
  int n = 0;
  for (auto _ : State) {
    vx::DataSet ds;
    ds.LoadFromFile(path);
    if (!ds.Locate("SwingsNo", rows / 400)) State.SkipWithError("row not found");
    ds.Edit();
    ds.FieldByName("Price").SetAsFloat(1234.5f + static_cast<float>(++n));
    ds.Post();
    ds.SaveToFile(path);
  }
  State.counters["rows"] = rows;
  State.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_PivotsLoadChangeSave)
    ->Arg(bench::Sized(500000, 2000))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::MinSeconds(2.0));

}  // namespace

}  // namespace vx
