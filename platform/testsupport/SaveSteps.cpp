/*
 * Runs a save in a forked child that reports each step as one letter through a pipe and can kill
 * itself at a chosen step. The hooks are set only in the child, so the parent's own stay as they
 * were. The parent collects the letters until the pipe closes, then asks how the child ended.
 */
#include "platform/testsupport/SaveSteps.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/KeptAside.h"

namespace vx {
namespace {

std::function<void(int)>& BeforeFlush() {
  static std::function<void(int)> hook;
  return hook;
}

}  // namespace
}  // namespace vx

// The process's flushes, each told to the hook first.
extern "C" int fsync(int Fd) {
  using Real = int (*)(int);
  // This definition stands in for the C library's fsync; RTLD_NEXT finds the next one in search
  // order, so the real flush still happens.
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
  if (vx::BeforeFlush()) vx::BeforeFlush()(Fd);
  return real(Fd);
}

namespace vx {

void SetBeforeFlush(std::function<void(int Fd)> Hook) { BeforeFlush() = std::move(Hook); }

TSaveRun RunSaveKilledAtStep(const std::function<void()>& Save, int Kill) {
  int steps[2];
  if (::pipe2(steps, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(steps[0]);
    int count = 0;
    const auto step = [&](char Kind) {
      (void)!::write(steps[1], &Kind, 1);
      // The letter is sent before the kill and the step's own work comes after it: with Kill 2, a
      // save going "f", "r" reports "fr" but never does that read.
      if (++count == Kill) ::raise(SIGKILL);
    };
    SetBeforeFlush([&](int) { step('f'); });
    SetKeptAsideCalls({[&](int Fd, void* Buf, size_t Size) {
                         step('r');
                         return ::read(Fd, Buf, Size);
                       },
                       [&](int Fd, const void* Buf, size_t Size) {
                         step('w');
                         return ::write(Fd, Buf, Size);
                       }});
    SetAtomicSaveHook([&](const std::string&) { step('e'); });
    try {
      Save();
    } catch (...) {}
    ::_exit(0);
  }
  ::close(steps[1]);
  TSaveRun run;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(steps[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Steps.append(buf, size_t(n));
  }
  ::close(steps[0]);
  // Waited for only after the pipe is drained, as a child blocked on a full pipe would never end.
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.Killed = WIFSIGNALED(status);
  return run;
}

}  // namespace vx
