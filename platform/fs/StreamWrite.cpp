#include "platform/fs/StreamWrite.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/FileKind.h"

namespace vx {
namespace {

// A reader that goes away would end the program with SIGPIPE: the signal is held back in this
// thread while it writes, so that the write fails with EPIPE instead, and one the writes raised
// is taken before the thread's mask is put back.
class TPipeSignalHeld {
 public:
  TPipeSignalHeld() {
    ::sigemptyset(&Pipe);
    ::sigaddset(&Pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &Pipe, &Old);
    sigset_t pending;
    ::sigpending(&pending);
    WasPending = ::sigismember(&pending, SIGPIPE) == 1;
  }
  ~TPipeSignalHeld() {
    if (Raised && !WasPending) {
      const timespec none{};
      while (::sigtimedwait(&Pipe, nullptr, &none) < 0 && errno == EINTR) {}
    }
    ::pthread_sigmask(SIG_SETMASK, &Old, nullptr);
  }
  TPipeSignalHeld(const TPipeSignalHeld&) = delete;
  TPipeSignalHeld& operator=(const TPipeSignalHeld&) = delete;
  void NoteRaised() { Raised = true; }

 private:
  sigset_t Pipe, Old;
  bool WasPending = false;
  bool Raised = false;
};

std::system_error Failure(std::error_code Why, const std::string& Target) {
  return std::system_error(Why, "Cannot write \"" + Target + "\"");
}

std::system_error Failure(int Error, const std::string& Target) {
  return Failure(std::error_code(Error, std::generic_category()), Target);
}

}  // namespace

bool IsStreamTarget(const std::string& Target) {
  struct stat st;
  return ::stat(Target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void WriteIntoStream(const std::string& Target, std::string_view Data,
                     std::chrono::milliseconds Stall) {
  // Only a pipe or a character device takes a stream. A block device is a disk: a save would
  // write over what it holds, so it is not even opened.
  auto refuseOther = [&Target](const struct stat& St) {
    if (!S_ISFIFO(St.st_mode) && !S_ISCHR(St.st_mode))
      throw Failure(MakeErrorCode(NoPlainFile(St.st_mode).value_or(TFileKindFault::Device)),
                    Target);
  };
  struct stat st;
  if (::stat(Target.c_str(), &st) != 0) throw Failure(errno, Target);
  refuseOther(st);
  // Opened without waiting: a plain open of a pipe would wait for a reader to come.
  FileDescriptor fd(::open(Target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENXIO && S_ISFIFO(st.st_mode))
      throw Failure(MakeErrorCode(TFileKindFault::NoReader), Target);
    throw Failure(errno, Target);
  }
  // What was opened, should another file have taken the name meanwhile.
  if (::fstat(fd.Get(), &st) != 0) throw Failure(errno, Target);
  refuseOther(st);
  TPipeSignalHeld held;
  const int wait = int(std::min<std::chrono::milliseconds::rep>(Stall.count(), 1 << 30));
  while (!Data.empty()) {
    const ssize_t n = ::write(fd.Get(), Data.data(), Data.size());
    if (n > 0) {
      Data.remove_prefix(size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) {
      held.NoteRaised();
      throw Failure(MakeErrorCode(TFileKindFault::ReaderGone), Target);
    }
    if (n == 0 || errno != EAGAIN) throw Failure(n == 0 ? EIO : errno, Target);
    // Full: the reader is given Stall to take some of it.
    pollfd p{fd.Get(), POLLOUT, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno != EINTR) throw Failure(errno, Target);
    if (ready == 0) throw Failure(MakeErrorCode(TFileKindFault::ReaderStalled), Target);
  }
  if (fd.Close() != 0) throw Failure(errno, Target);
}

}  // namespace vx
