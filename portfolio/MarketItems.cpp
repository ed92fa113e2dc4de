/*
 * Turns the market data library's callback listings into vectors. Each listing function points a
 * thread-local pointer at its own local result, makes the library call whose callback appends
 * there, then puts the previous pointer back. The other functions forward TC2000 calls or read one
 * chart's periodicity.
 */
#include "portfolio/MarketItems.h"

#include "core/chart/Mktdata.h"
#include "core/chart/MktLibrary.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

// The library's callbacks carry no context: the list being filled is kept here for the call.
struct TItemCollector {
  std::string Code, Folder;
  std::vector<TChartRec>* Items = nullptr;
};
thread_local TItemCollector* g_items = nullptr;
thread_local std::vector<std::string>* g_lists = nullptr;

bool AddChartItemProc(const char* DisplayName, const char* ItemKey) {
  if (!g_items || !DisplayName || !ItemKey) return false;
  g_items->Items->push_back(
      TChartRec::CreateFromItem(DisplayName, g_items->Folder, g_items->Code, ItemKey));
  return true;
}

int32_t AddChartListProc(const char* Text) {
  if (g_lists && Text) g_lists->emplace_back(Text);
  return 1;
}

}  // namespace

std::vector<TChartRec> GetMarketItemList(const std::string& Code, const std::string& Folder) {
  std::vector<TChartRec> items;
  TItemCollector collector{Code, Folder, &items};
  // The previous pointer is kept so that a listing started inside another on the same thread gives
  // the outer one its collector back.
  TItemCollector* outer = g_items;
  g_items = &collector;
  MktGetItemList(Code.c_str(), Folder.c_str(), AddChartItemProc);
  g_items = outer;
  return items;
}

char GetChartPeriodicity(const TChartRec& Chart) {
  if (Chart.Vendor == "TC4") return 'D';
  if (Chart.Vendor == "GT") return 'I';
  // Zeroed so that a Periodicity the open leaves unset is returned as 0, which ReadNewRows reports
  // as a chart it cannot add.
  TMktInfoRec info{};
  OpenMarketFile(Chart.Vendor, Chart.Dir, Chart.File, info);
  MktLibrary().FileClose();
  return char(info.Periodicity);
}

bool OpenTC2000() { return MktTC2000Open(); }

std::vector<std::string> GetTC2000ChartLists() {
  std::vector<std::string> lists;
  std::vector<std::string>* outer = g_lists;
  g_lists = &lists;
  MktTC2000GetChartLists(AddChartListProc);
  g_lists = outer;
  return lists;
}

void SetTC2000ListNumber(int ListNumber) { MktTC2000SetListNumber(ListNumber); }

}  // namespace vx
