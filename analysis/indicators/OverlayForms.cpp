// The option dialogs of the five price-pane overlays: one row of controls per band set or line.
#include "FormFields.h"
#include "PriceOverlays.h"

using namespace forms;
using vx::TColor;

namespace {

constexpr auto L1 = TFieldLimit::BarsLess1;
constexpr int kSolid = 0, kDot = 2;
// (red, green, blue) as a Windows colour.
constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Factors without a range.
TFormField Factor(std::string key, double value) { return Decimal(std::move(key), "", value, 1, 0, 2, 0.01); }

std::string N(int set) { return std::to_string(set + 1); }

template <class T>
auto LoadSets(void (*fill)(const typename T::Set&, int, TIndicatorForm&)) {
  return [fill](const TVxAnalysis& a, TIndicatorForm& f) {
    const T* t = dynamic_cast<const T*>(&a);
    if (!t) return false;
    for (int i = 0; i < T::SetCount; ++i) fill(t->Settings[size_t(i)], i, f);
    return true;
  };
}

template <class T>
auto MakeSets(void (*fill)(const TIndicatorForm&, int, typename T::Set&)) {
  return [fill](const TIndicatorForm& f,
                IAnalysisView& view) -> std::unique_ptr<TTIMainWindowAnalysis> {
    typename T::Sets sets;
    for (int i = 0; i < T::SetCount; ++i) fill(f, i, sets[size_t(i)]);
    return std::make_unique<T>(view, sets);
  };
}

TFormSpec Spec(const char* element, const char* className, const char* caption, int help,
               const char* section) {
  TFormSpec s;
  s.ElementName = element;
  s.ClassName = className;
  s.Caption = caption;
  s.HelpContext = help;
  s.Section = section;
  return s;
}

const TColor kKeltnerColors[2] = {Rgb(0, 128, 128), Rgb(0, 128, 0)};

TFormSpec Keltner() {
  TFormSpec s = Spec("trma", "TfrmTIatrbands", "Keltner  Average True Range Bands", 1150,
                     "KeltnerAverage");
  const double factors[2] = {2.5, 1.5};
  for (int i = 0; i < 2; ++i) {
    s.Fields.push_back(At(Check("DrawBand" + N(i), "Band &" + N(i), i == 0), i, 0));
    s.Fields.push_back(At(Check("DrawMiddleLine" + N(i), "Middle line", false), i, 1));
    s.Fields.push_back(At(Whole("ATR" + N(i), "", 20, 2, 999, L1), i, 2));
    s.Fields.push_back(At(Whole("Length" + N(i), "", 20, 2, 999, L1), i, 3));
    s.Fields.push_back(At(Factor("UpperFactor" + N(i), factors[i]), i, 4));
    s.Fields.push_back(At(Factor("LowerFactor" + N(i), factors[i]), i, 5));
    s.Fields.push_back(At(List("MovingAverageType" + N(i), "", 1, kMATypes), i, 6));
  }
  s.ColumnHeadings = {{2, "ATR"}, {3, "Length"}, {4, "Upper"}, {5, "Lower"}, {6, "MA Type"}};
  s.RemoveButton = true;
  s.MakeOverlay = MakeSets<TTITrueRangeMovingAverageAnalysis>(
      [](const TIndicatorForm& f, int i, TTrueRangeBandSet& set) {
        set.DrawBand = f.Checked("DrawBand" + N(i));
        set.DrawMiddle = f.Checked("DrawMiddleLine" + N(i));
        set.ATR = f.Int("ATR" + N(i));
        set.Length = f.Int("Length" + N(i));
        set.UpperFacter = float(f.Value("UpperFactor" + N(i)));
        set.LowerFacter = float(f.Value("LowerFactor" + N(i)));
        set.MAType = f.Int("MovingAverageType" + N(i));
        set.BandColor = set.MiddleColor = kKeltnerColors[i];
        set.BandStyle = kSolid;
        set.MiddleStyle = kDot;
      });
  s.Load = LoadSets<TTITrueRangeMovingAverageAnalysis>(
      [](const TTrueRangeBandSet& set, int i, TIndicatorForm& f) {
        f.Set("DrawBand" + N(i), set.DrawBand);
        f.Set("DrawMiddleLine" + N(i), set.DrawMiddle);
        f.Set("ATR" + N(i), set.ATR);
        f.Set("Length" + N(i), set.Length);
        f.Set("UpperFactor" + N(i), set.UpperFacter);
        f.Set("LowerFactor" + N(i), set.LowerFacter);
        f.SetCode("MovingAverageType" + N(i), set.MAType);
      });
  return s;
}

const TColor kBlueRed[2] = {Rgb(0, 0, 255), Rgb(255, 0, 0)};

TFormSpec Vexic() {
  TFormSpec s = Spec("vma", "TfrmTIvma", "Vexic Moving Average Bands", 1160,
                     "VexicMovingAverageLines");
  const double lengths[2] = {13, 8};
  for (int i = 0; i < 2; ++i) {
    s.Fields.push_back(At(Check("DrawBand" + N(i), "Band &" + N(i), i == 0), i, 0));
    s.Fields.push_back(At(Check("DrawMiddleLine" + N(i), "Middle line", false), i, 1));
    s.Fields.push_back(At(Whole("Length" + N(i), "", lengths[i], 2, 999, L1), i, 2));
    s.Fields.push_back(At(Decimal("Scaler" + N(i), "", 0.2, 0.1, 0.5, 1, 0.1), i, 3));
    TFormField upper = At(Factor("UpperFactor" + N(i), 1), i, 4);
    TFormField lower = At(Factor("LowerFactor" + N(i), 1), i, 5);
    upper.Percent = lower.Percent = true;
    s.Fields.push_back(upper);
    s.Fields.push_back(lower);
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "Scaler"}, {4, "Upper"}, {5, "Lower"}};
  s.RemoveButton = true;
  s.MakeOverlay = MakeSets<TTIVexicMovingAverageAnalysis>(
      [](const TIndicatorForm& f, int i, TVexicBandSet& set) {
        set.DrawBand = f.Checked("DrawBand" + N(i));
        set.DrawMiddle = f.Checked("DrawMiddleLine" + N(i));
        set.Length = f.Int("Length" + N(i));
        set.Scaler = float(f.Value("Scaler" + N(i)));
        set.UpperFacter = float(f.Value("UpperFactor" + N(i)));
        set.LowerFacter = float(f.Value("LowerFactor" + N(i)));
        set.BandColor = set.MiddleColor = kBlueRed[i];
        set.BandStyle = kSolid;
        set.MiddleStyle = kDot;
      });
  s.Load = LoadSets<TTIVexicMovingAverageAnalysis>(
      [](const TVexicBandSet& set, int i, TIndicatorForm& f) {
        f.Set("DrawBand" + N(i), set.DrawBand);
        f.Set("DrawMiddleLine" + N(i), set.DrawMiddle);
        f.Set("Length" + N(i), set.Length);
        f.Set("Scaler" + N(i), set.Scaler);
        f.Set("UpperFactor" + N(i), set.UpperFacter);
        f.Set("LowerFactor" + N(i), set.LowerFacter);
      });
  return s;
}

const TColor kLineColors[4] = {Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 128, 0), Rgb(255, 0, 255)};

TFormSpec MovingAverageLines() {
  TFormSpec s =
      Spec("ma", "TfrmTImalin", "Moving Average Lines", 1170, "MovingAverageLines");
  const double lengths[4] = {34, 21, 13, 5};
  for (int i = 0; i < 4; ++i) {
    s.Fields.push_back(At(Check("DrawLine" + N(i), "Line &" + N(i), true), i, 0));
    s.Fields.push_back(At(Whole("Length" + N(i), "", lengths[i], 1, 999, L1), i, 2));
    s.Fields.push_back(At(Whole("Offset" + N(i), "", 0, -999, 999), i, 3));
    s.Fields.push_back(At(List("PriceType" + N(i), "", 0,
                               {"Close", "High", "Low", "HL avg", "HLC avg"}, {3, 1, 2, 6, 7}),
                          i, 4));
    s.Fields.push_back(At(List("MovingAverageType" + N(i), "", 0, kMATypes), i, 5));
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "H Shift"}, {4, "PriceType"}, {5, "MA Type"}};
  s.RemoveButton = true;
  s.MakeOverlay = MakeSets<TTIMovingAverageLineAnalysis>(
      [](const TIndicatorForm& f, int i, TMALineSet& set) {
        set.DrawLine = f.Checked("DrawLine" + N(i));
        set.Length = f.Int("Length" + N(i));
        set.Offset = f.Int("Offset" + N(i));
        set.PriceType = f.Code("PriceType" + N(i));
        set.MAType = f.Int("MovingAverageType" + N(i));
        set.Color = kLineColors[i];
        set.Style = i == 3 ? kDot : kSolid;
      });
  s.Load = LoadSets<TTIMovingAverageLineAnalysis>(
      [](const TMALineSet& set, int i, TIndicatorForm& f) {
        f.Set("DrawLine" + N(i), set.DrawLine);
        f.Set("Length" + N(i), set.Length);
        f.Set("Offset" + N(i), set.Offset);
        f.SetCode("PriceType" + N(i), set.PriceType);
        f.SetCode("MovingAverageType" + N(i), set.MAType);
      });
  return s;
}

TFormSpec MovingAveragePercent() {
  TFormSpec s = Spec("maPercent", "TfrmTImapct", "Moving Average Percent Bands", 1180,
                     "MovingAveragePercent");
  const double lengths[2] = {21, 13};
  for (int i = 0; i < 2; ++i) {
    s.Fields.push_back(At(Check("DrawBand" + N(i), "Band &" + N(i), i == 0), i, 0));
    s.Fields.push_back(At(Check("DrawMiddleLine" + N(i), "Middle line", false), i, 1));
    s.Fields.push_back(At(Whole("Length" + N(i), "", lengths[i], 2, 999, L1), i, 2));
    s.Fields.push_back(At(Whole("Offset" + N(i), "", 0, 0, 999), i, 3));
    TFormField upper = At(Factor("UpperFactor" + N(i), 1), i, 4);
    TFormField lower = At(Factor("LowerFactor" + N(i), 1), i, 5);
    upper.Percent = lower.Percent = true;
    s.Fields.push_back(upper);
    s.Fields.push_back(lower);
    s.Fields.push_back(At(List("PriceType" + N(i), "", 0, {"Close", "HL avg", "HLC avg"}, {3, 6, 7}), i, 6));
    s.Fields.push_back(At(List("MovingAverageType" + N(i), "", 0, kMATypes), i, 7));
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "H Shift"}, {4, "Upper"},
                      {5, "Lower"},  {6, "PriceType"}, {7, "MA Type"}};
  s.RemoveButton = true;
  s.MakeOverlay = MakeSets<TTIMovingAveragePercentAnalysis>(
      [](const TIndicatorForm& f, int i, TMAPercentBandSet& set) {
        set.DrawBand = f.Checked("DrawBand" + N(i));
        set.DrawMiddle = f.Checked("DrawMiddleLine" + N(i));
        set.Length = f.Int("Length" + N(i));
        set.Offset = f.Int("Offset" + N(i));
        set.UpperFacter = float(f.Value("UpperFactor" + N(i)));
        set.LowerFacter = float(f.Value("LowerFactor" + N(i)));
        set.PriceType = f.Code("PriceType" + N(i));
        set.MAType = f.Int("MovingAverageType" + N(i));
        set.BandColor = set.MiddleColor = kBlueRed[i];
        set.BandStyle = kSolid;
        set.MiddleStyle = kDot;
      });
  s.Load = LoadSets<TTIMovingAveragePercentAnalysis>(
      [](const TMAPercentBandSet& set, int i, TIndicatorForm& f) {
        f.Set("DrawBand" + N(i), set.DrawBand);
        f.Set("DrawMiddleLine" + N(i), set.DrawMiddle);
        f.Set("Length" + N(i), set.Length);
        f.Set("Offset" + N(i), set.Offset);
        f.Set("UpperFactor" + N(i), set.UpperFacter);
        f.Set("LowerFactor" + N(i), set.LowerFacter);
        f.SetCode("PriceType" + N(i), set.PriceType);
        f.SetCode("MovingAverageType" + N(i), set.MAType);
      });
  return s;
}

const TColor kBollingerColors[8] = {Rgb(255, 0, 0),   Rgb(0, 0, 255),  Rgb(0, 128, 0),
                                    Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(128, 0, 0),
                                    Rgb(0, 0, 0),     Rgb(250, 214, 10)};

// The keys of set 1 have no digit; those of sets 2 to 8 end in it.
std::string B(const char* name, int set) { return set == 0 ? name : name + N(set); }

TFormSpec Bollinger() {
  TFormSpec s = Spec("bollinger", "TfrmTIboll", "Standard Deviation (Bollinger) Bands", 1190,
                     "Bollinger");
  for (int i = 0; i < 8; ++i) {
    TFormField band = At(Check(B("DrawBand", i), " Band", true), i, 0);
    TFormField middle = At(Check(B("DrawMiddleLine", i), " Middle line", false), i, 1);
    band.Color = middle.Color = kBollingerColors[i];
    s.Fields.push_back(band);
    s.Fields.push_back(middle);
    s.Fields.push_back(At(Whole(B("Length", i), "", 21, 3, 32767, L1), i, 2));
    s.Fields.push_back(At(Decimal(B("Std", i), "", 2, 0.1, 9.999, 3, 0.1), i, 3));
    s.Fields.push_back(At(List(B("PriceType", i), "", 0, {"Close", "HLC Avg"}), i, 4));
    s.Fields.push_back(At(List(B("MovingAverageType", i), "", 0, kMATypes), i, 5));
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "#Std"}, {4, "PriceType"}, {5, "MA Type"}};
  s.AllNoneButtons = true;
  s.MakeOverlay = MakeSets<TTIBollingerAnalysis>(
      [](const TIndicatorForm& f, int i, TBollingerBandSet& set) {
        set.DrawBand = f.Checked(B("DrawBand", i));
        set.DrawMiddle = f.Checked(B("DrawMiddleLine", i));
        set.Length = f.Int(B("Length", i));
        set.Std = float(f.Value(B("Std", i)));
        set.PriceType = f.Int(B("PriceType", i));
        set.MAType = f.Int(B("MovingAverageType", i));
        set.BandColor = set.MiddleColor = kBollingerColors[i];
        set.BandStyle = kSolid;
        set.MiddleStyle = kDot;
      });
  s.Load = LoadSets<TTIBollingerAnalysis>(
      [](const TBollingerBandSet& set, int i, TIndicatorForm& f) {
        f.Set(B("DrawBand", i), set.DrawBand);
        f.Set(B("DrawMiddleLine", i), set.DrawMiddle);
        f.Set(B("Length", i), set.Length);
        f.Set(B("Std", i), set.Std);
        f.SetCode(B("PriceType", i), set.PriceType);
        f.SetCode(B("MovingAverageType", i), set.MAType);
      });
  return s;
}

}  // namespace

const std::vector<TFormSpec>& OverlayFormSpecs() {
  static const std::vector<TFormSpec> specs = {MovingAverageLines(), Keltner(), Vexic(),
                                               MovingAveragePercent(), Bollinger()};
  return specs;
}
