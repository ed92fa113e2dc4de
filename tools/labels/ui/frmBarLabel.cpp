/*
 * Shows the options of a TBarLabelDialogModel as check boxes and lets the model decide whether the
 * dialog may close. The constructor fills the boxes from the model once; after that the boxes
 * lead, and the model is behind them until OK or Auto is pressed. Both buttons first copy the
 * boxes back with TakeBoxes(), then ask the model, and accept only when it answers true. Since OK
 * and Auto both end as Accepted, the caller tells them apart by AutoLabel().
 */
#include "tools/labels/ui/frmBarLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"

namespace vx {

TfrmBarLabel::TfrmBarLabel(char periodicity, bool hasPrimarySwings, QWidget* parent)
    : QDialog(parent), model_(periodicity, hasPrimarySwings) {
  setObjectName("frmBarLabel");
  setWindowTitle("Bar Date-Price Label Options");
  const TBarLabelOptions& o = model_.Options;
  auto* column = new QVBoxLayout(this);
  auto* items = new QGroupBox("Items to display:", this);
  auto* itemsColumn = new QVBoxLayout(items);
  // Makes one box, adds it to the given layout and returns it for its member. The object name is
  // more than a label here: Box() finds the boxes by it.
  auto check = [&](QBoxLayout* layout, const char* name, const char* caption, bool on) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    c->setChecked(on);
    layout->addWidget(c);
    return c;
  };
  date_ = check(itemsColumn, "chkDate", " Date", o.Date);
  price_ = check(itemsColumn, "chkPrice", " Price", o.Price);
  change_ = check(itemsColumn, "chkPriceChange", " Price Change", o.PriceChange);
  percent_ = check(itemsColumn, "chkPricePercentChange", " Price Percent Change",
                   o.PercentChange);
  deltaTD_ = check(itemsColumn, "chkDeltaTD", " Number of TDs (#Bars)", o.DeltaTD);
  deltaCD_ = check(itemsColumn, "ChkDeltaCD", " Number of CDs", o.DeltaCD);
  roc_ = check(itemsColumn, "chkROCbars", " ROC (Bars)", o.ROC);
  ratios_ = check(itemsColumn, "chkSwingRatios", "Ret and APP Ratios", o.SwingRatios);
  column->addWidget(items);
  closes_ = check(column, "chkUseCloses", " Use closing prices", o.ShowClose);
  // Disabling a box does not clear it. Its check still shows the option, and TakeBoxes() reads it
  // like the others, so the value passes through unchanged.
  deltaCD_->setEnabled(model_.DeltaCDEnabled);

  auto* pivots = new QGroupBox(this);
  auto* pivotsColumn = new QVBoxLayout(pivots);
  // The two pivot boxes start unchecked whatever the model holds, and they reach the model through
  // the Auto button alone.
  highs_ = check(pivotsColumn, "chkPivotHighs", " Label swing pivot highs", false);
  lows_ = check(pivotsColumn, "chkPivotLows", " Label swing pivot lows", false);
  auto_ = new QPushButton("Auto", this);
  auto_->setObjectName("AutoLabelButton");
  pivotsColumn->addWidget(auto_);
  for (QWidget* w : std::initializer_list<QWidget*>{highs_, lows_, auto_})
    w->setEnabled(model_.PivotControlsEnabled);
  column->addWidget(pivots);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelBtn");
  auto* help = new QPushButton("Help", this);
  help->setObjectName("HelpBtn");
  for (QPushButton* b : {ok_, cancel, help}) buttons->addWidget(b);
  column->addLayout(buttons);
  // The boxes must be in the model before Ok() is asked, or it would judge the options from the
  // opening of the dialog. On false the dialog stays open with the user's checks in place.
  connect(ok_, &QPushButton::clicked, this, [this] {
    TakeBoxes();
    if (model_.Ok()) accept();
  });
  // Like OK, but the pivot choices are copied too, since TakeBoxes() leaves them out and Auto()
  // needs them. On false the dialog stays open here as well.
  connect(auto_, &QPushButton::clicked, this, [this] {
    TakeBoxes();
    model_.LabelHighs = highs_->isChecked();
    model_.LabelLows = lows_->isChecked();
    if (model_.Auto()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { ShowHelpContext(TBarLabelDialogModel::kHelpContext); });
}

// Gives null when no check box has the name. The match is case-sensitive, so "ChkDeltaCD" with its
// capital C is found and "chkDeltaCD" is not.
QCheckBox* TfrmBarLabel::Box(const char* name) const {
  return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Overwrites the model's display options with the boxes, disabled ones included. Cancel never
// comes here, so it leaves Options untouched.
void TfrmBarLabel::TakeBoxes() {
  TBarLabelOptions& o = model_.Options;
  o.Date = date_->isChecked();
  o.Price = price_->isChecked();
  o.PriceChange = change_->isChecked();
  o.PercentChange = percent_->isChecked();
  o.DeltaTD = deltaTD_->isChecked();
  o.DeltaCD = deltaCD_->isChecked();
  o.ROC = roc_->isChecked();
  o.SwingRatios = ratios_->isChecked();
  o.ShowClose = closes_->isChecked();
}

}  // namespace vx
