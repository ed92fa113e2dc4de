/*
 * Turns the controls of two dialogs into swing rebuilds on the chart window that owns them. In the
 * manual dialog an edit is copied into the model, which calls back through its Build function to
 * replace the chart's swings, and the model's values are then shown again when the side changes.
 * In the automatic dialog edits go straight to the chart's TSwingsManager inside ChangeSwings, and
 * the grid is read back from it afterwards. Both write their own widgets as well, so a flag
 * (Suppress in the model, refreshing_ in the grid form) must be set around such writes, or they
 * would come back as user edits.
 */
#include "studies/swinganalysis/ui/SwingBuildForms.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ShellHost.h"
#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"
#include "core/text/ComUtils.h"
#include "core/ui/HelpService.h"

namespace vx {

namespace {

constexpr int kManualSwingsHelp = 20002;
constexpr int kAutoSwingsHelp = 20008;

// A length typed above the maximum is taken as the maximum, whatever way it is written.
class TLengthSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // Rewrites the typed text in place before the base class sees it, because QSpinBox would refuse
  // the keystroke that passes the maximum instead of lowering the number. With a maximum of 50,
  // typing 80 leaves 50 in the field. The cursor goes to the end, since the new text may be
  // shorter than its old position. Other text gets an empty optional and the normal check.
  QValidator::State validate(QString& text, int& pos) const override {
    if (const std::optional<int32_t> length = LengthAboveMaximum(text.toStdString(), maximum())) {
      text = QString::number(*length);
      pos = int(text.size());
      return QValidator::Acceptable;
    }
    return QSpinBox::validate(text, pos);
  }
};

// Spin editors for the minimum bars (column 4) and the factor (column 5, 0.1 to 99).
class TDegreeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The stock delegate carries values between cell and spin box through the editor's user
  // property, so creating the editor is enough here. The column numbers must match the order of
  // cells in RefreshGrid; columns 0 to 3 get no editor because RefreshGrid clears their editable
  // flag.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.column() == 4) {
      auto* e = new QSpinBox(parent);
      e->setRange(1, 9999);
      return e;
    }
    if (index.column() == 5) {
      auto* e = new QDoubleSpinBox(parent);
      e->setRange(0.1, 99);
      e->setSingleStep(0.1);
      e->setDecimals(2);
      return e;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
};

}  // namespace

// Creates the three shared buttons without placing them: each derived form adds them to its own
// layout. The chart window is the Qt parent, so the dialog is deleted with it at the latest and
// window_ is not left pointing at a window long gone.
TSwingBuildForm::TSwingBuildForm(TChartChildWindow& window, const QString& caption)
    : QDialog(&window), window_(window) {
  setWindowTitle(caption);
  cmdToggleBars = new QPushButton("Toggle bars", this);
  cmdMoreBars = new QPushButton("+", this);
  cmdMoreBars->setToolTip("More Bars");
  cmdFewerBars = new QPushButton("-", this);
  cmdFewerBars->setToolTip("Fewer Bars");
  for (QPushButton* b : {cmdMoreBars, cmdFewerBars}) b->setFixedWidth(28);
  // More bars on the screen means a smaller scale, so "+" zooms out and "-" zooms in.
  connect(cmdMoreBars, &QPushButton::clicked, this, [this] {
    window_.ChartBox->View.ZoomOut();
    window_.RepaintChart();
  });
  connect(cmdFewerBars, &QPushButton::clicked, this, [this] {
    window_.ChartBox->View.ZoomIn();
    window_.RepaintChart();
  });
  // The present state is read from the chart at each click and not remembered here, so the button
  // still toggles correctly when the bars were hidden or shown elsewhere.
  connect(cmdToggleBars, &QPushButton::clicked, this, [this] {
    TVxState& s = window_.ChartBox->State;
    s.SetBarsVisibility(s.BarsHidden() ? vsBarsShown : vsBarsHidden);
    window_.RepaintChart();
  });
}

// ---- Manual Swings ----

TNewSwingsForm::TNewSwingsForm(TChartChildWindow& window)
    : TSwingBuildForm(window, "Manual Swings"),
      model_(std::make_unique<TNewSwingsModel>(*window.ChartBox->Swings)) {
  // The model has already been built on the chart's Swings object, so the chart box must hold one
  // before this dialog is created.
  setObjectName("NewSwingsForm");
  PrimaryRadioButton = new QRadioButton("Primary", this);
  ReferenceRadioButton = new QRadioButton("Reference", this);
  MinBarsEdit = new QSpinBox(this);
  MinBarsEdit->setObjectName("MinBarsEdit");
  MinBarsEdit->setRange(1, 9999);
  PrimaryMinPercentEdit = new QDoubleSpinBox(this);
  PrimaryMinPercentEdit->setObjectName("PrimaryMinPercentEdit");
  PrimaryMinPercentEdit->setRange(0.01, 999.99);
  PrimaryMinPercentEdit->setDecimals(2);
  PrimaryMinPercentEdit->setSingleStep(0.1);
  chkUseCloses = new QCheckBox("Use Closes", this);
  cmdClose = new QPushButton("&Close", this);
  cmdClose->setToolTip("Close and keep manual swings on chart");
  SaveButton = new QPushButton("&Save", this);
  // Nothing can be saved until the model says so; later the button copies model_->SaveEnabled
  // after a value edit, a change of side and a showing.
  SaveButton->setEnabled(false);
  cmdHelp = new QPushButton("&Help", this);
  auto* sides = new QHBoxLayout;
  sides->addWidget(PrimaryRadioButton);
  sides->addWidget(ReferenceRadioButton);
  auto* fields = new QFormLayout;
  fields->addRow("Min Bars:", MinBarsEdit);
  fields->addRow("Minimum Swing %", PrimaryMinPercentEdit);
  fields->addRow("", chkUseCloses);
  auto* view = new QHBoxLayout;
  view->addWidget(cmdToggleBars);
  view->addWidget(cmdMoreBars);
  view->addWidget(cmdFewerBars);
  view->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveButton);
  buttons->addWidget(cmdClose);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sides);
  layout->addLayout(fields);
  layout->addLayout(view);
  layout->addLayout(buttons);

  TChartChildWindow* w = &window;
  // The model decides when to build and with which side and parameters; this callback does the
  // work on the chart. Chart number and periodicity are read when it runs, so a periodicity
  // changed while the dialog is open is respected. It captures the chart window and not the form.
  model_->Build = [w](bool isPrimary, const TSwingParams& params) {
    w->ChartBox->ReplaceSwingsFromTool(w->ChartNumber, w->ChartBox->Periodicity(), isPrimary,
                                       params);
    w->RepaintChart();
  };
  // Done before the connections below, so that the model's starting values reach the fields
  // without running a handler.
  ModelToFields();
  // The signal is clicked and not toggled: setChecked in showEvent does not send it, so ChooseSide
  // runs once there, by the direct call.
  connect(PrimaryRadioButton, &QRadioButton::clicked, this, [this] { ChooseSide(true); });
  connect(ReferenceRadioButton, &QRadioButton::clicked, this, [this] { ChooseSide(false); });
  // valueChanged also fires when the program sets the value, hence the Suppress test before
  // anything is copied. The model decides whether the new values can be saved, and the button
  // follows it.
  connect(MinBarsEdit, &QSpinBox::valueChanged, this, [this] {
    if (model_->Suppress) return;
    FieldsToModel();
    model_->ValuesChanged();
    SaveButton->setEnabled(model_->SaveEnabled);
  });
  connect(PrimaryMinPercentEdit, &QDoubleSpinBox::valueChanged, this, [this] {
    if (model_->Suppress) return;
    FieldsToModel();
    model_->ValuesChanged();
    SaveButton->setEnabled(model_->SaveEnabled);
  });
  connect(chkUseCloses, &QCheckBox::toggled, this, [this] {
    if (model_->Suppress) return;
    FieldsToModel();
    model_->ReadChoicesAndBuild();
  });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kManualSwingsHelp); });
}

TNewSwingsForm::~TNewSwingsForm() = default;

// Copies all three fields together, in the order MinBars, Percent, UseCloses, so whichever field
// was edited the model gets a complete set.
void TNewSwingsForm::FieldsToModel() {
  model_->Fields = {MinBarsEdit->value(), PrimaryMinPercentEdit->value(), chkUseCloses->isChecked()};
}

void TNewSwingsForm::ModelToFields() {
  const bool saved = model_->Suppress;
  model_->Suppress = true;
  MinBarsEdit->setValue(model_->Fields.MinBars);
  PrimaryMinPercentEdit->setValue(model_->Fields.Percent);
  chkUseCloses->setChecked(model_->Fields.UseCloses);
  model_->Suppress = saved;
}

// Starts on the primary side at each showing, whichever side was used last. Suppress goes on
// first, so ChooseSide selects the side without building; model_->Show() comes after the side and
// the fields are settled, and the Save button is read last because that call may change it.
void TNewSwingsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  model_->Suppress = true;
  PrimaryRadioButton->setChecked(true);
  ChooseSide(true);
  model_->Show();
  SaveButton->setEnabled(model_->SaveEnabled);
}

// Marks the chosen side in bold and hands the choice to the model before the fields are filled, so
// that they show the model's values after the change. Both weights are set explicitly, since the
// font taken from the primary button may already be bold from an earlier call.
void TNewSwingsForm::ChooseSide(bool primary) {
  QFont bold = PrimaryRadioButton->font();
  bold.setBold(true);
  QFont plain = bold;
  plain.setBold(false);
  PrimaryRadioButton->setFont(primary ? bold : plain);
  ReferenceRadioButton->setFont(primary ? plain : bold);
  model_->ChooseSide(primary);  // builds unless suppressed
  ModelToFields();
  SaveButton->setEnabled(model_->SaveEnabled);
}

void TNewSwingsForm::SaveClick() {
  TSwingsManager& swings = *window_.ChartBox->Swings;
  // The update rule is stored per side, and before the dialog opens, so that it is in place when
  // the file is saved. The values are the model's current ones and are not read from the fields.
  if (model_->IsPrimary) {
    swings.Saving().SetPrimaryUpdateMinBars(model_->CurrentMinBars);
    swings.Saving().SetPrimaryUpdatePercent(model_->CurrentPercent);
  } else {
    swings.Saving().SetReferenceUpdateMinBars(model_->CurrentMinBars);
    swings.Saving().SetReferenceUpdatePercent(model_->CurrentPercent);
  }
  // A result above 0 counts as saved; on any other result the chart box is not told of a change.
  // The list of swing files is shown again in both cases.
  if (swings.Saving().SaveAsWithDialog(model_->IsPrimary) > 0) window_.ChartBox->SwingsChanged();
  window_.Host().ShowSwingFiles();
}

// ---- Setup Auto Swings ----

TAutoSwingsSetupForm::TAutoSwingsSetupForm(TChartChildWindow& window)
    : TSwingBuildForm(window, "Setup Auto Swings") {
  setObjectName("AutoSwingsSetupForm");
  // The column positions are shared knowledge: ClickCell acts on 1 to 3, the delegate and
  // CellEdited on 4 and 5, and RefreshGrid fills them in this order. Moving a column means
  // changing all of these.
  DegreesGrid = new QTableWidget(0, 6, this);
  DegreesGrid->setObjectName("DegreesGrid");
  DegreesGrid->setHorizontalHeaderLabels({"Degree", "Primary", "Reference", "Show", "Min Bars",
                                          "ATR Factor"});
  DegreesGrid->verticalHeader()->hide();
  DegreesGrid->setItemDelegate(new TDegreeDelegate(DegreesGrid));
  DegreesGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
  for (int c = 0; c < 6; ++c) DegreesGrid->setColumnWidth(c, c == 0 ? 56 : 72);
  ATRLengthEdit = new TLengthSpinBox(this);
  ATRLengthEdit->setObjectName("ATRLengthEdit");
  // A provisional range: showEvent sets the real maximum from the number of bars before it fills
  // in the length.
  ATRLengthEdit->setRange(1, 2);
  cmdClose = new QPushButton("&Close", this);
  cmdSaveDefault = new QPushButton("Save as Default", this);
  cmdUseDefault = new QPushButton("Use Default", this);
  cmdHelp = new QPushButton("&Help", this);
  auto* length = new QFormLayout;
  length->addRow("Length:", ATRLengthEdit);
  auto* view = new QHBoxLayout;
  view->addLayout(length);
  view->addStretch();
  view->addWidget(cmdToggleBars);
  view->addWidget(cmdMoreBars);
  view->addWidget(cmdFewerBars);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdSaveDefault);
  buttons->addWidget(cmdUseDefault);
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DegreesGrid, 1);
  layout->addLayout(view);
  layout->addLayout(buttons);
  resize(480, 300);

  // Grid rows count from 0 and degrees from 1, so a click in the top row is passed on as degree 1.
  connect(DegreesGrid, &QTableWidget::cellClicked, this,
          [this](int row, int column) { ClickCell(row + 1, column); });
  // cellChanged also fires when RefreshGrid puts items in. Without the flag each such item in
  // columns 4 and 5 would call CellEdited, which refreshes the grid again, without end. The text
  // is handed over as a copy because that refresh replaces the item it came from.
  connect(DegreesGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (refreshing_) return;
    const QTableWidgetItem* item = DegreesGrid->item(row, column);
    if (item) CellEdited(row + 1, column, item->text());
  });
  connect(ATRLengthEdit, &QSpinBox::valueChanged, this, [this](int v) {
    if (!refreshing_) LengthChanged(v);
  });
  connect(cmdSaveDefault, &QPushButton::clicked, this, [this] { SaveAsDefault(); });
  connect(cmdUseDefault, &QPushButton::clicked, this, [this] { UseDefault(); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kAutoSwingsHelp); });
}

// RefreshGrid clears refreshing_ when it ends, so the flag is set again for the length field;
// otherwise the two calls could rebuild the swings just by opening the window. The maximum must
// come before the value: with the initial range of 1 to 2, a length of 14 would be cut to 2.
void TAutoSwingsSetupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshGrid();
  refreshing_ = true;
  ATRLengthEdit->setMaximum(ATRLengthMaximum(window_.RealBarCount()));
  ATRLengthEdit->setValue(window_.ChartBox->Swings->GetCommonATRLength());
  refreshing_ = false;
  window_.ChartBox->ResetMarker();
}

// Rebuilds the cells from the manager, with one row per degree up to the last one; a negative last
// degree gives an empty grid. Degree 1 goes to row 0, and degrees that fall outside the grid are
// skipped.
void TAutoSwingsSetupForm::RefreshGrid() {
  refreshing_ = true;
  TSwingsManager& swings = *window_.ChartBox->Swings;
  const std::vector<TDegreeRow> rows = DegreeRows(swings);
  DegreesGrid->setRowCount(swings.GetLastDegree() < 0 ? 0 : swings.GetLastDegree());
  for (const TDegreeRow& r : rows) {
    const int row = r.Degree - 1;
    if (row < 0 || row >= DegreesGrid->rowCount()) continue;
    const QString cells[] = {QString::number(r.Degree), r.Primary ? "\u2714" : "",
                             r.Reference ? "\u2714" : "", r.Shown ? "\u2714" : "",
                             QString::number(r.MinBars), QString::number(r.Factor, 'f', 2)};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignCenter);
      // The first four columns react to clicks through ClickCell, so typing into them is switched
      // off.
      if (c < 4) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      // The table takes ownership of the new item and deletes the old one, so item pointers must
      // not be kept across a refresh.
      DegreesGrid->setItem(row, c, item);
    }
  }
  refreshing_ = false;
}

// Takes the degree, counted from 1, and ignores the degree column and the two typed columns. The
// change runs inside ChangeSwings, and the whole grid is read back afterwards, so effects on other
// degrees show too.
void TAutoSwingsSetupForm::ClickCell(int row, int column) {
  if (row < 1 || column < 1 || column > 3) return;
  window_.ChartBox->ChangeSwings([&] { ClickDegreeCell(*window_.ChartBox->Swings, row, column); });
  RefreshGrid();
  window_.RepaintChart();
}

// The refresh at the end replaces the typed text with what the manager holds, in the grid's own
// format: a factor of 2.5 kept by it appears as 2.50.
void TAutoSwingsSetupForm::CellEdited(int row, int column, const QString& text) {
  TSwingsManager& swings = *window_.ChartBox->Swings;
  if (column != 4 && column != 5) return;
  // The degree is built again: when it is the primary one, so are the pivots under the marker.
  window_.ChartBox->ChangeSwings([&] {
    if (column == 4)
      swings.SetMinBars(row, MinBarsOfText(text.toStdString()));
    else
      swings.SetATRFactor(row, StrToFloatAnySep(text.toStdString()));
  });
  RefreshGrid();
  window_.RepaintChart();
}

// The cap repeats the field's own limit for direct callers: with a maximum of 50, a call with 80
// sets 50.
void TAutoSwingsSetupForm::LengthChanged(int value) {
  if (value > ATRLengthEdit->maximum()) value = ATRLengthEdit->maximum();
  TSwingsManager& swings = *window_.ChartBox->Swings;
  window_.ChartBox->ChangeSwings([&] { swings.SetCommonATRLength(value); });
  window_.RepaintChart();
}

// Needs nothing from the widgets, because edits have already gone to the manager when they were
// made.
void TAutoSwingsSetupForm::SaveAsDefault() { window_.ChartBox->Swings->SaveSettings(); }

// Loading replaces the settings of the degrees and the length together, so the grid and the field
// are both read back. The flag is set again after RefreshGrid has cleared it; without it the new
// length would start a second rebuild through LengthChanged.
void TAutoSwingsSetupForm::UseDefault() {
  TSwingsManager& swings = *window_.ChartBox->Swings;
  window_.ChartBox->ChangeSwings([&] { swings.LoadSettings(); });
  RefreshGrid();
  refreshing_ = true;
  ATRLengthEdit->setValue(swings.GetCommonATRLength());
  refreshing_ = false;
  window_.RepaintChart();
}

}  // namespace vx
