/*
 * Lays out a descendant's controls above a row of buttons and guards the way out through OK. A
 * click on OK looks for an entry field whose validator refuses its text, then asks FieldsTaken,
 * and only then saves and accepts. Cancel closes the dialog without saving.
 */
#include "core/ui/OptForm.h"

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

TOptForm::TOptForm(QWidget* owner) : QDialog(owner) {
  auto* layout = new QVBoxLayout(this);
  body_ = new QWidget(this);
  layout->addWidget(body_);
  auto* buttons = new QHBoxLayout;
  cmdOk = new QPushButton(QStringLiteral("OK"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdOk->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  layout->addLayout(buttons);
  connect(cmdOk, &QPushButton::clicked, this, &TOptForm::cmdOkClick);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp, &QPushButton::clicked, this, &TOptForm::cmdHelpClick);
}

bool TOptForm::ExecuteModal() { return ExecModal(*this) == QDialog::Accepted; }

QWidget* TOptForm::FieldInError() const {
  // The search goes down through all levels, so a line edit nested in a group box or a spin box
  // counts too. A disabled field is passed over, as the user could not correct it.
  for (auto* edit : findChildren<QLineEdit*>())
    if (edit->isEnabled() && !edit->hasAcceptableInput()) return edit;
  return nullptr;
}

void TOptForm::cmdOkClick() {
  if (QWidget* bad = FieldInError()) {
    bad->setFocus();
    return;  // stays open
  }
  if (!FieldsTaken()) return;
  // Saved before accept, so ExecuteModal returns true only once SaveOptions has run.
  SaveOptions();
  accept();
}

void TOptForm::cmdHelpClick() {
  if (helpContext_ > 0) ShowHelpContext(helpContext_);
}

}  // namespace vx
