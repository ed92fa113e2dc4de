// Tables printed as the grids of the report windows print them: a title above each page, the
// caption row on every page, the columns as wide as their widest text (narrowed together when
// the page is narrower), with or without cell borders, page after page until the last row.
#pragma once

#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace vx {

enum class TCellAlign { Left, Centre, Right };

struct TGridPrintJob {
  std::string Title;
  std::vector<std::vector<std::string>> Rows;  // row 0 holds the captions
  std::vector<TCellAlign> Alignments;          // per column; missing columns: left
  bool Borders = false;
  // The bands above and below the table, in tenths of a millimetre.
  int HeaderSize = 127;
  int FooterSize = 127;
  std::string FontName = "Liberation Sans";
  int FontSize = 9;
};

// False when nothing could be painted on the device.
bool PrintGrid(QPagedPaintDevice& device, const TGridPrintJob& job);
// A window's table printed on the printer the user chose, under the wait cursor: a PDF file is
// saved whole or not at all, and a failure is told once (PrintOn), "The table could not be
// printed." when nothing could be painted.
void PrintGridOn(QPrinter& printer, const TGridPrintJob& job);

}  // namespace vx
