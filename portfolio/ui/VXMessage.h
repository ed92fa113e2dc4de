// The portfolio manager's progress note (a message window without its button, shown while a long
// table operation runs) and the window that lists what failed in one operation ("Notification").
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/VxMessageBox.h"
#include "portfolio/BusyNote.h"

class QListWidget;

namespace vx {

class TVXMessage : public TVxMessageBox {
  Q_OBJECT
 public:
  explicit TVXMessage(QWidget* Parent = nullptr);
  TVXMessage(const QString& Text, QWidget* Parent = nullptr);
};

// The notes of the model shown as TVXMessage with the busy cursor; the note is painted before the
// work goes on.
class TBusyNotes : public IBusyNotes {
 public:
  explicit TBusyNotes(QWidget* Owner = nullptr) : owner_(Owner) {}
  ~TBusyNotes() override;
  void ShowNote(const std::string& Text) override;
  void HideNote() override;
  // The note on show (tests look at it); nullptr when none.
  TVXMessage* Note() const { return note_.get(); }
  // Every text shown so far.
  std::vector<std::string> Shown;

 private:
  QWidget* owner_;
  std::unique_ptr<TVXMessage> note_;
};

class TFailureListForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFailureListForm(QWidget* Parent = nullptr);
  QLabel* lblDescription = nullptr;
  QListWidget* lstFailures = nullptr;
  QPushButton* closeButton = nullptr;
  QPushButton* helpButton = nullptr;
  int HelpContext = -1;

 protected:
  void showEvent(QShowEvent* Event) override;
};

// The failures of an operation in the "Notification" window, shown modally; nothing when there
// are none.
void ShowFailures(QWidget* Owner, const std::string& Description,
                  const std::vector<std::string>& Failures, int HelpContext);

}  // namespace vx
