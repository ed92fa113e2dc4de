// The window base: common attributes read and written, the maximized-child rule, placement in
// the root's VX.INI, undo snapshots, the class registry, activation and closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <fstream>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <pugixml.hpp>
#include <unistd.h>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/panes/ui/PriceAxes.h"
#include "platform/testsupport/CommaLocale.h"
#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "charts/window/ui/ShellHost.h"
#include "core/tests/TestRoot.h"
#include "charts/window/ui/VxMDIBaseForm.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "core/chart/UndoManager.h"

namespace vx {

using namespace vx;

namespace {

// A window whose contents are a list of numbers.
class NumbersWindow : public TVxMDIBaseForm {
 public:
  using TVxMDIBaseForm::TVxMDIBaseForm;
  // The whole content of the window, and all that its undo snapshots carry.
  std::vector<int> Numbers;
  int WindowType() const override { return 1; }
  static std::string XmlTag() { return "quoteList"; }
  std::string ElementTag() const override { return XmlTag(); }
  void DefaultCaption(std::string& text) const override { text = "Quote List"; }
  // Each number becomes one "n" child in list order, so {1, 2} is stored as two elements with
  // v="1" and v="2".
  void WriteUndoState(pugi::xml_node& node) override {
    for (int n : Numbers) node.append_child("n").append_attribute("v") = n;
  }
  // The list is emptied first because a restore replaces the contents: without that, {1, 2}
  // restored over {1, 2, 3} would leave five numbers.
  void ReadUndoState(const pugi::xml_node& node) override {
    Numbers.clear();
    for (pugi::xml_node n : node.children("n")) Numbers.push_back(n.attribute("v").as_int());
  }
};

// Logs each call with the caption the window has at that moment, so a test can check both the
// order of calls and which window made them.
struct Tabs : IScreenManager {
  std::vector<std::string> log;
  void SelectTab(TVxMDIBaseForm& w) override { log.push_back("select " + w.Caption()); }
  void RemoveTab(TVxMDIBaseForm& w) override { log.push_back("remove " + w.Caption()); }
};

// The node returned is only a handle into doc, so doc must outlive it. Loading the same doc again
// discards its old tree and makes earlier nodes invalid.
pugi::xml_node Element(pugi::xml_document& doc, const char* xml) {
  EXPECT_TRUE(doc.load_string(xml));
  return doc.document_element();
}

// Members are destroyed in reverse order, so the area and the windows in it go before the root
// whose files they use.
struct AreaFixture : ::testing::Test {
  TestRoot root;
  QMdiArea area;
  void SetUp() override {
    area.resize(1000, 800);
    area.show();
  }
  // The rectangle is the outer frame, title bar included, so the window's own size comes out
  // smaller. The area holds the window from here on; tests keep a plain pointer and close the
  // subwindow instead of deleting it.
  NumbersWindow* Open(QRect frame) {
    auto* w = new NumbersWindow;
    QMdiSubWindow* sub = w->AddToArea(area);
    sub->setGeometry(frame);
    return w;
  }
};

// Each window starts at {30, 40, 300, 200}, which tells the rules apart: left="-1" keeps the 30,
// while left="x" and an empty top go to 0 rather than staying at 30 and 40. Without a userTitle
// the caption falls back to the default one.
TEST_F(AreaFixture, CommonAttributesAreReadWithTheirRules) {
  struct Case {
    const char* name;
    const char* xml;
    QRect want;  // the frame afterwards
    int status;
    const char* caption;
  } cases[] = {
      {"negative left keeps the edge",
       R"(<quoteList left="-1" top="5" width="250" height="150"/>)", {30, 5, 250, 150}, 0,
       "Quote List"},
      {"all edges", R"(<quoteList left="7" top="9" width="320" height="210" userTitle="Bonds"/>)",
       {7, 9, 320, 210}, 0, "Bonds"},
      {"not numbers take the defaults", R"(<quoteList left="x" top="" width="300" height="200"/>)",
       {0, 0, 300, 200}, 0, "Quote List"},
      {"minimized", R"(<quoteList windowStatus="1" width="300" height="200" left="30" top="40"/>)",
       {30, 40, 300, 200}, 1, "Quote List"},
  };
  for (const Case& c : cases) {
    NumbersWindow* w = Open({30, 40, 300, 200});
    pugi::xml_document doc;
    w->ReadWindowXml(Element(doc, c.xml));
    w->UpdateCaption();
    // A minimized frame has the icon's geometry, so it is not compared with the place that was
    // read.
    if (c.status != 1) {
      EXPECT_EQ(w->Frame()->geometry(), c.want) << c.name;
    }
    EXPECT_EQ(w->WindowStatus(), c.status) << c.name;
    EXPECT_EQ(w->windowTitle().toStdString(), c.caption) << c.name;
    w->SubWindow()->close();
  }
}

// A title of any length reaches the frame and the tabs cut to the longest a title may be.
TEST_F(AreaFixture, TheCaptionIsCutBeforeItIsLaidOut) {
  NumbersWindow* w = Open({30, 40, 300, 200});
  w->UserTitle = std::string(200000, 'T');
  w->UpdateCaption();
  EXPECT_EQ(w->Caption(), std::string(kMaxTitleLength, 'T'));
  EXPECT_EQ(w->windowTitle().toStdString(), std::string(kMaxTitleLength, 'T'));
  w->SubWindow()->close();
}

TEST_F(AreaFixture, MissingSizeGivesTheClientSizeAsTheNewOuterSize) {
  NumbersWindow* w = Open({30, 40, 300, 200});
  // Taken before reading, because the read below resizes the window.
  const QSize client = w->size();
  // Were the client as tall as the frame, the test could not tell a frame set to the client size
  // from one left alone.
  ASSERT_LT(client.height(), 200);  // the frame has a title bar
  pugi::xml_document doc;
  w->ReadWindowXml(Element(doc, R"(<quoteList left="10" top="20"/>)"));
  EXPECT_EQ(w->Frame()->geometry(), QRect(QPoint(10, 20), client));
}

TEST_F(AreaFixture, AWindowOpenedUnderAMaximizedChildStaysMaximized) {
  NumbersWindow* first = Open({0, 0, 300, 200});
  first->SubWindow()->showMaximized();
  // The maximized window must be the active one when the second is added, as that is the state the
  // new window takes over.
  area.setActiveSubWindow(first->SubWindow());
  auto* second = new NumbersWindow;
  second->AddToArea(area);
  EXPECT_TRUE(second->SubWindow()->isMaximized());
  pugi::xml_document doc;
  second->ReadWindowXml(
      Element(doc, R"(<quoteList windowStatus="0" left="5" top="5" width="200" height="100"/>)"));
  // The stored windowStatus="0" does not bring it out of the maximized state; its rectangle is
  // only remembered, as the return to normal below shows.
  EXPECT_TRUE(second->SubWindow()->isMaximized());
  EXPECT_EQ(second->WindowStatus(), 2);
  // It returns to the place it was read with; and one read minimized comes minimized.
  second->SubWindow()->showNormal();
  EXPECT_EQ(second->Frame()->geometry(), QRect(5, 5, 200, 100));
  area.setActiveSubWindow(first->SubWindow());
  auto* third = new NumbersWindow;
  third->AddToArea(area);
  third->ReadWindowXml(
      Element(doc, R"(<quoteList windowStatus="1" left="6" top="7" width="210" height="110"/>)"));
  EXPECT_EQ(third->WindowStatus(), 1);
  // Asked through NormalPlace, since the frame of a minimized window is not the place it returns
  // to.
  EXPECT_EQ(third->NormalPlace(), QRect(6, 7, 210, 110));
}

// A minimized or maximized window is written, and read back, with the place it returns to, not
// the icon's or the whole area's.
TEST_F(AreaFixture, MinimizedAndMaximizedWindowsKeepThePlaceTheyReturnTo) {
  // 1 is minimized and 2 is maximized, the two states in which the frame's current geometry is the
  // wrong thing to store.
  for (int status : {1, 2}) {
    SCOPED_TRACE(status);
    NumbersWindow* w = Open({40, 50, 300, 200});
    w->ApplyWindowStatus(status);
    pugi::xml_document doc;
    pugi::xml_node ws = doc.append_child("Workspace");
    w->WriteXml(ws);
    const pugi::xml_node e = ws.first_child();
    EXPECT_EQ(e.attribute("windowStatus").as_int(), status);
    EXPECT_EQ(QRect(e.attribute("left").as_int(), e.attribute("top").as_int(),
                    e.attribute("width").as_int(), e.attribute("height").as_int()),
              QRect(40, 50, 300, 200));
    // Closed before the next one opens: under a maximized child the new window would come up
    // maximized by itself, and reading status 2 would prove nothing.
    w->SubWindow()->close();

    // Opened at another place and size, so that 40, 50, 300, 200 can only come from the element.
    NumbersWindow* back = Open({0, 0, 100, 100});
    back->ReadWindowXml(e);
    EXPECT_EQ(back->WindowStatus(), status);
    back->SubWindow()->showNormal();
    EXPECT_EQ(back->Frame()->geometry(), QRect(40, 50, 300, 200));
    back->SubWindow()->close();
  }
}

TEST_F(AreaFixture, AttributesAreWrittenInTheirOrder) {
  NumbersWindow* w = Open({11, 12, 300, 200});
  w->UserTitle = "Bonds";
  pugi::xml_document doc;
  pugi::xml_node ws = doc.append_child("Workspace");
  w->WriteXml(ws);
  pugi::xml_node e = ws.first_child();
  EXPECT_STREQ(e.name(), "quoteList");
  std::vector<std::string> names, values;
  for (pugi::xml_attribute a : e.attributes()) {
    names.push_back(a.name());
    values.push_back(a.value());
  }
  // Comparing the whole list pins the order as well as the names, and fails when an attribute is
  // added or dropped.
  EXPECT_EQ(names, (std::vector<std::string>{"windowType", "windowStatus", "left", "top", "width",
                                             "height", "userTitle"}));
  EXPECT_EQ(values, (std::vector<std::string>{"1", "0", "11", "12", "300", "200", "Bonds"}));

  // The chart window adds its notes and id after them.
  auto* chart = new TChartChildWindow;
  chart->AddToArea(area);
  chart->Notes = "watch 1400";
  pugi::xml_node c = ws.append_child("x");
  chart->WriteXmlAttributes(c);
  EXPECT_STREQ(c.last_attribute().previous_attribute().name(), "notes");
  EXPECT_STREQ(c.last_attribute().name(), "id");
  EXPECT_EQ(c.attribute("windowType").as_int(), 0);
  // The id is the first 32 bits of a GUID, unsigned, in decimal.
  const std::string id = chart->WindowId;
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
  // The id is parsed into 64 bits, so a value past 32 bits would be seen here instead of wrapping
  // around.
  EXPECT_LE(std::stoull(id), 0xFFFFFFFFull);
  pugi::xml_document read;
  chart->ReadWindowXml(Element(read, R"(<chart notes="n2"/>)"));
  EXPECT_EQ(chart->WindowId, id);  // missing: the current id stays
  chart->ReadWindowXml(Element(read, R"(<chart id="4000000000"/>)"));
  // 4000000000 lies above 2147483647, the largest signed 32-bit number, so an id passed through a
  // plain int would not come back the same.
  EXPECT_EQ(chart->WindowId, "4000000000");
  // Notes follow another rule than the id: the element before set them to "n2", and one without
  // the attribute clears them.
  EXPECT_TRUE(chart->Notes.empty());
}

// The current {1, 2, 3} is never saved, so the first restore goes straight to {1, 2} and the
// second to {1}. Each restore uses up its snapshot, which is why CanUndo then turns false.
TEST_F(AreaFixture, SnapshotsRestoreTheNewestFirst) {
  NumbersWindow* w = Open({0, 0, 300, 200});
  EXPECT_FALSE(w->CanUndo());
  w->Numbers = {1};
  w->SaveUndoSnapshot();
  w->Numbers = {1, 2};
  w->SaveUndoSnapshot();
  w->Numbers = {1, 2, 3};
  EXPECT_TRUE(w->CanUndo());
  // The snapshots are "VX4UNDO" documents in this user's undo folder.
  pugi::xml_document doc;
  // Snapshot files are numbered from 0 in the order they were saved, so 1 is the second and newest
  // here.
  ASSERT_TRUE(doc.load_file(w->UndoManager->GetFileName(1).c_str()));
  EXPECT_STREQ(doc.document_element().name(), "VX4UNDO");
  // rfind with position 0 tries a match only at the start, so a result of 0 means the name begins
  // with the undo folder.
  EXPECT_EQ(w->UndoManager->GetFileName(0).rfind(UndoFolder(), 0), 0u);

  w->RestoreUndoSnapshot();
  EXPECT_EQ(w->Numbers, (std::vector<int>{1, 2}));
  w->RestoreUndoSnapshot();
  EXPECT_EQ(w->Numbers, (std::vector<int>{1}));
  EXPECT_FALSE(w->CanUndo());
  w->RestoreUndoSnapshot();  // nothing left: nothing changes
  EXPECT_EQ(w->Numbers, (std::vector<int>{1}));
}

// Price levels A, B, C (at 100, 200, 300) on a chart window's price pane.
void AddLevels(TChartChildWindow& w, std::initializer_list<float> prices) {
  for (float p : prices) {
    // The time is a day number with the hour as its fraction: .375 of a day is 9 hours, and the
    // whole value is the 1/2/2024 9:00:00 AM that the locale test looks for.
    auto level = TPrice::CreateAt(&w.ChartBox->Objects, TChartPoint{45293.375, p, 0, 0});
    level->Text = std::to_string(static_cast<int>(p));
    w.ChartBox->RootSet().Add(std::move(level));
  }
}
// Prices come in the order of the set itself, so comparing the result checks order as well as
// content.
std::vector<float> Levels(TChartChildWindow& w) {
  std::vector<float> prices;
  TLineSet& root = w.ChartBox->RootSet();
  for (int i = 0; i < root.Count(); ++i) prices.push_back(root.GetItem(i)->Price1());
  return prices;
}
// Read in binary so that two snapshots can be compared byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AreaFixture, UndoGivesTheObjectsBackInTheirOrder) {
  auto* chart = new TChartChildWindow;
  chart->AddToArea(area);
  AddLevels(*chart, {100, 200, 300});
  chart->SaveUndoSnapshot();
  // The snapshot holds them from the last to the first, as group files do.
  const std::string file = ReadFile(chart->UndoManager->GetFileName(0));
  const auto c = file.find("price1=\"300\""), b = file.find("price1=\"200\""),
             a = file.find("price1=\"100\"");
  // Checking a alone is enough: npos is the largest size_t, so with a found and c < b < a the
  // other two were found as well.
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(c, b);
  EXPECT_LT(b, a);
  // The set now holds only a foreign level, so the restore has to remove 999 as well as bring the
  // three back.
  chart->ChartBox->RootSet().Clear();
  AddLevels(*chart, {999});
  chart->RestoreUndoSnapshot();
  EXPECT_EQ(Levels(*chart), (std::vector<float>{100, 200, 300}));
  // A price level has a price label: the label column shows.
  EXPECT_FALSE(chart->PriceLabelColumn->isHidden());
}

TEST_F(AreaFixture, UndoFilesDoNotDependOnTheLocale) {
  auto* chart = new TChartChildWindow;
  chart->AddToArea(area);
  // 1234.56 has no exact float; the nearest one is 1234.56005859375, the text expected in the file
  // below.
  AddLevels(*chart, {1234.56f});
  chart->SaveUndoSnapshot();
  const std::string plain = ReadFile(chart->UndoManager->GetFileName(0));
  {
    CommaLocale comma;
    // Without a comma locale in force both snapshots would match whatever the code did, so the
    // test stops here.
    ASSERT_TRUE(comma.Active());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    chart->SaveUndoSnapshot();
    // Qt's default locale belongs to the whole process and does not end with this block, so it is
    // set to C by hand for the tests that follow.
    QLocale::setDefault(QLocale::c());
  }
  EXPECT_EQ(ReadFile(chart->UndoManager->GetFileName(1)), plain);
  EXPECT_NE(plain.find("1234.56005859375"), std::string::npos);
  EXPECT_NE(plain.find("1/2/2024 9:00:00 AM"), std::string::npos);
}

TEST_F(AreaFixture, PlacementGoesToTheRootsSettingsFile) {
  TempDir elsewhere;
  const auto cwd = std::filesystem::current_path();
  // The working directory is moved to an empty folder, so a settings file opened by a relative
  // name would turn up there and be noticed.
  std::filesystem::current_path(elsewhere.Path());
  NumbersWindow* w = Open({40, 50, 310, 220});
  w->SavePlacement("quoteWindow");
  // Put back before the checks and before the temporary folder goes, since the directory is shared
  // by all tests of the process.
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(elsewhere.File("VX.INI")));
  const std::string ini = root.Read("VX.INI");
  EXPECT_NE(ini.find("[quoteWindow]"), std::string::npos);
  EXPECT_NE(ini.find("Left=40"), std::string::npos);

  NumbersWindow* other = Open({0, 0, 200, 100});
  other->RestorePlacement("quoteWindow");
  EXPECT_EQ(other->Frame()->geometry(), QRect(40, 50, 310, 220));
  other->RestorePlacement("noSuchWindow");  // nothing stored: nothing changes
  EXPECT_EQ(other->Frame()->geometry(), QRect(40, 50, 310, 220));
}

TEST_F(AreaFixture, ActivationSelectsTheTabAndClosingRemovesIt) {
  Tabs tabs;
  NumbersWindow* a = Open({0, 0, 300, 200});
  NumbersWindow* b = Open({50, 50, 300, 200});
  a->SetScreenManager(&tabs);
  b->SetScreenManager(&tabs);
  a->UpdateCaption();
  b->UserTitle = "B";
  b->UpdateCaption();
  // Opening may already have logged selections, so a and then b are activated explicitly and only
  // the last two entries are compared.
  area.setActiveSubWindow(a->SubWindow());
  area.setActiveSubWindow(b->SubWindow());
  ASSERT_GE(tabs.log.size(), 2u);
  EXPECT_EQ(tabs.log[tabs.log.size() - 2], "select Quote List");
  EXPECT_EQ(tabs.log.back(), "select B");
  QPointer<QMdiSubWindow> sub = b->SubWindow();
  sub->close();
  // Objects freed with deleteLater wait for an event loop, which does not run here, so the pending
  // deletions are delivered by hand. The QPointer then turns null by itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_NE(std::find(tabs.log.begin(), tabs.log.end(), "remove B"), tabs.log.end());
  EXPECT_TRUE(sub.isNull());  // the window frees itself
}

TEST(WindowKinds, ChartWindowsAnswerTheirElementNameAndKind) {
  EXPECT_EQ(TChartChildWindow::XmlTag(), "chart");
  // Held through the base class, so the answers below must come from the overrides; XmlTag is
  // static and is asked of the class itself.
  std::unique_ptr<TVxMDIBaseForm> w = std::make_unique<TChartChildWindow>(&DefaultShellHost());
  EXPECT_EQ(w->WindowType(), 0);
  EXPECT_TRUE(w->ReservedFlag());
  // The base's answers.
  TVxMDIBaseForm base;
  EXPECT_EQ(base.WindowType(), -1);
  EXPECT_FALSE(base.ReservedFlag());
  EXPECT_TRUE(base.ReservedQuery());
  EXPECT_EQ(TVxMDIBaseForm::XmlTag(), "");
}

}  // namespace

}  // namespace vx
