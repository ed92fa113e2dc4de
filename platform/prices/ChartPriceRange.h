// The prices a chart can show, one rule for every reader of a price from outside: the bar feed,
// the quote server's control and the prices a user types. A chart's scale and price texts have
// no room for more digits, and a price beyond them leaves the window blank. Beside them, the
// volumes and sizes and the dates the bar feed and the quote server's control take.
#pragma once

#include <string>

namespace vx {

// Singles, as the bars hold them: a bar's price is compared in its own precision.
inline constexpr float kLeastChartPrice = 1e-6f;
inline constexpr float kMostChartPrice = 1e9f;

// A series of one market has no price at or below 0; a spread of two may go below 0, its size
// within the same bounds.
enum class TPriceSign { Positive, EitherSign };

// Why Value is no price a chart shows, to follow the price as the reader names it: "is not a
// finite number", "is negative", "is outside what a chart shows (from 1e-06 to 1e+09)"; empty
// when it is one.
std::string ChartPriceFault(double value, TPriceSign sign = TPriceSign::Positive);

// Volumes, open interest and trade sizes: 0, or from the least price to this most (a double: a
// single holds no 1e15, and a count of a double is compared with the bound itself).
inline constexpr double kMostChartCount = 1e15;

// Why Value is no volume, open interest or size a chart shows: "is not a finite number", "is
// negative", "is outside what a chart shows (0, or from 1e-06 to 1e+15)"; empty when it is one.
std::string ChartCountFault(double value);

// Why open, high, low, close, volume and open interest are no bar a chart can show ("the high
// 5000 is below the low 5004"); empty when they are one. Each price must be one a chart shows,
// the volume and open interest counts it shows, the high no lower than the low, the open and the
// close, and the low no higher than the open and the close. The bar feed and the live charts
// hold every bar to it.
std::string ChartBarFault(const double values[6]);

// A bar or a trade may come after a gap, but no more than this many days after the last bar of
// its chart or symbol: one dated far ahead would stand for good at the end of the chart, and
// every real bar after it would be older.
inline constexpr double kMostDaysAhead = 366;

// A number as a reason names it: up to nine significant digits, the short form of its exponent.
std::string ReasonNumber(double value);
// A bound as a reason names it ("1e+09").
std::string ReasonBound(double value);

}  // namespace vx
