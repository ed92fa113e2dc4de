// What bounds the work of a formula: a named formula computed once at a position in a run (and
// the same values as its text written out in place), the step budget, the nesting limit of
// calls, long formulas and the length limit of formula files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "analysis/formulas/FormulaEdit.h"
#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/Studies.h"
#include "platform/testsupport/TempDir.h"

namespace vx::formulatest {
namespace {

class Bounds : public F5Table {};

// Each level uses the one before twice: 2^40 evaluations unless each is computed once.
TEST_F(Bounds, DoublingDefinitionsCostTheirNumber) {
  table.StepBudget = 1000;
  Eval("A0 = CL");
  Eval("B0 = CL");
  for (int i = 1; i <= 40; ++i) {
    const std::string a = "A" + std::to_string(i - 1), b = "B" + std::to_string(i - 1);
    Eval("A" + std::to_string(i) + " = " + a + " + " + a);
    // Through the arguments of calls as well.
    Eval("B" + std::to_string(i) + " = Abs(" + b + ") + Abs(" + b + ")");
  }
  EXPECT_EQ(Eval("x = A40"), F5Bars().C[5] * std::ldexp(1.0, 40));
  EXPECT_EQ(Eval("y = B40 - A40"), 0);
  // At every bar of a run.
  TFormula* f = table.DefineFormula("z = A40 > 0");
  f->Evaluate();
  THits hits;
  EXPECT_TRUE(RunFormulaOverChart(*f, hits));
  EXPECT_EQ(hits.Count(), 4);  // bar 1 is never tested
}

TEST_F(Bounds, StepBudgetStopsARunAndTheNextRunStartsAfresh) {
  table.StepBudget = 50;
  std::string sum = "CL";
  for (int i = 1; i < 30; ++i) sum += "+CL";  // 59 tokens
  try {
    Eval("big = " + sum);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The formula takes too long: 50 steps");
  }
  // Each run has the whole budget.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Eval("small = CL+CL+CL+CL+CL"), 5 * F5Bars().C[5]);
  table.StepBudget = 10'000'000;
  EXPECT_EQ(Eval("big = " + sum), 30 * F5Bars().C[5]);
  // A run over the chart asks whether to quit, as for any failure.
  table.StepBudget = 50;
  TFormula* f = table.Find("big");
  THits hits;
  prompt.Answers = {mrYes};
  RunFormulaOverChart(*f, hits);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The formula takes too long: 50 steps\r\nDo you want to quit now?");
}

TEST_F(Bounds, CallsNestedPastTheLimitSaySo) {
  std::string nested = "CL";
  for (int i = 0; i < 257; ++i) nested = "Abs(" + nested + ")";
  EXPECT_THROW(Eval("y = " + nested), EParseError);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text.rfind("Nested too deeply (more than 256 calls)\r\n", 0), 0u)
      << prompt.Messages[0].Text.substr(0, 200);
  EXPECT_EQ(table.Find("y"), nullptr);
}

TEST_F(Bounds, LongFormulasAndLongRunsOfDigits) {
  std::string sum = "CL";
  for (int i = 1; i < 100000; ++i) sum += i % 2 ? " + CL" : "+cl";
  EXPECT_EQ(Eval("long = " + sum), 100000 * F5Bars().C[5]);
  // A run of digits and separators longer than any date: numbers and divisions.
  EXPECT_EQ(Eval("d = 12/31/2005/2"), double(float(12.0)) / 31 / 2005 / 2);
  std::string divisions = "1";
  for (int i = 0; i < 50000; ++i) divisions += "/1";
  EXPECT_EQ(Eval("ones = " + divisions), 1);
}

// Named formulas give what their text written out in place gives, at every bar: the value or
// the error, the no-value mark, and the bars a run tests.
TEST(NamedFormulas, GiveWhatTheirTextGivesInPlace) {
  std::vector<double> closes;
  for (int i = 0; i < 40; ++i) closes.push_back(100 + 10 * std::sin(i * 0.7) + i % 3);
  auto chart = ChartOfCloses(closes);
  TVariables table(NoDayStudies());
  table.SetChart(chart.get());
  TScriptedPrompt prompt;
  const char* definitions[] = {
      "A = CL - OP",   "N = CL(3)",       "D = HH(3,1)",     "E = A + D",
      "T = TurnUp(A)", "S = Sum(Close,3)", "M = MA(5,Close,0,0)",
  };
  for (const char* d : definitions) table.DefineFormula(d);
  struct Case {
    const char* Named;
    const char* InPlace;
  };
  const Case cases[] = {
      {"A * 2 + A", "(CL - OP) * 2 + (CL - OP)"},
      {"HST(A,3) + A + LST(A,2)", "HST(CL-OP,3) + (CL-OP) + LST(CL-OP,2)"},
      {"N + N + CL(1)", "CL(3) + CL(3) + CL(1)"},
      {"(CL > D) + (D > 0) + D", "(CL > HH(3,1)) + (HH(3,1) > 0) + HH(3,1)"},
      {"E + E + A", "((CL-OP) + HH(3,1)) + ((CL-OP) + HH(3,1)) + (CL-OP)"},
      {"T + T + TurnDn(A)", "TurnUp(CL-OP) + TurnUp(CL-OP) + TurnDn(CL-OP)"},
      {"S - CL(2) + S + M - M", "Sum(Close,3) - CL(2) + Sum(Close,3) + MA(5,Close,0,0) - MA(5,Close,0,0)"},
      {"HST(N,4) + N", "HST(CL(3),4) + CL(3)"},
  };
  TSeriesManager& sm = *table.SeriesManager();
  auto run = [&](TFormula& f, int32_t bar) {
    sm.SetCurrentBar(bar);
    std::string outcome;
    try {
      char value[64];
      std::snprintf(value, sizeof value, "%a", f.Evaluate());
      outcome = value;
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    return outcome + (sm.NoValue ? " no value" : "") + " from " + std::to_string(sm.FirstValidIndex);
  };
  for (const Case& c : cases) {
    TFormula* named = table.DefineFormula(std::string("named = ") + c.Named);
    TFormula* inPlace = table.DefineFormula(std::string("inplace = ") + c.InPlace);
    for (int32_t bar = 0; bar <= sm.LastBar; ++bar)
      ASSERT_EQ(run(*named, bar), run(*inPlace, bar)) << c.Named << " at bar " << bar;
    THits a, b;
    RunFormulaOverChart(*named, a);
    RunFormulaOverChart(*inPlace, b);
    ASSERT_EQ(a.Count(), b.Count()) << c.Named;
    for (int i = 0; i < a.Count(); ++i) EXPECT_EQ(a[i].BarIndex, b[i].BarIndex) << c.Named;
  }
}

class FormulaFileLimits : public testing::Test {
 protected:
  void SetUp() override { table.SetChart(chart.get()); }
  TempDir dir;
  std::unique_ptr<TChart> chart = F5();
  TVariables table{NoDayStudies()};
  TScriptedPrompt prompt;
};

// "CL+CL+...+CL" of N terms.
std::string SumOfCloses(int n) {
  std::string s = "CL";
  for (int i = 1; i < n; ++i) s += "+CL";
  return s;
}

TEST_F(FormulaFileLimits, ADefinitionPastTheLimitIsRefusedAndTheOtherFilesLoad) {
  // The long definition starts on line 3 and goes on over the next line.
  dir.Write("Big.FOR", "// too long\r\nPart: CL\r\nBig: " + SumOfCloses(11000) + "\r\n+" +
                           SumOfCloses(11000) + "\r\n");
  dir.Write("Small.FOR", "Small: CL + 1\n");
  dir.Write("Zed.FOR", "Zed: Small + 1\n");
  LoadFormulaFiles(table, dir.Str());
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text, "\"" + dir.File("Big.FOR") +
                                         "\", line 3: the definition is longer than 65536 "
                                         "characters.");
  EXPECT_EQ(prompt.Messages[1].Text, "FORMULA: Big must be changed before it can be loaded or saved.");
  EXPECT_EQ(table.Find("Big"), nullptr);
  EXPECT_EQ(table.Find("Zed")->Evaluate(), F5Bars().C[5] + 2);
  // A definition of the limit's length loads.
  TempDir under;
  const std::string fits = "Fits:" + SumOfCloses(21844);
  ASSERT_EQ(fits.size(), kMaxFormulaLength);
  under.Write("Fits.FOR", fits + "\n");
  TVariables other{NoDayStudies()};
  other.SetChart(chart.get());
  prompt.Messages.clear();
  LoadFormulaFiles(other, under.Str());
  EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text.substr(0, 200);
  ASSERT_NE(other.Find("Fits"), nullptr);
  EXPECT_EQ(other.Find("Fits")->Evaluate(), 21844 * F5Bars().C[5]);
}

TEST(FormulaListLimits, AnItemPastTheLimitIsLeftOutAndTheFileKeptAtTheNextSave) {
  TempDir dir;
  const std::string text =
      "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><formulas>\n"
      "<formula caption=\"One\" syntaxFormula=\"a\"/>\n"
      "<formula caption=\"Two\" syntaxFormula=\"" + std::string(kMaxFormulaLength + 1, 's') +
      "\"/>\n<formula caption=\"Three\" syntaxFormula=\"c\"/>\n</formulas></VX4>\n";
  dir.Write("MyAlerts.xml", text);
  TScriptedPrompt prompt;
  TFormulaList list = TFormulaList::AtPath(dir / "MyAlerts.xml");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetCaption(1), "Three");
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "\"" + dir / "MyAlerts.xml" +
                                         "\" was read in part; this was left out:\r\n"
                                         "line 4: the formula was left out, its "
                                         "\"syntaxFormula\" is longer than 65536 characters.\r\n"
                                         "The next save keeps the file as it was beside it "
                                         "first.");
  EXPECT_FALSE(list.Save());
  int kept = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("MyAlerts.xml.bad-", 0) == 0) {
      ++kept;
      EXPECT_EQ(dir.Read(e.path().filename().string()), text);
    }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(TFormulaList::AtPath(dir / "MyAlerts.xml").Count(), 2);
}

// Continued lines join as the trimmed text of the lines before and the line, one blank between.
TEST(FormulaLines, ContinuationLinesJoinAsTheTrimmedWhole) {
  const char* lines[] = {"", "  \t", "CL", "  ", "\t+ OP  \t", "", "+ 1 ", "\t"};
  std::string joined, appended;
  for (const char* line : lines) {
    joined = Trim(joined + " " + line);
    AppendFormulaLine(appended, line);
    EXPECT_EQ(appended, joined) << "after '" << line << "'";
  }
  EXPECT_EQ(appended, "CL \t+ OP + 1");
}

}  // namespace
}  // namespace vx::formulatest
