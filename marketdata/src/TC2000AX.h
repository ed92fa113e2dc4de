// The client of the chart server: one per process, made by MktTC2000Open and deleted by
// MktTC2000Close. It reads the server's chart lists, a list's symbols and a symbol's prices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/src/OleAuto.h"

namespace vx::mkt {

inline constexpr const char* kTC2000ProgID = "TC2000Dev.cTC2000";

// The text of a chart-list type; a type outside the table shows as "Type <n>".
std::string ChartListTypeText(int32_t type);

class TTC2000AX : public TOleAuto {
 public:
  // Creates the server object and looks up the eight method names; the first missing name
  // fails the connect.
  bool Connect();

  bool GetAllChartLists(std::vector<std::string>& names, std::vector<int32_t>& types);
  bool GetSymbolsForChartList(int32_t list, std::vector<std::string>& symbols,
                              std::vector<int32_t>& numbers);
  bool CompanyName(int32_t number, std::string& name);
  bool WordenNumFromSymbol(const std::string& symbol, int32_t& number);
  // Fills the price arrays, newest bar first; PriceCount is the number of dates.
  bool GetPrices(int32_t number);

  int32_t ListNumber = 0;
  int32_t PriceCount = 0;
  std::vector<float> Opens, Highs, Lows, Closes;
  std::vector<int32_t> Volumes, Dates;

 private:
  enum {
    dTCEnabled,
    dGetVersion,
    dGetRevision,
    dGetAllChartLists,
    dGetSymbolsForChartList,
    dCompanyName,
    dWordenNumFromSymbol,
    dGetPrices,
    dCount
  };
  int32_t dispIds_[dCount] = {};
};

// The process's client, or null when none is connected.
TTC2000AX* TC2000Client();

}  // namespace mkt
