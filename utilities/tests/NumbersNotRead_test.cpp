// A number of a workspace that is empty, no number or outside what its field holds, opened and
// saved as the program does: named with the file, its line and the value as written, the file as
// it was kept before the save writes over it, a drawing left out rather than drawn at 0, and the
// save writing nothing made of the value.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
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

// Line 7 a trend, line 8 a price level beside it, line 10 an RSI pane, line 11 the chart state,
// each with the attributes given.
std::string Workspace(const std::string& Trend, const std::string& Rsi, const std::string& State) {
  std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<VX4 version=\"4.01\">\n"
      "<Workspace lastBars=\"1\">\n"
      "<chart windowType=\"0\" userTitle=\"One\">\n"
      "<chartbox chartNumber=\"1\" chartType=\"D\">\n"
      "<lineSet>\n"
      "<trend time1=\"1/10/2000\" time2=\"2/10/2000\" price2=\"110\" {TREND}/>\n"
      "<price time1=\"1/12/2000\" price1=\"104\" time2=\"1/12/2000\" price2=\"104\"/>\n"
      "</lineSet></chartbox>\n"
      "<timeStudies><rsi {RSI}/></timeStudies>\n"
      "<state {STATE}/>\n"
      "</chart>\n"
      "</Workspace>\n"
      "</VX4>\n";
  for (const auto& [mark, with] :
       {std::pair<std::string, std::string>{"{TREND}", Trend}, {"{RSI}", Rsi}, {"{STATE}", State}})
    text.replace(text.find(mark), mark.size(), with);
  return text;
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

}  // namespace

}  // namespace vx
