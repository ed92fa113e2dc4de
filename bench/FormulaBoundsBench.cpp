// The formula language's work against the size of what it is given, each beside its floor:
// - 40 definitions that each use the one before twice (A1 = A0 + A0, ... A40), run as the formula
//   tool runs its texts, and as the tool itself (vxformula, a process per run); the floor is the
//   same number of definitions that use no other;
// - a formula file of 10 MB (definitions within the length limit) loaded into a table, a file of
//   one definition of 10 MB refused, and one definition of 10 MB parsed; the floor reads every
//   byte once.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/formulas/FormulaEval.h"
#include "analysis/formulas/Formulas.h"
#include "bench/DemoChart.h"
#include "bench/Floor.h"
#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "bench/TextFloor.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "studies/setups/SetupFormulaStudies.h"

extern char** environ;

namespace vx {
namespace {

constexpr int kLevels = 40;

std::vector<std::string> DoublingTexts() {
  std::vector<std::string> texts = {"A0 = CL"};
  for (int i = 1; i <= kLevels; ++i)
    texts.push_back("A" + std::to_string(i) + " = A" + std::to_string(i - 1) + " + A" +
                    std::to_string(i - 1));
  texts.push_back("A" + std::to_string(kLevels));
  return texts;
}

// As many definitions of the same length, none using another.
std::vector<std::string> FlatTexts() {
  std::vector<std::string> texts = {"A0 = CL"};
  for (int i = 1; i <= kLevels; ++i) texts.push_back("A" + std::to_string(i) + " = CL + CL");
  texts.push_back("A" + std::to_string(kLevels));
  return texts;
}

void BM_DoublingDefinitions(benchmark::State& state) {
  auto chart = bench::DemoChart(2520);
  const auto doubling = DoublingTexts(), flat = FlatTexts();
  auto run = [&](const std::vector<std::string>& texts) {
    std::ostringstream out;
    if (RunFormulaTexts(*chart, texts, {}, out, SetupFormulaStudies()) != 0)
      throw std::runtime_error(out.str());
    benchmark::DoNotOptimize(out.str());
  };
  AgainstFloor(state, [&] { run(doubling); }, [&] { run(flat); });
}
BENCHMARK(BM_DoublingDefinitions)->Unit(benchmark::kMillisecond);

// The tool as a shell runs it, its output thrown away.
void RunTool(const std::vector<std::string>& texts) {
  std::vector<std::string> args = {VX_BUILD_ROOT_DIR "/bin/vxformula",
                                   VX_SOURCE_DIR "/analysis/formulas/tests/data/f5.csv"};
  args.insert(args.end(), texts.begin(), texts.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("vxformula failed");
}

void BM_DoublingDefinitionsInTheTool(benchmark::State& state) {
  const auto doubling = DoublingTexts(), flat = FlatTexts();
  AgainstFloor(state, [&] { RunTool(doubling); }, [&] { RunTool(flat); });
}
BENCHMARK(BM_DoublingDefinitionsInTheTool)->Unit(benchmark::kMillisecond);

struct Folder : bench::TScratchFolder {
  Folder() : TScratchFolder(bench::NewTempFolder("vxformulas")) {}
};

// The "10 MB" of the texts; a short run's are of a few hundred kilobytes.
const size_t kTenMB = bench::Sized<size_t>(10'000'000, 300'000);

// "CL+CL+...+CL" of about Bytes bytes.
std::string Closes(size_t bytes) {
  std::string s = "CL";
  s.reserve(bytes + 3);
  while (s.size() + 3 <= bytes) s += "+CL";
  return s;
}

// As AgainstFloor, and the first run's time apart ("cold_ms"): the first run takes its memory
// from the system, the later ones (the allocator keeps what they free) do not.
template <typename Work, typename FloorFn>
void AgainstFloorColdAndWarm(benchmark::State& state, Work work, FloorFn floor) {
  std::vector<double> ms, floorMs;
  for (auto _ : state) {
    floorMs.push_back(MedianMs(1, floor));
    ms.push_back(MedianMs(1, work));
  }
  if (ms.empty()) return;
  state.counters["cold_ms"] = ms.front();
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["ms"] = median(ms);
  state.counters["floor_ms"] = median(floorMs);
  state.counters["x_floor"] = median(ms) / median(floorMs);
}

// What the allocator frees stays with the process (no run hands memory back only to ask for it
// again), so that runs after the first measure the work and not the system's page faults.
void KeepFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

// Every byte read once: the least any reader of the text does.
size_t ReadEveryByte(const std::string& text) {
  return size_t(std::count(text.begin(), text.end(), '+'));
}

void BM_FormulaFile10MB(benchmark::State& state) {
  struct Quiet : TMessagePrompt {
    void MessageBox(const std::string& text) override { throw std::runtime_error(text); }
    int MessageDialog(const std::string& text, int) override { throw std::runtime_error(text); }
  } quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  Folder folder;
  // Parts of 60,000 bytes and the formula that adds them up: 10 MB in all.
  std::string file, sum;
  const std::string part = Closes(60000);
  for (int k = 1; file.size() < kTenMB; ++k) {
    file += "P" + std::to_string(k) + ": " + part + "\r\n";
    sum += (k > 1 ? "+P" : "P") + std::to_string(k);
  }
  file += "Big: " + sum + "\r\n";
  const std::string path = folder.path + "/Big.FOR";
  std::ofstream(path, std::ios::binary) << file;
  auto chart = bench::DemoChart(2520);
  KeepFreedMemory();
  AgainstFloorColdAndWarm(
      state,
      [&] {
        TVariables table(SetupFormulaStudies());
        table.SetChart(chart.get());
        LoadFormulaFiles(table, folder.path);
        if (!table.Find("Big")) throw std::runtime_error("not loaded");
      },
      [&] { benchmark::DoNotOptimize(ReadEveryByte(FileBytes(path))); });
  state.counters["MB"] = double(file.size()) / 1e6;
  SetMessagePrompt(previous);
}
BENCHMARK(BM_FormulaFile10MB)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(5));

// A formula file holding one definition of 10 MB ("CL+CL+..."): refused past the length limit
// with its message, the rest of the folder loaded; the floor reads every byte once.
void BM_FormulaFileOneDefinition10MB(benchmark::State& state) {
  struct Count : TMessagePrompt {
    void MessageBox(const std::string&) override { ++messages; }
    int MessageDialog(const std::string&, int) override { return ++messages, mrOk; }
    int messages = 0;
  } count;
  TMessagePrompt* previous = SetMessagePrompt(&count);
  Folder folder;
  const std::string path = folder.path + "/Big.FOR";
  std::ofstream(path, std::ios::binary) << "Big: " + Closes(kTenMB) + "\r\n";
  std::ofstream(folder.path + "/Small.FOR", std::ios::binary) << "Small: CL + 1\r\n";
  auto chart = bench::DemoChart(2520);
  AgainstFloorColdAndWarm(
      state,
      [&] {
        TVariables table(SetupFormulaStudies());
        table.SetChart(chart.get());
        LoadFormulaFiles(table, folder.path);
        if (table.Find("Big") || !table.Find("Small")) throw std::runtime_error("not refused");
      },
      [&] { benchmark::DoNotOptimize(ReadEveryByte(FileBytes(path))); });
  state.counters["messages"] = count.messages;
  SetMessagePrompt(previous);
}
BENCHMARK(BM_FormulaFileOneDefinition10MB)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(5));

// One definition of 1 and 10 MB, as a program may hand the table (no file limit applies): the parser
// alone.
void BM_OneDefinition(benchmark::State& state) {
  const std::string text = Closes(size_t(state.range(0)) * (kTenMB / 10));
  auto chart = bench::DemoChart(2520);
  KeepFreedMemory();
  AgainstFloorColdAndWarm(
      state,
      [&] {
        TVariables table(SetupFormulaStudies());
        table.SetChart(chart.get());
        table.SetFormula("Big", text);
      },
      [&] { benchmark::DoNotOptimize(ReadEveryByte(text)); });
}
BENCHMARK(BM_OneDefinition)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(5));

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
