// Whole-table operation on a large pivot table: load, change one row, save atomically.
#include "core/settings/RootLayout.h"
#include "platform/table/DataSet.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vx {

namespace {

std::vector<vx::FieldDef> PivotLayout() {
  for (const auto& t : ShippedTables())
    if (t.FileName == "Pivots.cds") return t.Fields;
  return {};
}

std::string MakePivots(int Rows) {
  // Beside the benchmark program, not in /tmp (which may live in memory): the save goes to disk.
  static std::string path = [] {
    std::string dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/bench-data";
    std::filesystem::create_directories(dir);
    return dir + "/Pivots.cds";
  }();
  vx::DataSet ds(PivotLayout());
  for (int i = 0; i < Rows; ++i) {
    ds.Append();
    float price = 1000.0f + static_cast<float>(i % 977) * 0.25f;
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
BENCHMARK(BM_PivotsLoadChangeSave)->Arg(500000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

}  // namespace vx
