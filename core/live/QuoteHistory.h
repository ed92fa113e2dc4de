// The history the quote server replays, read from TXT data files through the market data
// library.
#pragma once

#include <string>
#include <vector>

#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

// The history of a TXT data file through the market data library: a record a bar, timed to the
// second, with the symbol's fields in order (NaN where the file has no such field); false with
// the error when the file cannot be read.
bool ReadTxtHistory(const std::string& folder, const std::string& item,
                    const std::vector<std::string>& fields, std::vector<TBookRecord>& records,
                    std::string& error);

}  // namespace vx::quotes
