// A file-size limit ("ulimit -f") on the test's own process while the scope stands: writes past
// it fail with "File too large", as the programs take them, instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vx {

class TFileSizeLimitScope {
 public:
  explicit TFileSizeLimitScope(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{Bytes, Old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimitScope() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }
  TFileSizeLimitScope(const TFileSizeLimitScope&) = delete;
  TFileSizeLimitScope& operator=(const TFileSizeLimitScope&) = delete;

 private:
  rlimit Old{};
  void (*OldHandler)(int) = SIG_DFL;
};

}  // namespace vx
