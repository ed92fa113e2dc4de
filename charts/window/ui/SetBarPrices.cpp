/*
 * Lets the user type four prices for one bar and passes them to a TWhatIfPrices object, which
 * stands between the edits and the bar. SetBar comes first, then showing the dialog loads the
 * edits from the bar. From then on each change in an edit sends all four prices on, while Ok
 * checks them and closes only when no problem is found. Until SetBar has been called there are no
 * prices, and the methods that use them do nothing.
 */
#include "charts/window/ui/SetBarPrices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/chart/Bars.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/ChildWidgets.h"
#include "core/ui/HelpService.h"
#include "core/ui/PriceEdit.h"

namespace vx {

TSetBarPricesForm::TSetBarPricesForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Set What-If Bar Prices"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The change signal is connected here, before a bar is set; PriceChange tests prices_ because an
  // edit may signal that early.
  auto edit = [this](const char* name) {
    auto* e = new TPriceEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(110);
    connect(e, &TPriceEdit::OnChange, this, [this] { PriceChange(); });
    return e;
  };
  OpenLabel = new QLabel(QStringLiteral("Open"), this);
  HighLabel = new QLabel(QStringLiteral("High"), this);
  LowLabel = new QLabel(QStringLiteral("Low"), this);
  CloseLabel = new QLabel(QStringLiteral("Close"), this);
  OpenPriceEdit = edit("OpenPriceEdit");
  HighPriceEdit = edit("HighPriceEdit");
  LowPriceEdit = edit("LowPriceEdit");
  ClosePriceEdit = edit("ClosePriceEdit");
  denomLabel = new QLabel(this);
  denomLabel->setObjectName(QStringLiteral("denomLabel"));
  RemoveButton = new QPushButton(QStringLiteral("Remove Bar"), this);
  RemoveButton->setToolTip(QStringLiteral("Remove bar and close this dialog"));
  cmdOK = new QPushButton(QStringLiteral("Ok"), this);
  cmdOK->setDefault(true);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(OpenLabel, 0, 0);
  grid->addWidget(OpenPriceEdit, 0, 1);
  grid->addWidget(HighLabel, 1, 0);
  grid->addWidget(HighPriceEdit, 1, 1);
  grid->addWidget(LowLabel, 2, 0);
  grid->addWidget(LowPriceEdit, 2, 1);
  grid->addWidget(CloseLabel, 3, 0);
  grid->addWidget(ClosePriceEdit, 3, 1);
  grid->addWidget(denomLabel, 4, 1, Qt::AlignRight);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RemoveButton);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdHelp);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // Closes only on success, so after a refused price the dialog stays open with the typed text.
    if (ApplyPrices()) accept();
  });
  connect(RemoveButton, &QPushButton::clicked, this, [this] {
    // Removal ends in reject(), the same result as closing the window, so the caller must ask
    // RemoveRequested to tell them apart.
    if (prices_) prices_->Remove = true;
    reject();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
}

// The edits go while the prices they reach stand (core/ui/ChildWidgets.h).
TSetBarPricesForm::~TSetBarPricesForm() { DeleteChildWidgets(*this); }

// Replaces the earlier prices object together with its Remove mark. The edits are not touched
// here; they follow at the next show or LoadPrices call.
void TSetBarPricesForm::SetBar(TBar& bar, int denominator, std::function<void()> afterChange) {
  prices_ = std::make_unique<TWhatIfPrices>(bar, std::move(afterChange));
  denominator_ = denominator;
}

void TSetBarPricesForm::showEvent(QShowEvent* event) {
  // Cleared at every show: a removal asked for in an earlier session would otherwise still be
  // reported after this one.
  if (prices_) prices_->Remove = false;
  LoadPrices();
  QDialog::showEvent(event);
}

void TSetBarPricesForm::LoadPrices() {
  if (!prices_) return;
  // Marks the time in which the edits are filled one by one. SetValue may signal a change, and
  // until the last edit is set the four together are a mix of old and new prices.
  prices_->Loading = true;
  // All four prices are read before the first edit is set, so nothing the filling triggers can
  // alter the values still to come.
  const TWhatIfPrices::TPrices p = prices_->Current();
  const std::pair<TPriceEdit*, double> edits[] = {
      {OpenPriceEdit, p.Open}, {HighPriceEdit, p.High}, {LowPriceEdit, p.Low},
      {ClosePriceEdit, p.Close}};
  for (const auto& [e, value] : edits) {
    // The denominator goes in before the value, so that the edit has the chart's price format when
    // the price arrives.
    e->SetDenominator(denominator_);
    e->SetValue(value);
  }
  prices_->Loading = false;
  const std::string label = DenominatorLabel(denominator_);
  denomLabel->setText(QString::fromStdString(label));
  // A denominator without a label text hides the label instead of leaving an empty one.
  denomLabel->setVisible(!label.empty());
}

// Reads the four edits as typed. Each gets its label's text along, so the wording on the form is
// also the name handed over with the price.
TWhatIfPrices::TTypedPrices TSetBarPricesForm::Edited() const {
  auto typed = [](const TPriceEdit* edit, const QLabel* label) {
    return edit->Typed(label->text().toStdString());
  };
  return {typed(OpenPriceEdit, OpenLabel), typed(HighPriceEdit, HighLabel),
          typed(LowPriceEdit, LowLabel), typed(ClosePriceEdit, CloseLabel)};
}

void TSetBarPricesForm::PriceChange() {
  if (prices_) prices_->Changed(Edited());
}

bool TSetBarPricesForm::ApplyPrices() {
  // Without a bar there is nothing to write, and true lets Ok close the dialog.
  if (!prices_) return true;
  const TWhatIfPrices::TTypedPrices edited = Edited();
  // The check runs on the same reading that is applied below, and before it, so refused prices are
  // not applied by Ok.
  const TWhatIfPrices::TProblem problem = TWhatIfPrices::Check(edited);
  using F = TWhatIfPrices::TField;
  if (problem.Field != F::None) {
    ShowMessageBox(problem.Text);
    // Open, High and Low are tested by name and what remains is Close; a new field in TField would
    // land on the Close edit unless it is added here.
    TPriceEdit* edit = problem.Field == F::Open   ? OpenPriceEdit
                       : problem.Field == F::High ? HighPriceEdit
                       : problem.Field == F::Low  ? LowPriceEdit
                                                  : ClosePriceEdit;
    edit->WholeBox()->setFocus();
    return false;
  }
  prices_->Apply(edited);
  return true;
}

}  // namespace vx
