/*
 * Calls the chart server by method name through TOleAuto and copies its answers into C++ values.
 * Connect must succeed first, because it fills the dispatch ids the other methods pass to Invoke.
 * Each of those clears the shared Args, fills them, invokes, checks the type of what came back,
 * copies it out and clears Args again. The copy has to come before that last clear, and no two
 * calls may overlap on one client.
 */
#include "marketdata/src/TC2000AX.h"

#include <iterator>

namespace vx::mkt {

namespace {

const char* const kChartListTypes[] = {"Global Lists",
                                       "Chart Scans",
                                       "HardDriveCharts",
                                       "Charts With Notes",
                                       "MediaGeneral Sub Industry Group Component Stocks",
                                       "MediaGeneral Main Industry Group Component Stocks",
                                       "Worden Brothers Industry Group Component Stocks",
                                       "Manually Created Chart List",
                                       "Worden Brothers Maintained List"};

// Indexed by the private enum in the class: the names must keep its order, and there must be
// dCount of them, or a method would invoke another one's id.
const char* const kMethodNames[] = {"TCEnabled",
                                    "GetVersion",
                                    "GetRevision",
                                    "GetAllChartLists",
                                    "GetSymbolsForChartList",
                                    "CompanyName",
                                    "WordenNumFromSymbol",
                                    "GetPrices"};

// Copies a string array out of a variant. A null item becomes an empty text, since a std::string
// cannot be built from null and dropping the item would shift the rest against the parallel number
// array.
bool TakeStrings(const VxVariant& var, std::vector<std::string>& out) {
  out.clear();
  if (var.type != (vxArray | vxString) || var.count < 0) return false;
  const char* const* items = static_cast<const char* const*>(var.v.a);
  for (int32_t k = 0; k < var.count; ++k) out.emplace_back(items[k] ? items[k] : "");
  return true;
}

// T must be the element type that the tag in type stands for, as float is for vxSingle: the tag is
// checked, the cast is not. An empty array succeeds and gives an empty vector.
template <class T>
bool TakeNumbers(const VxVariant& var, int32_t type, std::vector<T>& out) {
  out.clear();
  if (var.type != (vxArray | type) || var.count < 0) return false;
  const T* items = static_cast<const T*>(var.v.a);
  out.assign(items, items + var.count);
  return true;
}

}  // namespace

// Type 1 gives "Chart Scans" and 9 gives "Type 9". MktTC2000GetChartLists passes -1 for a list
// that came without a type, which shows as "Type -1".
std::string ChartListTypeText(int32_t type) {
  if (type >= 0 && type < int32_t(std::size(kChartListTypes))) return kChartListTypes[type];
  return "Type " + std::to_string(type);
}

bool TTC2000AX::Connect() {
  if (!CreateObject(kTC2000ProgID)) return false;
  for (int k = 0; k < dCount; ++k)
    if (!GetIDOfName(kMethodNames[k], dispIds_[k])) return false;
  return true;
}

// Arguments stand in reverse, the last parameter at Args[0], as IDispatch expects. When this
// returns false the outputs may be old or half filled, so callers must not use them.
bool TTC2000AX::GetAllChartLists(std::vector<std::string>& names, std::vector<int32_t>& types) {
  ClearArgs();
  VxSetArray(&Args[1], vxString, 0);  // the names, by reference
  VxSetArray(&Args[0], vxInt32, 0);   // the types
  const bool ok = Invoke(dispIds_[dGetAllChartLists], 2) && TakeStrings(Args[1], names) &&
                  TakeNumbers(Args[0], vxInt32, types);
  ClearArgs();
  return ok;
}

bool TTC2000AX::GetSymbolsForChartList(int32_t list, std::vector<std::string>& symbols,
                                       std::vector<int32_t>& numbers) {
  ClearArgs();
  VxSetInt32(&Args[2], list);
  VxSetArray(&Args[1], vxString, 0);
  VxSetArray(&Args[0], vxInt32, 0);
  const bool ok = Invoke(dispIds_[dGetSymbolsForChartList], 3) && TakeStrings(Args[1], symbols) &&
                  TakeNumbers(Args[0], vxInt32, numbers);
  ClearArgs();
  return ok;
}

bool TTC2000AX::CompanyName(int32_t number, std::string& name) {
  ClearArgs();
  VxSetInt32(&Args[0], number);
  const bool ok = Invoke(dispIds_[dCompanyName], 1) && Result.type == vxString;
  // A null string from the server still counts as success and gives an empty name.
  name = ok && Result.v.s ? Result.v.s : "";
  ClearArgs();
  return ok;
}

bool TTC2000AX::WordenNumFromSymbol(const std::string& symbol, int32_t& number) {
  ClearArgs();
  bool ok = VxSetString(&Args[0], symbol.c_str()) && Invoke(dispIds_[dWordenNumFromSymbol], 1) &&
            Result.type == vxInt32;
  // On failure number keeps the value the caller gave it.
  if (ok) number = Result.v.i;
  ClearArgs();
  return ok;
}

bool TTC2000AX::GetPrices(int32_t number) {
  ClearArgs();
  VxSetInt32(&Args[7], number);
  for (int k = 6; k >= 3; --k) VxSetArray(&Args[k], vxSingle, 0);
  VxSetArray(&Args[2], vxInt32, 0);
  VxSetArray(&Args[1], vxInt32, 0);
  VxSetInt32(&Args[0], 0);
  // The chain stops at the first array of the wrong type, so later vectors can still hold the
  // previous symbol's prices. PriceCount is then 0, and readers must go by it.
  bool ok = Invoke(dispIds_[dGetPrices], 8) && TakeNumbers(Args[6], vxSingle, Opens) &&
            TakeNumbers(Args[5], vxSingle, Highs) && TakeNumbers(Args[4], vxSingle, Lows) &&
            TakeNumbers(Args[3], vxSingle, Closes) && TakeNumbers(Args[2], vxInt32, Volumes) &&
            TakeNumbers(Args[1], vxInt32, Dates);
  ClearArgs();
  PriceCount = ok ? int32_t(Dates.size()) : 0;
  return ok;
}

}  // namespace mkt
