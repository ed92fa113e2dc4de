// The program's own XML documents, each a file its reader takes whole but for one thing at one
// depth: another spelling of an element or attribute, a second element where one is read, an
// element where none is read, text, a comment, a value that is no number.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "utilities/tests/PartialReadKinds.h"

namespace vx {

namespace {

using TMarks = std::initializer_list<std::pair<const char*, std::string>>;

// Base with each "{MARK}" given in Marks, then in Defaults, replaced, and the others removed.
std::string Filled(std::string Base, TMarks Marks, TMarks Defaults = {}) {
  // Marks is gone through before Defaults, and that order lets a caller's text win. With "{PRICE}"
  // given as "2203,5x", the first pass replaces the mark, and the default "100" then finds nothing
  // to replace. Where the caller gives no price, the mark is still there for the default.
  for (TMarks marks : {Marks, Defaults})
    for (const auto& [mark, text] : marks) {
      // The braces are part of the mark that is looked for, so "{PANE}" does not match the start
      // of "{PANES}". Only the first place is filled, so a base must hold each mark once.
      const size_t at = Base.find(mark);
      // A mark the base does not hold is passed over without an error. In a partial kind a
      // misspelt mark shows up later, when the test finds that the bytes lack the kind's Kept
      // text.
      if (at != std::string::npos) Base.replace(at, std::string(mark).size(), text);
    }
  // The marks nobody filled go last, since both passes need them in place. The search goes on from
  // the same position because the erased text has closed up there, so a mark directly behind
  // another is found too. Any brace counts as a mark, so neither a base nor a text put into it may
  // hold braces of its own.
  for (size_t open = Base.find('{'); open != std::string::npos; open = Base.find('{', open)) {
    const size_t close = Base.find('}', open);
    // Both braces go with the name: "{PANE}" has its closing brace 5 characters after the opening
    // one, so 5 + 1 = 6 characters are erased.
    Base.erase(open, close - open + 1);
  }
  return Base;
}

// The marks stand at every depth from the root down to the attributes of one overlay. "{TITLE}" is
// an attribute's name and "{PRICE}" a value, so these two cannot just be removed and need
// defaults. "{MA}" follows a closing quote directly, so its text must begin with a space. The
// chart number 1 is the chart that OpenAndSaveWorkspace adds to the root first.
const char* const kWorkspace =
    "<?xml version=\"1.0\"?>\n"
    "<VX4 version=\"4.01\">\n"
    "<Workspace lastBars=\"1\">\n"
    "<chart windowType=\"0\" {TITLE}=\"One\">\n"
    "<chartbox chartNumber=\"1\" chartType=\"D\" swings=\"atr\">\n"
    "<lineSet>\n"
    "<trend time1=\"1/10/2000\" price1=\"{PRICE}\" time2=\"2/10/2000\" price2=\"110\"/>\n"
    "{OBJECTS}</lineSet>\n"
    "{BOX}</chartbox>\n"
    "<timeStudies><rsi length=\"14\">{PANE}</rsi>{PANES}</timeStudies>\n"
    "<indicators><ma drawLine1=\"1\" length1=\"34\"{MA}/>{OVERLAYS}</indicators>\n"
    "{CHART}</chart>\n"
    "{WINDOWS}</Workspace>\n"
    "{ROOT}</VX4>\n";

// The root is the template element itself, with no VX4 around it. Loading it is followed by saving
// the workspace to another file, Groups/After.vxw. "{STATE}" stands inside a tag, so its text
// brings its own leading space.
const char* const kTemplate =
    "<?xml version=\"1.0\"?>\n"
    "<template>\n"
    "<timeStudies><rsi length=\"14\"/>{PANES}</timeStudies>\n"
    "<indicators><ma drawLine1=\"1\" length1=\"34\"/>{OVERLAYS}</indicators>\n"
    "<state barType=\"1\"{STATE}/>\n"
    "{TOP}</template>\n";

// The ES alert is what brings about the save: LoadAndFireAlerts hands in a daily ES bar closing at
// 101, which meets "CL > 0". Change the symbol, interval or formula here and the list may be read
// without being written back.
const char* const kAlerts =
    "<?xml version=\"1.0\"?>\n"
    "<VX4 version=\"4.01\">\n"
    "<alerts>\n"
    "<barAlert symbol=\"ES\" interval=\"Daily\" formula=\"CL &gt; 0\"{ALERT}>{INSIDE}</barAlert>\n"
    "{LIST}</alerts>\n"
    "{ROOT}</VX4>\n";

// "{INSIDE}" is within a quote, "{LIST}" beside it and "{ROOT}" beside the whole list. The ES
// quote is there in every kind, so each case also has something the reader takes.
const char* const kQuotes =
    "<?xml version=\"1.0\"?>\n"
    "<VX4 version=\"4.01\">\n"
    "<quotes>\n"
    "<quote symbol=\"ES\">{INSIDE}</quote>\n"
    "{LIST}</quotes>\n"
    "{ROOT}</VX4>\n";

// "{FORMULA}" is for one more attribute, with its leading space. The attributes already present
// are spelled as the reader takes them, so a case differs from a whole file only by what it adds.
const char* const kFormulas =
    "<?xml version=\"1.0\"?>\n"
    "<VX4 version=\"4.01\">\n"
    "<formulas>\n"
    "<formula caption=\"Up\" hint=\"\" menuGroup=\"Trend\" syntaxFormula=\"s\" "
    "comment=\"\"{FORMULA}>{INSIDE}</formula>\n"
    "{LIST}</formulas>\n"
    "{ROOT}</VX4>\n";

// LoadRatioSet reads this file into a panel and does not save it. For these kinds the test
// therefore mostly checks that one message names the file.
const char* const kRatioSet =
    "<?xml version=\"1.0\"?>\n"
    "<VX4 version=\"4.01\">\n"
    "<set>\n"
    "<row selected=\"1\" value=\"4.000\" value1=\"1.000\"{ROW}>{INSIDE}</row>\n"
    "{LIST}</set>\n"
    "{ROOT}</VX4>\n";

}  // namespace

// Each kind's name becomes the name of a test case, so it may hold only letters, digits and
// underscores, and must differ from the names of the two other lists AllKinds joins to this one. A
// difference in case is enough, as in alerts_Comment and alerts_comment.
std::vector<TPartialReadKind> XmlDepthKinds() {
  // For kinds on the workspace base: the file and the way of reading are the same for all, and
  // only the marks and the text looked for change.
  auto workspace = [](const char* name, TMarks marks, std::string kept) {
    // Filled copies the marks' texts into a string of its own, so the kind does not depend on the
    // marks list, which lives only as long as the call.
    return TPartialReadKind{
        std::string("workspace_") + name, "Groups/Demo/Depth.vxw",
        Filled(kWorkspace, marks, {{"{TITLE}", "userTitle"}, {"{PRICE}", "100"}}), std::move(kept),
        OpenAndSaveWorkspace};
  };
  // For the other bases, which need no defaults: each of their marks can be removed and still
  // leave a well-formed document.
  auto kind = [](const char* name, const char* file, const char* base, TMarks marks,
                 std::string kept, auto readAndSave) {
    return TPartialReadKind{name, file, Filled(base, marks), std::move(kept), readAndSave};
  };
  // The prices 105 and 115 differ from the base trend's 100 and 110, so the added drawing can be
  // told from the one already there. Its attributes are spelled like the base trend's, which
  // leaves the element's name, or the one around it, as the only thing at odds.
  const std::string trend = "time1=\"1/10/2000\" price1=\"105\" time2=\"2/10/2000\" price2=\"115\"";
  // The last text of each kind is searched for byte by byte in the file after the save, so it has
  // to be unique to what the kind adds: "<Trend " will do because the base only has "<trend ". If
  // the program writes it with other spacing it no longer matches, and the case then passes only
  // through a copy kept beside the file.
  std::vector<TPartialReadKind> all = {
      // Beside the workspace, in the root.
      workspace("root_second_Workspace",
                {{"{ROOT}",
                  "<Workspace><chart userTitle=\"Second\"><chartbox chartNumber=\"1\"/></chart>"
                  "</Workspace>\n"}},
                "userTitle=\"Second\""),
      workspace("root_notes", {{"{ROOT}", "<notes>watch</notes>\n"}}, "<notes>watch</notes>"),
      workspace("root_comment", {{"{ROOT}", "<!-- mine -->\n"}}, "<!-- mine -->"),
      // Among the windows: a second quote list would close the first as it opened.
      workspace("windows_second_quoteList",
                {{"{WINDOWS}", "<quoteList userTitle=\"A\"/>\n<quoteList userTitle=\"B\"/>\n"}},
                "userTitle=\"B\""),
      // In a chart window.
      workspace("chart_UserTitle", {{"{TITLE}", "UserTitle"}}, "UserTitle=\"One\""),
      workspace("chart_second_chartbox",
                {{"{CHART}", "<chartbox chartNumber=\"1\" logScale=\"1\"/>\n"}}, "logScale=\"1\""),
      workspace("chart_comment", {{"{CHART}", "<!-- second -->\n"}}, "<!-- second -->"),
      // In its price pane and among its drawings.
      workspace("chartbox_LineSet", {{"{BOX}", "<LineSet><trend " + trend + "/></LineSet>\n"}},
                "<LineSet>"),
      workspace("lineSet_Trend", {{"{OBJECTS}", "<Trend " + trend + "/>\n"}}, "<Trend "),
      workspace("lineSet_text", {{"{OBJECTS}", "words\n"}}, "words"),
      workspace("trend_price_no_number", {{"{PRICE}", "2203,5x"}}, "price1=\"2203,5x\""),
      // Among its overlays and panes.
      workspace("indicators_MA", {{"{OVERLAYS}", "<MA drawLine1=\"1\" length1=\"21\"/>"}},
                "<MA drawLine1=\"1\" length1=\"21\"/>"),
      workspace("indicators_second_ma", {{"{OVERLAYS}", "<ma drawLine1=\"1\" length1=\"55\"/>"}},
                "length1=\"55\""),
      workspace("ma_Length2", {{"{MA}", " Length2=\"8\""}}, "Length2=\"8\""),
      workspace("timeStudies_RSI", {{"{PANES}", "<RSI length=\"9\"/>"}}, "<RSI length=\"9\"/>"),
      workspace("rsi_child", {{"{PANE}", "<levels up=\"80\"/>"}}, "<levels up=\"80\"/>"),

      kind("template_indicators_MA", "templates/Depth.tpl", kTemplate,
           {{"{OVERLAYS}", "<MA drawLine1=\"1\" length1=\"21\"/>"}}, "<MA drawLine1",
           LoadTemplateAndSaveWorkspace),
      kind("template_timeStudies_RSI", "templates/Depth.tpl", kTemplate,
           {{"{PANES}", "<RSI length=\"9\"/>"}}, "<RSI length=\"9\"/>",
           LoadTemplateAndSaveWorkspace),
      kind("template_second_state", "templates/Depth.tpl", kTemplate,
           {{"{TOP}", "<state barType=\"3\"/>\n"}}, "<state barType=\"3\"/>",
           LoadTemplateAndSaveWorkspace),
      kind("template_state_no_number", "templates/Depth.tpl", kTemplate,
           {{"{STATE}", " thickBars=\"yes\""}}, "thickBars=\"yes\"", LoadTemplateAndSaveWorkspace),

      kind("alerts_Comment", "alerts/alerts.vx", kAlerts, {{"{ALERT}", " Comment=\"mine\""}},
           "Comment=\"mine\"", LoadAndFireAlerts),
      kind("alerts_status_yes", "alerts/alerts.vx", kAlerts, {{"{ALERT}", " status=\"yes\""}},
           "status=\"yes\"", LoadAndFireAlerts),
      kind("alerts_second_list", "alerts/alerts.vx", kAlerts,
           {{"{ROOT}", "<alerts><barAlert symbol=\"NQ\" formula=\"CL &gt; 1\"/></alerts>\n"}},
           "<barAlert symbol=\"NQ\"", LoadAndFireAlerts),
      kind("alerts_inside_alert", "alerts/alerts.vx", kAlerts, {{"{INSIDE}", "<note>x</note>"}},
           "<note>x</note>", LoadAndFireAlerts),
      kind("alerts_comment", "alerts/alerts.vx", kAlerts, {{"{LIST}", "<!-- by hand -->\n"}},
           "<!-- by hand -->", LoadAndFireAlerts),

      kind("quotes_Symbol", "alerts/quotes.vx", kQuotes, {{"{LIST}", "<quote Symbol=\"NQ\"/>\n"}},
           "Symbol=\"NQ\"", OpenAndCloseQuotes),
      kind("quotes_group", "alerts/quotes.vx", kQuotes,
           {{"{LIST}", "<group name=\"Metals\"><quote symbol=\"GC\"/></group>\n"}},
           "<group name=\"Metals\">", OpenAndCloseQuotes),
      kind("quotes_second_list", "alerts/quotes.vx", kQuotes,
           {{"{ROOT}", "<quotes><quote symbol=\"YM\"/></quotes>\n"}}, "<quote symbol=\"YM\"/>",
           OpenAndCloseQuotes),
      kind("quotes_inside_quote", "alerts/quotes.vx", kQuotes, {{"{INSIDE}", "<note/>"}}, "<note/>",
           OpenAndCloseQuotes),

      kind("MyAlerts_menugroup", "Formulas/MyAlerts.xml", kFormulas,
           {{"{FORMULA}", " menugroup=\"Mine\""}}, "menugroup=\"Mine\"", LoadAndSaveFormulas),
      kind("MyAlerts_Comment", "Formulas/MyAlerts.xml", kFormulas,
           {{"{FORMULA}", " Comment=\"why\""}}, "Comment=\"why\"", LoadAndSaveFormulas),
      kind("MyAlerts_second_list", "Formulas/MyAlerts.xml", kFormulas,
           {{"{ROOT}", "<formulas><formula caption=\"Down\" syntaxFormula=\"t\"/></formulas>\n"}},
           "caption=\"Down\"", LoadAndSaveFormulas),
      kind("MyAlerts_inside_formula", "Formulas/MyAlerts.xml", kFormulas, {{"{INSIDE}", "<note/>"}},
           "<note/>", LoadAndSaveFormulas),

      kind("ratio_set_Width", "VXSets/Depth.ga", kRatioSet, {{"{ROW}", " Width=\"3\""}},
           "Width=\"3\"", LoadRatioSet),
      kind("ratio_set_width_no_number", "VXSets/Depth.ga", kRatioSet, {{"{ROW}", " width=\"3x\""}},
           "width=\"3x\"", LoadRatioSet),
      kind("ratio_set_second_set", "VXSets/Depth.ga", kRatioSet,
           {{"{ROOT}", "<set><row selected=\"1\" value=\"9.000\"/></set>\n"}}, "value=\"9.000\"",
           LoadRatioSet),
      kind("ratio_set_inside_row", "VXSets/Depth.ga", kRatioSet, {{"{INSIDE}", "<note/>"}},
           "<note/>", LoadRatioSet),
  };
  return all;
}

// These are the counterpart to the partial kinds: WholeRead expects no message naming the file and
// no kept copy. It reads and saves each one twice over the same root, so the second reading meets
// what the program itself wrote. It does not use Kept, which is left blank.
std::vector<TPartialReadKind> XmlWholeKinds() {
  // Every kind of alert in every state the file keeps, beside the ES alert the reading fires.
  auto alerts = [](const char* name, std::string list) {
    // The given alert joins the base's ES alert, whose firing saves the list, so the added one is
    // written back as well.
    return TPartialReadKind{std::string("alerts_") + name, "alerts/alerts.vx",
                            Filled(kAlerts, {{"{LIST}", list + "\n"}}), "", LoadAndFireAlerts};
  };
  // The bar's close of 101 would meet "CL > 1" too; it is the symbol NQ that sets these alerts
  // apart from the ES bar handed in.
  const std::string nq = "symbol=\"NQ\" interval=\"Daily\" formula=\"CL &gt; 1\"";
  // A triggered alert with its time; the cases "without_time" give status="1" alone. It begins
  // with a space so that it can follow the last attribute directly.
  const std::string at = " status=\"1\" triggerTime=\"3/14/2024 9:30:00 AM\"";
  // The tag is left open, so each case adds its state and the closing "/>". The formula's last
  // three parts, "NQ swings", 2 and 7, repeat swingName, degree and rangePercent; change them
  // together.
  const std::string gartley =
      "<gartleyAlert symbol=\"NQ\" interval=\"Daily\" formula=\"x;NQ swings;2;7\" degree=\"2\" "
      "rangePercent=\"7\" swingName=\"NQ swings\"";
  // The workspace is filled here without the lambda of XmlDepthKinds, so it has to give the
  // defaults for the title and the price itself.
  return {
      {"workspace", "Groups/Demo/Depth.vxw",
       Filled(kWorkspace, {}, {{"{TITLE}", "userTitle"}, {"{PRICE}", "100"}}), "",
       OpenAndSaveWorkspace},
      {"template", "templates/Depth.tpl", Filled(kTemplate, {}), "", LoadTemplateAndSaveWorkspace},
      {"alerts", "alerts/alerts.vx", Filled(kAlerts, {}), "", LoadAndFireAlerts},
      alerts("bar_triggered_without_time", "<barAlert " + nq + " status=\"1\"/>"),
      alerts("bar_triggered_at_a_time", "<barAlert " + nq + at + "/>"),
      alerts("bar_every_text",
             "<barAlert group=\"Mine\" " + nq +
                 " syntaxFormula=\"close &gt; 1\" userFormula=\"close &gt; 1\" "
                 "scenario=\"W7\" comment=\"a note\" sound=\"ding.wav\" status=\"1\"/>"),
      alerts("live", "<barAlert " + nq + " live=\"1\"/>"),
      alerts("live_triggered_without_time", "<barAlert " + nq + " live=\"1\" status=\"1\"/>"),
      alerts("chart_armed", "<chartAlert " + nq + "/>"),
      alerts("chart_triggered_without_time", "<chartAlert " + nq + " status=\"1\"/>"),
      alerts("chart_triggered_at_a_time", "<chartAlert " + nq + at + "/>"),
      alerts("gartley_armed", gartley + "/>"),
      alerts("gartley_triggered_without_time", gartley + " status=\"1\"/>"),
      alerts("gartley_triggered_at_a_time", gartley + at + "/>"),
      alerts("alert_triggered_without_time", "<alert " + nq + " status=\"1\"/>"),
      {"quotes", "alerts/quotes.vx", Filled(kQuotes, {}), "", OpenAndCloseQuotes},
      {"MyAlerts", "Formulas/MyAlerts.xml", Filled(kFormulas, {}), "", LoadAndSaveFormulas},
      {"ratio_set", "VXSets/Depth.ga", Filled(kRatioSet, {}), "", LoadRatioSet},
  };
}

}  // namespace vx
