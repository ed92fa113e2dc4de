// What the bar list shows of a chart: the visible real bars, one row each, in nine columns whose
// texts are made when a row is shown (a list of many bars costs nothing until it scrolls), the
// bar counts, and the highest high and lowest low of all real bars with their dates.
#pragma once

#include <string>

namespace vx {

class TChart;


class TBarListModel {
 public:
  static constexpr int kColumns = 9;
  // " Date", " Open", " High", " Low", " Close", " Change", " Range", " Volume", " Op Int".
  static const char* Header(int column);

  // Lists bars firstVisible..lastVisible of the chart, cut to its real bars.
  void Fill(const TChart* chart, int firstVisible, int lastVisible);

  const TChart* Chart() const { return chart_; }
  int FirstRow = 0, LastRow = 0;  // the first and last bar listed
  int Rows() const { return rows_; }
  // Row 0 is bar FirstRow.
  int BarOfRow(int row) const { return FirstRow + row; }
  // The text of a cell; empty outside the rows and columns.
  std::string Cell(int row, int column) const;
  // Thousands between groups of three digits of volume and open interest (the user's locale).
  std::string GroupSeparator = ",";

  std::string CountText;  // "%d bars, %d visible": real bars, bars listed
  std::string HighText;   // "high " + price + two blanks + date
  std::string LowText;

  // The first data row in view after the list opens, so the last bars show: -1 for the top,
  // else the row that the grid's top row (its header row counted) of rows + 1 - 16 holds.
  int FirstRowInView() const;

 private:
  const TChart* chart_ = nullptr;
  int rows_ = 0;
};

// A whole number with the separator between groups of three digits: 1234567 -> "1,234,567".
std::string GroupedWholeNumber(double value, const std::string& separator);

}  // namespace vx
