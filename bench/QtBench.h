// What the benchmarks of windows and panes have from their entry point (QtBenchMain.cpp).
#pragma once

#include <functional>

namespace vx::bench {

// Runs `work` once the benchmarks have run, while the application still stands (the last given
// first): a window that a benchmark keeps for all its runs is let go there, since no widget may
// outlive the application.
void AtBenchmarksEnd(std::function<void()> work);

}  // namespace vx::bench
