/*
 * Runs a modal dialog over one settings value: ShowGenTickDialog builds the form, showEvent fills
 * the controls from the stored settings, and Settings reads them back. The mode buttons go through
 * ApplyMode, which changes what is enabled and leaves the numbers alone. OK commits typed text,
 * checks, saves and then closes; a refused value stops that chain before anything is written.
 */
#include "charts/window/ui/frmGenTick.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"

namespace vx {

TTickEntryField::TTickEntryField(TGenTickRange range, QWidget* parent)
    : QSpinBox(parent), Range(range) {
  // These limits, not Range, bound what the field can hold: a stored 150 would show as 99, while a
  // typed 0 stays 0 until OK.
  setRange(0, 99);  // two digits; the range is checked at OK
  setAccelerated(true);
  setAlignment(Qt::AlignRight);
}

// Wraps by arithmetic on the offset from Range.Min. With a Range of 5 to 60 the span is 56: one
// step up from 60 gives 56 % 56 = 0, so 5; one step down from 5 gives -1, which % leaves negative,
// and the added span makes it 55, so 60.
void TTickEntryField::stepBy(int steps) {
  const int span = Range.Max - Range.Min + 1;
  int v = value();
  // A typed value outside Range is first put just beyond the end it enters by, so one step lands
  // on that end: with 5 to 60, a 3 goes up to 5 and down to 60.
  if (v < Range.Min || v > Range.Max) v = steps > 0 ? Range.Min - 1 : Range.Max + 1;
  v = ((v - Range.Min + steps) % span + span) % span + Range.Min;
  setValue(v);
  selectAll();
}

TfrmGenTick::TfrmGenTick(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("GenTick Setup"));

  grpMakeBarsUsing = new QGroupBox(QStringLiteral("Convert ticks to bars using"), this);
  optBarsPerDay = new QRadioButton(QStringLiteral(" Bars per day"), grpMakeBarsUsing);
  inpBarsPerDay = new TTickEntryField(kBarsPerDayRange, grpMakeBarsUsing);
  inpBarsPerDay->setObjectName(QStringLiteral("inpBarsPerDay"));
  OrLabel = new QLabel(QStringLiteral("or"), grpMakeBarsUsing);
  optMinutesPerBar = new QRadioButton(QStringLiteral(" Minutes per bar"), grpMakeBarsUsing);
  inpMinutesPerBar = new TTickEntryField(kMinutesPerBarRange, grpMakeBarsUsing);
  inpMinutesPerBar->setObjectName(QStringLiteral("inpMinutesPerBar"));
  MinLabel = new QLabel(QStringLiteral("(min = 5)"), grpMakeBarsUsing);
  auto* using_ = new QGridLayout(grpMakeBarsUsing);
  using_->addWidget(optBarsPerDay, 0, 0);
  using_->addWidget(inpBarsPerDay, 0, 1);
  using_->addWidget(OrLabel, 1, 0);
  using_->addWidget(optMinutesPerBar, 2, 0);
  using_->addWidget(inpMinutesPerBar, 2, 1);
  using_->addWidget(MinLabel, 2, 2);

  grpLastBar = new QGroupBox(QStringLiteral("What to do with last bar"), this);
  chkExtendLastBar = new QCheckBox(QStringLiteral("Merge last bar into previous"), grpLastBar);
  Label1 = new QLabel(QStringLiteral("bar if last bar is LESS than"), grpLastBar);
  inpExtendPct = new TTickEntryField(kExtendPercentRange, grpLastBar);
  inpExtendPct->setObjectName(QStringLiteral("inpExtendPct"));
  inpExtendPct->setSuffix(QStringLiteral(" %"));
  xLabel9 = new QLabel(QStringLiteral("of the previous bar."), grpLastBar);
  auto* last = new QGridLayout(grpLastBar);
  last->addWidget(chkExtendLastBar, 0, 0, 1, 2);
  last->addWidget(Label1, 1, 0);
  last->addWidget(inpExtendPct, 1, 1);
  last->addWidget(xLabel9, 2, 0, 1, 2);

  grpHowManyBars = new QGroupBox(QStringLiteral(" How many bars to use"), this);
  auto* many = new QVBoxLayout(grpHowManyBars);
  many->addWidget(new QRadioButton(QStringLiteral(" Use maximum number of bars"), grpHowManyBars));
  many->addWidget(new QRadioButton(QStringLiteral(" Choose the starting date"), grpHowManyBars));
  grpHowManyBars->hide();

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grpMakeBarsUsing);
  all->addWidget(grpLastBar);
  all->addWidget(grpHowManyBars);
  all->addLayout(buttons);

  // clicked reports the user's presses, not a setChecked from code, so showEvent has to call
  // ApplyMode itself.
  connect(optBarsPerDay, &QRadioButton::clicked, this, [this] { ApplyMode(); });
  connect(optMinutesPerBar, &QRadioButton::clicked, this, [this] { ApplyMode(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
}

void TfrmGenTick::showEvent(QShowEvent* event) {
  const TGenTickSettings s = ReadGenTickSettings();
  chkExtendLastBar->setChecked(s.ExtendLastBar);
  inpExtendPct->setValue(s.ExtendPercent);
  // The two buttons share a parent and exclude each other: unchecking the checked one does nothing
  // by itself, and the setChecked(true) of this pair moves the mark.
  optBarsPerDay->setChecked(s.IsBarsPerDay);
  optMinutesPerBar->setChecked(!s.IsBarsPerDay);
  ApplyMode();
  inpBarsPerDay->setValue(s.BarsPerDay);
  inpMinutesPerBar->setValue(s.MinutesPerBar);
  QDialog::showEvent(event);
}

void TfrmGenTick::ApplyMode() {
  const TGenTickEnabling e = GenTickEnabling(optBarsPerDay->isChecked());
  inpBarsPerDay->setEnabled(e.BarsPerDay);
  inpMinutesPerBar->setEnabled(e.MinutesPerBar);
  MinLabel->setEnabled(e.MinutesPerBar);
  for (QWidget* w : {static_cast<QWidget*>(chkExtendLastBar), static_cast<QWidget*>(inpExtendPct),
                     static_cast<QWidget*>(Label1), static_cast<QWidget*>(xLabel9)})
    w->setEnabled(e.Merge);
}

// Disabled fields are read too, so the number of the mode not in use is part of the result.
TGenTickSettings TfrmGenTick::Settings() const {
  TGenTickSettings s;
  s.ExtendLastBar = chkExtendLastBar->isChecked();
  s.ExtendPercent = inpExtendPct->value();
  s.IsBarsPerDay = optBarsPerDay->isChecked();
  s.BarsPerDay = inpBarsPerDay->value();
  s.MinutesPerBar = inpMinutesPerBar->value();
  return s;
}

// The vx:: is needed: inside the class the plain name finds this member, which takes no argument.
void TfrmGenTick::SaveGenTickSettings() { vx::SaveGenTickSettings(Settings()); }

void TfrmGenTick::cmdOKClick() {
  // Text still being edited becomes the field's value here, since Settings reads values.
  for (TTickEntryField* f : {inpBarsPerDay, inpMinutesPerBar, inpExtendPct}) f->interpretText();
  TTickEntryField* invalid = nullptr;
  switch (InvalidGenTickField(Settings())) {
    case TGenTickField::BarsPerDay:
      invalid = inpBarsPerDay;
      break;
    case TGenTickField::MinutesPerBar:
      invalid = inpMinutesPerBar;
      break;
    case TGenTickField::ExtendPercent:
      invalid = inpExtendPct;
      break;
    case TGenTickField::None:
      break;
  }
  if (invalid) {
    // The dialog stays open on the field.
    QApplication::beep();
    invalid->setFocus();
    invalid->selectAll();
    return;
  }
  SaveGenTickSettings();
  accept();
}

// settings changes only after OK, and cmdOKClick has saved the same values by then. The form is
// closed but still alive, so its controls can be read.
bool ShowGenTickDialog(QWidget* owner, TGenTickSettings& settings) {
  TfrmGenTick form(owner);
  if (ExecModal(form) != QDialog::Accepted) return false;
  settings = form.Settings();
  return true;
}

}  // namespace vx
