#pragma once
// Work the program does by itself that can be done later (an alert's firing saved) does not wait
// for a lock another program holds, nor does it hold the windows: it is put off, and tried again
// from the event loop every little while until it goes through. While it waits longer than a
// moment, a note that takes nothing from the windows names the program it waits for and what
// waits; it goes once nothing waits. At the program's end what still waits is done as the
// user's commands are: in the wait window, which may give it up.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/LockHolders.h"

namespace vx {

class TVxMessageBox;

// The note: "Another program, cdsedit (process 4242), is using <Guarded>." and each work that
// waits for it ("<What> once it is done.").
std::string PutOffText(const std::string& Guarded, const std::vector<TLockHolder>& Holders,
                       const std::vector<std::string>& Whats);

class TPutOffWork : public QObject {
  Q_OBJECT
 public:
  explicit TPutOffWork(QObject* Parent = nullptr);
  ~TPutOffWork() override;
  // Runs Work now, the waits for other programs' locks put off (TPutOffLockWaits). Where it
  // meets one, Work is kept and run again later, in place of the work of the same Key kept
  // before: it does all that one was to do. What names it in the note ("The alerts' firings are
  // saved in ..."). Work tells of its own failures; what else it throws is shown.
  void Run(const std::string& Key, const std::string& What, std::function<void()> Work);
  // Runs each work that waits once more, as the timer does; the note then says what still waits.
  void TryNow();
  bool Waiting() const { return !works_.empty(); }
  // The note on show; nullptr when none.
  TVxMessageBox* Note() const;
  const std::string& Shown() const { return shown_; }
  // Runs what still waits as the user's commands run, in the thread's wait (the program's end).
  void Finish();

 private:
  struct TWork {
    std::string Key, What;
    std::function<void()> Work;
    uint64_t Made = 0;              // tells a work from the one that replaced it
    std::string LockPath, Guarded;  // the lock it met last
  };
  void ShowNote();
  std::vector<TWork> works_;
  uint64_t made_ = 0;
  bool trying_ = false;
  bool noteClosed_ = false;  // closed by the user while the same works wait
  std::unique_ptr<TVxMessageBox> note_;
  std::string shown_;
  QTimer poll_;
};

}  // namespace vx
