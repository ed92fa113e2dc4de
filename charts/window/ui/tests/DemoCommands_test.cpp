// The demo S&P 500 chart in a chart window after object commands from its menus and a study put
// on it through the set-up command: the window is written as a picture (Export/ of the build's
// root folder) and the study's marks are checked against the bars.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "charts/panes/ui/ChartBoxStudy.h"
#include "core/chart/Charts.h"
#include "objects/LineSet.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/StudyCatalogue.h"
#include "objects/TextObjects.h"
#include "objects/Trend.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "charts/window/ui/UpDownForm.h"
#include "platform/testsupport/Pictures.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartObjectMenu.h"

namespace vx {

using namespace vx;
using namespace wintest;
namespace fs = std::filesystem;

namespace {

// Outside bars: a higher high and a lower low than the bar before; marked over the high when the
// close is in the bar's upper half, else under the low.
class OutsideBars : public TStudy {
 public:
  OutsideBars() : TStudy("OB", "Outside bars") {}
  std::unique_ptr<TStudyResult> Evaluate(TChart& c, int32_t bar,
                                         const TStudyResultCallback&) override {
    if (bar < 2) return nullptr;
    const TBar& b = c.GetBar(bar);
    const TBar& p = c.GetBar(bar - 1);
    if (!(b.High > p.High && b.Low < p.Low)) return nullptr;
    HighSide = b.Close >= (b.High + b.Low) / 2;
    LowSide = !HighSide;
    auto r = std::make_unique<TStudyResult>("S&P 500", Code);
    r->HitCode = GetHitCode();
    return r;
  }
};

TEST(DemoChartCommands, PictureAfterObjectCommandsWithAStudysMarks) {
  ChartRoot root;
  const std::string source =
      std::getenv("VX_SOURCE_DIR") ? std::getenv("VX_SOURCE_DIR") : "../../../..";
  fs::copy(source + "/demo/SP500.txt", root.data + "/SP500.txt");
  fs::copy(source + "/demo/SP500.inf", root.data + "/SP500.inf");
  TChartRec rec;
  rec.SetName("S&P 500");
  rec.Type = 'D';
  rec.Vendor = "TXT";
  rec.Dir = root.data;
  rec.File = "SP500";
  rec.Append();

  TScriptedPrompt prompt;
  FakeHost host;
  TChartChildWindow win(&host);
  win.resize(900, 560);
  win.show();
  ASSERT_TRUE(win.OpenChart(Daily(rec.Key)));
  TVxChartBox& pane = *win.ChartBox;
  TChart& chart = *win.ChartOf();
  const int last = chart.GetRealBarCount();
  pane.View.SetRange(last - 250, last);
  pane.Refresh();

  // A trend under the lows of the last months, a group of two levels with a note.
  auto at = [&](int bar, float price) { return TChartPoint{chart.GetBar(bar).Date, price, 0, 0}; };
  auto trend = TTrend::CreateAt(&pane.Objects, at(last - 230, 2600));
  trend->Point2 = at(last - 40, 3200);
  trend->Width = 1;
  TTrend* line = static_cast<TTrend*>(pane.RootSet().Add(std::move(trend)));
  auto group = std::make_unique<TLineSet>(&pane.Objects);
  for (float p : {3380.f, 3250.f}) {
    auto level = TTrend::CreateAt(&pane.Objects, at(last - 60, p));
    level->Point1 = at(last - 60, p);  // where it was put, not snapped to a bar
    level->Point2 = at(last - 20, p);
    level->Color = clBlue;
    group->Add(std::move(level));
  }
  TText* note = static_cast<TText*>(group->Add(TText::Create(
      &pane.Objects, at(last - 75, 3140), 100, 14, {"range to watch"}, TFont{"Arial", 9})));
  pane.RootSet().Add(std::move(group));
  pane.Refresh();

  // Thick on the trend; the note's group moved right and down with the nudge window.
  const fs::path exportDir = PictureFolder();
  const TPointPixels& px = line->Pixels();
  ASSERT_TRUE(win.ObjectMenu().ShowObjectPopup((px.X1 + px.X2) / 2, (px.Y1 + px.Y2) / 2));
  EXPECT_TRUE(win.LineHitPopupMenu->grab().save(
      QString::fromStdString((exportDir / "object-menu.png").string())));
  win.LineHitPopupMenu->hide();
  win.Menus().Item(TChartCmd::Thick)->trigger();
  EXPECT_EQ(line->Width, 3);
  const double noteDate = note->Point1.Date;
  ASSERT_TRUE(win.ObjectMenu().ShowObjectPopup(note->Pixels().X1 + 4, note->Pixels().Y1 + 4));
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    for (int i = 0; i < 3; ++i) QTest::keyClick(&d, Qt::Key_Right);
    QTest::keyClick(&d, Qt::Key_Down);
    d.close();
  });
  win.Menus().Item(TChartCmd::MoveSelection)->trigger();
  EXPECT_GT(note->Point1.Date, noteDate);
  EXPECT_EQ(win.UndoManager->GetCount(), 2);

  // The study through the set-up command.
  TStudyCatalogue catalogue;
  catalogue.Register("TBOOMERSStudy",
                     [](TVxIniFile*, int) { return std::make_unique<OutsideBars>(); });
  TChartBoxStudyPane studyPane(pane);
  ASSERT_EQ(RunSetupStudy(14, "   BOOM - Boomers (tm)...", &studyPane, catalogue, "VxDesk.Ini",
                          &win, {}),
            TSetupStudyResult::Run);
  EXPECT_EQ(pane.StudyName, "BOOM");
  int outside = 0;
  for (int n = 2; n <= last; ++n) {
    const TBar& b = chart.GetBar(n);
    const TBar& p = chart.GetBar(n - 1);
    if (b.High > p.High && b.Low < p.Low) {
      ++outside;
      EXPECT_EQ(pane.Hits.count(n), 1u) << n;
    }
  }
  EXPECT_EQ(static_cast<int>(pane.Hits.size()), outside);
  EXPECT_GT(outside, 0);

  pane.Refresh();
  const QImage image = win.grab().toImage();
  int fuchsia = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) fuchsia += image.pixel(x, y) == qRgb(255, 0, 255);
  EXPECT_GT(fuchsia, 0);  // the marks of the visible outside bars
  EXPECT_TRUE(
      image.save(QString::fromStdString((exportDir / "demo-chart-commands.png").string())));
  win.PicManagementMenu->popup(win.mapToGlobal(QPoint(100, 100)));
  EXPECT_TRUE(win.PicManagementMenu->grab().save(
      QString::fromStdString((exportDir / "chart-menu.png").string())));
  win.PicManagementMenu->hide();

  // Erase current item: the study and its marks go.
  pane.ClearStudy();
  EXPECT_TRUE(pane.Hits.empty());
  EXPECT_TRUE(pane.StudyName.empty());
  EXPECT_EQ(pane.Study, nullptr);
}

}  // namespace

}  // namespace vx
