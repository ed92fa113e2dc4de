// The note without buttons that the portfolio manager shows while a long table operation runs
// (with the busy cursor). The windows implement it; model code brackets its work with TBusyNote.
#pragma once

#include <string>

namespace vx {

class IBusyNotes {
 public:
  virtual ~IBusyNotes() = default;
  virtual void ShowNote(const std::string& Text) = 0;
  virtual void HideNote() = 0;
};

// Shows the note for as long as it lives, also when the work fails.
class TBusyNote {
 public:
  TBusyNote(IBusyNotes* Notes, const std::string& Text) : notes_(Notes) {
    if (notes_) notes_->ShowNote(Text);
  }
  ~TBusyNote() {
    if (notes_) notes_->HideNote();
  }
  TBusyNote(const TBusyNote&) = delete;
  TBusyNote& operator=(const TBusyNote&) = delete;

 private:
  IBusyNotes* notes_;
};

}  // namespace vx
