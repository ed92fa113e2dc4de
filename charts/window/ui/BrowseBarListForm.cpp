/*
 * Shows the bars in view of a chart pane as a read-only grid with counts and extremes below it,
 * and exports the same rows. ShowBarList hands the pane to the form; on showing, the form fills
 * Bars from the pane's visible range, resets the grid's model and then fits the columns and the
 * window to each other. The table model keeps no data and asks Bars for each cell, so Bars has to
 * be filled before the model is reset. The export takes its range from Bars too, which keeps file
 * and grid on the same bars.
 */
#include "charts/window/ui/BrowseBarListForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "charts/window/BarsCsv.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "core/ui/ModalDialog.h"

namespace vx {

namespace {
constexpr int kRowHeight = 17;
constexpr int kDateColumnWidth = 188;
}  // namespace

// A valid parent is a cell, and the cells of a flat table have no children, hence 0 rows below
// them.
int TBarListTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : model_.Rows();
}

int TBarListTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : TBarListModel::kColumns;
}

QVariant TBarListTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(model_.Cell(index.row(), index.column()));
}

QVariant TBarListTableModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return QString::fromLatin1(TBarListModel::Header(section));
}

TBrowseBarListForm::TBrowseBarListForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Bars"));
  resize(820, 440);
  Bars.GroupSeparator = QLocale().groupSeparator().toStdString();
  BarDisplayGrid = new QTableView(this);
  BarDisplayGrid->setObjectName(QStringLiteral("BarDisplayGrid"));
  // The model refers to the form's Bars, so whoever fills Bars anew must also call
  // GridModel->Reset(), as FillBarList does.
  GridModel = new TBarListTableModel(Bars, BarDisplayGrid);
  BarDisplayGrid->setModel(GridModel);
  BarDisplayGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  BarDisplayGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  BarDisplayGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BarDisplayGrid->verticalHeader()->hide();
  BarDisplayGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  BarDisplayGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  BarDisplayGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  BarDisplayGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  BarDisplayGrid->horizontalHeader()->setDefaultSectionSize(72);
  BarDisplayGrid->setWordWrap(false);
  BarCountLabel = new QLabel(this);
  BarCountLabel->setObjectName(QStringLiteral("BarCountLabel"));
  highLabel = new QLabel(this);
  highLabel->setObjectName(QStringLiteral("highLabel"));
  lowlabel = new QLabel(this);
  lowlabel->setObjectName(QStringLiteral("lowlabel"));
  ExportButton = new QPushButton(QStringLiteral("Export as CSV"), this);
  ExportButton->setToolTip(QStringLiteral("Export visible bars"));
  cmdClose = new QPushButton(QStringLiteral("Close"), this);

  auto* labels = new QHBoxLayout;
  labels->addWidget(BarCountLabel);
  labels->addStretch();
  labels->addWidget(highLabel);
  labels->addSpacing(16);
  labels->addWidget(lowlabel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ExportButton);
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  auto* all = new QVBoxLayout(this);
  all->addWidget(BarDisplayGrid);
  all->addLayout(labels);
  all->addLayout(buttons);

  connect(ExportButton, &QPushButton::clicked, this, [this] {
    ExportBarsCsv(Bars.Chart(), Bars.FirstRow, Bars.LastRow);
  });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);  // also Esc
}

// Runs in a fixed order: the two special widths first, since the sum below reads them, then the
// rows, then the fit of the window, and last the scroll, which needs the filled rows and the final
// size.
void TBrowseBarListForm::showEvent(QShowEvent* event) {
  TChart* chart = ChartBox ? ChartBox->GetChart() : nullptr;
  setWindowTitle(QString::fromStdString(chart ? chart->GetName() : std::string()));
  QHeaderView* header = BarDisplayGrid->horizontalHeader();
  header->resizeSection(0, kDateColumnWidth);
  header->resizeSection(7, 104);  // volumes of hundreds of millions with their separators
  FillBarList();
  // The date column takes what the others and a scroll bar leave of the grid. A window too narrow
  // for every column at its width grows, so that no column scroll bar hides the last bar.
  const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  int others = 0;
  // Each column counts one pixel more for its grid line. With nine columns, seven at 72 and the
  // volumes at 104, others is 7 * 73 + 105 = 616. With a scroll bar of 16 (20 with the margin)
  // needed is 188 + 616 + 20 = 824, so a grid 800 wide makes the window grow by 24; a grid 900
  // wide gives the dates 264.
  for (int c = 1; c < TBarListModel::kColumns; ++c) others += header->sectionSize(c) + 1;
  const int needed = kDateColumnWidth + others + scrollBar;
  if (BarDisplayGrid->width() < needed) {
    resize(width() + needed - BarDisplayGrid->width(), height());
    // Makes the layout act at once, so that the grid's width read below is the new one.
    if (layout()) layout()->activate();
  }
  const int rest = BarDisplayGrid->width() - scrollBar - others;
  if (rest > kDateColumnWidth) header->resizeSection(0, rest);
  QDialog::showEvent(event);
  const int top = Bars.FirstRowInView();
  // A negative row means that there is no row to scroll to.
  if (top >= 0) {
    BarDisplayGrid->doItemsLayout();  // the scroll range of the rows just filled
    BarDisplayGrid->scrollTo(GridModel->index(top, 0), QAbstractItemView::PositionAtTop);
  }
}

// Without a pane the list is filled from no chart, which replaces earlier rows and texts. The
// reset follows the fill because the view then asks for the new row count.
void TBrowseBarListForm::FillBarList() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (ChartBox)
    Bars.Fill(ChartBox->GetChart(), ChartBox->FirstVisibleBar(), ChartBox->LastVisibleBar());
  else
    Bars.Fill(nullptr, 0, 0);
  GridModel->Reset();
  BarCountLabel->setText(QString::fromStdString(Bars.CountText));
  highLabel->setText(QString::fromStdString(Bars.HighText));
  lowlabel->setText(QString::fromStdString(Bars.LowText));
  if (layout()) layout()->activate();
  QApplication::restoreOverrideCursor();
}

void ShowBarList(TVxChartBox& box, QWidget* owner) {
  TBrowseBarListForm form(owner);
  form.ChartBox = &box;
  ExecModal(form);
}

}  // namespace vx
