/*
 * Builds workspace files into temporary folders and checks them in two ways: byte for byte against
 * expected text, and through pugixml, which shows that escaped values come back as they went in.
 * Other tests pin what those builds depend on: cutting the body out of a template, and deriving
 * chart type, bar type and file name from an interval or symbol. The failure test checks that a
 * rejected build leaves its folder empty. Tests that write files create their own TempDir, so they
 * do not see each other's output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "platform/testsupport/TempDir.h"
#include "charts/workspaces/WorkspaceFile.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// The fixed lines around every built workspace.
const std::string Head =
    "<?xml version=\"1.0\"?> \r\n"
    "<VX4 version=\"4.01\"> \r\n"
    "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\"> \r\n";
// The blank before CR LF after the first tag, and its absence after the last one, both count,
// because whole files are compared byte for byte.
const std::string Foot =
    "  </Workspace> \r\n"
    "</VX4>\r\n";

// The returned node points into Doc, so Doc must outlive it. A parse failure is recorded without
// ending the test; if the elements are not found the node is null, and lookups on it give empty
// values.
pugi::xml_node ParsedWorkspace(pugi::xml_document& Doc, const std::string& Path) {
  const pugi::xml_parse_result r = Doc.load_file(Path.c_str());
  EXPECT_TRUE(r) << Path << ": " << r.description();
  return Doc.child("VX4").child("Workspace");
}

}  // namespace

TEST(BuiltWorkspace, StoredChartTextAndName) {
  TempDir t;
  ASSERT_TRUE(BuildChartWorkspace(t.Str(), "S&P 500 Index: Daily/Weekly", 17, ""));
  // In a stored chart's name the colon and the slash each become an underscore, while the blanks
  // and the ampersand stay.
  const std::string file = "S&P 500 Index_ Daily_Weekly.vxw";
  // Without a template the body is empty, but its line remains as six blanks and CR LF.
  EXPECT_EQ(t.Read(file), Head +
                              "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
                              "      <chartbox live=\"0\" chartNumber=\"17\">\r\n"
                              "      </chartbox>\r\n"
                              "      \r\n"
                              "    </chart>\r\n" +
                              Foot);
  pugi::xml_document doc;
  auto ws = ParsedWorkspace(doc, t.File(file));
  EXPECT_STREQ(ws.attribute("lastBars").value(), "1");
  EXPECT_FALSE(ws.attribute("selectedIndex"));
  EXPECT_EQ(ws.child("chart").child("chartbox").attribute("chartNumber").as_int(), 17);

  // A second build of the same name replaces the file without asking.
  ASSERT_TRUE(BuildChartWorkspace(t.File(""), "S&P 500 Index: Daily/Weekly", 18, ""));
  EXPECT_NE(t.Read(file).find("chartNumber=\"18\""), std::string::npos);
  // A single folder entry shows that the second build wrote over the first file and left nothing
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path()), fs::directory_iterator()), 1);
}

TEST(BuiltWorkspace, LiveChartsOfOneSymbol) {
  TempDir t;
  // The "QC:" prefix is dropped from the file name only; the symbol attribute keeps it. Two of the
  // four intervals are filled, so two charts are expected, in the order of the arguments.
  ASSERT_TRUE(BuildLiveChartWorkspace(t.File(""), "QC:ABC", 500, false, "5", "Daily", "", "", ""));
  EXPECT_EQ(t.Read("ABC.vxw"),
            Head +
                "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
                "      <chartbox live=\"1\" chartNumber=\"0\" chartType=\"I\" symbol=\"QC:ABC\" "
                "barCount=\"500\" interval=\"5\" allSessions=\"0\">\r\n"
                "      </chartbox>\r\n"
                "      <state barType=\"4\" showBars=\"1\" showSwings=\"0\" showMarker=\"0\" "
                "thickBars=\"0\" cd=\"0\"/>\r\n"
                "    </chart>\r\n"
                "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
                "      <chartbox live=\"1\" chartNumber=\"0\" chartType=\"D\" symbol=\"QC:ABC\" "
                "barCount=\"500\" interval=\"Daily\" allSessions=\"0\">\r\n"
                "      </chartbox>\r\n"
                "      <state barType=\"2\" showBars=\"1\" showSwings=\"0\" showMarker=\"0\" "
                "thickBars=\"0\" cd=\"0\"/>\r\n"
                "    </chart>\r\n" +
                Foot);

  // Values that XML would misread are escaped; the parsed file gives them back.
  ASSERT_TRUE(
      BuildLiveChartWorkspace(t.Str(), "AT&T \"<A>\"", 90, true, "Weekly", "", "", "15", ""));
  pugi::xml_document doc;
  auto ws = ParsedWorkspace(doc, t.File("AT&T \"<A>\".vxw"));
  std::vector<std::string> seen;
  for (auto chart : ws.children("chart")) {
    auto box = chart.child("chartbox");
    EXPECT_STREQ(box.attribute("symbol").value(), "AT&T \"<A>\"");
    EXPECT_STREQ(box.attribute("allSessions").value(), "1");
    // Joins type, interval and bar type: "W" + "Weekly" + "2" gives "WWeekly2", and "I" + "15" +
    // "4" gives "I154". The two empty intervals between them add no chart.
    seen.push_back(std::string(box.attribute("chartType").value()) +
                   box.attribute("interval").value() +
                   chart.child("state").attribute("barType").value());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"WWeekly2", "I154"}));
}

TEST(BuiltWorkspace, TemplateBodiesCutByTheirThreeLineLayout) {
  TempDir t;
  t.Write("full.tpl",
          "<?xml version=\"1.0\"?>\n<template>\n  <indicators/>\n  <state "
          "barType=\"1\"/>\n</template>\n");
  t.Write("crlf.tpl", "<?xml version=\"1.0\"?>\r\n<template>\r\n  <timeStudies/>\r\n</template>");
  t.Write("short.tpl", "<?xml version=\"1.0\"?>\n<template/>\n");
  // The LF between body lines comes back as CR LF, and no line end follows the last one.
  EXPECT_EQ(LoadTemplateBody(t.File("full.tpl")), "  <indicators/>\r\n  <state barType=\"1\"/>");
  EXPECT_EQ(LoadTemplateBody(t.File("crlf.tpl")), "  <timeStudies/>");
  EXPECT_EQ(LoadTemplateBody(t.File("short.tpl")), "");
  // A missing file and an empty path both count as an empty body, not as an error.
  EXPECT_EQ(LoadTemplateBody(t.File("missing.tpl")), "");
  EXPECT_EQ(LoadTemplateBody(""), "");

  ASSERT_TRUE(BuildChartWorkspace(t.Str(), "Gold", 3, t.File("full.tpl")));
  // The body is placed after six blanks, so its first line is indented by eight and later lines
  // keep their own two. A body that is not empty also adds a line end, hence the empty line before
  // the closing tag.
  EXPECT_EQ(t.Read("Gold.vxw"), Head +
                                    "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
                                    "      <chartbox live=\"0\" chartNumber=\"3\">\r\n"
                                    "      </chartbox>\r\n"
                                    "        <indicators/>\r\n"
                                    "  <state barType=\"1\"/>\r\n"
                                    "\r\n"
                                    "    </chart>\r\n" +
                                    Foot);
  ASSERT_TRUE(BuildChartWorkspace(t.Str(), "Silver", 4, t.File("short.tpl")));
  EXPECT_EQ(t.Read("Silver.vxw"), Head +
                                      "    <chart windowType=\"0\" windowStatus=\"2\">\r\n"
                                      "      <chartbox live=\"0\" chartNumber=\"4\">\r\n"
                                      "      </chartbox>\r\n"
                                      "      \r\n"
                                      "    </chart>\r\n" +
                                      Foot);

  ASSERT_TRUE(
      BuildLiveChartWorkspace(t.Str(), "QC:XYZ", 100, false, "60", "", "", "", t.File("full.tpl")));
  pugi::xml_document doc;
  auto chart = ParsedWorkspace(doc, t.File("XYZ.vxw")).child("chart");
  EXPECT_TRUE(chart.child("indicators"));
  // child() returns the first match, so "1" shows that no built state comes ahead of the
  // template's; for interval 60 that one would carry "4".
  EXPECT_STREQ(chart.child("state").attribute("barType").value(), "1");  // the template's state
}

// One workspace fails on its own: a name the file system cannot take, no chart type, no folder,
// a template whose body is not XML (the file would open nowhere).
TEST(BuiltWorkspace, FailuresWriteNothing) {
  // The broken template lives in a folder of its own, so the emptiness check below sees only what
  // the builds wrote.
  TempDir t, templates;
  const std::string broken = templates.Write(
      "broken.tpl", "<?xml version=\"1.0\"?>\n<template>\n  <state barType='1'>\n</template>\n");
  EXPECT_FALSE(BuildChartWorkspace(t.Str(), "Gold", 1, broken));
  EXPECT_FALSE(BuildLiveChartWorkspace(t.Str(), "ES", 500, false, "5", "", "", "", broken));
  // Nothing is left for the file name once the prefix is removed. In the next case the slash of
  // "EUR/USD" is not replaced, unlike in stored chart names.
  EXPECT_FALSE(BuildLiveChartWorkspace(t.Str(), "QC:", 500, false, "5", "", "", "", ""));
  EXPECT_FALSE(BuildLiveChartWorkspace(t.Str(), "EUR/USD", 500, false, "5", "", "", "", ""));
  // An empty first interval fails the whole workspace, even though the second one is given.
  EXPECT_FALSE(BuildLiveChartWorkspace(t.Str(), "QC:ABC", 500, false, "", "Daily", "", "", ""));
  EXPECT_FALSE(BuildChartWorkspace(t.File("no such folder"), "Gold", 1, ""));
  EXPECT_FALSE(SaveWorkspaceFile(t.Str(), "", TWorkspaceDocument{}));
  EXPECT_TRUE(fs::is_empty(t.Path()));
  EXPECT_TRUE(BuildChartWorkspace(t.Str(), "a/b:c\\d", 1, ""));
  EXPECT_TRUE(fs::exists(t.File("a_b_c_d.vxw")));
}

TEST(BuiltWorkspace, ChartTypesOfIntervals) {
  // Digits alone give type "I" and bar type 4; otherwise the type is the first character, so "5x"
  // gives "5", and the bar type is 2. The last case has a two-byte UTF-8 character, which must be
  // taken whole; its literal is split because "be" would otherwise be read as part of the hex
  // escape.
  struct {
    const char* Interval;
    const char* Type;
    int BarType;
  } cases[] = {
      {"5", "I", 4},
      {"0", "I", 4},
      {"1440", "I", 4},
      {"Daily", "D", 2},
      {"Weekly", "W", 2},
      {"Monthly", "M", 2},
      {"-5", "-", 2},
      {"5x", "5", 2},
      {"", "", 2},
      {"\xC3\x9C"
       "bers",
       "\xC3\x9C", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartTypeOfInterval(c.Interval), c.Type) << c.Interval;
    EXPECT_EQ(BarTypeOfChartType(ChartTypeOfInterval(c.Interval)), c.BarType) << c.Interval;
  }
  // Only the leading "QC:" goes; a later colon stays in the name.
  EXPECT_EQ(LiveWorkspaceName("QC:A:B"), "A:B");
  EXPECT_EQ(LiveWorkspaceName("IBM"), "IBM");
}

}  // namespace vx
