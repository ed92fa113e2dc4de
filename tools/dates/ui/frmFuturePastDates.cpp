/*
 * Shows the dates a chosen number of units before and after a picked bar. The number comes from
 * the spin box and the bar from SetReferenceBar; both go into the model, and ShowModel then copies
 * its texts into the read-only fields. The base class calls Started at each show, which restarts
 * the model for the pane's chart and day count.
 */
#include "tools/dates/ui/frmFuturePastDates.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"
#include "core/ui/RollBar.h"

namespace vx {

namespace {
QLineEdit* ReadOnlyField(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  // Without focus the field is skipped by Tab, so the keyboard stays with the number and the
  // buttons.
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}
}  // namespace

TfrmFuturePastDates::TfrmFuturePastDates(QWidget* parent, IToolFormHost* host)
    : TPickBarForm(parent, host, mmFuturePastDates, QStringLiteral("Future and Past Dates")) {
  setObjectName(QStringLiteral("frmFuturePastDates"));

  inpReferenceDate = ReadOnlyField(this);
  inpTimeUnits = new QSpinBox(this);
  // The lower bound keeps negative numbers from reaching SetUnits through this box.
  inpTimeUnits->setRange(0, 99999);
  // The value is set before valueChanged is connected below, so filling the box does not run the
  // handler during construction.
  inpTimeUnits->setValue(Model.Units);
  LabelTimeUnits = new QLabel(this);
  editDateBefore = ReadOnlyField(this);
  editDateAfter = ReadOnlyField(this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);

  auto* units = new QHBoxLayout;
  units->addWidget(inpTimeUnits);
  units->addWidget(LabelTimeUnits, 1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Reference Date"), inpReferenceDate);
  form->addRow(QString(), units);
  form->addRow(QStringLiteral("Date before"), editDateBefore);
  form->addRow(QStringLiteral("Date after"), editDateAfter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(HelpButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6 + TRollBar::kBarHeight, 6, 6);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setFixedWidth(280);

  connect(inpTimeUnits, &QSpinBox::valueChanged, this, [this](int n) {
    Model.SetUnits(n);
    ShowModel();
  });
  connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmFuturePastDates::Started(const TChart* chart, bool calendarDays) {
  Model.Start(chart, calendarDays);
  // The spin box keeps its number while the window is hidden, so the model takes it over after
  // Start. A 3 left from the last show counts as 3 again at the next pick.
  Model.Units = inpTimeUnits->value();
  ShowModel();
}

void TfrmFuturePastDates::SetReferenceBar(int barNumber) {
  Model.SetReferenceBar(barNumber);
  ShowModel();
}

void TfrmFuturePastDates::ShowModel() {
  LabelTimeUnits->setText(QString::fromStdString(Model.UnitLabel));
  inpReferenceDate->setText(QString::fromStdString(Model.ReferenceDate));
  editDateBefore->setText(QString::fromStdString(Model.DateBefore));
  editDateAfter->setText(QString::fromStdString(Model.DateAfter));
}

}  // namespace vx
