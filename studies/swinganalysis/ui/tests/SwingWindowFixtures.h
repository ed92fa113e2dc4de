// The demo S&P 500 chart in a chart window with the program's swing study windows, manual primary
// and reference swings built by the finder, and pictures of windows written to Export/ of the
// build's root folder.
#pragma once

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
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

  // The window shows the last BarsToShow bars (about four years by default).
  explicit DemoChart(int barsToShow = 1000) {
    host.services.ATRSeries = &atr;
    host.barsToShow = barsToShow;
    windows.Provide(host.services);
    const std::string dir = SourceDir();
    std::filesystem::copy(dir + "/demo/SP500.txt", root.data + "/SP500.txt");
    std::filesystem::copy(dir + "/demo/SP500.inf", root.data + "/SP500.inf");
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = root.data;
    rec.File = "SP500";
    rec.Append();
    chartNo = rec.Key;
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(900, 560);
    win->show();
    if (!win->OpenChart(wintest::Daily(chartNo))) throw std::runtime_error("no demo chart");
  }
  TVxChartBox& Pane() { return *win->ChartBox; }
  // Manual swings of the finder: primary at Pct percent, reference at RefPct percent.
  void ManualSwings(double pct, double refPct) {
    Pane().UseManualSwings();
    TSwingParams p;
    p.MinBars = 2;
    p.SwingPct = pct;
    p.UpdateMinBars = 2;  // the update rules known: saving asks nothing
    p.UpdatePct = pct;
    Pane().ReplaceSwingsFromTool(chartNo, 'D', true, p);
    p.SwingPct = p.UpdatePct = refPct;
    Pane().ReplaceSwingsFromTool(chartNo, 'D', false, p);
  }
  // The marker shown on the bar.
  void MarkerAt(int bar) {
    Pane().MarkerBar = bar;
    win->Cursors->Marker.Show();
    win->Cursors->Marker.MoveToPivot(bar);
    QApplication::processEvents();
  }
};

}  // namespace vx::swingtest
