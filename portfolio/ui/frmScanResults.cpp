/*
 * Shows the rows of a scan in a sortable table and prints or exports them. SetResults copies the
 * results and builds one model row per result row; a proxy sorts these by keys taken from the
 * results, not by the cell texts. Print and export both read the rows back through the proxy, so
 * they come out in the order seen on screen. Printing first computes a complete page layout for
 * the device and then draws its boxes.
 */
#include "portfolio/ui/frmScanResults.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/HelpService.h"
#include "core/ui/Printing.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {

constexpr int kHelpContext = 4300;
// Lines of reasons under the table; past them each "N/A" row tells its own when pointed at.
constexpr std::size_t kNoteLines = 4;

// Numbers by value (prices as their charts write them) and dates by date; other cells by text.
// The source rows are the results' rows in their order.
class TScanSortProxy : public QSortFilterProxyModel {
 public:
  // Keeps a reference and no copy, so an assignment to the form's results_ is seen by the next
  // comparison.
  TScanSortProxy(const TScanResults& results, QObject* parent)
      : QSortFilterProxyModel(parent), results_(results) {}

 protected:
  bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
    return CompareScanKeys(KeyOf(a), KeyOf(b)) < 0;
  }

 private:
  // The index comes from the source model, whose row r was built from results_.Rows()[r], so its
  // row number can be used directly. A row beyond the results gets a key made from its text
  // instead.
  TScanSortKey KeyOf(const QModelIndex& cell) const {
    if (cell.row() < int(results_.Rows().size())) return results_.SortKey(cell.row(), cell.column());
    return ScanSortKey(cell.data().toString().toStdString());
  }

  const TScanResults& results_;
};

}  // namespace

TfrmScanResults::TfrmScanResults(QWidget* Parent) : QDialog(Parent) {
  setObjectName("frmScanResults");
  lblSort = new QLabel(this);
  lblCoverage = new QLabel(this);
  lblCoverage->setObjectName("lblCoverage");
  // As plain text, a "<" in a line is shown as it is and not taken for markup.
  lblCoverage->setTextFormat(Qt::PlainText);
  lblCoverage->setWordWrap(true);
  lblCoverage->hide();
  grdScanner = new QTableView(this);
  grdScanner->setObjectName("grdScanner");
  model_ = new QStandardItemModel(0, kScanColumns, this);
  for (int c = 0; c < kScanColumns; ++c)
    model_->setHorizontalHeaderItem(c, new QStandardItem(ScanColumns()[std::size_t(c)].Heading));
  sorted_ = new TScanSortProxy(results_, this);
  sorted_->setSourceModel(model_);
  grdScanner->setModel(sorted_);
  grdScanner->verticalHeader()->hide();
  grdScanner->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdScanner->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Switching sorting on sorts at once by the column of the indicator. Setting the column to -1
  // first keeps the rows in the order of the scan until a heading is clicked.
  grdScanner->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  grdScanner->setSortingEnabled(true);
  for (int c = 0; c < kScanColumns; ++c)
    grdScanner->setColumnWidth(c, ScanColumns()[std::size_t(c)].Width);

  lblNotes = new QLabel(this);
  lblNotes->setObjectName("lblNotes");
  lblNotes->setTextFormat(Qt::PlainText);
  lblNotes->setWordWrap(true);
  lblNotes->hide();

  cmdPrint = new QPushButton("&Print", this);
  cmdExport = new QPushButton("&Export", this);
  cmdHelp = new QPushButton("Help", this);
  cmdClose = new QPushButton("Close", this);
  chkBorders = new QCheckBox(" Print with col/row borders", this);
  for (QPushButton* b : {cmdPrint, cmdExport, cmdHelp, cmdClose}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkBorders);
  buttons->addStretch();
  for (QPushButton* b : {cmdPrint, cmdExport, cmdHelp, cmdClose}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSort);
  layout->addWidget(lblCoverage);
  layout->addWidget(grdScanner, 1);
  layout->addWidget(lblNotes);
  layout->addLayout(buttons);

  int width = 40;
  for (const TScanColumn& c : ScanColumns()) width += c.Width;
  resize(width, 420);

  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExportClick(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmScanResults::SetResults(const TScanResults& Results) {
  // Must come before the rows are appended: the proxy may compare new rows as they arrive, and it
  // looks up their keys in results_.
  results_ = Results;
  // Removes the rows but keeps the headings, which clear() would drop too.
  model_->setRowCount(0);
  for (std::size_t r = 0; r < results_.Rows().size(); ++r) {
    const TScanRow& row = results_.Rows()[r];
    // Notes run parallel to the rows, one for each index; an empty note means no tool tip.
    const QString note = QString::fromStdString(results_.Notes()[r]);
    QList<QStandardItem*> items;
    for (int c = 0; c < kScanColumns; ++c) {
      auto* item = new QStandardItem(QString::fromStdString(row[std::size_t(c)]));
      if (ScanColumns()[std::size_t(c)].RightAligned)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!note.isEmpty()) item->setToolTip(note);
      items.append(item);
    }
    model_->appendRow(items);
  }
  QStringList coverage;
  for (const std::string& line : ScanCoverageLines(results_))
    coverage << QString::fromStdString(line);
  lblCoverage->setText(coverage.join('\n'));
  // An empty label is hidden so that it takes no room in the layout.
  lblCoverage->setVisible(!coverage.isEmpty());
  QStringList notes;
  for (const std::string& line : ScanNoteLines(results_, kNoteLines))
    notes << QString::fromStdString(line);
  lblNotes->setText(notes.join('\n'));
  lblNotes->setVisible(!notes.isEmpty());
}

// Reads through the proxy, so r counts rows as sorted; reading model_ instead would give the order
// of the scan.
std::vector<TScanRow> TfrmScanResults::ShownRows() const {
  std::vector<TScanRow> rows;
  for (int r = 0; r < sorted_->rowCount(); ++r) {
    TScanRow row;
    for (int c = 0; c < kScanColumns; ++c)
      row[std::size_t(c)] = sorted_->index(r, c).data().toString().toStdString();
    rows.push_back(row);
  }
  return rows;
}

QFont TfrmScanResults::PrintFont(int PointSize) const {
  QFont font("Courier New", PointSize);
  // If Courier New is not installed, the hint asks for another font of fixed width.
  font.setStyleHint(QFont::Monospace);
  return font;
}

// Lays out the pages without drawing. It tries sizes from 12 down to 7 points and stops at the
// first where the columns fit; if none fits, the layout for 7 points is returned. The size used is
// stored in the layout, because the drawing needs the same font.
TScanPrint TfrmScanResults::PrintLayout(QPagedPaintDevice& Device,
                                        const std::string& Printed) const {
  TScanPrintInput in;
  const QRect area = Device.pageLayout().paintRectPixels(Device.logicalDpiX());
  in.PageWidth = area.width();
  in.PageHeight = area.height();
  // 96 dots per inch count as scale 1, so a device with 600 gets 6.25.
  in.Scale = double(Device.logicalDpiX()) / 96.0;
  in.Printed = Printed;
  in.Title = windowTitle().toStdString();
  in.Rows = ShownRows();
  in.Coverage = ScanCoverageLines(results_);
  // The font shrinks a point at a time while columns would be cut; at the smallest the texts
  // are cut to their boxes rather than drawn over each other.
  TScanPrint layout;
  for (int size = 12; size >= 7; --size) {
    // Measured against the device, so widths and heights are in its pixels and not in those of the
    // screen.
    const QFontMetrics fm(PrintFont(size), &Device);
    // Adds a quarter of the font height as spacing: 20 becomes 25. The padding below is half an
    // average character but at least 1, so a width of 11 gives 5.
    in.LineHeight = fm.height() + fm.height() / 4;
    in.Padding = std::max(1, fm.averageCharWidth() / 2);
    layout = LayoutScanPrint(in, [&fm](const std::string& text) {
      return fm.horizontalAdvance(QString::fromStdString(text));
    });
    layout.PointSize = size;
    if (layout.Fits) break;
  }
  return layout;
}

// The layout is finished before the painter starts on the device. A painter that can't start gives
// 0 pages.
int TfrmScanResults::PrintTo(QPagedPaintDevice& Device) {
  const TScanPrint layout = PrintLayout(
      Device, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString());
  QPainter p(&Device);
  if (!p.isActive()) return 0;
  p.setFont(PrintFont(layout.PointSize));
  const bool borders = chkBorders->isChecked();
  for (size_t page = 0; page < layout.Pages.size(); ++page) {
    // The painter begins on the first page by itself, so a new one is asked for only between
    // pages: three pages need two calls.
    if (page > 0) Device.newPage();
    for (const TPrintBox& b : layout.Pages[page].Texts) {
      const int align = (b.Align == TPrintAlign::Left    ? Qt::AlignLeft
                         : b.Align == TPrintAlign::Right ? Qt::AlignRight
                                                         : Qt::AlignHCenter) |
                        Qt::AlignVCenter;
      p.drawText(QRect(b.X, b.Y, b.W, b.H), align, QString::fromStdString(b.Text));
    }
    if (borders)
      for (const TPrintBox& c : layout.Pages[page].Cells) p.drawRect(QRect(c.X, c.Y, c.W, c.H));
  }
  return int(layout.Pages.size());
}

// Nothing is printed when the print dialog is not confirmed. The callback reports success whatever
// page count PrintTo returns.
void TfrmScanResults::cmdPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  if (!RunPrintDialog(printer, this)) return;
  PrintOn(printer, [&] {
    PrintTo(printer);
    return true;
  });
}

// An empty path ends the export without a file. An error while writing is shown as a message and
// the results window stays open.
void TfrmScanResults::cmdExportClick() {
  const std::string path = ExecuteSaveFileDialog(this, GetExportFolder(),
                                                 "Scan results (*.csv)|*.csv", "csv", "");
  if (path.empty()) return;
  try {
    ExportScanCsv(path, ShownRows(), ScanCoverageLines(results_));
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
}

}  // namespace vx
