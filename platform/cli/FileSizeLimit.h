// A file-size limit (a quota, "ulimit -f") ends a program by SIGXFSZ at its first write past it:
// the program goes with all its unsaved work, and the temporary file of the save it was making
// stays behind. Ignored, the write fails with "File too large" as on a full disk, and the save
// is refused with that reason and cleans up after itself. Every program's main() calls this
// before anything it does.
#pragma once

#include <csignal>

namespace vx {

inline void LetWritesPastTheFileSizeLimitFail() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vx
