// Prices sent to the quote server's control are held to what a chart shows, as the bar feed
// holds its bars: a quote or trade the charts could not show is refused with the reason. So are
// its volumes, sizes and open interest, a net change that is no finite number, and a date the
// charts would refuse.
#pragma once

#include <string>

#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

// Reads Token into Price; empty when it is a price a chart shows, else why not, naming it as
// What ("the last 1e999 is not a finite number").
std::string SentPriceFault(const std::string& what, const std::string& token, double& price);
// The same for a volume, open interest or size: 0 or more, within what a chart shows
// ("the volume -5 is negative").
std::string SentCountFault(const std::string& what, const std::string& token, double& value);
// The same for a number of either sign (a net change): any finite number.
std::string SentNumberFault(const std::string& what, const std::string& token, double& value);
// Reads Token into Value as field Field of a symbol's records, named by the field: a volume or
// open interest as a count ("the open interest -1 is negative"), any other field as a price
// ("the high 1e300 is outside what a chart shows ...").
std::string SentFieldFault(const TBookSymbol& symbol, int field, const std::string& token,
                           double& value);
// Why a record of a symbol is no bar a chart draws: its high below its low ("the high 4990 is
// below the low 5010"), its open or close outside them ("the close 5100 is above the high 5065");
// empty when it is one. A price it lacks is compared with nothing.
std::string RecordRangeFault(const TBookSymbol& symbol, const TBookRecord& record);
// Why a high and a low are none of one bar or day: the high below the low; empty when either is
// no number.
std::string HighLowFault(double high, double low);

// Why a record or trade at Time (days since 1899-12-30) is one the charts of a symbol whose
// newest record is dated Newest would refuse: more than a year after it ("the date 99991231 is
// more than a year after the last bar of SPX (20200417)"); empty when they take it. Date is the
// date as sent; a symbol without records (Newest NaN) takes any date.
std::string SentDateFault(const std::string& date, double time, const std::string& symbol,
                          double newest);

// The quote fields that hold a price of the symbol (a net change and sizes are none).
bool IsQuotePriceField(int field);
// The quote fields that hold a count: volume, open interest, trade, bid and ask size.
bool IsQuoteCountField(int field);

}  // namespace vx::quotes
