// The data file vxquoted replays: its settings, and per symbol its name text, fields, price
// type, loading delay, the history of each interval (from TXT data files) and which interval is
// replayed. The format is described in platform/quotes/README.md.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

struct TReplay {
  std::string Symbol, Interval;
  int Bars = 0;   // newest bars held back from the history and replayed
  int Ticks = 4;  // trades per replayed bar
  std::vector<TBookRecord> Held;
};

struct TServerSettings {
  std::string Name = "vxquoted";
  int PaceMs = 1000;  // one replayed trade per step; 0: no replay
  std::vector<TReplay> Replays;
};

// Reads the history of an item of a folder into records with the symbol's fields; false with
// the error when it cannot be read.
using THistoryReader = std::function<bool(const std::string& folder, const std::string& item,
                                          const std::vector<std::string>& fields,
                                          std::vector<TBookRecord>& records, std::string& error)>;

// Fills Book and Settings from the data file; false with "file:line: what" when it is not
// valid.
bool LoadDataFile(const std::string& path, const THistoryReader& readHistory, TQuoteBook& book,
                  TServerSettings& settings, std::string& error);

// Which bar field a symbol's field names: 0..5 for Open, High, Low, Close, Volume and OpenInt
// (matched without regard to case), -1 for none.
int BarFieldIndex(const std::string& name);

// The trades of one replayed bar: Ticks prices along open, the nearer extreme, the other
// extreme and the close, each with an equal part of the volume.
struct TTrade {
  double Time, Price, Volume;
};
std::vector<TTrade> TradesOfBar(const TBookSymbol& symbol, const TBookRecord& bar, int ticks);

}  // namespace vx::quotes
