/*
 * Builds the options dialog in code and carries values between its controls and the model. A
 * set-up call switches the model to another list and then reloads the controls from it; OK copies
 * the switches and line colour back and asks the model to save. The rows of counts go through the
 * attached panel instead, which works on the model's own panel object.
 */
#include "tools/counts/ui/frmPriceTimeCounts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/ChildWidgets.h"
#include "core/ui/HelpService.h"
#include "core/ui/Win95ColorButton.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"

namespace vx {

// The model starts out as price counts, so the closing Load already gives a usable dialog before a
// set-up call is made.
TfrmPriceTimeCounts::TfrmPriceTimeCounts(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPriceTimeCounts");
  auto* column = new QVBoxLayout(this);
  panel_ = new TVxRatiosWithSetsSetup(this);
  panel_->setObjectName("VXRatiosWithSetsSetup1");
  column->addWidget(panel_);

  auto* switches = new QHBoxLayout;
  // Each call also appends the box to the row, so the order of the calls is the order on screen;
  // that is why the unit group is added between two of them.
  auto check = [&](const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    switches->addWidget(c);
    return c;
  };
  repeat_ = check("chkRepeatEnabled", "Repeat count");
  startAtZero_ = check("StartAtZeroCheckbox", "Start at zero");
  countBy_ = new QGroupBox("Count by:", this);
  // Adding the radio buttons to this layout makes the group box their parent. They then exclude
  // each other and are hidden along with it.
  auto* units = new QHBoxLayout(countBy_);
  tick_ = new QRadioButton("Tick", this);
  tick_->setObjectName("optTick");
  whole_ = new QRadioButton("Whole", this);
  whole_->setObjectName("optWhole");
  units->addWidget(tick_);
  units->addWidget(whole_);
  switches->addWidget(countBy_);
  longLines_ = check("chkLongLines", "Long lines");
  labels_ = check("chkLabelsOn", "Labels on");
  switches->addWidget(new QLabel("Line color:", this));
  color_ = new TWin95ColorButton(this);
  color_->setObjectName("LineColorButton");
  color_->SetButtonCaption("&More...");
  color_->setMinimumSize(40, 22);
  switches->addWidget(color_);
  switches->addStretch(1);
  column->addLayout(switches);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelBtn");
  help_ = new QPushButton("Help", this);
  help_->setObjectName("HelpBtn");
  for (QPushButton* b : {ok_, cancel, help_}) buttons->addWidget(b);
  column->addLayout(buttons);
  // Goes through OkClick rather than straight to accept, so that a refused save can keep the
  // dialog open.
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Reads the help context at the time of the click, so it follows a later set-up call.
  connect(help_, &QPushButton::clicked, this, [this] { ShowHelpContext(model_.HelpContext); });
  Load();
}

// The controls go while the models they reach stand (core/ui/ChildWidgets.h).
TfrmPriceTimeCounts::~TfrmPriceTimeCounts() { DeleteChildWidgets(*this); }

// Finds a control by the object name given in the constructor; null when no child has that name.
QWidget* TfrmPriceTimeCounts::Control(const char* name) const {
  return findChild<QWidget*>(QString::fromLatin1(name));
}

void TfrmPriceTimeCounts::SetupPriceCounts() {
  model_.SetupPriceCounts();
  Load();
}

void TfrmPriceTimeCounts::SetupCDTimeCounts() {
  model_.SetupCDTimeCounts();
  Load();
}

void TfrmPriceTimeCounts::SetupTDTimeCounts() {
  model_.SetupTDTimeCounts();
  Load();
}

void TfrmPriceTimeCounts::Load() {
  setWindowTitle(QString::fromStdString(model_.Caption));
  panel_->Attach(model_.Panel);
  const TCountsList& c = model_.Counts;
  repeat_->setChecked(c.RepeatEnabled);
  (c.UseTics ? tick_ : whole_)->setChecked(true);
  longLines_->setChecked(c.UseLongLines);
  labels_->setChecked(c.ShowLabels);
  startAtZero_->setChecked(c.StartAtZero);
  color_->SetColor(c.LineColor);
  // Hidden switches were still filled above and are read back on OK, so a setting that this kind
  // does not show keeps its value.
  longLines_->setVisible(model_.LongLinesShown);
  countBy_->setVisible(model_.CountByShown);
  startAtZero_->setVisible(model_.CountByShown);
}

// The model's list takes the new values before the save is tried. After a refusal they stay there
// and the dialog stays open with the entries in place.
void TfrmPriceTimeCounts::OkClick() {
  TCountsList& c = model_.Counts;
  c.RepeatEnabled = repeat_->isChecked();
  c.UseTics = tick_->isChecked();
  c.UseLongLines = longLines_->isChecked();
  c.ShowLabels = labels_->isChecked();
  c.StartAtZero = startAtZero_->isChecked();
  c.LineColor = color_->Color();
  if (DoneOrTold(model_.Accept())) accept();
}

}  // namespace vx
