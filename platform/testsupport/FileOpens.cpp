#include "platform/testsupport/FileOpens.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace vx {

int OpensDuring(const std::string& file, const std::function<void()>& run) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  // Opens and closes alternate, so no two queued events are alike and none are merged.
  if (::inotify_add_watch(fd, file.c_str(), IN_OPEN | IN_CLOSE) < 0) {
    ::close(fd);
    return -1;
  }
  run();
  int opens = 0;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    for (const char* p = buf; p < buf + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      opens += (e->mask & IN_OPEN) != 0;
      p += sizeof(inotify_event) + e->len;
    }
  ::close(fd);
  return opens;
}

}  // namespace vx
