/*
 * Lets the user pick a chart, or two series to combine, and turns the choice into an open request.
 * The form draws what Model holds: selections, the spread switch and the two series go to the
 * model as they happen, while conversion, spread kind, factors and template row are collected by
 * SyncModel at OK. Model.Accept then agrees or refuses, and Request reads the model after the
 * dialog has closed. Grid rows are model indexes, and filling_ keeps the form's own changes to the
 * grids from coming back as user selections.
 */
#include "charts/window/ui/frmOpenChart.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {

// Makes an empty read-only table in which one whole row is selected at a time. Callers set the row
// count and cells later.
QTableWidget* Grid(QWidget* parent, const QStringList& columns) {
  auto* g = new QTableWidget(0, columns.size(), parent);
  g->setHorizontalHeaderLabels(columns);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(18);
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

QDoubleSpinBox* FactorEdit(QWidget* parent) {
  auto* e = new QDoubleSpinBox(parent);
  e->setLocale(QLocale::c());  // "1.000"
  e->setDecimals(3);
  // The range has to be set: a QDoubleSpinBox starts with 0 to 99.99, which would shut out
  // negative and large factors.
  e->setRange(-1e9, 1e9);
  e->setValue(1.0);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return e;
}

}  // namespace

// Loads the model before any control is made, fills the portfolio grid and connects the signals
// last. What depends on the current choice is set in showEvent. A failed load leaves as an
// exception, which ChooseChartToOpen reports.
TfrmOpenChart::TfrmOpenChart(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Load a Data File"));
  // No system menu buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    Model.Load();
  } catch (...) {
    // Override cursors form a stack, so the one set above has to be taken off on this path too, or
    // the wait cursor would outlast the dialog.
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();

  grdPortfolios = Grid(this, {QStringLiteral("Name")});
  grdPortfolios->setObjectName(QStringLiteral("grdPortfolios"));
  grdCharts = Grid(this, {QStringLiteral("Name"), QStringLiteral("Type")});
  grdCharts->setObjectName(QStringLiteral("grdCharts"));
  grdCharts->setToolTip(QStringLiteral("The list of data files."));
  // Here the name column takes the spare width and the type column fits its text, in place of the
  // stretched last column that Grid sets up.
  grdCharts->horizontalHeader()->setStretchLastSection(false);
  grdCharts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grdCharts->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  txtSearch = new QLineEdit(this);
  txtSearch->setPlaceholderText(QStringLiteral("Search"));

  grpConversions = new QGroupBox(QStringLiteral(" Conversions "), this);
  optNone = new QRadioButton(QStringLiteral("None"), grpConversions);
  optWeekly = new QRadioButton(QStringLiteral("Daily to weekly"), grpConversions);
  optMonthly = new QRadioButton(QStringLiteral("Daily to monthly"), grpConversions);
  auto* conv = new QVBoxLayout(grpConversions);
  conv->addWidget(optNone);
  conv->addWidget(optWeekly);
  conv->addWidget(optMonthly);
  optNone->setChecked(true);

  chkMakeSpread = new QCheckBox(QStringLiteral("Spreads, Ratios, and Products"), this);
  cmdSelectDataFile1 = new QToolButton(this);
  cmdSelectDataFile1->setText(QStringLiteral("1"));
  cmdSelectDataFile2 = new QToolButton(this);
  cmdSelectDataFile2->setText(QStringLiteral("2"));
  SpreadFileOneLabel = new QLabel(this);
  SpreadFileTwoLabel = new QLabel(this);
  SpreadDifferenceRadioButton = new QRadioButton(QStringLiteral("Spread"), this);
  SpreadQuotientRadioButton = new QRadioButton(QStringLiteral("Ratio"), this);
  SpreadProductRadioButton = new QRadioButton(QStringLiteral("Product"), this);
  // The group makes the three kinds exclude each other. SyncModel reads the buttons themselves,
  // not the group's ids.
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(SpreadDifferenceRadioButton, skSpread);
  kinds->addButton(SpreadQuotientRadioButton, skRatio);
  kinds->addButton(SpreadProductRadioButton, skProduct);
  SpreadDifferenceRadioButton->setChecked(true);
  Factor1Edit = FactorEdit(this);
  Factor2Edit = FactorEdit(this);
  Factor3Edit = FactorEdit(this);

  useTemplateCheckBox = new QCheckBox(QStringLiteral("Use an indicator template"), this);
  FileListBox1 = new QListWidget(this);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);

  // Layout: the two grids left, the choices right, the buttons below.
  auto* spread = new QGridLayout;
  spread->addWidget(chkMakeSpread, 0, 0, 1, 3);
  spread->addWidget(cmdSelectDataFile1, 1, 0);
  spread->addWidget(SpreadFileOneLabel, 1, 1, 1, 2);
  spread->addWidget(cmdSelectDataFile2, 2, 0);
  spread->addWidget(SpreadFileTwoLabel, 2, 1, 1, 2);
  spread->addWidget(SpreadDifferenceRadioButton, 3, 0);
  spread->addWidget(SpreadQuotientRadioButton, 3, 1);
  spread->addWidget(SpreadProductRadioButton, 3, 2);
  spread->addWidget(Factor1Edit, 4, 0);
  spread->addWidget(Factor2Edit, 4, 1);
  spread->addWidget(Factor3Edit, 4, 2);
  auto* rightPanel = new QWidget(this);
  rightPanel->setFixedWidth(370);  // the grids keep their width when the spread controls show
  auto* right = new QVBoxLayout(rightPanel);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(grpConversions);
  // Adding the nested layout to the panel's layout also makes the panel the parent of the spread
  // controls, which were created as children of the dialog.
  right->addLayout(spread);
  right->addWidget(useTemplateCheckBox);
  right->addWidget(FileListBox1);
  auto* charts = new QVBoxLayout;
  charts->addWidget(txtSearch);
  charts->addWidget(grdCharts);
  auto* top = new QHBoxLayout;
  top->addWidget(grdPortfolios, 2);
  top->addLayout(charts, 3);
  top->addWidget(rightPanel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
  resize(760, 400);

  FillPortfolios();

  // The signal also comes when only the column changes, with the same row again, and with row -1
  // when no cell is current.
  connect(grdPortfolios, &QTableWidget::currentCellChanged, this,
          [this](int row) { PortfolioChanged(row); });
  connect(grdCharts, &QTableWidget::currentCellChanged, this,
          [this](int row) { ChartChanged(row); });
  connect(grdCharts, &QTableWidget::cellDoubleClicked, this, [this] { cmdOKClick(); });
  // A match is selected through the grid, so it reaches the model by ChartChanged just like a
  // click. Without a match the current row stays.
  connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int row = Model.FindChart(t.toStdString());
    if (row >= 0) grdCharts->setCurrentCell(row, 0);
  });
  // clicked, not toggled: the setChecked(false) in showEvent does not come through here, so it
  // leaves the model's switch alone.
  connect(chkMakeSpread, &QCheckBox::clicked, this, [this](bool on) {
    Model.SetMakeSpread(on);
    UpdateSpreadControls();
  });
  // The label is read back from the model after TakeSeries, so it shows the series that Request
  // will use.
  connect(cmdSelectDataFile1, &QToolButton::clicked, this, [this] {
    Model.TakeSeries(1);
    SpreadFileOneLabel->setText(QString::fromStdString(Model.Series1.Name));
    UpdateOk();
  });
  connect(cmdSelectDataFile2, &QToolButton::clicked, this, [this] {
    Model.TakeSeries(2);
    SpreadFileTwoLabel->setText(QString::fromStdString(Model.Series2.Name));
    UpdateOk();
  });
  // toggled also fires for a setChecked in code that changes the state. From showEvent it writes
  // back the value the model already has.
  connect(useTemplateCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    Model.UseTemplate = on;
    FileListBox1->setEnabled(on && Model.UseTemplateEnabled);
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
  connect(cmdCancel, &QPushButton::clicked, this, &TfrmOpenChart::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kOpenChartHelpContext); });
}

// Row i shows Portfolios[i], and PortfolioChanged passes the row on as that index, so the grid
// must keep the model's order; sorting it would select the wrong entry.
void TfrmOpenChart::FillPortfolios() {
  filling_ = true;
  grdPortfolios->setRowCount(static_cast<int>(Model.Portfolios.size()));
  for (size_t i = 0; i < Model.Portfolios.size(); ++i)
    grdPortfolios->setItem(static_cast<int>(i), 0,
                           new QTableWidgetItem(QString::fromStdString(Model.Portfolios[i].Name)));
  filling_ = false;
}

void TfrmOpenChart::FillCharts() {
  // Resizing can move the current cell: going from 5 rows to 2 with row 4 current raises a change,
  // which ChartChanged has to ignore. filling_ is a plain flag, not a counter, so this method ends
  // any filling section it is called from.
  filling_ = true;
  grdCharts->setRowCount(static_cast<int>(Model.Charts.size()));
  for (size_t i = 0; i < Model.Charts.size(); ++i) {
    // The table owns its items; setItem frees the one that was in the cell.
    grdCharts->setItem(static_cast<int>(i), 0,
                       new QTableWidgetItem(QString::fromStdString(Model.Charts[i]->Name)));
    grdCharts->setItem(static_cast<int>(i), 1,
                       new QTableWidgetItem(QString::fromStdString(Model.Charts[i]->Type)));
  }
  // The model's choice is put into the grid while filling_ is still set, so SelectChart is not
  // called again for it.
  if (Model.ChartIndex >= 0) grdCharts->setCurrentCell(Model.ChartIndex, 0);
  filling_ = false;
}

// Starts each showing from Model.Show, then brings the controls in line with it. The order
// matters: the model comes first, the chart list follows the portfolio, and UpdateSpreadControls
// comes after both because it also settles whether OK is enabled.
void TfrmOpenChart::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Model.Show();
  SpreadFileOneLabel->clear();
  SpreadFileTwoLabel->clear();
  FileListBox1->clear();
  for (const std::string& t : Model.Templates) FileListBox1->addItem(QString::fromStdString(t));
  // A cleared list has current row -1; the first template is made current so that SyncModel finds
  // a real index.
  if (!Model.Templates.empty()) FileListBox1->setCurrentRow(0);
  useTemplateCheckBox->setEnabled(Model.UseTemplateEnabled);
  chkMakeSpread->setChecked(false);
  useTemplateCheckBox->setChecked(Model.UseTemplate);
  // Needed besides the toggled handler, which stays silent when the box already had this state.
  FileListBox1->setEnabled(Model.UseTemplate && Model.UseTemplateEnabled);
  filling_ = true;
  if (Model.PortfolioIndex >= 0) grdPortfolios->setCurrentCell(Model.PortfolioIndex, 0);
  // Ended before FillCharts, which sets and clears the same flag.
  filling_ = false;
  FillCharts();
  UpdateSpreadControls();
  // An empty list is reported only when a portfolio is selected; with no portfolio there is
  // nothing to report.
  if (Model.Charts.empty() && Model.PortfolioIndex >= 0) ShowMessageBox(kNoChartsMessage);
  QApplication::restoreOverrideCursor();
  grdCharts->setFocus();
}

void TfrmOpenChart::PortfolioChanged(int row) {
  if (filling_) return;
  const bool any = Model.SelectPortfolio(row);
  // The grid and controls are renewed even when SelectPortfolio returns false, so the old
  // portfolio's charts are gone before the message shows.
  FillCharts();
  UpdateSpreadControls();
  if (!any) ShowMessageBox(kNoChartsMessage);
}

void TfrmOpenChart::ChartChanged(int row) {
  if (filling_) return;
  // On a refusal OK is brought up to date before the message appears.
  if (!Model.SelectChart(row)) {
    UpdateOk();
    ShowMessageBox(kNoChartsMessage);
    return;
  }
  UpdateSpreadControls();
}

void TfrmOpenChart::UpdateSpreadControls() {
  const bool on = Model.MakeSpread;
  for (QWidget* w : std::initializer_list<QWidget*>{
           SpreadDifferenceRadioButton, SpreadQuotientRadioButton, SpreadProductRadioButton,
           cmdSelectDataFile1, cmdSelectDataFile2, SpreadFileOneLabel, SpreadFileTwoLabel,
           Factor1Edit, Factor2Edit, Factor3Edit})
    w->setVisible(on);
  // The conversion goes back to None whenever this runs with the spread on, also after a change of
  // chart. The earlier choice is not restored when the spread is switched off.
  if (on) optNone->setChecked(true);
  grpConversions->setEnabled(Model.ConversionsEnabled);
  UpdateOk();
}

void TfrmOpenChart::UpdateOk() { cmdOK->setEnabled(Model.OkEnabled()); }

// Has to run before Accept and Request, which work from the model and not from the controls. With
// no conversion or kind button checked, the chains end in cvNone and skSpread; an empty template
// list gives index -1.
void TfrmOpenChart::SyncModel() {
  Model.Conversion = optWeekly->isChecked()    ? cvWeekly
                     : optMonthly->isChecked() ? cvMonthly
                                               : cvNone;
  Model.SpreadKind = SpreadProductRadioButton->isChecked()    ? skProduct
                     : SpreadQuotientRadioButton->isChecked() ? skRatio
                                                              : skSpread;
  Model.Factor1 = Factor1Edit->value();
  Model.Factor2 = Factor2Edit->value();
  Model.Factor3 = Factor3Edit->value();
  Model.UseTemplate = useTemplateCheckBox->isChecked();
  Model.TemplateIndex = FileListBox1->currentRow();
}

void TfrmOpenChart::cmdOKClick() {
  // A double click in the chart grid also lands here, past the button, so the button's state is
  // checked by hand.
  if (!cmdOK->isEnabled() || !cmdOK->isVisible()) return;
  SyncModel();
  // An empty result means the model agrees. A refusal keeps the dialog open and sends the user
  // back to the portfolios.
  if (const std::optional<TRefusal> refused = Model.Accept()) {
    QApplication::beep();
    ShowMessageDialog(refused->Message, mtInformation, mbOK);
    grdPortfolios->setFocus();
    return;
  }
  accept();
}

void TfrmOpenChart::reject() { QDialog::reject(); }

// For a spread the first series fills the request's main fields and the second goes into Spread:
// with A and B taken, ChartName is A and Spread.ChartName is B. Without one, Spread keeps its
// defaults.
TChartChildWindow::TOpenRequest TfrmOpenChart::Request() const {
  TChartChildWindow::TOpenRequest r;
  r.Periodicity = Model.SelectedPeriodicity();
  if (Model.MakeSpread) {
    r.ChartNumber = Model.Series1.ChartNo;
    r.ChartName = Model.Series1.Name;
    r.Vendor = Model.Series1.Vendor;
    // Designated initializers must follow the order in which the members are declared.
    r.Spread = {.IsSpread = true,
                .Dir = Model.Series2.Dir,
                .File = Model.Series2.File,
                .ChartName = Model.Series2.Name,
                .Vendor = Model.Series2.Vendor,
                .Operation = Model.SpreadOperator(),
                .Factor1 = Model.Factor1,
                .Factor2 = Model.Factor2,
                .Factor3 = Model.Factor3};
  } else {
    r.ChartNumber = Model.SelectedChartNumber();
    r.ChartName = Model.SelectedName();
    r.Vendor = Model.SelectedVendor();
  }
  if (Model.UseTemplate) r.TemplateFile = Model.SelectedTemplateFile();
  return r;
}

// request is written only on OK. The pointer lets the dialog be built inside the try and used
// after it, so the handler covers construction, including the model's load, but not the modal run.
bool ChooseChartToOpen(QWidget* owner, TChartChildWindow::TOpenRequest& request) {
  std::unique_ptr<TfrmOpenChart> dialog;
  try {
    dialog = std::make_unique<TfrmOpenChart>(owner);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  if (ExecModal(*dialog) != QDialog::Accepted) return false;
  request = dialog->Request();
  return true;
}

}  // namespace vx
