// The option dialogs of the five price-pane overlays: one row of controls per band set or line.
#include "analysis/indicators/FormFields.h"
#include "analysis/indicators/PriceOverlays.h"

namespace vx {

using namespace forms;
using vx::TColor;

namespace {

// Applied to the averaging lengths: on a chart of 50 bars, an upper end of 999 becomes 49.
constexpr auto L1 = TFieldLimit::BarsLess1;
constexpr int kSolid = 0, kDot = 2;
// (red, green, blue) as a Windows colour.
constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Factors without a range.
TFormField Factor(std::string key, double value) {
  // The lowest value 1 lies above the highest 0, which HasRange reads as no range, so LoadDefaults
  // leaves a stored factor unclamped.
  return Decimal(std::move(key), "", value, 1, 0, 2, 0.01);
}

// Sets count from 0 in the code but from 1 in keys and captions: set 0 gives "1". Changing this
// would orphan the values already stored under those keys.
std::string N(int set) { return std::to_string(set + 1); }

// Indexed by band set. Red takes the lowest byte, so Rgb(0, 128, 128) is 0x808000.
const TColor kKeltnerColors[2] = {Rgb(0, 128, 128), Rgb(0, 128, 0)};

// Builds the dialog in two passes: first the fields, one grid row per band set, then the bindings
// that tie each key to a member of the set. The other overlay dialogs follow the same pattern.
TFormSpec Keltner() {
  TFormSpec s =
      Dialog("trma", "TfrmTIatrbands", "Keltner  Average True Range Bands", 1150, "KeltnerAverage");
  const double factors[2] = {2.5, 1.5};
  for (int i = 0; i < 2; ++i) {
    // Only the first band is on by default. The number in the caption is also the access key, as
    // in "Band &1".
    s.Fields.push_back(At(Check("DrawBand" + N(i), "Band &" + N(i), i == 0), i, 0));
    s.Fields.push_back(At(Check("DrawMiddleLine" + N(i), "Middle line", false), i, 1));
    s.Fields.push_back(At(Whole("ATR" + N(i), "", 20, 2, 999, L1), i, 2));
    s.Fields.push_back(At(Whole("Length" + N(i), "", 20, 2, 999, L1), i, 3));
    s.Fields.push_back(At(Factor("UpperFactor" + N(i), factors[i]), i, 4));
    s.Fields.push_back(At(Factor("LowerFactor" + N(i), factors[i]), i, 5));
    // The default 1 is a position in the list, so it selects the second average type.
    s.Fields.push_back(At(List("MovingAverageType" + N(i), "", 1, kMATypes), i, 6));
  }
  // Headings begin at column 2 because the check boxes in columns 0 and 1 carry their own
  // captions.
  s.ColumnHeadings = {{2, "ATR"}, {3, "Length"}, {4, "Upper"}, {5, "Lower"}, {6, "MA Type"}};
  s.RemoveButton = true;
  using S = TTrueRangeBandSet;
  // The keys must be spelled exactly as in the fields above, because the form looks fields up by
  // key and throws for one it does not have.
  std::vector<TBindings<S>> bindings;
  for (int i = 0; i < 2; ++i)
    bindings.push_back({{"DrawBand" + N(i), &S::DrawBand},
                        {"DrawMiddleLine" + N(i), &S::DrawMiddle},
                        {"ATR" + N(i), &S::ATR},
                        {"Length" + N(i), &S::Length},
                        {"UpperFactor" + N(i), &S::UpperFactor},
                        {"LowerFactor" + N(i), &S::LowerFactor},
                        {"MovingAverageType" + N(i), &S::MAType}});
  // Colours and line styles have no field in the dialog, so they are filled in here from the set's
  // index. A new member without a field belongs here too.
  BindSets<TTiTrueRangeMovingAverageAnalysis>(s, bindings, [](int i, S& set) {
    set.BandColor = set.MiddleColor = kKeltnerColors[i];
    set.BandStyle = kSolid;
    set.MiddleStyle = kDot;
  });
  return s;
}

const TColor kBlueRed[2] = {Rgb(0, 0, 255), Rgb(255, 0, 0)};

TFormSpec Vexic() {
  TFormSpec s =
      Dialog("vma", "TfrmTIvma", "Vexic Moving Average Bands", 1160, "VexicMovingAverageLines");
  // Default lengths by row: 13 for the first band, 8 for the second.
  const double lengths[2] = {13, 8};
  for (int i = 0; i < 2; ++i) {
    s.Fields.push_back(At(Check("DrawBand" + N(i), "Band &" + N(i), i == 0), i, 0));
    s.Fields.push_back(At(Check("DrawMiddleLine" + N(i), "Middle line", false), i, 1));
    s.Fields.push_back(At(Whole("Length" + N(i), "", lengths[i], 2, 999, L1), i, 2));
    // Unlike the factors, the scaler has a real range, so a stored 0.8 loads as 0.5.
    s.Fields.push_back(At(Decimal("Scaler" + N(i), "", 0.2, 0.1, 0.5, 1, 0.1), i, 3));
    TFormField upper = At(Factor("UpperFactor" + N(i), 1), i, 4);
    TFormField lower = At(Factor("LowerFactor" + N(i), 1), i, 5);
    // The flag affects only how the number is shown; the form still holds 1 for one percent. It is
    // set on named copies before they are added to the list.
    upper.Percent = lower.Percent = true;
    s.Fields.push_back(upper);
    s.Fields.push_back(lower);
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "Scaler"}, {4, "Upper"}, {5, "Lower"}};
  s.RemoveButton = true;
  using S = TVexicBandSet;
  std::vector<TBindings<S>> bindings;
  // This overlay has no average type, so neither a field nor a binding exists for one.
  for (int i = 0; i < 2; ++i)
    bindings.push_back({{"DrawBand" + N(i), &S::DrawBand},
                        {"DrawMiddleLine" + N(i), &S::DrawMiddle},
                        {"Length" + N(i), &S::Length},
                        {"Scaler" + N(i), &S::Scaler},
                        {"UpperFactor" + N(i), &S::UpperFactor},
                        {"LowerFactor" + N(i), &S::LowerFactor}});
  // The middle line takes its band's colour and is told apart by its dotted style.
  BindSets<TTiVexicMovingAverageAnalysis>(s, bindings, [](int i, S& set) {
    set.BandColor = set.MiddleColor = kBlueRed[i];
    set.BandStyle = kSolid;
    set.MiddleStyle = kDot;
  });
  return s;
}

const TColor kLineColors[4] = {Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 128, 0), Rgb(255, 0, 255)};

TFormSpec MovingAverageLines() {
  TFormSpec s = Dialog("ma", "TfrmTImalin", "Moving Average Lines", 1170, "MovingAverageLines");
  const double lengths[4] = {34, 21, 13, 5};
  for (int i = 0; i < 4; ++i) {
    // All four lines start switched on, unlike the band dialogs with two sets, where only the
    // first does. Column 1 stays empty because a line has no middle line.
    s.Fields.push_back(At(Check("DrawLine" + N(i), "Line &" + N(i), true), i, 0));
    // The lowest length is 1 here, not 2 as for the bands, so on a one-bar chart ApplyLimits
    // raises the limit from 0 to 1.
    s.Fields.push_back(At(Whole("Length" + N(i), "", lengths[i], 1, 999, L1), i, 2));
    // The shift may be negative and is given no bar-count limit, so ApplyLimits passes over it.
    s.Fields.push_back(At(Whole("Offset" + N(i), "", 0, -999, 999), i, 3));
    // The ini file stores the position and the indicator receives the code: "HL avg" is stored as
    // 3 and passed on as 6. Reordering the items would change the meaning of stored settings, even
    // if the codes moved with them.
    s.Fields.push_back(At(List("PriceType" + N(i), "", 0,
                               {"Close", "High", "Low", "HL avg", "HLC avg"}, {3, 1, 2, 6, 7}),
                          i, 4));
    s.Fields.push_back(At(List("MovingAverageType" + N(i), "", 0, kMATypes), i, 5));
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "H Shift"}, {4, "PriceType"}, {5, "MA Type"}};
  s.RemoveButton = true;
  using S = TMALineSet;
  std::vector<TBindings<S>> bindings;
  for (int i = 0; i < 4; ++i)
    bindings.push_back({{"DrawLine" + N(i), &S::DrawLine},
                        {"Length" + N(i), &S::Length},
                        {"Offset" + N(i), &S::Offset},
                        {"PriceType" + N(i), &S::PriceType},
                        {"MovingAverageType" + N(i), &S::MAType}});
  BindSets<TTiMovingAverageLineAnalysis>(s, bindings, [](int i, S& set) {
    set.Color = kLineColors[i];
    // The fourth line, with the shortest default length of 5, is the dotted one.
    set.Style = i == 3 ? kDot : kSolid;
  });
  return s;
}

TFormSpec MovingAveragePercent() {
  TFormSpec s = Dialog("maPercent", "TfrmTImapct", "Moving Average Percent Bands", 1180,
                       "MovingAveragePercent");
  const double lengths[2] = {21, 13};
  for (int i = 0; i < 2; ++i) {
    s.Fields.push_back(At(Check("DrawBand" + N(i), "Band &" + N(i), i == 0), i, 0));
    s.Fields.push_back(At(Check("DrawMiddleLine" + N(i), "Middle line", false), i, 1));
    s.Fields.push_back(At(Whole("Length" + N(i), "", lengths[i], 2, 999, L1), i, 2));
    // Only shifts from 0 upwards are accepted here, so a stored -5 loads as 0.
    s.Fields.push_back(At(Whole("Offset" + N(i), "", 0, 0, 999), i, 3));
    TFormField upper = At(Factor("UpperFactor" + N(i), 1), i, 4);
    TFormField lower = At(Factor("LowerFactor" + N(i), 1), i, 5);
    upper.Percent = lower.Percent = true;
    s.Fields.push_back(upper);
    s.Fields.push_back(lower);
    // Positions differ from those in the moving average lines dialog: "HL avg" is item 1 here and
    // item 3 there, though both pass on code 6. Stored positions therefore cannot be carried from
    // one section to the other.
    s.Fields.push_back(
        At(List("PriceType" + N(i), "", 0, {"Close", "HL avg", "HLC avg"}, {3, 6, 7}), i, 6));
    s.Fields.push_back(At(List("MovingAverageType" + N(i), "", 0, kMATypes), i, 7));
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "H Shift"},   {4, "Upper"},
                      {5, "Lower"},  {6, "PriceType"}, {7, "MA Type"}};
  s.RemoveButton = true;
  using S = TMAPercentBandSet;
  std::vector<TBindings<S>> bindings;
  for (int i = 0; i < 2; ++i)
    bindings.push_back({{"DrawBand" + N(i), &S::DrawBand},
                        {"DrawMiddleLine" + N(i), &S::DrawMiddle},
                        {"Length" + N(i), &S::Length},
                        {"Offset" + N(i), &S::Offset},
                        {"UpperFactor" + N(i), &S::UpperFactor},
                        {"LowerFactor" + N(i), &S::LowerFactor},
                        {"PriceType" + N(i), &S::PriceType},
                        {"MovingAverageType" + N(i), &S::MAType}});
  BindSets<TTiMovingAveragePercentAnalysis>(s, bindings, [](int i, S& set) {
    set.BandColor = set.MiddleColor = kBlueRed[i];
    set.BandStyle = kSolid;
    set.MiddleStyle = kDot;
  });
  return s;
}

// One colour per band set, used both for the dialog's captions and for the drawn lines, so the two
// always agree. The table needs an entry for each of the eight rows.
const TColor kBollingerColors[8] = {Rgb(255, 0, 0),   Rgb(0, 0, 255),   Rgb(0, 128, 0),
                                    Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(128, 0, 0),
                                    Rgb(0, 0, 0),     Rgb(250, 214, 10)};

// The keys of set 1 have no digit; those of sets 2 to 8 end in it.
std::string B(const char* name, int set) { return set == 0 ? name : name + N(set); }

TFormSpec Bollinger() {
  TFormSpec s =
      Dialog("bollinger", "TfrmTIboll", "Standard Deviation (Bollinger) Bands", 1190, "Bollinger");
  for (int i = 0; i < 8; ++i) {
    // The captions are the same in every row and have no number, so the caption colour set below
    // is what links a row to its band on the chart. All eight bands start switched on.
    TFormField band = At(Check(B("DrawBand", i), " Band", true), i, 0);
    TFormField middle = At(Check(B("DrawMiddleLine", i), " Middle line", false), i, 1);
    band.Color = middle.Color = kBollingerColors[i];
    s.Fields.push_back(band);
    s.Fields.push_back(middle);
    // The upper end is far above the 999 of the other overlays, so on most charts the bar count is
    // what limits it.
    s.Fields.push_back(At(Whole(B("Length", i), "", 21, 3, 32767, L1), i, 2));
    s.Fields.push_back(At(Decimal(B("Std", i), "", 2, 0.1, 9.999, 3, 0.1), i, 3));
    // No codes are given for this list. With ItemCodes empty, Code returns the position itself, so
    // 0 stands for "Close" and 1 for "HLC Avg".
    s.Fields.push_back(At(List(B("PriceType", i), "", 0, {"Close", "HLC Avg"}), i, 4));
    s.Fields.push_back(At(List(B("MovingAverageType", i), "", 0, kMATypes), i, 5));
  }
  s.ColumnHeadings = {{2, "Length"}, {3, "#Std"}, {4, "PriceType"}, {5, "MA Type"}};
  // SetAllDrawn goes by field kind, so it switches the middle lines along with the bands.
  s.AllNoneButtons = true;
  using S = TBollingerBandSet;
  std::vector<TBindings<S>> bindings;
  // The keys come from B, as they do for the fields, so the first set binds "Length" and the
  // second "Length2".
  for (int i = 0; i < 8; ++i)
    bindings.push_back({{B("DrawBand", i), &S::DrawBand},
                        {B("DrawMiddleLine", i), &S::DrawMiddle},
                        {B("Length", i), &S::Length},
                        {B("Std", i), &S::Std},
                        {B("PriceType", i), &S::PriceType},
                        {B("MovingAverageType", i), &S::MAType}});
  BindSets<TTiBollingerAnalysis>(s, bindings, [](int i, S& set) {
    set.BandColor = set.MiddleColor = kBollingerColors[i];
    set.BandStyle = kSolid;
    set.MiddleStyle = kDot;
  });
  return s;
}

}  // namespace

// The table is built on the first call and then kept for the life of the program. Forms hold
// references to these specs and FormSpecOf returns pointers to them, so the vector must not be
// rebuilt or returned by value.
const std::vector<TFormSpec>& OverlayFormSpecs() {
  static const std::vector<TFormSpec> specs = {MovingAverageLines(), Keltner(), Vexic(),
                                               MovingAveragePercent(), Bollinger()};
  return specs;
}

}  // namespace vx
