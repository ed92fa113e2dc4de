#include "charts/live/ui/BarUpdateListener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/bytes/LittleEndian.h"
#include "platform/sharebar/NoticeAnswer.h"
#include "platform/sharebar/SharedBarLayout.h"

namespace vx {

namespace {

// What a socket takes in ahead of its notices being read: a feed program that sends faster than
// notices are read waits on its socket rather than filling the program's memory.
constexpr qint64 kSocketBuffer = 64 * 8;
// Answers a feed program leaves unread: past them it is answered no more (it does not wait for
// its answers, and they would only fill the program's memory).
constexpr qint64 kUnreadAnswers = 64;
// Marks a socket whose feed program was told that its notice waits for room.
constexpr char kToldWaits[] = "vxToldWaits";

// Hands each connection on as it is accepted, before anything of it is read: its peer's user is
// known then, whether the feed program is still connected or has sent its notice and hung up.
class TNoticeServer : public QLocalServer {
 public:
  TNoticeServer(QObject* parent, std::function<void(qintptr)> take)
      : QLocalServer(parent), take_(std::move(take)) {}

 protected:
  void incomingConnection(quintptr socketDescriptor) override { take_(qintptr(socketDescriptor)); }

 private:
  std::function<void(qintptr)> take_;
};

void Answer(QLocalSocket* socket, char answer) {
  if (socket->state() != QLocalSocket::ConnectedState || socket->bytesToWrite() >= kUnreadAnswers)
    return;
  socket->write(&answer, 1);
  socket->flush();
}

}  // namespace

long long PeerUserId(qintptr socketDescriptor) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return cred.uid;
}

TBarUpdateListener::TBarUpdateListener(TRead read, THand hand, const QString& name,
                                       std::size_t capacity, QObject* parent,
                                       std::size_t waitingSenders)
    : QObject(parent),
      server_(new TNoticeServer(this, [this](qintptr fd) { Take(fd); })),
      read_(std::move(read)),
      hand_(std::move(hand)),
      queue_(capacity),
      waitingSenders_(waitingSenders) {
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
}

TBarUpdateListener::~TBarUpdateListener() { server_->close(); }

bool TBarUpdateListener::Listening() const { return server_->isListening(); }

QString TBarUpdateListener::Name() const { return server_->fullServerName(); }

std::size_t TBarUpdateListener::WaitingSenders() const {
  return std::size_t(std::count_if(waiting_.begin(), waiting_.end(),
                                   [](const QPointer<QLocalSocket>& s) { return !s.isNull(); }));
}

void TBarUpdateListener::Take(qintptr socketDescriptor) {
  if (PeerUserId(socketDescriptor) != (long long)::getuid()) {
    ::close(int(socketDescriptor));
    return;
  }
  auto* socket = new QLocalSocket(server_);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    ::close(int(socketDescriptor));
    delete socket;
    return;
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

void TBarUpdateListener::Pull(QLocalSocket* socket) {
  bool taken = false;
  while (socket->bytesAvailable() >= 8) {
    if (queue_.Full()) {
      const bool listed = std::any_of(waiting_.begin(), waiting_.end(),
                                      [&](const QPointer<QLocalSocket>& s) { return s == socket; });
      if (!listed && WaitingSenders() >= waitingSenders_) {
        Refuse(socket);
        break;
      }
      if (!listed) waiting_.emplace_back(socket);
      if (!socket->property(kToldWaits).toBool()) {
        socket->setProperty(kToldWaits, true);
        Answer(socket, sharebar::kNoticeWaits);
      }
      break;
    }
    unsigned char m[8];
    if (socket->read(reinterpret_cast<char*>(m), 8) != 8) break;
    if (std::optional<TFeedRead> read = read_ ? read_(le::U32(m), le::U32(m + 4)) : std::nullopt)
      queue_.Push(std::move(*read));
    socket->setProperty(kToldWaits, false);
    Answer(socket, sharebar::kNoticeTaken);
    taken = true;
  }
  if (socket->bytesAvailable() < 8 && socket->state() == QLocalSocket::UnconnectedState)
    socket->deleteLater();
  if (taken) ScheduleHandling();
}

void TBarUpdateListener::Refuse(QLocalSocket* socket) {
  // Read before the program hangs up: a socket closed on notices unread would reset the feed
  // program's connection, the answer lost with it.
  while (socket->bytesAvailable() >= 8) socket->skip(8);
  Answer(socket, sharebar::kNoticeRefused);
  socket->disconnectFromServer();
}

void TBarUpdateListener::PullWaiting() {
  std::vector<QPointer<QLocalSocket>> sockets;
  sockets.swap(waiting_);
  for (const QPointer<QLocalSocket>& s : sockets)
    if (s) Pull(s);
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
