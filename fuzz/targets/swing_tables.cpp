// The swing tables of a root's "db" folder, any of them damaged: "Swings.cds" with "Pivots.cds"
// (the stored swing files) and "AutoSwings.cds" (saved scenarios of the automatic degrees). A file
// loads into the manual manager as primary or reference, extended over a chart's bars, or is
// refused with the loading message; a scenario loads into the automatic manager or fails with
// the table's error. Whatever loaded hands out its pivots and finite measures at every bar, and a
// file saved under a new name reads back holding the pivots it had.
//
// The input's choice: bits 0-1 the primary's SwingsNo, 2-3 the reference's, 4-5 the scenario.
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/swings/ATRSwings.h"
#include "core/chart/Charts.h"
#include "core/settings/Folders.h"
#include "fuzz/FuzzSupport.h"
#include "core/swings/ManualSwings.h"
#include "core/swings/PivotInfo.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxrstate.h"
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {

class Quiet : public TMessagePrompt {
 public:
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

constexpr int kBars = 30;

std::unique_ptr<TChart> SmallChart() {
  auto chart = TChart::CreateEmpty();
  chart->ChartNo = 1;
  chart->BarList = std::make_unique<TBarList>();
  for (int i = 1; i <= kBars; ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    bar->Date = 40000 + i;
    bar->Close = bar->Open = 100 + (i % 7) * 3.0f;
    bar->High = bar->Close + 2;
    bar->Low = bar->Close - 2;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = kBars;
  chart->BarList->Periodicity = 'D';
  return chart;
}

void Finite(double value) {
  if (!std::isfinite(value)) std::abort();
}

// Every pivot of every degree, and the measures at every bar.
void Walk(TSwingsManager& m, TChart& chart) {
  for (int32_t degree = m.GetFirstDegree(); degree <= m.GetLastDegree(); ++degree) {
    const int32_t last = m.GetLastPivotIndex(degree);
    for (int32_t i = 1; i <= last; ++i) {
      TPivotRef ref;
      m.GetPivot(degree, i, ref);
    }
    int32_t minBars;
    double minPercent;
    m.Measures().GetSmallestSwing(degree, minBars, minPercent);
    Finite(minPercent);
    for (int32_t bar = 1; bar <= kBars; ++bar) {
      int32_t prev, next;
      m.GetSwingAtBar(degree, bar, prev, next);
      double toPrevious = 0, toBefore = 0;
      m.Measures().GetLastSwingRatios(degree, bar, toPrevious, toBefore);
      Finite(toPrevious);
      Finite(toBefore);
      Finite(m.Measures().GetSwingPercentAtDegree(degree, bar));
    }
  }
  for (int32_t bar = 1; bar <= kBars; ++bar) {
    float price = 0, time = 0;
    if (m.Measures().GetSwingRatios(chart.GetBar(bar), bar % 2 == 0, bar % 3 == 0, 0, 1, 1, 2,
                                    price, time)) {
      Finite(price);
      Finite(time);
    }
  }
  for (int32_t kind = 0; kind <= 2; ++kind) m.Measures().CreatePivotInfoList(kind, kind == 1);
}

bool SamePivot(const TPivot& a, const TPivot& b) {
  return std::memcmp(&a.Bar.Date, &b.Bar.Date, sizeof a.Bar.Date) == 0 && a.Kind == b.Kind &&
         a.PriceType == b.PriceType && std::memcmp(&a.Price, &b.Price, sizeof a.Price) == 0;
}

// The file saved under a new name reads back with its pivots, in order, among those stored.
void SavedReadsBack(TManualSwings& m, TChart& chart) {
  TSwings* file = m.PrimaryFile();
  if (!file) return;
  const int32_t id = m.SavePrimaryAs("fuzz copy");
  if (id <= 0) return;
  const auto back = TSwings::Create(&chart, id);
  int32_t k = 1;
  for (const auto& pivot : file->Pivots()) {
    while (k <= back->GetPivotCount() && !SamePivot(back->GetPivot(k), *pivot)) ++k;
    if (k > back->GetPivotCount()) std::abort();
    ++k;
  }
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // One laid-out root for every run; the run's tables replace its empty ones, and a table the
  // input does not hold is written empty again.
  static vxfuzz::RunFolder folder;
  static const bool laidOut = (LayOutRoot(folder.Path()), SetRootFolder(folder.Path()), true);
  (void)laidOut;
  static const char* const kTables[] = {"Swings.cds", "Pivots.cds", "AutoSwings.cds"};
  static const std::vector<std::string> kEmpty = [] {
    std::vector<std::string> empty;
    for (const char* name : kTables) empty.push_back(vx::ReadWholeFile(GetTablePath(name)));
    return empty;
  }();
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  for (std::size_t i = 0; i < std::size(kTables); ++i)
    vx::WriteFileAtomically(GetTablePath(kTables[i]),
                            i < in.parts.size() ? std::string(in.parts[i]) : kEmpty[i]);

  Quiet quiet;
  SetMessagePrompt(&quiet);
  auto chart = SmallChart();
  vx::TVxState state;
  {
    TManualSwings manual(nullptr, &state, NoServices());
    manual.AttachChart(chart.get());
    manual.LoadPrimary(in.choice & 3);
    manual.LoadReference((in.choice >> 2) & 3);
    manual.UpdateSwings();
    Walk(manual, *chart);
    SavedReadsBack(manual, *chart);
  }
  {
    TATRSwings atr(nullptr, &state, NoServices());
    atr.AttachChart(chart.get());
    try {
      atr.LoadScenario((in.choice >> 4) & 3, 0, 0);
    } catch (const vx::TableError&) {
    }
    if (atr.GetLastDegree() < 0 || atr.GetLastDegree() > kMaxATRDegrees) std::abort();
    if (atr.ReferenceDegree != -1 && atr.ReferenceDegree <= atr.PrimaryDegree) std::abort();
    Walk(atr, *chart);
  }
  SetMessagePrompt(nullptr);
  return 0;
}
