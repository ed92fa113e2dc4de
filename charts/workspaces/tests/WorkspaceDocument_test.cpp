// The workspace document's reader over hand-written files: the defaults of what a file leaves
// out, the elements kept whole, the windows the program does not know, and the files it refuses;
// the writer's two layouts of one document.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/settings/SaveLeftovers.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/StaleSaves.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace {

std::string Wrapped(const std::string& windows, const std::string& attributes = "") {
  return "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><Workspace" + attributes + ">" + windows +
         "</Workspace></VX4>\n";
}

TEST(WorkspaceReader, WhatAFileLeavesOutAndWhatItKeeps) {
  TWorkspaceDocument doc;
  ASSERT_TRUE(ReadWorkspaceText(
      Wrapped(
          "<chart width='abc' height='-30' left='7'><chartbox chartNumber='4' chartType='Daily'>"
          "<gentick isEvening='1'/><lineSet><trend price1='10'/></lineSet></chartbox>"
          "<timeStudies><rsi/></timeStudies></chart>"
          "text<Chart id='5'/><quoteList userTitle='Q &amp; A'/>",
          " pdl='1' selectedIndex='x'"),
      doc));
  EXPECT_TRUE(doc.LastBars);
  EXPECT_TRUE(doc.Pdl);
  EXPECT_FALSE(doc.Dpl);
  EXPECT_EQ(doc.SelectedIndex, -1);
  EXPECT_EQ(doc.OtherNodes, 1);  // the text between the windows
  ASSERT_EQ(doc.Windows.size(), 3u);

  const TWorkspaceWindow& chart = doc.Windows[0];
  EXPECT_EQ(chart.Tag, "chart");
  EXPECT_EQ(chart.Left, 7);
  EXPECT_EQ(chart.Top, std::nullopt);
  EXPECT_EQ(chart.Width, std::nullopt);  // not a number: the window keeps its own
  EXPECT_EQ(chart.Height, -30);
  ASSERT_TRUE(chart.Chart && chart.Chart->ChartBox);
  EXPECT_EQ(chart.Chart->Id, std::nullopt);
  const TWorkspaceChartBox& box = *chart.Chart->ChartBox;
  EXPECT_EQ(box.ChartNumber, 4);
  EXPECT_EQ(box.ChartType, "Daily");
  EXPECT_EQ(box.TopMargin, 7);
  EXPECT_EQ(box.BottomMargin, 4);
  EXPECT_EQ(box.BarCount, -1);
  EXPECT_EQ(box.FirstBar, 0);
  EXPECT_EQ(box.SwingsKind, "atr");
  EXPECT_EQ(box.Spread.Operation, ' ');
  EXPECT_EQ(box.Spread.Factor2, 1);
  ASSERT_TRUE(box.GenTick);
  EXPECT_TRUE(box.GenTick->IsDay);
  EXPECT_TRUE(box.GenTick->IsEvening);
  EXPECT_EQ(box.GenTick->BarsPerDay, 1);
  EXPECT_EQ(box.GenTick->ExtendPct, 90);
  EXPECT_FALSE(box.WaveBands);
  ASSERT_TRUE(box.LineSet);
  EXPECT_STREQ(box.LineSet.Node().first_child().attribute("price1").value(), "10");
  ASSERT_TRUE(chart.Chart->TimeStudies);
  EXPECT_STREQ(chart.Chart->TimeStudies.Node().first_child().name(), "rsi");
  EXPECT_FALSE(chart.Chart->Update);
  EXPECT_FALSE(chart.Chart->State);

  // Names are compared with case: "Chart" is no chart window.
  EXPECT_EQ(doc.Windows[1].Tag, "Chart");
  EXPECT_FALSE(doc.Windows[1].Chart);
  EXPECT_EQ(doc.Windows[2].UserTitle, "Q & A");

  // The kept elements outlive the text they were read from.
  const TWorkspaceDocument copy = doc;
  doc = TWorkspaceDocument{};
  EXPECT_STREQ(copy.Windows[0].Chart->ChartBox->LineSet.Node().first_child().name(), "trend");
}

// A title past the limit is cut and named with its line among what the read left out (the file
// as it was is then kept before a save writes the cut title); the rest loads.
TEST(WorkspaceReader, LongTitlesAreCutAndNamed) {
  TempDir dir;
  // Two-byte characters across the limit: the cut never splits one.
  std::string title = "x";
  while (title.size() < kMaxTitleLength + 100) title += "\xC3\xA9";
  const std::string text =
      Wrapped("\n<quoteList userTitle='short'/>\n<alertGrid\n userTitle='" + title +
              "'/>\n<chart userTitle='" + title.substr(0, kMaxTitleLength - 1) + "'/>\n");
  const std::string file = dir.Write("long.vxw", text);
  TWorkspaceDocument doc;
  ASSERT_TRUE(ReadWorkspaceFile(file, doc));
  ASSERT_EQ(doc.Windows.size(), 3u);
  EXPECT_EQ(doc.Windows[0].UserTitle, "short");
  EXPECT_EQ(doc.Windows[1].UserTitle, title.substr(0, kMaxTitleLength - 1));
  EXPECT_EQ(doc.Windows[2].UserTitle, title.substr(0, kMaxTitleLength - 1));
  const std::vector<std::string> cut{
      "line 4: the title of the alertGrid window is longer than 1024 characters; it was cut."};
  ASSERT_TRUE(doc.Source);
  EXPECT_EQ(doc.Source->LeftOut(), cut);
  ASSERT_TRUE(ReadWorkspaceText(text, doc));
  EXPECT_EQ(doc.Source->LeftOut(), cut);
}

// Elements nested this deep in place of the workspace: the reader must neither fail on them nor
// walk them by recursion.
std::string Nested(size_t Depth) {
  std::string text = "<VX4 version='4.01'>";
  for (size_t i = 0; i < Depth; ++i) text += "<chart>";
  for (size_t i = 0; i < Depth; ++i) text += "</chart>";
  return text + "</VX4>";
}

TEST(WorkspaceReader, DamagedFilesAreRefusedAndChangeNothing) {
  const std::string damaged[] = {
      "",
      "<VX4><Workspace><chart>",
      "just text",
      "<VX4><Workspace></VX4>",
      "<VX4><Workspace><chart left='1/></Workspace></VX4>",
      // Well-formed, and no workspace in it.
      "<VX4 version='4.01'/>",
      "<VX4 version='4.01'><Workspaces><chart/></Workspaces></VX4>",
      "<VX4><chart><Workspace/></chart></VX4>",
      Nested(100000),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 80));
    TWorkspaceDocument doc;
    doc.SelectedIndex = 3;
    doc.Windows.resize(2);
    EXPECT_FALSE(ReadWorkspaceText(text, doc));
    EXPECT_EQ(doc.SelectedIndex, 3);
    EXPECT_EQ(doc.Windows.size(), 2u);
  }
  TempDir t;
  TWorkspaceDocument doc;
  doc.Windows.resize(1);
  EXPECT_FALSE(ReadWorkspaceFile(t.File("missing.vxw"), doc));
  EXPECT_EQ(doc.Windows.size(), 1u);

  EXPECT_FALSE(ReadWorkspaceFile(t.Write("nested.vxw", Nested(100000)), doc));
  EXPECT_EQ(doc.Windows.size(), 1u);

  // Any root holds the workspace; an empty one opens, with no window.
  ASSERT_TRUE(ReadWorkspaceFile(
      t.Write("other.vxw", "<Other><Workspace><alertGrid/></Workspace></Other>"), doc));
  EXPECT_EQ(doc.Windows.size(), 1u);
  ASSERT_TRUE(ReadWorkspaceText("<VX4 version='4.01'><Workspace/></VX4>", doc));
  EXPECT_TRUE(doc.Windows.empty());
}

// One document in both layouts: the main window's keeps every attribute it holds and escapes by
// the XML library's rules, the builders' keeps what a built chart holds and escapes '>' as well.
// The windows a workspace carries unopened go back to their places among the open ones, and the
// selected tab becomes the selected window's place among them all.
TEST(WorkspaceDocument, CarriedWindowsGoBackToTheirPlaces) {
  auto windows = [](const std::vector<std::string>& tags) {
    std::vector<TWorkspaceWindow> w(tags.size());
    for (size_t i = 0; i < tags.size(); ++i) w[i].Tag = tags[i];
    return w;
  };
  struct Case {
    const char* Name;
    std::vector<std::string> Open;  // in tab order
    int SelectedTab;
    std::vector<std::pair<size_t, std::string>> Carried;  // place in the file, tag
    std::vector<std::string> Saved;
    int SelectedIndex;
  };
  const Case cases[] = {
      {"as read", {"a", "c"}, 1, {{1, "B"}, {3, "D"}}, {"a", "B", "c", "D"}, 2},
      {"first of all", {"b", "c"}, 0, {{0, "A"}}, {"A", "b", "c"}, 1},
      {"past the windows left", {"a"}, 0, {{2, "C"}, {5, "F"}}, {"a", "C", "F"}, 0},
      {"none open", {}, -1, {{0, "A"}, {1, "B"}}, {"A", "B"}, -1},
      {"nothing selected", {"a", "b"}, -1, {{0, "X"}}, {"X", "a", "b"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorkspaceDocument doc;
    doc.Windows = windows(c.Open);
    doc.SelectedIndex = c.SelectedTab;
    std::vector<TCarriedWindow> carried;
    for (const auto& [at, tag] : c.Carried) carried.push_back({at, windows({tag})[0]});
    PlaceCarriedWindows(doc, carried);
    std::vector<std::string> saved;
    for (const TWorkspaceWindow& w : doc.Windows) saved.push_back(w.Tag);
    EXPECT_EQ(saved, c.Saved);
    EXPECT_EQ(doc.SelectedIndex, c.SelectedIndex);
  }
}

TEST(WorkspaceWriter, BothLayoutsOfOneDocument) {
  TWorkspaceDocument doc;
  doc.SelectedIndex = 0;
  TWorkspaceWindow w;
  w.Tag = kChartElement;
  w.WindowStatus = 2;
  w.Left = 3;
  w.UserTitle = "a>b";
  w.Chart.emplace();
  w.Chart->Id = "9";
  w.Chart->ChartBox.emplace();
  w.Chart->ChartBox->Live = true;
  w.Chart->ChartBox->ChartType = "I";
  w.Chart->ChartBox->Symbol = "A>B";
  w.Chart->ChartBox->Interval = "5";
  w.Chart->ChartBox->BarCount = 20;
  w.Chart->State = TVxStateElement{};
  doc.Windows.push_back(w);

  const std::string saved = WorkspaceText(doc);
  EXPECT_NE(saved.find("<chart windowType=\"0\" windowStatus=\"2\" left=\"3\" userTitle=\"a>b\" "
                       "notes=\"\" id=\"9\">\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("symbol=\"A>B\" interval=\"5\" allSessions=\"0\" firstBar="),
            std::string::npos);
  EXPECT_NE(
      saved.find("      <state barType=\"2\" showBars=\"1\" showSwings=\"1\" showMarker=\"1\" "
                 "thickBars=\"0\" cd=\"0\" />\n"),
      std::string::npos);

  EXPECT_EQ(WorkspaceText(doc, TWorkspaceLayout::Built),
            "<?xml version=\"1.0\"?> \r\n<VX4 version=\"4.01\"> \r\n"
            "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\"> \r\n"
            "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
            "      <chartbox live=\"1\" chartNumber=\"0\" chartType=\"I\" symbol=\"A&gt;B\" "
            "barCount=\"20\" interval=\"5\" allSessions=\"0\">\r\n"
            "      </chartbox>\r\n"
            "      <state barType=\"2\" showBars=\"1\" showSwings=\"1\" showMarker=\"1\" "
            "thickBars=\"0\" cd=\"0\"/>\r\n"
            "    </chart>\r\n"
            "  </Workspace> \r\n</VX4>\r\n");

  // Both read back to the same chart.
  for (TWorkspaceLayout layout : {TWorkspaceLayout::Saved, TWorkspaceLayout::Built}) {
    TWorkspaceDocument back;
    ASSERT_TRUE(ReadWorkspaceText(WorkspaceText(doc, layout), back));
    ASSERT_EQ(back.Windows.size(), 1u);
    ASSERT_TRUE(back.Windows[0].Chart && back.Windows[0].Chart->ChartBox);
    EXPECT_EQ(back.Windows[0].Chart->ChartBox->Symbol, "A>B");
    EXPECT_EQ(back.Windows[0].Chart->ChartBox->BarCount, 20);
    EXPECT_EQ(back.Windows[0].WindowStatus, 2);
  }
}

// A frozen scale comes back as it was frozen: three decimals as always when they give the same
// single back, more when a low price needs them. Files written with three decimals read as before.
TEST(WorkspaceWriter, FrozenScaleBoundsReadBackAsTheSameSingles) {
  struct Case {
    float Min, Max;
    const char *MinText, *MaxText;
  } cases[] = {
      {0.0002f, 0.0004f, "0.0002", "0.0004"},        // a penny share: "0.000" froze it at 0..100
      {1.08537f, 1.09012f, "1.08537", "1.09012"},    // a currency pair
      {2191.86f, 3393.52f, "2191.860", "3393.520"},  // as written before
      {1234.5677f, 0.000125f, "1234.5677", "0.000125"},  // spaced 0.000122 near 1234
      {-0.5f, 1e9f, "-0.500", "1000000000.000"},
      {547965000.0f, 848000000.0f, "547964992.000", "848000000.000"},  // the single nearest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.MinText);
    TWorkspaceDocument doc;
    TWorkspaceWindow w;
    w.Tag = kChartElement;
    w.Chart.emplace();
    w.Chart->ChartBox.emplace();
    w.Chart->ChartBox->FreezeScale = true;
    w.Chart->ChartBox->FreezeScaleMin = c.Min;
    w.Chart->ChartBox->FreezeScaleMax = c.Max;
    doc.Windows.push_back(w);
    const std::string saved = WorkspaceText(doc);
    EXPECT_NE(saved.find("freezeScaleMin=\"" + std::string(c.MinText) + "\" freezeScaleMax=\"" +
                         c.MaxText + "\""),
              std::string::npos)
        << saved;
    TWorkspaceDocument back;
    ASSERT_TRUE(ReadWorkspaceText(saved, back));
    const TWorkspaceChartBox& box = *back.Windows.at(0).Chart->ChartBox;
    EXPECT_TRUE(box.FreezeScale);
    EXPECT_EQ(box.FreezeScaleMin, c.Min);
    EXPECT_EQ(box.FreezeScaleMax, c.Max);
  }

  // Written with three decimals before: the same bounds, written back as they stood.
  TWorkspaceDocument old;
  ASSERT_TRUE(ReadWorkspaceText(
      Wrapped("<chart><chartbox freezeScale='1' freezeScaleMin='1.085' freezeScaleMax='1.090'/>"
              "</chart>"),
      old));
  const TWorkspaceChartBox& box = *old.Windows.at(0).Chart->ChartBox;
  EXPECT_TRUE(box.FreezeScale);
  EXPECT_EQ(box.FreezeScaleMin, 1.085f);
  EXPECT_EQ(box.FreezeScaleMax, 1.09f);
  EXPECT_NE(WorkspaceText(old).find("freezeScaleMin=\"1.085\" freezeScaleMax=\"1.090\""),
            std::string::npos);
}

// What a workspace holds against how it is shown: each row changes one attribute or element of
// a saved workspace, and the text that decides the save question changes with what the user
// made and stays with the view.
TEST(WorkspaceWriter, ContentTextLeavesTheViewOut) {
  const std::string base = Wrapped(
      "<chart windowType='1' windowStatus='2' left='10' top='20' width='600' height='400' "
      "userTitle='' notes=''><chartbox firstVisibleBar='100' lastVisibleBar='180' topMargin='7' "
      "bottomMargin='4' freezeScale='0' chartNumber='4' chartType='D' barCount='500'>"
      "<lineSet><trend price1='10'/></lineSet></chartbox>"
      "<timeStudies timeStudySize='1' selectedIndex='0'><rsi/></timeStudies>"
      "<state showMarker='0' thickBars='0'/></chart><quoteList windowType='3' left='5'/>",
      " pdl='0' selectedIndex='0'");
  const struct {
    const char* name;
    const char* from;
    const char* to;
    bool changes;
  } cases[] = {
      // The view.
      {"window in front", " selectedIndex='0'>", " selectedIndex='1'>", false},
      {"window moved", "left='10' top='20'", "left='90' top='70'", false},
      {"window resized", "width='600' height='400'", "width='300' height='200'", false},
      {"window restored", "windowStatus='2'", "windowStatus='0'", false},
      {"quote list moved", "left='5'", "left='55'", false},
      {"scrolled", "firstVisibleBar='100' lastVisibleBar='180'",
       "firstVisibleBar='20' lastVisibleBar='100'", false},
      {"margins drawn", "topMargin='7' bottomMargin='4'", "topMargin='30' bottomMargin='12'",
       false},
      {"more bars read", "barCount='500'", "barCount='501'", false},
      {"scale following the bars", "freezeScale='0'",
       "freezeScale='0' freezeScaleMin='10.5' freezeScaleMax='20'", false},
      {"marker shown", "showMarker='0'", "showMarker='1'", false},
      {"indicator tab", "<timeStudies timeStudySize='1' selectedIndex='0'>",
       "<timeStudies timeStudySize='1' selectedIndex='1'>", false},
      // What the user made.
      {"a drawing", "<trend price1='10'/>", "<trend price1='10'/><trend price1='12'/>", true},
      {"a drawing moved", "price1='10'", "price1='11'", true},
      {"scale frozen", "freezeScale='0'", "freezeScale='1'", true},
      {"an indicator", "<rsi/>", "<rsi/><macd/>", true},
      {"indicator pane size", "timeStudySize='1'", "timeStudySize='2'", true},
      {"thick bars", "thickBars='0'", "thickBars='1'", true},
      {"notes", "notes=''", "notes='watch'", true},
      {"title", "userTitle=''", "userTitle='Mine'", true},
      {"another chart", "chartNumber='4'", "chartNumber='5'", true},
      {"levels button", "pdl='0'", "pdl='1'", true},
      {"a window closed", "<quoteList windowType='3' left='5'/>", "", true},
  };
  TWorkspaceDocument doc;
  ASSERT_TRUE(ReadWorkspaceText(base, doc));
  const std::string content = WorkspaceContentText(doc);
  for (const auto& c : cases) {
    std::string text = base;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    text.replace(at, std::string(c.from).size(), c.to);
    TWorkspaceDocument changed;
    ASSERT_TRUE(ReadWorkspaceText(text, changed)) << c.name;
    // Every row is a change of what Save writes.
    EXPECT_NE(WorkspaceText(changed), WorkspaceText(doc)) << c.name;
    EXPECT_EQ(WorkspaceContentText(changed) != content, c.changes) << c.name;
  }
}

}  // namespace

// A workspace file the user made read-only is kept as it is, and the save says why, naming it.
TEST(WorkspaceWriter, AReadOnlyWorkspaceIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.Write("Mine.vxw", "<VX4 version=\"4.01\"><Workspace/></VX4>\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  TWorkspaceDocument doc;
  doc.Windows.push_back(TWorkspaceWindow{});
  try {
    SaveWorkspaceDocument(doc, path);
    ADD_FAILURE() << "replaced";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "\"" + path + "\" is read-only and is not replaced: Permission denied");
  }
  EXPECT_EQ(dir.Read("Mine.vxw"), "<VX4 version=\"4.01\"><Workspace/></VX4>\n");
}

// A saved workspace is the same file to its other users (another user's of another group, a
// file with a second name): it keeps its owner, group and permissions, and every name it has
// shows what was saved. Workspaces of other owners need root to be made.
TEST(WorkspaceWriter, ASavedWorkspaceKeepsItsOwnerGroupModeAndNames) {
  const struct {
    const char* Name;
    mode_t Mode;
    bool Others;  // owned by another user and group
    bool SecondName;
  } cases[] = {
      {"another's", 0664, true, false},
      {"with a second name", 0644, false, true},
      {"another's, with a second name", 0660, true, true},
  };
  int run = 0;
  for (const auto& c : cases) {
    if (c.Others && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.Name);
    ++run;
    TempDir dir;
    const std::string path = dir.Write("Metals.vxw", "<VX4 version=\"4.01\"><Workspace/></VX4>\n");
    if (c.Others) {
      ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
    if (c.SecondName) {
      ASSERT_EQ(::link(path.c_str(), dir.File("Gold.vxw").c_str()), 0);
    }
    const TFileKeeping before = FileKeepingOf(path, c.SecondName);
    TWorkspaceDocument doc;
    doc.Windows.push_back(TWorkspaceWindow{});
    ASSERT_NO_THROW(SaveWorkspaceDocument(doc, path));
    EXPECT_EQ(FileKeepingOf(path, c.SecondName), before);
    const std::string saved = dir.Read("Metals.vxw");
    EXPECT_EQ(saved, WorkspaceText(doc));
    if (c.SecondName) {
      EXPECT_EQ(dir.Read("Gold.vxw"), saved);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1 + c.SecondName);
  }
  EXPECT_GT(run, 0);
}

// A workspace with a second name is written in place, and a save killed at its first write leaves
// it empty under both names. The next start puts it back whole as that save wrote it, keeping its
// owner, mode, inode and names, says so with what became of its copies, and the workspace then
// opens with every window; nothing is left beside it, and the start after that has nothing to say.
TEST(WorkspaceWriter, AWorkspaceCutWhileWrittenInPlaceIsWholeAgainAtTheNextStart) {
  namespace fs = std::filesystem;
  TestRoot root;
  const std::string group = RootPath("Groups") + "/Demo";
  fs::create_directories(group);
  const std::string path = group + "/SP500.vxw", second = RootPath("Groups") + "/SP500-second.vxw";
  TWorkspaceDocument old;
  old.Windows.push_back(TWorkspaceWindow{});
  SaveWorkspaceDocument(old, path);
  ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
  const TFileKeeping before = FileKeepingOf(path, true);
  TWorkspaceDocument doc;
  for (const char* title : {"Gold", "Silver", "Copper"}) {
    TWorkspaceWindow window;
    window.UserTitle = title;
    doc.Windows.push_back(window);
  }
  SaveCutInChild([&] { SaveWorkspaceDocument(doc, path); });
  ASSERT_EQ(root.Read("Groups/SP500-second.vxw"), "");  // as it stands: a read would put it back
  std::string copy, made;
  for (const auto& e : fs::directory_iterator(group)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("SP500.vxw.old-")) copy = e.path().string();
    if (IsSaveTemporaryName(name)) made = e.path().string();
  }
  ASSERT_FALSE(copy.empty());
  ASSERT_FALSE(made.empty());

  EXPECT_EQ(ClearSaveLeftovers(),
            "A save of \"" + path +
                "\" was cut off while it wrote the file in place (the program ended during it). "
                "The file is put back whole as that save wrote it, from its new version \"" +
                made + "\"; that copy and the copy of the file as it was before, \"" + copy +
                "\", are removed.");
  EXPECT_EQ(FileKeepingOf(path, true), before);
  EXPECT_EQ(ReadWholeFile(path), WorkspaceText(doc));
  EXPECT_EQ(ReadWholeFile(second), WorkspaceText(doc));
  TWorkspaceDocument read;
  ASSERT_TRUE(ReadWorkspaceFile(path, read));
  ASSERT_EQ(read.Windows.size(), 3u);
  EXPECT_EQ(read.Windows[2].UserTitle, "Copper");
  EXPECT_EQ(std::distance(fs::directory_iterator(group), {}), 1);
  EXPECT_EQ(ClearSaveLeftovers(), "");
}

}  // namespace vx
