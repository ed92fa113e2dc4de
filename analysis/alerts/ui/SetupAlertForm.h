// The alert set-up dialog: the condition in the clause frame, a comment and a sound. It also
// shows a fired alert (the triggered look: Close, Edit and, when its chart is open, Show Chart)
// and, with a fixed formula, a condition that cannot be changed.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "analysis/alerts/AlertHost.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class TEditFormulaFrame;

class TSetupAlertForm : public QDialog, public IAlertSetupForm {
  Q_OBJECT
 public:
  // SoundsFolder ends in "/". Play starts a sound by its path; ShowChart brings a chart
  // window (by id) to the front.
  TSetupAlertForm(const std::string& soundsFolder, std::function<void(const std::string&)> play,
                  std::function<void(const std::string&)> showChart, QWidget* parent = nullptr);
  ~TSetupAlertForm() override;

  // ---- IAlertSetupForm ----
  void SetTemplate(const std::string& text) override;
  std::string GetTemplate() const override;
  std::string GetFormula() const override;
  std::string GetDescription() const override;
  void SetComment(const std::string& text) override;
  std::string GetComment() const override;
  void SetCaption(const std::string& text) override;
  void SelectSound(const std::string& name) override;
  std::string GetSound() const override;
  void ShowAsTriggered(const std::string& scenario) override;
  void ShowWithFixedFormula() override;
  bool ShowModal() override;
  void Open(std::function<void(bool ok)> done) override;

  int HelpContext() const { return helpContext_; }
  void EditClick();
  void EnableRule();
  // Closes the condition's editor; a number it refused is named in a message and its field
  // opened again (true), else false.
  bool ConditionRefused();

  QToolButton* PlaySoundButton;
  QLabel* Label2;
  QCheckBox* PlaySoundCheckBox;
  QComboBox* SoundsComboBox;
  QPushButton *cmdCancel, *cmdOK, *cmdHelp;
  TEditFormulaFrame* FormulaFrame;
  QLineEdit* CommentEdit;
  QPushButton *SaveToMyAlertsButton, *SyntaxHelpButton, *EditButton, *ShowChartButton;

  // "Save to My Alerts...": the library of saved conditions, modal over this dialog, with the
  // frame's template and the comment (nothing without it).
  std::function<void(QWidget* parent, const std::string& clauseTemplate,
                     const std::string& comment)>
      OpenMyAlerts;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Render();
  std::string soundsFolder_;
  std::function<void(const std::string&)> play_, showChart_;
  std::string scenario_;
  int helpContext_ = 11005;
  bool rendered_ = false;
};

}  // namespace vx
