// The time tools on the demo S&P 500 chart made weekly, by clicks in the main window: the cycle
// accordion's lines stand on the picture at the weeks of its cycle, in the form a time count's
// lines take from the same clicks, a right click on one opens the object menu, and the
// workspace's chart element brings them back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <pugixml.hpp>

#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/ChartObjectMenu.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/chart/Charts.h"
#include "core/settings/Folders.h"
#include "core/ui/Win95ColorButton.h"
#include "objects/LineSet.h"
#include "objects/TimeLine.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"

namespace vx {

using namespace wintest;
using B = TToolButton;

namespace {

constexpr int32_t kBlue = 16711680;  // the accordion's line colour when none is set

// The demo chart daily and weekly in two tabs of one workspace, the weekly one in front.
struct WeeklyTools : DemoMainWindow {
  void SetUp() override {
    DemoMainWindow::SetUp();
    TWorkspaceDocument doc;
    doc.SelectedIndex = 1;
    for (const char* type : {"D", "W"}) {
      TWorkspaceWindow& w = doc.Windows.emplace_back();
      w.Tag = kChartElement;
      w.WindowStatus = 2;
      w.Chart.emplace();
      TWorkspaceChartBox& box = w.Chart->ChartBox.emplace();
      box.ChartNumber = Chart()->ChartNumber;
      box.ChartType = type;
    }
    const std::string file = GetGroupsFolder() + "/SP500.vxw";
    WriteFileAtomically(file, WorkspaceText(doc));
    prompt.Answers.push_back(mrNo);  // the daily chart opened at start is not kept
    ASSERT_TRUE(Sm().CloseWorkspace());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Sm().OpenWorkspace(file, false));
    ASSERT_NE(Chart(), nullptr);
    ASSERT_EQ(Bars().GetPeriodicity(), 'W');
    QApplication::processEvents();
  }
  void BeforeStart() override {
    // Long count lines, as the accordion's are unless set otherwise; a count of 5 weeks keeps
    // its line off the accordion's.
    root.root.Write("VxDesk.Ini", "[TDTimeCounts]\nR1=1,5\nUseLongLines=True\n");
  }
  TChart& Bars() { return *Pane()->GetChart(); }
  int Week(int y, int m, int d) { return Bars().IndexOfDate(EncodeDate(y, m, d)); }
  QPoint At(int bar, float price) {
    return {Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price)};
  }
  void ClickAt(QPoint p) {
    Move(Pane(), p);
    Click(Pane(), p);
    QApplication::processEvents();
  }
  // The group the button's tool commits from two clicks; nullptr when it commits none.
  const TLineSet* Draw(B button, QPoint first, QPoint second) {
    const int before = Pane()->RootSet().Count();
    main->ToolButtons().Dock()->Button(button)->click();
    ClickAt(first);
    ClickAt(second);
    if (Pane()->RootSet().Count() != before + 1) return nullptr;
    return dynamic_cast<const TLineSet*>(Pane()->RootSet().GetItem(before));
  }
  // Whether the pane's picture holds the colour within two pixels of the point.
  bool Shows(QPoint p, int32_t color) {
    Chart()->RepaintChart();
    QApplication::processEvents();
    const QImage image = Pane()->grab().toImage();
    const QRgb want = QColorOfWinColor(color).rgb() & 0xFFFFFF;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (image.rect().contains(p + QPoint(dx, dy)) &&
            (image.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == want)
          return true;
    return false;
  }
  struct TForm {
    double Date;
    uint8_t Extension;
    float Price1, Price2;
    bool operator==(const TForm&) const = default;
  };
  static std::vector<TForm> Forms(const TLineSet& group) {
    std::vector<TForm> forms;
    for (int i = 0; i < group.Count(); ++i) {
      const TLine& l = *group.GetItem(i);
      forms.push_back({l.Point1.Date, l.Extension, l.Point1.Price, l.Point2.Price});
    }
    std::sort(forms.begin(), forms.end(),
              [](const TForm& a, const TForm& b) { return a.Date < b.Date; });
    return forms;
  }
};

// With its default options, from the low of the week of 11-Jan-2019 and ten weeks on down at
// the lowest low shown (Christmas 2018): lines at 22-Mar, 31-May, 9-Aug and 18-Oct-2019 that
// run from the first click's price to the labels, below every bar of their weeks.
TEST_F(WeeklyTools, CycleAccordionLinesAreSeenHitAndKeptLikeTimeCounts) {
  const int jan11 = Week(2019, 1, 11);
  ASSERT_GT(jan11, 0);
  ASSERT_EQ(Bars().GetBar(jan11).Date, EncodeDate(2019, 1, 11));
  Pane()->View.SetRange(jan11 - 20, jan11 + 50);
  Pane()->Refresh();
  QApplication::processEvents();
  float lowest = Bars().GetBar(jan11).Low;
  for (int i = jan11 - 20; i <= jan11; ++i) lowest = std::min(lowest, Bars().GetBar(i).Low);
  const QPoint first = At(jan11, Bars().GetBar(jan11).Low), second = At(jan11 + 10, lowest);

  const TLineSet* cycle = Draw(B::CycleAccordion, first, second);
  ASSERT_NE(cycle, nullptr);
  ASSERT_EQ(cycle->Count(), 4 + 1);  // the cycle's lines, then the first line
  const struct {
    int y, m, d;
    float value;
  } expected[] = {{2019, 3, 22, 10}, {2019, 5, 31, 20}, {2019, 8, 9, 30}, {2019, 10, 18, 40}};
  for (int i = 0; i < 4; ++i) {
    const auto& line = static_cast<const TTime&>(*cycle->GetItem(i));
    EXPECT_EQ(line.Point1.Date, EncodeDate(expected[i].y, expected[i].m, expected[i].d)) << i;
    EXPECT_EQ(line.Value, expected[i].value) << i;
  }

  // The line of 22 March on the picture halfway down, and a right click there finds it.
  const TLine& march = *cycle->GetItem(0);
  const QPoint middle = At(Week(2019, 3, 22), (march.Point1.Price + march.Point2.Price) / 2);
  EXPECT_TRUE(Shows(middle, kBlue));
  Picture(*Chart(), "tools-cycle-accordion.png");
  Click(Pane(), middle, Qt::RightButton);
  EXPECT_TRUE(Chart()->LineHitPopupMenu->isVisible());
  EXPECT_EQ(Chart()->HitObject, &march);
  Chart()->LineHitPopupMenu->hide();
  Chart()->ObjectMenu().ClearHitObject();

  // The workspace's chart element read again: the same lines.
  const std::vector<TForm> drawn = Forms(*cycle);
  pugi::xml_document doc;
  pugi::xml_node parent = doc.append_child("window");
  Pane()->WriteXml(parent);
  std::string symbol;
  ASSERT_TRUE(Pane()->ReadXml(parent.first_child(), false, symbol));
  ASSERT_EQ(Pane()->RootSet().Count(), 1);
  cycle = dynamic_cast<const TLineSet*>(Pane()->RootSet().GetItem(0));
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(Forms(*cycle), drawn);

  // A time count from the same clicks: every line of both has one form.
  const TLineSet* counts = Draw(B::TimeCounts, first, second);
  ASSERT_NE(counts, nullptr);
  ASSERT_GE(counts->Count(), 2);  // the start and the count of 5
  const TLine& count = *counts->GetItem(1);
  for (const std::vector<TForm>& group : {drawn, Forms(*counts)})
    for (const TForm& f : group) {
      EXPECT_EQ(f.Extension, count.Extension);
      EXPECT_EQ(f.Price1, count.Point1.Price);
      EXPECT_EQ(f.Price2, count.Point2.Price);
    }
  EXPECT_EQ(count.Extension, 1);
}

}  // namespace
}  // namespace vx
