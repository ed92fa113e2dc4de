// Backup of a root of 2,000 files (50 MB) into a self-restoring file, its restore, and 1,000
// workspaces written by the batch builder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "charts/backup/BackupArchive.h"
#include "platform/fs/AtomicBatch.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "utilities/restore/RestoreArchive.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Beside the benchmark program, not in /tmp (which may live in memory): the files go to disk.
fs::path Work() { return bench::DiskFolder(); }

// The root's files and bytes; a short run's root is a small one of the same kinds.
const int kFiles = bench::Sized(2000, 60);
const size_t kBytes = bench::Sized<size_t>(50'000'000, 1'000'000);
const size_t kTableBytes = kBytes * 3 / 50;  // each of the eight tables
const int kWorkspaces = bench::Sized(1000, 20);

// Table-like text: rows of numbers, as the root's tables, workspaces and exports hold.
std::string Rows(std::mt19937& Rng, size_t Bytes) {
  std::string text;
  text.reserve(Bytes + 128);
  std::uniform_int_distribution<int> price(100000, 999999), day(36000, 45000);
  while (text.size() < Bytes)
    text += "<ROW No=\"" + std::to_string(text.size()) + "\" Date=\"" + std::to_string(day(Rng)) +
            "\" Price=\"" + std::to_string(price(Rng) / 100.0) + "\" Type=\"H\"/>\n";
  return text;
}

// 2,000 files of 50 MB: eight large tables, settings, and the rest spread over groups, sets,
// templates and exports.
const std::string& MakeRoot() {
  static std::string root = [] {
    const fs::path r = Work() / "root";
    std::mt19937 rng(7);
    auto write = [&](const fs::path& Path, size_t Bytes) {
      fs::create_directories(Path.parent_path());
      std::ofstream(Path, std::ios::binary) << Rows(rng, Bytes);
    };
    int files = 0;
    for (int i = 0; i < 8; ++i, ++files)
      write(r / "db" / ("Table" + std::to_string(i) + ".cds"), kTableBytes);
    write(r / "VX.INI", 20'000);
    write(r / "VxDesk.Ini", 20'000);
    files += 2;
    const size_t rest = (kBytes - 8 * kTableBytes - 40'000) / size_t(kFiles - files);
    for (int i = 0; files < kFiles; ++i, ++files) {
      const char* folder[] = {
          "Groups/Metals", "Groups/Indexes/Daily", "sets", "templates", "Export", "Groups"};
      const char* ext[] = {".vxw", ".vxw", ".csv", ".tpl", ".csv", ".vxw"};
      write(r / folder[i % 6] / ("f" + std::to_string(i) + ext[i % 6]), rest);
    }
    fs::create_directories(r / "bin");
    fs::copy_file(VX_RESTORER, r / "bin" / "VXBackupSEA", fs::copy_options::overwrite_existing);
    return r.string() + "/";
  }();
  return root;
}

struct Quiet : TBackupProgress {
  void SetStatus(const std::string&) override {}
  void SetProgress(double) override {}
};

void Backup(const std::string& Root) {
  TBackupArchiver archiver(Root, Root + "bin/VXBackupSEA");
  const TBackupPatterns p = BackupPatterns(Root);
  Quiet quiet;
  if (!archiver.MakeBackupArchive((Work() / "week1.dat").string(), p.Plain, p.Recursive, quiet))
    std::abort();
}

void BM_Backup(benchmark::State& State) {
  const std::string& root = MakeRoot();
  for (auto _ : State) Backup(root);
  State.counters["MB"] = double(fs::file_size(Work() / "week1.exe")) / 1e6;
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));

void BM_Restore(benchmark::State& State) {
  const std::string& root = MakeRoot();
  if (!fs::exists(Work() / "week1.exe")) Backup(root);
  int files = 0;
  for (auto _ : State) {
    State.PauseTiming();
    fs::remove_all(Work() / "dest");
    fs::create_directories(Work() / "dest");
    State.ResumeTiming();
    vx::TRestoreArchive archive((Work() / "week1.exe").string());
    files = archive.ExtractAll((Work() / "dest").string(), [](const std::string&) {}).Files;
  }
  State.counters["files"] = files;
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));

// As the builders write them: one batch, one flush to disk for all files.
void BM_BuildWorkspaces(benchmark::State& State) {
  const fs::path dest = Work() / "workspaces";
  fs::create_directories(dest);
  for (auto _ : State) {
    vx::AtomicBatch batch;
    for (int i = 0; i < kWorkspaces; ++i)
      if (!BuildChartWorkspace(dest.string(), "Chart " + std::to_string(i) + ": Daily", i + 1, "",
                               &batch))
        std::abort();
    if (!batch.Commit().empty()) std::abort();
  }
}
BENCHMARK(BM_BuildWorkspaces)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));

}  // namespace

}  // namespace vx
