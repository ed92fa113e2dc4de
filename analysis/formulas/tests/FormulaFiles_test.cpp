// Formula files, formula lists, clause templates and the formula study.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/formulas/FormulaEdit.h"
#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/FormulaStudy.h"
#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/services/ClauseTemplate.h"
#include "core/services/FormulaClauses.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/CommaLocale.h"
#include "platform/testsupport/TempDir.h"

namespace vx::formulatest {
namespace {

// Each test writes its own formula files into a fresh folder and loads them into a table on the
// five-bar chart. Members are destroyed in reverse order, so the table goes before the chart whose
// raw pointer SetUp gave it.
class FormulaFiles : public testing::Test {
 protected:
  void SetUp() override { table.SetChart(chart.get()); }
  void Load() { LoadFormulaFiles(table, dir.Str()); }
  double Eval(const std::string& name) {
    TFormula* f = table.Find(name);
    // A fatal assertion needs a function returning void, so a missing name is recorded here and -1
    // returned, which lets the rest of the test run.
    EXPECT_NE(f, nullptr) << name;
    return f ? f->Evaluate() : -1;
  }
  TempDir dir;
  std::unique_ptr<TChart> chart = F5();
  TVariables table{NoDayStudies()};
  TScriptedPrompt prompt;
};

TEST_F(FormulaFiles, PartsAreSeenOnlyInsideTheirFile) {
  // Hi20 is a part, and the last definition, Breakout, carries the name of the file. The second
  // file has its extension in lower case and must load as well.
  dir.Write("Breakout.FOR", "// 20-bar breakout\r\nHi20: HH(4, 1)\r\nBreakout: CL > Hi20\r\n");
  dir.Write("Other.for", "Other: Breakout + 1\n");
  Load();
  EXPECT_EQ(Eval("Breakout"), 1);  // 15 > 14
  // The comparison gives 1, so Other is 1 + 1.
  EXPECT_EQ(Eval("Other"), 2);
  EXPECT_EQ(table.Find("Hi20"), nullptr);
  EXPECT_TRUE(prompt.Messages.empty());
  // A definition made outside the file cannot reach the part either, although Breakout, which uses
  // it, has just been evaluated.
  EXPECT_THROW(table.DefineFormula("x = Hi20"), EParseError);
  TFormulaEdit& files = table.Loader();
  ASSERT_EQ(files.Names.size(), 2u);
  EXPECT_EQ(files.Names[0].first, "Breakout");
  // Only the slashes are taken off the comment; the blank after them stays.
  EXPECT_EQ(files.Names[0].second, " 20-bar breakout");
  EXPECT_EQ(files.CurrentName, "Breakout");  // the first file in the buffer
  // Loading again replaces the parts of the first load.
  const int count = table.Count();
  // Parts cannot be found by name, so the entry count is what would show a second Hi20 left beside
  // the first.
  Load();
  EXPECT_EQ(table.Count(), count);
  EXPECT_EQ(Eval("Breakout"), 1);
}

// A file's parts are all parsed before any runs: "Fast(1)" reads the series all the same.
TEST_F(FormulaFiles, DefinedSeriesReadBarsBackBeforeTheirFirstRun) {
  dir.Write("Rising.FOR", "Fast: MA!(3,Close)\r\nRising: Fast - Fast(1)\r\n");
  Load();
  const auto& c = F5Bars().C;
  // Two neighbouring three-bar averages share two closes: (c3+c4+c5)/3 - (c2+c3+c4)/3 leaves
  // (c5-c2)/3. The tolerance is there because series values are read as floats.
  EXPECT_NEAR(Eval("Rising"), (c[5] - c[2]) / 3, 1e-5);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(FormulaFiles, FilesUseEachOtherInAnyOrderButNotMutually) {
  // A comes before B by name yet needs it, so a load that simply went through the files in name
  // order would fail here.
  dir.Write("A.FOR", "A: B + 1\n");
  dir.Write("B.FOR", "B: CL\n");
  Load();
  EXPECT_EQ(Eval("A"), F5Bars().C[5] + 1);

  TempDir mutual;
  mutual.Write("X.FOR", "X: Y + 1\n");
  mutual.Write("Y.FOR", "Y: X + 1\n");
  // A table of its own keeps A and B out of this case. Its messages arrive in the same prompt, and
  // reading them from index 0 also shows that the first load had nothing to say.
  TVariables other{NoDayStudies()};
  other.SetChart(chart.get());
  LoadFormulaFiles(other, mutual.Str());
  // Y is refused (its definition would reach itself), so X no longer has Y to refer to.
  ASSERT_GE(prompt.Messages.size(), 2u);
  EXPECT_NE(prompt.Messages[0].Text.find("A circular reference was found."), std::string::npos);
  EXPECT_EQ(prompt.Messages[1].Text, "FORMULA: Y must be changed before it can be loaded or saved.");
  EXPECT_EQ(other.Find("Y"), nullptr);
  // X itself stays in the table; the lost reference shows only when it is evaluated.
  EXPECT_THROW(other.Find("X")->Evaluate(), std::runtime_error);
}

// Loading never writes: names are taken from the file names, comments and continued lines do
// not make names.
TEST_F(FormulaFiles, LoadingLeavesEveryFileAsItIs) {
  // Each text tempts a loader to rewrite it: a colon inside a trailing comment, a colon inside a
  // time on a continued line, a name unlike the file's, and a name unlike it in case only.
  const std::string commented = "Late: CL > OP\r\n// v2: x\r\n";
  const std::string timed = "Morning: DT > 0\nAND TI > 9:30\n";
  const std::string renamed = "Other: CL\n";
  const std::string cased = "breakout: CL > 1\n";
  dir.Write("Late.FOR", commented);
  dir.Write("Morning.FOR", timed);
  dir.Write("Renamed.FOR", renamed);
  dir.Write("Breakout.FOR", cased);
  Load();
  // Whole contents are compared, line ends included. Saving the buffer writes \r\n, so a silent
  // save of the three files that use a bare \n would show.
  EXPECT_EQ(dir.Read("Late.FOR"), commented);
  EXPECT_EQ(dir.Read("Morning.FOR"), timed);
  EXPECT_EQ(dir.Read("Renamed.FOR"), renamed);
  EXPECT_EQ(dir.Read("Breakout.FOR"), cased);
  EXPECT_EQ(Eval("Late"), 1);
  EXPECT_EQ(Eval("Morning"), 0);  // daily bars: time 0
  // The formula is found under the file's name, though the text on disk still says Other.
  EXPECT_EQ(Eval("Renamed"), F5Bars().C[5]);
  EXPECT_EQ(Eval("Breakout"), 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);  // only the name that differs in more than case
  EXPECT_EQ(prompt.Messages[0].Text,
            "Renamed is the file name and Other is the formula name" + MessageLineBreak +
                "The formula name will be changed to: Renamed");
}

TEST_F(FormulaFiles, UnreadableFilesAreSkipped) {
  dir.Write("A.FOR", "A: 1\n");
  dir.MakeDir("Folder.FOR");
  dir.Write("C.FOR", "C: A + 1\n");
  const std::string locked = dir.Write("B.FOR", "B: 2\n");
  // Nothing is asserted about B itself, since an account that ignores permissions, such as root,
  // can still read it. What counts is that A and C, on either side of it by name, both load.
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  Load();
  EXPECT_EQ(Eval("C"), 2);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(FormulaFiles, BufferSavesReloadAndAskBeforeLosingChanges) {
  Load();
  TFormulaEdit& buffer = table.Loader();
  // Loading an empty folder leaves the buffer with its starting comment line.
  EXPECT_EQ(buffer.Lines, (std::vector<std::string>{"// enter comment here"}));
  // A comment defines no name, so there is no file name to save under; the save is refused with a
  // message and the folder stays empty.
  buffer.SaveBuffer();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Can't save a formula without a variable name." +
                                         MessageLineBreak + "Give it a name before saving it.");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  // The last definition, Deep, names the file. The indented line continues it and must be written
  // with its indent, not joined.
  buffer.Lines = {"// two parts", "Lo3: LL(3)", "Deep: CL - Lo3", "  + 0"};
  buffer.SaveBuffer();
  EXPECT_EQ(dir.Read("Deep.FOR"), "// two parts\r\nLo3: LL(3)\r\nDeep: CL - Lo3\r\n  + 0\r\n");
  // Saving also brings the definitions into the table: Deep is found without another load, and
  // gives 15 - 11.
  EXPECT_EQ(Eval("Deep"), F5Bars().C[5] - 11);
  const std::vector<std::string> saved = buffer.Lines;
  // Emptying the lines first proves that LoadBuffer takes them from the file again.
  buffer.Lines.clear();
  buffer.LoadBuffer();
  EXPECT_EQ(buffer.Lines, saved);

  // NewBuffer asks only about a changed buffer, so the flag is set by hand; the answer has to be
  // in place before the call that asks.
  buffer.Modified = true;
  prompt.Answers = {mrCancel};
  buffer.NewBuffer();  // cancelled: the buffer stays
  EXPECT_EQ(buffer.Lines, saved);
  EXPECT_EQ(prompt.Messages.back().Text,
            "Deep has been changed." + MessageLineBreak + "Do you want to save it first?");
  prompt.Answers = {mrNo};
  buffer.NewBuffer();
  // No drops the changes: the starting line is back and the flag is cleared, so a further
  // NewBuffer has nothing to ask about.
  EXPECT_EQ(buffer.Lines, (std::vector<std::string>{"// enter comment here"}));
  EXPECT_FALSE(buffer.Modified);
}

TEST(FormulaFileLines, DefinitionsStartWithANameAndAColon) {
  std::string name;
  EXPECT_TRUE(IsFormulaDefinitionLine("  Hi20 : HH(20,1)", &name));
  EXPECT_EQ(name, "Hi20");
  // A colon alone is not enough: what stands before it must be a single name, which neither the
  // text of a condition nor a number is.
  EXPECT_FALSE(IsFormulaDefinitionLine("AND TI > 9:30"));
  EXPECT_FALSE(IsFormulaDefinitionLine("9:30"));
  // Comments are cut off by FormulaLineCode before the test, so the colon in this one is never
  // seen.
  EXPECT_FALSE(IsFormulaDefinitionLine(FormulaLineCode("// v2: x")));
  // Each of \r\n, \n and \r is one line break, and the break at the end adds no empty fifth line.
  EXPECT_EQ(SplitFormulaLines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// ---- Formula lists ----

TEST(FormulaLists, RoundTripKeepsControlCharactersAndGroups) {
  TempDir dir;
  // The template carries raw control characters, which XML 1.0 does not allow in a document as
  // they are, so saving and loading must carry them in some other form and give back the same
  // bytes.
  const std::string tmpl = BarPriceClause("close") + CompareClause(">") + PriceClause(4, 1.25f) +
                           ReplaceClauseNumber(FixedTextClause("x\x13", "y"), 7) +
                           std::string(1, kClauseNumberPlaceholder) + "\x0f";
  TFormulaList list = TFormulaList::AtPath(dir / "formulas.xml");
  // Trend and TREND are one group to the list, and Gap belongs to none; the checks below depend on
  // this mix.
  list.Items = {MakeFormulaItem("Up", "Trend", "rises", tmpl, "a \"quoted\" <comment>"),
                MakeFormulaItem("Gap", kNotGrouped, "", "gap", ""),
                MakeFormulaItem("Down", "TREND", "", "down", "")};
  // Save returns a refusal when it fails, so an empty result is success.
  ASSERT_FALSE(list.Save());
  const std::string bytes = dir.Read("formulas.xml");
  EXPECT_NE(bytes.find("<VX4 version=\"4.01\">"), std::string::npos);
  // An item without a group is stored with an empty group name, not with the label kNotGrouped.
  EXPECT_NE(bytes.find("menuGroup=\"\""), std::string::npos);
  TFormulaList back = TFormulaList::AtPath(dir / "formulas.xml");
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.GetSyntaxFormula(0), tmpl);
  EXPECT_EQ(back.GetComment(0), "a \"quoted\" <comment>");
  // The group appears once, spelled as in its first item, and the ungrouped items are listed under
  // their label.
  EXPECT_EQ(back.ListGroups(), (std::vector<std::string>{"Trend", kNotGrouped}));
  EXPECT_EQ(back.ListCaptions(kNotGrouped).size(), 1u);
  EXPECT_EQ(back.ListCaptions("trend").size(), 2u);
  EXPECT_EQ(back.IndexOf("TREND", "down"), 2);
  // An index past the end gives an empty text instead of failing.
  EXPECT_EQ(back.GetCaption(7), "");
  back.DeleteGroup(kNotGrouped);  // the group's name, not the empty group
  EXPECT_EQ(back.Count(), 3);
  back.DeleteGroup("trend");
  // Up and Down go together because case is ignored, leaving Gap.
  EXPECT_EQ(back.Count(), 1);
}

TEST(FormulaLists, SkipsIncompleteItemsAndKeepsAnUnreadableFile) {
  TempDir dir;
  dir.Write("MyAlerts.xml",
            "<?xml version=\"1.0\"?><VX4 version=\"4.01\"><formulas><!-- note -->"
            "<formula caption=\"NoSyntax\"/><formula caption=\"Ok\" syntaxFormula=\"s\"/>"
            "</formulas></VX4>");
  TScriptedPrompt prompt;
  EXPECT_EQ(TFormulaList::AtPath(dir / "MyAlerts.xml").Count(), 1);
  // The incomplete one is named: the next save would write the list without it.
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find(
                "line 1: the <formula> was left out, it has no \"syntaxFormula\"."),
            std::string::npos)
      << prompt.Messages[0].Text;
  // Cleared so that the message of the next load is again the first and only one.
  prompt.Messages.clear();

  // The text is cut off inside an attribute, so nothing of the list can be read.
  const std::string broken = "<VX4><formulas><formula caption=";
  dir.Write("MyAlerts.xml", broken);
  TFormulaList list = TFormulaList::AtPath(dir / "MyAlerts.xml");
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unable to open formulas file: \"" + dir / "MyAlerts.xml" +
                                         "\": line 1: Error parsing element attribute");
  // The list starts empty after the failed read, so saving it would lose the old content unless
  // the file were set aside first.
  list.Items.push_back(MakeFormulaItem("New", "", "", "n", ""));
  ASSERT_FALSE(list.Save());
  int kept = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("MyAlerts.xml.bad-", 0) == 0) {
      ++kept;
      EXPECT_EQ(dir.Read(e.path().filename().string()), broken);
    }
  // Exactly one copy is kept, byte for byte, while the file itself now holds just the new item.
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(TFormulaList::AtPath(dir / "MyAlerts.xml").Count(), 1);
}

// ---- Clause templates ----

struct ClauseRow {
  // Becomes part of the test's name, where gtest takes only letters, digits and underscores, and
  // must differ from row to row.
  const char* Name;
  std::string Template;
  std::string Formula, Description;
  // Left empty in the rows whose template comes back unchanged; the test then compares with
  // Template.
  std::string Back = {};  // the template written back, when it is not the same
};

class ClauseKinds : public testing::TestWithParam<ClauseRow> {};

TEST_P(ClauseKinds, GiveFormulaDescriptionAndThemselvesBack) {
  const ClauseRow& row = GetParam();
  std::string formula, description;
  RenderClauseTemplate(row.Template, formula, description);
  EXPECT_EQ(formula, row.Formula);
  EXPECT_EQ(description, row.Description);
  // The template is read into controls and written again, so a value that shows in neither text,
  // such as the second one of the integer row, is still checked.
  EXPECT_EQ(ClausesTemplate(ReadClauseControls(row.Template)),
            row.Back.empty() ? row.Template : row.Back);
}

// Dates are day numbers with the time as a fraction: 38717 is 12/31/2005, and .4375 of 24 hours is
// 10.5, hence 10:30AM. Formula and description are separate texts: 1.2 in a formula is described
// as 1.2000, and >= becomes GTEQ in the formula alone. In the last row the kinds without a control
// leave no trace, so the template written back holds just the fixed text.
INSTANTIATE_TEST_SUITE_P(
    Templates, ClauseKinds,
    testing::Values(
        ClauseRow{"price_line_alert",
                  BarPriceClause("close") + CompareClause(" > ") + PriceClause(4, 1.2345f),
                  "cl > 1.2345", "close > 1.2345"},
        ClauseRow{"high", BarPriceClause("high"), "hi", "high"},
        ClauseRow{"greater_or_equal", CompareClause(">="), " GTEQ ", ">="},
        ClauseRow{"less_or_equal", CompareClause("<="), " LTEQ ", "<="},
        ClauseRow{"fixed_text", FixedTextClause("HH(20,1)", "20-bar high"), "HH(20,1)",
                  "20-bar high"},
        ClauseRow{"time_of_intraday_bar", FixedTimeTypeClause(true) + TimeClause(true, 38717.4375),
                  "DT()(12/31/2005+10:30AM)", "time12/31/2005 10:30AM"},
        ClauseRow{"price_between", PriceBetweenClause("<", "<=", 4, 1.2f, 1.3f),
                  "range(CL(),1.2,1.3)", "1.2000<P<=1.3000"},
        ClauseRow{"time_between", TimeBetweenClause("<", "<", false, 38687, 38717),
                  "range(DT(),12/1/2005,12/31/2005)", "12/1/2005<T<12/31/2005"},
        ClauseRow{"time_and_price_between",
                  TimeAndPriceBetweenClause(false, 4, 38687, 38717, 1.2f, 1.3f),
                  "range(DT(),12/1/2005,12/31/2005) and range(CL(),1.2,1.3)",
                  "(12/1/2005< T <12/31/2005) AND (1.2000< P <1.3000)"},
        ClauseRow{"integer_keeps_extra", IntegerClause("20", "1"), "20", "20"},
        ClauseRow{"over_under_up", OverUnderClause(1), "1", "up"},
        ClauseRow{"code_list", PriceTypeCodeClause("hlc", "E"), "hlc", "hlc"},
        ClauseRow{"selection", SelectionClause("Simple", "Simple;SI,Exponential;EX"), "SI",
                  "Simple"},
        ClauseRow{"real", RealClause(2.5), "2.5", "2.5"},
        ClauseRow{"kinds_without_control_vanish",
                  MakeClause(8, "x") + MakeClause(14, "y") + MakeClause(19, "z") +
                      MakeClause(ckBinaryOperator, "") + FixedTextClause("1", "one"),
                  "1", "one", FixedTextClause("1", "one")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ClauseTemplates, EditorsAndPlaceholders) {
  const auto controls = ReadClauseControls(IntegerClause("5", "1") + OverUnderClause(2));
  const TClauseEditorSetup spin = controls[0].EditorSetup(0);
  EXPECT_EQ(spin.Editor, TClauseEditor::Integer);
  EXPECT_EQ(spin.Minimum, 1);
  EXPECT_EQ(spin.Maximum, 9999);
  // The value 2 is the down side; the value 1 gives up in the table of rows above.
  EXPECT_EQ(controls[1].Labels()[0].Text, "down");
  // The literal is split because a hex escape takes in all the hex digits that follow, and b is
  // one. Both placeholders receive the number.
  EXPECT_EQ(ReplaceClauseNumber(std::string("a\x13") + "b\x13", 14), "a14b14");
  // A number written where ',' separates decimals still reads.
  EXPECT_EQ(ReadClauseControls(MakeClause(ckReal, "1,5", "0"))[0].FormulaText(), "1.5");
  // There is no month 31, and the clause is refused instead of being given some other date.
  EXPECT_THROW(ReadClauseControls(MakeClause(ckTime, "31/31/2005", "F")), std::runtime_error);
  // Framing bytes inside a value would cut the clause where it reads back: they are left out.
  const std::string odd = MakeClause(ckFixedText, std::string("a\x01" "F\x02\x08" "b"), "x\x02");
  // The bytes 1, 2 and 8 go, and the letter F between them stays, so a\x01F\x02\x08b becomes aFb.
  EXPECT_EQ(odd, MakeClause(ckFixedText, "aFb", "x"));
  EXPECT_EQ(ClausesTemplate(ReadClauseControls(odd)), odd);
}

// A clause's price that is none a chart shows, or no price at all, stops the template as a bad
// date does, naming it; it never reads as 0 (which made "cl > 0", true on any bar).
TEST(ClauseTemplates, PricesNoChartShowsAreRefused) {
  const std::string outside =
      "is outside what a chart shows (from 1e-06 to 1e+09, or from -1e+09 to -1e-06 for a "
      "spread).";
  struct Row {
    std::string tmpl, message;
  };
  // The first three rows read as numbers but lie outside the range, 0 included; the next two are
  // not numbers, a fraction over 0 among them. The last has a good first price and a bad second
  // one, so both ends of a range are checked. 1e10 is exact as a float, which is why its text ends
  // in plain zeros.
  const Row rows[] = {
      {MakeClause(ckPrice, "1.E200", "2"), "Price: \"1.E200\" " + outside},
      {MakeClause(ckPrice, "99999999999999999999", "2"),
       "Price: \"99999999999999999999\" " + outside},
      {MakeClause(ckPrice, "0.00", "2"), "Price: \"0.00\" " + outside},
      {MakeClause(ckPrice, "12x", "-5"), "Price: \"12x\" is not a number."},
      {MakeClause(ckPriceBetween,
                  "3/0\x0f"
                  "1.3\x0f<\x0f<=",
                  "-8"),
       "Price: \"3/0\" is not a number."},
      {TimeAndPriceBetweenClause(false, 4, 38687, 38717, 1.2f, 1e10f),
       "Price: \"10000000000.0000\" " + outside},
  };
  for (const Row& r : rows) {
    // Caught by hand because the message is compared too; ADD_FAILURE does not end the test, so
    // the remaining rows still run.
    try {
      ReadClauseControls(r.tmpl);
      ADD_FAILURE() << "taken: " << r.tmpl;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), r.message);
    }
  }
  // Ordinary prices, a spread's below 0 among them, are taken.
  EXPECT_EQ(ReadClauseControls(MakeClause(ckPrice, "-12 16", "-5"))[0].FormulaText(), "-12.5");
  EXPECT_EQ(ReadClauseControls(PriceClause(2, 2810.25f))[0].FormulaText(), "2810.25");
}

TEST(ClauseTemplates, SameTextsInACommaLocale) {
  // Every text here has decimals in it, so a conversion that followed the locale would change it.
  // These are made before the locale is switched and serve as the pattern for the second round.
  const std::string before = TimeAndPriceBetweenClause(true, 4, 38717.4375, 38718.5, 1.25f, 1.5f) +
                             RealClause(0.125) + PriceClause(4, 1.2345f);
  std::string formula, description;
  RenderClauseTemplate(before, formula, description);
  TempDir dir;
  TFormulaList list = TFormulaList::AtPath(dir / "a.xml");
  list.Items = {MakeFormulaItem("A", "", "", before, "")};
  ASSERT_FALSE(list.Save());
  const std::string bytes = dir.Read("a.xml");
  CommaLocale comma;
  // The machine may have no such locale installed, and then the comparisons below would prove
  // nothing.
  if (!comma.Active()) GTEST_SKIP() << "no locale writes ','";
  EXPECT_EQ(TimeAndPriceBetweenClause(true, 4, 38717.4375, 38718.5, 1.25f, 1.5f) +
                RealClause(0.125) + PriceClause(4, 1.2345f),
            before);
  std::string f2, d2;
  RenderClauseTemplate(before, f2, d2);
  EXPECT_EQ(f2, formula);
  EXPECT_EQ(d2, description);
  // The same list is written over the first file, so the bytes must match in full.
  ASSERT_FALSE(list.Save());
  EXPECT_EQ(dir.Read("a.xml"), bytes);
}

// A list that cannot be written says why and shows nothing itself: its window does.
TEST(FormulaListSave, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
  TScriptedPrompt prompt;
  TempDir dir;
  // The folder is never created, which makes the save fail; the last check shows that Save does
  // not create it either.
  TFormulaList list = TFormulaList::AtPath(dir / "gone/a.xml");
  list.Items = {MakeFormulaItem("A", "", "", "CL > 1", "")};
  const std::optional<TRefusal> refused = list.Save();
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->Message.find("a.xml"), std::string::npos) << refused->Message;
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

// ---- The formula study ----

TEST(FormulaStudyScan, MarksTrueBarsButNeverTheFirst) {
  auto chart = F5();
  TFormulaStudy study(NoDayStudies());
  THits hits;
  // A hit from before, on a bar the chart does not have, shows whether a scan clears the list.
  hits.Add(9, 0);
  EXPECT_EQ(study.Scan(*chart, 1, 5, hits), 0);  // never confirmed: nothing, hits kept
  EXPECT_EQ(hits.Count(), 1);
  study.FormulaText = "CL > OP";
  // The result is the number of hits, and the list now holds these three alone, the old one at bar
  // 9 being gone. Bars 2, 4 and 5 are marked although the range asked for was bar 3 only.
  EXPECT_EQ(study.Scan(*chart, 3, 3, hits), 3);  // the range is not used
  std::vector<int> bars;
  for (const THit& h : hits.Items()) {
    bars.push_back(h.BarIndex);
    EXPECT_EQ(h.Code, 1);
  }
  EXPECT_EQ(bars, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(study.Evaluate(*chart, 5), nullptr);
  // A defining form renames the study's own formula: it marks nothing.
  study.FormulaText = "MA!(3,Close)";
  EXPECT_EQ(study.Scan(*chart, 1, 5, hits), 0);
  TScriptedPrompt prompt;
  study.FormulaText = "CL >";
  // The parse error has been shown by the time the exception arrives, as the single message
  // confirms, so a caller catching this type need not show it again.
  EXPECT_THROW(study.Scan(*chart, 1, 5, hits), EReportedError);
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

}  // namespace
}  // namespace vx::formulatest
