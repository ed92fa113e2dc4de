// The portfolio manager on a generated MetaStock folder of 3,000 daily securities (300 bars each):
// listing the folder, adding every chart and saving the new portfolio; scanning it with all 25
// set-up studies; deleting it (its charts with their swing files) beside a Pivots table of
// 500,000 rows. Targets: under 1 s, 5 s and 2 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/MetaStockFolder.h"
#include "bench/PivotsTable.h"
#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "core/dates/HolidayList.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/table/DataSet.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/PortEditModel.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioRec.h"
#include "portfolio/ScanStudyList.h"
#include "portfolio/Scanner.h"

namespace vx {

namespace {

// A short run keeps the 100 charts with swing files and their 20,000 pivots.
const int kSecurities = bench::Sized(3000, 120);
constexpr int kRecords = 300;
const int kPivotRows = bench::Sized(500000, 25000);

struct TBenchRoot {
  std::string Root, Data;
  TBenchRoot() {
    Root = bench::NewTempFolder("vx-portfolio-bench");
    LayOutRoot(Root);
    SetRootFolder(Root + "/");
    LoadHolidayList();
    bench::TMetaStockFolderLayout layout;
    layout.Folder = Root + "/data/ms";
    layout.Securities = kSecurities;
    layout.Records = kRecords;
    layout.SomeIntraday = false;
    Data = bench::WriteMetaStockFolder(layout);
  }
  ~TBenchRoot() { std::filesystem::remove_all(Root); }
};

TBenchRoot& Root() {
  static TBenchRoot root;
  return root;
}

int32_t PortfolioNo(const std::string& name) {
  TPortfolioList list;
  list.Reload();
  for (const auto& r : list.Rows())
    if (r.Name == name) return r.PortfolioNo;
  return 0;
}

void DropPortfolio(const std::string& name) {
  if (const int32_t n = PortfolioNo(name)) TPortfolioRec::CreateByKey(n).Delete();
}

// The portfolio of every security, made by the editor as a user would.
int32_t SaveEverything(const std::string& name) {
  TPortEditModel editor(0);
  editor.SelectDataSource("MetaStock new (symbol)");
  editor.SetFolder(Root().Data);
  editor.InitAvailCharts();
  editor.AddAll();
  if (!editor.SaveAs(name, false).empty()) return 0;
  return editor.Portfolio().GetKey();
}

void BM_AddAllAndSave(benchmark::State& state) {
  Root();
  for (auto _ : state) {
    state.PauseTiming();
    DropPortfolio("Bench");
    state.ResumeTiming();
    if (SaveEverything("Bench") == 0) state.SkipWithError("save");
  }
  if (LoadCharts(PortfolioNo("Bench")).size() != std::size_t(kSecurities))
    state.SkipWithError("chart count");
  state.SetItemsProcessed(state.iterations() * kSecurities);
}

void BM_ScanAllStudies(benchmark::State& state) {
  Root();
  DropPortfolio("Scan");
  const int32_t number = SaveEverything("Scan");
  TIndicatorATRSeries atr;
  TServices services;
  services.ATRSeries = &atr;
  const std::vector<int> days = bench::msdetail::Weekdays(kRecords);
  const TDateTime last = EncodeDate(days.back() / 10000, days.back() / 100 % 100, days.back() % 100);
  std::size_t rows = 0, failures = 0, none = 0;
  for (auto _ : state) {
    TScanStudyList list;
    list.CheckAll(true);
    TScanner scanner(services);
    scanner.SetPortfolio(number);
    scanner.Scan(list, 100, last);
    rows = scanner.Results.Rows().size();
    failures = scanner.Failures.size();
    none = 0;
    for (const TScanRow& r : scanner.Results.Rows()) none += r[1] == "N/A";
  }
  if (failures) state.SkipWithError("failures");
  state.counters["hits"] = double(rows - none);
  // A chart without a bar on the date would be scanned with no study: there is none.
  if (none) state.SkipWithError("charts without the date");
  state.SetItemsProcessed(state.iterations() * kSecurities);
}

void BM_DeleteBesidePivots(benchmark::State& state) {
  Root();
  bench::WritePivotsTable(GetTablePath("Pivots.cds"), kPivotRows);
  for (auto _ : state) {
    state.PauseTiming();
    DropPortfolio("Drop");
    const int32_t number = SaveEverything("Drop");
    // A swing file for each of the first 100 charts: their pivots are among the table's rows.
    {
      DataSet swings = OpenTable("Swings.cds");
      swings.EmptyDataSet();
      const std::vector<TChartRec> charts = LoadCharts(number);
      for (int i = 0; i < 100; ++i) {
        swings.Append();
        swings.FieldByName("SwingsNo").SetAsInteger(i + 1);
        swings.FieldByName("Name").SetAsString("SW");
        swings.FieldByName("ChartNo").SetAsInteger(charts[std::size_t(i)].Key);
        swings.Post();
      }
      SaveTable(swings, "Swings.cds");
    }
    state.ResumeTiming();
    TPortfolioRec::CreateByKey(number).Delete();
  }
  DataSet pivots = OpenTable("Pivots.cds");
  if (pivots.RecordCount() != kPivotRows - 100 * 200) state.SkipWithError("pivot rows");
}

}  // namespace

BENCHMARK(BM_AddAllAndSave)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(BM_ScanAllStudies)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(2));
BENCHMARK(BM_DeleteBesidePivots)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace vx
