/*
 * Lays out text tables, label blocks and a widget's picture on a paged device, in device pixels
 * converted from inches. Both print functions open their own painter, place the title, pass a
 * running y through the label drawing and carry on below it. The table then fills pages until its
 * rows run out, while the picture takes a single page. Fonts are measured against the device and
 * not the screen, so widths and line heights fit its resolution.
 */
#include "studies/swinganalysis/ui/SwingPrint.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "core/dates/DateFormat.h"
#include "core/ui/QtText.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

// Rounds to the nearest pixel: 0.25 inch at 600 dpi gives 150.
int Inches(double inches, int dpi) { return int(std::lround(inches * dpi)); }

// Draws the label lines from Y (one line each); Y ends below the last.
void DrawLabels(QPainter& p, const std::vector<std::pair<std::string, std::string>>& labels,
                const QFont& font, int stop, int lineHeight, int& y) {
  QFont bold = font;
  bold.setBold(true);
  for (const auto& [label, value] : labels) {
    p.setFont(bold);
    const int w = QFontMetrics(bold, p.device()).horizontalAdvance(Q(label));
    // Text is placed by its baseline, so the ascent is added to y, which is the top of the line.
    p.drawText(stop - w, y + QFontMetrics(bold, p.device()).ascent(), Q(label));
    p.setFont(font);
    p.drawText(stop, y + QFontMetrics(font, p.device()).ascent(), Q(value));
    y += lineHeight;
  }
}

}  // namespace

QFont PrintFont(const char* name, int points, bool bold) {
  QFont f(QString::fromLatin1(name));
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

std::string DatePrintedText() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  // A time that cannot be encoded counts as 0, which leaves the date alone.
  const double value = EncodeDate(d.year(), d.month(), d.day()) +
                       TryEncodeTime(t.hour(), t.minute()).value_or(0);
  return FormatDateTime("mmm-d-yy  h:mm am/pm", value);
}

int PrintTable(QPagedPaintDevice& device, const TPrintedTable& t) {
  QPainter p(&device);
  // A device that cannot be painted on gives 0 pages; TWaveScanForm::Print takes that as failure.
  if (!p.isActive()) return 0;
  const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
  const int pageBottom = device.height() - Inches(0.5, dpiY);
  QFontMetrics tableMetrics(t.TableFont, &device);
  const int lineHeight = t.SixLinesPerInch ? int(std::lround(dpiY / 6.0)) : tableMetrics.height();
  const int labelLine = QFontMetrics(t.LabelFont, &device).height();
  QFont headingFont = t.TableFont;
  headingFont.setBold(t.HeadingsBold);
  headingFont.setUnderline(t.HeadingsUnderlined);

  auto columnLeft = [&](std::size_t c) { return Inches(t.ColumnInches[c], dpiX); };
  auto drawRow = [&](const std::vector<std::string>& cells, const QFont& font, int y) {
    p.setFont(font);
    const QFontMetrics m(font, &device);
    // Cells beyond the last column stop are dropped, and columns that Right does not reach stay
    // left-aligned.
    for (std::size_t c = 0; c < cells.size() && c < t.ColumnInches.size(); ++c) {
      const QString text = Q(cells[c]);
      int x = columnLeft(c);
      if (c < t.Right.size() && t.Right[c]) {
        const int end = c + 1 < t.ColumnInches.size() ? columnLeft(c + 1) : device.width();
        x = end - m.horizontalAdvance(text);
      }
      p.drawText(x, y + m.ascent(), text);
    }
  };

  int pages = 0;
  std::size_t row = 0;
  // The test comes last, so a table without rows still prints one page with its title, labels and
  // headings.
  do {
    if (pages > 0) device.newPage();
    ++pages;
    int y = Inches(t.TitleTopInches, dpiY);
    if (!t.Title.isEmpty()) {
      p.setFont(t.TitleFont);
      const QFontMetrics m(t.TitleFont, &device);
      p.drawText((device.width() - m.horizontalAdvance(t.Title)) / 2, y + m.ascent(), t.Title);
      // Two title heights: the title's own line and an empty one below it.
      y += 2 * m.height();
    } else {
      y = Inches(t.FirstLineInches, dpiY);
    }
    DrawLabels(p, t.Labels, t.LabelFont, Inches(t.LabelStopInches, dpiX),
               t.SixLinesPerInch ? lineHeight : labelLine, y);
    y += t.SixLinesPerInch ? lineHeight : labelLine;  // an empty line
    if (!t.Headings.empty()) {
      drawRow(t.Headings, headingFont, y);
      y += lineHeight;
    }
    // At least one row per page, so a page too small for any still ends the print.
    std::size_t onPage = 0;
    while (row < t.Rows.size() && (onPage == 0 || y + lineHeight <= pageBottom)) {
      drawRow(t.Rows[row], t.TableFont, y);
      y += lineHeight;
      ++row;
      ++onPage;
    }
  } while (row < t.Rows.size());
  return pages;
}

void PrintWidgetPage(QPagedPaintDevice& device, const QString& title, const QFont& titleFont,
                     const std::vector<std::pair<std::string, std::string>>& labels,
                     const QFont& labelFont, QWidget& picture) {
  QPainter p(&device);
  if (!p.isActive()) return;
  const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
  int y = Inches(0.25, dpiY);
  p.setFont(titleFont);
  const QFontMetrics tm(titleFont, &device);
  p.drawText((device.width() - tm.horizontalAdvance(title)) / 2, y + tm.ascent(), title);
  const int line = QFontMetrics(labelFont, &device).height();
  y += tm.height() + line;
  DrawLabels(p, labels, labelFont, Inches(2, dpiX), line, y);
  // y is already one line below the last label, so taking that line off puts the picture an inch
  // below the last label's top.
  y += Inches(1, dpiY) - line;
  const int left = Inches(1, dpiX);
  const int width = device.width() - 2 * left;
  // Also keeps the division below from a zero width; the title and labels are printed by then.
  if (width <= 0 || picture.width() <= 0) return;
  // Multiplying first keeps the proportion in whole numbers: 3900 pixels for a 780 by 400 widget
  // give a height of 2000.
  const int height = width * picture.height() / picture.width();
  const QPixmap image = picture.grab();
  p.drawPixmap(QRect(left, y, width, height), image);
}

}  // namespace vx
