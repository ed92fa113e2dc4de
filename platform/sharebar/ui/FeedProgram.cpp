#include "platform/sharebar/ui/FeedProgram.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <cstdio>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bytes/LittleEndian.h"
#include "platform/sharebar/SharedMemory.h"

namespace vx::sharebar {

int RunFeedProgram(const TFeedOptions& options) {
  TFeedBar bar;
  std::string error;
  if (!ReadFeedBar(options.Bar, bar, error)) {
    std::fprintf(stderr, "vxsharebar: %s\n", error.c_str());
    return 2;
  }
  void* array = MapSharedArray(error);
  if (!array) {
    std::fprintf(stderr, "vxsharebar: %s\n", error.c_str());
    return 1;
  }
  WriteSharedBar(static_cast<unsigned char*>(array) + std::size_t(bar.Index) * kRecordSize,
                 bar.Fields);
  UnmapSharedArray(array);
  if (!options.Notify) return 0;

  int argc = 1;
  char name[] = "vxsharebar";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  std::string socketName = options.Socket;
  if (socketName.empty()) socketName = BarUpdateSocketName(error);
  if (socketName.empty()) {
    std::fprintf(stderr, "vxsharebar: the bar was written; the main program cannot be told: %s\n",
                 error.c_str());
    return 3;
  }
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketName));
  if (!socket.waitForConnected(2000)) {
    // A socket this user may not reach is another user's (or in another user's folder): its
    // program, if one listens, is not this user's to tell.
    if (socket.error() == QLocalSocket::SocketAccessError) {
      struct stat st {};
      const unsigned self = ::getuid();
      if (::stat(socketName.c_str(), &st) != 0) {
        std::fprintf(stderr,
                     "vxsharebar: the bar was written; %s lies in a folder this user (%u) may "
                     "not enter: it is another user's, whose program was not told\n",
                     socketName.c_str(), self);
        return 4;
      }
      if (st.st_uid != self) {
        std::fprintf(stderr,
                     "vxsharebar: the bar was written; %s belongs to user %u, not to this user "
                     "(%u): its program was not told\n",
                     socketName.c_str(), unsigned(st.st_uid), self);
        return 4;
      }
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; this user may not connect to %s (its "
                   "mode is %04o)\n",
                   socketName.c_str(), unsigned(st.st_mode & 07777));
      return 3;
    }
    std::fprintf(stderr, "vxsharebar: the bar was written; no program listens on %s\n",
                 socketName.c_str());
    return 3;
  }
  // Only this user's own main program hears which record was written.
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
      peer.uid != ::getuid()) {
    socket.abort();
    std::fprintf(stderr,
                 "vxsharebar: the bar was written; %s is held by a process of another user, "
                 "which was not told\n",
                 socketName.c_str());
    return 4;
  }
  unsigned char message[8];
  le::Put32(message, options.Kind);
  le::Put32(message + 4, bar.Index);
  socket.write(reinterpret_cast<const char*>(message), sizeof message);
  if (!socket.waitForBytesWritten(2000) && socket.bytesToWrite() > 0) {
    std::fprintf(stderr, "vxsharebar: the bar was written; the main program did not take the notice\n");
    return 3;
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
  return 0;
}

}  // namespace vx::sharebar
