/*
 * Shows the study held in the form's own grid through two table models, and turns clicks and
 * outside calls into operations on that grid. The models copy nothing and read the rows and bins
 * whenever a view asks, so a change to the grid has to be followed by Refresh, which resets both
 * models and updates the buttons and the caption. Saving gets its name from a modal dialog, and
 * printing hands the texts of the rows to a print job.
 */
#include "tools/cpp/ui/CPPGridForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/text/FileValues.h"
#include "core/ui/GridPrint.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/Printing.h"
#include "core/ui/RollBar.h"
#include "core/ui/frmNewName.h"

namespace vx {

namespace {

const QColor kHighlight(255, 255, 0);

// Used by the list and by the printout, so that both line up alike. Column 12 is the hidden raw
// price.
Qt::Alignment ColumnAlignment(int column) {
  switch (column) {
    case 1:
    case 2:
    case 5:
    case 8:
    case 11:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case 12:
      return Qt::AlignLeft | Qt::AlignVCenter;
    default:
      return Qt::AlignRight | Qt::AlignVCenter;
  }
}

}  // namespace

// ---- Models ----

int TCPPPriceListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: Qt also asks for the children of a cell, and a valid parent must answer 0.
  return parent.isValid() ? 0 : static_cast<int>(grid_.Rows().size());
}

int TCPPPriceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kCPPColumns;
}

QVariant TCPPPriceListModel::data(const QModelIndex& index, int role) const {
  // The row check keeps an index made before the list shrank from reading past its end.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TCPPRow& row = grid_.Rows()[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      // The raw price is held apart from the cells, so its column must not index into them.
      return index.column() == 12
                 ? QString::fromStdString(row.RawText)
                 : QString::fromStdString(row.Cells[static_cast<size_t>(index.column())]);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(index.column()));
    case Qt::BackgroundRole:
      if (grid_.IsRowHighlighted(static_cast<size_t>(index.row()))) return kHighlight;
      return {};
    default:
      return {};
  }
}

QVariant TCPPPriceListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole && section >= 0 && section < kCPPColumns)
    return QString::fromLatin1(CPPColumnHeaders()[static_cast<size_t>(section)]);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
  return {};
}

int TCPPBinModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(grid_.Bins().size());
}

int TCPPBinModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TCPPBinModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TCPPBin& bin = grid_.Bins()[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case 0:
        return QString::fromStdString(FloatToFileText(bin.Low));
      case 1:
        return QString::fromStdString(FloatToFileText(bin.High));
      default:
        return bin.Count;
    }
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TCPPBinModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const captions[] = {"Low", "High", "Count"};
  return section >= 0 && section < 3 ? QString::fromLatin1(captions[section]) : QVariant();
}

// ---- The window ----

TCPPGridForm::TCPPGridForm(ICPPGridOwner& owner, QWidget* parent)
    : QWidget(parent, Qt::Tool), owner_(owner), grid_(&owner) {
  setObjectName("CPPGridForm");
  setWindowTitle("Custom Price Projection");
  RollBar = new TVxRollBar(this);
  auto* layout = new QVBoxLayout(this);
  // The roll bar is not in the layout; the top margin keeps its place free.
  layout->setContentsMargins(4, TRollBar::kBarHeight + 4, 4, 4);
  prices_ = new TCPPPriceListModel(grid_, this);
  bins_ = new TCPPBinModel(grid_, this);

  auto* lists = new QHBoxLayout;
  PriceListGrid = new QTableView(this);
  PriceListGrid->setObjectName("PriceListGrid");
  PriceListGrid->setModel(prices_);
  PriceListGrid->verticalHeader()->hide();
  PriceListGrid->verticalHeader()->setDefaultSectionSize(18);
  PriceListGrid->setSelectionMode(QAbstractItemView::NoSelection);
  // Hiding and sizing columns comes after setModel, because a view without a model has no columns
  // to apply it to.
  PriceListGrid->setColumnHidden(12, true);
  // Widths are counted in the letter X of the window's font and so follow the font: at 7 pixels,
  // 16 * w is 112.
  const int w = fontMetrics().horizontalAdvance(QLatin1Char('X'));
  const int widths[12] = {9 * w, 6 * w, 4 * w, 16 * w, 8 * w, 3 * w - 1,
                          16 * w - 2, 8 * w, 3 * w - 1, 16 * w - 2, 8 * w, 3 * w - 1};
  for (int c = 0; c < 12; ++c) PriceListGrid->setColumnWidth(c, widths[c]);
  PriceListGrid->horizontalHeader()->setSectionsClickable(true);
  connect(PriceListGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { PriceListHeaderClick(column); });
  lists->addWidget(PriceListGrid, 1);

  HistogramGrid = new QTableView(this);
  HistogramGrid->setObjectName("HistogramGrid");
  HistogramGrid->setModel(bins_);
  HistogramGrid->verticalHeader()->hide();
  HistogramGrid->verticalHeader()->setDefaultSectionSize(18);
  HistogramGrid->setSelectionMode(QAbstractItemView::NoSelection);
  // The bins' ends as the file keeps them (up to nine digits and the point): whole.
  HistogramGrid->setColumnWidth(0, 11 * w);
  HistogramGrid->setColumnWidth(1, 11 * w);
  HistogramGrid->setColumnWidth(2, 5 * w);
  // The three columns take 11 + 11 + 5 = 27 of these widths, which leaves 2 over.
  HistogramGrid->setFixedWidth(29 * w);
  lists->addWidget(HistogramGrid);
  layout->addLayout(lists, 1);

  auto* buttons = new QHBoxLayout;
  DeleteButton = new QPushButton("Remove highlighted rows...", this);
  DeleteButton->setObjectName("DeleteButton");
  KeepButton = new QPushButton("Keep only highlighted rows...", this);
  KeepButton->setObjectName("KeepButton");
  cmdPrintTable = new QPushButton("Print Table...", this);
  cmdPrintTable->setObjectName("cmdPrintTable");
  PrintWithBorderCheckBox = new QCheckBox("Print with col/row borders", this);
  PrintWithBorderCheckBox->setObjectName("PrintWithBorderCheckBox");
  cmdClose = new QPushButton("Close", this);
  cmdClose->setObjectName("cmdClose");
  // The casts give the braced list one common type, without which its element type could not be
  // deduced.
  for (QWidget* b : {static_cast<QWidget*>(DeleteButton), static_cast<QWidget*>(KeepButton),
                     static_cast<QWidget*>(cmdPrintTable),
                     static_cast<QWidget*>(PrintWithBorderCheckBox)})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(cmdClose);
  layout->addLayout(buttons);
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(KeepButton, &QPushButton::clicked, this, [this] { KeepClick(); });
  connect(cmdPrintTable, &QPushButton::clicked, this, [this] { PrintTableClick(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
  resize(1040, 360);
  // Must come last, since it uses the models, both lists, the buttons and the roll bar.
  Refresh();
}

TCPPGridForm::~TCPPGridForm() = default;

void TCPPGridForm::Refresh() {
  // A reset makes the views drop their old indexes and ask for the counts and cells again.
  prices_->Reset();
  bins_->Reset();
  const bool removable = grid_.CanRemove();
  DeleteButton->setEnabled(removable);
  KeepButton->setEnabled(removable);
  RollBar->SetCaption(QString::fromStdString(grid_.Caption()));
  // The projected price takes what the other columns leave of the list.
  int others = 0;
  for (int c = 1; c < 12; ++c) others += PriceListGrid->columnWidth(c) + 1;
  const int room = PriceListGrid->viewport()->width() - others - 4;
  // The present width is the floor, so this step widens the column but does not narrow it. With a
  // viewport of 900 and 700 for the others, the room is 900 - 700 - 4 = 196.
  PriceListGrid->setColumnWidth(0, std::max(PriceListGrid->columnWidth(0), room));
}

// Catches up with rows added or sorted while the window was hidden, and fits the first column to
// the viewport.
void TCPPGridForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

void TCPPGridForm::ScrollToHighlight() {
  const int rowHeight = PriceListGrid->verticalHeader()->defaultSectionSize() + 1;
  // With rows of 18 + 1 = 19 and a viewport 200 high, 200 / 19 gives 10, less one makes 9. At
  // least 1 is passed on, however low the window is.
  const int visible = std::max(1, PriceListGrid->viewport()->height() / rowHeight - 1);
  const int top = grid_.TopRowForHighlight(visible);
  if (top >= 0)
    PriceListGrid->scrollTo(prices_->index(top, 0), QAbstractItemView::PositionAtTop);
  else
    PriceListGrid->scrollToTop();
}

// The highlight is set after show, whose own refresh still sees the old one, so a second Refresh
// is needed before scrolling. The window comes up even when no bin holds the price.
void TCPPGridForm::ShowBinAtPrice(float price) {
  show();
  raise();
  grid_.ShowBinAtPrice(price);
  Refresh();
  ScrollToHighlight();
}

void TCPPGridForm::LoadStudy(int histogramNumber) {
  grid_.LoadStudy(histogramNumber);
  Refresh();
}

void TCPPGridForm::AddRow(const TCPPGridRow& row) {
  grid_.AddRow(row);
  // A hidden window skips the reset for each added row; showEvent makes up for it.
  if (isVisible()) Refresh();
}

void TCPPGridForm::SortByRawPrice() {
  grid_.SortByRawPrice();
  if (isVisible()) Refresh();
}

void TCPPGridForm::RebuildHistogram() {
  grid_.RebuildHistogram();
  Refresh();
}

void TCPPGridForm::SetBinSize(double binSize) {
  grid_.SetBinSize(binSize);
  Refresh();
}

void TCPPGridForm::Clear() {
  grid_.Clear();
  Refresh();
}

bool TCPPGridForm::SaveAs() {
  // The grid asks for the name through this callback and so needs no dialog itself. An empty
  // optional means cancelled and makes SaveAs return false.
  const bool saved = grid_.SaveAs([this](const std::string& current) -> std::optional<std::string> {
    TfrmNewName dialog(this);
    dialog.SetupForCPPHistogram(owner_.ChartNumber(), 3, current);
    if (ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.txtNewName->text().trimmed().toStdString();
  });
  Refresh();
  return saved;
}

void TCPPGridForm::ShowDetails() {
  show();
  raise();
  Refresh();
}

void TCPPGridForm::PriceListHeaderClick(int column) {
  if (column != 0) return;
  // Each click turns the direction round: a list in rising order becomes falling.
  grid_.SortByRawPrice(!grid_.Ascending());
  Refresh();
  // The sort moves the highlighted rows, so the list follows them to their new place.
  if (grid_.Highlighted())
    ScrollToHighlight();
  else
    PriceListGrid->scrollToTop();
}

void TCPPGridForm::DeleteClick() {
  // False means nothing was highlighted or the question was answered No; the list is then
  // unchanged and needs no refresh.
  if (grid_.DeleteHighlighted()) Refresh();
}

void TCPPGridForm::KeepClick() {
  if (grid_.KeepHighlighted()) Refresh();
}

void TCPPGridForm::PrintTableClick() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return;
  TGridPrintJob job;
  job.Title = grid_.Caption();
  job.Borders = PrintWithBorderCheckBox->isChecked();
  std::vector<std::string> captions;
  // Stops before column 12, so the raw price is not printed. The captions go in as the job's first
  // row, ahead of the data.
  for (int c = 0; c < 12; ++c) captions.emplace_back(CPPColumnHeaders()[static_cast<size_t>(c)]);
  job.Rows.push_back(captions);
  for (const TCPPRow& r : grid_.Rows()) job.Rows.emplace_back(r.Cells.begin(), r.Cells.end());
  for (int c = 0; c < 12; ++c) {
    const Qt::Alignment a = ColumnAlignment(c);
    // An alignment holds a horizontal and a vertical flag together, so the horizontal one is
    // tested by its bit and not by equality.
    job.Alignments.push_back(a & Qt::AlignHCenter   ? TCellAlign::Centre
                             : a & Qt::AlignRight ? TCellAlign::Right
                                                  : TCellAlign::Left);
  }
  PrintGridOn(printer, job);
}

}  // namespace vx
