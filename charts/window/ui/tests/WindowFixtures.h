// A test root with daily TXT charts in its chart table, a host that records what the chart
// window asks of the main window, and mouse events sent the way the window system sends them.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/tests/ChartFixtures.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/SwingWindows.h"
#include "tools/LineTool.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxdb.h"
#include "objects/view/ZoomTool.h"
#include "core/dates/HolidayList.h"

namespace vx::wintest {

// Records the main window's side; hands its services to the windows.
struct FakeHost : vx::IShellHost {
  vx::TServices services;
  const vx::TServices& Services() const override { return services; }
  // The main window's alert list; the host's own when none is given.
  vx::IAlertList* alerts = nullptr;
  vx::IAlertList& AlertList() override { return alerts ? *alerts : IShellHost::AlertList(); }
  int commandUpdates = 0, toolEnds = 0, crosshairCommands = 0;
  std::vector<int> barValues, comparePicks, updatePicks;
  std::vector<std::string> priceTexts, openPriceTexts;
  std::vector<std::string> newBars;  // "symbol interval"
  std::unique_ptr<vx::TZoomTool> zoom;
  int barsToShow = 263;

  void UpdateCommandStates() override { ++commandUpdates; }
  void EndCurrentTool() override {
    ++toolEnds;
    vx::IShellHost::EndCurrentTool();
  }
  void CrosshairCommand(vx::TChartChildWindow& w) override {
    ++crosshairCommands;
    vx::IShellHost::CrosshairCommand(w);
  }
  vx::TZoomTool* ZoomTool() override { return zoom.get(); }
  void FreeZoomTool() override { zoom.reset(); }
  void ShowBarValues(vx::TVxChartBox&, int bar) override { barValues.push_back(bar); }
  void SetPriceText(const std::string& t) override { priceTexts.push_back(t); }
  void SetOpenPriceText(const std::string& t) override { openPriceTexts.push_back(t); }
  void SelectSwingAtBar(int bar) override { comparePicks.push_back(bar); }
  void PickSwingAtBar(int bar) override { updatePicks.push_back(bar); }
  int BarsToShow() const override { return barsToShow; }
  void CheckNewBar(const std::string& s, const std::string& i, vx::TVxChartBox*,
                   const TBar&) override {
    newBars.push_back(s + " " + i);
  }
};

// Swing study windows that open nothing; tests override what they watch.
struct NoSwingWindows : vx::IChartSwingWindows {
  void RunNewSwings(vx::TChartChildWindow&) override {}
  void RunAutoSwingsSetup(vx::TChartChildWindow&) override {}
  std::optional<int> ChooseSwingFile(bool, int, char) override { return std::nullopt; }
  std::unique_ptr<vx::IRhythmZoneWindow> CreatePriceRhythmZones(vx::TChartChildWindow&) override {
    return nullptr;
  }
  std::unique_ptr<vx::IRhythmZoneWindow> CreateTimeRhythmZones(vx::TChartChildWindow&) override {
    return nullptr;
  }
  bool ShowZoneDetail(vx::TVxAnalysis&) override { return false; }
  std::unique_ptr<vx::TVxAnalysis> TimeRhythmZoneFromXml(vx::IAnalysisView&,
                                                         const pugi::xml_node&,
                                                         vx::IAnalysisPane*) override {
    return nullptr;
  }
  void RunSwingTable(QWidget*, vx::TVxChartBox&) override {}
  void RunAnniversaryStatistics(QWidget*, vx::TVxChartBox&) override {}
  void ShowCompareSwings(QWidget&, vx::IToolFormHost*, vx::IOpenCharts&) override {}
  void SelectSwingAtBar(int) override {}
  void CloseCompareSwings() override {}
  void RunDeleteSwingFiles(QWidget*) override {}
  QWidget* CreateWaveScan(QWidget&, vx::IOpenCharts&, const vx::TServices&) override {
    return nullptr;
  }
};

// A drawing tool that counts what it is given: two clicks end it.
struct CountingTool : TLineTool {
  explicit CountingTool(IToolPane& pane) : TLineTool(pane) {}
  int downs = 0, moves = 0;
  TLineToolState FirstClick(vx::TChartPoint) override {
    ++downs;
    return tsSecondClick;
  }
  TLineToolState SecondClick(vx::TChartPoint) override {
    ++downs;
    return tsFinished;
  }
  void MoveBeforeFirstClick(vx::TChartPoint) override { ++moves; }
  void MoveAfterFirstClick(vx::TChartPoint) override { ++moves; }
};

// A laid-out root with a data folder; charts are added as TXT files with their rows.
struct ChartRoot {
  TestRoot root;
  std::string data;
  ChartRoot() : data(root.Str() + "data") {
    std::filesystem::create_directories(data);
    vx::LoadHolidayList();
  }
  int AddDaily(const std::string& name, int count, const std::string& file = "") {
    const std::string f = file.empty() ? "F" + std::to_string(++files_) : file;
    charttest::WriteTxt(data, f, charttest::Weekdays("20000103", count));
    const int no = charttest::AddChartRow(data, f, 'D');
    Rename(no, name);
    return no;
  }
  int AddBars(const std::string& name, const std::vector<charttest::DayBar>& bars) {
    return AddFile(name, [&](const std::string& f) { charttest::WriteTxt(data, f, bars); });
  }
  // A file of closes alone.
  int AddCloses(const std::string& name, const std::vector<charttest::DayClose>& closes) {
    return AddFile(name, [&](const std::string& f) { charttest::WriteCloses(data, f, closes); });
  }
  static void Rename(int chartNo, const std::string& name) {
    TChartRec rec = TChartRec::CreateByKey(chartNo);
    rec.SetName(name);
    rec.Update();
  }

 private:
  int files_ = 0;
  // A daily chart of a file the writer writes under a new name.
  template <typename Write>
  int AddFile(const std::string& name, Write write) {
    const std::string f = "F" + std::to_string(++files_);
    write(f);
    const int no = charttest::AddChartRow(data, f, 'D');
    Rename(no, name);
    return no;
  }
};

inline vx::TChartChildWindow::TOpenRequest Daily(int chartNo, char periodicity = 'D') {
  vx::TChartChildWindow::TOpenRequest r;
  r.ChartNumber = chartNo;
  r.Periodicity = periodicity;
  return r;
}

// The live chart "ES" in 5-minute bars, all sessions.
inline vx::TChartChildWindow::TOpenRequest LiveEs5() {
  vx::TChartChildWindow::TOpenRequest r;
  r.Live = true;
  r.Symbol = "ES";
  r.Interval = "5";
  r.AllSessions = true;
  r.Periodicity = 'I';
  return r;
}

// The pages of a PDF file the printer wrote (its page objects, not the page tree).
inline int PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  return pages;
}

// Mouse events as the window system delivers them (through the application's event filters).
inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = {}) {
  Mouse(w, QEvent::MouseButtonPress, p, b, b, mods);
}
inline void Release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}
inline void Click(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  Press(w, p, b);
  Release(w, p, b);
}
inline void Move(QWidget* w, QPoint p, Qt::MouseButtons held = Qt::NoButton) {
  Mouse(w, QEvent::MouseMove, p, Qt::NoButton, held);
}
// A double click whose second press stays down.
inline void DoubleClickHold(QWidget* w, QPoint p) {
  Click(w, p);
  Mouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
}

}  // namespace wintest
