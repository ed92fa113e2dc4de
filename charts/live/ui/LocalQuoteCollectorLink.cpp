/*
 * Talks to the collector over a fresh local connection for each call, opened by Connect(), which
 * also checks who is at the other end. The calls block the calling thread while they wait. Send()
 * returns 0 for every failure, so a caller cannot tell that from an answer of 0.
 */
#include "charts/live/ui/LocalQuoteCollectorLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <cstdlib>

#include "charts/live/ui/BarUpdateListener.h"

namespace vx {

namespace {
// Connecting, writing and reading each have this wait of their own, so one Send() can block for
// about three seconds.
constexpr int kWaitMs = 1000;
constexpr qsizetype kMaxAnswer = 64;

bool Connect(QLocalSocket& socket, const QString& name) {
  socket.connectToServer(name);
  if (!socket.waitForConnected(kWaitMs)) return false;
  // Checked before a byte is sent. A peer whose id cannot be had gives -1, which matches no user
  // id and is hung up on.
  if (PeerUserId(socket.socketDescriptor()) == (long long)::getuid()) return true;
  socket.abort();
  return false;
}
}  // namespace

QString QuoteCollectorSocketName() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  // The folder is used only if it is a directory the user owns; otherwise the name carries the
  // user id, such as "TQCollectorMain-1000".
  if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::getuid())
    return QString::fromLocal8Bit(runtime) + QStringLiteral("/TQCollectorMain");
  return QStringLiteral("TQCollectorMain-") + QString::number(::getuid());
}

TLocalQuoteCollectorLink::TLocalQuoteCollectorLink(QString address, QString socketName)
    : address_(std::move(address)),
      socketName_(socketName.isEmpty() ? QuoteCollectorSocketName() : std::move(socketName)) {}

bool TLocalQuoteCollectorLink::CollectorExists() {
  QLocalSocket socket;
  const bool there = Connect(socket, socketName_);
  if (there) socket.disconnectFromServer();
  return there;
}

long TLocalQuoteCollectorLink::Send(const std::string& message) {
  QLocalSocket socket;
  if (!Connect(socket, socketName_)) return 0;
  socket.write(QByteArray::fromStdString(message) + ' ' + address_.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(kWaitMs)) return 0;
  // The answer, as the collector's reply to a sent message: one line, within the wait, of a
  // number's length. A collector that sends more, or never ends the line, gave no answer.
  QByteArray line;
  const QDeadlineTimer deadline(kWaitMs);
  // Bytes that are already here are read before waiting, since waitForReadyRead() waits for new
  // ones. The reads stop at 65 bytes in all: 64 characters and the line end still fit.
  while (!line.contains('\n') && line.size() <= kMaxAnswer && !deadline.hasExpired() &&
         (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(deadline.remainingTime()))))
    line += socket.read(kMaxAnswer + 1 - line.size());
  socket.abort();
  const qsizetype end = line.indexOf('\n');
  if (end < 0) return 0;
  bool ok = false;
  const long answer = line.left(end).trimmed().toLong(&ok);
  return ok ? answer : 0;
}

}  // namespace vx
