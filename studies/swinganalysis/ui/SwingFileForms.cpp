/*
 * Lists stored swing files from the program's tables and lets the user pick one of a chart's files
 * or delete files. Both dialogs read their rows through one helper when shown and keep a record's
 * number in the item under Qt::UserRole, which is how a choice finds its way back to the table.
 * The picker needs one of its Prepare calls before it is shown, since that sets the chart to list.
 * The delete dialog is a chain in which the portfolio fills the charts, the chart fills the swing
 * files and these enable the Delete button; PrepareForDelete must be called to make its buttons
 * visible.
 */
#include "core/ui/QtText.h"
#include "studies/swinganalysis/ui/SwingFileForms.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/window/ui/SwingWindows.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "core/ui/HelpService.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {

constexpr int kOpenSwingsHelp = 20004;
constexpr int kDeleteSwingsHelp = 20006;

// The rows of a table whose field equals the value, as (key, name, type).
struct TRow {
  // The record's number in its table, by which the dialogs identify it whatever its place in a
  // list. Type stays empty for a table without such a field.
  int Key;
  std::string Name, Type;
};

// Opens the table anew on each call, so a refill after a deletion shows what is really stored. A
// null filterField lists all rows. Since the result is declared outside the try block, an error
// halfway returns the rows read up to then.
std::vector<TRow> Rows(const char* table, const char* keyField, const char* filterField,
                       int value) {
  std::vector<TRow> out;
  try {
    DataSet ds = OpenTable(table);
    if (filterField)
      ds.SetFilter([filterField, value](DataSet& d) {
        return d.FieldByName(filterField).AsInteger() == value;
      });
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // Looked up with FindField and tested for null because the helper serves several tables and
      // Type is optional, while the key and Name are expected in all of them.
      vx::Field* type = ds.FindField("Type");
      out.push_back({ds.FieldByName(keyField).AsInteger(), ds.FieldByName("Name").AsString(),
                     type ? type->AsString() : std::string()});
    }
  } catch (const std::exception&) {
    // A table that cannot be read lists nothing.
  }
  return out;
}

}  // namespace

// ---- Open Swings ----

TfrmOpenSwings::TfrmOpenSwings(QWidget* parent) : QDialog(parent) {
  setObjectName("frmOpenSwings");
  setWindowTitle("Open Swings");
  // Held as a callable and tested before use in OkClick, so it may be replaced or left empty.
  Beep = [] { QApplication::beep(); };
  grdSwings = new QTableWidget(0, 2, this);
  grdSwings->setObjectName("grdSwings");
  grdSwings->setHorizontalHeaderLabels({"Name", "Type"});
  grdSwings->verticalHeader()->hide();
  grdSwings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdSwings->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSwings->setSelectionMode(QAbstractItemView::SingleSelection);
  grdSwings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  cmdOk = new QPushButton("OK", this);
  cmdOk->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  cmdHelp = new QPushButton("Help", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(CancelButton);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("S&wing files: ", this));
  layout->addWidget(grdSwings, 1);
  layout->addLayout(buttons);
  resize(340, 300);
  connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
  // A double click on a row takes the same path as OK, including its checks.
  connect(grdSwings, &QTableWidget::cellDoubleClicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    mayClose_ = true;
    reject();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kOpenSwingsHelp); });
}

// Sets the chart whose files showEvent will list, so it has to be called before the dialog is
// shown; on an open dialog it would change the caption but not the rows. The second argument is
// not used.
void TfrmOpenSwings::PrepareForPrimary(int chartNo, char) {
  setWindowTitle(kLoadPrimarySwingFileCaption);
  chartNo_ = chartNo;
}

// Differs from the primary variant in the caption alone: the list is filtered by chart, not by
// side, so both show the same files.
void TfrmOpenSwings::PrepareForReference(int chartNo, char) {
  setWindowTitle(kLoadReferenceSwingFileCaption);
  chartNo_ = chartNo;
}

// Fills the list again at each showing and selects the first row, so that OK has a choice to
// return at once. The key sits on the item of column 0, where GetSelectedSwingsNo looks for it.
void TfrmOpenSwings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  grdSwings->setRowCount(0);
  for (const TRow& r : Rows("Swings.cds", "SwingsNo", "ChartNo", chartNo_)) {
    const int row = grdSwings->rowCount();
    grdSwings->insertRow(row);
    auto* name = new QTableWidgetItem(Q(r.Name));
    name->setData(Qt::UserRole, r.Key);
    grdSwings->setItem(row, 0, name);
    grdSwings->setItem(row, 1, new QTableWidgetItem(Q(r.Type)));
  }
  if (grdSwings->rowCount() > 0) grdSwings->selectRow(0);
}

void TfrmOpenSwings::OkClick() {
  // A double click can arrive while the OK button is disabled or hidden, and must then do nothing,
  // as the button itself would.
  if (!cmdOk->isEnabled() || !cmdOk->isVisible()) return;
  if (grdSwings->rowCount() > 0) {
    // Has to be set before accept(), which ends in done() and would be turned away there without
    // it. With an empty list the flag stays off and the dialog remains open after the message.
    mayClose_ = true;
    accept();
    return;
  }
  if (Beep) Beep();
  ShowMessageDialog("The Swings list is empty.", mtInformation, mbOK);
}

// Accepting needs the permission given by OkClick; a plain accept() from elsewhere leaves the
// dialog open. A rejection passes without it, so Escape still works.
void TfrmOpenSwings::done(int result) {
  // Escape and the window's close go through here too: they close only as Cancel would.
  if (!mayClose_ && result == QDialog::Accepted) return;
  // The permission is used up here, so a dialog shown a second time has to earn it again.
  mayClose_ = false;
  QDialog::done(result);
}

// Falls back to the first row when no row is current, and gives 0 for an empty list. Closing does
// not clear the grid, so callers can ask after the dialog has ended.
int TfrmOpenSwings::GetSelectedSwingsNo() const {
  const int row = grdSwings->currentRow() >= 0 ? grdSwings->currentRow() : 0;
  const QTableWidgetItem* item = grdSwings->item(row, 0);
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

// ---- Delete Swing Files ----

TDeleteSwingsForm::TDeleteSwingsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DeleteSwingsForm");
  setWindowTitle("Open Swings");
  grdPortfolios = new QTableWidget(0, 1, this);
  grdPortfolios->setObjectName("grdPortfolios");
  grdPortfolios->horizontalHeader()->hide();
  grdPortfolios->verticalHeader()->hide();
  grdPortfolios->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPortfolios->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPortfolios->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPortfolios->horizontalHeader()->setStretchLastSection(true);
  // Builds one searchable list: a model that holds the rows, a filter over it and a view on the
  // filter. The pointers are taken by reference so that the members are set here. As the view
  // shows the filter, its row numbers are those of the narrowed list, not of the model.
  auto list = [this](QStandardItemModel*& model, QSortFilterProxyModel*& filter, const char* name) {
    model = new QStandardItemModel(this);
    filter = new QSortFilterProxyModel(this);
    filter->setSourceModel(model);
    filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto* view = new QListView(this);
    view->setObjectName(name);
    view->setModel(filter);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
  };
  grdCharts = list(charts_, chartFilter_, "grdCharts");
  grdSwings = list(swings_, swingFilter_, "grdSwings");
  edtChartSearch = new QLineEdit(this);
  edtChartSearch->setPlaceholderText("Search");
  edtSwingSearch = new QLineEdit(this);
  edtSwingSearch->setPlaceholderText("Search");
  cmdDelete = new QPushButton("&Delete", this);
  cmdHelp = new QPushButton("Help", this);
  cmdClose = new QPushButton("Close", this);
  // Both buttons stay hidden until PrepareForDelete shows them and changes the caption.
  cmdDelete->hide();
  cmdClose->hide();
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("&Portfolios: ", this), 0, 0);
  grid->addWidget(new QLabel("&Data files:", this), 0, 1);
  grid->addWidget(new QLabel("S&wing files: ", this), 0, 2);
  grid->addWidget(grdPortfolios, 1, 0, 2, 1);
  grid->addWidget(edtChartSearch, 1, 1);
  grid->addWidget(edtSwingSearch, 1, 2);
  grid->addWidget(grdCharts, 2, 1);
  grid->addWidget(grdSwings, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdDelete);
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(620, 360);

  connect(grdPortfolios, &QTableWidget::currentCellChanged, this,
          [this](int row) { SelectPortfolio(row); });
  // The selection model exists only once the view has its model, so these connections must follow
  // the list calls above. Giving a view another model later would replace its selection model and
  // lose them.
  connect(grdCharts->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { FillSwings(); });
  connect(grdSwings->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateDelete(); });
  // The searches narrow their lists to the names that hold the text typed.
  connect(edtChartSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    chartFilter_->setFilterFixedString(text);
    if (chartFilter_->rowCount() > 0) grdCharts->setCurrentIndex(chartFilter_->index(0, 0));
    FillSwings();
  });
  connect(edtSwingSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    swingFilter_->setFilterFixedString(text);
    if (swingFilter_->rowCount() > 0) grdSwings->setCurrentIndex(swingFilter_->index(0, 0));
    UpdateDelete();
  });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kDeleteSwingsHelp); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TDeleteSwingsForm::PrepareForDelete() {
  setWindowTitle("Delete Swing Files");
  cmdDelete->show();
  cmdClose->show();
}

// Reloads the portfolios at each showing. The direct call at the end is needed for an empty table,
// where no cell becomes current and no signal would clear the charts and swing files of an earlier
// showing.
void TDeleteSwingsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  grdPortfolios->setRowCount(0);
  for (const TRow& r : Rows("Portfols.cds", "PortfolioNo", nullptr, 0)) {
    const int row = grdPortfolios->rowCount();
    grdPortfolios->insertRow(row);
    auto* item = new QTableWidgetItem(Q(r.Name));
    item->setData(Qt::UserRole, r.Key);
    grdPortfolios->setItem(row, 0, item);
  }
  if (grdPortfolios->rowCount() > 0) grdPortfolios->setCurrentCell(0, 0);
  SelectPortfolio(grdPortfolios->currentRow());
}

int TDeleteSwingsForm::CurrentPortfolio() const {
  const QTableWidgetItem* item =
      grdPortfolios->currentRow() >= 0 ? grdPortfolios->item(grdPortfolios->currentRow(), 0) : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

// The index belongs to the filtered list, but the filter passes the item's data through, so this
// is the chart's own number; 0 means that none is chosen.
int TDeleteSwingsForm::CurrentChart() const {
  const QModelIndex i = grdCharts->currentIndex();
  return i.isValid() ? i.data(Qt::UserRole).toInt() : 0;
}

int TDeleteSwingsForm::CurrentSwingsNo() const {
  const QModelIndex i = grdSwings->currentIndex();
  return i.isValid() ? i.data(Qt::UserRole).toInt() : 0;
}

// Setting the cell sends currentCellChanged, which calls this method again; the comparison with
// the current row stops it there. A negative row leaves the choice alone and just refills the
// charts.
void TDeleteSwingsForm::SelectPortfolio(int row) {
  if (row >= 0 && row != grdPortfolios->currentRow()) grdPortfolios->setCurrentCell(row, 0);
  FillCharts();
}

// The row counts within the narrowed list. One out of range keeps the present chart, and its swing
// files are read again.
void TDeleteSwingsForm::SelectChart(int row) {
  if (row >= 0 && row < chartFilter_->rowCount())
    grdCharts->setCurrentIndex(chartFilter_->index(row, 0));
  FillSwings();
}

// The call at the end looks redundant when a chart was made current, since the signal has filled
// the swing files already, but it is what empties them when the portfolio has no chart or the
// search matches none.
void TDeleteSwingsForm::FillCharts() {
  charts_->clear();
  for (const TRow& r : Rows("Charts.cds", "ChartNo", "PortfolioNo", CurrentPortfolio())) {
    auto* item = new QStandardItem(Q(r.Name));
    item->setData(r.Key, Qt::UserRole);
    charts_->appendRow(item);
  }
  if (chartFilter_->rowCount() > 0) grdCharts->setCurrentIndex(chartFilter_->index(0, 0));
  FillSwings();
}

void TDeleteSwingsForm::FillSwings() {
  swings_->clear();
  const int chart = CurrentChart();
  // Without a chart the table is not read at all, so rows stored with chart number 0 cannot turn
  // up in the list.
  if (chart > 0)
    for (const TRow& r : Rows("Swings.cds", "SwingsNo", "ChartNo", chart)) {
      auto* item = new QStandardItem(Q(r.Name));
      item->setData(r.Key, Qt::UserRole);
      swings_->appendRow(item);
    }
  if (swingFilter_->rowCount() > 0) grdSwings->setCurrentIndex(swingFilter_->index(0, 0));
  UpdateDelete();
}

// Counts the rows left by the search, not those loaded: with three files and a search that matches
// none, the button is disabled.
void TDeleteSwingsForm::UpdateDelete() { cmdDelete->setEnabled(swingFilter_->rowCount() > 0); }

void TDeleteSwingsForm::DeleteClick() {
  // Number and name are both taken before the question is asked, so the file deleted is the one
  // named in it. A number of 0 means no current file and ends the method.
  const int swingsNo = CurrentSwingsNo();
  if (swingsNo <= 0) return;
  const std::string name = grdSwings->currentIndex().data().toString().toStdString();
  if (ShowMessageDialog("Are you sure you want to delete " + name + "?", mtConfirmation,
                        mbYes | mbNo | mbSafeDefault) != mrYes)
    return;
  try {
    // The pivots go first and the file's row last. If deleting the pivots throws, the row is still
    // there, so the file remains listed and can be deleted again; in the reverse order a failure
    // could leave pivots that no listed file refers to.
    DeleteSwingFilePivots(swingsNo);
    DeleteTableRowsByKey("Swings", "SwingsNo", swingsNo);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  // Runs after a failure too, so the list shows what the table holds and not what was intended.
  FillSwings();
}

}  // namespace vx
