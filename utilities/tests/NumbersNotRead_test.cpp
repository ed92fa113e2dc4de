// A number of a workspace that is empty, no number or outside what its field holds, opened and
// saved as the program does: named with the file, its line and the value as written, the file as
// it was kept before the save writes over it, a drawing left out rather than drawn at 0, and the
// save writing nothing made of the value.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/services/ScriptedPrompt.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/testsupport/KeptCopies.h"
#include "utilities/tests/PartialReadKinds.h"

namespace vx {

namespace {

// Line 7 the drawing given, line 8 a price level beside it, line 10 an RSI pane, line 11 the
// chart state with the attributes given.
std::string WorkspaceWith(const std::string& Drawing, const std::string& Rsi,
                          const std::string& State) {
  std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<VX4 version=\"4.01\">\n"
      "<Workspace lastBars=\"1\">\n"
      "<chart windowType=\"0\" userTitle=\"One\">\n"
      "<chartbox chartNumber=\"1\" chartType=\"D\">\n"
      "<lineSet>\n"
      "{DRAWING}\n"
      "<price time1=\"1/12/2000\" price1=\"104\" time2=\"1/12/2000\" price2=\"104\"/>\n"
      "</lineSet></chartbox>\n"
      "<timeStudies><rsi {RSI}/></timeStudies>\n"
      "<state {STATE}/>\n"
      "</chart>\n"
      "</Workspace>\n"
      "</VX4>\n";
  for (const auto& [mark, with] : {std::pair<std::string, std::string>{"{DRAWING}", Drawing},
                                   {"{RSI}", Rsi},
                                   {"{STATE}", State}})
    text.replace(text.find(mark), mark.size(), with);
  return text;
}

// The same with a trend at line 7 holding the attributes given.
std::string Workspace(const std::string& Trend, const std::string& Rsi, const std::string& State) {
  return WorkspaceWith(
      "<trend time1=\"1/10/2000\" time2=\"2/10/2000\" price2=\"110\" " + Trend + "/>", Rsi, State);
}

// What opening and saving Bytes as a workspace said of the read in part, the copies kept of it
// (each checked to hold Bytes) and the drawings of the saved chart, sorted.
struct TOpenedAndSaved {
  std::string Path;
  std::vector<std::string> Said, Kept, Drawings;
  pugi::xml_document Saved;
};

void OpenAndSave(const std::string& Bytes, TOpenedAndSaved& Out) {
  TempDir root;
  Out.Path = root.Write("Groups/Demo/Numbers.vxw", Bytes);
  TScriptedPrompt prompt;
  OpenAndSaveWorkspace(root, Out.Path);
  Out.Kept = KeptCopies(Out.Path);
  for (const std::string& k : Out.Kept) EXPECT_EQ(ReadWholeFile(k), Bytes);
  for (const auto& m : prompt.Messages)
    if (m.Text.find("was read in part") != std::string::npos) Out.Said.push_back(m.Text);
  ASSERT_TRUE(LoadXmlFile(Out.Saved, Out.Path));
  const pugi::xml_node chart = Out.Saved.document_element().child("Workspace").child("chart");
  for (const pugi::xml_node d : chart.child("chartbox").child("lineSet").children())
    Out.Drawings.emplace_back(d.name());
  std::sort(Out.Drawings.begin(), Out.Drawings.end());
}

TEST(NumbersNotRead, AreNamedKeptAndNeverDrawnAtZero) {
  const std::string trend = "price1=\"105\"", rsi = "length=\"14\"", state = "barType=\"1\"";
  struct Case {
    const char* Name;
    std::string Trend, Rsi, State;
    std::string Named;  // the line of the message
    // The element of the value in the saved file (none: the trend, left out), the attribute and
    // what it holds.
    const char* Element;
    const char* Attribute;
    const char* Saved;
  } cases[] = {
      {"an empty price", "price1=\"\"", rsi, state,
       "line 7: the <trend> is left out: its price1 \"\" is no number", "", "", ""},
      {"a price past what a single holds", "price1=\"1e39\"", rsi, state,
       "line 7: the <trend> is left out: its price1 \"1e39\" is no number from -3.4e+38 to "
       "3.4e+38",
       "", "", ""},
      {"a pen style past the last", trend + " penStyle=\"300\"", rsi, state,
       "line 7: the <trend> is left out: its penStyle \"300\" is no whole number from 0 to 5", "",
       "", ""},
      {"an extension past the last", trend + " extension=\"257\"", rsi, state,
       "line 7: the <trend> is left out: its extension \"257\" is no whole number from 0 to 5", "",
       "", ""},
      {"an empty RSI length", trend, "length=\"\"", state,
       "line 10: the attribute length=\"\" of <rsi> is no whole number", "rsi", "length", "1"},
      {"a bar type past the five", trend, rsi, "barType=\"9\"",
       "line 11: the attribute barType=\"9\" of <state> is no whole number from 0 to 4", "state",
       "barType", "2"},
  };
  // One case: an assertion that fails ends it alone.
  auto run = [](const Case& c) {
    TempDir root;
    const std::string bytes = Workspace(c.Trend, c.Rsi, c.State);
    const std::string path = root.Write("Groups/Demo/Numbers.vxw", bytes);
    TScriptedPrompt prompt;
    OpenAndSaveWorkspace(root, path);

    const std::vector<std::string> kept = KeptCopies(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(kept[0]), bytes);
    std::vector<std::string> said;
    for (const auto& m : prompt.Messages)
      if (m.Text.find("was read in part") != std::string::npos) said.push_back(m.Text);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "\"" + path + "\" was read in part; this was left out:\r\n" + c.Named +
                        "\r\nThe file as it was is kept as \"" + kept[0] + "\"."}));

    pugi::xml_document saved;
    ASSERT_TRUE(LoadXmlFile(saved, path));
    const pugi::xml_node chart = saved.document_element().child("Workspace").child("chart");
    std::vector<std::string> drawings;
    for (const pugi::xml_node d : chart.child("chartbox").child("lineSet").children())
      drawings.emplace_back(d.name());
    std::sort(drawings.begin(), drawings.end());
    const bool leftOut = *c.Element == '\0';
    const std::vector<std::string> drawn = {"price", "trend"};
    EXPECT_EQ(drawings, leftOut ? std::vector<std::string>{"price"} : drawn);
    if (!leftOut) {
      const pugi::xml_node e = chart.find_node(
          [&](const pugi::xml_node& n) { return std::string(n.name()) == c.Element; });
      EXPECT_STREQ(e.attribute(c.Attribute).value(), c.Saved);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    run(c);
  }
}

// Every number and date of every kind of drawing, past what its field holds or empty: named
// with its line, the file kept as it was, and the drawing neither drawn nor saved at another
// value (a price of 1e39 as 0, a wave of 300 as 44, an empty date as 1/1/2000).
TEST(NumbersNotRead, EveryFieldOfADrawingIsNamedAndTheDrawingNeverSavedAtAnother) {
  // The corners and prices a drawing of any kind stands at.
  const std::string at = "time1=\"1/10/2000\" price1=\"105\" time2=\"2/10/2000\" price2=\"110\" ";
  const std::string single = "is no number from -3.4e+38 to 3.4e+38";
  const std::string tiny = "is no number a single holds (it would be 0)";
  struct Case {
    const char* Name;
    std::string Drawing;  // the element at line 7
    std::string Named;    // what the message says of it, after "line 7: the <...> is left out: "
  } cases[] = {
      {"a level's ratio past a single", "<price " + at + "value=\"1e39\"/>",
       "its value \"1e39\" " + single},
      {"a level's wave past a byte", "<price " + at + "endOfWave=\"300\"/>",
       "its endOfWave \"300\" is no whole number from 0 to 6"},
      {"a level's wave past wave C", "<price " + at + "endOfWave=\"7\"/>",
       "its endOfWave \"7\" is no whole number from 0 to 6"},
      {"a level's empty switch", "<price " + at + "usePercent=\"\"/>",
       "its usePercent \"\" is no switch (0 or 1)"},
      {"a time line's count past a single", "<time " + at + "value=\"1e39\"/>",
       "its value \"1e39\" " + single},
      {"a time line's count a single holds as 0", "<time " + at + "value=\"1e-50\"/>",
       "its value \"1e-50\" " + tiny},
      {"a bar label's price past a single", "<barLabel " + at + "barPrice=\"1e39\"/>",
       "its barPrice \"1e39\" " + single},
      {"a bar label's empty switch", "<barLabel " + at + "showDate=\"\"/>",
       "its showDate \"\" is no switch (0 or 1)"},
      {"a square's ticks past a byte", "<PTsqr " + at + "ticks=\"300\"/>",
       "its ticks \"300\" is no whole number from 0 to 255"},
      {"a trend's price a single holds as 0",
       "<trend time1=\"1/10/2000\" price1=\"1e-50\" time2=\"2/10/2000\" price2=\"110\"/>",
       "its price1 \"1e-50\" " + tiny},
      {"a trend's empty first date",
       "<trend time1=\"\" price1=\"105\" time2=\"2/10/2000\" price2=\"110\"/>",
       "its time1 \"\" is no date"},
      {"a trend's empty second date",
       "<trend time1=\"1/10/2000\" price1=\"105\" time2=\"\" price2=\"110\"/>",
       "its time2 \"\" is no date"},
      {"a text's empty font size", "<text " + at + "fontSize=\"\"/>",
       "its fontSize \"\" is no whole number"},
      {"a text's empty switch", "<text " + at + "bold=\"\"/>",
       "its bold \"\" is no switch (0 or 1)"},
  };
  // One case: an assertion that fails ends it alone.
  auto run = [](const Case& c) {
    const std::string bytes = WorkspaceWith(c.Drawing, "length=\"14\"", "barType=\"1\"");
    TOpenedAndSaved done;
    OpenAndSave(bytes, done);
    ASSERT_EQ(done.Kept.size(), 1u);
    const std::string tag = c.Drawing.substr(1, c.Drawing.find(' ') - 1);
    EXPECT_EQ(
        done.Said,
        (std::vector<std::string>{"\"" + done.Path + "\" was read in part; this was left out:\r\n" +
                                  "line 7: the <" + tag + "> is left out: " + c.Named +
                                  "\r\nThe file as it was is kept as \"" + done.Kept[0] + "\"."}));
    EXPECT_EQ(done.Drawings, std::vector<std::string>{"price"});  // the level beside it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    run(c);
  }
}

// The workspace of the trend at line 7 with these attributes added to its chart box (line 5) and
// this element inside its RSI pane (line 10); its swings have the primary degree a time band
// needs.
std::string WorkspaceOfBox(const std::string& Box, const std::string& InRsi) {
  std::string text = Workspace("price1=\"105\"", "length=\"14\"", "barType=\"1\"");
  const std::string box = "<chartbox chartNumber=\"1\" chartType=\"D\"";
  text.replace(text.find(box), box.size(), box + " " + Box);
  const std::string lines = "<lineSet>";
  text.replace(text.find(lines), lines.size(), "<swings primaryDegree=\"1\"/>" + lines);
  const std::string rsi = "<rsi length=\"14\"/>";
  text.replace(text.find(rsi), rsi.size(), "<rsi length=\"14\">" + InRsi + "</rsi>");
  return text;
}

// The chart box's frozen scale and first loaded day and a pane's time band, each holding a value
// its field cannot hold: named with its line, the file kept as it was, the chart opened, and the
// save writing what the program writes for the workspace without that value (the scale following
// the bars, the last bars loaded, no band), never the value turned into another (a bound of 1e39
// as 0, an empty date as the first loaded day or 1/1/2000) and never the band gone unsaid.
TEST(NumbersNotRead, TheChartBoxAndTheTimeBandNameWhatTheyCannotHold) {
  const std::string band =
      "time=\"1/25/2000\" prevTime=\"1/14/2000\" topLeft=\"1\" topRight=\"5\" name=\"Band\"";
  const std::string single = "is no number from -3.4e+38 to 3.4e+38";
  struct Case {
    const char* Name;
    std::string Box, InRsi;  // as read
    std::vector<std::string> Named;
    std::string SameBox, SameInRsi;  // the workspace whose save it equals
  } cases[] = {
      {"a frozen scale past a single",
       "freezeScale=\"1\" freezeScaleMin=\"1e39\" freezeScaleMax=\"1e39\"",
       "",
       {"line 5: the attribute freezeScaleMin=\"1e39\" of <chartbox> " + single,
        "line 5: the attribute freezeScaleMax=\"1e39\" of <chartbox> " + single},
       "freezeScale=\"0\"",
       ""},
      {"a frozen scale's low past a single",
       "freezeScale=\"1\" freezeScaleMin=\"-1e39\" freezeScaleMax=\"120\"",
       "",
       {"line 5: the attribute freezeScaleMin=\"-1e39\" of <chartbox> " + single},
       "freezeScale=\"0\" freezeScaleMax=\"120\"",
       ""},
      {"a frozen scale's high a single holds as 0",
       "freezeScale=\"1\" freezeScaleMin=\"90\" freezeScaleMax=\"1e-50\"",
       "",
       {"line 5: the attribute freezeScaleMax=\"1e-50\" of <chartbox> is no number a single "
        "holds (it would be 0)"},
       "freezeScale=\"0\" freezeScaleMin=\"90\"",
       ""},
      {"an empty first loaded day",
       "firstBar=\"\"",
       "",
       {"line 5: the attribute firstBar=\"\" of <chartbox> is no date"},
       "",
       ""},
      {"a time band of empty dates",
       "",
       "<timeBand time=\"\" prevTime=\"\" topLeft=\"1\" topRight=\"5\" name=\"Band\"/>",
       {"line 10: the <timeBand> is left out: its time \"\" is no date"},
       "",
       ""},
      {"a time band of an empty earlier date",
       "",
       "<timeBand time=\"1/25/2000\" prevTime=\"\" topLeft=\"1\" topRight=\"5\"/>",
       {"line 10: the <timeBand> is left out: its prevTime \"\" is no date"},
       "",
       ""},
      {"a time band's offset past a whole number",
       "",
       "<timeBand " + band + " bottomRight=\"3000000000\"/>",
       {"line 10: the <timeBand> is left out: its bottomRight \"3000000000\" is no whole number"},
       "",
       ""},
  };
  // The band as read is saved as it stands: what a band left out would have been.
  {
    TOpenedAndSaved whole;
    OpenAndSave(WorkspaceOfBox("", "<timeBand " + band + "/>"), whole);
    EXPECT_TRUE(whole.Said.empty());
    const pugi::xml_node saved =
        whole.Saved.document_element()
            .child("Workspace")
            .child("chart")
            .find_node([](const pugi::xml_node& n) { return std::string(n.name()) == "timeBand"; });
    EXPECT_STREQ(saved.attribute("name").value(), "Band");
  }
  // One case: an assertion that fails ends it alone.
  auto run = [](const Case& c) {
    TOpenedAndSaved done, same;
    OpenAndSave(WorkspaceOfBox(c.Box, c.InRsi), done);
    ASSERT_EQ(done.Kept.size(), 1u);
    std::string lines;
    for (const std::string& n : c.Named) lines += n + "\r\n";
    EXPECT_EQ(done.Said, (std::vector<std::string>{
                             "\"" + done.Path + "\" was read in part; this was left out:\r\n" +
                             lines + "The file as it was is kept as \"" + done.Kept[0] + "\"."}));
    EXPECT_EQ(done.Drawings, (std::vector<std::string>{"price", "trend"}));  // the chart opened

    OpenAndSave(WorkspaceOfBox(c.SameBox, c.SameInRsi), same);
    EXPECT_TRUE(same.Said.empty());
    std::ostringstream saved, expected;
    for (pugi::xml_document* d : {&done.Saved, &same.Saved})  // each window's own
      d->document_element().child("Workspace").child("chart").remove_attribute("id");
    done.Saved.save(saved);
    same.Saved.save(expected);
    EXPECT_EQ(saved.str(), expected.str());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    run(c);
  }
}

}  // namespace

}  // namespace vx
