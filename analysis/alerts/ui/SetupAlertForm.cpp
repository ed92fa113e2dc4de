/*
 * Builds the alert dialog and switches it between editing, a fired alert and a fixed condition.
 * The caller fills it with SetTemplate, SetComment and SelectSound, may choose one of the other
 * two looks, runs it with ShowModal or Open, and reads the getters. The condition goes to the
 * frame at once but is drawn when the dialog is shown; rendered_ remembers whether that was done.
 * OK and "Save to My Alerts..." both pass ConditionRefused before anything is handed on.
 */
#include "analysis/alerts/ui/SetupAlertForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/formulas/ui/EditFormulaFrame.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/NumberSpinBox.h"
#include "core/ui/QtText.h"
#include "core/ui/SimplePriceEdit.h"

namespace vx {

// play and showChart may be empty, as both are tested before a call. The messages about the sounds
// folder come up in here, before the dialog itself is shown.
TSetupAlertForm::TSetupAlertForm(const std::string& soundsFolder,
                                 std::function<void(const std::string&)> play,
                                 std::function<void(const std::string&)> showChart,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      soundsFolder_(soundsFolder),
      play_(std::move(play)),
      showChart_(std::move(showChart)) {
  setObjectName("SetupAlertForm");
  FormulaFrame = new TEditFormulaFrame(this);
  FormulaFrame->setMinimumSize(560, 64);
  Label2 = new QLabel("Comment", this);
  CommentEdit = new QLineEdit(this);
  PlaySoundCheckBox = new QCheckBox("Play Sound", this);
  SoundsComboBox = new QComboBox(this);
  SoundsComboBox->setEditable(true);
  SoundsComboBox->setMinimumWidth(200);
  PlaySoundButton = new QToolButton(this);
  PlaySoundButton->setAutoRaise(true);
  PlaySoundButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  PlaySoundButton->setToolTip("Play");
  SaveToMyAlertsButton = new QPushButton("Save to My Alerts...", this);
  SyntaxHelpButton = new QPushButton("Syntax", this);
  ShowChartButton = new QPushButton("Show Chart", this);
  EditButton = new QPushButton("Edit", this);
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdHelp = new QPushButton("Help", this);
  // These two belong to a fired alert; ShowAsTriggered brings them out.
  ShowChartButton->hide();
  EditButton->hide();
  cmdOK->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FormulaFrame, 1);
  auto* comment = new QHBoxLayout;
  comment->addWidget(Label2);
  comment->addWidget(CommentEdit, 1);
  layout->addLayout(comment);
  auto* sound = new QHBoxLayout;
  sound->addWidget(PlaySoundCheckBox);
  sound->addWidget(SoundsComboBox);
  sound->addWidget(PlaySoundButton);
  sound->addStretch(1);
  layout->addLayout(sound);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SaveToMyAlertsButton);
  buttons->addWidget(SyntaxHelpButton);
  buttons->addStretch(1);
  buttons->addWidget(ShowChartButton);
  buttons->addWidget(EditButton);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] {
    if (ConditionRefused()) return;  // nothing is saved while a number is refused
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The context is read at the click, so the value a look sets after construction is the one used.
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });
  connect(SyntaxHelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(11028); });
  // clicked is sent for the user's clicks but not for setChecked, so code that sets the box must
  // call EnableRule itself, as SelectSound does.
  connect(PlaySoundCheckBox, &QCheckBox::clicked, this, [this] { EnableRule(); });
  // The name is joined to the folder as it stands: "sounds/" and "bell.wav" give
  // "sounds/bell.wav". An empty name starts nothing.
  connect(PlaySoundButton, &QToolButton::clicked, this, [this] {
    if (play_ && !SoundsComboBox->currentText().isEmpty())
      play_(soundsFolder_ + SoundsComboBox->currentText().toStdString());
  });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(ShowChartButton, &QPushButton::clicked, this, [this] {
    if (!scenario_.empty() && showChart_) showChart_(scenario_);
  });
  connect(SaveToMyAlertsButton, &QPushButton::clicked, this, [this] {
    if (ConditionRefused()) return;
    if (OpenMyAlerts) OpenMyAlerts(this, GetTemplate(), GetComment());
  });
  // Enter in the frame's number fields moves on instead of pressing OK.
  FormulaFrame->SpinEdit1->installEventFilter(this);
  FormulaFrame->SimplePriceEdit1->installEventFilter(this);

  // The sounds: the wave files of the sounds folder, whatever the case of their extension.
  PlaySoundCheckBox->setEnabled(true);
  const QDir folder(Q(soundsFolder_));
  if (!folder.exists() || !folder.isReadable()) {
    ShowMessageBox("Cannot find sounds directory");
    // With the box disabled and unchecked, GetSound gives an empty name, so the alert can still be
    // made, without a sound.
    PlaySoundCheckBox->setEnabled(false);
  } else {
    QStringList names;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
      if (name.endsWith(".wav", Qt::CaseInsensitive)) names << name;
    if (names.isEmpty()) {
      ShowMessageBox("No files in sounds directory");
      PlaySoundCheckBox->setEnabled(false);
    }
    SoundsComboBox->addItems(names);
    if (!names.isEmpty()) SoundsComboBox->setCurrentIndex(0);
  }
  // The box starts unchecked, so the list and the play button start disabled.
  EnableRule();
  helpContext_ = 11005;
}

// The frame is a child that QWidget's destructor deletes after this body, so it still exists when
// it is cleared here.
TSetupAlertForm::~TSetupAlertForm() { FormulaFrame->Clear(); }

// True tells the caller to stop. The editor is closed before Problem is asked, so that a number
// still in its field is judged too; EditProblem comes after the message, leaving the user in the
// field to correct.
bool TSetupAlertForm::ConditionRefused() {
  FormulaFrame->HideEditors();
  const std::string problem = FormulaFrame->Problem();
  if (problem.empty()) return false;
  ShowMessageBox(problem);
  FormulaFrame->EditProblem();
  return true;
}

void TSetupAlertForm::EnableRule() {
  SoundsComboBox->setEnabled(PlaySoundCheckBox->isChecked());
  // A checked box over an empty list leaves the play button disabled, even if a name is typed.
  PlaySoundButton->setEnabled(SoundsComboBox->isEnabled() && SoundsComboBox->count() > 0);
}

// On a hidden dialog the drawing waits for showEvent; on a visible one no show event would follow,
// so it is drawn here.
void TSetupAlertForm::SetTemplate(const std::string& text) {
  FormulaFrame->SetTemplate(text);
  rendered_ = false;
  if (isVisible()) Render();
}

void TSetupAlertForm::Render() {
  // Set before the attempt, so a condition that cannot be drawn is reported once and not again at
  // the next show. SetTemplate clears it for a new text.
  rendered_ = true;
  try {
    FormulaFrame->Render();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
}

// Although const, this closes an open editor in the frame first, so the template is read with no
// field still being edited.
std::string TSetupAlertForm::GetTemplate() const {
  FormulaFrame->HideEditors();
  return FormulaFrame->GetTemplate();
}
std::string TSetupAlertForm::GetFormula() const { return FormulaFrame->GetFormula(); }
std::string TSetupAlertForm::GetDescription() const { return FormulaFrame->GetDescription(); }
void TSetupAlertForm::SetComment(const std::string& text) { CommentEdit->setText(Q(text)); }
std::string TSetupAlertForm::GetComment() const { return CommentEdit->text().toStdString(); }
void TSetupAlertForm::SetCaption(const std::string& text) { setWindowTitle(Q(text)); }

void TSetupAlertForm::SelectSound(const std::string& name) {
  // MatchFixedString compares whole names without regard to case: "Bell.wav" finds "bell.wav", but
  // "bell" does not. An empty name is not looked up and counts as no sound.
  const int at = name.empty() ? -1 : SoundsComboBox->findText(Q(name), Qt::MatchFixedString);
  if (at >= 0) {
    SoundsComboBox->setCurrentIndex(at);
    PlaySoundCheckBox->setChecked(PlaySoundCheckBox->isEnabled());
  } else {
    PlaySoundCheckBox->setChecked(false);
    // The first sound is only a proposal for when the user checks the box; GetSound stays empty
    // until then.
    if (SoundsComboBox->count() > 0) SoundsComboBox->setCurrentIndex(0);
  }
  EnableRule();
}

std::string TSetupAlertForm::GetSound() const {
  return PlaySoundCheckBox->isChecked() ? SoundsComboBox->currentText().toStdString()
                                        : std::string();
}

// An empty scenario means there is no chart window to bring forward, so Show Chart stays hidden.
// The fields are locked until Edit is pressed.
void TSetupAlertForm::ShowAsTriggered(const std::string& scenario) {
  scenario_ = scenario;
  ShowChartButton->setVisible(!scenario.empty());
  EditButton->show();
  for (QWidget* w : std::initializer_list<QWidget*>{SaveToMyAlertsButton, SyntaxHelpButton, cmdOK,
                                                    PlaySoundCheckBox, SoundsComboBox,
                                                    PlaySoundButton})
    w->hide();
  CommentEdit->setEnabled(false);
  CommentEdit->setStyleSheet("QLineEdit { background: palette(button); }");
  FormulaFrame->setEnabled(false);
  cmdCancel->setText("Close");
  // OK is hidden in this look, so Enter has to go to Close instead.
  cmdOK->setDefault(false);
  cmdCancel->setDefault(true);
  helpContext_ = 11006;
}

// Takes back the locked look of ShowAsTriggered. Show Chart is left as it was, so the chart can
// still be reached while editing.
void TSetupAlertForm::EditClick() {
  EditButton->hide();
  SaveToMyAlertsButton->show();
  SyntaxHelpButton->show();
  cmdCancel->setText("Cancel");
  cmdCancel->setDefault(false);
  cmdOK->setDefault(true);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, PlaySoundCheckBox, SoundsComboBox,
                                                    PlaySoundButton})
    w->show();
  CommentEdit->setEnabled(true);
  CommentEdit->setStyleSheet("QLineEdit { background: white; }");
  FormulaFrame->setEnabled(true);
  Render();
  EnableRule();
}

// Only the condition is locked: the comment, the sound and OK stay usable.
void TSetupAlertForm::ShowWithFixedFormula() {
  SaveToMyAlertsButton->hide();
  SyntaxHelpButton->hide();
  FormulaFrame->setEnabled(false);
  helpContext_ = 11007;
}

// Returns once the dialog is closed; Cancel, Escape and the close button give false.
bool TSetupAlertForm::ShowModal() {
  setModal(true);
  return ExecModal(*this) == QDialog::Accepted;
}

// Returns at once and reports through done, which must not be empty. Call it once for a form: a
// second call would add a second connection, and the earlier done would run again too.
void TSetupAlertForm::Open(std::function<void(bool ok)> done) {
  setModal(false);
  connect(this, &QDialog::finished, this,
          [done = std::move(done)](int result) { done(result == QDialog::Accepted); });
  show();
  raise();
  activateWindow();
}

void TSetupAlertForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!rendered_) Render();
}

// Installed on the frame's two number fields only, so Enter elsewhere still presses the default
// button. Returning true keeps the key from QDialog, which would press OK.
bool TSetupAlertForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vx
