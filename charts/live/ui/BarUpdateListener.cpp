#include "charts/live/ui/BarUpdateListener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <utility>

#include "platform/sharebar/SharedBarLayout.h"
#include "platform/bytes/LittleEndian.h"

namespace vx {

long long PeerUserId(qintptr socketDescriptor) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return cred.uid;
}

TBarUpdateListener::TBarUpdateListener(TNotice notice, const QString& name, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), notice_(std::move(notice)) {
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
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (PeerUserId(socket->socketDescriptor()) != (long long)::getuid()) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Whole notices only; a part waits for the rest. They are handled later, from the event
      // loop: handling one may show a message, whose own loop can see the feed program hang up
      // and delete the socket while it is still emitting this signal.
      bool taken = false;
      while (socket->bytesAvailable() >= 8) {
        unsigned char m[8];
        if (socket->read(reinterpret_cast<char*>(m), 8) != 8) break;
        notices_.emplace_back(le::U32(m), le::U32(m + 4));
        taken = true;
      }
      if (taken)
        QMetaObject::invokeMethod(
            this, [this] { HandleNotices(); }, Qt::QueuedConnection);
    });
  }
}

void TBarUpdateListener::HandleNotices() {
  // A notice that comes while another is handled (in a message box's loop) waits its turn: the
  // charts are in the middle of the one before.
  if (handling_) return;
  handling_ = true;
  const QPointer<TBarUpdateListener> self(this);
  try {
    while (!notices_.empty()) {
      const auto [kind, index] = notices_.front();
      notices_.pop_front();
      if (notice_) notice_(kind, index);
      if (!self) return;  // the main window went meanwhile
    }
  } catch (...) {
    // The notices after it are handled at the next one's coming.
    if (self) handling_ = false;
    throw;
  }
  handling_ = false;
}

}  // namespace vx
