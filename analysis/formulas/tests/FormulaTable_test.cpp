// The formula table of the reading notes on F5 (five daily bars), evaluated at the last bar:
// one named row per case, expected values worked out from F5's bars.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/formulas/FormulaParser.h"
#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/Studies.h"
#include "platform/datetime/VxDateTime.h"

namespace vx::formulatest {
namespace {

// One case of the table. With a Value the text must evaluate to it; without one it must fail with
// ParseCode, and with Error unless that is empty, in which case the text goes unchecked. ParseCode
// stays 0 for an error raised while evaluating.
struct Row {
  const char* Name;
  std::vector<std::string> Setup;  // "name = definition", defined first
  std::string Text;
  std::optional<double> Value;  // expected value; else an error
  std::string Error = {};       // the error's text (parse errors: the message shown)
  int ParseCode = 0;
};

// F5Bars() builds its data on the first call, so this reference is good in whatever order the
// statics of the test files are initialised.
const TF5& B = F5Bars();
// The typical price of bar 5, (15 + 13 + 15) / 3, rounded to single precision and widened again.
const double kSingleThird = double(float(43.0f / 3.0f));
// Indicator series are kept in single precision.
double Single(double v) { return double(float(v)); }

// Several rows pin an order of evaluation that differs from usual arithmetic. CL>OP+1 compares
// first: 15 > 13.5 is 1, plus 1 gives 2. CL > OP AND VO > 1000 runs left to right: (1 AND 1200) is
// 1, and 1 > 1000 is 0. Product and power share a level, so 2*3^2 is 6^2 = 36, while 2+3^2 is
// still 11.
std::vector<Row> Rows() {
  const double* C = B.C;
  const double t930 = *TryEncodeTime(9, 30);
  // Bars back count from bar 5, so Sum(Close,3,1) takes bars 2 to 4: 12 + 11.5 + 13.5 = 37.
  // TurnUp(CL,1) is 1 because the closes fall from 12 to 11.5 and then rise to 13.5 at bar 4.
  // BH(3) and BL(3) pass over bar 3, whose 11 to 12.5 lies inside bar 2's 10 to 13, and reach back
  // to bar 2 for their third bar. In the parse messages, >> stands where parsing stopped.
  return {
      {"r01_close", {}, "CL", C[5]},
      {"r01_close_no_bars_back", {}, "CL(0)", C[5]},
      {"r01_close_blank_argument", {}, "CL( )", C[5]},
      {"r01_close_empty_call", {}, "CL()", C[5]},
      {"r02_close_one_back", {}, "CL(1)", C[4]},
      {"r02_close_four_back", {}, "CL(4)", C[1]},
      {"r03_before_first_bar", {}, "CL(5)", std::nullopt, "Series Bar Number out of Range: -1"},
      {"r04_open", {}, "OP", B.O[5]},
      {"r04_high", {}, "HI", B.H[5]},
      {"r04_low", {}, "LO", B.L[5]},
      {"r04_volume", {}, "VO", B.V[5]},
      {"r04_open_interest", {}, "OI", B.OI[5]},
      {"r05_comparison_first", {}, "CL>OP+1", (C[5] > B.O[5]) + 1.0},
      {"r06_parenthesised_sum", {}, "CL>(OP+1)", C[5] > B.O[5] + 1 ? 1.0 : 0.0},
      {"r07_one_level_left_to_right", {}, "CL > OP AND VO > 1000", 0},
      {"r08_conditions_in_parentheses", {}, "(CL > OP) AND (VO > 1000)", 1},
      {"r09_group_after_operator", {}, "1>2 AND (3>2)", 0},
      {"r10_group_after_product", {}, "2*3+(4)", 10},
      {"r10_group_before_product", {}, "2+(3)*4", 14},
      {"r10_group_after_difference", {}, "2*3-(1+1)", 4},
      {"r11_product_first", {}, "2+3*4", 14},
      {"r11_power_one_level_with_product", {}, "2*3^2", 36},
      {"r11_power_before_sum", {}, "2+3^2", 11},
      {"r11_power_left_to_right", {}, "2^3^2", 64},
      {"r11_power", {}, "2^3", 8},
      {"r12_difference_left_to_right", {}, "10-4-3", 3},
      {"r12_quotient_left_to_right", {}, "8/2/2", 2},
      {"r12_quotient", {}, "7/2", 3.5},
      {"r13_mod", {}, "7 Mod 3", 1},
      {"r13_mod_sign_of_left", {}, "-7 Mod 3", -1},
      {"r13_mod_truncates_left", {}, "7.9 Mod 3", 1},
      {"r13_mod_truncates_right", {}, "7 mod 2.9", 1},
      {"r14_division_by_zero", {}, "1/0", std::nullopt, "Floating point division by zero"},
      {"r14_mod_by_zero", {}, "7 Mod 0", std::nullopt, "Division by zero"},
      {"r14_mod_of_huge_value", {}, "99999999999999999999 Mod 3", std::nullopt, "Integer overflow"},
      {"r14_overflow", {}, "10^400", std::nullopt, "Floating point overflow"},
      {"r15_open_constant", {}, "OPEN", 0},
      {"r15_open_interest_constant", {}, "OPI", 5},
      {"r15_close_constant_plus_one", {}, "CLOSE+1", 4},
      {"r15_hlc_constant", {}, "HLC", 7},
      {"r15_hl_constant", {}, "HL", 6},
      {"r15_high_constant", {}, "HIGH", 1},
      {"r16_constants_compared", {}, "CLOSE > OPEN", 1},
      {"r16_constants_h_l", {}, "H>L", 0},
      {"r17_lone_constant", {}, "C", 3},
      {"r18_longer_user_name_hides_constant", {"Close2 = 1"}, "CLOSE+1", std::nullopt,
       "An operator was expected.  See if a keyword or operator or ',' is missing\r\nCL>>OSE+1", 1},
      {"r19_bar_two_back", {}, "Bar(Close,2)", C[3]},
      {"r19_bar_volume_constant_reads_open_interest", {}, "Bar(Volume)", B.OI[5]},
      {"r19_bar_open_interest_constant_reads_volume", {}, "Bar(OpenInterest)", B.V[5]},
      {"r19_bar_midpoint", {}, "Bar(HL)", (B.H[5] + B.L[5]) / 2},
      {"r19_bar_typical_single", {}, "Bar(HLC)", kSingleThird},
      {"r19_bar_lone_constant_argument", {}, "Bar(c)", C[5]},
      {"r20_sum_three", {}, "Sum(Close,3)", C[3] + C[4] + C[5]},
      {"r20_sum_three_one_back", {}, "Sum(Close,3,1)", C[2] + C[3] + C[4]},
      {"r20_sum_four", {}, "Sum(Close,4)", C[2] + C[3] + C[4] + C[5]},
      {"r21_sum_every_bar", {}, "Sum(Close,5)", C[1] + C[2] + C[3] + C[4] + C[5]},
      {"r21_sum_past_first_bar", {}, "Sum(Close,6)", std::nullopt, "Offset out of range in Sum"},
      {"r22_highest_close", {}, "HST(CL,3)", std::max({C[3], C[4], C[5]})},
      {"r22_lowest_close", {}, "LST(CL,3)", std::min({C[3], C[4], C[5]})},
      {"r23_highest_of_none", {}, "HST(CL,0)", 4.9406564584124654e-324},
      {"r23_lowest_of_none", {}, "LST(CL,0)", 1.7e308},
      {"r24_lowest_default_every_bar", {}, "LST(CL)", std::min({C[1], C[2], C[3], C[4], C[5]})},
      {"r25_highest_every_bar", {}, "HST(CL,5)", std::max({C[1], C[2], C[3], C[4], C[5]})},
      {"r25_highest_past_file", {}, "HST(CL,6)", std::nullopt,
       "Function HST: BarsBack parameter exceed valid bars in the file"},
      {"r26_highest_negative", {}, "HST(CL,-1)", std::nullopt,
       "Function HST: BarsBack parameter must be a positive number"},
      {"r27_turn_up_last", {}, "TurnUp(CL)", 0},
      {"r27_turn_up_one_back", {}, "TurnUp(CL,1)", 1},
      {"r27_turn_down_two_back", {}, "TurnDn(CL,2)", 1},
      {"r27_turn_up_before_first_bar", {}, "TurnUp(CL,3)", 0},
      {"r28_pct_range_close", {}, "PCTRange(Close)", (C[5] - B.L[5]) / (B.H[5] - B.L[5]) * 100},
      {"r28_pct_range_open", {}, "PCTRange(Open)", (B.O[5] - B.L[5]) / (B.H[5] - B.L[5]) * 100},
      {"r29_pct_range_high", {}, "PCTRange(High)", std::nullopt,
       "Open and Close are the only acceptable parameters for PctRange."},
      {"r30_range_in", {}, "Range(CL,14,15)", 1},
      {"r30_range_out", {}, "Range(CL,15.5,16)", 0},
      {"r30_not_zero", {}, "Not(0)", 1},
      {"r30_not_close", {}, "Not(CL)", 0},
      {"r30_abs", {}, "Abs(OP-CL)", std::fabs(B.O[5] - C[5])},
      {"r31_inside_last", {}, "IB", 0},
      {"r31_inside_two_back", {}, "IB(2)", 1},
      {"r31_outside_last", {}, "OB", 0},
      {"r32_highest_high", {}, "HH(3)", std::max({B.H[3], B.H[4], B.H[5]})},
      {"r32_lowest_low", {}, "LL(3)", std::min({B.L[3], B.L[4], B.L[5]})},
      {"r32_highest_close_one_back", {}, "HC(3,1)", std::max({C[2], C[3], C[4]})},
      {"r32_lowest_close", {}, "LC(2)", std::min(C[4], C[5])},
      {"r32_highest_every_bar", {}, "HH(5)", B.H[5]},
      {"r33_before_first_bar", {}, "HH(6)", std::nullopt, "HH(6) needs 6 bars; the chart has 5"},
      {"r33_before_first_bar_back", {}, "LC(4,2)", std::nullopt,
       "LC(4,2) needs 6 bars; the chart has 5"},
      {"r34_highest_not_inside", {}, "BH(3)", std::max({B.H[5], B.H[4], B.H[2]})},
      {"r34_lowest_not_inside", {}, "BL(3)", std::min({B.L[5], B.L[4], B.L[2]})},
      {"r35_hours", {}, "Hours(2)", 2.0 / 24},
      {"r35_minutes", {}, "Minutes(30)", 30.0 / 1440},
      {"r36_hours_past_day", {}, "Hours(24)", std::nullopt, "Invalid argument to time encode"},
      {"r37_date_time", {}, "DT", *TryEncodeDate(2006, 1, 3)},
      {"r37_time_of_daily_bar", {}, "TI", 0},
      {"r37_bar_number_of_date", {}, "BARNUMBER(12/30/2005)", 4},
      {"r38_date_literal", {}, "12/31/2005", *TryEncodeDate(2005, 12, 31)},
      {"r38_one_slash_divides", {}, "10/2", 5},
      {"r38_two_digit_year", {}, "10/2/20", *TryEncodeDate(2020, 10, 2)},
      {"r38_one_digit_year_divides", {}, "1/1/5", double(float(1.0)) / double(float(5.0))},
      {"r39_morning", {}, "9:30AM", t930},
      {"r39_evening", {}, "9:30PM", *TryEncodeTime(21, 30)},
      {"r39_twenty_four_hours", {}, "14:30", *TryEncodeTime(14, 30)},
      {"r39_date_plus_time", {}, "(12/31/2005+10:30AM)",
       *TryEncodeDate(2005, 12, 31) + *TryEncodeTime(10, 30)},
      {"r40_plus_sign", {}, "+5", 5},
      {"r40_minus_point", {}, "-.5", -0.5},
      {"r40_point", {}, ".5", 0.5},
      {"r40_first_point_only", {}, "1.2.3", double(1.23f)},
      {"r41_leading_operator", {}, "-CL", std::nullopt,
       "A formula can't begin with an operator.\r\n>>-CL", 8},
      {"r42_missing_operator", {}, "CL OP", std::nullopt,
       "An operator was expected.  See if a keyword or operator or ',' is missing\r\nCL >>OP", 1},
      {"r43_open_parenthesis", {}, "(CL > OP", std::nullopt,
       "Parentheses don't match.  Try adding or removing a parenthesis.\r\n(CL > OP>>", 3},
      {"r44_unknown_name", {}, "CL > FOO", std::nullopt,
       "The next word or symbol was not recognized as an operator, keyword or variable\r\n"
       "CL > >>FOO",
       2},
      {"r47_no_definition", {}, "", std::nullopt,
       "This formula lacks an equal sign or a definition"},
      {"r48_operand_missing_at_end", {}, "CL >", std::nullopt, "", 2},
      {"r48_operator_for_operand", {}, "CL > -OP", std::nullopt, "", 2},
      {"r48_empty_group", {}, "CL > ()", std::nullopt, "", 2},
      {"r48_unclosed_call", {}, "CL(1", std::nullopt, "", 3},
      {"r48_empty_argument", {}, "Sum(Close,,1)", std::nullopt, "", 2},
      {"r49_comma_outside_call", {}, "CL > 1,2", std::nullopt, "formula error: Stack not empty."},
      {"r50_no_plain_oscillator", {}, "MAOSC(3,Close,2,3,0)", std::nullopt, "", 2},
      {"r51_argument_count", {}, "MA(3,Close)", std::nullopt,
       "MA needs 4 arguments: length, price, shift, bars back"},
      {"r51_argument_count_crossover", {}, "RSIMaCrossover(Up,14,3,0,0,1,0,9)", std::nullopt,
       "RSIMaCrossover needs 7 arguments: result, RSI length, average length, upper level, lower "
       "level, include, bars back"},
      {"r52_moving_average", {}, "MA(3,Close,0,0)", Single((C[3] + C[4] + C[5]) / 3)},
      {"r53_average_longer_than_chart", {}, "MA(10,Close,0,0)", std::nullopt,
       "Moving average failed"},
      {"r55_defined_average", {"Fast = MA!(3,Close)"}, "Fast", Single((C[3] + C[4] + C[5]) / 3)},
      {"r55_defined_average_one_back", {"Fast = MA!(3,Close)"}, "Fast(1)",
       Single((C[2] + C[3] + C[4]) / 3)},
      {"r55_defining_formula_is_zero", {"Fast = MA!(3,Close)"}, "Fast#", 0},
      {"r57_yesterday_is_one_bar_back", {}, "CL(Yesterday)", C[4]},
      {"r57_tomorrow_is_one_bar_ahead", {}, "CL(Tomorrow)", std::nullopt,
       "Series Bar Number out of Range: 5"},
  };
}

class FormulaTable : public testing::TestWithParam<Row> {};

// Each row gets its own chart and table, so names defined by one row can't hide constants or
// functions in another, as Close2 does on purpose in row r18.
TEST_P(FormulaTable, GivesTheValueOrError) {
  const Row& row = GetParam();
  auto chart = F5();
  TVariables table(NoDayStudies());
  table.SetChart(chart.get());
  for (const std::string& s : row.Setup) {
    // This prompt ends with the loop pass. Outcome makes its own, so the error text it reports
    // comes from the row's Text and not from a setup line.
    TScriptedPrompt quiet;
    TFormula* f = table.DefineFormula(s);
    // A setup formula is evaluated as well as defined, and an exception here fails the test, since
    // only the row's Text may raise an expected error.
    f->Evaluate();
  }
  const TOutcome o = Outcome(table, "x", row.Text);
  if (row.Value) {
    ASSERT_TRUE(o.Value) << o.Error;
    // The margin is relative: for an expected 15 it is 1.5e-11. For 0, and for the 4.9e-324 of
    // HST(CL,0), such a margin would come out as zero, so those values are compared exactly.
    if (std::isfinite(*row.Value) && std::fabs(*row.Value) > 1e-300) {
      EXPECT_NEAR(*o.Value, *row.Value, std::fabs(*row.Value) * 1e-12);
    } else {
      EXPECT_EQ(*o.Value, *row.Value);
    }
  } else {
    EXPECT_FALSE(o.Value) << *o.Value;
    // Comparing the code also separates the two kinds of error: a row that expects an evaluation
    // error has 0 here and fails if the text is refused by the parser instead.
    EXPECT_EQ(o.ParseCode, row.ParseCode) << o.Error;
    if (!row.Error.empty()) {
      EXPECT_EQ(o.Error, row.Error);
    }
  }
}

// The row's Name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(F5, FormulaTable, testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vx::formulatest

namespace vx::formulatest {
namespace {

// Rows 45 and 46: a definition reaching itself is refused and leaves the table as it was.
TEST_F(F5Table, CircularDefinitionsChangeNothing) {
  // A isn't in the table yet, so its own name in the definition is what gets refused, and the
  // lookup below shows that no half-made entry stays behind.
  EXPECT_THROW(Eval("A = A + 1"), EParseError);
  EXPECT_EQ(table.Find("A"), nullptr);
  Eval("B = 1");
  EXPECT_EQ(Eval("A = B + 1"), 2);
  try {
    // A already reads B, so this would close the circle B, A, B. It is refused while defining,
    // with code 4, and not found out later by an endless evaluation.
    Eval("B = A");
    FAIL();
  } catch (const EParseError& e) {
    EXPECT_EQ(e.ErrorCode, 4);
  }
  // A is still B + 1 = 2 and B still 1, so the refused text didn't replace B's old definition.
  EXPECT_EQ(table.Find("A")->Evaluate(), 2);
  EXPECT_EQ(table.Find("B")->Evaluate(), 1);
  // Any failed redefinition keeps the old one.
  EXPECT_THROW(Eval("B = FOO"), EParseError);
  EXPECT_EQ(table.Find("A")->Evaluate(), 2);
  // The three are the two circular definitions and the unknown name FOO.
  EXPECT_EQ(prompt.Messages.size(), 3u);  // each error shown once
}

TEST_F(F5Table, RedefinitionKeepsReferencesAndDeletionBreaksThem) {
  Eval("A = 1");
  // The pointer is held across the changes to A below. B is never defined again, so what it gives
  // afterwards shows how its reference to A behaves.
  TFormula* b = table.DefineFormula("B = A + CL");
  EXPECT_EQ(b->Evaluate(), 1 + F5Bars().C[5]);
  Eval("A = 5");
  // B now gives 5 + 15 = 20 where it gave 1 + 15 = 16: the reference follows A's new definition
  // without B being parsed again.
  EXPECT_EQ(b->Evaluate(), 5 + F5Bars().C[5]);
  // Deleting A leaves B in place, and its pointer stays usable. Evaluating B then raises an error
  // and does not fall back on A's last value.
  table.DeleteFormula(table.Find("A"));
  EXPECT_EQ(table.Find("A"), nullptr);
  try {
    b->Evaluate();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "formula error: Formula Token Error.");
  }
}

// Rows 55 and 56: a defined series, and a reference parsed before its first evaluation.
TEST_F(F5Table, DefinedSeriesAndEarlierReferences) {
  const auto& c = F5Bars().C;
  table.DefineFormula("Fast = MA!(3,Close)");
  TFormula* sig = table.DefineFormula("Sig = Fast - CL");
  // The average is (11.5 + 13.5 + 15) / 3 = 13.3333, less the close of 15 gives -1.6667. Fast
  // itself was never evaluated, so reading Sig has to fill the series first. The series is kept in
  // singles, which near 13 lie about 1e-6 apart, hence the wider margin.
  EXPECT_NEAR(sig->Evaluate(), (c[3] + c[4] + c[5]) / 3 - c[5], 1e-6);  // not 0 - CL
  EXPECT_NE(table.Find("Fast#"), nullptr);
  // The name with and without its parenthesis finds the same formula, so Fast and Fast(1) read one
  // series.
  EXPECT_EQ(table.Find("Fast"), table.Find("Fast("));
  EXPECT_NEAR(Eval("y = Fast(1)"), (c[2] + c[3] + c[4]) / 3, 1e-6);
  // Deleting Fast takes Fast#, Fast( and Fast; the entries after them are numbered anew.
  const int count = table.Count();
  table.DeleteFormula(table.Find("Fast"));
  EXPECT_EQ(table.Find("Fast#"), nullptr);
  EXPECT_EQ(table.Find("Fast("), nullptr);
  EXPECT_EQ(table.Count(), count - 3);
  // Index must equal the position in the table. Removing entries shifts those behind them, here
  // Sig and y, so their numbers have to move along.
  for (int i = table.BuiltInCount; i < table.Count(); ++i) EXPECT_EQ(table.Formula(i)->Index, i);
  // Sig still refers to the deleted series and must raise an error, not read what is left of it.
  EXPECT_THROW(sig->Evaluate(), std::runtime_error);
}

TEST_F(F5Table, BuiltInNamesAreNotGivenAway) {
  // The names cover a plain series, a function given with its parenthesis and a function in lower
  // case without one, so neither case nor a left-out parenthesis gets round the check.
  for (const char* text : {"CL = 1", "VXOSCCrossover1( = 1", "hh = 2"})
    EXPECT_THROW(table.DefineFormula(text), std::runtime_error) << text;
  // After the refusals the built-ins still work: 15 + 15 = 30.
  EXPECT_EQ(Eval("x = CL + HH(2)"), F5Bars().C[5] + F5Bars().H[5]);
}

TEST_F(F5Table, MissingNameOrDefinition) {
  try {
    // The two ways of defining differ in their separator, an equal sign here and a colon in
    // DefineFileFormula, and each error names the one that applies.
    table.DefineFormula("= CL");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "This formula lacks an equal sign or a name");
  }
  try {
    table.DefineFileFormula("x:");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "This formula lacks a colon (:) or a definition");
  }
}

// Row 54: the library's own message comes first, once.
TEST_F(F5Table, LibraryFailureIsReportedBeforeTheFunctionsText) {
  // The inner handler checks the text and throws again, because EXPECT_THROW has to see the
  // exception itself. If Eval raised nothing, the macro would fail the test.
  EXPECT_THROW(
      try { Eval("x = MA(0,Close,0,0)"); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Moving average failed");
        throw;
      },
      std::runtime_error);
  // Only the library's message reaches the prompt; the function's own text travels in the
  // exception. The assertion stops the test before an empty list is indexed.
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find(" called from Indicator A"), std::string::npos);
}

TEST_F(F5Table, NestingLimits) {
  std::string nested = "CL";
  // Adds 256 levels of Abs( around CL, the deepest nesting the parser is shown to take. The value
  // stays 15 since the close is positive. One more level, as in y below, is refused with parse
  // code 2.
  for (int i = 0; i < 256; ++i) nested = "Abs(" + nested + ")";
  EXPECT_EQ(Eval("x = " + nested), F5Bars().C[5]);
  try {
    Eval("y = Abs(" + nested + ")");
    FAIL();
  } catch (const EParseError& e) {
    EXPECT_EQ(e.ErrorCode, 2);
  }
  Eval("A0 = CL");
  // Builds a chain in which each name reads the one before it. The links are only defined, not
  // passed to Eval, because evaluating the late ones would raise the very error that is checked at
  // the end.
  for (int i = 1; i <= 4100; ++i)
    table.DefineFormula("A" + std::to_string(i) + " = A" + std::to_string(i - 1));
  // Unlike the parentheses, the depth of references is checked while evaluating: all the
  // definitions are accepted, A4000 still gives the close and A4100 raises. The test places the
  // limit between the two without fixing it exactly.
  EXPECT_EQ(table.Find("A4000")->Evaluate(), F5Bars().C[5]);
  try {
    table.Find("A4100")->Evaluate();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "formula error: Formula nesting too deep.");
  }
}

// Row 60: the run starts after the first valid index; the first bar is never tested.
TEST_F(F5Table, RunOverChartMarksEveryTrueBarButTheFirst) {
  // If minus ranks below the comparison, as plus does in row r05, this is 1 - 5 = -4, or 0 - 5 =
  // -5 at bar 3. Any value but zero counts as true, so the formula holds at every bar and only the
  // start of the run limits the hits.
  TFormula* f = table.DefineFormula("ff = CL > OP - 5");
  f->Evaluate();
  THits hits;
  EXPECT_TRUE(RunFormulaOverChart(*f, hits));
  std::vector<int> bars;
  for (const THit& h : hits.Items()) {
    bars.push_back(h.BarIndex);
    EXPECT_EQ(h.Code, 1);
  }
  EXPECT_EQ(bars, (std::vector<int>{2, 3, 4, 5}));
  f = table.DefineFormula("gg = CL > OP");
  f->Evaluate();
  // The list is used again, so it is emptied to keep the first run's bars out of the second
  // comparison.
  hits.Clear();
  RunFormulaOverChart(*f, hits);
  bars.clear();
  for (const THit& h : hits.Items()) bars.push_back(h.BarIndex);
  // Bar 3 is missing because 11.5 is below its open of 12. Bar 1 closes above its open, 11 against
  // 10, yet is missing too, since it isn't tested.
  EXPECT_EQ(bars, (std::vector<int>{2, 4, 5}));
}

TEST(FormulaRun, ZeroRangeAsksWhetherToQuit) {
  // Bars 2 and 4 have a high equal to their low, so HI - LO is 0 there and the division fails.
  auto chart = ChartOf(
      "1/2/2024,00:00,10,11,9,10,1,1\n1/3/2024,00:00,10,10,10,10,1,1\n"
      "1/4/2024,00:00,10,12,9,11,1,1\n1/5/2024,00:00,10,10,10,10,1,1\n"
      "1/8/2024,00:00,10,12,9,11,1,1\n");
  TVariables table(NoDayStudies());
  table.SetChart(chart.get());
  TScriptedPrompt prompt;
  TFormula* f = table.DefineFormula("x = (CL - LO) / (HI - LO) > 0.5");
  f->Evaluate();
  THits hits;
  // The answers are used in order, one for each question: No at bar 2 lets the run go on, Yes at
  // bar 4 ends it.
  prompt.Answers = {mrNo, mrYes};
  RunFormulaOverChart(*f, hits);
  ASSERT_EQ(prompt.Messages.size(), 2u);  // bar 2: No, go on; bar 4: Yes, stop
  EXPECT_EQ(prompt.Messages[0].Text,
            "Floating point division by zero\r\nDo you want to quit now?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo);
  // Bar 5 has the same prices as bar 3 and would be a hit as well, so a count of one shows that
  // the run really stopped at bar 4.
  ASSERT_EQ(hits.Count(), 1);
  EXPECT_EQ(hits[0].BarIndex, 3);
}

// A date literal with a two-digit year is the latest such year not after the year after the
// reference year (the parser takes this year).
TEST(FormulaLiterals, TwoDigitYearsAreTheLatestNotAfterNextYear) {
  // With reference 2026 the latest year allowed is 2027, so 27 gives 2027 while 28 drops a century
  // to 1928. With 2099 the limit is 2100: 00 gives 2100 and 01 gives 2001. A year of four digits
  // is taken as written, even past the limit.
  struct Case {
    const char* Text;
    int Reference;
    int Year;
  } cases[] = {
      {"3/15/24", 2026, 2024}, {"3/15/27", 2026, 2027}, {"3/15/28", 2026, 1928},
      {"3/15/95", 2026, 1995}, {"3/15/05", 2026, 2005}, {"3/15/00", 2099, 2100},
      {"3/15/01", 2099, 2001}, {"3/15/02", 2100, 2002}, {"3/15/2028", 2026, 2028},
  };
  for (const Case& c : cases) {
    size_t length = 0;
    // The reference year is passed in, so the results don't depend on the day the test runs.
    const auto date = ReadDateTimeLiteral(c.Text, length, c.Reference);
    ASSERT_TRUE(date) << c.Text;
    EXPECT_EQ(*date, *TryEncodeDate(c.Year, 3, 15)) << c.Text << " " << c.Reference;
    // length reports how much of the text the literal took up, here all of it.
    EXPECT_EQ(length, std::string_view(c.Text).size());
  }
}

// Row 58: the time of an intraday bar equals a time literal of the same clock time.
TEST(FormulaRun, TimeOfDayMatchesTimeLiterals) {
  std::string rows;
  // Eleven bars, one a minute from 9:25 to 9:35, which makes 9:30 the sixth. The minutes have two
  // digits throughout, so they need no padding.
  for (int m = 25; m <= 35; ++m)
    rows += "1/3/2024,09:" + std::to_string(m) + ",10,11,9,10,1,1\n";
  auto chart = ChartOf(rows);
  TVariables table(NoDayStudies());
  table.SetChart(chart.get());
  TFormula* f = table.DefineFormula("x = TI >= 9:30");
  f->Evaluate();
  THits hits;
  RunFormulaOverChart(*f, hits);
  // Bars 6 to 11 qualify. If the time of the 9:30 bar came out slightly below the literal, there
  // would be only five.
  ASSERT_EQ(hits.Count(), 6);
  EXPECT_EQ(hits[0].BarIndex, 6);  // the 9:30 bar
  // The first equal sign ends the name and the second compares. The last bar is the 9:35 one, and
  // the result is 1 only if both times are exactly equal.
  TFormula* exact = table.DefineFormula("y = TI = 9:35");
  EXPECT_EQ(exact->Evaluate(), 1);
}

// Row 59: prices are singles, and so are number literals.
TEST(FormulaRun, LiteralsCompareAsPrices) {
  // Neither 1.2345 nor 1.3 is exact in binary, and as singles they round in opposite directions:
  // 1.2345 to about 1.23450005 and 1.3 to about 1.29999995. Against literals in double precision,
  // CL > 1.2345 would be true and CL(1) >= 1.3 false, so the second and third checks would each
  // catch one direction.
  auto chart = ChartOf("1/2/2024,00:00,1.2,1.4,1.1,1.3,1,1\n1/3/2024,00:00,1.2345,1.3,1.2,1.2345,1,1\n");
  TVariables table(NoDayStudies());
  table.SetChart(chart.get());
  EXPECT_EQ(table.DefineFormula("a = CL >= 1.2345")->Evaluate(), 1);
  EXPECT_EQ(table.DefineFormula("b = CL > 1.2345")->Evaluate(), 0);
  EXPECT_EQ(table.DefineFormula("c = CL(1) >= 1.3")->Evaluate(), 1);
}

}  // namespace
}  // namespace vx::formulatest
