/*
 * Looks for ends of waves in the ticked swing sets of a chart and adds a row for each set that
 * passes. ScanChart builds the automatic swings once for up to four degrees, then loads the edited
 * sets found in the file index, and hands each to ScanSet, which tests the waves first and the
 * chosen patterns after that. ScanSet may point the chart at the set under test, and TSwingsSwap
 * gives the chart its own swings back at the end. A scanner keeps its pattern studies and reuses
 * them for each chart.
 */
#include "studies/swinganalysis/WaveScan.h"

#include <algorithm>
#include <cctype>

#include "core/chart/Charts.h"
#include "core/settings/Vxrstate.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "platform/table/DataSet.h"
#include "studies/setups/DayStudies.h"

namespace vx {

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
  // The sizes must be compared first, since this form of std::equal would read past the end of a
  // shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast is needed because toupper is undefined for negative char values.
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// While it lives the chart's swings are the scan's; then the chart's own again.
class TSwingsSwap {
 public:
  explicit TSwingsSwap(TChart& chart) : chart_(chart), saved_(chart.SwingsManager) {}
  // Runs on an exception too. The class only remembers the pointer and does not own the swings.
  ~TSwingsSwap() { chart_.SwingsManager = saved_; }
  TSwingsSwap(const TSwingsSwap&) = delete;
  TSwingsSwap& operator=(const TSwingsSwap&) = delete;

 private:
  TChart& chart_;
  TChartSwings* saved_;
};

}  // namespace

// Waves and patterns are not asked for here, so a scan with no wave ticked can start but finds
// nothing.
bool WaveScanEnabled(const TWaveScanChoices& c) {
  const bool anySet = std::any_of(std::begin(c.Auto), std::end(c.Auto), [](bool b) { return b; }) ||
                      std::any_of(std::begin(c.Manual), std::end(c.Manual), [](bool b) { return b; });
  return (c.Price || c.Time) && anySet;
}

// Empty exactly when WaveScanEnabled is true; a change to one condition must be made in both.
std::string WaveScanHint(const TWaveScanChoices& c) {
  const bool anySet = std::any_of(std::begin(c.Auto), std::end(c.Auto), [](bool b) { return b; }) ||
                      std::any_of(std::begin(c.Manual), std::end(c.Manual), [](bool b) { return b; });
  const bool priceOrTime = c.Price || c.Time;
  if (anySet && priceOrTime) return {};
  if (!anySet && !priceOrTime) return "Tick a swing set (Sw or Ed) and Price or Time to scan.";
  return anySet ? "Tick Price or Time to scan." : "Tick a swing set (Sw or Ed) to scan.";
}

// One row from three charts reads "1 end of wave found: 3 charts scanned."
std::string WaveScanDoneText(std::size_t rows, int charts) {
  const std::string scanned =
      std::to_string(charts) + (charts == 1 ? " chart scanned" : " charts scanned");
  if (rows == 0) return "No end of wave found: " + scanned + ".";
  return std::to_string(rows) + (rows == 1 ? " end of wave found: " : " ends of wave found: ") +
         scanned + ".";
}

std::string PriceTimeText(const TWaveScanChoices& c) {
  if (c.Price && c.Time) return "P - T";
  return c.Price ? "P" : c.Time ? "T" : "";
}

const std::vector<TDayStudyKind>& WavePatternKinds() {
  static const std::vector<TDayStudyKind> kinds = {dskRD,   dskKRD, dskOSRD, dskOSKRD,
                                                   dskSBRD, dskSD,  dskRCD};
  return kinds;
}

TSwingFileIndex ReadSwingFileIndex() {
  TSwingFileIndex index;
  try {
    DataSet swings = OpenTable("Swings.cds");
    for (swings.First(); !swings.Eof(); swings.Next()) {
      TSwingsRec rec(swings);
      index[rec.ChartNo].push_back(rec);
    }
  } catch (const std::exception&) {
    // An error midway drops what was read so far, so the index is either complete or empty; an
    // empty one means that no edited set is scanned.
    index.clear();
  }
  return index;
}

// Case is ignored and the first match in table order wins. 0 means no such set, which ScanChart
// skips.
int32_t FindScanSwingFile(const TSwingFileIndex& index, int32_t chartNo, const std::string& name) {
  const auto it = index.find(chartNo);
  if (it == index.end()) return 0;
  for (const TSwingsRec& rec : it->second)
    if (SameNoCase(rec.Name, name)) return rec.Key;
  return 0;
}

TWaveScanner::TWaveScanner(const TWaveScanChoices& choices, const TWaveBounds& bounds,
                           const TServices& services)
    : choices_(choices), bounds_(bounds), services_(services) {
  // The order of the choices counts: ScanSet stops at the first study that matches and names the
  // row after it.
  for (TDayStudyKind kind : choices_.Patterns) {
    patterns_.push_back(MakeDayStudy(kind, 1));
    patterns_.back()->SayNoManager = false;
  }
}

TWaveScanner::~TWaveScanner() = default;

// Cuts off the pivots after the bar being scanned, so the tests see the swings as of that bar.
// With 200 bars and 5 back the limit is the date of bar 195; with 0 back, or a bar below 2,
// nothing is trimmed.
void TWaveScanner::ApplyBarsBack(TChart& chart, TSwingsManager& swings) const {
  const int32_t bar = chart.GetRealBarCount() - choices_.BarsBack;
  if (choices_.BarsBack > 0 && bar >= 2) swings.TrimPivots(chart.GetFirstDate(), chart.GetBar(bar).Date);
}

void TWaveScanner::ScanChart(TChart& chart, const TSwingFileIndex& files,
                             std::vector<TWaveScanRow>& rows) {
  TSwingsSwap swap(chart);
  TVxState state;
  if (std::any_of(std::begin(choices_.Auto), std::end(choices_.Auto), [](bool b) { return b; })) {
    TATRSwings automatic(nullptr, &state, services_);
    automatic.AttachChart(&chart);
    // Must come before the tests, and once is enough for all four degrees.
    ApplyBarsBack(chart, automatic);
    for (int32_t degree = 1; degree <= 4; ++degree)
      if (choices_.Auto[degree - 1])
        ScanSet(chart, automatic, "Sw" + std::to_string(degree), degree, rows);
    automatic.DetachChart();
  }
  for (int i = 0; i < 3; ++i) {
    if (!choices_.Manual[i]) continue;
    const std::string name = "Ed" + std::to_string(i + 1);
    const int32_t swingsNo = FindScanSwingFile(files, chart.ChartNo, name);
    if (swingsNo <= 0) continue;
    TManualSwings manual(nullptr, &state, services_);
    manual.AttachChart(&chart);
    manual.LoadScenario(0, swingsNo, 0);
    // Edited sets are tested at degree 1 only, and one without primary swings is passed over but
    // still detached.
    if (manual.HasPrimary()) {
      ApplyBarsBack(chart, manual);
      ScanSet(chart, manual, name, 1, rows);
    }
    manual.DetachChart();
  }
}

void TWaveScanner::ScanSet(TChart& chart, TSwingsManager& swings, const std::string& setName,
                           int32_t degree, std::vector<TWaveScanRow>& rows) {
  if (!swings.IsValidDegree(degree) || swings.GetLastPivotIndex(degree) < 1) return;
  TWaveScanRow row;
  const TWavePivots pivots = TWavePivots::FromSwings(swings, degree);
  bool any = false;
  for (int w = 0; w < kWaveCount; ++w) {
    if (!choices_.Waves[w]) continue;
    // Goes on after the first hit, because the row records the result of each ticked wave; one hit
    // is enough to keep the set.
    row.Waves[w] = TestWave(TWave(w), pivots, bounds_, choices_.Price, choices_.Time);
    any = any || row.Waves[w];
  }
  if (!any) return;
  const int32_t bar = chart.GetRealBarCount() - choices_.BarsBack;
  // With patterns chosen, a wave end alone is not enough: a study must match at the scanned bar as
  // well, or the set gives no row. At bar 3 or lower no study is run, so none can match.
  if (!patterns_.empty()) {
    // The day studies read the chart's swings: the set being tested.
    chart.SwingsManager = &swings;
    bool found = false;
    for (auto& study : patterns_) {
      if (bar <= 3) break;
      // Set before each Evaluate, as the same study objects serve all degrees, sets and charts.
      study->SwingDegree = degree;
      if (study->Evaluate(chart, bar)) {
        row.Pattern = study->Code;
        found = true;
        break;
      }
    }
    if (!found) return;
  }
  row.Chart = chart.GetName();
  row.Swing = setName;
  row.ChartNo = chart.ChartNo;
  row.Degree = degree;
  // A plain pointer, so the chart must live as long as the rows are used.
  row.ChartRef = &chart;
  row.PriceTime = PriceTimeText(choices_);
  // With patterns the row carries the date of the scanned bar, where the pattern was found;
  // without them, the date of the last pivot left after trimming.
  if (!patterns_.empty()) {
    if (bar > 0) row.Date = chart.DateToLongText(chart.GetBar(bar).Date);
  } else {
    TPivotRef last;
    swings.GetPivot(degree, swings.GetLastPivotIndex(degree), last);
    row.Date = chart.DateToLongText(last.Bar.Date);
  }
  rows.push_back(std::move(row));
}

}  // namespace vx
