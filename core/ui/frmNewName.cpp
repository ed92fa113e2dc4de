/*
 * Runs the form that asks for a new name. One of the SetupFor methods chooses the captions, the
 * table and the filter values; showing the form then reads the existing names into names_, and OK
 * compares the typed text with them. The setup must therefore come before the showing, and the
 * names are those of the last showing. Grid rows and names_ share one index, by which a clicked
 * row finds its name.
 */
#include "core/ui/frmNewName.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {
constexpr int kMaxNameLength = 24;
}

TfrmNewName::TfrmNewName(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNewName");
  setWindowTitle("New Name Form");
  lblNewName = new QLabel(this);
  lblExistingNames = new QLabel(this);
  txtNewName = new QLineEdit(this);
  grdExistingNames = new QTableWidget(0, 1, this);
  grdExistingNames->setHorizontalHeaderLabels({"Name"});
  grdExistingNames->horizontalHeader()->setStretchLastSection(true);
  grdExistingNames->verticalHeader()->hide();
  grdExistingNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdExistingNames->setSelectionBehavior(QAbstractItemView::SelectRows);
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdHelp = new QPushButton("Help", this);
  cmdOK->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblNewName);
  layout->addWidget(txtNewName);
  layout->addWidget(lblExistingNames);
  layout->addWidget(grdExistingNames);
  layout->addLayout(buttons);

  connect(grdExistingNames, &QTableWidget::cellClicked, this,
          [this](int row, int column) { grdExistingNamesCellClick(row, column); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOkClick(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
  txtNewName->setFocus();
}

void TfrmNewName::Setup(const QString& caption, const QString& newLabel,
                        const QString& existingLabel) {
  setWindowTitle(caption);
  lblNewName->setText(newLabel);
  lblExistingNames->setText(existingLabel);
  txtNewName->clear();
  // Puts the typing limit back, which SetNameText may have raised in an earlier use of the form.
  txtNewName->setMaxLength(kMaxNameLength);
}

void TfrmNewName::SetupForSwings(int chartNo) {
  Setup("New Swing File Name", "New Swing File Name:", "Existing Swing File Names:");
  TableName = "swings";
  kind_ = vx::TNewNameKind::SwingFile;
  chartNo_ = chartNo;
  // A negative type makes FormShow filter by the chart alone.
  reportType_ = -1;
}

void TfrmNewName::SetupForHistogram(int chartNo, int reportType) {
  Setup("New Histogram Name", "New Histogram Name:", "Existing Histograms:");
  TableName = "histgrms";
  kind_ = vx::TNewNameKind::Histogram;
  chartNo_ = chartNo;
  reportType_ = reportType;
}

void TfrmNewName::SetupForCPPHistogram(int chartNo, int reportType,
                                       const std::string& defaultName) {
  Setup("New CPP Histogram Name", "New CPP Histogram Name:", "Existing CPP Histograms:");
  TableName = "histgrms";
  // Same table and filter as for the other histograms; the kind only changes the question asked
  // before replacing.
  kind_ = vx::TNewNameKind::CPPHistogram;
  chartNo_ = chartNo;
  reportType_ = reportType;
  // Must follow Setup, which clears the edit and resets its limit.
  SetNameText(QString::fromStdString(defaultName));
}

void TfrmNewName::SetupForPortfolios() {
  Setup("New Portfolio Name", "New Portfolio Name:", "Existing Portfolio Names:");
  TableName = "portfols";
  kind_ = vx::TNewNameKind::Portfolio;
  // Not used for portfolios, whose names are read without a filter.
  chartNo_ = 0;
  reportType_ = -1;
}

void TfrmNewName::SetNameText(const QString& name) {
  // The limit is for typing: a longer stored or given name is put in whole, so that it still
  // matches the stored item it stands for.
  if (name.size() > txtNewName->maxLength()) txtNewName->setMaxLength(int(name.size()));
  // The limit is raised first because QLineEdit cuts a text to it: a 30-character name lifts it
  // from 24 to 30, and it stays there until the next Setup.
  txtNewName->setText(name);
}

void TfrmNewName::setVisible(bool visible) {
  // The names are read before the window appears: a table that cannot be read fails the
  // showing with its error and leaves no window behind.
  if (visible && !isVisible()) FormShow();
  // Both show() and exec() come through here; a call for a form already visible does not read the
  // table again.
  QDialog::setVisible(visible);
}

void TfrmNewName::FormShow() {
  // The names of this chart (and report type), or of every portfolio, in name order. A table
  // that cannot be read fails the showing with its error.
  vx::DataSet table;
  table.LoadFromFile(GetTablePath(TableName + ".cds"));
  // Copied into locals so that the filter holds the values themselves and not this form.
  const int chartNo = chartNo_, reportType = reportType_;
  if (kind_ != vx::TNewNameKind::Portfolio)
    table.SetFilter([chartNo, reportType](vx::DataSet& d) {
      if (d.FieldByName("ChartNo").AsInteger() != chartNo) return false;
      // For chart 3 and type 2 only rows with both pass; with type -1 every row of chart 3 does.
      return reportType < 0 || d.FieldByName("ReportType").AsInteger() == reportType;
    });
  table.SetIndexFieldName("Name");
  // The field's size, which NameExists needs to compare a typed name as it would be stored.
  nameWidth_ = table.FieldByName("Name").Size();
  // Emptied first, or a second showing would list the names twice.
  names_.clear();
  for (table.First(); !table.Eof(); table.Next())
    names_.push_back(table.FieldByName("Name").AsString());
  grdExistingNames->setRowCount(int(names_.size()));
  for (int i = 0; i < int(names_.size()); ++i)
    grdExistingNames->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(names_[i])));
  txtNewName->setFocus();
}

void TfrmNewName::grdExistingNamesCellClick(int row, int /*column*/) {
  // The name goes through SetNameText, so one longer than the typing limit arrives whole and OK
  // recognises it as existing.
  if (row >= 0 && row < int(names_.size())) SetNameText(QString::fromStdString(names_[row]));
}

bool TfrmNewName::NameExists() const {
  return vx::MatchExistingName(names_, txtNewName->text().toStdString(), nameWidth_).has_value();
}

void TfrmNewName::cmdOkClick() {
  const std::string typed = txtNewName->text().toStdString();
  // Spaces alone count as empty, but a name with spaces around it is passed on as typed.
  if (txtNewName->text().trimmed().isEmpty()) {
    QApplication::beep();
    ShowMessageDialog("The Name field is empty.", mtWarning, mbOK, 0);
    txtNewName->setFocus();
    MayClose = false;
  } else if (NameExists()) {
    QApplication::beep();
    // The focus is set before the question, so after a No the user is back in the edit. No is the
    // default button, so a hasty Enter replaces nothing.
    txtNewName->setFocus();
    MayClose = ShowMessageDialog(vx::NewNameExistsQuestion(kind_, typed), mtConfirmation,
                                 mbYes | mbNo | mbSafeDefault, 0) == mrYes;
  } else {
    MayClose = true;
  }
  // Otherwise the form stays open for another name.
  if (MayClose) accept();
}

void TfrmNewName::cmdCancelClick() {
  // An OK that was turned down may have left this false.
  MayClose = true;
  // Called by its class name: a plain reject() is the override below, which calls this method, and
  // the two would recurse without end.
  QDialog::reject();
}

// Escape arrives here from QDialog, so it takes the same path as the Cancel button.
void TfrmNewName::reject() { cmdCancelClick(); }

void TfrmNewName::closeEvent(QCloseEvent* event) {
  // MayClose holds the outcome of the last OK or Cancel, and is true before the first.
  if (MayClose)
    event->accept();
  else
    event->ignore();
}

}  // namespace vx
