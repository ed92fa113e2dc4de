#include "charts/panes/ui/ChartBoxXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/live/ChartLiveQuoteCom.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "core/text/XmlRead.h"
#include "platform/ini/IniFile.h"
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

std::string SwingsText(TSwingsManager& swings) {
  pugi::xml_document doc;
  pugi::xml_node parent = doc;
  swings.WriteXmlElement(parent);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

std::string SwingsKeptMessage(const std::string& chart, const std::vector<std::string>& why) {
  std::string text = "The swings of " + chart + " could not be loaded:";
  for (const std::string& w : why) text += "\r\n" + w;
  return text +
         "\r\nThe workspace keeps them as it holds them: they are written back when it is saved, "
         "as long as the chart's swings are not changed.";
}
}  // namespace

std::string TChartBoxXml::LiveAbsence() const {
  return box_.LiveAbsence ? box_.LiveAbsence() : "the pane has no quote service";
}

TWorkspaceChartBox TChartBoxXml::WorkspaceChartBox() {
  TWorkspaceChartBox b;
  b.FirstVisibleBar = box_.View.FirstBar;
  b.LastVisibleBar = box_.View.LastBar;
  b.TopMargin = box_.View.TopMargin;
  b.BottomMargin = box_.View.BottomMargin;
  b.Grid = box_.Grid;
  b.FreezeScale = box_.FreezeScale;
  b.FreezeScaleMin = box_.FreezeScaleMin;
  b.FreezeScaleMax = box_.FreezeScaleMax;
  b.Live = box_.IsLive;
  b.ChartNumber = box_.ChartNumber;
  b.ChartType = std::string(1, box_.ChartType ? box_.ChartType : ' ');
  vx::TChart* chart = box_.GetChart();
  if (box_.IsLive) {
    b.Symbol = chart ? chart->GetDisplayName() : box_.LiveSymbol;
    b.Interval = chart ? chart->GetIntervalText() : box_.LiveInterval;
    b.AllSessions = chart ? chart->GetAllSessions() : box_.LiveAllSessions;
  }
  // The first loaded day (a date without its time of day).
  b.FirstBar = chart && chart->GetRealBarCount() > 0 ? std::floor(chart->GetFirstDate()) : 0;
  b.BarCount = box_.Chart ? box_.Chart->RealBarCount() : 0;
  b.IsTraining = box_.IsTraining;
  b.TrainingLastBar = box_.TrainingLastBar;
  b.Spread = box_.Spread;
  b.SwingsKind = dynamic_cast<TManualSwings*>(box_.Swings.get()) ? "manual" : "atr";
  b.LogScale = box_.LogScale;
  b.GenTick = box_.TickBars;
  b.WaveBands = TXmlElement::Written([&](pugi::xml_node p) { box_.WaveBands.WriteXml(p); });
  if (box_.Swings) {
    b.Swings = TXmlElement::Written([&](pugi::xml_node p) { box_.Swings->WriteXmlElement(p); });
    // Swings that could not be loaded are written as they were read until they are changed.
    if (keptSwings_ && SwingsText(*box_.Swings) == swingsAsLoaded_) {
      b.Swings = keptSwings_;
      b.SwingsKind = keptSwingsKind_;
    }
  }
  b.LineSet = TXmlElement::Written([&](pugi::xml_node p) { box_.RootSet().WriteXml(p); });
  return b;
}

void TChartBoxXml::WriteXml(pugi::xml_node parent) {
  AppendChartBoxElement(parent, WorkspaceChartBox());
}

bool TChartBoxXml::ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol) {
  return ReadWorkspace(ReadChartBoxElement(element), allowLive, symbol);
}

bool TChartBoxXml::ReadWorkspace(const TWorkspaceChartBox& b, bool allowLive, std::string& symbol) {
  // 1: the view directly, no scroll or zoom.
  box_.View.InitDefaultMargins();
  box_.View.FirstBar = b.FirstVisibleBar;
  box_.View.LastBar = b.LastVisibleBar;
  box_.View.TopMargin = b.TopMargin;
  box_.View.BottomMargin = b.BottomMargin;
  // 2
  box_.Grid = b.Grid;
  box_.FreezeScale = b.FreezeScale;
  box_.FreezeScaleMin = b.FreezeScaleMin;
  box_.FreezeScaleMax = b.FreezeScaleMax;
  box_.IsLive = b.Live;
  symbol.clear();
  keptSwings_ = {};
  keptSwingsKind_.clear();
  swingsAsLoaded_.clear();
  std::string liveName;
  if (box_.IsLive) {
    box_.LiveSymbol = b.Symbol;
    box_.LiveInterval = b.Interval;
    box_.LiveAllSessions = b.AllSessions;
    const char letter = b.ChartType.empty() || b.ChartType[0] == ' ' ? LivePeriodicityOf(b.Interval)
                                                                     : b.ChartType[0];
    liveName = b.Symbol.empty()     ? std::string("a live chart")
               : b.Interval.empty() ? b.Symbol
                                    : LiveChartName(b.Symbol, b.Interval, letter);
  }
  // 3: live charts come only from a quote service that was there when the workspace opened.
  if (box_.IsLive && !allowLive) {
    const std::string absence = LiveAbsence();
    symbol = liveName + ": " +
             (absence.empty() ? "the quote service was not connected when the workspace opened"
                              : absence);
    return false;
  }
  // A text that is no number names no chart: never taken for the chart numbered 0.
  int32_t number = 0;
  if (!box_.IsLive && !b.ChartNumberText.empty() &&
      !IniFile::ParseInteger(b.ChartNumberText, number)) {
    symbol = "\"" + b.ChartNumberText + "\" is no chart number";
    return false;
  }
  // 4: an unreadable first date counts as none (the last bars are loaded).
  box_.ChartNumber = b.ChartNumber;
  box_.ChartType = b.ChartType.empty() ? ' ' : b.ChartType[0];
  const double startDate = b.FirstBar;
  const int barCount = b.BarCount;
  box_.IsTraining = !box_.IsLive && b.IsTraining;  // live charts never train
  box_.TrainingLastBar = b.TrainingLastBar;
  box_.LogScale = b.LogScale;
  box_.Spread = b.Spread;
  // 5
  if (b.GenTick) box_.TickBars = *b.GenTick;
  if (b.WaveBands) box_.WaveBands.ReadXml(b.WaveBands.Node());
  // 6: the load. A training chart of no bars would be an empty chart: it fails.
  int result = -1;
  if (box_.IsLive) {
    if (!box_.LiveSymbol.empty() && !box_.LiveInterval.empty())
      result = box_.Loading.LoadLiveChart(box_.LiveSymbol, box_.LiveInterval, box_.ChartType,
                                          barCount, box_.LiveAllSessions);
  } else if (box_.IsTraining) {
    // Loaded as any chart, then cut: the end of training reloads every bar, not the cut-off's.
    if (box_.TrainingLastBar > 0) {
      result = box_.Loading.LoadFromDate(startDate);
      if (result == 0 && box_.GetChart()) box_.TrainingStartBars = box_.GetChart()->SaveBars();
      if (result == 0 && box_.Chart && !box_.ReloadWithCount(box_.TrainingLastBar)) result = -1;
      if (result == 0 && box_.Chart)
        box_.TrainingLastBar = std::min(box_.TrainingLastBar, box_.Chart->RealBarCount());
    }
  } else {
    result = box_.Loading.LoadFromDate(startDate);
  }
  if (result != 0 || !box_.Chart || box_.Chart->RealBarCount() < 1) {
    box_.FreeChart();
    if (!box_.IsLive) {
      // Where the loader knows why, that names the file.
      const std::string& why = box_.Loading.Failure();
      symbol = why.empty() ? ChartNamed(box_.ChartNumber) : why;
    } else if (box_.LiveSymbol.empty() || box_.LiveInterval.empty()) {
      symbol = liveName + ": the live chart names no " +
               (box_.LiveSymbol.empty() ? "symbol" : "interval");
    } else {
      const std::string absence = LiveAbsence();
      symbol =
          liveName + ": " + (absence.empty() ? "the quote server sent no bars of it" : absence);
    }
    return false;
  }
  // 7, 8
  if (b.SwingsKind == "atr")
    box_.UseATRSwings();
  else
    box_.UseManualSwings();
  if (b.Swings) {
    const std::vector<std::string> notLoaded = box_.Swings->ReadXmlElement(b.Swings.Node());
    if (!notLoaded.empty()) {
      // A copy of its own: the element may lie in a document its caller lets go.
      keptSwings_ = TXmlElement::Written([&](pugi::xml_node p) { p.append_copy(b.Swings.Node()); });
      keptSwingsKind_ = b.SwingsKind;
      swingsAsLoaded_ = SwingsText(*box_.Swings);
      // It goes back as it stands, with what this manager does not read of it (the attributes
      // of the other kind of swings): nothing of it is left out.
      TakeWhole(b.Swings.Node());
      ShowMessageBox(
          SwingsKeptMessage(box_.GetChart() ? box_.GetChart()->GetName() : "the chart", notLoaded));
    }
  }
  // 9: also without primary swings, where the marker lets go of the bar the load gave it.
  box_.ResetMarker();
  // 10, 11
  // Objects whose dates lie outside the loaded bars (a file cut short or replaced by a shorter
  // one, fewer bars loaded, a chart in training) are kept as read: they are not drawn while
  // their bars are missing, stand on them again once a reload brings them back, and are saved.
  // The element's objects replace those the pane held: reading it again adds no second copy.
  box_.RootSet().Clear();
  if (b.LineSet) box_.RootSet().ReadXml(b.LineSet.Node());
  box_.Objects.Recalculate();
  return true;
}

void TChartBoxXml::WriteObjects(pugi::xml_node node) { box_.RootSet().WriteMembers(node); }

void TChartBoxXml::ReadObjects(const pugi::xml_node& node) {
  box_.RootSet().Clear();
  box_.RootSet().ReadMembers(node);
  box_.Objects.Recalculate();
}

}  // namespace vx
