/*
 * Lists the symbols of a chart list and serves one symbol's daily prices from memory. Open asks
 * the chart client for the prices, copies its arrays and fills the info record; ReadBar then walks
 * those copies without going back to the client. The arrays run newest first while bars are
 * delivered oldest first, so both the dates in Open and the index in ReadBar count from the far
 * end.
 */
#include "marketdata/src/readers/TC4File.h"

#include <cstring>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/TC2000AX.h"

namespace vx::mkt {

namespace {
template <class T>
T At(const std::vector<T>& v, std::size_t k) {
  // An array shorter than the bar count yields zeros for its missing entries instead of a read
  // past its end.
  return k < v.size() ? v[k] : T{};
}
}  // namespace

int32_t TC4File::ItemList(const std::string& /*dir*/) {
  TTC2000AX* client = MktTC2000Open() ? TC2000Client() : nullptr;
  if (!client || client->ListNumber <= 0) return -12;
  std::vector<std::string> symbols;
  std::vector<int32_t> numbers;
  if (!client->GetSymbolsForChartList(client->ListNumber, symbols, numbers)) return 0;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    std::string display = symbols[i];
    if (!ListBySymbol) {
      std::string company;
      // When the client has no name for the number, the symbol stays as the displayed text.
      if (client->CompanyName(At(numbers, i), company)) display = company;
    }
    OfferItem(display, symbols[i]);  // the answer does not stop the list
  }
  return 0;
}

int32_t TC4File::Open(const std::string& /*dir*/, const std::string& name) {
  if (!MktTC2000Open()) return -1;
  TTC2000AX* client = TC2000Client();
  int32_t number = 0;
  if (!client || !client->WordenNumFromSymbol(name, number)) return -2;
  if (!client->GetPrices(number)) return -2;
  const int32_t count = client->PriceCount;
  if (count <= 0) return count;
  // A copy: the client's arrays change with its next request or go with the client.
  opens_ = client->Opens;
  highs_ = client->Highs;
  lows_ = client->Lows;
  closes_ = client->Closes;
  volumes_ = client->Volumes;
  dates_ = client->Dates;
  BarCount = count;
  Info->BarCount = count;
  Info->PriceFormat = 2;
  Info->Periodicity = 'D';
  std::memset(Info->Fields, 0, sizeof Info->Fields);
  for (int f : {mfDate, mfOpen, mfHigh, mfLow, mfClose, mfVolume}) Info->Fields[f] = 1;
  Info->FirstDate = float(DateFromYMD2000(dates_[std::size_t(count) - 1]));
  Info->LastDate = float(DateFromYMD2000(dates_[0]));
  next_ = 1;
  return count;
}

bool TC4File::ReadBar(TMktBarRec* bar) {
  if (next_ > BarCount) return false;
  // With BarCount 3, next_ runs 1, 2, 3 and k runs 2, 1, 0.
  const std::size_t k = std::size_t(BarCount - next_);  // oldest first
  EmitBar(bar, float(DateFromYMD2000(At(dates_, k))), 0.0f, At(opens_, k), At(highs_, k),
          At(lows_, k), At(closes_, k), float(At(volumes_, k)), 0.0f);
  ++next_;
  return true;
}

}  // namespace mkt
