#include "portfolio/ui/frmScanResults.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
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
#include "core/ui/ModalDialog.h"

namespace vx {

namespace {

constexpr int kHelpContext = 4300;
// Lines of reasons under the table; past them each "N/A" row tells its own when pointed at.
constexpr std::size_t kNoteLines = 4;

// Numbers by value and dates by date; other cells by text.
class TScanSortProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
    return CompareScanCells(a.data().toString().toStdString(),
                            b.data().toString().toStdString()) < 0;
  }
};

}  // namespace

TfrmScanResults::TfrmScanResults(QWidget* Parent) : QDialog(Parent) {
  setObjectName("frmScanResults");
  lblSort = new QLabel(this);
  grdScanner = new QTableView(this);
  grdScanner->setObjectName("grdScanner");
  model_ = new QStandardItemModel(0, kScanColumns, this);
  for (int c = 0; c < kScanColumns; ++c)
    model_->setHorizontalHeaderItem(c, new QStandardItem(ScanColumns()[std::size_t(c)].Heading));
  sorted_ = new TScanSortProxy(this);
  sorted_->setSourceModel(model_);
  grdScanner->setModel(sorted_);
  grdScanner->verticalHeader()->hide();
  grdScanner->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdScanner->setSelectionBehavior(QAbstractItemView::SelectRows);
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
  results_ = Results;
  model_->setRowCount(0);
  for (std::size_t r = 0; r < results_.Rows().size(); ++r) {
    const TScanRow& row = results_.Rows()[r];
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
  QStringList notes;
  for (const std::string& line : ScanNoteLines(results_, kNoteLines))
    notes << QString::fromStdString(line);
  lblNotes->setText(notes.join('\n'));
  lblNotes->setVisible(!notes.isEmpty());
}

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

int TfrmScanResults::PrintTo(QPagedPaintDevice& Device) {
  QPainter p(&Device);
  if (!p.isActive()) return 0;
  QFont font("Courier New", 12);
  font.setStyleHint(QFont::Monospace);
  p.setFont(font);
  const QFontMetrics fm(font, &Device);
  const int lineHeight = fm.height() + fm.height() / 4;
  const QRect page = p.viewport();
  const double scale = double(Device.logicalDpiX()) / 96.0;
  std::vector<int> widths;
  int total = 0;
  for (const TScanColumn& c : ScanColumns()) {
    widths.push_back(int(c.Width * scale));
    total += widths.back();
  }
  // Narrow paper: the columns shrink together to fit the page.
  if (total > page.width())
    for (int& w : widths) w = w * page.width() / total;
  const std::vector<TScanRow> rows = ShownRows();
  const int top = 3 * lineHeight;  // header line, gap, column headings
  const int perPage = std::max(1, (page.height() - top - lineHeight) / lineHeight);
  const int pages = std::max(1, int((rows.size() + std::size_t(perPage) - 1) / std::size_t(perPage)));
  const QString printed = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  const QString title = windowTitle();
  const bool borders = chkBorders->isChecked();
  for (int page_ = 0; page_ < pages; ++page_) {
    if (page_ > 0) Device.newPage();
    const QRect head(0, 0, page.width(), lineHeight);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, printed);
    p.drawText(head, Qt::AlignHCenter | Qt::AlignVCenter, title);
    p.drawText(head, Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(PrintedPageText(page_ + 1, pages)));
    auto drawRow = [&](int y, const std::array<std::string, kScanColumns>& cells) {
      int x = 0;
      for (int c = 0; c < kScanColumns; ++c) {
        const QRect cell(x, y, widths[std::size_t(c)], lineHeight);
        const int align = (ScanColumns()[std::size_t(c)].RightAligned ? Qt::AlignRight
                                                                      : Qt::AlignLeft) |
                          Qt::AlignVCenter;
        p.drawText(cell.adjusted(4, 0, -4, 0), align, QString::fromStdString(cells[std::size_t(c)]));
        if (borders) p.drawRect(cell);
        x += widths[std::size_t(c)];
      }
    };
    TScanRow headings;
    for (int c = 0; c < kScanColumns; ++c) headings[std::size_t(c)] = ScanColumns()[std::size_t(c)].Heading;
    drawRow(2 * lineHeight, headings);
    const int first = page_ * perPage;
    const int last = std::min(int(rows.size()), first + perPage);
    for (int r = first; r < last; ++r) drawRow(top + (r - first) * lineHeight, rows[std::size_t(r)]);
  }
  return pages;
}

void TfrmScanResults::cmdPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  PrintTo(printer);
}

void TfrmScanResults::cmdExportClick() {
  const std::string path = ExecuteSaveFileDialog(this, GetExportFolder(),
                                                 "Scan results (*.csv)|*.csv", "csv", "");
  if (path.empty()) return;
  try {
    ExportScanCsv(path, ShownRows());
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
}

}  // namespace vx
