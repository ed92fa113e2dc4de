#include "charts/live/ui/BarUpdateListener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <utility>
#include <vector>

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
      // Whole notices only; a part waits for the rest. All are taken off the socket before the
      // first is handled: handling one may show a message, whose event loop can see the feed
      // program hang up and the socket go.
      std::vector<std::pair<uint32_t, uint32_t>> notices;
      while (socket->bytesAvailable() >= 8) {
        unsigned char m[8];
        if (socket->read(reinterpret_cast<char*>(m), 8) != 8) break;
        notices.emplace_back(le::U32(m), le::U32(m + 4));
      }
      const QPointer<TBarUpdateListener> self(this);
      for (const auto& [kind, index] : notices)
        if (self && notice_) notice_(kind, index);
    });
  }
}

}  // namespace vx
