// The base of the study options dialogs: OK, Cancel and Help. OK keeps the dialog open while an
// entry field holds text its validator does not accept or a number field text it cannot take
// (FieldsTaken names it); otherwise the options are saved and the dialog closes. Descendants fill their controls in Init (between the ini file's Open and Close)
// and write them back in SaveOptions.
#pragma once

#include <QDialog>
#include <functional>

#include "core/studies/Studies.h"

class QPushButton;

namespace vx {

class TOptForm : public QDialog, public IStudyOptionsDialog {
  Q_OBJECT
 public:
  explicit TOptForm(QWidget* owner = nullptr);

  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

  void Init(TVxIniFile* ini) override = 0;
  virtual void SaveOptions() = 0;

  void SetHelpContext(int32_t context) override { helpContext_ = context; }
  int32_t HelpContext() const { return helpContext_; }
  bool ExecuteModal() override;

  // The entry field whose text is not acceptable, or nullptr when every field is.
  QWidget* FieldInError() const;

 public slots:
  void cmdOkClick();
  void cmdHelpClick();

 protected:
  // Where descendants put their controls; the buttons sit below it.
  QWidget* Body() const { return body_; }
  // Before the save: false when a field cannot be taken, after saying which (nothing is saved).
  virtual bool FieldsTaken() { return true; }

 private:
  QWidget* body_;
  int32_t helpContext_ = 0;
};

}  // namespace vx
