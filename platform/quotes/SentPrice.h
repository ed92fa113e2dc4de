// Prices sent to the quote server's control are held to what a chart shows, as the bar feed
// holds its bars: a quote or trade the charts could not show is refused with the reason.
#pragma once

#include <string>

namespace vx::quotes {

// Reads Token into Price; empty when it is a price a chart shows, else why not, naming it as
// What ("the last 1e999 is not a finite number").
std::string SentPriceFault(const std::string& what, const std::string& token, double& price);

// The quote fields that hold a price of the symbol (a net change and sizes are none).
bool IsQuotePriceField(int field);

}  // namespace vx::quotes
