/*
 * Lets one copy of the program per user run, with a lock file to decide who is first and a local
 * socket to reach that copy. The constructor only derives the two paths; TryFirst must come next,
 * and SignalFirst is for a copy whose TryFirst returned false.
 */
#include "charts/shell/ui/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace vx {

// User 1000 gets "vx4vexor-1000", which keeps users apart even in a shared temporary folder.
QString SingleInstanceName() {
  return QStringLiteral("vx4vexor-") + QString::number(static_cast<qulonglong>(::getuid()));
}

TSingleInstance::TSingleInstance(const QString& folder) {
  QString dir = folder.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                    : folder;
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  lockPath_ = dir + QLatin1Char('/') + SingleInstanceName() + QStringLiteral(".lock");
  serverName_ = dir + QLatin1Char('/') + SingleInstanceName();
}

TSingleInstance::~TSingleInstance() {
  // Closed while the lock is still held, so a successor cannot already be listening under this
  // name.
  if (server_) server_->close();
}

bool TSingleInstance::TryFirst() {
  lock_ = std::make_unique<QLockFile>(lockPath_);
  // Stale only when its process is gone (a first copy that runs for long keeps its lock).
  lock_->setStaleLockTime(0);
  // Only the lock's holder gets past here, so the socket removed below cannot belong to a running
  // copy.
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  // A socket file left by a copy that died is removed before listening.
  QLocalServer::removeServer(serverName_);
  server_ = new QLocalServer(this);
  // Must be set before listen to take effect.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections.
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->readAll().isEmpty()) return;
        if (OnSignal) OnSignal();
      });
    }
  });
  server_->listen(serverName_);
  return true;
}

bool TSingleInstance::SignalFirst(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  do {
    // A new socket for each try, and at least one try even with a timeout of 0.
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
      socket.write("1", 1);
      const bool sent = socket.waitForBytesWritten(
          static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
      socket.disconnectFromServer();
      return sent;
    }
    // The first copy may not listen yet.
    QThread::msleep(20);
  } while (!deadline.hasExpired());
  return false;
}

}  // namespace vx
