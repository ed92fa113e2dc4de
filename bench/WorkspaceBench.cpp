// A workspace of 16 chart windows on the demo S&P 500 chart (5,105 daily bars), each with 500
// trend lines: saving it (targets: under 100 ms) and opening it again with every chart's bars
// loaded (under 1 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>
#include <filesystem>

#include "bench/MinuteRoot.h"
#include "bench/QtBench.h"
#include "bench/ShortRun.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/settings/Folders.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/RootLayout.h"
#include "charts/shell/ui/ScreenManager.h"
#include "objects/Trend.h"
#include "core/settings/Vxdb.h"
#include "core/dates/HolidayList.h"

namespace vx {

namespace {

// Read from the environment once, before main: 16 windows of 500 trends (8,000 objects) in a full
// run, 2 of 20 (40) in a short one.
const int kWindows = bench::Sized(16, 2), kTrends = bench::Sized(500, 20);

// Stands in for the user: a message is dropped and a question gets mrNo at once, so no prompt sent
// through it can hold up an unattended run.
class AnswerNo : public TMessagePrompt {
 public:
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrNo; }
};

struct DemoWorkspace {
  std::string root, file;
  AnswerNo prompt;
  vx::TServices services;
  // Declared last, so that even without the reset in the destructor it would go before the
  // services and prompt it works with.
  std::unique_ptr<vx::TVexorMainForm> main;

  DemoWorkspace() {
    // Names are appended to root with no separator between, so it has to end in one.
    root = NewBenchRoot();
    SetMessagePrompt(&prompt);
    vx::LoadHolidayList();
    std::filesystem::create_directories(root + "data");
    for (const char* f : {"SP500.txt", "SP500.inf"})
      std::filesystem::copy_file(std::string(VX_DEMO_DIR) + "/" + f, root + "data/" + f);
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = root + "data";
    rec.File = "SP500";
    // Added before any window opens, since OpenChartNumber finds the chart by rec.Key.
    rec.Append();
    main = std::make_unique<vx::TVexorMainForm>(services);
    main->show();
    QCoreApplication::processEvents();
    vx::TScreenManager& sm = main->ScreenManager();
    for (int w = 0; w < kWindows; ++w) {
      if (!sm.OpenChartNumber(rec.Key, 0)) std::abort();
      vx::TVxChartBox& box = *sm.ActiveChart()->ChartBox;
      const int n = box.Chart->RealBarCount();
      for (int i = 0; i < kTrends; ++i) {
        auto t = std::make_unique<vx::TTrend>(&box.Objects);
        // Each trend spans 600 bars and starts one bar after the last: with n = 5105, the first
        // runs from bar 4105 to bar 4705. The chart needs over 1,000 real bars.
        const vx::TBarValues a = box.Chart->Bar(n - 1000 + i), b = box.Chart->Bar(n - 400 + i);
        t->Point1 = {a.Date, a.Low};
        t->Point2 = {b.Date, b.High};
        box.RootSet().Add(std::move(t));
      }
    }
    std::filesystem::create_directories(root + "Groups/Bench");
    file = root + "Groups/Bench/Sixteen.vxw";
  }
  // The order matters: the form goes first, then the objects Qt still holds for deferred deletion,
  // while the prompt and the folder exist. The error code keeps a failed removal from throwing out
  // of the destructor.
  ~DemoWorkspace() {
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMessagePrompt(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  int Windows() const { return static_cast<int>(main->MdiArea->subWindowList().size()); }
};

// Made at its first use and let go once the benchmarks have run: its main window goes before the
// application does.
DemoWorkspace& Workspace() {
  // The library may call a benchmark function several times; the static pointer lets them all
  // share one workspace. It isn't cleared on deletion, so nothing may call this after the
  // benchmarks' end.
  static DemoWorkspace* w = [] {
    auto* made = new DemoWorkspace;
    bench::AtBenchmarksEnd([made] { delete made; });
    return made;
  }();
  return *w;
}

void BM_SaveWorkspace(benchmark::State& state) {
  DemoWorkspace& w = Workspace();
  for (auto _ : state) w.main->ScreenManager().SaveWorkspace(w.file);
  state.counters["windows"] = w.Windows();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.file));
}

void BM_ReopenWorkspace(benchmark::State& state) {
  DemoWorkspace& w = Workspace();
  vx::TScreenManager& sm = w.main->ScreenManager();
  // Writes the file here too, so this benchmark also works when run alone through a filter.
  sm.SaveWorkspace(w.file);
  for (auto _ : state) {
    state.PauseTiming();
    sm.CloseWorkspace();
    // Deletes the closed windows while the clock is stopped, so that their cost doesn't fall into
    // the timed opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
    sm.OpenWorkspace(w.file, false);
    QCoreApplication::processEvents();  // the windows' first pictures
  }
  state.counters["windows"] = w.Windows();
  int objects = 0;
  for (vx::TChartChildWindow* c : sm.ChartWindows()) objects += c->ChartBox->RootSet().Count();
  state.counters["objects"] = objects;
  // A reopening that lost windows or trends would look fast, so it ends the program instead of
  // giving a figure.
  if (w.Windows() != kWindows || objects != kWindows * kTrends) std::abort();
}

}  // namespace

BENCHMARK(BM_SaveWorkspace)->Unit(benchmark::kMillisecond);
// Five rounds, or two in a short run, where the second closes what the first reopened.
BENCHMARK(BM_ReopenWorkspace)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(5));

}  // namespace vx
