// The main window with its workspace manager over a test root: workspace files written in their
// fixed form and read back in tab order, the reader's cases, captions, flipping, tiling, the
// save question on close, tabs, the idle refresh, the status panels and the window's placement.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "charts/live/LiveDataPanel.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/AlertGridForm.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "core/chart/Bars.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ManualSwings.h"
#include "core/text/XmlUtils.h"
#include "core/ui/ScriptedModal.h"
#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/KeptCopies.h"
#include "platform/testsupport/Restore.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

std::vector<std::string> Names(const pugi::xml_node& e, bool attributes) {
  std::vector<std::string> names;
  if (attributes)
    for (pugi::xml_attribute a : e.attributes()) names.emplace_back(a.name());
  else
    for (pugi::xml_node c : e.children()) names.emplace_back(c.name());
  return names;
}

// Whether Names is Order with some entries left out (the order kept).
bool InOrder(const std::vector<std::string>& names, const std::vector<std::string>& order) {
  size_t at = 0;
  for (const std::string& n : names) {
    while (at < order.size() && order[at] != n) ++at;
    if (at == order.size()) return false;
    ++at;
  }
  return true;
}

// The workspace file's form: root, "Workspace" attributes, window elements and their
// attributes and children, each in its order.
void CheckWorkspaceFile(const std::string& file) {
  std::ifstream in(file);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "<?xml version=\"1.0\"?>");
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXmlFile(doc, file));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "VX4");
  EXPECT_EQ(Names(root, true), std::vector<std::string>{"version"});
  EXPECT_STREQ(root.attribute("version").value(), "4.01");
  EXPECT_EQ(Names(root, false), std::vector<std::string>{"Workspace"});
  const pugi::xml_node ws = root.child("Workspace");
  EXPECT_EQ(Names(ws, true),
            (std::vector<std::string>{"lastBars", "pdl", "dpl", "selectedIndex"}));
  const std::vector<std::string> common = {"windowType", "windowStatus", "left", "top",
                                           "width",      "height",       "userTitle"};
  for (pugi::xml_node w : ws.children()) {
    const std::string name = w.name();
    SCOPED_TRACE(name);
    if (name == "chart") {
      std::vector<std::string> attrs = common;
      attrs.insert(attrs.end(), {"notes", "id"});
      EXPECT_EQ(Names(w, true), attrs);
      EXPECT_STREQ(w.attribute("windowType").value(), "0");
      EXPECT_TRUE(InOrder(Names(w, false), {"chartbox", "timeStudies", "indicators", "cpp",
                                            "update", "state"}));
      for (const char* child : {"chartbox", "timeStudies", "indicators", "update", "state"})
        EXPECT_TRUE(w.child(child)) << child;
      const pugi::xml_node box = w.child("chartbox");
      EXPECT_TRUE(InOrder(Names(box, true),
                          {"firstVisibleBar", "lastVisibleBar", "topMargin", "bottomMargin", "grid",
                           "freezeScale", "freezeScaleMin", "freezeScaleMax", "live",
                           "chartNumber", "chartType", "symbol", "interval", "allSessions",
                           "firstBar", "barCount", "isTraining", "trainingLastBar", "isSpread",
                           "spreadDir", "spreadFile", "spreadChartName", "spreadVendor",
                           "spreadOperation", "spreadFactor1", "spreadFactor2", "spreadFactor3",
                           "swings", "logScale"}));
      EXPECT_EQ(Names(box, true).size(), 26u);
      EXPECT_TRUE(InOrder(Names(box, false), {"gentick", "waveBands", "swings", "lineSet"}));
    } else if (name == "quoteList" || name == "alertGrid") {
      EXPECT_EQ(Names(w, true), common);
      EXPECT_STREQ(w.attribute("windowType").value(), name == "quoteList" ? "1" : "3");
    } else {
      ADD_FAILURE() << "unknown window element";
    }
  }
}

// The message of a chart window that cannot open, kept for the next save (these main windows
// have no quote service).
std::string KeptChart(const std::string& why) {
  return "Unable to open chart: " + why +
         "\r\nThe window is kept in the workspace as it stands and written back when the "
         "workspace is saved.";
}

struct WorkspaceTest : MainWindowTest<> {
  // A change of what Save writes: a price level on the active chart.
  void ChangeTheChart() {
    TChartChildWindow* w = Sm().ActiveChart();
    w->ChartBox->RootSet().Add(
        TPrice::CreateAt(&w->ChartBox->Objects, TChartPoint{45293.375, 150, 0, 0}));
  }
  std::string Group(const std::string& name) {
    const std::string g = GetGroupsFolder() + "/" + name;
    std::filesystem::create_directories(g);
    return g;
  }
  std::vector<std::string> TabTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < main->ChartsTabControl->count(); ++i)
      texts.push_back(main->ChartsTabControl->tabText(i).toStdString());
    return texts;
  }
  int Windows() const { return static_cast<int>(main->MdiArea->subWindowList().size()); }
  std::string Ini(const char* section, const char* key) const {
    return IniFile(GetVXIniPath()).ReadString(section, key, "");
  }
  void SetIni(const char* section, const char* key, const std::string& value) {
    IniFile ini(GetVXIniPath());
    ini.WriteString(section, key, value);
    ini.UpdateFile();
  }
  // Closes the workspace, answering No to a save question.
  void CloseAll() {
    prompt.Answers.push_back(mrNo);
    ASSERT_TRUE(Sm().CloseWorkspace());
    prompt.Answers.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::string Caption() const { return main->windowTitle().toStdString(); }
};

TEST_F(WorkspaceTest, SavedFileHasItsFormAndReopensInTabOrder) {
  const int a = root.AddDaily("A", 120), b = root.AddDaily("B", 150), c = root.AddDaily("C", 90);
  for (int no : {a, b, c}) ASSERT_TRUE(Sm().OpenChartNumber(no, 0));
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"A-D", "B-D", "C-D"}));
  EXPECT_TRUE(main->ChartsTabControl->isVisible());
  main->ChartsTabControl->setCurrentIndex(1);
  EXPECT_EQ(Sm().ActiveChart()->ChartDisplayName(), "B");
  Sm().ToggleQuoteListWindow();
  EXPECT_EQ(Caption(), "Vexor v.4 - Untitled");
  main->ChartsTabControl->setCurrentIndex(1);
  QCoreApplication::processEvents();
  // After the chart's activation, which puts the button as the chart shows its levels.
  Sm().SetPdlDown(true);

  const std::string file = Group("Weekly") + "/Three.vxw";
  Sm().SaveWorkspace(file);
  CheckWorkspaceFile(file);
  EXPECT_EQ(Caption(), "Vexor v.4 - (Weekly) - Three");
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), "Groups/Weekly/Three.vxw");
  EXPECT_FALSE(Sm().IsWorkspaceModified());
  ASSERT_TRUE(Sm().CloseWorkspace());  // saved: nothing to ask
  EXPECT_TRUE(prompt.Messages.empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Windows(), 0);
  EXPECT_EQ(Caption(), "Vexor v.4 - Untitled");
  EXPECT_FALSE(main->ChartsTabControl->isVisible());

  Sm().OpenWorkspace(file, true);
  QCoreApplication::processEvents();
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"A-D", "B-D", "C-D", "Quote List"}));
  EXPECT_EQ(main->ChartsTabControl->currentIndex(), 1);
  ASSERT_NE(Sm().ActiveChart(), nullptr);
  EXPECT_EQ(Sm().ActiveChart()->ChartDisplayName(), "B");
  EXPECT_TRUE(Sm().IsPdlDown());
  EXPECT_FALSE(Sm().IsDplDown());
  EXPECT_FALSE(Sm().IsWorkspaceModified());
  EXPECT_EQ(Caption(), "Vexor v.4 - (Weekly) - Three");
  EXPECT_TRUE(prompt.Messages.empty());
}

// The copy kept beside File that holds its bytes; empty when there is none.
std::string KeptCopyOf(const std::string& File) {
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const std::string& copy : KeptCopies(File))
    if (bytes(copy) == bytes(File)) return copy;
  return {};
}

// The reader over hand-written files: which windows open, what it says, its progress form.
TEST_F(WorkspaceTest, ReaderCases) {
  const int a = root.AddDaily("A", 60), b = root.AddDaily("B", 60), c = root.AddDaily("C", 60);
  std::filesystem::remove(root.data + "/F3.txt");
  // A file of highs and lows: its descriptor names no close column.
  const int d = root.AddDaily("D", 60);
  std::ofstream(root.data + "/F4.inf") << "delimit = ,\r\ndt = 1\r\nhi = 3\r\nlo = 4\r\n"
                                          "dtformat = CCYYMMDD\r\next = txt\r\n";
  auto chart = [](int no, const std::string& extra = "") {
    return "<chart windowType='0'" + extra + "><chartbox chartNumber='" + std::to_string(no) +
           "' chartType='D'/></chart>";
  };
  const std::string live =
      "<chart><chartbox live='1' symbol='ES' interval='5' chartType='I'/></chart>";
  struct Case {
    const char* name;
    std::string body;
    std::string workspaceAttributes;
    bool liveAllowed;
    int windows;
    int progressMax;  // -1: no progress form
    std::vector<std::string> messages;
    bool alertWindow;
    int selected;
  };
  const Case cases[] = {
      {"three children", chart(a) + chart(b) + chart(a), "", true, 3, -1, {}, false, 2},
      {"four children, a step each",
       chart(a) + chart(b) + chart(a) + "<quoteList/>",
       "",
       true,
       4,
       4,
       {},
       false,
       3},
      {"a comment between charts",
       chart(a) + "<!-- the second -->" + chart(b),
       "",
       true,
       2,
       -1,
       {"\"{file}\" was read in part; this was left out:\r\nline 2: the comment \"the second\" in "
        "<Workspace> is not read\r\nThe file as it was is kept as \"{kept}\"."},
       false,
       1},
      {"unknown element",
       chart(a) + "<Chart/><notes>text</notes>" + chart(b),
       "",
       true,
       2,
       4,
       {"\"{file}\" holds what this program does not read; it is kept as it stands and written "
        "back when the workspace is saved:\r\nline 2: the element <Chart> is no window of a "
        "workspace\r\nline 2: the element <notes> is no window of a workspace"},
       false,
       1},
      {"one alert window",
       "<alertGrid windowType='3' userTitle='Mine'/>",
       "",
       true,
       1,
       -1,
       {},
       true,
       0},
      {"a second alertGrid is carried, not opened over the first",
       "<alertGrid userTitle='Mine'/>" + chart(a) + "<alertGrid/>",
       "",
       true,
       2,
       -1,
       {"\"{file}\" holds what this program does not read; it is kept as it stands and written "
        "back when the workspace is saved:\r\nline 2: a second <alertGrid> window is not opened"},
       true,
       1},
      {"live not allowed",
       chart(a) + live + chart(b),
       "",
       false,
       2,
       -1,
       {KeptChart("ES-5 min: the quote service is not started")},
       false,
       1},
      {"a chart that is not in the chart list",
       chart(9999) + chart(b),
       "",
       true,
       1,
       -1,
       {KeptChart("number 9999, which is not in the chart list")},
       false,
       0},
      {"a chart whose data file is gone",
       chart(c) + chart(b),
       "",
       true,
       1,
       -1,
       {KeptChart("C (" + root.data + "/F3)")},
       false,
       0},
      {"a chart whose data file gives no closes",
       chart(d) + chart(b),
       "",
       true,
       1,
       -1,
       {KeptChart("The data file \"" + root.data +
                  "/F4\" gives no closes (its fields are the date, high and low): a chart stands "
                  "on its closes, so its bars are not read.")},
       false,
       0},
      {"selected index", chart(a) + chart(b), " selectedIndex='0'", true, 2, -1, {}, false, 0},
      {"invalid selected index",
       chart(a) + chart(b),
       " selectedIndex='7'",
       true,
       2,
       -1,
       {},
       false,
       1},
  };
  const std::string g = Group("Cases");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    Sm().SetPdlDown(true);
    Sm().SetDplDown(true);
    prompt.Messages.clear();
    const std::string file = g + "/case.vxw";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace lastBars='1'"
                        << c.workspaceAttributes << ">" << c.body << "</Workspace></VX4>\n";
    Sm().OpenWorkspace(file, c.liveAllowed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows(), c.windows);
    EXPECT_EQ(main->ChartsTabControl->count(), c.windows);
    EXPECT_EQ(Sm().Workspace().LastProgressMax, c.progressMax);
    EXPECT_EQ(Sm().Workspace().LastProgressSteps, c.progressMax == -1 ? -1 : c.progressMax);
    std::vector<std::string> messages, expected;
    for (const auto& m : prompt.Messages) messages.push_back(m.Text);
    for (std::string m : c.messages) {
      if (const size_t at = m.find("{file}"); at != std::string::npos) m.replace(at, 6, file);
      if (const size_t at = m.find("{kept}"); at != std::string::npos)
        m.replace(at, 6, KeptCopyOf(file));
      expected.push_back(m);
    }
    EXPECT_EQ(messages, expected);
    bool alerts = false;
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
      if (auto* w = qobject_cast<TAlertGridForm*>(sub->widget())) {
        alerts = true;
        EXPECT_EQ(w->windowTitle().toStdString(), "Mine");
        EXPECT_EQ(TabTexts()[0], "Mine");
      }
    EXPECT_EQ(alerts, c.alertWindow);
    EXPECT_EQ(main->ChartsTabControl->currentIndex(), c.selected);
    // pdl and dpl missing: both buttons up.
    EXPECT_FALSE(Sm().IsPdlDown());
    EXPECT_FALSE(Sm().IsDplDown());
    EXPECT_EQ(Caption(), "Vexor v.4 - (Cases) - case");
  }
}

// What a workspace file holds that the program does not read (a window element spelt
// otherwise, with its drawings, and a child of a chart that nothing reads) is named once as it
// opens, and Save Workspace writes it back as it stands.
TEST_F(WorkspaceTest, WhatTheProgramDoesNotReadIsSavedBackAsItStands) {
  const int a = root.AddDaily("A", 60);
  const std::string file = Group("Demo") + "/Two.vxw";
  std::string drawings;
  for (int i = 0; i < 2500; ++i)
    drawings += "<priceLevel price=\"" + std::to_string(1000 + i) + "\"/>";
  const std::string other =
      "<Chart windowType=\"0\" userTitle=\"Second\"><chartbox chartNumber=\"" + std::to_string(a) +
      "\"><lineSet>" + drawings + "</lineSet></chartbox></Chart>";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n<Workspace>\n"
                         "<chart><chartbox chartNumber=\""
                      << a << "\"/>\n"
                      << "<Update autoUpdate=\"1\"/></chart>\n"
                      << other << "\n</Workspace>\n</VX4>\n";
  Sm().OpenWorkspace(file, true);
  ASSERT_EQ(Windows(), 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "\"" + file +
                "\" holds what this program does not read; it is kept as it stands and "
                "written back when the workspace is saved:\r\n"
                "line 5: the element <Update> is nothing a chart window reads\r\n"
                "line 6: the element <Chart> is no window of a workspace");

  Sm().ActiveChart()->Modified = true;
  Sm().SaveWorkspaceCommand();
  EXPECT_FALSE(Sm().IsWorkspaceModified());
  auto raw = [](const pugi::xml_node& n) {
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
  };
  pugi::xml_document saved;
  ASSERT_TRUE(LoadXmlFile(saved, file));
  const pugi::xml_node ws = saved.document_element().child("Workspace");
  EXPECT_EQ(Names(ws, false), (std::vector<std::string>{"chart", "Chart"}));
  EXPECT_EQ(raw(ws.child("Chart")), other);
  EXPECT_EQ(raw(ws.child("chart").child("Update")), "<Update autoUpdate=\"1\"/>");
  EXPECT_EQ(Names(ws.child("chart"), false).back(), "Update");

  // Named again when it opens again; closing the workspace lets it go with its windows.
  CloseAll();
  prompt.Messages.clear();
  Sm().OpenWorkspace(file, true);
  EXPECT_EQ(prompt.Messages.size(), 1u);
  CloseAll();
  Sm().SaveWorkspace(Group("Demo") + "/Empty.vxw");
  ASSERT_TRUE(LoadXmlFile(saved, Group("Demo") + "/Empty.vxw"));
  EXPECT_FALSE(saved.document_element().child("Workspace").first_child());
}

// Swings that cannot be loaded (automatic swings under "ATR", which makes manual swings that
// find no swing file -1) are said once at every open and written back as read: nothing of their
// element is named as not read, and no copy of the file is kept for them.
TEST_F(WorkspaceTest, KeptSwingsAreNoPartialRead) {
  const int a = root.AddDaily("A", 60);
  const std::string file = Group("Demo") + "/Auto.vxw";
  const std::string swings =
      "<swings degreeCount=\"2\" length=\"10\" visible1=\"1\" minBars1=\"5\" factor1=\"2\" "
      "visible2=\"1\" minBars2=\"5\" factor2=\"4\" hasPrimary=\"1\" primaryId=\"-1\" "
      "hasReference=\"0\" referenceId=\"0\" primaryDegree=\"1\" referenceDegree=\"-1\"/>";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n<Workspace>\n"
                         "<chart><chartbox chartNumber=\""
                      << a << "\" chartType=\"D\" swings=\"ATR\">\n"
                      << swings << "\n</chartbox></chart>\n</Workspace>\n</VX4>\n";
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "as written by hand" : "as saved");
    prompt.Messages.clear();
    Sm().OpenWorkspace(file, true);
    ASSERT_EQ(Windows(), 1);
    std::vector<std::string> said;
    for (const auto& m : prompt.Messages) said.push_back(m.Text);
    EXPECT_EQ(said, std::vector<std::string>{
                        "The swings of A could not be loaded:\r\nprimary swings -1: there is no "
                        "swing file -1\r\nThe workspace keeps them as it holds them: they are "
                        "written back when it is saved, as long as the chart's swings are not "
                        "changed."});
    EXPECT_EQ(KeptCopies(file), std::vector<std::string>{});

    Sm().ActiveChart()->Modified = true;
    Sm().SaveWorkspaceCommand();
    pugi::xml_document saved;
    ASSERT_TRUE(LoadXmlFile(saved, file));
    const pugi::xml_node box =
        saved.document_element().child("Workspace").child("chart").child("chartbox");
    EXPECT_STREQ(box.attribute("swings").value(), "ATR");
    std::ostringstream kept;
    box.child("swings").print(kept, "", pugi::format_raw);
    EXPECT_EQ(kept.str(), swings);
    CloseAll();
  }
}

TEST_F(WorkspaceTest, BatchWorkspacesOpenMaximisedAndNewWindowsFollow) {
  const int a = root.AddDaily("A", 60), b = root.AddDaily("B", 60);
  const std::string file = Group("Batch") + "/A.vxw";
  std::ofstream(file) << "<?xml version=\"1.0\"?> \r\n<VX4 version=\"4.01\"> \r\n"
                         "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\"> \r\n"
                         "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
                         "      <chartbox live=\"0\" chartNumber=\""
                      << a << "\">\r\n      </chartbox>\r\n      \r\n    </chart>\r\n"
                              "  </Workspace> \r\n</VX4>\r\n";
  Sm().OpenWorkspace(file, true);
  ASSERT_EQ(Windows(), 1);
  EXPECT_TRUE(main->MdiArea->subWindowList()[0]->isMaximized());
  // A window opened while the active one is maximised opens maximised.
  ASSERT_TRUE(Sm().OpenChartNumber(b, 0));
  EXPECT_TRUE(main->MdiArea->subWindowList()[1]->isMaximized());
  // A chart's name with "&" shows it in its tab.
  const int sp = root.AddDaily("S&P 500", 60);
  ASSERT_TRUE(Sm().OpenChartNumber(sp, 0));
  EXPECT_EQ(main->ChartsTabControl->tabText(2), "S&&P 500-D");
}

// A workspace of two maximised chart windows: the one behind (which the area shows restored while
// it is behind) is saved as it shows when brought to front, maximised with the bars a maximised
// window shows, and comes back so.
TEST_F(WorkspaceTest, AWindowBehindAMaximisedOneIsSavedAsItShowsInFront) {
  main->resize(1200, 820);
  const int a = root.AddDaily("A", 300), b = root.AddDaily("B", 300);
  const std::string file = Group("Max") + "/Two.vxw";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n"
                      << "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\" selectedIndex=\"1\">\n"
                      << "    <chart windowType=\"0\" windowStatus=\"2\">\n"
                      << "      <chartbox live=\"0\" chartNumber=\"" << a << "\"/>\n    </chart>\n"
                      << "    <chart windowType=\"0\" windowStatus=\"2\">\n"
                      << "      <chartbox live=\"0\" chartNumber=\"" << b << "\"/>\n    </chart>\n"
                      << "  </Workspace>\n</VX4>\n";
  auto shown = [&](int tab) {
    // The tab clicked, as a person brings a window to front.
    QTest::mouseClick(main->ChartsTabControl, Qt::LeftButton, {},
                      main->ChartsTabControl->tabRect(tab).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->MdiArea->currentSubWindow()->isMaximized());
    const TVxChartBox& box = *Sm().ActiveChart()->ChartBox;
    return std::make_pair(box.View.FirstBar, box.View.LastBar);
  };
  auto saved = [&](int window) {
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXmlFile(doc, file));
    pugi::xml_node chart = doc.document_element().child("Workspace").first_child();
    for (int i = 0; i < window; ++i) chart = chart.next_sibling();
    const pugi::xml_node box = chart.child("chartbox");
    return std::make_tuple(std::string(chart.attribute("windowStatus").value()),
                           box.attribute("firstVisibleBar").as_int(),
                           box.attribute("lastVisibleBar").as_int());
  };
  // The last bars as the program shows them, 264 in each window.
  const std::pair<int, int> last264(37, 300);
  const auto maximised = std::make_tuple(std::string("2"), 37, 300);
  Sm().OpenWorkspace(file, true);
  QCoreApplication::processEvents();
  ASSERT_EQ(Windows(), 2);
  EXPECT_EQ(shown(0), last264);
  EXPECT_EQ(shown(1), last264);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Sm().SaveWorkspace(file);  // B in front, A behind it
    EXPECT_EQ(saved(0), maximised);
    EXPECT_EQ(saved(1), maximised);
    CloseAll();
    Sm().OpenWorkspace(file, true);
    QCoreApplication::processEvents();
    ASSERT_EQ(Windows(), 2);
    EXPECT_EQ(shown(0), last264);
    EXPECT_EQ(shown(1), last264);
  }
}

// A title past the limit reaches no window whole: the reading cuts it and says so over the
// windows it opened, naming where the file as it was is kept (a save writes the title cut), and
// a title typed for a tab is cut as well.
TEST_F(WorkspaceTest, LongTitlesAreCutBeforeAnyWindowShowsThem) {
  const int a = root.AddDaily("A", 60), b = root.AddDaily("B", 60);
  const std::string file = Group("Long") + "/A.vxw";
  const std::string title(200000, 'T');
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n<Workspace>\n"
                         "<chart userTitle=\"" << title << "\"><chartbox chartNumber=\"" << a
                      << "\"/></chart>\n<chart><chartbox chartNumber=\"" << b
                      << "\"/></chart>\n</Workspace></VX4>\n";
  const std::string written = ReadWholeFile(file);
  Sm().OpenWorkspace(file, true);
  ASSERT_EQ(Windows(), 2);
  const std::string kept = KeptCopyOf(file);
  ASSERT_FALSE(kept.empty());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "\"" + file +
                "\" was read in part; this was left out:\r\nline 4: the title of the "
                "chart window is longer than 1024 characters; it was cut.\r\nThe file as it was is "
                "kept as \"" +
                kept + "\".");
  EXPECT_EQ(Sm().ChartWindows()[0]->windowTitle().toStdString(), title.substr(0, kMaxTitleLength));
  EXPECT_EQ(TabTexts()[0], title.substr(0, kMaxTitleLength));
  EXPECT_EQ(Sm().ChartWindows()[1]->windowTitle(), "B-D");
  Sm().SaveWorkspace(file);
  EXPECT_EQ(ReadWholeFile(kept), written);

  main->ChartsTabControl->setCurrentIndex(1);
  prompt.Typed.push_back(title);
  QTest::mouseClick(main->ChartsTabControl, Qt::RightButton, {},
                    main->ChartsTabControl->tabRect(1).center());
  EXPECT_EQ(Sm().ChartWindows()[1]->UserTitle, title.substr(0, kMaxTitleLength));
  EXPECT_EQ(TabTexts()[1], title.substr(0, kMaxTitleLength));
}

// A file cut short, and files that are well-formed but hold no workspace (its element renamed, or
// elements nested far too deep in its place), are refused alike: named, and left as they are.
TEST_F(WorkspaceTest, UnreadableFilesSayWhichAndChangeNothing) {
  const std::string g = Group("Bad");
  const std::string bad = g + "/Broken.vxw";
  std::string nested = "<VX4 version=\"4.01\">";
  for (int i = 0; i < 100000; ++i) nested += "<chart>";
  for (int i = 0; i < 100000; ++i) nested += "</chart>";
  nested += "</VX4>";
  const std::pair<std::string, std::string> files[] = {
      {"<VX4><Workspace><chart>", "line 1: Start-end tags mismatch"},
      {"<VX4 version=\"4.01\">\n<Workspaces><chart/></Workspaces></VX4>",
       "it holds no \"Workspace\" element"},
      {nested, "it holds no \"Workspace\" element"}};
  for (const auto& [text, why] : files) {
    SCOPED_TRACE(text.substr(0, 60));
    std::ofstream(bad) << text;
    prompt.Messages.clear();
    Sm().OpenWorkspace(bad, true);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Unable to open \"" + bad + "\": " + why);
    EXPECT_EQ(Caption(), "Vexor v.4 - Untitled");
    EXPECT_FALSE(Sm().HasWorkspaceFile());  // no save goes to it
    std::ifstream in(bad);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  std::ofstream(bad) << "<VX4><Workspace><chart>";
  prompt.Messages.clear();
  Sm().OpenWorkspace(bad, true);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  Sm().OpenWorkspace(g + "/Missing.vxw", true);  // nothing at all
  EXPECT_EQ(prompt.Messages.size(), 1u);

  // Through the workspace dialog: DefaultWorkspace becomes empty.
  SetIni("Open", "DefaultWorkspace", bad);
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TManageWorkspacesForm&>(d);
    // The list is filled as the folder is read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          f.SelectWorkspace("Broken");
          return !f.GetChosenWorkspace().empty();
        },
        kEventCeilingMs));
    ASSERT_EQ(f.GetChosenWorkspace(), bad);
    f.SaveOrOpenButton->click();
  });
  Sm().OpenWorkspaceDialog();
  EXPECT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), "");
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TManageWorkspacesForm"});
}

// A file that is no workspace is found so before the open workspace closes: it stays open.
TEST_F(WorkspaceTest, AFileThatIsNoWorkspaceLeavesTheOpenOneOpen) {
  const std::string g = Group("Read");
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 60), 0));
  Sm().SaveWorkspace(g + "/One.vxw");
  ChangeTheChart();  // a change the user has not saved
  const std::string notes = g + "/Notes.vxw";
  std::ofstream(notes) << "Monday: buy the dip\n";
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TManageWorkspacesForm&>(d);
    f.SetFolder(g);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          f.SelectWorkspace("Notes");
          return f.GetChosenWorkspace() == notes;
        },
        kEventCeilingMs));
    ASSERT_EQ(f.GetChosenWorkspace(), notes);
    f.SaveOrOpenButton->click();
  });
  Sm().OpenWorkspaceDialog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(prompt.Messages.size(), 1u);  // no question to save first: nothing closes
  EXPECT_EQ(prompt.Messages[0].Text,
            "Unable to open \"" + notes + "\": line 2: No document element found");
  EXPECT_EQ(Windows(), 1);
  EXPECT_TRUE(Sm().IsWorkspaceModified());
  EXPECT_EQ(Sm().WorkspaceFile(), g + "/One.vxw");
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), "Groups/Read/One.vxw");
}

// Every window of a workspace opens with its frame inside the window area, wherever its saved
// place was and whatever failed to open before it.
TEST_F(WorkspaceTest, WindowFramesOpenInsideTheArea) {
  main->resize(900, 700);
  QApplication::processEvents();
  const int a = root.AddDaily("A", 60);
  const std::string file = Group("Far") + "/Far.vxw";
  auto chart = [](int no, const char* place) {
    return "<chart windowType='0' windowStatus='0' " + std::string(place) +
           "><chartbox chartNumber='" + std::to_string(no) + "' chartType='D'/></chart>";
  };
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace>"
                      << chart(9999, "left='10' top='10' width='400' height='300'")
                      << chart(a, "left='2500' top='1900' width='500' height='400'")
                      << chart(a, "left='-800' top='-600' width='3000' height='2000'")
                      << "<quoteList windowType='1' windowStatus='0' left='4000' top='3000' "
                         "width='300' height='200'/>"
                      << "</Workspace></VX4>\n";
  Sm().OpenWorkspace(file, true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Windows(), 3);
  const QRect room = main->MdiArea->viewport()->rect();
  for (QMdiSubWindow* sub : main->MdiArea->subWindowList()) {
    const QRect frame = sub->geometry();
    EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                      << "x" << frame.height() << " in " << room.width() << "x"
                                      << room.height();
  }
}

// The open dialog comes before the open workspace closes: cancelling it, or the save question
// after a file was chosen, keeps the workspace; only a chosen file and a closed workspace open it.
TEST_F(WorkspaceTest, OpenWorkspaceClosesOnlyForAChosenFile) {
  const std::string g = Group("Open");
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("B", 60), 0));
  Sm().SaveWorkspace(g + "/Two.vxw");
  CloseAll();
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 60), 0));
  Sm().SaveWorkspace(g + "/One.vxw");
  auto choose = [&](const std::string& name) {
    return [&, name](QDialog& d) {
      auto& f = static_cast<TManageWorkspacesForm&>(d);
      f.SetFolder(g);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            f.SelectWorkspace(name);
            return f.GetChosenWorkspace() == g + "/" + name + ".vxw";
          },
          kEventCeilingMs));
      ASSERT_EQ(f.GetChosenWorkspace(), g + "/" + name + ".vxw");
      f.SaveOrOpenButton->click();
    };
  };
  TScriptedModal modal;  // no steps: cancelled
  Sm().OpenWorkspaceDialog();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TManageWorkspacesForm"});
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(Sm().WorkspaceFile(), g + "/One.vxw");
  EXPECT_TRUE(prompt.Messages.empty());

  // A changed workspace: Cancel on the save question keeps it.
  ChangeTheChart();
  modal.Steps.push_back(choose("Two"));
  prompt.Answers.push_back(mrCancel);
  Sm().OpenWorkspaceDialog();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Do you want to save your current workspace first?");
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(Sm().WorkspaceFile(), g + "/One.vxw");

  // No: the chosen workspace replaces it.
  modal.Steps.push_back(choose("Two"));
  prompt.Answers.push_back(mrNo);
  Sm().OpenWorkspaceDialog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(Sm().WorkspaceFile(), g + "/Two.vxw");
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), "Groups/Open/Two.vxw");  // under the root: relative
}

TEST_F(WorkspaceTest, AFailedSaveKeepsTheWorkspaceAndSays) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 60), 0));
  const std::string good = Group("Good") + "/Kept.vxw";
  Sm().SaveWorkspace(good);
  const std::string before = Ini("Open", "DefaultWorkspace");
  EXPECT_THROW(Sm().SaveWorkspace(GetGroupsFolder() + "/missing/folder/X.vxw"), std::exception);
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), before);
  EXPECT_EQ(Sm().WorkspaceFile(), good);
  EXPECT_EQ(Caption(), "Vexor v.4 - (Good) - Kept");
  // The command reports it.
  std::filesystem::remove(good);
  std::filesystem::create_directory(good);  // a folder where the file was: the rename fails
  ChangeTheChart();
  Sm().SaveWorkspaceCommand();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find("Kept.vxw"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(good));
  EXPECT_TRUE(Sm().IsWorkspaceModified());
}

TEST_F(WorkspaceTest, SaveAsThroughTheWorkspaceDialog) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 60), 0));
  const std::string g = Group("Dialog");
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TManageWorkspacesForm&>(d);
    EXPECT_EQ(f.windowTitle(), "Save Workspace");
    f.SetFolder(g);
    f.WorkspaceNameEdit->setText("Daily.old");
    f.SaveOrOpenButton->click();
  });
  Sm().SaveWorkspaceCommand();  // untitled: save as
  EXPECT_EQ(Sm().WorkspaceFile(), g + "/Daily.vxw");
  EXPECT_TRUE(std::filesystem::exists(g + "/Daily.vxw"));
  EXPECT_EQ(Caption(), "Vexor v.4 - (Dialog) - Daily");
}

TEST_F(WorkspaceTest, FlipsWrapAndAMissingFileStartsAtAnEnd) {
  const int a = root.AddDaily("A", 40);
  const std::string g = Group("Metals");
  // Made out of name order, names in several cases.
  for (const char* name : {"c.vxw", "A.vxw", "b.VXW"}) {
    ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
    Sm().SaveWorkspace(g + "/" + name);
    ASSERT_TRUE(Sm().CloseWorkspace());
  }
  Sm().OpenWorkspace(g + "/b.VXW", true);
  struct Step {
    bool forward;
    const char* caption;
  } steps[] = {{true, "Vexor v.4 - (Metals) - c"},
               {true, "Vexor v.4 - (Metals) - A"},
               {false, "Vexor v.4 - (Metals) - c"},
               {false, "Vexor v.4 - (Metals) - b"}};
  for (const Step& s : steps) {
    s.forward ? Sm().FlipNext() : Sm().FlipPrevious();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Caption(), s.caption);
    EXPECT_EQ(Windows(), 1);
  }
  EXPECT_TRUE(Sm().FlippingEnabled());
  EXPECT_EQ(Ini("Workspace", "Flipping"), "1");
  // The current file went away: next is the first, previous the last.
  Sm().SaveWorkspace(g + "/gone.vxw");
  std::filesystem::remove(g + "/gone.vxw");
  Sm().FlipNext();
  EXPECT_EQ(Caption(), "Vexor v.4 - (Metals) - A");
  Sm().SaveWorkspace(g + "/gone.vxw");
  std::filesystem::remove(g + "/gone.vxw");
  Sm().FlipPrevious();
  EXPECT_EQ(Caption(), "Vexor v.4 - (Metals) - c");
  // Cancel in the save question stops the flip where it is.
  ChangeTheChart();
  prompt.Answers.push_back(mrCancel);
  Sm().FlipNext();
  EXPECT_EQ(Caption(), "Vexor v.4 - (Metals) - c");
}

// The windows go while the main window is whole, one closed and waiting for its deletion too,
// and while a form goes the area offers no half-destroyed frame as the current one.
TEST_F(WorkspaceTest, WindowsGoWhileTheMainWindowIsWhole) {
  const int a = root.AddDaily("A", 40);
  ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
  ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
  const std::vector<TChartChildWindow*> charts = Sm().ChartWindows();
  ASSERT_EQ(charts.size(), 2u);
  charts[0]->parentWidget()->close();  // its frame deletes itself at the next turn of the loop
  QObject* const mainObject = main.get();
  int whole = 0, frameWhole = 0;
  for (TChartChildWindow* w : charts)
    QObject::connect(w, &QObject::destroyed, [&, mainObject] {
      // A cast asks the object's present type: a main window half destroyed is a plain widget.
      auto* m = qobject_cast<TVexorMainForm*>(mainObject);
      if (!m) return;
      ++whole;
      QObject* current = m->MdiArea->currentSubWindow();
      if (!current || qobject_cast<QMdiSubWindow*>(current)) ++frameWhole;
    });
  main.reset();
  EXPECT_EQ(whole, 2);
  EXPECT_EQ(frameWhole, 2);
}

// A flip asked for while a flip opens its workspace (a key held down, a pending event) does
// nothing: the windows shown stay those of the file the workspace is named after.
TEST_F(WorkspaceTest, AFlipDuringAFlipLeavesTheOpenedWorkspace) {
  const int a = root.AddDaily("A", 40);
  const std::string g = Group("Held");
  for (const char* name : {"A.vxw", "B.vxw", "C.vxw"}) {
    ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
    Sm().SaveWorkspace(g + "/" + name);
    CloseAll();
  }
  // B holds a chart that cannot load: its message gives the event loop the second flip.
  std::ofstream(g + "/B.vxw") << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace>"
                                 "<chart><chartbox chartNumber='9999' chartType='D'/></chart>"
                                 "<chart><chartbox chartNumber='"
                              << a << "' chartType='D'/></chart></Workspace></VX4>\n";
  struct FlipOnMessage : TScriptedPrompt {
    std::function<void()> Then;
    void MessageBox(const std::string& text) override {
      TScriptedPrompt::MessageBox(text);
      if (Then) QTimer::singleShot(0, std::exchange(Then, {}));
    }
  } flipOnMessage;
  Sm().OpenWorkspace(g + "/A.vxw", true);
  bool secondRan = false;
  flipOnMessage.Then = [&] {
    secondRan = true;
    Sm().FlipNext();
  };
  Sm().FlipNext();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(secondRan);
  EXPECT_EQ(Sm().WorkspaceFile(), g + "/B.vxw");
  EXPECT_EQ(Caption(), "Vexor v.4 - (Held) - B");
  EXPECT_EQ(Windows(), 1);
  // A save now writes B's window into B, and the next flip goes on to C.
  Sm().FlipNext();
  EXPECT_EQ(Caption(), "Vexor v.4 - (Held) - C");
  EXPECT_EQ(Windows(), 1);
}

// A flip onto a file that does not parse leaves the workspace untitled: the next save asks for
// a name and the file stays as the user left it; the flip after it goes on from that file.
TEST_F(WorkspaceTest, AFlipOntoAnUnreadableFileLeavesItAlone) {
  const int a = root.AddDaily("A", 40);
  const std::string g = Group("Mixed");
  for (const char* name : {"A.vxw", "C.vxw"}) {
    ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
    Sm().SaveWorkspace(g + "/" + name);
    CloseAll();
  }
  const std::string broken = "<VX4><Workspace><chart>";
  std::ofstream(g + "/B.vxw") << broken;
  Sm().OpenWorkspace(g + "/A.vxw", true);
  Sm().FlipNext();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Unable to open \"" + g + "/B.vxw\": line 1: Start-end tags mismatch");
  EXPECT_EQ(Caption(), "Vexor v.4 - Untitled");
  EXPECT_FALSE(Sm().HasWorkspaceFile());

  ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
  TScriptedModal modal;  // the save dialog is cancelled
  Sm().SaveWorkspaceCommand();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TManageWorkspacesForm"});
  std::ifstream in(g + "/B.vxw");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);

  CloseAll();
  Sm().FlipNext();
  EXPECT_EQ(Caption(), "Vexor v.4 - (Mixed) - C");
  Sm().FlipPrevious();
  Sm().FlipPrevious();
  EXPECT_EQ(Caption(), "Vexor v.4 - (Mixed) - A");
}

// An untitled workspace flips through the current folder; the workspace it lands on is named
// with its absolute path and kept relative to the root, so DefaultWorkspace opens it whatever
// folder the program starts in.
TEST_F(WorkspaceTest, AnUntitledFlipNamesTheWorkspaceAbsolutely) {
  const int a = root.AddDaily("A", 40);
  const std::string g = Group("Here");
  ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
  Sm().SaveWorkspace(g + "/Only.vxw");
  CloseAll();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(g);
  Sm().FlipNext();
  std::filesystem::current_path(before);
  const std::string file = std::filesystem::canonical(g + "/Only.vxw").string();
  EXPECT_EQ(std::filesystem::canonical(Sm().WorkspaceFile()).string(), file);
  EXPECT_EQ(Sm().WorkspaceFile().front(), '/');
  Sm().ActiveChart()->Modified = true;
  Sm().SaveWorkspaceCommand();
  // Kept relative to the root, whatever the current folder.
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), "Groups/Here/Only.vxw");
  // A relative name given to a save is taken from the current folder, and kept the same way.
  std::filesystem::current_path(g);
  Sm().SaveWorkspace("Other.vxw");
  std::filesystem::current_path(before);
  EXPECT_EQ(Ini("Open", "DefaultWorkspace"), "Groups/Here/Other.vxw");
  EXPECT_EQ(std::filesystem::canonical(Sm().WorkspaceFile()).string(),
            std::filesystem::canonical(g + "/Other.vxw").string());
}

// An undo changes the chart's objects: the workspace has changes to save again.
TEST_F(WorkspaceTest, AnUndoAfterASaveIsAChangeToSave) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 60), 0));
  TChartChildWindow* w = Sm().ActiveChart();
  w->ChartBox->RootSet().Add(
      TPrice::CreateAt(&w->ChartBox->Objects, TChartPoint{45293.375, 150, 0, 0}));
  w->SaveUndoSnapshot();  // the copy an erase takes
  w->ChartBox->RootSet().Clear();
  Sm().SaveWorkspace(Group("Undo") + "/U.vxw");  // saved without the level
  ASSERT_FALSE(Sm().IsWorkspaceModified());
  Sm().UndoActiveWindow();
  ASSERT_EQ(w->ChartBox->RootSet().Count(), 1);
  EXPECT_TRUE(Sm().IsWorkspaceModified());
  prompt.Answers.push_back(mrCancel);
  EXPECT_FALSE(Sm().CloseWorkspace());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Do you want to save your current workspace first?");
  EXPECT_EQ(Windows(), 1);
}

TEST_F(WorkspaceTest, TileVerticalOfFiveIsTwoAboveThree) {
  const int a = root.AddDaily("A", 40);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Sm().OpenChartNumber(a, 0));
  Sm().TileGrid();
  const QRect area = Sm().GetWorkArea();
  std::map<int, std::vector<QRect>> rows;
  for (QMdiSubWindow* sub : main->MdiArea->subWindowList()) {
    EXPECT_FALSE(sub->isMaximized());
    rows[sub->geometry().top()].push_back(sub->geometry());
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.begin()->second.size(), 2u);
  EXPECT_EQ(rows.rbegin()->second.size(), 3u);
  EXPECT_EQ(rows.rbegin()->second[0].width(), area.width() / 3);
  EXPECT_EQ(rows.rbegin()->first, area.height() / 2);
  Sm().TileStandard();
  for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
    EXPECT_EQ(sub->width(), main->MdiArea->viewport()->width());
}

TEST_F(WorkspaceTest, ClosingWithChangesAsksAndCancelKeepsTheProgram) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 40), 0));
  ASSERT_TRUE(Sm().IsWorkspaceModified());
  prompt.Answers.push_back(mrCancel);
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(Windows(), 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Do you want to save your current workspace first?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo | mbCancel);
  // Yes on an untitled workspace whose save dialog is cancelled leaves it modified: no close.
  TScriptedModal modal;  // no steps: the dialog is cancelled
  prompt.Answers.push_back(mrYes);
  EXPECT_FALSE(main->close());
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TManageWorkspacesForm"});
  // No closes every window and the program; the placement is kept.
  prompt.Answers.push_back(mrNo);
  EXPECT_TRUE(main->close());
  EXPECT_EQ(Windows(), 0);
  EXPECT_NE(Ini("Window", "Height"), "");
}

// The active chart prints into the page less the margins of VX.INI (a PDF here).
TEST_F(WorkspaceTest, PrintsTheActiveChartIntoTheMargins) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  SetIni("PrintMarginsPortrait", "Left", "10");
  const std::string pdf = root.root.Str() + "chart.pdf";
  QPrinter& printer = CurrentPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  Sm().PrintActiveChart();
  printer.setOutputFileName(QString());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  EXPECT_FALSE(QGuiApplication::overrideCursor());  // the hourglass is gone
  EXPECT_TRUE(prompt.Messages.empty());
}

// Unsaved swing files: a save asks first, and only No saves.
TEST_F(WorkspaceTest, UnsavedSwingsQuestion) {
  const int no = root.AddDaily("A", 200);
  ASSERT_TRUE(Sm().OpenChartNumber(no, 0));
  EXPECT_TRUE(Sm().ConfirmSaveWithUnsavedSwings());  // none: no question
  EXPECT_TRUE(prompt.Messages.empty());
  TSwingParams params;
  params.MinBars = 2;
  params.SwingPct = 3;
  Sm().ActiveChart()->ChartBox->UseManualSwings();
  Sm().ActiveChart()->ChartBox->ReplaceSwingsFromTool(no, 'D', true, params);
  ASSERT_TRUE(Sm().HasUnsavedSwings());
  const std::string file = Group("Swings") + "/S.vxw";
  Sm().SaveWorkspace(file);  // the swing files are not written with the workspace
  EXPECT_TRUE(Sm().HasUnsavedSwings());
  std::filesystem::remove(file);
  params.SwingPct = 5;  // another file
  Sm().ActiveChart()->ChartBox->ReplaceSwingsFromTool(no, 'D', true, params);
  ASSERT_TRUE(Sm().HasUnsavedSwings());
  prompt.Answers = {mrYes, mrNo};
  Sm().SaveWorkspaceCommand();  // Yes: cancel the save to store the swing files first
  EXPECT_FALSE(std::filesystem::exists(file));
  Sm().SaveWorkspaceCommand();
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text,
            " One or more of the charts in this workspace\n\rcontain swings that have not been "
            "saved.\n\rDo you want to cancel the current save operation\n\rso you can save the "
            "swing file(s)?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo);
}

// Swing files not saved are asked for at every close until they are saved or let go: a save of
// the workspace that goes on without them keeps them unsaved.
TEST_F(WorkspaceTest, UnsavedSwingsAreAskedForAtEveryCloseUntilSavedOrLetGo) {
  const int no = root.AddDaily("A", 200);
  const std::string file = Group("Swings") + "/S.vxw";
  TSwingParams params;
  params.MinBars = params.UpdateMinBars = 2;
  params.SwingPct = params.UpdatePct = 3;  // the update rule known: saving the file asks nothing
  const std::string saveWorkspace = "Do you want to save your current workspace first?";
  // New swings, or a pivot moved in a stored swing file.
  const std::function<void(TChartChildWindow&)> edits[] = {
      [&](TChartChildWindow& w) {
        w.ChartBox->UseManualSwings();
        w.ChartBox->ReplaceSwingsFromTool(no, 'D', true, params);
      },
      [&](TChartChildWindow& w) {
        TManualSwings& swings = w.ChartBox->UseManualSwings();
        w.ChartBox->ReplaceSwingsFromTool(no, 'D', true, params);
        ASSERT_GT(swings.SavePrimaryAs("Stored"), 0);
        ASSERT_FALSE(Sm().HasUnsavedSwings());
        swings.EditPivot('L', true, w.ChartBox->GetChart()->GetBar(100));
      }};
  for (const auto& edit : edits) {
    ASSERT_TRUE(Sm().OpenChartNumber(no, 0));
    Sm().SaveWorkspace(file);
    edit(*Sm().ActiveChart());
    ASSERT_TRUE(Sm().HasUnsavedSwings());
    // Ctrl+S, and No to stopping the save for the swing files: the workspace is written, the
    // swings stay unsaved.
    prompt.Answers = {mrNo};
    Sm().SaveWorkspaceCommand();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_TRUE(Sm().HasUnsavedSwings());
    EXPECT_TRUE(Sm().IsWorkspaceModified());
    // Close Workspace asks; Cancel keeps everything.
    prompt.Messages.clear();
    prompt.Answers = {mrCancel};
    EXPECT_FALSE(Sm().CloseWorkspace());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, saveWorkspace);
    // Exit asks again; Yes, then Yes to stop the save for the swing files: nothing closes.
    prompt.Messages.clear();
    prompt.Answers = {mrYes, mrYes};
    EXPECT_FALSE(main->close());
    EXPECT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(Windows(), 1);
    EXPECT_TRUE(Sm().HasUnsavedSwings());
    // And again: Yes, then going on without them closes.
    prompt.Messages.clear();
    prompt.Answers = {mrYes, mrNo};
    EXPECT_TRUE(Sm().CloseWorkspace());
    EXPECT_EQ(prompt.Messages.size(), 2u);
    prompt.Messages.clear();
    prompt.Answers.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows(), 0);
  }
  // Saved swing files are asked for no more.
  ASSERT_TRUE(Sm().OpenChartNumber(no, 0));
  Sm().SaveWorkspace(file);
  TManualSwings& swings = Sm().ActiveChart()->ChartBox->UseManualSwings();
  Sm().ActiveChart()->ChartBox->ReplaceSwingsFromTool(no, 'D', true, params);
  ASSERT_GT(swings.SavePrimaryAs("Kept"), 0);
  Sm().SaveWorkspace(file);
  EXPECT_FALSE(Sm().IsWorkspaceModified());
  EXPECT_TRUE(Sm().CloseWorkspace());
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(WorkspaceTest, TabsTakeATitleFromTheRightButton) {
  const int sp = root.AddDaily("S&P 500", 40), b = root.AddDaily("B", 40);
  ASSERT_TRUE(Sm().OpenChartNumber(sp, 0));
  ASSERT_TRUE(Sm().OpenChartNumber(b, 0));
  main->ChartsTabControl->setCurrentIndex(0);
  prompt.Typed.push_back(std::string("Index"));
  const QPoint at = main->ChartsTabControl->tabRect(0).center();
  QTest::mouseClick(main->ChartsTabControl, Qt::RightButton, {}, at);
  ASSERT_EQ(prompt.Inputs.size(), 1u);
  EXPECT_EQ(prompt.Inputs[0].Caption, "Title");
  EXPECT_EQ(prompt.Inputs[0].Prompt, "Enter title for this window");
  EXPECT_EQ(prompt.Inputs[0].Default, "S&P 500-D");
  EXPECT_EQ(main->ChartsTabControl->tabText(0), "Index");
  EXPECT_EQ(Sm().ChartWindows()[0]->windowTitle(), "Index");
  EXPECT_EQ(Sm().ChartWindows()[0]->UserTitle, "Index");
  // Picking a tab brings its window to the front.
  main->ChartsTabControl->setCurrentIndex(1);
  EXPECT_EQ(Sm().ActiveChart()->ChartDisplayName(), "B");
}

// The title goes to the window whose tab the right button pressed, selected or not (a right
// click selects no tab); pressed on the bar beside the tabs, to the selected one. The workspace
// saves each title on its own window.
TEST_F(WorkspaceTest, ATitleGoesToTheWindowOfTheRightClickedTab) {
  const int sp = root.AddDaily("S&P 500", 400);
  const std::string file = Group("Titles") + "/Three.vxw";
  {
    std::ofstream out(file);
    out << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace>";
    for (char type : {'D', 'W', 'M'})
      out << "<chart windowType=\"0\" windowStatus=\"0\"><chartbox live=\"0\" chartNumber=\"" << sp
          << "\" chartType=\"" << type << "\"/></chart>";
    out << "</Workspace></VX4>\n";
  }
  ASSERT_TRUE(Sm().OpenWorkspace(file, true));
  // The tabs' texts as they read ("&&" shows one "&").
  auto shown = [this] {
    std::vector<std::string> texts;
    for (const std::string& t : TabTexts())
      texts.push_back(QString::fromStdString(t).replace("&&", "&").toStdString());
    return texts;
  };
  ASSERT_EQ(shown(), (std::vector<std::string>{"S&P 500-D", "S&P 500-W", "S&P 500-M"}));
  QTabBar& tabs = *main->ChartsTabControl;
  tabs.setFixedWidth(tabs.tabRect(2).right() + 200);  // room on the bar beside the tabs
  QApplication::processEvents();
  // Where the button is pressed: on a tab's middle or near its corner, or beside the tabs.
  enum TAt { Middle, Corner, Beside };
  auto point = [&tabs](int tab, TAt at) {
    if (at == Beside) return QPoint(tabs.tabRect(2).right() + 100, tabs.height() / 2);
    return at == Middle ? tabs.tabRect(tab).center() : tabs.tabRect(tab).topLeft() + QPoint(2, 2);
  };
  struct {
    int selected;
    int tab;
    TAt at;
    const char* title;
    int titled;  // the tab whose window takes the title
  } cases[] = {
      {2, 1, Middle, "Weekly", 1}, {2, 0, Corner, "Daily", 0}, {0, 2, Middle, "Monthly", 2},
      {1, 1, Middle, "Weeks", 1},  {0, -1, Beside, "Days", 0},
  };
  std::vector<std::string> titles(3);  // the user titles set so far
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    tabs.setCurrentIndex(c.selected);
    const std::vector<std::string> before = shown();
    prompt.Inputs.clear();
    prompt.Typed.push_back(std::string(c.title));
    QTest::mouseClick(&tabs, Qt::RightButton, {}, point(c.tab, c.at));
    ASSERT_EQ(prompt.Inputs.size(), 1u);
    EXPECT_EQ(prompt.Inputs[0].Default, before[static_cast<size_t>(c.titled)]);
    std::vector<std::string> after = before;
    after[static_cast<size_t>(c.titled)] = c.title;
    EXPECT_EQ(shown(), after);
    EXPECT_EQ(tabs.currentIndex(), c.selected);  // the right button selects nothing
    titles[static_cast<size_t>(c.titled)] = c.title;
    const auto windows = Sm().ChartWindows();
    ASSERT_EQ(windows.size(), 3u);
    for (size_t i = 0; i < windows.size(); ++i) {
      EXPECT_EQ(windows[i]->windowTitle().toStdString(), after[i]) << i;
      EXPECT_EQ(windows[i]->UserTitle, titles[i]) << i;
    }
  }
  Sm().SaveWorkspace(file);
  pugi::xml_document doc;
  ASSERT_TRUE(LoadXmlFile(doc, file));
  std::vector<std::string> saved;
  for (pugi::xml_node w : doc.document_element().child("Workspace").children("chart"))
    saved.emplace_back(w.attribute("userTitle").value());
  EXPECT_EQ(saved, (std::vector<std::string>{"Days", "Weeks", "Monthly"}));
}

// A short chart, a chart of 10 bars and a long one, opened maximised, each brought to the front
// by a click on its tab while the others stand restored behind it: each shows the range it
// showed when it opened, every bar drawn, and the workspace saves that range.
TEST_F(WorkspaceTest, AWindowBroughtBackByItsTabShowsTheRangeItShowed) {
  const int two = root.AddDaily("CAC 40", 2), ten = root.AddDaily("Ten", 10),
            long_ = root.AddDaily("Long", 600);
  auto range = [](const TChartChildWindow* w) {
    return std::make_pair(w->ChartBox->View.FirstBar, w->ChartBox->View.LastBar);
  };
  // Main windows of several sizes: the windows behind stand restored at their own size, each
  // width a fraction of the maximised one.
  for (QSize size : {QSize(1200, 820), QSize(1900, 1000), QSize(2600, 1100)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
    CloseAll();
    main->resize(size);
    QApplication::processEvents();
    // Each range as its window shows it in front, maximised, once opened.
    std::vector<std::pair<int, int>> shown;
    for (int no : {long_, two, ten}) {
      ASSERT_TRUE(Sm().OpenChartNumber(no, 0));
      if (no == long_) main->MdiArea->subWindowList()[0]->showMaximized();
      QApplication::processEvents();
      ASSERT_TRUE(Sm().ActiveChart()->SubWindow()->isMaximized());
      shown.push_back(range(Sm().ActiveChart()));
    }
    const auto windows = Sm().ChartWindows();
    ASSERT_EQ(windows.size(), 3u);
    ASSERT_EQ(shown[1], std::make_pair(1, 2));  // the 2 bars, both shown
    ASSERT_EQ(shown[2], std::make_pair(1, 10));
    QTabBar& tabs = *main->ChartsTabControl;
    for (int round = 0; round < 3; ++round) {
      for (int tab : {0, 1, 2, 1, 0, 2}) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", tab " << tab);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
        QApplication::processEvents();
        TChartChildWindow* w = Sm().ActiveChart();
        ASSERT_EQ(w, windows[static_cast<size_t>(tab)]);
        ASSERT_TRUE(w->SubWindow()->isMaximized());
        const TChartView& view = w->ChartBox->View;
        EXPECT_EQ(range(w), shown[static_cast<size_t>(tab)]);
        if (tab == 0) continue;
        const auto [first, last] = shown[static_cast<size_t>(tab)];
        EXPECT_EQ(view.VisibleBarsText(), std::to_string(last - first + 1) + " bars");
        // Each bar drawn: ink on its column between the rows of its high and its low.
        const QImage pane = w->ChartBox->ShownImage();
        for (int n = first; n <= last; ++n) {
          const TBarValues bar = w->ChartBox->Chart->Bar(n);
          const int column = w->ChartBox->ColumnOfBar(n);
          int ink = 0;
          for (int row = view.PriceToRow(bar.High); row <= view.PriceToRow(bar.Low); ++row)
            ink += ColorOfRgb(pane.pixel(column, row)) != w->ChartBox->ChartBackground;
          EXPECT_GT(ink, 3) << "bar " << n;
        }
        // Nothing on the columns left of the first bar.
        const TBarValues bar = w->ChartBox->Chart->Bar(first);
        for (int x = 0; x < w->ChartBox->ColumnOfBar(first) - 2; ++x)
          for (int y = view.PriceToRow(bar.High); y <= view.PriceToRow(bar.Low); ++y)
            ASSERT_EQ(ColorOfRgb(pane.pixel(x, y)), w->ChartBox->ChartBackground) << x << "," << y;
      }
    }
    if (size.width() == 1200) {
      QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
      QApplication::processEvents();
      EXPECT_TRUE(main->grab().save(QString::fromStdString(PicturePath("tab-back-two-bars.png"))));
    }
    const std::string file = Group("Tabs") + "/Short.vxw";
    Sm().SaveWorkspace(file);
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlFile(doc, file));
    std::vector<std::pair<int, int>> saved;
    for (pugi::xml_node w : doc.document_element().child("Workspace").children("chart")) {
      const pugi::xml_node box = w.child("chartbox");
      saved.emplace_back(box.attribute("firstVisibleBar").as_int(),
                         box.attribute("lastVisibleBar").as_int());
    }
    EXPECT_EQ(saved, shown);
  }
}

// A short chart standing behind another gains a day, by the feed or by its file read again at the
// U key: an ordinary day, as the chart standing in front takes it. Brought back by its tab, the
// window shows the two bars it showed moved on to the new day (17-Apr and 20-Apr), through later
// tab switches, whether it stood behind at its own size or narrowed to one bar's room; a zoom
// out shows all three.
TEST_F(WorkspaceTest, AShortChartBehindAnotherGainsADayAsInFront) {
  main->resize(1200, 820);
  // Keys typed as the window system types them, to the active main window, the front chart's
  // price pane holding the keyboard.
  main->activateWindow();
  QApplication::setActiveWindow(main.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kEventCeilingMs));
  auto key = [&](Qt::Key k) {
    Pane()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(main->windowHandle(), k);
  };
  const std::vector<charttest::DayBar> two = charttest::Weekdays("20200416", 2);
  ASSERT_EQ(two.back().date, "20200417");
  const charttest::DayBar monday{"20200420", "", 2845.62, 2868.98, 2820.43, 2823.16, 1000};
  const int cac = root.AddBars("CAC 40", two), other = root.AddDaily("Other", 300);
  const std::string cacFile = TChartRec::CreateByKey(cac).File;
  QTabBar& tabs = *main->ChartsTabControl;
  auto click = [&](int tab) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
    QApplication::processEvents();
  };
  auto range = [](const TChartChildWindow* w) {
    return std::make_pair(w->ChartBox->View.FirstBar, w->ChartBox->View.LastBar);
  };
  const struct {
    const char* name;
    bool behind, byFile;
    int restoredWidth;  // the window's width behind the other; 0: the one it opened with
  } cases[] = {{"behind, by the feed", true, false, 0},
               {"behind, by its file", true, true, 0},
               {"behind, narrowed, by the feed", true, false, 300},
               {"behind, narrowed, by its file", true, true, 300},
               {"in front, by the feed", false, false, 0},
               {"in front, by its file", false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    prompt.Messages.clear();
    charttest::WriteTxt(root.data, cacFile, two);
    // The short chart opens maximised over the other, showing its two bars.
    ASSERT_TRUE(Sm().OpenChartNumber(other, 0));
    Sm().ActiveChart()->SubWindow()->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Sm().OpenChartNumber(cac, 0));
    QApplication::processEvents();
    TChartChildWindow* w = Sm().ActiveChart();
    ASSERT_TRUE(w->SubWindow()->isMaximized());
    ASSERT_EQ(range(w), std::make_pair(1, 2));
    if (c.restoredWidth) {
      w->SubWindow()->showNormal();
      w->SubWindow()->resize(c.restoredWidth, 400);
      w->SubWindow()->showMaximized();
      QApplication::processEvents();
      ASSERT_EQ(range(w), std::make_pair(1, 2));
    }
    if (c.behind) click(0);
    ASSERT_EQ(Sm().ActiveChart() == w, !c.behind);
    if (c.restoredWidth) {
      ASSERT_EQ(w->SubWindow()->width(), c.restoredWidth);
      ASSERT_EQ(range(w), std::make_pair(2, 2));  // room for one bar
    }
    if (c.byFile) {
      std::vector<charttest::DayBar> three = two;
      three.push_back(monday);
      charttest::WriteTxt(root.data, cacFile, three);
      key(Qt::Key_U);
    } else {
      TBar bar;
      bar.Date = *FromYyyymmdd(monday.date);
      bar.Open = 2845.62f;
      bar.High = 2868.98f;
      bar.Low = 2820.43f;
      bar.Close = 2823.16f;
      bar.Volume = 1000;
      EXPECT_TRUE(Sm().RouteLiveBar("CAC 40", "D", bar));
    }
    QApplication::processEvents();
    ASSERT_EQ(w->RealBarCount(), 3);
    EXPECT_EQ(w->ChartOf()->GetLastRealBar().Date, *FromYyyymmdd("20200420"));
    for (int tab : {1, 0, 1}) {
      click(tab);
      if (tab == 0) continue;
      ASSERT_EQ(Sm().ActiveChart(), w);
      EXPECT_EQ(range(w), std::make_pair(2, 3));
      EXPECT_EQ(w->ChartBox->View.VisibleBarsText(), "2 bars");
    }
    key(Qt::Key_X);
    EXPECT_EQ(range(w), std::make_pair(1, 3));
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
  }
}

TEST_F(WorkspaceTest, IdleRefreshRunsAtTheNextIdleOnly) {
  QCoreApplication::processEvents();
  const int before = main->IdleRefreshes();
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 40), 0));
  EXPECT_EQ(main->IdleRefreshes(), before);
  QCoreApplication::processEvents();
  EXPECT_EQ(main->IdleRefreshes(), before + 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(main->IdleRefreshes(), before + 1);  // no change, no refresh
}

TEST_F(WorkspaceTest, StatusPanelsShowTheBar) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 300), 0));
  EXPECT_TRUE(main->panStatus->isVisible());
  main->ShowBar(300);
  EXPECT_EQ(main->BarNumberLabel->text(), "0");
  EXPECT_EQ(main->BarNumberLabel->toolTip().toStdString(), "Bar Number (264 bars visible)");
  EXPECT_EQ(main->CloseLabel->text().toStdString(), "C 399.00");
  main->ShowBar(301);
  EXPECT_EQ(main->BarNumberLabel->text(), "");
  EXPECT_EQ(main->BarNumberLabel->toolTip(), "Bar Number");
  EXPECT_EQ(main->CloseLabel->text(), "");
  EXPECT_FALSE(main->DateLabel->text().isEmpty());
}

TEST_F(WorkspaceTest, StartUpOpensTheLastWorkspaceOnlyWhenAsked) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 40), 0));
  const std::string file = Group("Start") + "/Last.vxw";
  Sm().SaveWorkspace(file);
  main.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const char* openLast : {"0", "1"}) {
    SetIni("Open", "OpenLast", openLast);
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
    EXPECT_FALSE(main->StartupDone());  // posted, not called
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
    EXPECT_FALSE(main->QuoteConnection());
    EXPECT_EQ(Windows(), openLast[0] == '1' ? 1 : 0) << "OpenLast=" << openLast;
    EXPECT_TRUE(prompt.Messages.empty());
    main.reset();
  }
}

// A message of the start (the last workspace's chart that cannot open) comes over a window that
// was painted before the start-up work began, its alert list button showing the command's caption.
TEST_F(WorkspaceTest, StartUpMessagesComeOverAPaintedWindow) {
  main.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::string file = Group("Start") + "/Live.vxw";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace>"
                      << "<chart><chartbox live='1' symbol='ES' interval='5' chartType='I'/>"
                      << "</chart></Workspace></VX4>\n";
  SetIni("Open", "DefaultWorkspace", file);
  SetIni("Open", "OpenLast", "1");

  // Paints of the main window before its start-up work began (the alert list is made by it).
  struct Paints : QObject {
    const TVexorMainForm* window = nullptr;
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* w = qobject_cast<QWidget*>(watched);
      if (event->type() == QEvent::Paint && w && w->window() == window && !window->AlertListOf())
        ++count;
      return false;
    }
  } paints;
  struct Seen {
    std::string text;
    int paints;
    QString caption;
  };
  struct AtMessage : TScriptedPrompt {
    std::function<void(const std::string&)> seen;
    void MessageBox(const std::string& text) override {
      seen(text);
      TScriptedPrompt::MessageBox(text);
    }
  } atMessage;
  std::vector<Seen> seen;
  atMessage.seen = [&](const std::string& text) {
    seen.push_back({text, paints.count, main->AlistListButton->text()});
  };

  main = std::make_unique<TVexorMainForm>(services);
  paints.window = main.get();
  qApp->installEventFilter(&paints);
  main->show();
  const bool started = QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs);
  qApp->removeEventFilter(&paints);
  ASSERT_TRUE(started);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, KeptChart("ES-5 min: the quote service is not started"));
  EXPECT_GT(seen[0].paints, 0);
  EXPECT_EQ(seen[0].caption.toStdString(), AlertButtonCaption(false));
  EXPECT_NE(seen[0].caption, "AL");
}

TEST_F(WorkspaceTest, PlacementFirstClientSizeCentredThenAsStored) {
  EXPECT_EQ(main->centralWidget()->size(), QSize(kMainClientWidth, kMainClientHeight));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred, within the frame the window system adds.
  EXPECT_LE(std::abs(main->frameGeometry().center().x() - screen.center().x()), 4);
  EXPECT_LE(std::abs(main->frameGeometry().center().y() - screen.center().y()), 4);
  main->setGeometry(40, 50, 700, 500);
  prompt.Answers.push_back(mrNo);
  main->close();
  EXPECT_EQ(Ini("Window", "Height"), "500");
  EXPECT_EQ(Ini("Window", "height"), "500");  // one key whatever its case
  main = std::make_unique<TVexorMainForm>(services);
  EXPECT_EQ(main->geometry(), QRect(40, 50, 700, 500));
  SetIni("Window", "left", std::to_string(screen.width() - 9));
  main = std::make_unique<TVexorMainForm>(services);
  EXPECT_EQ(main->geometry().left(), 0);
  SetIni("Window", "State", "2");
  main = std::make_unique<TVexorMainForm>(services);
  EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
}

}  // namespace

}  // namespace vx
