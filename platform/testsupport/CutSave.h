// Tests: a save cut off by a kill midway, as kill -9 or a power cut ends it. The atomic-save
// hook (platform/fs/AtomicFile.h) marks the moment: for a file written in place, once its copy
// is kept aside and the file emptied; for a file renamed into place, once its new file is whole.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/fs/AtomicFile.h"

namespace vx {

// Runs Save in a child process that stops at the hook's moment: killed there, and gone when the
// call returns; or, with Stays, left standing there (the caller kills it). The child's id.
inline pid_t SaveCutInChild(const std::function<void()>& Save, bool Stays = false) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    SetAtomicSaveHook([&](const std::string&) {
      (void)!::write(ready[1], "x", 1);
      if (!Stays) ::raise(SIGKILL);
      for (;;) ::pause();
    });
    try {
      Save();
    } catch (...) {}
    ::_exit(0);  // the hook never came: the read below sees the pipe's end
  }
  ::close(ready[1]);
  char c;
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  if (!Stays) ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace vx
