/*
 * Builds four option dialogs in code and carries values between their controls and the options
 * behind them. The two level dialogs and the Fast FibT dialog fill their controls while being
 * constructed. The wave band dialog only lays out its grid then, and is filled by Execute, which
 * must run before OK is pressed. OK copies the controls back and closes the dialog only when the
 * save or the model's Accept goes through, while the other closing button just rejects.
 */
#include "tools/options/ui/LevelOptionForms.h"
#include "core/ui/ControlHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/ui/ChildWidgets.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/Win95ColorButton.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"

namespace vx {

namespace {

// The parent owns the button. The forms read the picked colour back with Color() on OK, so a pick
// does not touch the options before that.
TWin95ColorButton* ColorButton(QWidget* parent, int32_t color) {
  auto* b = new TWin95ColorButton(parent);
  b->setObjectName("LineColorButton");
  b->SetButtonCaption("&More...");
  b->SetColor(color);
  b->setMinimumSize(40, 22);
  return b;
}

// OK (or its caption), Help and Cancel (or "Close") under a dialog.
QHBoxLayout* Buttons(QDialog* d, int help, const char* cancelCaption, QPushButton** ok,
                     QPushButton** cancel = nullptr) {
  // The buttons belong to the dialog, but this layout has no parent until the caller adds it to
  // its column. OK is left unconnected here, so each form must connect it to its own saving code.
  auto* line = new QHBoxLayout;
  line->addStretch(1);
  *ok = new QPushButton("OK", d);
  (*ok)->setObjectName("OKBtn");
  (*ok)->setDefault(true);
  auto* helpButton = new QPushButton("Help", d);
  helpButton->setObjectName("HelpBtn");
  auto* c = new QPushButton(cancelCaption, d);
  c->setObjectName("CancelBtn");
  if (cancel) *cancel = c;
  // The order of this list is the order from left to right, and the stretch added before it pushes
  // the buttons to the right edge.
  for (QPushButton* b : {*ok, helpButton, c}) line->addWidget(b);
  QObject::connect(c, &QPushButton::clicked, d, &QDialog::reject);
  // The help number is captured by value because the lambda outlives this call.
  QObject::connect(helpButton, &QPushButton::clicked, d, [help] { ShowHelpContext(help); });
  return line;
}

QHBoxLayout* ColorLine(QWidget* parent, TWin95ColorButton* button) {
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Line color:", parent));
  line->addWidget(button);
  line->addStretch(1);
  return line;
}

}  // namespace

// ---- Previous day levels ----

TLastDayProjectionForm::TLastDayProjectionForm(QWidget* parent) : QDialog(parent) {
  setObjectName("LastDayProjectionForm");
  setWindowTitle("Previous Day Levels");
  auto* column = new QVBoxLayout(this);
  // The ticks are taken from options_ once, here. A change made later through Options() does not
  // show, and OK overwrites it with the state of the boxes.
  labels_ = NamedCheck(this, "chkLabelsOn", "Labels On", options_.PrintLabels);
  high_ = NamedCheck(this, "chkHigh", "High", options_.High);
  low_ = NamedCheck(this, "chkLow", "Low", options_.Low);
  open_ = NamedCheck(this, "chkOpen", "Open", options_.Open);
  close_ = NamedCheck(this, "chkClose", "Close", options_.Close);
  for (QCheckBox* c : {labels_, high_, low_, open_, close_}) column->addWidget(c);
  color_ = ColorButton(this, options_.LineColor);
  column->addLayout(ColorLine(this, color_));
  column->addLayout(Buttons(this, kHelpContext, "Cancel", &ok_));
  // OK goes to OkClick rather than straight to accept, so that a failed save can keep the dialog
  // open.
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
}

// Looks the box up by the object name given in the constructor, so "chkHigh" finds the High box.
// The match is case-sensitive, and an unknown name gives nullptr.
QCheckBox* TLastDayProjectionForm::Box(const char* name) const {
  return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Every control is copied before Save, so the options are written as one whole. If Save returns
// false the dialog stays open with the user's choices still in the controls, and OK can be pressed
// again.
void TLastDayProjectionForm::OkClick() {
  options_.PrintLabels = labels_->isChecked();
  options_.High = high_->isChecked();
  options_.Low = low_->isChecked();
  options_.Open = open_->isChecked();
  options_.Close = close_->isChecked();
  options_.LineColor = color_->Color();
  if (options_.Save()) accept();
}

// ---- Daily pivot levels ----

TDailyPivotLevelsForm::TDailyPivotLevelsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DailyPivotLevelsForm");
  setWindowTitle("Daily Pivot Levels");
  auto* column = new QVBoxLayout(this);
  labels_ = NamedCheck(this, "chkLabelsOn", "Labels On", options_.PrintLabels);
  r1_ = NamedCheck(this, "chkR1", "R1", options_.R1);
  s1_ = NamedCheck(this, "chkS1", "S1", options_.S1);
  r2_ = NamedCheck(this, "chkR2", "R2", options_.R2);
  s2_ = NamedCheck(this, "chkS2", "S2", options_.S2);
  thick_ = NamedCheck(this, "chkThick", "Thick", options_.Thick);
  for (QCheckBox* c : {labels_, r1_, s1_, r2_, s2_, thick_}) column->addWidget(c);
  color_ = ColorButton(this, options_.LineColor);
  column->addLayout(ColorLine(this, color_));
  // Cancel is handed out as well, because this form offers it through CancelButton().
  column->addLayout(Buttons(this, kHelpContext, "Cancel", &ok_, &cancel_));
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
}

QCheckBox* TDailyPivotLevelsForm::Box(const char* name) const {
  return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Each box needs its line here as well as in the constructor; a box missing here would show its
// option but never change it.
void TDailyPivotLevelsForm::OkClick() {
  options_.PrintLabels = labels_->isChecked();
  options_.R1 = r1_->isChecked();
  options_.S1 = s1_->isChecked();
  options_.R2 = r2_->isChecked();
  options_.S2 = s2_->isChecked();
  options_.Thick = thick_->isChecked();
  options_.LineColor = color_->Color();
  if (options_.Save()) accept();
}

// ---- Fast FibT projections ----

TFastFibTProjectionsForm::TFastFibTProjectionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("FastFibTProjectionsForm");
  setWindowTitle("Fast FibT Projections");
  auto* column = new QVBoxLayout(this);
  // The three lists match by position: panel 2 is "Alternate", named AppRatios, and works on
  // model_.App. The panels keep reaching into model_, so it must outlive them. The callback uses
  // setLabel_, which is assigned only after this call returns, so it must not run during the call.
  const TThreeRatioPanels made = AddThreeRatioPanels(
      this, column, {"H - H or L - L", "Retracement", "Alternate"},
      {"HHLLRatios", "RetRatios", "AppRatios"}, {&model_.HHLL, &model_.Ret, &model_.App},
      [this] { ShowSetName(); });
  panels_ = made.Panels;
  setLabel_ = made.SetLabel;

  auto* switches = new QHBoxLayout;
  labels_ = NamedCheck(this, "chkLabelsOn", "Labels on", model_.Options.LabelsOn);
  switches->addWidget(labels_);
  color_ = ColorButton(this, model_.Options.LineColor);
  switches->addLayout(ColorLine(this, color_));
  column->addLayout(switches);

  auto* sets = new QHBoxLayout;
  // Names the button, adds it to the row and returns it for connecting. The order of the calls
  // below is therefore the order on screen.
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    sets->addWidget(b);
    return b;
  };
  connect(button("AllButton", "All"), &QPushButton::clicked, this, [this] {
    for (TVxRatiosSetup* p : panels_) p->SetAll(true);
    ShowSetName();
  });
  connect(button("NoneButton", "None"), &QPushButton::clicked, this, [this] {
    for (TVxRatiosSetup* p : panels_) p->SetAll(false);
    ShowSetName();
  });
  connect(button("SaveSetButton", "&Save Set"), &QPushButton::clicked, this,
          [this] { SaveSetClick(); });
  connect(button("LoadSetButton", "&Load Set"), &QPushButton::clicked, this,
          [this] { LoadSetClick(); });
  sets->addStretch(1);
  column->addLayout(sets);
  // "Close" rejects like Cancel. A set already written with Save Set stays on disk, while the
  // labels tick and line colour reach the model only through OK.
  column->addLayout(Buttons(this, TFastFibTProjectionsModel::kHelpContext, "Close", &ok_));
  // Only the tick and the colour are copied, since the ratio panels work directly on the model's
  // three ratio lists.
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_.Options.LabelsOn = labels_->isChecked();
    model_.Options.LineColor = color_->Color();
    if (DoneOrTold(model_.Accept())) accept();
  });
  ShowSetName();
}

// The controls go while the models they reach stand (core/ui/ChildWidgets.h).
TFastFibTProjectionsForm::~TFastFibTProjectionsForm() { DeleteChildWidgets(*this); }

void TFastFibTProjectionsForm::ShowSetName() {
  setLabel_->setText(QString::fromStdString(model_.Options.CurrentSet));
}

namespace {
// The pattern after the bar has to agree with kSetExtension, which is passed beside it.
const char* const kFastFibFilter = "Fast fibT projections|*.fft";
}

// One chosen name stands for three files: picking myset.fft also writes myset.ffr and myset.ffa.
// The label is refreshed only when SavePanelSet reports success.
void TFastFibTProjectionsForm::SaveSetClick() {
  if (SavePanelSet(this, kFastFibFilter, TFastFibTProjectionsModel::kSetExtension,
                   [this](const std::string& file) { model_.SaveSet(file); }))
    ShowSetName();
}

// Loading replaces the ratios beneath the panels, so panels_ is passed along for their rows to
// show the new values.
void TFastFibTProjectionsForm::LoadSetClick() {
  if (LoadPanelSet(this, kFastFibFilter, TFastFibTProjectionsModel::kSetExtension,
                   [this](const std::string& file) { model_.LoadSet(file); }, panels_))
    ShowSetName();
}

// ---- Wave bands ----

TWaveBandOptionsForm::TWaveBandOptionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("WaveBandOptionsForm");
  setWindowTitle("Wave Band Options");
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  using M = TWaveBandOptionsModel;
  // Grid row 0 holds the range captions and column 0 the band captions, so every box is shifted by
  // one. Band 2, range 1 is named "Band2Range1" and sits in grid row 3, column 2.
  for (int r = 0; r < M::kRanges; ++r)
    grid->addWidget(new QLabel(M::RangeCaption(r), this), 0, r + 1, Qt::AlignCenter);
  for (int b = 0; b < M::kBands; ++b) {
    grid->addWidget(new QLabel(M::BandCaption(b), this), b + 1, 0);
    for (int r = 0; r < M::kRanges; ++r) {
      // A skipped place stays nullptr in boxes_, which is why the loops below test Box before
      // using it. boxes_ is fixed at 5 by 3, so kBands and kRanges must not grow beyond that.
      if (!M::HasBox(b, r)) continue;
      auto* box = new QCheckBox(this);
      box->setObjectName(QString("Band%1Range%2").arg(b).arg(r));
      boxes_[size_t(b)][size_t(r)] = box;
      grid->addWidget(box, b + 1, r + 1, Qt::AlignCenter);
    }
  }
  column->addLayout(grid);
  column->addLayout(Buttons(this, M::kHelpContext, "Cancel", &ok_));
  connect(ok_, &QPushButton::clicked, this, [this] {
    // A fresh model is made from the bands, and only places with a box are overwritten. The others
    // keep what the model itself gave them.
    TWaveBandOptionsModel model(bands_);
    for (int b = 0; b < M::kBands; ++b)
      for (int r = 0; r < M::kRanges; ++r)
        if (QCheckBox* box = Box(b, r)) model.Ticked[size_t(b)][size_t(r)] = box->isChecked();
    if (DoneOrTold(model.Accept())) accept();
  });
}

// The bands are not owned and are used again when OK is pressed, so they must stay alive until
// this returns. The ticks are set anew on every call, so leftovers of a cancelled run do not show
// the next time.
int TWaveBandOptionsForm::Execute(IWaveBandSelection* bands) {
  if (!bands) return QDialog::Rejected;
  bands_ = bands;
  const TWaveBandOptionsModel model(bands);
  for (int b = 0; b < TWaveBandOptionsModel::kBands; ++b)
    for (int r = 0; r < TWaveBandOptionsModel::kRanges; ++r)
      if (QCheckBox* box = Box(b, r)) box->setChecked(model.Ticked[size_t(b)][size_t(r)]);
  return ExecModal(*this);
}

}  // namespace vx
