/*
 * Shows the swing statistics of a price or time zone list as a three-column grid under a block of
 * caption labels. Each of the two show methods stores a pointer to the caller's list, sets the
 * flags for row order and value format, fills the labels and then calls Fill, which rebuilds the
 * grid from the list. The cell delegate asks the form through RowDiscarded which rows to strike
 * out, so Fill and RowDiscarded must map rows to list items in the same way. The list is neither
 * copied nor owned here: it has to outlive its display, and sorting reorders the caller's own
 * list. Print takes its text from the labels and the grid, not from the report.
 */
#include "core/ui/QtText.h"
#include "studies/swinganalysis/ui/frmZoneGrid.h"
#include "core/ui/ControlHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/window/ui/Printing.h"
#include "studies/swinganalysis/PRZReport.h"
#include "studies/swinganalysis/TRZReport.h"
#include "studies/swinganalysis/ui/SwingPrint.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {

// A dotted silver line across the cells of the stats outside the zone, at their middle.
class TDiscardedDelegate : public QStyledItemDelegate {
 public:
  // Parenting the delegate to the form gives it an owner, since a Qt item view does not take
  // ownership of its delegate.
  TDiscardedDelegate(TfrmZoneGrid& form) : QStyledItemDelegate(&form), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The cell is painted first so that the line lies on top of its text.
    QStyledItemDelegate::paint(painter, option, index);
    // Model rows count from 0 and RowDiscarded from 1, hence the + 1.
    if (!form_.RowDiscarded(index.row() + 1)) return;
    // The view uses one painter for many cells; without save and restore the dotted pen would
    // carry over into the next ones.
    painter->save();
    painter->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
    const int y = option.rect.center().y();
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
  }

 private:
  TfrmZoneGrid& form_;
};

QLabel* Value(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

TfrmZoneGrid::TfrmZoneGrid(QWidget* parent) : QDialog(parent) {
  setObjectName("frmZoneGrid");
  lblChart = Value(this);
  lblSwingFile = Value(this);
  lblProjectFromDate = Value(this);
  lblSwingsUsed = Value(this);
  lblType = Value(this);
  auto* labels = new QGridLayout;
  const std::pair<const char*, QLabel*> rows[] = {{"Chart:", lblChart},
                                                  {"Swing file:", lblSwingFile},
                                                  {"Project from:", lblProjectFromDate},
                                                  {"Swings used:", lblSwingsUsed},
                                                  {"Type:", lblType}};
  int r = 0;
  for (const auto& [caption, value] : rows) {
    labels->addWidget(new QLabel(caption, this), r, 0, Qt::AlignRight);
    // The row counter advances only here, after the caption has used it, so both land in the same
    // grid row.
    labels->addWidget(value, r++, 1);
  }
  labels->setColumnStretch(1, 1);

  grdZone = new QTableWidget(0, 3, this);
  grdZone->setObjectName("grdZone");
  grdZone->setHorizontalHeaderLabels({"1st Pivot Date", "2nd Pivot Date", ""});
  grdZone->verticalHeader()->hide();
  grdZone->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdZone->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdZone->setColumnWidth(0, 130);
  grdZone->setColumnWidth(1, 130);
  grdZone->horizontalHeader()->setStretchLastSection(true);  // column 2 takes the rest
  grdZone->setItemDelegate(new TDiscardedDelegate(*this));

  cmdSortDate = new QPushButton("Sort Date", this);
  cmdSortTime = new QPushButton("Sort Time", this);
  cmdPrint = new QPushButton("Print", this);
  cmdClose = new QPushButton("Close", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdSortDate);
  buttons->addWidget(cmdSortTime);
  buttons->addStretch();
  buttons->addWidget(cmdPrint);
  buttons->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(labels);
  layout->addWidget(grdZone, 1);
  layout->addLayout(buttons);
  resize(440, 420);

  connect(cmdSortDate, &QPushButton::clicked, this, [this] { SortDate(); });
  connect(cmdSortTime, &QPushButton::clicked, this, [this] { SortTime(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmZoneGrid::ShowPriceStats(TPRZReport& report, TRZStatList& list,
                                  const std::string& projectFrom) {
  setWindowTitle("PRZ Swings");
  cmdSortDate->hide();
  cmdSortTime->hide();
  list_ = &list;
  price_ = true;
  // Any kind other than 'L' is treated as a high projection and listed in reverse.
  highFirst_ = report.ProjectionKind != 'L';
  ValueIsPercent = list.PercentMethod;
  lblProjectFromDate->setText(Q(projectFrom));
  grdZone->setHorizontalHeaderItem(2, new QTableWidgetItem(Q(list.MethodCaption())));
  lblChart->setText(Q(report.ChartName()));
  lblSwingFile->setText(Q(report.SwingFileName()));
  lblSwingsUsed->setText(Q(report.SwingsUsedText()));
  lblType->setText(Q(list.TypeCaption()));
  Fill();
}

void TfrmZoneGrid::ShowTimeStats(TTRZReport& report, TRZStatList& list, bool retrace,
                                 const std::string& projectFrom) {
  setWindowTitle("TRZ Swings");
  // A price list shown earlier in this same window will have hidden the sort buttons.
  cmdSortDate->show();
  cmdSortTime->show();
  list_ = &list;
  price_ = false;
  highFirst_ = false;
  ValueIsPercent = false;
  lblProjectFromDate->setText(Q(projectFrom));
  grdZone->setHorizontalHeaderItem(2, new QTableWidgetItem("Time"));
  lblChart->setText(Q(report.ChartName()));
  lblSwingFile->setText(Q(report.SwingFileName()));
  lblSwingsUsed->setText(Q(report.SwingsUsedText()));
  // The projection's kind is the last character of the text it is projected from.
  const char kind = projectFrom.empty() ? 'H' : projectFrom.back();
  // A text ending in 'L' gives "L - H" for the retrace list and "H - H" for the alternate one; an
  // empty text counts as 'H', giving "H - L" or "L - L".
  lblType->setText(kind == 'L' ? (retrace ? "L - H" : "H - H") : (retrace ? "H - L" : "L - L"));
  Fill();
}

bool TfrmZoneGrid::RowDiscarded(int row) const {
  if (!list_ || row < 1 || row > list_->Count()) return false;
  // The inverse of the row mapping in Fill. With 5 items and high first, row 1 is item 4 and row 5
  // is item 0; otherwise row 1 is item 0.
  const int item = highFirst_ ? list_->Count() - row : row - 1;
  return list_->Item(item).Discarded;
}

void TfrmZoneGrid::Fill() {
  const int count = list_ ? list_->Count() : 0;
  // The rows must exist before the cells are set, and a missing list leaves the grid empty.
  grdZone->setRowCount(count);
  for (int i = 0; i < count; ++i) {
    const TRZSwingStat& stat = list_->Item(i);
    // A high projection lists the highest projection first.
    const int row = highFirst_ ? count - 1 - i : i;
    std::string value = stat.GetValueText();
    // The downcast is valid only for price statistics, so price_ has to be tested first and must
    // match the kind of list stored.
    if (price_ && ValueIsPercent) value = static_cast<const TPRZSwingStat&>(stat).PercentText();
    const std::string cells[] = {stat.StartDateText(), stat.EndDateText(), value};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(Q(cells[c]));
      if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table owns its items and deletes the one it replaces, so refilling needs no clearing.
      grdZone->setItem(row, c, item);
    }
  }
  grdZone->scrollToTop();
}

void TfrmZoneGrid::SortDate() {
  if (!list_) return;
  // The strike-out lines are looked up in the list at paint time while the texts are copies in the
  // grid, so each sort must be followed by Fill to keep the two in step.
  list_->SortByDateKey();
  Fill();
}

void TfrmZoneGrid::SortTime() {
  if (!list_) return;
  list_->SortBySortKey();
  Fill();
}

bool TfrmZoneGrid::Print() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  printer.setDocName("Vexor");
  TPrintedTable t;
  // Read back from the window, so the paper carries the same captions and row order as the screen.
  t.Labels = {{"Chart: ", lblChart->text().toStdString()},
              {"Swing file: ", lblSwingFile->text().toStdString()},
              {"Project from: ", lblProjectFromDate->text().toStdString()},
              {"Swings used: ", lblSwingsUsed->text().toStdString()},
              {"Type: ", lblType->text().toStdString()}};
  t.LabelFont = t.TableFont = PrintFont("Courier New", 11);
  t.LabelStopInches = 1.5;
  t.FirstLineInches = 0.5;
  t.SixLinesPerInch = true;
  t.ColumnInches = {0.5, 2, 3.5};
  for (int c = 0; c < 3; ++c) {
    const QTableWidgetItem* h = grdZone->horizontalHeaderItem(c);
    // A header section without an item yields null and prints as an empty heading.
    t.Headings.push_back(h ? h->text().toStdString() : std::string());
  }
  for (int r = 0; r < grdZone->rowCount(); ++r) {
    t.Rows.push_back(CellTexts(*grdZone, r, 0, 3));
  }
  return PrintOn(printer, [&] { return PrintTable(printer, t) > 0; });
}

}  // namespace vx
