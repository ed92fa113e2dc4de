/*
 * Builds the charts and the message recorder that the indicator tests share. The demo chart is
 * made once, on the first call of any of the three demo functions: a temporary root is laid out
 * and made current, the price files are copied in, a chart record is stored and the chart is
 * loaded through its key. The small charts are built in memory from closes and need no root.
 * ColumnsOf turns a chart into plain columns for the reference calculations.
 */
#include "analysis/tests/IndicatorFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/settings/Folders.h"
#include "core/chart/Mkterr.h"
#include "core/settings/RootLayout.h"
#include "platform/testsupport/TempDir.h"
#include "core/settings/Vxdb.h"

namespace vx {

namespace fs = std::filesystem;

}  // namespace vx

namespace vx::indtest {

namespace {

struct Demo {
  // Declared before the chart, so it is destroyed after it and the folder outlives the chart
  // loaded from it.
  TempDir Root;
  std::unique_ptr<TChart> Chart;
  int Number = 0;
  Demo() {
    LayOutRoot(Root.Str());
    SetRootFolder(Root.Str());
    const char* env = std::getenv("VX_SOURCE_DIR");
    const std::string source = env ? env : "../..";
    const std::string data = Root.Str() + "data";
    fs::create_directories(data);
    fs::copy(source + "/demo/SP500.txt", data + "/SP500.txt");
    fs::copy(source + "/demo/SP500.inf", data + "/SP500.inf");
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = data;
    rec.File = "SP500";
    rec.Append();
    // The key is read after Append, and the chart below is loaded by it.
    Number = rec.Key;
    TBarListOptions options;
    options.LoadMode = lmFirstBars;
    options.MaxBars = 100000;
    bool ok = false;
    Chart = std::make_unique<TChart>(rec.Key, options, ok);
    if (!ok || Chart->GetRealBarCount() != 5105)
      throw std::runtime_error("the demo chart did not load");
  }
};

Demo& TheDemo() {
  // A static local is built on first use; if the constructor throws, the next call tries again.
  static Demo demo;
  return demo;
}

}  // namespace

const TChart& DemoChart() { return *TheDemo().Chart; }
int DemoChartNumber() { return TheDemo().Number; }

const std::string& DemoRoot() {
  static const std::string root = TheDemo().Root.Str();
  return root;
}

std::unique_ptr<TChart> ChartOfCloses(const std::vector<float>& closes) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->Periodicity = 'D';
  chart->BarList->PriceFormat = 2;
  // The first bar has no previous close, so it opens at its own.
  float previous = closes.empty() ? 0 : closes[0];
  int n = 0;
  for (float c : closes) {
    auto bar = std::make_unique<TBar>();
    bar->Number = ++n;
    bar->Date = 36528.0 + n + 2 * ((n - 1) / 5);  // weekdays from Monday 3 January 2000
    bar->Open = previous;
    bar->Close = c;
    // High and low reach 1 beyond the body, so even a flat bar has a range of 2.
    bar->High = std::max(previous, c) + 1;
    bar->Low = std::min(previous, c) - 1;
    bar->Volume = 1000.0f + float(n);
    bar->OpenInterest = 500.0f + float(n);
    chart->BarList->AddBar(std::move(bar));
    previous = c;
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = n;
  return chart;
}

std::unique_ptr<TChart> WaveChart(int n) {
  std::vector<float> closes;
  for (int i = 0; i < n; ++i)
    closes.push_back(100.0f + 10.0f * float(std::sin(i * 0.3)) + float(i % 7) * 0.5f);
  return ChartOfCloses(closes);
}

Columns ColumnsOf(const TChart& chart) {
  Columns c;
  for (int i = 1; i <= chart.GetRealBarCount(); ++i) {
    // Bar i lands at index i - 1 of each column.
    const TBar& b = chart.GetBar(i);
    c.Open.push_back(b.Open);
    c.High.push_back(b.High);
    c.Low.push_back(b.Low);
    c.Close.push_back(b.Close);
    c.Volume.push_back(b.Volume);
    c.OpenInterest.push_back(b.OpenInterest);
  }
  return c;
}

void RecordingSink::Report(int32_t result, const std::string& label) {
  Texts.push_back(MktErrorText(result) + " called from " + label);
}

}  // namespace indtest
