/*
 * Prints a table by measuring it first and drawing it afterwards. All texts are measured in the
 * device's own dots to get the column widths, which are shrunk in proportion when they exceed the
 * page. Rows are then drawn downwards from the caption row, and a new page is begun when the next
 * row would run into the footer band.
 */
#include "core/ui/GridPrint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "core/ui/PrintFile.h"
#include "core/ui/WaitCursor.h"

namespace vx {

void PrintGridOn(QPrinter& printer, const TGridPrintJob& job) {
  PrintOn(
      printer,
      [&] {
        // Lives as long as this lambda, so the cursor is restored as soon as painting ends,
        // whether it succeeded or not.
        const TWaitCursor hourglass;
        return PrintGrid(printer, job);
      },
      "The table could not be printed.");
}

bool PrintGrid(QPagedPaintDevice& device, const TGridPrintJob& job) {
  QPainter p;
  if (!p.begin(&device)) return false;
  const double dotsPerMm = device.logicalDpiY() / 25.4;
  // Tenths of a millimetre to dots: 127 is 12.7 mm, about 300 dots at 600 dpi.
  const int header = static_cast<int>(job.HeaderSize / 10.0 * dotsPerMm);
  const int footer = static_cast<int>(job.FooterSize / 10.0 * dotsPerMm);
  const int pageWidth = device.width(), pageHeight = device.height();
  QFont font(QString::fromStdString(job.FontName));
  font.setPointSize(job.FontSize);
  p.setFont(font);
  // Measured for the device, not the screen; otherwise widths and line height would not match what
  // is painted.
  const QFontMetrics metrics(font, &device);
  const int lineHeight = metrics.height() + metrics.height() / 3;
  const int padding = metrics.averageCharWidth();

  size_t columns = 0;
  for (const auto& r : job.Rows) columns = std::max(columns, r.size());
  std::vector<int> widths(columns, 0);
  for (const auto& r : job.Rows)
    for (size_t c = 0; c < r.size(); ++c)
      widths[c] = std::max(widths[c], metrics.horizontalAdvance(QString::fromStdString(r[c])) +
                                          2 * padding);
  int total = 0;
  for (int w : widths) total += w;
  // Columns of 600 and 400 on a page 800 wide become 480 and 320. The division rounds down, so the
  // sum cannot exceed the page.
  if (total > pageWidth && total > 0)
    for (int& w : widths) w = w * pageWidth / total;
  total = std::min(total, pageWidth);
  const int left = (pageWidth - total) / 2;

  auto align = [&](size_t c) {
    const TCellAlign a = c < job.Alignments.size() ? job.Alignments[c] : TCellAlign::Left;
    return a == TCellAlign::Centre  ? Qt::AlignHCenter
           : a == TCellAlign::Right ? Qt::AlignRight
                                    : Qt::AlignLeft;
  };
  auto drawRow = [&](const std::vector<std::string>& row, int y, bool caption) {
    int x = left;
    // Runs over the table's column count, not the row's, so a short row still gets its empty cells
    // and borders.
    for (size_t c = 0; c < columns; ++c) {
      const QRect cell(x, y, widths[c], lineHeight);
      if (job.Borders) p.drawRect(cell);
      const QString text = c < row.size() ? QString::fromStdString(row[c]) : QString();
      p.drawText(cell.adjusted(padding, 0, -padding, 0),
                 (caption ? Qt::AlignHCenter : align(c)) | Qt::AlignVCenter, text);
      x += widths[c];
    }
  };
  auto startPage = [&](int page) {
    const QRect titleBand(0, 0, pageWidth, header);
    p.drawText(titleBand, Qt::AlignCenter, QString::fromStdString(job.Title));
    p.drawText(QRect(0, pageHeight - footer, pageWidth, footer), Qt::AlignCenter,
               QStringLiteral("Page %1").arg(page));
    if (!job.Rows.empty()) drawRow(job.Rows[0], header, true);
    return header + lineHeight;
  };
  int page = 1;
  // Started before the loop, so a job without rows still yields a page with title and number.
  int y = startPage(page);
  for (size_t r = 1; r < job.Rows.size(); ++r) {
    // With a page height of 1000, a footer of 100 and lines of 50, a row at 850 still fits and one
    // at 900 moves on.
    if (y + lineHeight > pageHeight - footer) {
      device.newPage();
      y = startPage(++page);
    }
    drawRow(job.Rows[r], y, false);
    y += lineHeight;
  }
  return p.end();
}

}  // namespace vx
