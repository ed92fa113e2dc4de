// The printed pages of the swing windows: a title, label lines (the label bold and right-aligned
// at a stop, its value after it), then a table whose rows continue on further pages under the
// same headings; and a page with the picture of a chart under its labels.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace vx {

struct TPrintedTable {
  QString Title;  // nothing when empty
  QFont TitleFont;
  double TitleTopInches = 0.25;
  std::vector<std::pair<std::string, std::string>> Labels;  // "Chart: ", value
  QFont LabelFont;
  double LabelStopInches = 2;  // labels end here, values start here
  double FirstLineInches = 0.5;
  // The columns: their left edges in inches, the cells left-aligned there, unless Right is set,
  // when a cell ends at the next column's stop (the last at the page's right edge).
  std::vector<double> ColumnInches;
  std::vector<bool> Right;
  std::vector<std::string> Headings;
  bool HeadingsBold = true, HeadingsUnderlined = false;
  std::vector<std::vector<std::string>> Rows;
  QFont TableFont;
  // The line height: the table font's height, or the device's vertical pixels per inch / 6.
  bool SixLinesPerInch = false;
};

// Prints the table on the device (a new page for each page after the first); the pages printed.
int PrintTable(QPagedPaintDevice& device, const TPrintedTable& table);

// One page: the title centred, the label lines, then the widget's picture a stop below the
// last line, from an inch left to an inch right of the page edges, in its on-screen proportions.
void PrintWidgetPage(QPagedPaintDevice& device, const QString& title, const QFont& titleFont,
                     const std::vector<std::pair<std::string, std::string>>& labels,
                     const QFont& labelFont, QWidget& picture);

// "mmm-d-yy  h:mm am/pm" of now.
std::string DatePrintedText();

// A font by its Windows name at a size in points (the Liberation faces stand in on Linux).
QFont PrintFont(const char* name, int points, bool bold = false);

}  // namespace vx
