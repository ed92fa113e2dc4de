#include "platform/sharebar/ui/FeedProgram.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <cstdio>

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
  const std::string socketName = options.Socket.empty() ? BarUpdateSocketName() : options.Socket;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketName));
  if (!socket.waitForConnected(2000)) {
    std::fprintf(stderr, "vxsharebar: no program listens on %s\n", socketName.c_str());
    return 3;
  }
  unsigned char message[8];
  le::Put32(message, options.Kind);
  le::Put32(message + 4, bar.Index);
  socket.write(reinterpret_cast<const char*>(message), sizeof message);
  socket.waitForBytesWritten(2000);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
  return 0;
}

}  // namespace vx::sharebar
