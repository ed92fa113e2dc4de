// The option dialogs of the fifteen pane indicators.
#include "FormFields.h"
#include "PaneIndicators.h"

using namespace forms;

namespace {

constexpr auto L1 = TFieldLimit::BarsLess1;

// The indicator T of the parameters the values give.
template <class T>
auto MakeAs(typename T::Params (*params)(const TIndicatorForm&)) {
  return [params](const TIndicatorForm& f, IAnalysisView& view,
                  IAnalysisPane* pane) -> std::unique_ptr<TTITimeStudyAnalysis> {
    return std::make_unique<T>(view, pane, params(f));
  };
}

// The values of an indicator T's parameters; false for other analyses.
template <class T>
auto LoadAs(void (*fill)(const typename T::Params&, TIndicatorForm&)) {
  return [fill](const TVxAnalysis& a, TIndicatorForm& f) {
    const T* t = dynamic_cast<const T*>(&a);
    if (t) fill(t->Parameters, f);
    return t != nullptr;
  };
}

TFormSpec Spec(const char* element, const char* className, const char* caption, int help,
               const char* section, std::vector<TFormField> fields) {
  TFormSpec s;
  s.ElementName = element;
  s.ClassName = className;
  s.Caption = caption;
  s.HelpContext = help;
  s.Section = section;
  s.Fields = std::move(fields);
  return s;
}

TFormSpec Adx() {
  TFormSpec s = Spec("adx", "TfrmTIadx", "ADX", 1010, "ADX",
                     Rows({Whole("Length", "&Length:", 14, 2, 999, L1),
                           Whole("Reference", "&Ref Line", 30, 2, 99)}));
  s.MakePane = MakeAs<TTIADXAnalysis>(
      [](const TIndicatorForm& f) { return TADXParams{f.Int("Length"), f.Int("Reference")}; });
  s.Load = LoadAs<TTIADXAnalysis>([](const TADXParams& p, TIndicatorForm& f) {
    f.Set("Length", p.Length);
    f.Set("Reference", p.Reference);
  });
  return s;
}

TFormSpec Di() {
  TFormSpec s = Spec("di", "TfrmTIdi", "Directional Indicator", 1020, "DI",
                     Rows({Whole("Length", "&Length:", 14, 2, 999, L1)}));
  s.MakePane = MakeAs<TTIDIAnalysis>(
      [](const TIndicatorForm& f) { return TDIParams{f.Int("Length")}; });
  s.Load = LoadAs<TTIDIAnalysis>(
      [](const TDIParams& p, TIndicatorForm& f) { f.Set("Length", p.Length); });
  return s;
}

TFormSpec Vxf() {
  TFormSpec s = Spec("vxf", "TfrmTIvxf", "Vexic Trend Filter", 1030, "VXF",
                     Rows({Whole("Length", "&Length:", 21, 2, 999, L1),
                           Whole("Min", "&Min:", 2, 1, 99),
                           Decimal("Scaler", "&Scaler:", 0.2, 0.2, 0.5, 1, 0.1)}));
  s.MakePane = MakeAs<TTiVXFAnalysis>([](const TIndicatorForm& f) {
    return TVXFParams{f.Int("Length"), f.Int("Min"), float(f.Value("Scaler"))};
  });
  s.Load = LoadAs<TTiVXFAnalysis>([](const TVXFParams& p, TIndicatorForm& f) {
    f.Set("Length", p.Length);
    f.Set("Min", p.Min);
    f.Set("Scaler", p.Scaler);
  });
  return s;
}

TFormSpec Hvr() {
  TFormField ratio = At(Whole("Ratio", "&Ratio:", 50, 1, 99), 3, 1);
  ratio.Percent = true;
  TFormSpec s = Spec("hvr", "TfrmTIhvr", "Historical Volatility Ratio", 1040, "HVR",
                     {At(Check("DrawShort1", "&Short 1", true), 0, 0),
                      At(Whole("Short1", "", 6, 2, 99), 0, 1),
                      At(Check("DrawShort2", "&Short 2", false), 1, 0),
                      At(Whole("Short2", "", 10, 2, 99), 1, 1),
                      At(Whole("Long", "&Long:", 100, 1, 999, L1), 2, 1), ratio});
  s.MakePane = MakeAs<TTiHVRAnalysis>([](const TIndicatorForm& f) {
    return THVRParams{f.Checked("DrawShort1"), f.Checked("DrawShort2"), f.Int("Short1"),
                      f.Int("Short2"),         f.Int("Long"),           f.Int("Ratio")};
  });
  s.Load = LoadAs<TTiHVRAnalysis>([](const THVRParams& p, TIndicatorForm& f) {
    f.Set("DrawShort1", p.DrawShort1);
    f.Set("DrawShort2", p.DrawShort2);
    f.Set("Short1", p.Short1);
    f.Set("Short2", p.Short2);
    f.Set("Long", p.Long);
    f.Set("Ratio", p.Ratio);
  });
  return s;
}

const std::vector<std::string> kPrices3 = {"Close", "HL avg", "HLC avg"};

TFormSpec Macd() {
  TFormSpec s = Spec("macd", "TfrmTImacd", "MACD Histogram", 1050, "MACD",
                     Rows({Whole("Fast", "&Fast:", 5, 2, 999, L1),
                           Whole("Slow", "S&low:", 34, 2, 999, L1),
                           Whole("Signal", "&Signal:", 5, 2, 999, L1),
                           List("PriceType", "&Price:", 1, kPrices3),
                           List("MovAvType", "&MA Type:", 1, kMATypes)}));
  s.LengthSums = {{"Fast", "Slow", "Signal"}};
  s.MakePane = MakeAs<TTiMACDAnalysis>([](const TIndicatorForm& f) {
    return TMACDParams{f.Int("Fast"), f.Int("Slow"), f.Int("Signal"), f.Code("PriceType"),
                       f.Int("MovAvType")};
  });
  s.Load = LoadAs<TTiMACDAnalysis>([](const TMACDParams& p, TIndicatorForm& f) {
    f.Set("Fast", p.Fast);
    f.Set("Slow", p.Slow);
    f.Set("Signal", p.Signal);
    f.SetCode("PriceType", p.PriceType);
    f.SetCode("MovAvType", p.MAType);
  });
  return s;
}

TFormSpec Maosc() {
  constexpr auto Bars = TFieldLimit::Bars;
  TFormField signal = At(Whole("Signal", "", 5, 1, 999, Bars), 2, 1);
  TFormField drawSignal = At(Check("DrawSignal", "&Signal MA", false), 2, 0);
  // The signal belongs to the histogram.
  signal.EnabledBy = drawSignal.EnabledBy = "DrawMAlines";
  TFormSpec s = Spec("maosc", "TfrmTImaosc", "Moving Avg Oscillator", 1060, "MAOSC",
                     {At(Whole("Fast", "&Fast:", 5, 1, 999, Bars), 0, 1),
                      At(Whole("Slow", "S&low:", 34, 2, 999, Bars), 1, 1), drawSignal, signal,
                      At(List("PriceType", "&Price:", 0, kPrices3), 3, 1),
                      At(List("MovAvType", "&MA Type:", 1, kMATypes), 4, 1),
                      At(Choice("DrawMAlines", {"MA lines", "Histogram"}, {1, 0}, 0), 5, 1)});
  s.LengthSums = {{"Fast", "Slow", "Signal"}};
  s.MakePane = MakeAs<TTiMAOSCAnalysis>([](const TIndicatorForm& f) {
    return TMAOSCParams{f.Checked("DrawSignal"), f.Int("Fast"),      f.Int("Slow"),
                        f.Int("Signal"),         f.Int("PriceType"), f.Int("MovAvType"),
                        f.Checked("DrawMAlines")};
  });
  s.Load = LoadAs<TTiMAOSCAnalysis>([](const TMAOSCParams& p, TIndicatorForm& f) {
    f.Set("DrawSignal", p.DrawSignal);
    f.Set("Fast", p.Fast);
    f.Set("Slow", p.Slow);
    f.Set("Signal", p.Signal);
    f.SetCode("PriceType", p.PriceType);
    f.SetCode("MovAvType", p.MAType);
    f.Set("DrawMAlines", p.MALines);
  });
  return s;
}

// The length and its average line, as the open-interest and volume dialogs show them.
std::vector<TFormField> LengthWithLine() {
  return {At(Check("DrawLine", "&MA Length", true), 0, 0),
          At(Whole("Length", "", 21, 2, 999, L1), 0, 1)};
}

TFormSpec OpInt() {
  TFormSpec s = Spec("opInt", "TfrmTIopint", "Open Interest", 1070, "OpInt", LengthWithLine());
  s.MakePane = MakeAs<TTiOpIntAnalysis>([](const TIndicatorForm& f) {
    return TOpIntParams{f.Int("Length"), f.Checked("DrawLine")};
  });
  s.Load = LoadAs<TTiOpIntAnalysis>([](const TOpIntParams& p, TIndicatorForm& f) {
    f.Set("Length", p.Length);
    f.Set("DrawLine", p.DrawLine);
  });
  return s;
}

TFormSpec Roc() {
  TFormSpec s = Spec("roc", "TfrmTIroc", "Rate of Change", 1080, "ROC",
                     Rows({Whole("Length", "&Length:", 5, 2, 999, L1),
                           Check("DrawPriceRatio", "Price ratio", false)}));
  s.MakePane = MakeAs<TTiRocAnalysis>([](const TIndicatorForm& f) {
    return TROCParams{f.Int("Length"), f.Checked("DrawPriceRatio")};
  });
  s.Load = LoadAs<TTiRocAnalysis>([](const TROCParams& p, TIndicatorForm& f) {
    f.Set("Length", p.Length);
    f.Set("DrawPriceRatio", p.DrawPriceRatio);
  });
  return s;
}

TFormSpec Rsi() {
  TFormSpec s = Spec("rsi", "TfrmTIrsi", "Relative Strength Index", 1090, "RSI",
                     {At(Check("DrawRSI", "&RSI Length:", true), 0, 0),
                      At(Whole("RSILength", "", 13, 2, 999, L1), 0, 1),
                      At(Check("DrawEMA", "&EMA Length:", false), 1, 0),
                      At(Whole("EMALength", "", 5, 2, 999, L1), 1, 1),
                      At(Whole("UpperBand", "&Upper Band:", 80, 1, 99), 2, 1),
                      At(Whole("LowerBand", "&Lower Band:", 20, 1, 99), 3, 1)});
  s.LengthSums = {{"RSILength", "EMALength"}};
  s.MakePane = MakeAs<TTiRSIAnalysis>([](const TIndicatorForm& f) {
    return TRSIParams{f.Int("RSILength"), f.Int("EMALength"), f.Int("UpperBand"),
                      f.Int("LowerBand"), f.Checked("DrawRSI"), f.Checked("DrawEMA")};
  });
  s.Load = LoadAs<TTiRSIAnalysis>([](const TRSIParams& p, TIndicatorForm& f) {
    f.Set("RSILength", p.Length);
    f.Set("EMALength", p.EMALength);
    f.Set("UpperBand", p.UpperBand);
    f.Set("LowerBand", p.LowerBand);
    f.Set("DrawRSI", p.DrawRSI);
    f.Set("DrawEMA", p.DrawEMA);
  });
  return s;
}

TFormSpec Stoch() {
  TFormSpec s = Spec("stoch", "TfrmTIstoch", "Slow Stochastic", 1100, "STOCH",
                     Rows({Whole("Length", "&Length:", 13, 2, 999, L1), Whole("K", "&K:", 3, 1, 999),
                           Whole("D", "&D:", 3, 1, 999),
                           Whole("UpperBand", "&Upper Band:", 70, 1, 99),
                           Whole("LowerBand", "L&ower Band:", 30, 1, 99)}));
  s.LengthSums = {{"Length", "K", "D"}};
  s.MakePane = MakeAs<TTiSTOCHAnalysis>([](const TIndicatorForm& f) {
    return TStochParams{f.Int("Length"), f.Int("K"), f.Int("D"), f.Int("UpperBand"),
                        f.Int("LowerBand")};
  });
  s.Load = LoadAs<TTiSTOCHAnalysis>([](const TStochParams& p, TIndicatorForm& f) {
    f.Set("Length", p.Length);
    f.Set("K", p.K);
    f.Set("D", p.D);
    f.Set("UpperBand", p.UpperBand);
    f.Set("LowerBand", p.LowerBand);
  });
  return s;
}

const std::vector<std::string> kBollingerPrices = {"Close", "HLC Avg"};

TFormSpec BollingerPosition() {
  TFormSpec s = Spec("bollP", "TfrmTIbp", "Bollinger Bands - Position", 1110, "BollingerPosition",
                     Rows({Whole("Length", "&Length:", 21, 3, 32767, L1),
                           Decimal("STD", "#Std", 2.0, 0.1, 9.99, 2, 0.1),
                           List("PriceType", "&Price:", 0, kBollingerPrices),
                           List("MovAvType", "&MA Type:", 0, kMATypes)}));
  s.MakePane = MakeAs<TTiBollingerPositionAnalysis>([](const TIndicatorForm& f) {
    return TBollingerPaneParams{f.Int("Length"), float(f.Value("STD")), f.Int("PriceType"),
                                f.Int("MovAvType")};
  });
  s.Load = LoadAs<TTiBollingerPositionAnalysis>(
      [](const TBollingerPaneParams& p, TIndicatorForm& f) {
        f.Set("Length", p.Length);
        f.Set("STD", p.Std);
        f.SetCode("PriceType", p.PriceType);
        f.SetCode("MovAvType", p.MAType);
      });
  return s;
}

TFormSpec BollingerWidth() {
  TFormSpec s = Spec("bollW", "TfrmTIbw", "Bollinger Bands - Width", 1120, "BollingerWidth",
                     Rows({Whole("Length", "&Length:", 21, 3, 32767, L1),
                           List("PriceType", "&Price:", 0, kBollingerPrices),
                           List("MovAvType", "&MA Type:", 0, kMATypes)}));
  // The width is always of the bands one standard deviation away.
  s.MakePane = MakeAs<TTiBollingerWidthAnalysis>([](const TIndicatorForm& f) {
    return TBollingerPaneParams{f.Int("Length"), 1.0f, f.Int("PriceType"), f.Int("MovAvType")};
  });
  s.Load = LoadAs<TTiBollingerWidthAnalysis>(
      [](const TBollingerPaneParams& p, TIndicatorForm& f) {
        f.Set("Length", p.Length);
        f.SetCode("PriceType", p.PriceType);
        f.SetCode("MovAvType", p.MAType);
      });
  return s;
}

TFormSpec VxOscillator() {
  auto length = [](const char* key, const char* caption, double value, int row, int column) {
    return At(Whole(key, column == 0 ? caption : "", value, 2, 999, L1), row, column);
  };
  TFormField choice = At(Choice("Oscillator", {"VX Osc 1", "VX Osc 2"}, {0, 1}, 0), 9, 0);
  choice.Stored = false;
  TFormSpec s = Spec(
      "vxOscillator", "TfrmTIstorsi", "VX Oscillator", 1130, "STOCHRSI",
      {length("RSILength", "RSI Length:", 13, 0, 0),
       length("RSILength2", "", 21, 0, 1),
       length("StochasticLength", "Stoch Length:", 8, 1, 0),
       length("StochasticLength2", "", 13, 1, 1),
       length("MA1Length", "MA 1 Length:", 5, 2, 0),
       length("MA1Length2", "", 8, 2, 1),
       length("MA2Length", "MA 2 Length:", 5, 3, 0),
       length("MA2Length2", "", 8, 3, 1),
       At(Check("DrawStochRSI", "VX Osc 1", true), 4, 0),
       At(Check("DrawStochRSI2", "VX Osc 2", true), 4, 1),
       At(Check("DrawMA1StochRSI", "Mov Avg 1", false), 5, 0),
       At(Check("DrawMA1StochRSI2", "Mov Avg 1", false), 5, 1),
       At(Check("DrawMA2StochRSI", "Mov Avg 2", false), 6, 0),
       At(Check("DrawMA2StochRSI2", "Mov Avg 2", false), 6, 1),
       At(Whole("UpperBand", "&Upper Band:", 80, 1, 99), 7, 0),
       At(Whole("LowerBand", "&Lower Band:", 20, 1, 99), 8, 0), choice});
  s.LengthSums = {{"RSILength", "StochasticLength", "MA1Length", "MA2Length"},
                  {"RSILength2", "StochasticLength2", "MA1Length2", "MA2Length2"}};
  s.Presets = {{"34 21 13  13", {34, 21, 13, 13}},
               {"21 13  8  8", {21, 13, 8, 8}},
               {"13  8  5  5", {13, 8, 5, 5}},
               {"8  5  3  3", {8, 5, 3, 3}}};
  s.PresetChoice = "Oscillator";
  s.PresetKeys = {{"RSILength", "StochasticLength", "MA1Length", "MA2Length"},
                  {"RSILength2", "StochasticLength2", "MA1Length2", "MA2Length2"}};
  s.MakePane = MakeAs<TTiStochRSIAnalysis>([](const TIndicatorForm& f) {
    TStochRSIParams p;
    p.RSILength = f.Int("RSILength");
    p.StochLength = f.Int("StochasticLength");
    p.MA1Length = f.Int("MA1Length");
    p.MA2Length = f.Int("MA2Length");
    p.UpperBand = f.Int("UpperBand");
    p.LowerBand = f.Int("LowerBand");
    p.DrawStochRSI = f.Checked("DrawStochRSI");
    p.DrawMA1StochRSI = f.Checked("DrawMA1StochRSI");
    p.DrawMA2StochRSI = f.Checked("DrawMA2StochRSI");
    p.RSILength2 = f.Int("RSILength2");
    p.StochLength2 = f.Int("StochasticLength2");
    p.MA1Length2 = f.Int("MA1Length2");
    p.MA2Length2 = f.Int("MA2Length2");
    p.DrawStochRSI2 = f.Checked("DrawStochRSI2");
    p.DrawMA1StochRSI2 = f.Checked("DrawMA1StochRSI2");
    p.DrawMA2StochRSI2 = f.Checked("DrawMA2StochRSI2");
    return p;
  });
  s.Load = LoadAs<TTiStochRSIAnalysis>([](const TStochRSIParams& p, TIndicatorForm& f) {
    f.Set("RSILength", p.RSILength);
    f.Set("StochasticLength", p.StochLength);
    f.Set("MA1Length", p.MA1Length);
    f.Set("MA2Length", p.MA2Length);
    f.Set("UpperBand", p.UpperBand);
    f.Set("LowerBand", p.LowerBand);
    f.Set("DrawStochRSI", p.DrawStochRSI);
    f.Set("DrawMA1StochRSI", p.DrawMA1StochRSI);
    f.Set("DrawMA2StochRSI", p.DrawMA2StochRSI);
    f.Set("RSILength2", p.RSILength2);
    f.Set("StochasticLength2", p.StochLength2);
    f.Set("MA1Length2", p.MA1Length2);
    f.Set("MA2Length2", p.MA2Length2);
    f.Set("DrawStochRSI2", p.DrawStochRSI2);
    f.Set("DrawMA1StochRSI2", p.DrawMA1StochRSI2);
    f.Set("DrawMA2StochRSI2", p.DrawMA2StochRSI2);
  });
  return s;
}

TFormSpec Vol() {
  TFormSpec s = Spec("vol", "TfrmTIvol", "Volume", 1140, "OpInt", LengthWithLine());
  s.MakePane = MakeAs<TTiVOLAnalysis>([](const TIndicatorForm& f) {
    return TVolParams{f.Int("Length"), f.Checked("DrawLine")};
  });
  s.Load = LoadAs<TTiVOLAnalysis>([](const TVolParams& p, TIndicatorForm& f) {
    f.Set("Length", p.Length);
    f.Set("DrawLine", p.DrawLine);
  });
  return s;
}

TFormSpec VxStochastic() {
  constexpr auto L2 = TFieldLimit::BarsLess2;
  auto set = [&](const char* suffix, int column, std::vector<TFormField>& fields) {
    const std::string s(suffix);
    const bool first = column == 0;
    fields.push_back(At(Whole("Length" + s, first ? "Length" : "", 8, 1, 99, L2), 0, column));
    fields.push_back(At(Whole("Smooth" + s + "1", first ? "Smooth 1" : "", 5, 1, 99, L2), 1, column));
    fields.push_back(At(Whole("Smooth" + s + "2", first ? "Smooth 2" : "", 3, 1, 99, L2), 2, column));
    fields.push_back(At(Whole("MovAvg" + s, first ? "Mov avg" : "", 8, 1, 99, L2), 3, column));
    fields.push_back(At(Check("DrawK" + s, "%K", true), 4, column));
    fields.push_back(At(Check("DrawD" + s, "%D", true), 5, column));
  };
  std::vector<TFormField> fields;
  set("A", 0, fields);
  set("B", 1, fields);
  fields.push_back(At(Whole("UpperBand", "Upper band %", 80, 1, 99), 6, 0));
  fields.push_back(At(Whole("LowerBand", "Lower band %", 20, 1, 99), 7, 0));
  TFormSpec s = Spec("vxstoch", "TDSSForm", "VX Stochastic", 1210, "VXStoch", std::move(fields));
  s.ColumnHeadings = {{0, "Stoch 1:"}, {1, "Stoch 2:"}};
  s.PlainSpinEdits = true;
  s.MakePane = MakeAs<TVXStochastic>([](const TIndicatorForm& f) {
    TVXStochParams p;
    p.LengthA = f.Int("LengthA");
    p.SmoothA1 = f.Int("SmoothA1");
    p.SmoothA2 = f.Int("SmoothA2");
    p.MovingAverageA = f.Int("MovAvgA");
    p.DrawKA = f.Checked("DrawKA");
    p.DrawDA = f.Checked("DrawDA");
    p.LengthB = f.Int("LengthB");
    p.SmoothB1 = f.Int("SmoothB1");
    p.SmoothB2 = f.Int("SmoothB2");
    p.MovingAverageB = f.Int("MovAvgB");
    p.DrawKB = f.Checked("DrawKB");
    p.DrawDB = f.Checked("DrawDB");
    p.UpperBand = f.Int("UpperBand");
    p.LowerBand = f.Int("LowerBand");
    return p;
  });
  s.Load = LoadAs<TVXStochastic>([](const TVXStochParams& p, TIndicatorForm& f) {
    f.Set("LengthA", p.LengthA);
    f.Set("SmoothA1", p.SmoothA1);
    f.Set("SmoothA2", p.SmoothA2);
    f.Set("MovAvgA", p.MovingAverageA);
    f.Set("DrawKA", p.DrawKA);
    f.Set("DrawDA", p.DrawDA);
    f.Set("LengthB", p.LengthB);
    f.Set("SmoothB1", p.SmoothB1);
    f.Set("SmoothB2", p.SmoothB2);
    f.Set("MovAvgB", p.MovingAverageB);
    f.Set("DrawKB", p.DrawKB);
    f.Set("DrawDB", p.DrawDB);
    f.Set("UpperBand", p.UpperBand);
    f.Set("LowerBand", p.LowerBand);
  });
  return s;
}

}  // namespace

const std::vector<TFormSpec>& TimePaneFormSpecs() {
  // In the order of the indicator menus.
  static const std::vector<TFormSpec> specs = {
      Adx(), Di(),  Vxf(),   Hvr(),  Macd(),           Maosc(),          OpInt(),        Roc(),
      Rsi(), Stoch(), BollingerWidth(), BollingerPosition(), VxOscillator(), VxStochastic(), Vol()};
  return specs;
}
