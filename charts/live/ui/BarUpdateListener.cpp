#include "charts/live/ui/BarUpdateListener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <utility>

#include "platform/sharebar/SharedBarLayout.h"
#include "platform/bytes/LittleEndian.h"

namespace vx {

namespace {

// What a socket takes in ahead of its notices being read: a feed program that sends faster than
// notices are read waits on its socket rather than filling the program's memory.
constexpr qint64 kSocketBuffer = 64 * 8;

}  // namespace

long long PeerUserId(qintptr socketDescriptor) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return cred.uid;
}

TBarUpdateListener::TBarUpdateListener(TRead read, THand hand, const QString& name,
                                       std::size_t capacity, QObject* parent)
    : QObject(parent),
      server_(new QLocalServer(this)),
      read_(std::move(read)),
      hand_(std::move(hand)),
      queue_(capacity) {
  QString socket = name;
  if (socket.isEmpty()) {
    std::string why;
    socket = QString::fromStdString(sharebar::BarUpdateSocketName(why));
    if (socket.isEmpty()) {
      error_ = QString::fromStdString(why);
      return;
    }
  }
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by an earlier run of this user goes first.
  QLocalServer::removeServer(socket);
  if (!server_->listen(socket))
    error_ = QStringLiteral("Cannot listen on \"%1\": %2.").arg(socket, server_->errorString());
  connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

TBarUpdateListener::~TBarUpdateListener() { server_->close(); }

bool TBarUpdateListener::Listening() const { return server_->isListening(); }

QString TBarUpdateListener::Name() const { return server_->fullServerName(); }

void TBarUpdateListener::Accept() {
  while (!queue_.Full()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!socket) return;
    if (PeerUserId(socket->socketDescriptor()) != (long long)::getuid()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setReadBufferSize(kSocketBuffer);
    // A socket whose feed program hung up goes once its notices are read.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Pull(socket); });
    // Read at once, whatever stands on the screen: the feed program may write the record again.
    // Handing the read on waits for the event loop: it may show a message, whose own loop can
    // see the feed program hang up and delete the socket while it is still emitting this signal.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Pull(socket); });
    Pull(socket);
  }
}

void TBarUpdateListener::Pull(QLocalSocket* socket) {
  bool taken = false;
  while (!queue_.Full() && socket->bytesAvailable() >= 8) {
    unsigned char m[8];
    if (socket->read(reinterpret_cast<char*>(m), 8) != 8) break;
    if (std::optional<TFeedRead> read = read_ ? read_(le::U32(m), le::U32(m + 4)) : std::nullopt)
      queue_.Push(std::move(*read));
    taken = true;
  }
  const bool whole = socket->bytesAvailable() >= 8;
  const bool listed = std::any_of(waiting_.begin(), waiting_.end(),
                                  [&](const QPointer<QLocalSocket>& s) { return s == socket; });
  if (whole && !listed) waiting_.emplace_back(socket);
  if (!whole && socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
  if (taken) ScheduleHandling();
}

void TBarUpdateListener::PullWaiting() {
  std::vector<QPointer<QLocalSocket>> sockets;
  sockets.swap(waiting_);
  for (const QPointer<QLocalSocket>& s : sockets)
    if (s) Pull(s);
  Accept();
}

void TBarUpdateListener::ScheduleHandling() {
  if (scheduled_ || queue_.Empty()) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        HandleNotices();
      },
      Qt::QueuedConnection);
}

void TBarUpdateListener::HandleNotices() {
  // A read that comes while another is handed on (in a message box's loop) waits its turn: the
  // charts are in the middle of the one before.
  if (handling_) return;
  handling_ = true;
  const QPointer<TBarUpdateListener> self(this);
  try {
    for (int n = 0; n < kHandedPerTurn && !queue_.Empty(); ++n) {
      const TFeedRead read = queue_.Pop();
      if (hand_) hand_(read);
      if (!self) return;  // the main window went meanwhile
    }
  } catch (...) {
    // The reads after it are handed on at the next turn.
    if (self) {
      handling_ = false;
      ScheduleHandling();
    }
    throw;
  }
  handling_ = false;
  PullWaiting();
  ScheduleHandling();
}

}  // namespace vx
