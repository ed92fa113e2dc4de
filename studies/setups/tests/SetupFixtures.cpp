#include "studies/setups/tests/SetupFixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/dates/DateParts.h"
#include "core/settings/Vxdb.h"

namespace vx::setuptest {

namespace fs = std::filesystem;

std::unique_ptr<TChart> ChartOf(const std::vector<Ohlc>& bars, int priceFormat, double firstDate) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->PriceFormat = priceFormat;
  chart->BarList->Periodicity = 'D';
  chart->ChartRec = std::make_unique<TChartRec>();
  chart->ChartRec->SetName("FIX");
  double date = firstDate;
  for (const Ohlc& b : bars) {
    chart->AppendBar(b.O, b.H, b.L, b.C, 1000, 0, date);
    // Day 6 is Friday. From the default Monday 42737 the fifth bar falls on Friday 42741 and the
    // sixth on Monday 42744. A first date on a weekend is not moved.
    date += DayOfWeekOf(date) == 6 ? 3 : 1;  // Friday to Monday
  }
  return chart;
}

// Several test files expect hits and price texts worked out from these rows, so changing one price
// can break tests far from here.
std::unique_ptr<TChart> TenBarChart() {
  return ChartOf({{10.0f, 11.0f, 9.0f, 10.5f},
                  {10.5f, 11.5f, 9.5f, 11.0f},
                  {11.0f, 12.0f, 10.0f, 10.2f},
                  {10.2f, 10.8f, 10.0f, 10.6f},
                  {10.6f, 10.7f, 10.3f, 10.4f},
                  {10.4f, 12.5f, 9.0f, 12.4f},
                  {12.4f, 12.6f, 11.0f, 11.2f},
                  {11.0f, 11.4f, 8.8f, 11.3f},
                  {8.7f, 10.9f, 8.6f, 10.8f},
                  {10.8f, 11.0f, 10.1f, 10.2f}});
}

std::unique_ptr<TChart> RiseWithDips(int count, const std::vector<int>& dipEnds) {
  std::vector<Ohlc> bars;
  for (int i = 1; i <= count; ++i) {
    const float h = 100.0f + 2.0f * i;
    float l = h - 3.0f, c = h - 0.5f;
    for (int end : dipEnds)
      if (i >= end - 2 && i <= end) {
        // The dip's lows start from the low of the bar before it. For a dip ending at 33, bar 30
        // has low 157 and bars 31 to 33 have 156.99, 156.98 and 156.97, while their highs go on
        // rising.
        l = (100.0f + 2.0f * (end - 3)) - 3.0f - 0.01f * (i - end + 3);
        c = l + 0.5f;
      }
    bars.push_back({h - 1.0f, h, l, c});
  }
  return ChartOf(bars);
}

// Needs the pivots in ascending bar order. With pivots at 3, 6, 7 and 9, bar 7 gives 6 and 7,
// because a pivot on the bar itself is not before it. The result is true when the earlier pivot is
// a low.
bool TPivotList::GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prev, int32_t& next) {
  Degrees.push_back(degree);
  if (pivots_.size() < 2) {
    prev = -1;
    return false;
  }
  std::size_t c = 0;  // the last pivot before the bar, the first when none is
  for (std::size_t i = 0; i < pivots_.size(); ++i)
    if (pivots_[i].first < barNo) c = i;
  prev = pivots_[c].first;
  next = c + 1 < pivots_.size() ? pivots_[c + 1].first : -1;
  return pivots_[c].second == 'L';
}

int32_t TPivotList::GetPivotBarNoFromEnd(int32_t degree, int32_t n) {
  Degrees.push_back(degree);
  // n counts back from 0, the last pivot. With four pivots, n = 1 gives the third and n = 4 gives
  // -1.
  const int32_t index = static_cast<int32_t>(pivots_.size()) - n;  // 1-based
  return index >= 1 ? pivots_[std::size_t(index - 1)].first : -1;
}

THits EvaluatedHits(TStudy& study, TChart& chart, int first, int last) {
  THits hits;
  for (int bar = first; bar <= last; ++bar) {
    auto r = study.Evaluate(chart, bar);
    if (!r) continue;
    // The result's own hit goes first, as for SOUP, where bar 6 also marks the earlier high at bar
    // 3.
    if (r->Hit) hits.Add(r->Hit->BarIndex, r->Hit->Code);
    hits.Add(bar, r->HitCode);
  }
  return hits;
}

std::vector<std::pair<int, int>> Pairs(const THits& hits) {
  std::vector<std::pair<int, int>> out;
  for (const THit& h : hits.Items()) out.emplace_back(h.BarIndex, h.Code);
  return out;
}

TTempIni::TTempIni(const std::string& text) {
  // mkdtemp overwrites the X's in place, so it needs a writable string. Each object gets its own
  // folder.
  std::string pattern = (fs::temp_directory_path() / "vxsetupsXXXXXX").string();
  dir_ = mkdtemp(pattern.data());
  path_ = dir_ + "/VxDesk.Ini";
  std::ofstream(path_, std::ios::binary) << text;
}

TTempIni::~TTempIni() {
  // With an error code, a failed removal is ignored and does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string TTempIni::Text() const {
  std::ifstream in(path_, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vx::setuptest
