// The "chartbox" element: the saved form of a price pane in workspace files and undo copies,
// as the workspace document holds it.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/swings/ATRSwings.h"
#include "core/settings/Vxdb.h"
#include "core/swings/ManualSwings.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {
// What names a chart that could not be opened: its name and data file, or its number when the
// chart list does not hold it (a workspace from another root, a chart deleted since), or when the
// chart list itself cannot be read, which is said with its reason.
std::string ChartNamed(int32_t chartNumber) {
  const std::string number = "number " + std::to_string(chartNumber);
  try {
    const TChartRec row = TChartRec::CreateByKey(chartNumber);
    std::string file = row.Dir;
    if (!file.empty() && file.back() != '/') file += '/';
    return row.Name + " (" + file + row.File + ")";
  } catch (const TableError& e) {
    std::error_code ec;
    const bool there = std::filesystem::exists(GetChartsTablePath(), ec);
    return number + ": the chart list is " + (there ? "damaged" : "missing") + " (" + e.what() +
           ")";
  } catch (const std::exception&) {
    return number + ", which is not in the chart list";
  }
}
}  // namespace

TWorkspaceChartBox TVxChartBox::WorkspaceChartBox() {
  TWorkspaceChartBox b;
  b.FirstVisibleBar = View.FirstBar;
  b.LastVisibleBar = View.LastBar;
  b.TopMargin = View.TopMargin;
  b.BottomMargin = View.BottomMargin;
  b.Grid = Grid;
  b.FreezeScale = FreezeScale;
  b.FreezeScaleMin = FreezeScaleMin;
  b.FreezeScaleMax = FreezeScaleMax;
  b.Live = IsLive;
  b.ChartNumber = ChartNumber;
  b.ChartType = std::string(1, ChartType ? ChartType : ' ');
  vx::TChart* chart = GetChart();
  if (IsLive) {
    b.Symbol = chart ? chart->GetDisplayName() : LiveSymbol;
    b.Interval = chart ? chart->GetIntervalText() : LiveInterval;
    b.AllSessions = chart ? chart->GetAllSessions() : LiveAllSessions;
  }
  // The first loaded day (a date without its time of day).
  b.FirstBar = chart && chart->GetRealBarCount() > 0 ? std::floor(chart->GetFirstDate()) : 0;
  b.BarCount = Chart ? Chart->RealBarCount() : 0;
  b.IsTraining = IsTraining;
  b.TrainingLastBar = TrainingLastBar;
  b.Spread = Spread;
  b.SwingsKind = dynamic_cast<TManualSwings*>(Swings.get()) ? "manual" : "atr";
  b.LogScale = LogScale;
  b.GenTick = TickBars;
  b.WaveBands = TXmlElement::Written([&](pugi::xml_node p) { WaveBands.WriteXml(p); });
  if (Swings)
    b.Swings = TXmlElement::Written([&](pugi::xml_node p) { Swings->WriteXmlElement(p); });
  b.LineSet = TXmlElement::Written([&](pugi::xml_node p) { RootSet().WriteXml(p); });
  return b;
}

void TVxChartBox::WriteXml(pugi::xml_node parent) {
  AppendChartBoxElement(parent, WorkspaceChartBox());
}

bool TVxChartBox::ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol) {
  return ReadWorkspace(ReadChartBoxElement(element), allowLive, symbol);
}

bool TVxChartBox::ReadWorkspace(const TWorkspaceChartBox& b, bool allowLive, std::string& symbol) {
  // 1: the view directly, no scroll or zoom.
  View.InitDefaultMargins();
  View.FirstBar = b.FirstVisibleBar;
  View.LastBar = b.LastVisibleBar;
  View.TopMargin = b.TopMargin;
  View.BottomMargin = b.BottomMargin;
  // 2
  Grid = b.Grid;
  FreezeScale = b.FreezeScale;
  FreezeScaleMin = b.FreezeScaleMin;
  FreezeScaleMax = b.FreezeScaleMax;
  IsLive = b.Live;
  symbol.clear();
  if (IsLive) {
    LiveSymbol = b.Symbol;
    LiveInterval = b.Interval;
    LiveAllSessions = b.AllSessions;
    symbol = LiveSymbol;
  }
  // 3
  if (IsLive && !allowLive) return false;
  // 4: an unreadable first date counts as none (the last bars are loaded).
  ChartNumber = b.ChartNumber;
  ChartType = b.ChartType.empty() ? ' ' : b.ChartType[0];
  const double startDate = b.FirstBar;
  const int barCount = b.BarCount;
  IsTraining = !IsLive && b.IsTraining;  // live charts never train
  TrainingLastBar = b.TrainingLastBar;
  LogScale = b.LogScale;
  Spread = b.Spread;
  // 5
  if (b.GenTick) TickBars = *b.GenTick;
  if (b.WaveBands) WaveBands.ReadXml(b.WaveBands.Node());
  // 6: the load. A training chart of no bars would be an empty chart: it fails.
  int result = -1;
  if (IsLive) {
    if (!LiveSymbol.empty() && !LiveInterval.empty())
      result = LoadLiveChart(LiveSymbol, LiveInterval, ChartType, barCount, LiveAllSessions);
  } else if (IsTraining) {
    // Loaded as any chart, then cut: the end of training reloads every bar, not the cut-off's.
    if (TrainingLastBar > 0) {
      result = LoadFromDate(startDate);
      if (result == 0 && Chart && !ReloadWithCount(TrainingLastBar)) result = -1;
      if (result == 0 && Chart) TrainingLastBar = std::min(TrainingLastBar, Chart->RealBarCount());
    }
  } else {
    result = LoadFromDate(startDate);
  }
  if (result != 0 || !Chart || Chart->RealBarCount() < 1) {
    FreeChart();
    if (!IsLive) symbol = ChartNamed(ChartNumber);
    return false;
  }
  // 7, 8
  if (b.SwingsKind == "atr")
    UseATRSwings();
  else
    UseManualSwings();
  if (b.Swings) Swings->ReadXmlElement(b.Swings.Node());
  // 9
  if (Swings->HasPrimary()) ResetMarker();
  // 10, 11
  // Objects whose dates lie outside the loaded bars (a file cut short or replaced by a shorter
  // one, fewer bars loaded, a chart in training) are kept as read: they are not drawn while
  // their bars are missing, stand on them again once a reload brings them back, and are saved.
  // The element's objects replace those the pane held: reading it again adds no second copy.
  RootSet().Clear();
  if (b.LineSet) RootSet().ReadXml(b.LineSet.Node());
  Objects.Recalculate();
  return true;
}

void TVxChartBox::WriteObjects(pugi::xml_node node) { RootSet().WriteMembers(node); }

void TVxChartBox::ReadObjects(const pugi::xml_node& node) {
  RootSet().Clear();
  RootSet().ReadMembers(node);
  Objects.Recalculate();
}

}  // namespace vx
