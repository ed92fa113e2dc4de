/*
 * Runs work that may meet a file lock held by someone else, and keeps it for later instead of
 * making the user wait. Run tries the work at once and keeps it under its key if a lock stops it;
 * a timer then has TryNow repeat all kept works until they go through. A note that does not block
 * the program tells what is waiting and for whom. When the application quits, Finish runs what is
 * left with the waits no longer put off.
 */
#include "core/ui/PutOffWork.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <optional>

#include "core/services/MessagePrompt.h"
#include "core/ui/LockWait.h"
#include "core/ui/VxMessageBox.h"
#include "platform/fs/FileLock.h"

namespace vx {

namespace {

constexpr int kTryEveryMilliseconds = 200;

// Runs Work with the waits put off: the lock it met, or none once it went through.
std::optional<ELockWaitDeferred> Attempt(const std::function<void()>& Work) {
  try {
    const TPutOffLockWaits putOff;
    Work();
  } catch (const ELockWaitDeferred& e) {
    return e;
  } catch (const std::exception& e) {
    // The work failed for a reason other than a lock: the user is told, and the empty result means
    // it is not tried again. putOff is already gone here, so it does not cover the message.
    ShowMessageBox(e.what());
  }
  return std::nullopt;
}

}  // namespace

std::string PutOffText(const std::string& Guarded, const std::vector<TLockHolder>& Holders,
                       const std::vector<std::string>& Whats) {
  std::string text = LockUserText(Guarded, Holders);
  // A what of "The chart is saved" adds the line "The chart is saved once it is done."
  for (const std::string& what : Whats) text += MessageLineBreak + what + " once it is done.";
  return text;
}

TPutOffWork::TPutOffWork(QObject* Parent) : QObject(Parent) {
  poll_.setInterval(kTryEveryMilliseconds);
  connect(&poll_, &QTimer::timeout, this, [this] { TryNow(); });
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { Finish(); });
}

// Runs none of the kept works; Finish does that.
TPutOffWork::~TPutOffWork() = default;

TVxMessageBox* TPutOffWork::Note() const {
  // A note the user closed is kept for showing again but counts as none here.
  return note_ && note_->isVisible() ? note_.get() : nullptr;
}

void TPutOffWork::Run(const std::string& Key, const std::string& What, std::function<void()> Work) {
  const std::optional<ELockWaitDeferred> met = Attempt(Work);
  // Looked up only after the attempt, since the work may run the event loop and change works_.
  auto kept =
      std::find_if(works_.begin(), works_.end(), [&](const TWork& w) { return w.Key == Key; });
  if (!met) {
    // It did all that the work kept was to do.
    if (kept != works_.end()) works_.erase(kept);
    ShowNote();
    return;
  }
  // Each kept work gets a new Made number, even under an old key, so TryNow can tell a replacement
  // from the work it was trying.
  TWork work{Key, What, std::move(Work), ++made_, met->LockPath(), met->Guarded()};
  if (kept != works_.end())
    *kept = std::move(work);
  else
    works_.push_back(std::move(work));
  // No note yet: it first appears if the work is still waiting at the next TryNow, so a lock that
  // is soon released shows nothing.
  if (!poll_.isActive()) poll_.start();
}

void TPutOffWork::TryNow() {
  // A message a work shows runs the event loop, and the timer with it.
  if (trying_) return;
  trying_ = true;
  // A copy of the list, because an attempt can add, replace or remove works while the loop runs.
  std::vector<std::pair<std::string, uint64_t>> turns;
  for (const TWork& w : works_) turns.emplace_back(w.Key, w.Made);
  for (const auto& [key, made] : turns) {
    const auto find = [&, made = made] {
      return std::find_if(works_.begin(), works_.end(),
                          [&](const TWork& w) { return w.Made == made; });
    };
    auto it = find();
    if (it == works_.end()) continue;
    // Copied so that the function outlives its entry if that is replaced or erased while it runs.
    const std::function<void()> work = it->Work;
    const std::optional<ELockWaitDeferred> met = Attempt(work);
    // The work may have been replaced meanwhile: the one that replaced it stays.
    it = find();
    // If work 1 was replaced by work 3 under the same key, 1 is not found and 3 waits for the next
    // round.
    if (it == works_.end()) continue;
    if (!met) {
      works_.erase(it);
    } else {
      it->LockPath = met->LockPath();
      it->Guarded = met->Guarded();
    }
  }
  trying_ = false;
  if (works_.empty()) poll_.stop();
  ShowNote();
}

void TPutOffWork::ShowNote() {
  if (works_.empty()) {
    note_.reset();
    shown_.clear();
    noteClosed_ = false;
    return;
  }
  // What waits, by the lock it waits for.
  std::string text;
  std::vector<std::string> guarded;
  for (const TWork& w : works_)
    if (std::find(guarded.begin(), guarded.end(), w.Guarded) == guarded.end())
      guarded.push_back(w.Guarded);
  // One paragraph for each guarded thing, in the order it was first met, with all the works
  // waiting for it.
  for (const std::string& g : guarded) {
    std::vector<std::string> whats;
    std::string lockPath;
    for (const TWork& w : works_)
      if (w.Guarded == g) {
        whats.push_back(w.What);
        lockPath = w.LockPath;
      }
    if (!text.empty()) text += MessageLineBreak;
    text += PutOffText(g, LockHolders(lockPath), whats);
  }
  // A closed note stays closed while it would say the same. If two works wait and one goes
  // through, the text changes and the note comes back for the other.
  if (noteClosed_ && text == shown_) return;
  noteClosed_ = false;
  shown_ = std::move(text);
  if (!note_) {
    note_ = std::make_unique<TVxMessageBox>();
    note_->setObjectName("PutOffNote");
    note_->setModal(false);
    // It takes neither the keyboard nor the mouse from the window in use.
    note_->setAttribute(Qt::WA_ShowWithoutActivating);
    connect(note_.get(), &QDialog::finished, this, [this] { noteClosed_ = true; });
  }
  note_->SetText(QString::fromStdString(shown_));
  if (!note_->isVisible()) note_->show();
}

void TPutOffWork::Finish() {
  poll_.stop();
  // Emptied before any work runs, so ShowNote closes the note and no work is started a second time
  // from the list.
  std::vector<TWork> left = std::exchange(works_, {});
  ShowNote();
  for (const TWork& w : left) {
    try {
      w.Work();
    } catch (const ELockWaitGivenUp&) {
      // The user gave it up.
    } catch (const std::exception& e) {
      ShowMessageBox(e.what());
    }
  }
}

}  // namespace vx
