/*
 * Takes a chart's visible range in Fill, which fixes the row count and summary texts, and then
 * makes each cell's text from the chart when Cell is asked. The chart is held by pointer, so it
 * must outlive its use here, and Fill must run again when its bars change.
 */
#include "charts/window/BarListModel.h"

#include <cmath>
#include <cstdio>

#include "core/chart/Charts.h"
#include "core/text/FileValues.h"

namespace vx {

namespace {
const char* const kHeaders[TBarListModel::kColumns] = {
    " Date", " Open", " High", " Low", " Close", " Change", " Range", " Volume", " Op Int"};
}  // namespace

const char* TBarListModel::Header(int column) {
  return column >= 0 && column < kColumns ? kHeaders[column] : "";
}

void TBarListModel::Fill(const TChart* chart, int firstVisible, int lastVisible) {
  chart_ = chart;
  const int real = chart ? chart->GetRealBarCount() : 0;
  // Bars count from 1. With 100 real bars and a visible range of 95 to 110, bars 95 to 100 are
  // listed, six rows; a range wholly past the real bars gives none.
  LastRow = std::min(lastVisible, real);
  FirstRow = firstVisible > 0 ? firstVisible : 1;
  rows_ = std::max(LastRow - FirstRow + 1, 0);
  CountText = std::to_string(real) + " bars, " + std::to_string(rows_) + " visible";
  HighText.clear();
  LowText.clear();
  if (!chart) return;
  // Over all real bars, from the first (a spread below zero throughout has a high too); a later
  // bar wins only when strictly better.
  float high = 0, low = 2147483648.0f;
  int highBar = 0, lowBar = 0;
  if (real > 0) {
    high = chart->GetBar(1).High;
    low = chart->GetBar(1).Low;
    highBar = lowBar = 1;
  }
  for (int i = 2; i <= real; ++i) {
    const TBar& b = chart->GetBar(i);
    if (b.High > high) {
      high = b.High;
      highBar = i;
    }
    if (b.Low < low) {
      low = b.Low;
      lowBar = i;
    }
  }
  auto text = [&](const char* word, float price, int bar) {
    return std::string(word) + chart->FormatPrice(false, false, price) + "  " +
           (bar > 0 ? chart->GetBarLongDateText(bar) : std::string());
  };
  HighText = text("high ", high, highBar);
  LowText = text("low ", low, lowBar);
}

std::string TBarListModel::Cell(int row, int column) const {
  if (!chart_ || row < 0 || row >= rows_ || column < 0 || column >= kColumns) return {};
  const int i = BarOfRow(row);
  const TBar& b = chart_->GetBar(i);
  auto price = [&](float v) { return chart_->FormatPrice(false, false, v); };
  switch (column) {
    case 0:
      return chart_->GetBarLongDateText(i);
    case 1:
      return price(b.Open);
    case 2:
      return price(b.High);
    case 3:
      return price(b.Low);
    case 4:
      return price(b.Close);
    case 5: {
      const std::string change = chart_->GetNetChangeText(i);
      // The blank takes the place of a minus sign.
      return change.starts_with('-') ? change : " " + change;
    }
    case 6:
      return price(chart_->GetRange(i));
    case 7:
      // SingleAsDecimal comes first because a float holds 7402180000 as 7402180096, and the list
      // would show those false digits.
      return GroupedWholeNumber(SingleAsDecimal(b.Volume), GroupSeparator);
    default:
      return GroupedWholeNumber(SingleAsDecimal(b.OpenInterest), GroupSeparator);
  }
}

int TBarListModel::FirstRowInView() const {
  const int gridRows = rows_ + 1;  // the header row counts as the grid's first
  // Up to 30 rows the list stays at the top. With 100 rows, 101 - 16 - 1 gives row 84, so rows 84
  // to 99 are the last sixteen.
  if (gridRows - 16 <= 15) return -1;
  return gridRows - 16 - 1;
}

std::string GroupedWholeNumber(double value, const std::string& separator) {
  if (!std::isfinite(value)) return "0";
  const double r = std::nearbyint(value);
  // Below this bound the cast to long long and the negation cannot overflow; larger values are
  // written without separators.
  if (std::fabs(r) >= 1e18) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
  }
  const long long n = static_cast<long long>(r);
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three: 1234567 gets one with six
    // left and one with three left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace vx
