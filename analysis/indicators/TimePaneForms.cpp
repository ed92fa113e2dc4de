// The option dialogs of the fifteen pane indicators.
#include "analysis/indicators/FormFields.h"
#include "analysis/indicators/PaneIndicators.h"

namespace vx {

using namespace forms;

namespace {

// Passed with a length to bound it by the loaded bars as well as by its own minimum and maximum. A
// form must therefore know its BarCount before ApplyLimits runs, which is the order DefaultForm in
// ChartRender.cpp keeps.
constexpr auto L1 = TFieldLimit::BarsLess1;

// Rows places the fields one below the other in the order given. Reference takes no bar limit
// because it is a level from 2 to 99, not a number of bars.
TFormSpec Adx() {
  TFormSpec s = Dialog("adx", "TfrmTIadx", "ADX", 1010, "ADX",
                       Rows({Whole("Length", "&Length:", 14, 2, 999, L1),
                             Whole("Reference", "&Ref Line", 30, 2, 99)}));
  using P = TADXParams;
  // Each binding ties a field's key to the parameter member it fills. The keys are plain strings,
  // so the compiler does not notice when one differs from the key given to the field above.
  BindPane<TTiADXAnalysis>(s, {{"Length", &P::Length}, {"Reference", &P::Reference}});
  return s;
}

TFormSpec Di() {
  TFormSpec s = Dialog("di", "TfrmTIdi", "Directional Indicator", 1020, "DI",
                       Rows({Whole("Length", "&Length:", 14, 2, 999, L1)}));
  BindPane<TTiDIAnalysis>(s, {{"Length", &TDIParams::Length}});
  return s;
}

TFormSpec Vxf() {
  // Scaler starts at the lower end of its range: it begins at 0.2 and goes up to 0.5. Min is a
  // threshold from 1 to 99 and so has no bar limit, unlike Length.
  TFormSpec s =
      Dialog("vxf", "TfrmTIvxf", "Vexic Trend Filter", 1030, "VXF",
             Rows({Whole("Length", "&Length:", 21, 2, 999, L1), Whole("Min", "&Min:", 2, 1, 99),
                   Decimal("Scaler", "&Scaler:", 0.2, 0.2, 0.5, 1, 0.1)}));
  using P = TVxFParams;
  BindPane<TTiVXFAnalysis>(s, {{"Length", &P::Length}, {"Min", &P::Min}, {"Scaler", &P::Scaler}});
  return s;
}

TFormSpec Hvr() {
  // The ratio is made ahead of the list because Percent is set on the finished field. The list
  // below takes a copy, so a flag set after the Dialog call would not reach the form.
  TFormField ratio = At(Whole("Ratio", "&Ratio:", 50, 1, 99), 3, 1);
  ratio.Percent = true;
  // The fields are placed by hand with At(field, row, column), so that each check box stands left
  // of its number. The box carries the caption and the number's own caption stays empty.
  TFormSpec s = Dialog(
      "hvr", "TfrmTIhvr", "Historical Volatility Ratio", 1040, "HVR",
      {At(Check("DrawShort1", "&Short 1", true), 0, 0), At(Whole("Short1", "", 6, 2, 99), 0, 1),
       At(Check("DrawShort2", "&Short 2", false), 1, 0), At(Whole("Short2", "", 10, 2, 99), 1, 1),
       // From 2, like the short windows: the volatility of a single return is no number, and
       // the library refuses it with a message.
       At(Whole("Long", "&Long:", 100, 2, 999, L1), 2, 1), ratio});
  using P = THVRParams;
  // Bindings are matched by key, not by position: both check boxes come first here, while among
  // the fields each stands before its number.
  BindPane<TTiHVRAnalysis>(s, {{"DrawShort1", &P::DrawShort1},
                               {"DrawShort2", &P::DrawShort2},
                               {"Short1", &P::Short1},
                               {"Short2", &P::Short2},
                               {"Long", &P::Long},
                               {"Ratio", &P::Ratio}});
  return s;
}

// The position in this list is the PriceType number: 0 is the close, 1 the high-low average, 2 the
// high-low-close average. Inserting or reordering entries would change the meaning of the numbers
// already saved.
const std::vector<std::string> kPrices3 = {"Close", "HL avg", "HLC avg"};

TFormSpec Macd() {
  // The ampersand marks the letter that reaches a field with Alt. Signal has taken the S, so Slow
  // uses its l; a new caption needs a letter that is still free in its dialog.
  TFormSpec s = Dialog(
      "macd", "TfrmTImacd", "MACD Histogram", 1050, "MACD",
      Rows({Whole("Fast", "&Fast:", 5, 2, 999, L1), Whole("Slow", "S&low:", 34, 2, 999, L1),
            Whole("Signal", "&Signal:", 5, 2, 999, L1), List("PriceType", "&Price:", 1, kPrices3),
            List("MovAvType", "&MA Type:", 1, kMATypes)}));
  // The signal averages the difference of the two averages, so the lengths are also taken together
  // and not only one by one. The defaults come to 5 + 34 + 5 = 44.
  s.LengthSums = {{"Fast", "Slow", "Signal"}};
  using P = TMACDParams;
  BindPane<TTiMACDAnalysis>(s, {{"Fast", &P::Fast},
                                {"Slow", &P::Slow},
                                {"Signal", &P::Signal},
                                {"PriceType", &P::PriceType},
                                {"MovAvType", &P::MAType}});
  return s;
}

TFormSpec Maosc() {
  // The averages here use the limit Bars where the other dialogs use L1. Fast and Signal may also
  // go down to 1, where an average is simply the value itself.
  constexpr auto Bars = TFieldLimit::Bars;
  // The signal's check box and number are made ahead so that EnabledBy can be set on both before
  // they are copied into the list. The key they name must remain that of the choice in row 5.
  TFormField signal = At(Whole("Signal", "", 5, 1, 999, Bars), 2, 1);
  TFormField drawSignal = At(Check("DrawSignal", "&Signal MA", false), 2, 0);
  // The signal belongs to the histogram.
  signal.EnabledBy = drawSignal.EnabledBy = "DrawMAlines";
  // The choice pairs captions with stored numbers by position: "MA lines" is 1 and "Histogram" is
  // 0, so the order on the screen is the reverse of the numbers.
  TFormSpec s = Dialog("maosc", "TfrmTImaosc", "Moving Avg Oscillator", 1060, "MAOSC",
                       {At(Whole("Fast", "&Fast:", 5, 1, 999, Bars), 0, 1),
                        At(Whole("Slow", "S&low:", 34, 2, 999, Bars), 1, 1), drawSignal, signal,
                        At(List("PriceType", "&Price:", 0, kPrices3), 3, 1),
                        At(List("MovAvType", "&MA Type:", 1, kMATypes), 4, 1),
                        At(Choice("DrawMAlines", {"MA lines", "Histogram"}, {1, 0}, 0), 5, 1)});
  s.LengthSums = {{"Fast", "Slow", "Signal"}};
  using P = TMAOSCParams;
  BindPane<TTiMAOSCAnalysis>(s, {{"DrawSignal", &P::DrawSignal},
                                 {"Fast", &P::Fast},
                                 {"Slow", &P::Slow},
                                 {"Signal", &P::Signal},
                                 {"PriceType", &P::PriceType},
                                 {"MovAvType", &P::MAType},
                                 {"DrawMAlines", &P::MALines}});
  return s;
}

// The length and its average line, as the open-interest and volume dialogs show them.
std::vector<TFormField> LengthWithLine() {
  // Both dialogs bind the keys "DrawLine" and "Length", so renaming one here means changing the
  // bindings in OpInt and in Vol. Each call returns a new vector, so neither dialog shares fields
  // with the other.
  return {At(Check("DrawLine", "&MA Length", true), 0, 0),
          At(Whole("Length", "", 21, 2, 999, L1), 0, 1)};
}

TFormSpec OpInt() {
  TFormSpec s = Dialog("opInt", "TfrmTIopint", "Open Interest", 1070, "OpInt", LengthWithLine());
  using P = TOpIntParams;
  BindPane<TTiOpIntAnalysis>(s, {{"Length", &P::Length}, {"DrawLine", &P::DrawLine}});
  return s;
}

TFormSpec Roc() {
  // The price ratio is a setting of its own rather than the switch of the length, so it gets its
  // own row instead of standing beside the number.
  TFormSpec s = Dialog("roc", "TfrmTIroc", "Rate of Change", 1080, "ROC",
                       Rows({Whole("Length", "&Length:", 5, 2, 999, L1),
                             Check("DrawPriceRatio", "Price ratio", false)}));
  using P = TROCParams;
  BindPane<TTiRocAnalysis>(s, {{"Length", &P::Length}, {"DrawPriceRatio", &P::DrawPriceRatio}});
  return s;
}

TFormSpec Rsi() {
  TFormSpec s = Dialog("rsi", "TfrmTIrsi", "Relative Strength Index", 1090, "RSI",
                       {At(Check("DrawRSI", "&RSI Length:", true), 0, 0),
                        At(Whole("RSILength", "", 13, 2, 999, L1), 0, 1),
                        At(Check("DrawEMA", "&EMA Length:", false), 1, 0),
                        At(Whole("EMALength", "", 5, 2, 999, L1), 1, 1),
                        At(Whole("UpperBand", "&Upper Band:", 80, 1, 99), 2, 1),
                        At(Whole("LowerBand", "&Lower Band:", 20, 1, 99), 3, 1)});
  // The EMA is taken over the RSI's values, so it can begin only after the RSI has its own; with
  // the defaults the two windows come to 13 + 5 = 18.
  s.LengthSums = {{"RSILength", "EMALength"}};
  using P = TRSIParams;
  BindPane<TTiRSIAnalysis>(s, {{"RSILength", &P::Length},
                               {"EMALength", &P::EMALength},
                               {"UpperBand", &P::UpperBand},
                               {"LowerBand", &P::LowerBand},
                               {"DrawRSI", &P::DrawRSI},
                               {"DrawEMA", &P::DrawEMA}});
  return s;
}

TFormSpec Stoch() {
  // K and D may be 1, and they have no bar limit of their own. Lower Band uses its o as the Alt
  // letter because Length has the L.
  TFormSpec s =
      Dialog("stoch", "TfrmTIstoch", "Slow Stochastic", 1100, "STOCH",
             Rows({Whole("Length", "&Length:", 13, 2, 999, L1), Whole("K", "&K:", 3, 1, 999),
                   Whole("D", "&D:", 3, 1, 999), Whole("UpperBand", "&Upper Band:", 70, 1, 99),
                   Whole("LowerBand", "L&ower Band:", 30, 1, 99)}));
  // This sum is what ties K and D to the bars, since each smooths the result of the step before:
  // 13 + 3 + 3 = 19 with the defaults.
  s.LengthSums = {{"Length", "K", "D"}};
  using P = TStochParams;
  BindPane<TTiSTOCHAnalysis>(s, {{"Length", &P::Length},
                                 {"K", &P::K},
                                 {"D", &P::D},
                                 {"UpperBand", &P::UpperBand},
                                 {"LowerBand", &P::LowerBand}});
  return s;
}

// The average of high, low and close is entry 1 here but entry 2 in kPrices3, so a PriceType
// number of one list must not be carried over to the other.
const std::vector<std::string> kBollingerPrices = {"Close", "HLC Avg"};
using BP = TBollingerPaneParams;

// Unlike the width's dialog, this one lets the user set the deviations, from 0.1 to 9.99, and
// binds them to Std.
TFormSpec BollingerPosition() {
  TFormSpec s = Dialog("bollP", "TfrmTIbp", "Bollinger Bands - Position", 1110, "BollingerPosition",
                       Rows({Whole("Length", "&Length:", 21, 3, 32767, L1),
                             Decimal("STD", "#Std", 2.0, 0.1, 9.99, 2, 0.1),
                             List("PriceType", "&Price:", 0, kBollingerPrices),
                             List("MovAvType", "&MA Type:", 0, kMATypes)}));
  BindPane<TTiBollingerPositionAnalysis>(s, {{"Length", &BP::Length},
                                             {"STD", &BP::Std},
                                             {"PriceType", &BP::PriceType},
                                             {"MovAvType", &BP::MAType}});
  return s;
}

TFormSpec BollingerWidth() {
  TFormSpec s = Dialog("bollW", "TfrmTIbw", "Bollinger Bands - Width", 1120, "BollingerWidth",
                       Rows({Whole("Length", "&Length:", 21, 3, 32767, L1),
                             List("PriceType", "&Price:", 0, kBollingerPrices),
                             List("MovAvType", "&MA Type:", 0, kMATypes)}));
  // The width is always of the bands one standard deviation away.
  BP oneDeviation;
  // No field is bound to Std, so the value has to come from the parameters handed to BindPane as
  // the starting record. Without that argument nothing in this dialog would set it to one.
  oneDeviation.Std = 1.0f;
  BindPane<TTiBollingerWidthAnalysis>(
      s, {{"Length", &BP::Length}, {"PriceType", &BP::PriceType}, {"MovAvType", &BP::MAType}},
      oneDeviation);
  return s;
}

TFormSpec VxOscillator() {
  // Makes one length field with the range and limit common to all eight. Only column 0 shows a
  // caption, as it labels the whole row; a caption passed for column 1 is dropped.
  auto length = [](const char* key, const char* caption, double value, int row, int column) {
    return At(Whole(key, column == 0 ? caption : "", value, 2, 999, L1), row, column);
  };
  TFormField choice = At(Choice("Oscillator", {"VX Osc 1", "VX Osc 2"}, {0, 1}, 0), 9, 0);
  // The choice only tells which oscillator a preset goes to. It has no binding below and is no
  // setting of the indicator, so it is kept out of what is stored.
  choice.Stored = false;
  // Column 0 is the first oscillator and column 1 the second, whose keys end in 2. Rows 0 to 3
  // hold the lengths and rows 4 to 6 the lines; the two bands stand once, since both oscillators
  // share them.
  TFormSpec s = Dialog(
      "vxOscillator", "TfrmTIstorsi", "VX Oscillator", 1130, "STOCHRSI",
      {length("RSILength", "RSI Length:", 13, 0, 0), length("RSILength2", "", 21, 0, 1),
       length("StochasticLength", "Stoch Length:", 8, 1, 0),
       length("StochasticLength2", "", 13, 1, 1), length("MA1Length", "MA 1 Length:", 5, 2, 0),
       length("MA1Length2", "", 8, 2, 1), length("MA2Length", "MA 2 Length:", 5, 3, 0),
       length("MA2Length2", "", 8, 3, 1), At(Check("DrawStochRSI", "VX Osc 1", true), 4, 0),
       At(Check("DrawStochRSI2", "VX Osc 2", true), 4, 1),
       At(Check("DrawMA1StochRSI", "Mov Avg 1", false), 5, 0),
       At(Check("DrawMA1StochRSI2", "Mov Avg 1", false), 5, 1),
       At(Check("DrawMA2StochRSI", "Mov Avg 2", false), 6, 0),
       At(Check("DrawMA2StochRSI2", "Mov Avg 2", false), 6, 1),
       At(Whole("UpperBand", "&Upper Band:", 80, 1, 99), 7, 0),
       At(Whole("LowerBand", "&Lower Band:", 20, 1, 99), 8, 0), choice});
  // One sum for each oscillator, as their chains of lengths are independent: the defaults give 13
  // + 8 + 5 + 5 = 31 and 21 + 13 + 8 + 8 = 50.
  s.LengthSums = {{"RSILength", "StochasticLength", "MA1Length", "MA2Length"},
                  {"RSILength2", "StochasticLength2", "MA1Length2", "MA2Length2"}};
  // A preset's numbers follow the order of the keys in a sum: the first one sets RSI 34,
  // stochastic 21 and both averages 13. The third equals the first oscillator's defaults, the
  // second those of the second oscillator.
  s.Presets = {{"34 21 13  13", {34, 21, 13, 13}},
               {"21 13  8  8", {21, 13, 8, 8}},
               {"13  8  5  5", {13, 8, 5, 5}},
               {"8  5  3  3", {8, 5, 3, 3}}};
  s.PresetChoice = "Oscillator";
  // The two key lists of the sums serve again as the presets' targets, the choice's 0 standing for
  // the first and 1 for the second. This copy must come after LengthSums is filled, and reordering
  // keys there would misplace the presets' numbers.
  s.PresetKeys = s.LengthSums;
  using P = TStochRSIParams;
  BindPane<TTiStochRSIAnalysis>(s, {{"RSILength", &P::RSILength},
                                    {"StochasticLength", &P::StochLength},
                                    {"MA1Length", &P::MA1Length},
                                    {"MA2Length", &P::MA2Length},
                                    {"UpperBand", &P::UpperBand},
                                    {"LowerBand", &P::LowerBand},
                                    {"DrawStochRSI", &P::DrawStochRSI},
                                    {"DrawMA1StochRSI", &P::DrawMA1StochRSI},
                                    {"DrawMA2StochRSI", &P::DrawMA2StochRSI},
                                    {"RSILength2", &P::RSILength2},
                                    {"StochasticLength2", &P::StochLength2},
                                    {"MA1Length2", &P::MA1Length2},
                                    {"MA2Length2", &P::MA2Length2},
                                    {"DrawStochRSI2", &P::DrawStochRSI2},
                                    {"DrawMA1StochRSI2", &P::DrawMA1StochRSI2},
                                    {"DrawMA2StochRSI2", &P::DrawMA2StochRSI2}});
  return s;
}

TFormSpec Vol() {
  // The fields match the open-interest dialog's but are bound to TVolParams, so the two indicators
  // keep separate settings.
  TFormSpec s = Dialog("vol", "TfrmTIvol", "Volume", 1140, "OpInt", LengthWithLine());
  using P = TVolParams;
  BindPane<TTiVOLAnalysis>(s, {{"Length", &P::Length}, {"DrawLine", &P::DrawLine}});
  return s;
}

TFormSpec VxStochastic() {
  constexpr auto L2 = TFieldLimit::BarsLess2;
  using P = TVxStochParams;
  std::vector<TFormField> fields;
  TBindings<P> bindings;
  // One column per stochastic: its four lengths (the labels beside the first) and two lines.
  struct Set {
    const char* Suffix;
    // Pointers to members let one loop body bind both stochastics: each names a member of P
    // without needing a P object.
    int32_t P::*Length;
    int32_t P::*Smooth1;
    int32_t P::*Smooth2;
    int32_t P::*Average;
    bool P::*DrawK;
    bool P::*DrawD;
  };
  // The initialisers follow the order of the struct's members. The four lengths share one type, so
  // two of them swapped would still compile and bind the wrong fields.
  const Set sets[2] = {
      {"A", &P::LengthA, &P::SmoothA1, &P::SmoothA2, &P::MovingAverageA, &P::DrawKA, &P::DrawDA},
      {"B", &P::LengthB, &P::SmoothB1, &P::SmoothB2, &P::MovingAverageB, &P::DrawKB, &P::DrawDB}};
  for (int column = 0; column < 2; ++column) {
    const Set& set = sets[column];
    // The suffix goes into every key of the column: for A the keys are LengthA, SmoothA1,
    // SmoothA2, MovAvgA, DrawKA and DrawDA. It must stay different for each column, or the keys
    // would collide.
    const std::string s(set.Suffix);
    const bool first = column == 0;
    // Adds a field and its binding together, so neither can be forgotten. The key is copied into
    // the binding first because the move on the next line may leave f without it. The member's
    // type is open, as lengths are int32_t and lines bool.
    auto add = [&](TFormField f, auto member) {
      bindings.push_back({f.Key, member});
      fields.push_back(std::move(f));
    };
    add(At(Whole("Length" + s, first ? "Length" : "", 8, 1, 99, L2), 0, column), set.Length);
    add(At(Whole("Smooth" + s + "1", first ? "Smooth 1" : "", 5, 1, 99, L2), 1, column),
        set.Smooth1);
    add(At(Whole("Smooth" + s + "2", first ? "Smooth 2" : "", 3, 1, 99, L2), 2, column),
        set.Smooth2);
    add(At(Whole("MovAvg" + s, first ? "Mov avg" : "", 8, 1, 99, L2), 3, column), set.Average);
    // The check boxes show their text in both columns, since a box has no label beside it.
    add(At(Check("DrawK" + s, "%K", true), 4, column), set.DrawK);
    add(At(Check("DrawD" + s, "%D", true), 5, column), set.DrawD);
  }
  // The bands apply to both stochastics, so they are added once after the loop, in the rows below
  // the two columns.
  fields.push_back(At(Whole("UpperBand", "Upper band %", 80, 1, 99), 6, 0));
  fields.push_back(At(Whole("LowerBand", "Lower band %", 20, 1, 99), 7, 0));
  bindings.push_back({"UpperBand", &P::UpperBand});
  bindings.push_back({"LowerBand", &P::LowerBand});
  // The fields are moved into the form, so all of them must have been added before this line; the
  // same holds for the bindings at BindPane.
  TFormSpec s = Dialog("vxstoch", "TDSSForm", "VX Stochastic", 1210, "VXStoch", std::move(fields));
  s.ColumnHeadings = {{0, "Stoch 1:"}, {1, "Stoch 2:"}};
  s.PlainSpinEdits = true;
  BindPane<TVxStochastic>(s, std::move(bindings));
  return s;
}

}  // namespace

// The forms are built at the first call and then live until the program ends, so references to
// them stay valid. Do not call this while other files' static objects are still being initialised:
// the forms copy kPrices3 and kBollingerPrices, which might still be empty then.
const std::vector<TFormSpec>& TimePaneFormSpecs() {
  // In the order of the indicator menus.
  static const std::vector<TFormSpec> specs = {
      Adx(),          Di(),           Vxf(), Hvr(),   Macd(),           Maosc(),
      OpInt(),        Roc(),          Rsi(), Stoch(), BollingerWidth(), BollingerPosition(),
      VxOscillator(), VxStochastic(), Vol()};
  return specs;
}

}  // namespace vx
