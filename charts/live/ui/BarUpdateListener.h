// The main window's end of the shared-memory bar feed's notices: a local socket of the user's
// ("VX_BAR_UPDATE-<uid>") on which a feed program sends the kind and the index of the record it
// wrote, 8 bytes little-endian. Only programs of the same user are heard.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QLocalServer;

namespace vx {

class TBarUpdateListener : public QObject {
 public:
  using TNotice = std::function<void(uint32_t kind, uint32_t index)>;
  // Listens on Name (the user's bar-update socket when empty); Listening() tells whether it could
  // and Error() why not.
  explicit TBarUpdateListener(TNotice notice, const QString& name = {}, QObject* parent = nullptr);
  ~TBarUpdateListener() override;
  bool Listening() const;
  QString Name() const;
  const QString& Error() const { return error_; }

 private:
  void Accept();
  QLocalServer* server_;
  TNotice notice_;
  QString error_;
};

// The user id of the peer of a connected local socket; -1 when it cannot be had.
long long PeerUserId(qintptr socketDescriptor);

}  // namespace vx
