// The main window's end of the shared-memory bar feed's notices: a local socket of the user's
// ("VX_BAR_UPDATE-<uid>") on which a feed program sends the kind and the index of the record it
// wrote, 8 bytes little-endian. Only programs of the same user are heard.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

class QLocalServer;

namespace vx {

class TBarUpdateListener : public QObject {
 public:
  using TNotice = std::function<void(uint32_t kind, uint32_t index)>;
  // Listens on Name (the user's bar-update socket when empty); Listening() tells whether it could
  // and Error() why not. Notice is called from the event loop, never from inside a socket's
  // signal, and one notice at a time, in the order they came: one that comes while Notice runs
  // (a message box's own loop) waits for it to return.
  explicit TBarUpdateListener(TNotice notice, const QString& name = {}, QObject* parent = nullptr);
  ~TBarUpdateListener() override;
  bool Listening() const;
  QString Name() const;
  const QString& Error() const { return error_; }

 private:
  void Accept();
  // Hands on the notices taken, unless a notice is being handled already.
  void HandleNotices();
  QLocalServer* server_;
  TNotice notice_;
  QString error_;
  std::deque<std::pair<uint32_t, uint32_t>> notices_;  // taken off the sockets, not handled yet
  bool handling_ = false;
};

// The user id of the peer of a connected local socket; -1 when it cannot be had.
long long PeerUserId(qintptr socketDescriptor);

}  // namespace vx
