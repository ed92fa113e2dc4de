/*
 * Builds the dialog's controls from the values in model_, then carries the user's choices back to
 * it. The box choice goes into the model at each click of its radio button, because the enabling
 * of the other controls is worked out from it. The numbers, the switches and the colour stay in
 * their controls until OkClick copies them. The ratio panels hold pointers to lists inside the
 * model, and the set name shown under them is read from the model.
 */
#include "tools/gann/ui/frmPTSqOptions.h"
#include "core/ui/ControlHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/ui/ChildWidgets.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/HelpService.h"
#include "platform/canvas/QtColors.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"

namespace vx {

namespace {

using TBox = TPTSqOptionsModel::TBox;

// The range is set before the value because a spin box cuts each value to the range it has at that
// moment: with Qt's default of 0 to 99, a stored 100 would show as 99. A stored value outside the
// model's limits shows as the nearest limit, and OkClick then writes that limit back.
QSpinBox* Number(QWidget* parent, const char* name, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(TPTSqOptionsModel::kMinNumber, TPTSqOptionsModel::kMaxNumber);
  s->setValue(value);
  return s;
}

}  // namespace

TfrmPTSqOptions::TfrmPTSqOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPTSqOptions");
  setWindowTitle("Squaring Price and Time");
  const TRatioList& o = model_.Options;
  auto* row = new QHBoxLayout(this);

  // The three panels with their labels, the set name under them.
  auto* left = new QVBoxLayout;
  // The panels get the addresses of the model's own lists, not copies, so model_ has to outlive
  // them.
  const TThreeRatioPanels made = AddThreeRatioPanels(
      this, left, {"Horizontal", "Vertical", "Angles"},
      {"HorizontalRatios", "VerticalRatios", "AngleRatios"},
      {&model_.Horizontal, &model_.Vertical, &model_.Angles}, [this] { ShowSetName(); });
  panels_ = made.Panels;
  setLabel_ = made.SetLabel;
  auto* setButtons = new QHBoxLayout;
  // The object name is what Control finds a button by, so renaming one breaks callers that look it
  // up.
  auto button = [&](QBoxLayout* layout, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
  };
  connect(button(setButtons, "AllButton", "All"), &QPushButton::clicked, this, [this] {
    for (TVxRatiosSetup* p : panels_) p->SetAll(true);
    ShowSetName();
  });
  connect(button(setButtons, "NoneButton", "None"), &QPushButton::clicked, this, [this] {
    for (TVxRatiosSetup* p : panels_) p->SetAll(false);
    ShowSetName();
  });
  connect(button(setButtons, "SaveSetButton", "&Save Set"), &QPushButton::clicked, this,
          [this] { SaveSetClick(); });
  connect(button(setButtons, "LoadSetButton", "&Load Set"), &QPushButton::clicked, this,
          [this] { LoadSetClick(); });
  setButtons->addStretch(1);
  left->addLayout(setButtons);
  row->addLayout(left);

  // The box's switches.
  auto* right = new QVBoxLayout;
  // The radio buttons are created as children of the dialog, but adding them to a group box's
  // layout moves them into that box. Radio buttons exclude each other only among siblings, so this
  // move is what lets box, units and direction each keep a checked button of their own.
  auto* determination = new QGroupBox("Box determination:", this);
  auto* grid = new QGridLayout(determination);
  userDefined_ = NamedRadio(this, "optUsePriceTime", "User defined");
  drawBox_ = NamedRadio(this, "optDraw1x1", "Draw the box");
  pricePerBar_ = NamedRadio(this, "optUsePricePerBar", "Price Per Bar");
  price_ = Number(this, "txtPrice", o.Price);
  time_ = Number(this, "txtTime", o.Time);
  perBar_ = Number(this, "txtPricePerBar", o.PricePerTick);
  grid->addWidget(userDefined_, 0, 0, 1, 2);
  grid->addWidget(new QLabel("Price:", this), 1, 0);
  grid->addWidget(price_, 1, 1);
  grid->addWidget(new QLabel("Time:", this), 2, 0);
  grid->addWidget(time_, 2, 1);
  grid->addWidget(drawBox_, 3, 0, 1, 2);
  grid->addWidget(pricePerBar_, 4, 0);
  grid->addWidget(perBar_, 4, 1);
  right->addWidget(determination);
  for (const auto& pair : {std::pair{userDefined_, TBox::UserDefined},
                           std::pair{drawBox_, TBox::DrawBox},
                           std::pair{pricePerBar_, TBox::PricePerBar}}) {
    // The handlers listen to clicked, which setChecked does not emit, so only a user's choice
    // reaches SetBox. The enabling follows SetBox because it is computed from the new box.
    const TBox box = pair.second;  // a copy: not every compiler captures a structured binding
    connect(pair.first, &QRadioButton::clicked, this, [this, box] {
      model_.SetBox(box);
      ApplyEnabling();
    });
  }
  reflect_ = NamedCheck(this, "chkReflect", "Reflect", o.Reflect);
  right->addWidget(reflect_);

  priceBy_ = new QGroupBox("Price by:", this);
  auto* units = new QHBoxLayout(priceBy_);
  ticks_ = NamedRadio(this, "optTick", "Ticks");
  whole_ = NamedRadio(this, "optWhole", "Whole");
  units->addWidget(ticks_);
  units->addWidget(whole_);
  (o.UseTics ? ticks_ : whole_)->setChecked(true);
  right->addWidget(priceBy_);

  // Two buttons stand for one flag here, as with the units: OkClick reads only Up, and Down means
  // that the flag is false.
  auto* direction = new QGroupBox("Draw direction:", this);
  auto* directions = new QHBoxLayout(direction);
  up_ = NamedRadio(this, "optDrawUp", "Up");
  down_ = NamedRadio(this, "optDrawDown", "Down");
  directions->addWidget(up_);
  directions->addWidget(down_);
  (o.DrawDirectionUp ? up_ : down_)->setChecked(true);
  right->addWidget(direction);

  repeat_ = NamedCheck(this, "RepeatCheckBox", "Repeat", o.Repeat);
  snap_ = NamedCheck(this, "SnapCheckBox", "Snap to bars", o.Snap);
  border_ = NamedCheck(this, "DrawBorderCheckBox", "Show border", o.DrawBorder);
  labels_ = NamedCheck(this, "ShowLabelsCheckBox", "Labels on", o.ShowLabels);
  for (QCheckBox* c : {repeat_, snap_}) right->addWidget(c);
  auto* colourLine = new QHBoxLayout;
  boxColor_ = new QComboBox(this);
  boxColor_->setObjectName("BoxColorCombo");
  // Each entry is a swatch without text; the colour number travels as the item's data, which is
  // what OkClick reads.
  for (const int32_t c : RowColors()) {
    QPixmap swatch(28, 12);
    swatch.fill(QColorOfColor(c));
    boxColor_->addItem(QIcon(swatch), QString(), c);
  }
  boxColor_->setIconSize(QSize(28, 12));
  // A stored colour that is not among the row colours gets an entry of its own at the end. Without
  // it the index would be -1, nothing would be selected, and OK would turn the box colour into 0.
  int at = boxColor_->findData(o.BoxColor);
  if (at < 0) {
    QPixmap swatch(28, 12);
    swatch.fill(QColorOfColor(o.BoxColor));
    boxColor_->addItem(QIcon(swatch), QString(), o.BoxColor);
    at = boxColor_->count() - 1;
  }
  boxColor_->setCurrentIndex(at);
  colourLine->addWidget(new QLabel("Box color:", this));
  colourLine->addWidget(boxColor_);
  right->addLayout(colourLine);
  right->addWidget(border_);
  right->addWidget(labels_);
  right->addStretch(1);
  ok_ = button(right, "OKBtn", "OK");
  ok_->setDefault(true);
  auto* help = button(right, "HelpBtn", "Help");
  auto* cancel = button(right, "CancelBtn", "Cancel");
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  // Cancel goes straight to reject, so the controls are not copied and Accept is not called.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { ShowHelpContext(TPTSqOptionsModel::kHelpContext); });
  row->addLayout(right);

  // Checking a button from code emits no clicked signal, so the handlers above do not run and the
  // enabling has to be applied by hand afterwards.
  switch (model_.Box) {
    case TBox::UserDefined:
      userDefined_->setChecked(true);
      break;
    case TBox::DrawBox:
      drawBox_->setChecked(true);
      break;
    case TBox::PricePerBar:
      pricePerBar_->setChecked(true);
      break;
  }
  ApplyEnabling();
  ShowSetName();
}

// The controls go while the models they reach stand (core/ui/ChildWidgets.h).
TfrmPTSqOptions::~TfrmPTSqOptions() { DeleteChildWidgets(*this); }

// The search goes through all levels, so controls inside the group boxes are found too. The result
// is null when no widget has the name.
QWidget* TfrmPTSqOptions::Control(const char* name) const {
  return findChild<QWidget*>(QString::fromLatin1(name));
}

// The rules are in the model; this only passes them on. A disabled control keeps its value, and
// OkClick still stores it.
void TfrmPTSqOptions::ApplyEnabling() {
  const TPTSqOptionsModel::TEnabling e = model_.Enabling();
  priceBy_->setEnabled(e.PriceBy);
  up_->setEnabled(e.Up);
  down_->setEnabled(e.Down);
  ticks_->setEnabled(e.Ticks);
  whole_->setEnabled(e.Whole);
  price_->setEnabled(e.Price);
  time_->setEnabled(e.Time);
  reflect_->setEnabled(e.Reflect);
  perBar_->setEnabled(e.PricePerBar);
}

void TfrmPTSqOptions::ShowSetName() { setLabel_->setText(QString::fromStdString(model_.SetName)); }

// The label is rewritten only when SavePanelSet returns true, so otherwise the old name stays on
// show.
void TfrmPTSqOptions::SaveSetClick() {
  if (SavePanelSet(this, TPTSqOptionsModel::SetFilter(), "pth",
                   [this](const std::string& file) { model_.SaveSet(file); }))
    ShowSetName();
}

// Unlike saving, this also passes the panels, since they display the lists that belong to the set.
void TfrmPTSqOptions::LoadSetClick() {
  if (LoadPanelSet(this, TPTSqOptionsModel::SetFilter(), "pth",
                   [this](const std::string& file) { model_.LoadSet(file); }, panels_))
    ShowSetName();
}

// The box is not copied here because its clicks have already set it, and the ratios are in lists
// the panels share with the model. When DoneOrTold returns false the dialog stays open with the
// options already written; the next OK writes them all again.
void TfrmPTSqOptions::OkClick() {
  TRatioList& o = model_.Options;
  o.Price = price_->value();
  o.Time = time_->value();
  o.PricePerTick = perBar_->value();
  o.Reflect = reflect_->isChecked();
  o.UseTics = ticks_->isChecked();
  o.DrawDirectionUp = up_->isChecked();
  o.Repeat = repeat_->isChecked();
  o.Snap = snap_->isChecked();
  o.BoxColor = boxColor_->currentData().toInt();
  o.DrawBorder = border_->isChecked();
  o.ShowLabels = labels_->isChecked();
  if (DoneOrTold(model_.Accept())) accept();
}

}  // namespace vx
