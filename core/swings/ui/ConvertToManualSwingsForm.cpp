/*
 * Shows two groups of spin boxes, one for primary and one for reference swings, and lets a caller
 * edit a set of update rules through them. Ask copies the rules into the form, runs it modally and
 * copies the values back after OK; any other ending leaves the rules untouched. The reference half
 * takes part in both copies or in neither, depending on ReferenceVisible. Values pass through the
 * boxes, so they come back limited to the boxes' ranges and decimals.
 */
#include "core/swings/ui/ConvertToManualSwingsForm.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"

namespace vx {

namespace {

constexpr int kConvertSwingsHelp = 20002;

QSpinBox* BarsEdit(QWidget* parent) {
  auto* e = new QSpinBox(parent);
  // The box clamps what is set: a rule of 0 bars shows as 1 and returns as 1 after OK.
  e->setRange(1, 9999);
  return e;
}

QDoubleSpinBox* PercentEdit(QWidget* parent) {
  auto* e = new QDoubleSpinBox(parent);
  e->setRange(0.0, 999.99);
  // setValue rounds to these decimals, so 1.234 becomes 1.23 even if the user changes nothing
  // before pressing OK.
  e->setDecimals(2);
  e->setSingleStep(0.1);
  return e;
}

// Hands the two boxes back through the reference parameters, while the group box owns them as
// their parent. The name is a prefix for the object names: "Primary" gives PrimaryMinBarsEdit and
// PrimaryMinPercentEdit.
QGroupBox* Group(QWidget* parent, const char* title, const char* name, QSpinBox*& bars,
                 QDoubleSpinBox*& percent) {
  auto* g = new QGroupBox(QString::fromLatin1(title), parent);
  auto* form = new QFormLayout(g);
  bars = BarsEdit(g);
  bars->setObjectName(QString::fromLatin1(name) + QStringLiteral("MinBarsEdit"));
  percent = PercentEdit(g);
  percent->setObjectName(QString::fromLatin1(name) + QStringLiteral("MinPercentEdit"));
  form->addRow(QStringLiteral("Min Bars:"), bars);
  form->addRow(QStringLiteral("Minimum Swing %"), percent);
  return g;
}

}  // namespace

TConvertToManualSwingsForm::TConvertToManualSwingsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Swing updates"));
  auto* layout = new QVBoxLayout(this);
  grpPrimary = Group(this, "Primary", "Primary", edtPrimaryMinBars, edtPrimaryMinPercent);
  pnlReference = Group(this, "Reference", "Reference", edtReferenceMinBars, edtReferenceMinPercent);
  pnlReference->setObjectName(QStringLiteral("ReferencePanel"));
  layout->addWidget(grpPrimary);
  layout->addWidget(pnlReference);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setToolTip(QStringLiteral("Close and keep manual swings on chart"));
  cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // hiding the reference panel shrinks the form
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Help sets no dialog result, so the form stays open and the modal wait goes on.
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kConvertSwingsHelp); });
}

void TConvertToManualSwingsForm::SetPrimaryMinBars(int value) {
  edtPrimaryMinBars->setValue(value);
}
void TConvertToManualSwingsForm::SetPrimaryMinPercent(double value) {
  edtPrimaryMinPercent->setValue(value);
}
void TConvertToManualSwingsForm::SetReferenceVisible(bool value) {
  pnlReference->setVisible(value);
}
void TConvertToManualSwingsForm::SetReferenceMinBars(int value) {
  edtReferenceMinBars->setValue(value);
}
void TConvertToManualSwingsForm::SetReferenceMinPercent(double value) {
  edtReferenceMinPercent->setValue(value);
}
int TConvertToManualSwingsForm::GetPrimaryMinBars() const { return edtPrimaryMinBars->value(); }
double TConvertToManualSwingsForm::GetPrimaryMinPercent() const {
  return edtPrimaryMinPercent->value();
}
int TConvertToManualSwingsForm::GetReferenceMinBars() const { return edtReferenceMinBars->value(); }
double TConvertToManualSwingsForm::GetReferenceMinPercent() const {
  return edtReferenceMinPercent->value();
}

bool TConvertSwingsDialogQt::Ask(TSwingUpdateRules& rules) {
  TConvertToManualSwingsForm form(QApplication::activeWindow());
  form.SetPrimaryMinBars(rules.PrimaryMinBars);
  form.SetPrimaryMinPercent(rules.PrimaryMinPercent);
  // With the panel hidden its boxes are not filled and keep their starting values, 1 and 0.00. The
  // read after OK therefore needs the same condition, or those values would overwrite the caller's
  // reference rules.
  form.SetReferenceVisible(rules.ReferenceVisible);
  if (rules.ReferenceVisible) {
    form.SetReferenceMinBars(rules.ReferenceMinBars);
    form.SetReferenceMinPercent(rules.ReferenceMinPercent);
  }
  // Cancel, Esc and the close box all end here, before the first write to rules.
  if (ExecModal(form) != QDialog::Accepted) return false;
  rules.PrimaryMinBars = form.GetPrimaryMinBars();
  rules.PrimaryMinPercent = form.GetPrimaryMinPercent();
  if (rules.ReferenceVisible) {
    rules.ReferenceMinBars = form.GetReferenceMinBars();
    rules.ReferenceMinPercent = form.GetReferenceMinPercent();
  }
  return true;
}

}  // namespace vx
