// The main window on a copy of the demo root, worked as a user works it through the real
// widgets: a chart opened with Ctrl+N and the open-chart dialog, scrolled and zoomed by keys and
// with the zoom-in button and two clicks, two trend lines drawn from the left dock and the second
// undone with Ctrl+Z, the workspace saved with Ctrl+S through the workspace dialog, closed and
// opened again; then the program itself opens it under a virtual X display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "core/chart/Charts.h"
#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"
#include "platform/canvas/GdiCanvas.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/Pictures.h"
#include "tools/labels/ui/frmAddText.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/settings/Folders.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/Services.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/window/ui/frmOpenChart.h"
#include "charts/live/ui/QuoteListForm.h"
#include "platform/testsupport/Restore.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/TempDir.h"
#include "core/tests/TestRoot.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "platform/ini/IniFile.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx;
using namespace wintest;
namespace fs = std::filesystem;

namespace {

int RowOf(QTableWidget* grid, const QString& text) {
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0) && grid->item(r, 0)->text() == text) return r;
  return -1;
}

// A copy of the demo root: its data, settings, tables and portfolio, OpenLast off.
struct DemoRootCopy {
  TestRoot dir{false};
  std::string root = dir.Str();
  DemoRootCopy() {
    const std::string source = std::getenv("VX_SOURCE_DIR") ? std::getenv("VX_SOURCE_DIR") : ".";
    fs::create_directories(root + "data");
    for (const auto& f : fs::directory_iterator(source + "/demo"))
      fs::copy(f.path(), root + "data/" + f.path().filename().string());
    QProcess vxroot;
    vxroot.start(VXROOT_PATH, {"demo", QString::fromStdString(root)});
    EXPECT_TRUE(vxroot.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(vxroot.exitCode(), 0) << vxroot.readAllStandardError().toStdString();
    IniFile ini(GetVXIniPath());
    ini.WriteString("Open", "OpenLast", "0");
    ini.UpdateFile();
  }
};

struct EndToEnd : MainWindowTest<DemoRootCopy> {
  DemoRootCopy& demo = root;

  void SetUp() override {
    MainWindowTest::SetUp();
    main->activateWindow();
    QApplication::processEvents();
  }
  // A click at a bar's column and a price's row (moved by Dy pixels), with the move before it.
  void ClickAt(int bar, float price, int dy = 0) {
    const QPoint at(Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price) + dy);
    Move(Pane(), at);
    Click(Pane(), at);
  }
};

TEST_F(EndToEnd, OpenZoomDrawSaveAndReopen) {
  // Ctrl+N: the open-chart dialog, "S&P 500" of the portfolio "Demo".
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& f = static_cast<TfrmOpenChart&>(d);
    f.grdPortfolios->setCurrentCell(RowOf(f.grdPortfolios, "Demo"), 0);
    f.grdCharts->setCurrentCell(RowOf(f.grdCharts, "S&P 500"), 0);
    f.cmdOK->click();
  });
  QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(modal.Shown.size(), 1u);
  ASSERT_NE(Chart(), nullptr);
  EXPECT_EQ(Chart()->windowTitle(), "S&P 500-D");
  // A window of its own size, showing the last bars at that size.
  Chart()->SubWindow()->resize(900, 600);
  Chart()->DataFeed().ShowLastBars();
  Chart()->RepaintChart();
  const int real = Pane()->Chart->RealBarCount();
  ASSERT_EQ(real, 5105);
  EXPECT_EQ(Pane()->View.LastBar, real);

  // Scrolling and zooming by keys, through the program's keyboard dispatch.
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(Pane(), k, m);
    return std::pair(Pane()->View.FirstBar, Pane()->View.LastBar);
  };
  const int f0 = Pane()->View.FirstBar, width = real - f0;
  EXPECT_EQ(key(Qt::Key_Left), std::pair(f0 + 1, real + 1));  // the bars move a bar left
  EXPECT_EQ(key(Qt::Key_Comma), std::pair(f0 + 1, real + 1));  // a page on: no farther
  // A page back: as many bars as are shown, less one.
  const int page = width - 1;
  EXPECT_EQ(key(Qt::Key_Period), std::pair(f0 + 1 - page, real + 1 - page));
  const int back = real + 1 - page;
  const int span = Pane()->View.LastBar - Pane()->View.FirstBar;
  EXPECT_EQ(key(Qt::Key_X, Qt::ShiftModifier).second, back);  // half the range
  const int half = Pane()->View.LastBar - Pane()->View.FirstBar;
  EXPECT_NEAR(half, span / 2.0, 0.5);
  EXPECT_EQ(key(Qt::Key_X).second, back);  // twice the range, to the left
  EXPECT_EQ(Pane()->View.LastBar - Pane()->View.FirstBar, 2 * half);
  EXPECT_GE(key(Qt::Key_Comma).second, real);  // a page on, to the last bar
  // Zoom in: the button, then two clicks on the pane, up to the last bar (a workspace opens with
  // its range moved to end at the last bar).
  main->ToolButtons().ZoomInButton()->click();
  const int from = Pane()->View.FirstBar + 100, to = real;
  ClickAt(from, 3000);
  ClickAt(to, 2800);
  ASSERT_EQ(main->ZoomTool(), nullptr);
  EXPECT_EQ(Pane()->View.FirstBar, from);
  EXPECT_EQ(Pane()->View.LastBar, to);

  // Two trend lines, two clicks each.
  main->ToolButtons().Dock()->Button(TToolButton::TrendLine)->click();
  const auto bar = [&](int n) { return Pane()->Chart->Bar(n); };
  // Just below a low and above a high: the points snap onto them.
  ClickAt(from + 10, bar(from + 10).Low, 2);
  ClickAt(from + 60, bar(from + 60).High, -2);
  ClickAt(from + 20, bar(from + 20).High, -2);
  ClickAt(from + 80, bar(from + 80).Low, 2);
  TLineSet& lines = Pane()->RootSet();
  ASSERT_EQ(lines.Count(), 2);
  main->ToolButtons().Dock()->Button(TToolButton::Arrow)->click();
  // Ctrl+Z takes the second line away.
  QTest::keyClick(Pane(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(lines.Count(), 1);
  const TChartPoint a = lines.GetItem(0)->Point1, b = lines.GetItem(0)->Point2;
  EXPECT_EQ(a.Date, bar(from + 10).Date);
  EXPECT_FLOAT_EQ(a.Price, bar(from + 10).Low);  // snapped to the bar
  EXPECT_EQ(b.Date, bar(from + 60).Date);
  EXPECT_FLOAT_EQ(b.Price, bar(from + 60).High);

  // Ctrl+S on an untitled workspace: the workspace dialog saves Groups/Demo/e2e.vxw.
  const std::string group = GetGroupsFolder() + "/Demo";
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TManageWorkspacesForm&>(d);
    f.SetFolder(group);
    f.WorkspaceNameEdit->setText("e2e");
    f.SaveOrOpenButton->click();
  });
  QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
  const std::string file = group + "/e2e.vxw";
  ASSERT_TRUE(fs::exists(file));
  const QRect placement = Chart()->SubWindow()->geometry();
  const int first = Pane()->View.FirstBar, last = Pane()->View.LastBar;

  // Closed and opened again: the same place, range and lines.
  ASSERT_TRUE(main->ScreenManager().CloseWorkspace());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->MdiArea->subWindowList().size(), 0);
  main->ScreenManager().OpenWorkspace(file, false);
  ASSERT_NE(Chart(), nullptr);
  EXPECT_EQ(Chart()->SubWindow()->geometry(), placement);
  EXPECT_EQ(Pane()->View.FirstBar, first);
  EXPECT_EQ(Pane()->View.LastBar, last);
  ASSERT_EQ(Pane()->RootSet().Count(), 1);
  const TLine& line = *Pane()->RootSet().GetItem(0);
  EXPECT_EQ(line.Point1.Date, a.Date);
  EXPECT_FLOAT_EQ(line.Point1.Price, a.Price);
  EXPECT_EQ(line.Point2.Date, b.Date);
  EXPECT_FLOAT_EQ(line.Point2.Price, b.Price);
  EXPECT_TRUE(prompt.Messages.empty());

  // The program itself on that root under a virtual X display, opening the workspace at start:
  // its picture shows the bars and the red trend lines.
  main.reset();
  IniFile ini(GetVXIniPath());
  ini.WriteString("Open", "OpenLast", "1");
  ini.UpdateFile();
  EXPECT_EQ(ini.ReadString("Open", "DefaultWorkspace", ""), "Groups/Demo/e2e.vxw");
  TempDir runtime;
  fs::permissions(runtime.Path(), fs::perms::owner_all);
  const std::string shot = demo.root + "Export/vexor-xvfb.png";
  QProcess vexor;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
  vexor.setProcessEnvironment(env);
  vexor.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", VEXOR_PATH, "--root",
                           QString::fromStdString(demo.root), "--screenshot",
                           QString::fromStdString(shot), "--after-ms", "1500"});
  ASSERT_TRUE(vexor.waitForStarted(kEventCeilingMs)) << "xvfb-run is missing (scripts/setup installs it)";
  ASSERT_TRUE(vexor.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(vexor.exitCode(), 0) << vexor.readAllStandardError().toStdString();
  const QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 1029);
  EXPECT_GE(picture.height(), 734);
  int red = 0, dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++dark;
    }
  EXPECT_GT(red, 40);     // the trend line
  EXPECT_GT(dark, 2000);  // the bars and the texts
  // Kept for a person to look at.
  fs::copy_file(shot, PicturePath("vexor-xvfb.png"), fs::copy_options::overwrite_existing);
}

// The demo root names the demo quote server's symbols: the quote list shows them and the
// live-data panel's symbol box offers them; laying out the root again keeps a user's lists.
// The demo root's tools out of the box, worked by clicks on the S&P 500 chart: a retracement of
// the 2020 fall, an expansion and an alternate projection of the rise after it, time counts
// from the February high and a note by the last bar. Each tool draws the rows its dialog shows;
// every level's label fits the label column whole, the count labels a few bars apart take lanes
// of their own; the picture goes to the build folder's "screenshots".
TEST_F(EndToEnd, TheDemoRootsToolsDrawReadableLevelsAndCountsByClicks) {
  main->resize(1400, 900);
  ASSERT_TRUE(main->ScreenManager().OpenWorkspace(GetGroupsFolder() + "/Demo/SP500.vxw", false));
  ASSERT_NE(Chart(), nullptr);
  Chart()->SubWindow()->showMaximized();
  QApplication::processEvents();
  const TChart& chart = *Pane()->GetChart();
  const int real = chart.GetRealBarCount();
  Pane()->View.SetRange(real - 150, real);
  Chart()->RepaintChart();
  auto bar = [&](int y, int m, int d) { return chart.IndexOfDate(EncodeDate(y, m, d)); };
  auto panel = [&](TFibPanelButton b) { main->ToolButtons().FibPanel()->Button(b)->click(); };
  const int top = bar(2020, 2, 19), bottom = bar(2020, 3, 23), rally = bar(2020, 3, 26),
            dip = bar(2020, 4, 1), spring = bar(2020, 4, 14);
  panel(TFibPanelButton::RetUp);
  ClickAt(top, chart.GetBar(top).High);
  ClickAt(bottom, chart.GetBar(bottom).Low);
  panel(TFibPanelButton::ExpUp);
  ClickAt(bottom, chart.GetBar(bottom).Low);
  ClickAt(spring, chart.GetBar(spring).High);
  panel(TFibPanelButton::AppUp);
  ClickAt(bottom, chart.GetBar(bottom).Low);
  ClickAt(rally, chart.GetBar(rally).High);
  ClickAt(dip, chart.GetBar(dip).Low);
  // Bar counts from the February high, their labels low on the chart.
  main->ToolButtons().Dock()->Button(TToolButton::TimeCounts)->click();
  ClickAt(top, chart.GetBar(top).High);
  ClickAt(bottom, 2350);
  // A note by the last bar.
  main->ToolButtons().Dock()->Button(TToolButton::AddText)->click();
  TfrmAddText& text = *main->ToolButtons().AddTextPalette();
  text.Memo()->setPlainText(QStringLiteral("Last close of the demo data"));
  text.ContinueButton()->click();
  QApplication::processEvents();
  ClickAt(real, chart.GetBar(real).Close, -30);
  main->ToolButtons().Dock()->Button(TToolButton::Arrow)->click();
  Chart()->RepaintChart();
  QApplication::processEvents();
  EXPECT_TRUE(main->grab().save(QString::fromStdString(PicturePath("demo-tools.png"))));

  TLineSet& objects = Pane()->RootSet();
  ASSERT_EQ(objects.Count(), 5) << (prompt.Messages.empty() ? "" : prompt.Messages.back().Text);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<TLineSet*>(objects.GetItem(i))->Count(), i == 2 ? 3 + 11 : 2 + 11) << i;
  EXPECT_NE(dynamic_cast<TText*>(objects.GetItem(4)), nullptr);
  // Every level's label fits the label column whole.
  ASSERT_TRUE(Chart()->PriceLabelColumn->isVisible());
  QImage probe(1, 1, QImage::Format_RGB32);
  GdiCanvas measure(probe);
  measure.Font = Chart()->PriceLabelColumn->PaneFont;
  std::vector<TPrice*> levels;
  objects.CollectPriceLabels(levels);
  ASSERT_GE(levels.size(), 33u);
  for (const TPrice* level : levels)
    EXPECT_LE(8 + measure.TextWidth(level->LabelText()), Chart()->PriceLabelColumn->width())
        << level->LabelText();
  // The counts of 30 and 34 bars, four bars apart: their labels in different lanes.
  const auto* counts = dynamic_cast<const TTimeLineSet*>(objects.GetItem(3));
  ASSERT_NE(counts, nullptr);
  const TTime *thirty = nullptr, *thirtyFour = nullptr;
  for (int i = 0; i < counts->Count(); ++i) {
    const auto* line = static_cast<const TTime*>(counts->GetItem(i));
    if (line->Value == 30) thirty = line;
    if (line->Value == 34) thirtyFour = line;
  }
  ASSERT_NE(thirty, nullptr);
  ASSERT_NE(thirtyFour, nullptr);
  EXPECT_NE(thirty->LabelLane, thirtyFour->LabelLane);
}

TEST_F(EndToEnd, DemoRootListsTheQuoteServersSymbols) {
  QComboBox* symbols = main->LiveDataPanel->SymbolComboBox;
  ASSERT_EQ(symbols->count(), 2);
  EXPECT_EQ(symbols->itemText(0), "ES");
  EXPECT_EQ(symbols->itemText(1), "SPX");
  QTest::keyClick(main->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
  auto* list = qobject_cast<TQuoteListForm*>(main->MdiArea->subWindowList()[0]->widget());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->QuoteGrid->item(1, 0), nullptr);
  EXPECT_EQ(list->QuoteGrid->item(0, 0)->text(), "ES");
  EXPECT_EQ(list->QuoteGrid->item(1, 0)->text(), "SPX");

  const std::string mine =
      "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><quotes><quote symbol=\"NQ\"/></quotes>"
      "</VX4>\n";
  demo.dir.Write("alerts/quotes.vx", mine);
  {
    IniFile ini(GetVXIniPath());
    ini.EraseSection("Symbols");
    ini.WriteString("Symbols", "0", "NQ");
    ini.WriteString("Symbols", "last item", "0");
    ini.UpdateFile();
  }
  QProcess vxroot;
  vxroot.start(VXROOT_PATH, {"demo", QString::fromStdString(demo.root)});
  ASSERT_TRUE(vxroot.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(vxroot.exitCode(), 0);
  EXPECT_EQ(demo.dir.Read("alerts/quotes.vx"), mine);
  EXPECT_EQ(IniFile(GetVXIniPath()).ReadString("Symbols", "0", ""), "NQ");
  EXPECT_EQ(IniFile(GetVXIniPath()).ReadString("Symbols", "1", ""), "");
}

}  // namespace

}  // namespace vx
