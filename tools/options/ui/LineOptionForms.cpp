/*
 * Implements the line tools' small option dialogs on a shared base. The base makes OK, Help and
 * Cancel and sends OK to the virtual OkClick. Each derived constructor builds its own controls
 * from its model's options and then calls Place, which sets them beside the buttons. OkClick
 * copies the controls into the model and closes the dialog only if the model's Accept goes
 * through.
 */
#include "tools/options/ui/LineOptionForms.h"
#include "core/ui/ControlHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/Win95ColorButton.h"

namespace vx {

namespace {

// A colour button with its label on one line.
QHBoxLayout* ColorLine(QWidget* parent, TWin95ColorButton* button) {
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Color:", parent));
  line->addWidget(button);
  line->addStretch(1);
  return line;
}

}  // namespace

// Makes and connects the buttons but gives the dialog no layout. A derived constructor has to
// finish with Place, or nothing arranges the buttons.
TLineOptionDialog::TLineOptionDialog(QWidget* parent, const char* name, const char* caption,
                                     int helpContext)
    : QDialog(parent), help_context_(helpContext) {
  setObjectName(name);
  setWindowTitle(caption);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  help_ = new QPushButton("Help", this);
  help_->setObjectName("HelpBtn");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CancelBtn");
  // OkClick is pure virtual here, so it is called from a lambda at click time, when the derived
  // object is complete.
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(help_, &QPushButton::clicked, this, [this] { ShowHelpContext(help_context_); });
}

// Call this once for each dialog, because a widget accepts only one top-level layout. The body
// gets the stretch and takes the extra width, while the stretch below the buttons keeps them at
// the top.
void TLineOptionDialog::Place(QLayout* body) {
  auto* row = new QHBoxLayout(this);
  row->addLayout(body, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ok_, help_, cancel_}) buttons->addWidget(b);
  buttons->addStretch(1);
  row->addLayout(buttons);
}

// The dialog owns the button. The derived class must keep the pointer to read Color() on OK.
TWin95ColorButton* TLineOptionDialog::MakeColorButton(int32_t color) {
  auto* b = new TWin95ColorButton(this);
  b->setObjectName("ColorButton");
  b->SetButtonCaption("&More...");
  b->SetColor(color);
  b->setMinimumSize(40, 22);
  return b;
}

// ---- Trend line ----

TfrmTrendLineType::TfrmTrendLineType(QWidget* parent)
    : TLineOptionDialog(parent, "frmTrendLineType", "Type of Trend Line",
                        TTrendLineTypeModel::kHelpContext) {
  // The four radio buttons share one parent, which is what makes them exclude each other. None is
  // ticked here; showEvent does that.
  auto* body = new QVBoxLayout;
  segment_ = NamedRadio(this, "optSegment", " Line Segment");
  right_ = NamedRadio(this, "optRight", " Extend to the right");
  both_ = NamedRadio(this, "optBoth", " Extend both ways");
  arrow_ = NamedRadio(this, "optArrow", "Arrow");
  for (QRadioButton* r : {segment_, right_, both_, arrow_}) body->addWidget(r);
  color_ = MakeColorButton(model_.Options.LineColor);
  body->addLayout(ColorLine(this, color_));
  Place(body);
}

// Never returns nullptr: a value without a case of its own falls to the segment button.
QRadioButton* TfrmTrendLineType::Choice(TTrendLineTypeModel::TEnd end) const {
  using E = TTrendLineTypeModel::TEnd;
  switch (end) {
    case E::Right:
      return right_;
    case E::Both:
      return both_;
    case E::Arrow:
      return arrow_;
    default:
      return segment_;
  }
}

// The record is shown when the dialog first shows.
void TfrmTrendLineType::showEvent(QShowEvent* event) {
  // Filling the controls here lets a caller change Model() after construction and still see it
  // shown. The other dialogs in this group fill theirs only in the constructor. Ticking one radio
  // button clears the rest.
  Choice(model_.End)->setChecked(true);
  color_->SetColor(model_.Options.LineColor);
  TLineOptionDialog::showEvent(event);
}

void TfrmTrendLineType::OkClick() {
  using E = TTrendLineTypeModel::TEnd;
  // At most one button is ticked, so the order of the tests does not matter. With none ticked the
  // result is Segment, matching the default in Choice.
  model_.End = both_->isChecked()    ? E::Both
               : right_->isChecked() ? E::Right
               : arrow_->isChecked() ? E::Arrow
                                     : E::Segment;
  model_.Options.LineColor = color_->Color();
  if (DoneOrTold(model_.Accept())) accept();
}

// ---- Parallel line ----

TfrmPLMethod::TfrmPLMethod(QWidget* parent)
    : TLineOptionDialog(parent, "frmPLMethod", "Parallel line color",
                        TPLMethodModel::kHelpContext) {
  auto* body = new QVBoxLayout;
  color_ = MakeColorButton(model_.Options.LineColor);
  body->addLayout(ColorLine(this, color_));
  // Keeps the colour line at the top when the column of buttons is taller.
  body->addStretch(1);
  Place(body);
}

// OK writes the section even when the colour is unchanged: a stored Mode=Copy reads Mode=New
// afterwards.
void TfrmPLMethod::OkClick() {
  model_.Options.LineColor = color_->Color();
  if (DoneOrTold(model_.Accept())) accept();
}

// ---- Regression ----

TrlOptions::TrlOptions(QWidget* parent)
    : TLineOptionDialog(parent, "rlOptions", "Regression Line Options",
                        TRlOptionsModel::kHelpContext) {
  const TRegressionOptions& o = model_.Options;
  auto* body = new QVBoxLayout;
  auto* show = new QGroupBox("Show", this);
  auto* showColumn = new QVBoxLayout(show);
  trend_ = NamedCheck(this, "chkTrendLine", "Trend Line", o.ShowTrendLine);
  bands_ = NamedCheck(this, "chkBands", "Std Dev Bands", o.ShowSDBands);
  showColumn->addWidget(trend_);
  showColumn->addWidget(bands_);
  body->addWidget(show);

  auto* sds = new QGroupBox("# of Std Dev", this);
  auto* sdsGrid = new QHBoxLayout(sds);
  // Makes one deviation edit with its caption. The decimals and the range come before the value,
  // because the spin box rounds to the first and clamps to the second. With limits of 0.1 and
  // 9.99, a value of 12 becomes 9.99 and 0.01 becomes 0.1.
  auto sd = [&](const char* name, const char* caption, float value) {
    auto* e = new QDoubleSpinBox(this);
    e->setObjectName(name);
    e->setDecimals(2);
    e->setRange(TRlOptionsModel::kMinSDs, TRlOptionsModel::kMaxSDs);
    // An arrow click moves by a whole deviation but stops at the limits, so going up from 9.50
    // ends at 9.99.
    e->setSingleStep(1);
    e->setValue(value);
    sdsGrid->addWidget(new QLabel(caption, this));
    sdsGrid->addWidget(e);
    return e;
  };
  upper_ = sd("inpUpperStd", "Upper", o.UpperSDs);
  lower_ = sd("inpLowerStd", "Lower", o.LowerSDs);
  body->addWidget(sds);

  auto* price = new QGroupBox("Price type", this);
  auto* priceLine = new QHBoxLayout(price);
  price_ = new QComboBox(this);
  price_->setObjectName("cboPriceType");
  // PriceIndex is a position in this list, so the items must be added in the order of
  // PriceItems(), and before the index is set.
  for (const std::string& item : TRlOptionsModel::PriceItems())
    price_->addItem(QString::fromStdString(item));
  price_->setCurrentIndex(model_.PriceIndex);
  priceLine->addWidget(price_);
  body->addWidget(price);

  autoUpdate_ = NamedCheck(this, "chkAutoUpdate", "Auto Update", o.AutoUpdate);
  // The box is in no layout, so without this it would be drawn over the dialog's top left corner.
  // OkClick does not read it, and AutoUpdate keeps the model's value.
  autoUpdate_->hide();
  color_ = MakeColorButton(o.LineColor);
  body->addLayout(ColorLine(this, color_));
  Place(body);
}

// The controls overwrite whatever was put into the model from outside. An UpperSDs of 10 set
// through Model() is refused by Accept, but pressing OK first replaces it with the edit's 9.99,
// which is then saved.
void TrlOptions::OkClick() {
  TRegressionOptions& o = model_.Options;
  o.ShowTrendLine = trend_->isChecked();
  o.ShowSDBands = bands_->isChecked();
  o.UpperSDs = static_cast<float>(upper_->value());
  o.LowerSDs = static_cast<float>(lower_->value());
  o.LineColor = color_->Color();
  model_.PriceIndex = price_->currentIndex();
  if (DoneOrTold(model_.Accept())) accept();
}

// ---- Cycle accordion ----

TCycleAccordionForm::TCycleAccordionForm(QWidget* parent)
    : TLineOptionDialog(parent, "CycleAccordionForm", "Cycle Accordion",
                        TCycleAccordionModel::kHelpContext) {
  const TCycleAccordionOptions& o = model_.Options;
  auto* body = new QVBoxLayout;
  auto* line = new QHBoxLayout;
  count_ = new QSpinBox(this);
  count_->setObjectName("LineCountSpinEdit");
  // The range has to come first: a new spin box ends at 99 and would cut a larger count. A stored
  // count outside the limits is shown clamped, and OK writes the clamped number.
  count_->setRange(TCycleAccordionModel::kMinLines, TCycleAccordionModel::kMaxLines);
  count_->setValue(o.LineCount);
  auto* label = new QLabel("Number of lines to draw", this);
  label->setBuddy(count_);
  line->addWidget(label);
  line->addWidget(count_);
  body->addLayout(line);
  longLines_ = NamedCheck(this, "chkLongLines", "Long lines", o.LongLines);
  labels_ = NamedCheck(this, "chkLabelsOn", "Labels on", o.ShowLabels);
  toEnd_ = NamedCheck(this, "ToEndOfScreenCheckBox", "whatever will fit on screen", false);
  toEnd_->hide();
  // The tick is passed straight to setDisabled: ticked turns the count edit off, unticked turns it
  // on again.
  connect(toEnd_, &QCheckBox::toggled, count_, &QWidget::setDisabled);
  body->addWidget(longLines_);
  body->addWidget(labels_);
  color_ = MakeColorButton(o.LineColor);
  body->addLayout(ColorLine(this, color_));
  Place(body);
}

// LineCount comes from an edit already bound to kMinLines and kMaxLines; the model's Accept still
// has the last word on closing.
void TCycleAccordionForm::OkClick() {
  TCycleAccordionOptions& o = model_.Options;
  o.LineCount = count_->value();
  o.LongLines = longLines_->isChecked();
  o.ShowLabels = labels_->isChecked();
  o.LineColor = color_->Color();
  if (DoneOrTold(model_.Accept())) accept();
}

}  // namespace vx
