// The entry point of the benchmarks that need a QApplication: offscreen unless a platform is set.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/QtBench.h"

namespace vx::bench {

namespace {

std::vector<std::function<void()>>& EndWork() {
  static std::vector<std::function<void()>> work;
  return work;
}

}  // namespace

void AtBenchmarksEnd(std::function<void()> work) { EndWork().push_back(std::move(work)); }

}  // namespace vx::bench

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A runtime folder of the program's own, removed at its end: a main window keeps the user's
  // undo copies there and listens on the user's local sockets (one copy a user, the bar feed),
  // which a benchmark must neither take from a running program nor leave behind.
  const char* tmp = std::getenv("TMPDIR");
  std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/vxbench-run-XXXXXX";
  const bool own = ::mkdtemp(runtime.data()) != nullptr;  // made 0700, as the folder must be
  if (own) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int result = 0;
  {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
      result = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    }
    auto& work = vx::bench::EndWork();
    while (!work.empty()) {
      const std::function<void()> last = std::move(work.back());
      work.pop_back();
      last();
    }
  }
  if (own) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return result;
}
