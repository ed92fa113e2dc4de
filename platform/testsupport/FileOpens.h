// Tests: how often a file is opened while some code runs, seen by the kernel (inotify), so
// every way of opening it counts. -1 when the file cannot be watched.
#pragma once

#include <functional>
#include <string>

namespace vx {

int OpensDuring(const std::string& file, const std::function<void()>& run);

}  // namespace vx
