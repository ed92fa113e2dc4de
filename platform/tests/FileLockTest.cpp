#include "platform/fs/FileLock.h"
#include "platform/fs/PathCase.h"

#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace vx {

using namespace vx;

namespace {

TEST(FileLock, ReentrantInOneThreadExclusiveAcrossThreads) {
  TempDir dir;
  std::string path = dir.File(".lock");
  std::atomic<int> inside{0};
  int maxInside = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        FileLock outer(path);
        FileLock inner(path);  // a nested operation takes it again without blocking
        int now = ++inside;
        maxInside = std::max(maxInside, now);
        --inside;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(maxInside, 1);
}

TEST(PathCase, ResolvesExistingEntriesWithoutRegardToCase) {
  TempDir dir;
  dir.MakeDir("bin/Sounds");
  dir.MakeDir("db");
  dir.Write("db/Charts.cds", "");
  dir.Write("VX.INI", "");
  struct Case {
    const char *In, *Out;
  } cases[] = {{"vx.ini", "VX.INI"},
               {"BIN/SOUNDS/", "bin/Sounds/"},
               {"db/charts.cds", "db/Charts.cds"},
               {"db/new.cds", "db/new.cds"},
               {"NEW/x", "NEW/x"}};
  for (const auto& c : cases)
    EXPECT_EQ(ResolvePathCase(dir.Str(), c.In), dir.Str() + c.Out) << c.In;
}

}  // namespace

}  // namespace vx
