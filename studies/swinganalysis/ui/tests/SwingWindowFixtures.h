// The demo S&P 500 chart in a chart window with the program's swing study windows, manual primary
// and reference swings built by the finder, and pictures of windows written to Export/ of the
// build's root folder.
#pragma once

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/SwingParams.h"
#include "platform/testsupport/Pictures.h"
#include "studies/swinganalysis/ui/SwingStudyWindows.h"

namespace vx::swingtest {

inline std::string SourceDir() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return source ? source : "../../../../..";
}

// The picture of a widget in the tests' picture folder.
inline void SaveShot(QWidget& w, const std::string& name) {
  EXPECT_TRUE(w.grab().save(QString::fromStdString(PicturePath(name)))) << name;
}

struct DemoChart {
  wintest::ChartRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  wintest::FakeHost host;
  TSwingStudyWindows windows;
  std::unique_ptr<TChartChildWindow> win;
  int chartNo = 0;

  // The window shows the last BarsToShow bars (about four years by default) of the demo file, or
  // of its first FileBars bars when that is not 0; File "ES5" with Type 'I' is the demo's
  // 5-minute chart.
  explicit DemoChart(int barsToShow = 1000, int fileBars = 0, const std::string& file = "SP500",
                     char type = 'D') {
    host.services.ATRSeries = &atr;
    host.barsToShow = barsToShow;
    windows.Provide(host.services);
    const std::string dir = SourceDir();
    if (fileBars > 0) {
      std::ifstream in(dir + "/demo/" + file + ".txt");
      std::ofstream out(root.data + "/" + file + ".txt");
      std::string line;
      for (int n = 0; n <= fileBars && std::getline(in, line); ++n) out << line << '\n';
    } else {
      std::filesystem::copy(dir + "/demo/" + file + ".txt", root.data + "/" + file + ".txt");
    }
    std::filesystem::copy(dir + "/demo/" + file + ".inf", root.data + "/" + file + ".inf");
    type_ = type;
    TChartRec rec;
    rec.SetName(file == "SP500" ? "S&P 500" : file);
    rec.Type = type;
    rec.Vendor = "TXT";
    rec.Dir = root.data;
    rec.File = file;
    rec.Append();
    chartNo = rec.Key;
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(900, 560);
    win->show();
    if (!win->OpenChart(wintest::Daily(chartNo, type))) throw std::runtime_error("no demo chart");
  }
  TVxChartBox& Pane() { return *win->ChartBox; }
  // Manual swings of the finder: primary at Pct percent, reference at RefPct percent, each swing
  // at least MinBars bars.
  void ManualSwings(double pct, double refPct, int minBars = 2) {
    Pane().UseManualSwings();
    TSwingParams p;
    p.MinBars = minBars;
    p.SwingPct = pct;
    p.UpdateMinBars = 2;  // the update rules known: saving asks nothing
    p.UpdatePct = pct;
    Pane().ReplaceSwingsFromTool(chartNo, type_, true, p);
    p.SwingPct = p.UpdatePct = refPct;
    Pane().ReplaceSwingsFromTool(chartNo, type_, false, p);
  }
  // The marker shown on the bar.
  void MarkerAt(int bar) {
    Pane().MarkerBar = bar;
    win->Cursors->Marker.Show();
    win->Cursors->Marker.MoveToPivot(bar);
    QApplication::processEvents();
  }

 private:
  char type_ = 'D';
};

}  // namespace vx::swingtest
