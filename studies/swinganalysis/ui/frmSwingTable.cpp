/*
 * Shows the swings of a swing file on three tabs: an editable table, a bar graph and percentile
 * statistics, all made from one pivot list. Choosing other swings builds a new list and refreshes
 * the visible tab; the others catch up when they are opened. The tabs reorder that shared list in
 * place, so the table and the graph sort it again before reading it. The table shows copied texts
 * held by its model, so an edit there does not reach the list, the graph or the statistics.
 * Printing goes by the same fields, and refreshes them first for the table and the statistics.
 */
#include "core/ui/QtText.h"
#include "studies/swinganalysis/ui/frmSwingTable.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "charts/window/ui/Printing.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/text/AxisTicks.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/HelpService.h"
#include "platform/fs/AtomicFile.h"
#include "studies/swinganalysis/ui/SwingPrint.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {

constexpr int kSwingTableHelp = 8020;
// Teal marks bars that are swing percents (sorted by date), maroon marks bars that are numbers of
// swings.
const QColor kTeal(0, 0x80, 0x80), kMaroon(0x80, 0, 0);

}  // namespace

// The pivots as the grid shows them; column 3 may be edited (the text only).
class TSwingTableModel : public QAbstractTableModel {
 public:
  explicit TSwingTableModel(QObject* parent) : QAbstractTableModel(parent) {}
  // Swaps in all rows at once between the reset calls, which make the view drop its old indexes
  // and selection. Texts edited in column 3 go with the old rows.
  void Reset(std::vector<std::vector<std::string>> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat table has no children, so a valid parent must give 0; otherwise a view could take
    // cells for branches.
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kSwingTableColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // Not range-checked: a row must bring a cell for each of the table's columns, the hidden ones
    // included.
    const auto& cell = rows_[std::size_t(index.row())][std::size_t(index.column())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(cell);
    if (role == Qt::TextAlignmentRole) {
      const TCellAlign a = kSwingTableColumnSpecs[index.column()].Align;
      return int((a == TCellAlign::Left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kSwingTableColumnSpecs[section].Heading);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The view's edit triggers apply to the whole table; this flag is what limits editing to
    // column 3.
    if (index.column() == 3) f |= Qt::ItemIsEditable;
    return f;
  }
  // Changes the model's text and nothing behind it. SaveTable writes the edited text, while the
  // next FillTable, which PrintTable also calls, puts the list's own text back.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || index.column() != 3) return false;
    rows_[std::size_t(index.row())][3] = value.toString().toStdString();
    emit dataChanged(index, index);
    return true;
  }
  // Checked access: a row outside the table throws std::out_of_range.
  const std::vector<std::string>& Row(int r) const { return rows_.at(std::size_t(r)); }

 private:
  std::vector<std::vector<std::string>> rows_;
};

// Order matters: the model exists before the table page that shows it, the pages are built before
// the signals that refresh them are connected, and the list is made before the first FillTable.
// The final width is measured after that fill, because filling widens the columns.
TfrmSwingTable::TfrmSwingTable(TSwingsManager& swings, const TChart* chart, QWidget* parent)
    : QDialog(parent), swings_(swings), chart_(chart), hasReference_(swings.HasReference()) {
  setObjectName("frmSwingTable");
  setWindowTitle("Swings: Table  Graphs  Statistics");
  // Held as a function so that another way of showing messages can be put in its place; the pivot
  // warnings and the bar clicks go through it.
  Message = [](const std::string& text) { ShowMessageBox(text); };
  ovcNotebook = new QTabWidget(this);
  ovcNotebook->setObjectName("ovcNotebook");
  auto* table = new QWidget;
  auto* graph = new QWidget;
  auto* stats = new QWidget;
  ovcNotebook->addTab(table, "&Table");
  ovcNotebook->addTab(graph, "&Graph");
  ovcNotebook->addTab(stats, "&Statistics");
  model_ = new TSwingTableModel(this);
  BuildTablePage(table);
  BuildGraphPage(graph);
  BuildStatsPage(stats);

  auto* choice = new QGroupBox("Swings to use:", this);
  optAll = new QRadioButton("Trading Range", choice);
  optBull = new QRadioButton("Bull", choice);
  optBear = new QRadioButton("Bear", choice);
  optAll->setChecked(true);
  auto* choiceLayout = new QHBoxLayout(choice);
  for (QRadioButton* b : {optAll, optBull, optBear}) choiceLayout->addWidget(b);
  cmdClose = new QPushButton("Close", this);
  cmdHelp = new QPushButton("Help", this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(choice);
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  bottom->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ovcNotebook, 1);
  layout->addLayout(bottom);
  resize(760, 560);

  // Without reference swings only the table of all pivots.
  ovcNotebook->setTabEnabled(1, hasReference_);
  ovcNotebook->setTabEnabled(2, hasReference_);
  optBull->setEnabled(hasReference_);
  optBear->setEnabled(hasReference_);

  // Uses clicked and not toggled, which would also fire for the button being switched off and
  // build the list twice.
  connect(optAll, &QRadioButton::clicked, this, [this] { SetChoice(0); });
  connect(optBull, &QRadioButton::clicked, this, [this] { SetChoice(1); });
  connect(optBear, &QRadioButton::clicked, this, [this] { SetChoice(2); });
  // Connected after the tabs are added, since adding the first one already makes it current and
  // emits this signal.
  connect(ovcNotebook, &QTabWidget::currentChanged, this, [this](int i) { PageChanged(i); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kSwingTableHelp); });

  list_ = swings_.Measures().CreatePivotInfoList(0, true);
  FillTable();
  // Wide enough at its own size for every column of the table whole.
  resize(std::max(width(), TableWidth() + 48), height());
}

TfrmSwingTable::~TfrmSwingTable() = default;

// Sets up the view, its columns and buttons, but no rows; those come with FillTable once the list
// exists.
void TfrmSwingTable::BuildTablePage(QWidget* page) {
  grdSwTable = new QTableView(page);
  grdSwTable->setObjectName("grdSwTable");
  grdSwTable->setModel(model_);
  grdSwTable->verticalHeader()->hide();
  grdSwTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSwTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  for (int c = 0; c < kSwingTableColumns; ++c) {
    // A width of 0 in the specs marks a column that is filled but hidden, such as a number kept
    // for sorting. The others start at one and a half times their width, 60 becoming 90, before
    // FitColumns widens them.
    const int w = kSwingTableColumnSpecs[c].Width;
    if (w == 0)
      grdSwTable->setColumnHidden(c, true);
    else
      grdSwTable->setColumnWidth(c, w * 3 / 2);
  }
  // Every column is widened to its texts (FitColumns) and can be dragged wider; the last one
  // takes what the window leaves.
  grdSwTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdSwTable->horizontalHeader()->setStretchLastSection(true);
  grdSwTable->horizontalHeader()->setSectionsClickable(true);
  // The view's own sorting stays off: a heading click sorts the pivot list and refills the model,
  // so the numbers and not the shown texts decide the order.
  connect(grdSwTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { SortByColumn(c); });
  cmdEdit = new QPushButton("&Edit price...", page);  // kept without an action
  cmdAsciiSave = new QPushButton("&Ascii Save", page);
  cmdAsciiSave->setToolTip("Save table to an Ascii file");
  cmdPrintTable = new QPushButton("Print Table", page);
  connect(cmdAsciiSave, &QPushButton::clicked, this, [this] {
    const std::string path = ExecuteSaveFileDialog(this, GetExportFolder(),
                                                   "Swing Table Files (*.txt)|*.txt", "txt", "");
    if (!path.empty()) SaveTable(path);
  });
  connect(cmdPrintTable, &QPushButton::clicked, this, [this] { PrintTable(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdEdit);
  buttons->addWidget(cmdAsciiSave);
  buttons->addWidget(cmdPrintTable);
  buttons->addStretch();
  auto* l = new QVBoxLayout(page);
  l->addWidget(grdSwTable, 1);
  l->addLayout(buttons);
}

// Creates one chart that stays for the life of the page; DrawGraph empties and refills it. The
// controls get their starting values before they are connected, so nothing is drawn while the list
// is still missing.
void TfrmSwingTable::BuildGraphPage(QWidget* page) {
  graph_ = new QChart;
  graph_->legend()->hide();
  graph_->setMargins(QMargins(4, 4, 4, 4));
  grfSwings = new QChartView(graph_, page);
  grfSwings->setObjectName("grfSwings");
  grfSwings->setRenderHint(QPainter::Antialiasing);
  // The texts over the bars are separate items that do not follow the bars by themselves, so they
  // are placed again when the plot area changes, for example on a resize.
  connect(graph_, &QChart::plotAreaChanged, this, [this] { PlaceBarLabels(); });
  auto label = [page](const char* name) {
    auto* l = new QLabel(page);
    l->setObjectName(name);
    return l;
  };
  lblGraphSwingFile = label("lblGraphSwingFile");
  lblGraphChart = label("lblGraphChart");
  lblGraphDateRange = label("lblGraphDateRange");
  lblGraphSwingsUsed = label("lblGraphSwingsUsed");
  lblGraphSortedBy = label("lblGraphSortedBy");
  auto* info = new QGridLayout;
  const std::pair<const char*, QLabel*> lines[] = {{"Swing file:", lblGraphSwingFile},
                                                   {"Chart:", lblGraphChart},
                                                   {"Date range:", lblGraphDateRange},
                                                   {"Swings used:", lblGraphSwingsUsed},
                                                   {"Sorted by:", lblGraphSortedBy}};
  int r = 0;
  for (const auto& [caption, value] : lines) {
    // Three pairs of caption and value to a row. The fifth pair has r = 4 and so lands in row 1,
    // columns 2 and 3.
    info->addWidget(new QLabel(caption, page), r / 3, (r % 3) * 2, Qt::AlignRight);
    info->addWidget(value, r / 3, (r % 3) * 2 + 1);
    ++r;
  }
  lblBinCount = new QLabel("Number of bins:", page);
  txtBinCount = new QSpinBox(page);
  txtBinCount->setObjectName("txtBinCount");
  // At least one bin, at most the limit set by kMaxBins.
  txtBinCount->setRange(1, kMaxBins);
  txtBinCount->setValue(8);
  optAdvances = new QRadioButton("Use swing advances", page);
  optDeclines = new QRadioButton("Use swing declines", page);
  optAdvances->setChecked(true);
  cmdPrintGraph = new QPushButton("Print Graph", page);
  connect(txtBinCount, &QSpinBox::valueChanged, this, [this] { DrawGraph(); });
  connect(optAdvances, &QRadioButton::clicked, this, [this] { DrawGraph(); });
  connect(optDeclines, &QRadioButton::clicked, this, [this] { DrawGraph(); });
  connect(cmdPrintGraph, &QPushButton::clicked, this, [this] { PrintGraph(); });
  auto* controls = new QHBoxLayout;
  controls->addWidget(lblBinCount);
  controls->addWidget(txtBinCount);
  controls->addWidget(optAdvances);
  controls->addWidget(optDeclines);
  controls->addStretch();
  controls->addWidget(cmdPrintGraph);
  auto* l = new QVBoxLayout(page);
  l->addLayout(info);
  l->addWidget(grfSwings, 1);
  l->addLayout(controls);
}

// Lays out the empty cells of the report; ComputeStatistics fills them and replaces the time
// heading.
void TfrmSwingTable::BuildStatsPage(QWidget* page) {
  auto label = [page](const char* name) {
    auto* l = new QLabel(page);
    l->setObjectName(name);
    return l;
  };
  lblStatsSwingFile = label("lblStatsSwingFile");
  lblStatsChart = label("lblStatsChart");
  lblStatsDateRange = label("lblStatsDateRange");
  lblStatsSwingsUsed = label("lblStatsSwingsUsed");
  auto* info = new QGridLayout;
  const std::pair<const char*, QLabel*> lines[] = {{"Swing file:", lblStatsSwingFile},
                                                   {"Chart:", lblStatsChart},
                                                   {"Date range:", lblStatsDateRange},
                                                   {"Swings used:", lblStatsSwingsUsed}};
  int r = 0;
  for (const auto& [caption, value] : lines) {
    // Two pairs to a row here: the fourth, r = 3, goes to row 1, columns 2 and 3.
    info->addWidget(new QLabel(caption, page), r / 2, (r % 2) * 2, Qt::AlignRight);
    info->addWidget(value, r / 2, (r % 2) * 2 + 1);
    ++r;
  }
  auto* panel = new QWidget(page);
  panel->setObjectName("pnlReport");
  // Without this a plain child widget does not paint its background, and the white set below would
  // not show.
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  panel->setPalette(pal);
  auto* grid = new QGridLayout(panel);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  int row = 0;
  // Block 0 holds the advances and block 1 the declines, the order in which ComputeStatistics and
  // PaintStatsPage walk them. In StatCell the second index is 0 for headings and 1 to 5 for the
  // lines from Min to Max; the third is 0 for the line's name and 1 to 4 for its values. A block
  // takes 8 grid rows: count, headings, five lines and a gap, so the declines start at row 8.
  for (int b = 0; b < 2; ++b) {
    StatCount[b] = new QLabel(panel);
    StatCount[b]->setFont([] {
      QFont f;
      f.setBold(true);
      return f;
    }());
    grid->addWidget(StatCount[b], row++, 0, 1, 5);
    const char* heads[] = {"", b == 0 ? "Advance %" : "Decline %", "Retrace %",
                           b == 0 ? "Advance in CDs" : "Decline in CDs", "Retrace %"};
    for (int c = 0; c < 5; ++c) {
      StatCell[b][0][c] = new QLabel(heads[c], panel);
      StatCell[b][0][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(StatCell[b][0][c], row, c);
    }
    ++row;
    for (int k = 1; k < 6; ++k) {
      for (int c = 0; c < 5; ++c) {
        StatCell[b][k][c] = new QLabel(panel);
        StatCell[b][k][c]->setFont(mono);
        StatCell[b][k][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(StatCell[b][k][c], row, c);
      }
      ++row;
    }
    grid->setRowMinimumHeight(row++, 12);
  }
  txtLowerPct = new QSpinBox(page);
  txtLowerPct->setObjectName("txtLowerPct");
  // Staying below 50 keeps the lower percent under the fixed 50% line of the report.
  txtLowerPct->setRange(1, 49);
  txtLowerPct->setValue(10);
  cmdPrintStats = new QPushButton("Print Stats", page);
  connect(txtLowerPct, &QSpinBox::valueChanged, this, [this] { ComputeStatistics(); });
  connect(cmdPrintStats, &QPushButton::clicked, this, [this] { PrintStats(); });
  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel("Lower percent:", page));
  controls->addWidget(txtLowerPct);
  controls->addStretch();
  controls->addWidget(cmdPrintStats);
  auto* l = new QVBoxLayout(page);
  l->addLayout(info);
  l->addWidget(panel, 1);
  l->addLayout(controls);
}

void TfrmSwingTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list was made in the constructor, so its emptiness is known here. The message waits for
  // the show so that it appears with its window.
  if (PivotCount() == 0) {
    Message("No pivots available");
    ovcNotebook->setEnabled(false);
  }
}

// A missing list counts as no pivots, which spares callers a separate test for null.
int TfrmSwingTable::PivotCount() const { return list_ ? list_->Count() : 0; }

// Replaces the list before the tab is changed, because PageChanged decides by the new pivot count.
// The refresh at the end is needed even so: when the current tab does not change, no signal comes
// to do it.
void TfrmSwingTable::SetChoice(int choice) {
  choice_ = choice;
  list_ = swings_.Measures().CreatePivotInfoList(choice, true);
  if (PivotCount() == 0) ovcNotebook->setCurrentIndex(0);
  RefreshPage(ovcNotebook->currentIndex());
}

// Refuses the graph and statistics tabs when there are no pivots and goes back to the table.
void TfrmSwingTable::PageChanged(int index) {
  if (refusing_) return;
  if (PivotCount() == 0 && index != 0) {
    // Only the table serves without pivots.
    Message("No pivots available");
    // Going back emits currentChanged again while this call is still running; the flag makes that
    // inner call return at once.
    refusing_ = true;
    ovcNotebook->setCurrentIndex(0);
    refusing_ = false;
    return;
  }
  lastPage_ = index;
  RefreshPage(index);
}

// Computes one page, the one asked for. Any index other than 1 or 2 refreshes the table.
void TfrmSwingTable::RefreshPage(int index) {
  if (index == 1)
    DrawGraph();
  else if (index == 2)
    ComputeStatistics();
  else
    FillTable();
}

// Sorts the list, copies it into texts and hands them to the model. The columns are fitted after
// the reset, since FitColumns measures the rows the model holds. Without a list the table is
// emptied.
void TfrmSwingTable::FillTable() {
  std::vector<std::vector<std::string>> rows;
  if (list_) {
    SortPivotsByColumn(*list_, sortColumn_);
    for (const auto& item : *list_) rows.push_back(SwingTableRow(item.Info, chart_));
    // The texts are reversed, not the list, which stays in the order SortPivotsByColumn gave it.
    if (descending_) std::reverse(rows.begin(), rows.end());
  }
  model_->Reset(std::move(rows));
  FitColumns();
  grdSwTable->horizontalHeader()->setSortIndicatorShown(true);
  // With the view's own sorting off, the mark in the heading has to be set by hand to match the
  // order used.
  grdSwTable->horizontalHeader()->setSortIndicator(
      sortColumn_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  grdSwTable->scrollToTop();
}

void TfrmSwingTable::FitColumns() {
  // A column narrower than its heading (with room for the sort mark) or one of its cells is
  // widened; one the user made wider stays so.
  const QFontMetrics cells(grdSwTable->font());
  const QFontMetrics headings(grdSwTable->horizontalHeader()->font());
  // Room on both sides of a text: with a style margin of 3 this is 14 pixels.
  const int margin = 2 * grdSwTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  for (int c = 0; c < kSwingTableColumns; ++c) {
    if (grdSwTable->isColumnHidden(c)) continue;
    const QString heading = QString::fromLatin1(kSwingTableColumnSpecs[c].Heading);
    // The heading needs 16 more for the sort mark. With a margin of 14, a heading of 50 asks for
    // 80, and a cell of 70 then raises that to 84.
    int need = headings.horizontalAdvance(heading) + margin + 16;
    for (int r = 0; r < model_->rowCount(); ++r)
      need = std::max(need, cells.horizontalAdvance(Q(model_->Row(r)[std::size_t(c)])) + margin);
    // Columns grow and do not shrink here, so a width the user has dragged larger survives a
    // refill.
    if (grdSwTable->columnWidth(c) < need) grdSwTable->setColumnWidth(c, need);
  }
}

// Frame on both sides, the vertical scroll bar and the visible columns. The value is right only
// after FitColumns has run.
int TfrmSwingTable::TableWidth() const {
  int width = 2 * grdSwTable->frameWidth() + grdSwTable->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < kSwingTableColumns; ++c)
    if (!grdSwTable->isColumnHidden(c)) width += grdSwTable->columnWidth(c);
  return width;
}

// Turns a clicked heading into a sort column. The header moves its sort mark on the click by
// itself, so a heading that does not sort needs the mark put back.
void TfrmSwingTable::SortByColumn(int column) {
  const int key = SwingTableSortKeyColumn(column);
  if (key < 0) {
    // A heading that does not sort keeps the indicator where it was.
    grdSwTable->horizontalHeader()->setSortIndicator(
        sortColumn_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    return;
  }
  // Columns 5 and 6 sort by their hidden numbers and show themselves as the sort column.
  const int shown = key == 11 ? 5 : key == 12 ? 6 : key;
  // Compares the shown column, not the key: sortColumn_ holds 5 where the key is 11, so comparing
  // the key would make a second click start ascending again instead of reversing. A newly chosen
  // column starts ascending.
  descending_ = shown == sortColumn_ ? !descending_ : false;
  sortColumn_ = shown;
  FillTable();
}

// The texts as the model holds them now, with edits and hidden columns; a row out of range throws.
std::vector<std::string> TfrmSwingTable::RowCells(int row) const { return model_->Row(row); }

// Rebuilds the whole graph from the list: clear, sort, bin, bars, axes, then the texts over the
// bars. The sort column is copied so that clicks on a bar are answered for the column the bars
// were made from, even if the table's column changes later.
void TfrmSwingTable::DrawGraph() {
  graphSortColumn_ = sortColumn_;
  graph_->removeAllSeries();
  // removeAxis gives the axis back to the caller, so it must be deleted here. axes() returns a
  // list of its own, which the removal does not disturb.
  for (QAbstractAxis* axis : graph_->axes()) {
    graph_->removeAxis(axis);
    delete axis;
  }
  // The texts are children of the chart and not of a series, so removing the series leaves them.
  // Emptying the vector also means that a plot area signal in mid-rebuild finds nothing to place.
  for (QGraphicsSimpleTextItem* item : barLabels_) delete item;
  barLabels_.clear();
  barTexts_.clear();
  // The old bar set was deleted with its series above, so the pointer must not be kept.
  set_ = nullptr;
  const bool dates = graphSortColumn_ == 2;
  const bool advances = optAdvances->isChecked();
  // Another tab may have left the list in a different order, the statistics for one, so it is
  // sorted again before the bins are formed.
  if (list_) SortPivotsByColumn(*list_, graphSortColumn_);
  bins_ = list_ ? ComputeBins(*list_, graphSortColumn_, txtBinCount->value(), advances)
                : TSwingBins{};
  for (int b = 0; b < bins_.Beeps; ++b) QApplication::beep();

  lblGraphSwingFile->setText(Q(swings_.GetPrimaryName()));
  lblGraphChart->setText(chart_ ? Q(chart_->GetName()) : QString());
  lblGraphDateRange->setText(list_ ? Q(list_->GetDateRangeText()) : QString());
  lblGraphSwingsUsed->setText(
      Q(GraphSwingsUsedText(choice_, graphSortColumn_, advances, bins_.Count)));
  lblGraphSortedBy->setText(Q(SortedByText(graphSortColumn_)));
  // The number of bins and the choice of advances or declines have no use in the graph by date, so
  // they are hidden there.
  for (QWidget* w : std::initializer_list<QWidget*>{lblBinCount, txtBinCount, optAdvances,
                                                    optDeclines})
    w->setVisible(!dates);

  auto* series = new QBarSeries;
  set_ = new QBarSet(dates ? "Swing %" : "Number of Swings");
  set_->setColor(dates ? kTeal : kMaroon);
  set_->setBorderColor(dates ? kTeal : kMaroon);
  QStringList categories;
  // Both limits start at 0, so the zero line stays in view whether the bars go up, down or both
  // ways.
  double low = 0, high = 0;
  // Without swings no bar or text is added, but the axes below are still made.
  if (bins_.Count > 0) {
    for (int i = 1; i <= bins_.BinCount; ++i) {
      // Bins count from 1 and bars from 0, so bin i becomes bar i - 1; the texts are stored in the
      // order of the bars.
      const double h = bins_.Bins[std::size_t(i)];
      set_->append(h);
      categories << QString::number(i);
      low = std::min(low, h);
      high = std::max(high, h);
      barTexts_.push_back(
          list_ ? BinLabel(*list_, bins_, graphSortColumn_, i, advances, chart_) : "");
    }
  }
  series->append(set_);
  series->setBarWidth(0.8);
  graph_->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  // More than 40 numbers under the bars are left out.
  x->setLabelsVisible(bins_.BinCount <= 40);
  auto* y = new QValueAxis;
  y->setTitleText(dates ? "Swing %" : "Number of Swings");
  if (dates) {
    // The extra 12 percent leaves room for the text above the highest bar: 25 gives 28. If all
    // values are 0, the axis runs from 0 to 1 instead of having no height.
    y->setRange(low, high > low ? high * 1.12 : low + 1);
  } else {
    // Counts: whole-number ticks only, each labelled with its own value.
    const TWholeTicks ticks = WholeTicks(high * 1.12);
    y->setRange(0, ticks.Max);
    y->setTickCount(ticks.Count);
    y->setMinorTickCount(0);
    y->setLabelFormat("%d");
  }
  graph_->addAxis(x, Qt::AlignBottom);
  graph_->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  // Made anew for each drawing, since the connection ends when the set is deleted. An empty answer
  // shows no message.
  connect(set_, &QBarSet::clicked, this, [this](int index) {
    const std::string text = BarClickMessage(index);
    if (!text.empty()) Message(text);
  });
  for (const std::string& text : barTexts_) {
    auto* item = new QGraphicsSimpleTextItem(Q(text), graph_);
    QFont f = item->font();
    f.setPointSize(7);
    item->setFont(f);
    // An item is kept even for an empty text, so that item i goes on matching bar i in
    // PlaceBarLabels.
    item->setVisible(!text.empty());
    barLabels_.push_back(item);
  }
  // Needs the series with its axes attached, because only then do values map to the positions of
  // the bars.
  PlaceBarLabels();
}

// Called after each drawing and when the plot area changes. The test covers signals that come
// before the first drawing or while the series is removed.
void TfrmSwingTable::PlaceBarLabels() {
  if (!set_ || graph_->series().isEmpty()) return;
  QAbstractSeries* series = graph_->series().front();
  for (std::size_t i = 0; i < barLabels_.size(); ++i) {
    const QPointF top =
        graph_->mapToPosition(QPointF(double(i), bins_.Bins[i + 1]), series);
    const QRectF r = barLabels_[i]->boundingRect();
    // Centres the text on the bar and sets it 2 pixels above the top, y growing downwards. For a
    // top at 100, 60 and a text of 30 by 10 the corner is 85, 48.
    barLabels_[i]->setPos(top.x() - r.width() / 2, top.y() - r.height() - 2);
  }
}

std::vector<std::string> TfrmSwingTable::BarLabels() const { return barTexts_; }

// Index is the bar's, from 0. It is answered from the bins and sort column of the last drawing;
// without a list the result is empty and the click shows nothing.
std::string TfrmSwingTable::BarClickMessage(int index) const {
  if (!list_) return {};
  return BinClickMessage(*list_, bins_, graphSortColumn_, index, optAdvances->isChecked(),
                         chart_);
}

// Fills the statistics page and keeps the numbers in stats_, from which PaintStatsPage prints.
// Without a list the labels on top are set and the report keeps its former texts.
void TfrmSwingTable::ComputeStatistics() {
  lblStatsSwingFile->setText(Q(swings_.GetPrimaryName()));
  lblStatsChart->setText(chart_ ? Q(chart_->GetName()) : QString());
  lblStatsSwingsUsed->setText(Q(SwingsUsedText(choice_)));
  if (!list_) return;
  stats_ = ComputeSwingStatistics(*list_, float(txtLowerPct->value()));
  lblStatsDateRange->setText(Q(stats_.DateRange));
  // The same order as the blocks built in BuildStatsPage, so index b fits both.
  const TSwingStatBlock* blocks[] = {&stats_.Advances, &stats_.Declines};
  for (int b = 0; b < 2; ++b) {
    const TSwingStatBlock& s = *blocks[b];
    StatCount[b]->setText(QString(b == 0 ? "Swing Advances: %1" : "Swing Declines: %1").arg(s.Count));
    StatCell[b][0][3]->setText(Q(StatTimeHeading(b == 0, stats_.Intraday)));
    const std::string names[] = {"Min", s.LowerHeading, "50%", s.UpperHeading, "Max"};
    for (int k = 0; k < 5; ++k) {
      StatCell[b][k + 1][0]->setText(Q(names[k]));
      // Values are indexed by measure and then by line, the cells by line and then by column, both
      // one further on for the headings. The 50% line (k = 2) of the second measure (q = 1) goes
      // to StatCell[b][3][2].
      for (int q = 0; q < 4; ++q) StatCell[b][k + 1][q + 1]->setText(Q(s.Values[std::size_t(q)][std::size_t(k)]));
    }
  }
  // The list was put in date order: the table follows its sort column again when shown.
}

// Saves the rows the model holds, in the order shown and with edited texts. A failure to write is
// reported to the user and returned as false.
bool TfrmSwingTable::SaveTable(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < model_->rowCount(); ++r) rows.push_back(model_->Row(r));
  std::string text;
  const std::vector<std::string> lines = SwingTableTextLines(rows);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line ends stand between lines and not after the last one: three lines get two of them.
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  try {
    WriteFileAtomically(path, text);
    return true;
  } catch (const std::exception& e) {
    ShowMessageBox(std::string("Unable to save ") + path + ": " + e.what());
    return false;
  }
}

// The lines over a printed page. The swings used and the sort order are read from labels on
// screen, so the page that owns them must be up to date before this is called.
std::vector<std::pair<std::string, std::string>> TfrmSwingTable::PrintLabels(
    bool sortedBy, const QLabel& swingsUsed) const {
  std::vector<std::pair<std::string, std::string>> labels = {
      {"Swing file name: ", swings_.GetPrimaryName()},
      {"Chart name: ", chart_ ? chart_->GetName() : std::string()},
      {"Date range: ", list_ ? list_->GetDateRangeText() : std::string()},
      {"Swings used: ", swingsUsed.text().toStdString()}};
  if (sortedBy) labels.push_back({"Sorted by: ", lblGraphSortedBy->text().toStdString()});
  labels.push_back({"Date printed: ", DatePrintedText()});
  return labels;
}

// Prints the table's visible data after refreshing it. With no pivots it returns false before any
// dialog appears.
bool TfrmSwingTable::PrintTable() {
  if (PivotCount() == 0) return false;
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  // Override cursors stack up, so this one needs its matching restore below; a return added in
  // between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DrawGraph();  // the labels of the graph page are current
  FillTable();
  TPrintedTable t;
  t.Title = "Vexor Swing File Table";
  t.TitleFont = PrintFont("Arial", 11, true);
  t.Labels = PrintLabels(true, *lblGraphSwingsUsed);
  t.LabelFont = PrintFont("Arial", 9);
  t.TableFont = PrintFont("Arial", 10);
  double x = 0.5;
  for (int c = 1; c <= 10; ++c) {
    t.ColumnInches.push_back(x);
    // Right-aligned except for columns 1 and 4.
    t.Right.push_back(c != 1 && c != 4);
    t.Headings.push_back(kSwingTableColumnSpecs[c].Heading);
    // Widths are read as 72nds of an inch, and x is the left edge of the next column. Column 2 is
    // given 90, which is 1.25 inches, whatever its spec says; a width of 54 would take 0.75.
    x += (c == 2 ? 90 : kSwingTableColumnSpecs[c].Width) / 72.0;
  }
  for (int r = 0; r < model_->rowCount(); ++r) {
    const auto& row = model_->Row(r);
    // Cells 1 to 10, the same range as the headings above; column 0 and those past 10 are not
    // printed. The row must have at least 11 cells.
    t.Rows.emplace_back(row.begin() + 1, row.begin() + 11);
  }
  // The vx:: picks the free function, which this method's own name would otherwise hide. A result
  // of 0 counts as not printed.
  const bool printed = PrintOn(printer, [&] { return vx::PrintTable(printer, t) > 0; });
  QApplication::restoreOverrideCursor();
  return printed;
}

// Prints the graph view as it stands, with the labels its last drawing left; nothing is recomputed
// here.
bool TfrmSwingTable::PrintGraph() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  return PrintOn(printer, [&] {
    PrintWidgetPage(printer, "Vexor Swing File Graph", PrintFont("Arial", 13, true),
                    PrintLabels(true, *lblGraphSwingsUsed), PrintFont("Arial", 11), *grfSwings);
    return true;
  });
}

bool TfrmSwingTable::PrintStats() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  // Run after the dialog is accepted and before painting, so that stats_ and the labels belong to
  // the same list and lower percent.
  ComputeStatistics();
  return PrintOn(printer, [&] {
    QPainter p(&printer);
    // The painter is inactive when it could not start on the printer; painting on would give no
    // page.
    if (!p.isActive()) return false;
    PaintStatsPage(p, printer);
    // Ended by hand so that its result becomes the result of the print.
    return p.end();
  });
}

// Lays the report out from the device's resolution and font sizes, so nothing depends on a fixed
// number of pixels. The numbers come from stats_, which ComputeStatistics must have filled.
void TfrmSwingTable::PaintStatsPage(QPainter& p, const QPaintDevice& printer) const {
  const int dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
  const QFont title = PrintFont("Arial", 13, true);
  p.setFont(title);
  const QFontMetrics tm(title, &printer);
  int y = dpiY / 4;
  const QString caption = "Vexor Swing File Statistics";
  // drawText takes the baseline, so the ascent is added to put the top of the caption at y.
  p.drawText((printer.width() - tm.horizontalAdvance(caption)) / 2, y + tm.ascent(), caption);
  const QFont labelFont = PrintFont("Arial", 11);
  QFont bold = labelFont;
  bold.setBold(true);
  const int line = QFontMetrics(labelFont, &printer).height();
  y += tm.height() + line;
  // The page says what the statistics page shows: its choice of swings, its time headings.
  for (const auto& [label, value] : PrintLabels(false, *lblStatsSwingsUsed)) {
    p.setFont(bold);
    const int w = QFontMetrics(bold, &printer).horizontalAdvance(Q(label));
    // Captions end at the two-inch mark and values begin there, so each caption is moved left by
    // its own bold width.
    p.drawText(2 * dpiX - w, y + line, Q(label));
    p.setFont(labelFont);
    p.drawText(2 * dpiX, y + line, Q(value));
    y += line;
  }
  const QFont mono = PrintFont("Courier New", 11);
  QFont monoBold = mono;
  monoBold.setBold(true);
  const QFontMetrics mm(mono, &printer);
  // Positions in the blocks below are counted in character widths, which line up because the font
  // has a fixed pitch.
  const int w = mm.horizontalAdvance("X"), h = mm.height();
  const TSwingStatBlock* blocks[] = {&stats_.Advances, &stats_.Declines};
  for (int b = 0; b < 2; ++b) {
    const TSwingStatBlock& s = *blocks[b];
    // The blocks start at 2.5 and 5 inches plus two text lines, whatever the labels above took up.
    // At 600 dots per inch that is 1500 and 3000 before the lines are added.
    int top = int(std::lround((b == 0 ? 2.5 : 5.0) * dpiY)) + 2 * h;
    p.setFont(mono);
    p.drawText(32 * w, top, QString(b == 0 ? "Swing Advances: %1" : "Swing Declines: %1").arg(s.Count));
    top += h;
    p.drawText(23 * w, top, "Price                         Time");
    top += h;
    // The time heading is a letter longer in bars: one blank less keeps it over its column.
    p.drawText(17 * w, top,
               Q((b == 0 ? "Advance%  Retrace%" : "Decline%  Retrace%") +
                 std::string(stats_.Intraday ? "     " : "      ") +
                 StatTimeHeading(b == 0, stats_.Intraday) + "  Retrace%"));
    const std::string names[] = {"Min", s.LowerHeading, "50%", s.UpperHeading, "Max"};
    // Left edges of the four values in characters. The wider gap between 28 and 48 parts the price
    // columns from the time columns.
    const int stops[] = {18, 28, 48, 58};
    for (int k = 0; k < 5; ++k) {
      top += h;
      // The line's name is bold; the font goes back to normal for its values, which use the same
      // measure and line indexes as on screen.
      p.setFont(monoBold);
      p.drawText(10 * w, top, Q(names[k]));
      p.setFont(mono);
      for (int q = 0; q < 4; ++q)
        p.drawText(stops[q] * w, top, Q(s.Values[std::size_t(q)][std::size_t(k)]));
    }
  }
}

}  // namespace vx
