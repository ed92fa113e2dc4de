// The chart-server calls: connect and disconnect the process's client, list the server's chart
// lists and choose the list whose symbols the "TC4" item list shows.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "marketdata/src/TC2000AX.h"
#include "marketdata/include/ostrel4.h"

namespace vx::mkt {

namespace {
std::unique_ptr<TTC2000AX>& ClientSlot() {
  static std::unique_ptr<TTC2000AX> client;
  return client;
}
}  // namespace

TTC2000AX* TC2000Client() { return ClientSlot().get(); }

}  // namespace mkt

using vx::mkt::ClientSlot;
namespace mkt = vx::mkt;

extern "C" {

OSTREL4_API bool MktTC2000Open(void) {
  try {
    auto& client = ClientSlot();
    if (client) return true;
    auto made = std::make_unique<mkt::TTC2000AX>();
    if (!made->Connect()) return false;  // deleted again: a later call tries anew
    client = std::move(made);
    return true;
  } catch (...) {
    return false;
  }
}

OSTREL4_API bool MktTC2000Close(void) {
  try {
    ClientSlot().reset();
  } catch (...) {}
  return true;
}

OSTREL4_API bool MktTC2000GetChartLists(TMktChartListProc Proc) {
  try {
    mkt::TTC2000AX* client = ClientSlot().get();
    std::vector<std::string> names;
    std::vector<int32_t> types;
    if (!client || !Proc || !client->GetAllChartLists(names, types)) return true;
    char text[256];
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string line =
          names[i] + " - " + mkt::ChartListTypeText(i < types.size() ? types[i] : -1);
      const std::size_t n = std::min<std::size_t>(line.size(), sizeof text - 1);
      std::memcpy(text, line.data(), n);
      text[n] = '\0';
      Proc(text);
    }
  } catch (...) {}
  return true;
}

OSTREL4_API int32_t MktTC2000SetListNumber(int32_t ListNumber) {
  if (mkt::TTC2000AX* client = ClientSlot().get()) client->ListNumber = ListNumber;
  return ListNumber;
}

}  // extern "C"
