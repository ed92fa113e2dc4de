// The printed table of set-ups laid out page by page: the date, the title and the page number at
// the top, the column headings, the rows, then what the rows do not cover. Every text gets a box
// of its own that no other crosses, sized by the width the printer's font gives it (measured by
// the caller), so each reads on its own whatever the paper and the font.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "portfolio/ScanResults.h"

namespace vx {

enum class TPrintAlign { Left, Centre, Right };

// A text and the box it is drawn in (device units); the text fits the box, cut with "..." when it
// would not.
struct TPrintBox {
  int X = 0, Y = 0, W = 0, H = 0;
  std::string Text;
  TPrintAlign Align = TPrintAlign::Left;
};

struct TScanPrintPage {
  std::vector<TPrintBox> Texts;
  std::vector<TPrintBox> Cells;  // the table's cells, for the borders
};

struct TScanPrintInput {
  int PageWidth = 0, PageHeight = 0;  // the printable area
  int LineHeight = 0;
  int Padding = 0;      // between a cell's edge and its text
  double Scale = 1;     // device units per screen pixel: the columns' screen widths scaled
  std::string Printed;  // the date and time at the left of the top line
  std::string Title;    // centred at the top
  std::vector<TScanRow> Rows;
  std::vector<std::string> Coverage;  // ScanCoverageLines, after the rows
};

struct TScanPrint {
  std::vector<TScanPrintPage> Pages;
  // False when the columns had to be narrowed until some of their texts were cut: a smaller font
  // would show them whole.
  bool Fits = true;
  int PointSize = 0;  // the font it was measured with, for the caller to note
};

// Width of a text in device units.
using TTextWidth = std::function<int(const std::string&)>;

TScanPrint LayoutScanPrint(const TScanPrintInput& In, const TTextWidth& Width);

// Whether two boxes share any area (touching edges do not).
bool BoxesOverlap(const TPrintBox& A, const TPrintBox& B);

}  // namespace vx
