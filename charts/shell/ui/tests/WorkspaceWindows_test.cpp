// A workspace's windows come back as they were saved, start after start: each chart's visible
// bars, each window's state (normal, minimised, maximised) with the place it returns to, and the
// minimised ones in sight. Cascade leaves every window a usable size, each a step below and right
// of the one before.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/text/XmlUtils.h"
#include "objects/view/ChartView.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

namespace {

// What a workspace file holds of one window: its state, the place it returns to, and its chart's
// first and last visible bars.
using TSavedWindow = std::tuple<std::string, int, int, int, int, int, int>;

std::vector<TSavedWindow> SavedWindows(const std::string& file) {
  std::vector<TSavedWindow> windows;
  pugi::xml_document doc;
  EXPECT_TRUE(LoadXmlFile(doc, file));
  for (pugi::xml_node w : doc.document_element().child("Workspace").children("chart")) {
    const pugi::xml_node box = w.child("chartbox");
    windows.emplace_back(w.attribute("windowStatus").value(), w.attribute("left").as_int(),
                         w.attribute("top").as_int(), w.attribute("width").as_int(),
                         w.attribute("height").as_int(), box.attribute("firstVisibleBar").as_int(),
                         box.attribute("lastVisibleBar").as_int());
  }
  return windows;
}

using TPlace = std::array<int, 4>;  // left, top, width, height

TPlace PlaceOf(const TSavedWindow& w) {
  return {std::get<1>(w), std::get<2>(w), std::get<3>(w), std::get<4>(w)};
}
TPlace PlaceOf(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

struct WorkspaceWindows : MainWindowTest<> {
  int sp500 = 0;  // the demo's daily S&P 500

  void BeforeStart() override {
    const char* source = std::getenv("VX_SOURCE_DIR");
    sp500 =
        charttest::AddChartRow(std::string(source ? source : "../../..") + "/demo", "SP500", 'D');
  }
  QList<QMdiSubWindow*> Subs() const { return main->MdiArea->subWindowList(); }
  QRect Room() const { return main->MdiArea->viewport()->rect(); }
  // A workspace of S&P 500 charts, one for each periodicity letter of Types, with no place.
  std::string WriteCharts(const std::string& name, const std::string& types) {
    const std::string group = GetGroupsFolder() + "/Windows";
    std::filesystem::create_directories(group);
    const std::string file = group + "/" + name + ".vxw";
    std::ofstream out(file);
    out << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace>";
    for (char type : types)
      out << "<chart windowType=\"0\" windowStatus=\"0\"><chartbox live=\"0\" chartNumber=\""
          << sp500 << "\" chartType=\"" << type << "\"/></chart>";
    out << "</Workspace></VX4>\n";
    return file;
  }
  // Closes the workspace, answering No to a save question.
  void CloseAll() {
    prompt.Answers.push_back(mrNo);
    ASSERT_TRUE(Sm().CloseWorkspace());
    prompt.Answers.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The program closed and started again: the start opens the last workspace.
  void Restart() {
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    IniFile ini(GetVXIniPath());
    ini.WriteString("Open", "OpenLast", "1");
    ini.UpdateFile();
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
    QApplication::processEvents();
  }
  // No window stands over the minimised one, and it lies inside the area.
  void ExpectInSight(QMdiSubWindow* icon) {
    EXPECT_TRUE(Room().contains(icon->geometry()));
    bool above = false;
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList(QMdiArea::StackingOrder)) {
      if (above && sub->isVisible()) {
        EXPECT_FALSE(sub->geometry().intersects(icon->geometry()))
            << "a window at " << sub->x() << "," << sub->y() << " covers the icon at " << icon->x()
            << "," << icon->y();
      }
      above = above || sub == icon;
    }
  }
};

// Daily and weekly charts tiled, one minimised, another maximised (or none): saved, and three
// times started, opened and saved again, the file reads the same; each window shows in its state
// and returns to its tile.
TEST_F(WorkspaceWindows, ComeBackAsSavedStartAfterStart) {
  struct Case {
    const char* name;
    int minimised, maximised;  // -1: none
  } cases[] = {{"one minimised, one maximised", 0, 1}, {"one minimised, none maximised", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    ASSERT_TRUE(Sm().OpenWorkspace(WriteCharts(c.name, "DWDW"), true));
    ASSERT_EQ(Subs().size(), 4);
    Sm().TileGrid();
    std::vector<TPlace> tiles;
    for (QMdiSubWindow* sub : Subs()) tiles.push_back(PlaceOf(sub->geometry()));
    Subs()[c.minimised]->showMinimized();
    if (c.maximised >= 0) Subs()[c.maximised]->showMaximized();
    // The window in front is another than the minimised one, which opens first.
    main->MdiArea->setActiveSubWindow(Subs()[c.maximised >= 0 ? c.maximised : 3]);
    QApplication::processEvents();
    const std::string file = GetGroupsFolder() + "/Windows/Saved.vxw";
    Sm().SaveWorkspace(file);
    const std::vector<TSavedWindow> saved = SavedWindows(file);
    ASSERT_EQ(saved.size(), 4u);
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(PlaceOf(saved[i]), tiles[i]) << i;
    EXPECT_EQ(std::get<0>(saved[static_cast<size_t>(c.minimised)]), "1");
    if (c.maximised >= 0) {
      EXPECT_EQ(std::get<0>(saved[static_cast<size_t>(c.maximised)]), "2");
    }

    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      Restart();
      ASSERT_EQ(Subs().size(), 4);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Subs()[i]->isMinimized(), i == c.minimised) << i;
        if (i == c.maximised) {
          EXPECT_TRUE(Subs()[i]->isMaximized());
        }
      }
      if (c.maximised < 0) ExpectInSight(Subs()[c.minimised]);
      Sm().SaveWorkspace(file);
      EXPECT_EQ(SavedWindows(file), saved);
    }
    // Restored, the maximised and the minimised windows take their tiles again.
    for (int i : {c.maximised, c.minimised}) {
      if (i < 0) continue;
      Subs()[i]->showNormal();
      EXPECT_EQ(PlaceOf(Subs()[i]->geometry()), tiles[static_cast<size_t>(i)]) << i;
    }
  }
}

// One maximised chart, its file naming no bars at first as the demo's workspace does: started and
// saved, then three times started and saved again, the chart keeps the bars and the place of the
// first save. (The left dock takes its second column only after the start has opened the chart.)
TEST_F(WorkspaceWindows, OneMaximisedChartKeepsItsBarsStartAfterStart) {
  const std::string file = WriteCharts("Demo", "D");
  {
    IniFile ini(GetVXIniPath());
    ini.WriteString("Open", "DefaultWorkspace", file);
    ini.UpdateFile();
  }
  std::vector<TSavedWindow> first;
  for (int start = 1; start <= 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    Restart();
    ASSERT_EQ(Subs().size(), 1);
    if (start == 1) Subs()[0]->showMaximized();
    Sm().SaveWorkspace(file);
    if (start == 1) first = SavedWindows(file);
    EXPECT_EQ(SavedWindows(file), first);
  }
}

// The demo's daily and weekly charts maximised, each showing its last 441 bars chosen at 1600 x
// 940: the workspace opened at one main-window size and saved at another, round after round,
// saves those ranges, and each window shows them at every size in between, in front or behind.
// A file whose ranges run before bar 1 (written by a view that drifted) opens from bar 1.
TEST_F(WorkspaceWindows, ASavedRangeHoldsWhateverSizesItIsOpenedAndSavedAt) {
  auto ranges = [](const std::string& file) {
    std::vector<std::pair<int, int>> r;
    for (const TSavedWindow& w : SavedWindows(file)) r.emplace_back(std::get<5>(w), std::get<6>(w));
    return r;
  };
  // Each window in front in turn, by its tab, as a person looks at it: its range.
  auto shown = [&] {
    std::vector<std::pair<int, int>> r;
    QTabBar& tabs = *main->ChartsTabControl;
    for (int tab = 0; tab < tabs.count(); ++tab) {
      QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
      QApplication::processEvents();
      EXPECT_TRUE(main->MdiArea->currentSubWindow()->isMaximized());
      const TChartView& view = main->ActiveChartWindow()->ChartBox->View;
      r.emplace_back(view.FirstBar, view.LastBar);
    }
    return r;
  };
  CloseAll();
  main->resize(1600, 940);
  QApplication::processEvents();
  const std::string file = WriteCharts("Sizes", "DW");
  ASSERT_TRUE(Sm().OpenWorkspace(file, true));
  ASSERT_EQ(Subs().size(), 2);
  Subs()[0]->showMaximized();
  QApplication::processEvents();
  std::vector<std::pair<int, int>> chosen;
  for (QMdiSubWindow* sub : Subs()) {
    main->MdiArea->setActiveSubWindow(sub);
    QApplication::processEvents();
    TVxChartBox& box = *main->ActiveChartWindow()->ChartBox;
    const int real = box.Chart->RealBarCount();
    box.View.SetRange(real - 440, real);
    chosen.emplace_back(real - 440, real);
  }
  ASSERT_EQ(chosen[0], std::make_pair(4665, 5105));  // the demo's 5105 days
  Sm().SaveWorkspace(file);
  ASSERT_EQ(ranges(file), chosen);

  const QSize sizes[][2] = {{{1029, 753}, {1600, 940}},  {{1029, 753}, {1600, 940}},
                            {{1600, 940}, {1029, 753}},  {{2600, 1100}, {1029, 753}},
                            {{1029, 753}, {2600, 1100}}, {{1029, 753}, {1029, 753}}};
  int round = 0;
  for (const auto& [opened, saved] : sizes) {
    SCOPED_TRACE(::testing::Message()
                 << "round " << ++round << ": opened at " << opened.width() << "x"
                 << opened.height() << ", saved at " << saved.width() << "x" << saved.height());
    CloseAll();
    main->resize(opened);
    QApplication::processEvents();
    ASSERT_TRUE(Sm().OpenWorkspace(file, true));
    QApplication::processEvents();
    EXPECT_EQ(shown(), chosen);
    main->resize(saved);
    QApplication::processEvents();
    EXPECT_EQ(shown(), chosen);
    Sm().SaveWorkspace(file);
    EXPECT_EQ(ranges(file), chosen);
  }

  {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [first, last] : chosen) {
      const std::string from = "firstVisibleBar=\"" + std::to_string(first) + "\"";
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), "firstVisibleBar=\"-40387\"");
    }
    std::ofstream(file) << text;
  }
  CloseAll();
  main->resize(1029, 753);
  QApplication::processEvents();
  ASSERT_TRUE(Sm().OpenWorkspace(file, true));
  QApplication::processEvents();
  main->resize(1600, 940);
  QApplication::processEvents();
  const std::vector<std::pair<int, int>> fromBarOne = {{1, chosen[0].second},
                                                       {1, chosen[1].second}};
  EXPECT_EQ(shown(), fromBarOne);
  Sm().SaveWorkspace(file);
  EXPECT_EQ(ranges(file), fromBarOne);
}

// Four charts tiled, one minimised and one maximised: the minimised one stays in sight, in front
// of the windows standing normal, once the maximised one is restored, as each window is brought
// to the front, and after Cascade and Tile Horizontal.
TEST_F(WorkspaceWindows, MinimisedWindowStaysInFrontOfNormalOnes) {
  CloseAll();
  ASSERT_TRUE(Sm().OpenWorkspace(WriteCharts("Icons", "DWDW"), true));
  ASSERT_EQ(Subs().size(), 4);
  Sm().TileGrid();
  QMdiSubWindow* icon = Subs()[0];
  icon->showMinimized();
  Subs()[1]->showMaximized();
  main->MdiArea->setActiveSubWindow(Subs()[1]);
  QApplication::processEvents();
  {
    SCOPED_TRACE("restored");
    Subs()[1]->showNormal();
    QApplication::processEvents();
    ExpectInSight(icon);
  }
  for (int i : {2, 3, 1}) {
    SCOPED_TRACE("window " + std::to_string(i) + " brought to the front");
    main->MdiArea->setActiveSubWindow(Subs()[i]);
    QApplication::processEvents();
    ExpectInSight(icon);
  }
  for (QAction* arrange : {main->CascadeAction, main->TileHorizontalAction}) {
    SCOPED_TRACE(arrange->text().toStdString());
    arrange->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(icon->isMinimized());
    ExpectInSight(icon);
  }
}

// Two charts tiled or maximised, then Workspaces > Cascade: each window normal, inside the area
// and at least half its width and height, each a step below and right of the one beneath it (the
// pictures "cascade-from-*.png" show them).
TEST_F(WorkspaceWindows, CascadeLeavesEveryWindowUsable) {
  for (const char* before : {"tiled", "maximised"}) {
    SCOPED_TRACE(before);
    CloseAll();
    ASSERT_TRUE(Sm().OpenChartNumber(sp500, 0));
    ASSERT_TRUE(Sm().OpenChartNumber(sp500, 0));
    if (before[0] == 't')
      Sm().TileGrid();
    else
      Subs()[1]->showMaximized();
    QApplication::processEvents();
    main->CascadeAction->trigger();
    QApplication::processEvents();
    const QRect room = Room();
    const QList<QMdiSubWindow*> stack = main->MdiArea->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 2);
    for (QMdiSubWindow* sub : stack) {
      const QRect g = sub->geometry();
      EXPECT_FALSE(sub->isMaximized());
      EXPECT_TRUE(room.contains(g))
          << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
      EXPECT_GE(2 * g.width(), room.width());
      EXPECT_GE(2 * g.height(), room.height());
    }
    EXPECT_GT(stack[1]->x(), stack[0]->x());
    EXPECT_GT(stack[1]->y(), stack[0]->y());
    // The active window is the one in front.
    EXPECT_EQ(main->MdiArea->activeSubWindow(), stack[1]);
    EXPECT_TRUE(main->grab().save(
        QString::fromStdString(PicturePath(std::string("cascade-from-") + before + ".png"))));
  }
}

}  // namespace

}  // namespace vx
