// The notes editor of a chart window: the chart's free text in a memo; "Clear" empties the memo,
// nothing changes until OK.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vx {

class TNotesForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10019;
  explicit TNotesForm(QWidget* parent = nullptr);

  void SetNotes(const std::string& text);
  void GetNotes(std::string& text) const;

  QPlainTextEdit* NotesMemo;
  QPushButton *OKButton, *CancelButton, *ClearButton, *cmdHelp;
};

}  // namespace vx
