// The main window's end of the shared-memory bar feed's notices: a local socket of the user's
// ("VX_BAR_UPDATE-<uid>") on which a feed program sends the kind and the index of the record it
// wrote, 8 bytes little-endian, and is answered a byte a notice (platform/sharebar/NoticeAnswer.h).
// Only programs of the same user are heard.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "charts/live/FeedQueue.h"

class QLocalServer;
class QLocalSocket;

namespace vx {

class TBarUpdateListener : public QObject {
 public:
  // Reads the record a notice names as the notice comes (none: nothing to hand on). It shows
  // nothing: it runs whatever stands on the screen, a message box's own loop included.
  using TRead = std::function<std::optional<TFeedRead>(uint32_t kind, uint32_t index)>;
  // Hands a read on; it may show a message box, whose own loop goes on reading notices.
  using THand = std::function<void(const TFeedRead&)>;
  // Reads handed on in one turn of the event loop at most: a flood that waited behind a box is
  // handed on while the window goes on answering the user.
  static constexpr int kHandedPerTurn = 64;
  // Feed programs whose notices wait for room at most: the connections the program holds open
  // for them are bounded too.
  static constexpr std::size_t kWaitingSenders = 64;

  // Listens on Name (the user's bar-update socket when empty); Listening() tells whether it could
  // and Error() why not. Hand is called from the event loop, never from inside a socket's signal,
  // and one read at a time, in the order the notices came: a read that comes while Hand runs (a
  // message box's own loop) waits for it to return. Every connection is taken as it comes, and
  // each notice read is answered as taken. At most Capacity reads wait: past them a notice waits
  // unread on its socket, its feed program told so, until there is room again; once the notices
  // of WaitingSenders feed programs wait so, the next feed program's are refused, and it is told.
  TBarUpdateListener(TRead read, THand hand, const QString& name = {},
                     std::size_t capacity = TFeedQueue::kCapacity, QObject* parent = nullptr,
                     std::size_t waitingSenders = kWaitingSenders);
  ~TBarUpdateListener() override;
  bool Listening() const;
  QString Name() const;
  const QString& Error() const { return error_; }
  // The reads waiting to be handed on.
  std::size_t Waiting() const { return queue_.Size(); }
  // The feed programs whose notices wait unread for room.
  std::size_t WaitingSenders() const;

 private:
  // A connection as it is accepted: a feed program of another user is hung up on, one of this
  // user's is read from.
  void Take(qintptr socketDescriptor);
  // Reads the whole notices a socket holds while there is room, answering each; past the room
  // the socket waits, or is refused when as many wait already. A socket that holds no whole
  // notice more and is closed goes.
  void Pull(QLocalSocket* socket);
  // The feed program's notices read and dropped, the program told so and hung up on.
  void Refuse(QLocalSocket* socket);
  // After reads were handed on: the notices that waited for room.
  void PullWaiting();
  void ScheduleHandling();
  // Hands on the reads waiting, unless a read is being handed on already.
  void HandleNotices();
  QLocalServer* server_;
  TRead read_;
  THand hand_;
  QString error_;
  TFeedQueue queue_;
  std::size_t waitingSenders_;
  std::vector<QPointer<QLocalSocket>> waiting_;  // hold notices not read for want of room
  bool handling_ = false;
  bool scheduled_ = false;
};

// The user id of the peer of a connected local socket; -1 when it cannot be had.
long long PeerUserId(qintptr socketDescriptor);

}  // namespace vx
