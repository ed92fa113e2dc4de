// One copy of the main program per user: the first copy holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later copy finds the lock taken, sends the
// first copy one byte (which brings it to the front) and ends. A lock left by a copy that died
// is taken over.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace vx {

class TSingleInstance : public QObject {
 public:
  // Folder: where the lock and the socket live (the user's runtime folder when empty).
  explicit TSingleInstance(const QString& folder = QString());
  ~TSingleInstance() override;

  // Takes the lock at once (no waiting); true for the first copy, which then listens.
  bool TryFirst();
  // A later copy: sends the byte, trying for up to TimeoutMs while the first copy is still
  // starting to listen. True when it was sent.
  bool SignalFirst(int timeoutMs = 1000);
  // Runs in the first copy for each signal.
  std::function<void()> OnSignal;

  const QString& LockPath() const { return lockPath_; }
  const QString& ServerName() const { return serverName_; }

 private:
  QString lockPath_, serverName_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

// The guard's name: "vx4vexor-<uid>".
QString SingleInstanceName();

}  // namespace vx
