/*
 * Lets the user edit an update period as a number and a unit, and keeps the result for later
 * windows. EditAutoUpdateOptions puts the caller's values into Choice before the modal run,
 * showEvent copies Choice into the controls, and OK writes the controls back to Choice and saves
 * it as the defaults. Choice has to be set before the dialog shows, since the controls are filled
 * at that moment.
 */
#include "charts/window/ui/AutoUpdateOptions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"

namespace vx {

TAutoUpdateOptionsForm::TAutoUpdateOptionsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Auto Update Options"));
  UpdateLabel = new QLabel(QStringLiteral("Update bars every"), this);
  FrequencySpinEdit = new QSpinBox(this);
  FrequencySpinEdit->setObjectName(QStringLiteral("FrequencySpinEdit"));
  FrequencySpinEdit->setRange(TAutoUpdateChoice::kMinFrequency, TAutoUpdateChoice::kMaxFrequency);
  UnitsComboBox = new QComboBox(this);
  UnitsComboBox->setObjectName(QStringLiteral("UnitsComboBox"));
  for (const char* unit : kAutoUpdateUnits) UnitsComboBox->addItem(QString::fromLatin1(unit));
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);

  auto* row = new QHBoxLayout;
  row->addWidget(UpdateLabel);
  row->addWidget(FrequencySpinEdit);
  row->addWidget(UnitsComboBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
}

void TAutoUpdateOptionsForm::showEvent(QShowEvent* event) {
  FrequencySpinEdit->setValue(Choice.Frequency);
  UnitsComboBox->setCurrentIndex(Choice.UnitIndex());
  QDialog::showEvent(event);
}

void TAutoUpdateOptionsForm::cmdOKClick() {
  // Takes in a number still being typed, so that value() below does not return the one before the
  // edit.
  FrequencySpinEdit->interpretText();
  const int unit = UnitsComboBox->currentIndex();
  // The local unit keeps its -1: Accept is told that nothing was chosen, while the box already
  // shows the second unit.
  if (unit < 0) UnitsComboBox->setCurrentIndex(1);  // nothing chosen: "Minutes" shows
  Choice.Accept(FrequencySpinEdit->value(), unit);
  SaveAutoUpdateDefaults(Choice);
  accept();
}

// The form edits a copy, so Cancel leaves the caller's choice as it was.
bool EditAutoUpdateOptions(QWidget* owner, TAutoUpdateChoice& choice) {
  TAutoUpdateOptionsForm form(owner);
  form.Choice = choice;
  if (ExecModal(form) != QDialog::Accepted) return false;
  choice = form.Choice;
  return true;
}

}  // namespace vx
