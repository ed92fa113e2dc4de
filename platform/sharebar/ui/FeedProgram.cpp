/*
 * Writes one bar into its record of the shared array and then, unless told not to, sends the main
 * program an eight-byte notice over a local socket and waits for a one-byte answer. The bar is
 * parsed before the array is mapped and stored before the notice goes out, so the receiver can
 * find the record filled. From the write on, a failure concerns the notice alone and the bar stays
 * in the array. Blocking Qt waits drive the socket, as no event loop runs here.
 */
#include "platform/sharebar/ui/FeedProgram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <cstdio>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bytes/LittleEndian.h"
#include "platform/sharebar/NoticeAnswer.h"
#include "platform/sharebar/SharedMemory.h"

namespace vx::sharebar {

namespace {

constexpr int kConnectWaitMs = 2000;
// How long the feed program waits for its notice to be taken: bars wait in the main program
// while a message box stands, and this one behind them.
constexpr int kAnswerWaitMs = 30000;

// StillWaits and NoAnswer both mean that time ran out; they differ in whether a kNoticeWaits byte
// came first.
enum class TNoticeOutcome { Taken, Refused, StillWaits, NoAnswer, HungUp };

// Reads the main program's answers to the notice sent until it is taken or refused.
TNoticeOutcome AwaitAnswer(QLocalSocket& socket) {
  // One deadline covers the whole exchange: a waits byte that comes after 10 s leaves 20 s, not a
  // fresh 30.
  QDeadlineTimer deadline(kAnswerWaitMs);
  bool waits = false;
  for (;;) {
    char answer = 0;
    // Reading comes before the state check so that an answer already buffered still counts when
    // the peer closes right after sending it.
    if (socket.read(&answer, 1) == 1) {
      if (answer == kNoticeTaken) return TNoticeOutcome::Taken;
      if (answer == kNoticeRefused) return TNoticeOutcome::Refused;
      if (answer == kNoticeWaits) waits = true;
      continue;
    }
    if (socket.state() != QLocalSocket::ConnectedState) return TNoticeOutcome::HungUp;
    if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
      // A failed wait can mean that time ran out, that the peer closed, or that a last byte came
      // with the close, so buffered data is looked at first and the connection state second.
      if (socket.bytesAvailable() > 0) continue;
      if (socket.state() != QLocalSocket::ConnectedState) return TNoticeOutcome::HungUp;
      return waits ? TNoticeOutcome::StillWaits : TNoticeOutcome::NoAnswer;
    }
  }
}

}  // namespace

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
  // The cast makes the byte offset a std::size_t product; record 3 starts 3 * kRecordSize bytes
  // in.
  WriteSharedBar(static_cast<unsigned char*>(array) + std::size_t(bar.Index) * kRecordSize,
                 bar.Fields);
  UnmapSharedArray(array);
  if (!options.Notify) return 0;

  int argc = 1;
  char name[] = "vxsharebar";
  char* argv[] = {name, nullptr};
  // Qt keeps references to argc and argv, so both must outlive app.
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
  if (!socket.waitForConnected(kConnectWaitMs)) {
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
      // The owner picks the exit status: a foreign uid gives 4, this user's own socket with a mode
      // that shuts it out gives 3.
      if (st.st_uid != self) {
        std::fprintf(stderr,
                     "vxsharebar: the bar was written; %s belongs to user %u, not to this user "
                     "(%u): its program was not told\n",
                     socketName.c_str(), unsigned(st.st_uid), self);
        return 4;
      }
      // The mask drops the file type bits: a socket with st_mode 0140600 prints as 0600.
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; this user may not connect to %s (its "
                   "mode is %04o)\n",
                   socketName.c_str(), unsigned(st.st_mode & 07777));
      return 3;
    }
    // A program listens but has taken no connection for that long (its backlog is full, the
    // connection still being tried): it is busy.
    if (socket.state() == QLocalSocket::ConnectingState ||
        socket.error() == QLocalSocket::SocketTimeoutError) {
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; the main program listening on %s took no "
                   "connection in %d s: the bar did not reach it\n",
                   socketName.c_str(), kConnectWaitMs / 1000);
      return 5;
    }
    std::fprintf(stderr, "vxsharebar: the bar was written; no program listens on %s\n",
                 socketName.c_str());
    return 3;
  }
  // Only this user's own main program hears which record was written.
  ucred peer{};
  socklen_t length = sizeof peer;
  // peer.uid is compared once the lookup has succeeded; a failed lookup counts as another user, so
  // in doubt the peer is told nothing.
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
  // Kind fills bytes 0 to 3 and the record index bytes 4 to 7: kind 2 for record 5 puts 2 in the
  // first half and 5 in the second.
  le::Put32(message, options.Kind);
  le::Put32(message + 4, bar.Index);
  // write may just queue the bytes; the waits inside AwaitAnswer push them out.
  socket.write(reinterpret_cast<const char*>(message), sizeof message);
  // The bar reached the main program once it says it took the notice.
  const TNoticeOutcome outcome = AwaitAnswer(socket);
  switch (outcome) {
    case TNoticeOutcome::Taken:
      break;
    case TNoticeOutcome::Refused:
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; the main program has no room for more bars "
                   "now (they wait while a message box stands) and refused it: the bar did not "
                   "reach it\n");
      return 5;
    case TNoticeOutcome::StillWaits:
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; the main program has had no room for it "
                   "for %d s (bars wait while a message box stands): the bar has not reached it, "
                   "and goes on once there is room unless record %u is written again first\n",
                   kAnswerWaitMs / 1000, unsigned(bar.Index));
      return 5;
    case TNoticeOutcome::NoAnswer:
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; the main program listening on %s did not "
                   "answer in %d s: the bar has not reached it\n",
                   socketName.c_str(), kAnswerWaitMs / 1000);
      return 5;
    case TNoticeOutcome::HungUp:
      std::fprintf(stderr,
                   "vxsharebar: the bar was written; the main program listening on %s hung up "
                   "without taking it: the bar did not reach it\n",
                   socketName.c_str());
      return 5;
  }
  socket.disconnectFromServer();
  // The close may already be complete, which leaves nothing to wait for. The result of the wait is
  // ignored because the bar was taken.
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectWaitMs);
  return 0;
}

}  // namespace vx::sharebar
