// The memory a trader's largest daily chart takes: a chart window over 1,000,000 daily bars read
// from a text file through the chart table and the data library, with four moving-average lines,
// the Bollinger bands, an RSI pane and a MACD pane, painted once. Reports the process's peak
// resident memory ("peak_mib", target under 90 MiB) and the part of it the chart and its
// indicators added to the started program ("added_mib"). One iteration: the peak of a process
// only grows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/indicators/PriceOverlays.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/dates/HolidayList.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 12000);

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS").
long long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atoll(line.c_str() + n + 1);
  return 0;
}

// A root with one daily chart of kBars bars, one a calendar day from 1 January 1900, its load
// cut-off at all of them.
struct TDailyRoot {
  std::string root, data;
  int chart = 0;
  TDailyRoot() {
    root = NewBenchRoot();
    data = root + "data";
    std::ofstream inf(data + "/DAY.inf", std::ios::binary);
    inf << "delimit = ,\r\nskip = 0\r\ndt = 1\r\nti = 0\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\n"
           "vol = 6\r\noi = 0\r\ndtformat = CCYYMMDD\r\next = txt\r\ncf = 2\r\n";
    std::ofstream txt(data + "/DAY.txt", std::ios::binary);
    double day = vx::EncodeDate(1900, 1, 1);
    for (int i = 0; i < kBars; ++i, day += 1) {
      const double c = 1000 + (i % 977) * 0.25 - (i % 313) * 0.5;
      txt << vx::ToYyyymmdd(day) << ',' << c << ',' << c + 2 << ',' << c - 2 << ',' << c + 0.5
          << ",1000\n";
    }
    TChartRec rec;
    rec.SetName("DAY");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = data;
    rec.File = "DAY";
    rec.Append();
    chart = rec.Key;
    vx::LoadHolidayList();
    vx::IniFile ini(GetVXIniPath());
    ini.WriteInteger("Cutoff", "Auto", kBars);
    ini.UpdateFile();
  }
  ~TDailyRoot() { std::filesystem::remove_all(root); }
};

void BM_DailyChartWindowWithIndicators(benchmark::State& state) {
  const long long started = StatusKiB("VmRSS");
  state.counters["started_mib"] = double(started) / 1024.0;
  TDailyRoot root;  // written before the window, its buffers let go
  for (auto _ : state) {
    TChartChildWindow w;
    w.resize(1920 + 80, 1080 + 36 + 400);
    w.show();
    TChartChildWindow::TOpenRequest r;
    r.ChartNumber = root.chart;
    r.Periodicity = 'D';
    if (!w.OpenChart(r)) {
      state.SkipWithError("the chart did not open");
      return;
    }
    benchmark::DoNotOptimize(w.grab().toImage().constBits());
    state.counters["opened_peak_mib"] = double(StatusKiB("VmHWM")) / 1024.0;
    state.counters["opened_rss_mib"] = double(StatusKiB("VmRSS")) / 1024.0;
    TVxChartBox& box = *w.ChartBox;
    TTiMovingAverageLineAnalysis::Sets lines;
    const int lengths[4] = {34, 21, 13, 5};
    for (int i = 0; i < 4; ++i) {
      lines[i].DrawLine = true;
      lines[i].Length = lengths[i];
      lines[i].Offset = 0;
    }
    PutOverlay<TTiMovingAverageLineAnalysis>(box, lines);
    TTiBollingerAnalysis::Sets bands;
    bands[0].Length = 21;
    bands[0].Std = 2;
    bands[0].DrawBand = bands[0].DrawMiddle = true;
    PutOverlay<TTiBollingerAnalysis>(box, bands);
    TTimeStudyManager& panes = *w.TimeStudyManager;
    TVxTimeStudyBox* rsi = panes.GetPane(0);
    rsi->SetAnalysis(std::make_unique<TTiRSIAnalysis>(panes.View(), rsi,
                                                      TRSIParams{14, 5, 70, 30, true, false}));
    TVxTimeStudyBox* macd = panes.GetPane(0);
    macd->SetAnalysis(
        std::make_unique<TTiMACDAnalysis>(panes.View(), macd, TMACDParams{12, 26, 9, 0, 1}));
    benchmark::DoNotOptimize(w.grab().toImage().constBits());
    state.counters["bars"] = w.RealBarCount();
  }
  const long long peak = StatusKiB("VmHWM");
  state.counters["peak_mib"] = double(peak) / 1024.0;
  state.counters["added_mib"] = double(peak - started) / 1024.0;
}

}  // namespace

BENCHMARK(BM_DailyChartWindowWithIndicators)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace vx
