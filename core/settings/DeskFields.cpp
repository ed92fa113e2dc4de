// The keys of the desk file's sections, one table a section, in the order the saves write them.
#include "core/settings/Vxdesk.h"

#include <array>

namespace vx {

namespace {

// Length argument of every CurrentSet field below; the text fields Datafilename and Extension are
// declared without one.
constexpr size_t kSetNameLength = 31;

using L = TIniField<TRatioList>;
using C = TIniField<TCountsList>;

// [PTSquareOptions] Define1x1 holds one of three words for two switches; price per bar wins.
std::string DefineText(const TRatioList& l) {
  // Tested in this order, so with both switches on the word is PricePerBar and SpecifiedRatio is
  // not kept: reading the word back gives PricePerBar true and SpecifiedRatio false. With both off
  // the word is Draw.
  return l.PricePerBar ? "PricePerBar" : l.SpecifiedRatio ? "Spec" : "Draw";
}
// Inverse of DefineText. Both switches are assigned on each call, so nothing of an earlier value
// stays and the two are never left on together. Any word but Spec and PricePerBar, Draw included,
// turns both off. The comparison minds case: "spec" has the effect of Draw.
void SetDefine(TRatioList& l, const std::string& text) {
  l.SpecifiedRatio = text == "Spec";
  l.PricePerBar = text == "PricePerBar";
}

}  // namespace

// TRatioList serves several sections, and each table names just the members its own section keeps.
// This one covers label display and line colour and no other member.
TIniFields<TRatioList> RatioListFields() {
  // Static because the returned TIniFields is a view of the array, not a copy (it is cut with
  // subspan and first below): an automatic array would be gone by the time the caller walks the
  // fields. The other tables are static for the same reason.
  static const L f[] = {L::Words("ShowLabels", &TRatioList::ShowLabels, "True", "False", true),
                        L::Integer("Line Color", &TRatioList::LineColor, 0)};
  return f;
}

// In a Words entry the first word stands for true and the second for false: Percent sets
// UsePercent, Range clears it, and the default false means Range. ShowLabels goes through Switch
// here but through the words True and False in RatioListFields, so compare what both write before
// sharing an entry.
TIniFields<TRatioList> FibPriceFields() {
  static const L f[] = {L::Words("Option", &TRatioList::UsePercent, "Percent", "Range", false),
                        L::Words("Prices", &TRatioList::UseCloses, "Close", "HiLo", false),
                        L::Text("CurrentSet", &TRatioList::CurrentSet, "", kSetNameLength),
                        L::Switch("ShowLabels", &TRatioList::ShowLabels, true),
                        L::Switch("ShowReferenceLines", &TRatioList::ShowReferenceLines, true),
                        L::Switch("ShowAllProjections", &TRatioList::ShowAllProjections, true)};
  return f;
}

// Time3Fields and CT2Fields are cut from this table by position, so UseInternal must stay first
// and Line Color last. An entry added, moved or removed here changes their sections too.
TIniFields<TRatioList> Time2Fields() {
  static const L f[] = {L::Words("UseInternal", &TRatioList::UseInternal, "True", "False", false),
                        L::Words("UseLongLines", &TRatioList::UseLongLines, "True", "False", false),
                        L::Text("CurrentSet", &TRatioList::CurrentSet, "", kSetNameLength),
                        L::Words("ShowLabels", &TRatioList::ShowLabels, "True", "False", true),
                        L::Integer("Line Color", &TRatioList::LineColor, 0)};
  return f;
}

// Skips entry 0, UseInternal, and leaves four: UseLongLines, CurrentSet, ShowLabels and Line
// Color. The slice points into the static array of Time2Fields, so it stays valid after the call.
TIniFields<TRatioList> Time3Fields() { return Time2Fields().subspan(1); }

// Takes entries 0 to 3, UseInternal to ShowLabels, and so leaves out Line Color. The count is
// fixed: a new entry put before ShowLabels would push ShowLabels out of this section.
TIniFields<TRatioList> CT2Fields() { return Time2Fields().first(4); }

// Define1x1 is a plain two-word field here, UseTics or Draw, on the one member UseTics.
// PTSquareFields has the same key with three words on two other members, so the two entries cannot
// be exchanged.
TIniFields<TRatioList> GannFields() {
  static const L f[] = {L::Words("DrawDir", &TRatioList::DrawUp, "Up", "Down", true),
                        L::Words("Define1x1", &TRatioList::UseTics, "UseTics", "Draw", false),
                        L::Switch("Extend", &TRatioList::Extend, false),
                        L::Integer("TicsPerBar", &TRatioList::TicsPerBar, 10),
                        L::Text("CurrentSet", &TRatioList::CurrentSet, "", kSetNameLength)};
  return f;
}

TIniFields<TRatioList> PTSquareFields() {
  // Define1x1 needs Custom because one word stands for two members: DefineText makes the word from
  // them and SetDefine sets them from it. The default word Draw turns both off. UseTics is kept
  // under Units in this section.
  static const L f[] = {L::Switch("ShowLabels", &TRatioList::ShowLabels, true),
                        L::Custom("Define1x1", {DefineText, SetDefine}, "Draw"),
                        L::Integer("Price", &TRatioList::Price, 100),
                        L::Integer("Time", &TRatioList::Time, 100),
                        L::Words("Units", &TRatioList::UseTics, "Tics", "Whole", false),
                        L::Integer("PricePerTick", &TRatioList::PricePerTick, 1),
                        L::Words("DrawDirection", &TRatioList::DrawDirectionUp, "Up", "Down", true),
                        L::Switch("Reflect", &TRatioList::Reflect, false),
                        L::Switch("Snap", &TRatioList::Snap, false),
                        L::Switch("Repeat", &TRatioList::Repeat, false),
                        L::Switch("BoxOnly", &TRatioList::BoxOnly, false),
                        L::Switch("DrawBorder", &TRatioList::DrawBorder, true),
                        L::Integer("BoxColor", &TRatioList::BoxColor, 8421504),
                        L::Text("CurrentSet", &TRatioList::CurrentSet, "", kSetNameLength)};
  return f;
}

// Same key and member as in RatioListFields, but the default is 16711935 instead of 0: a default
// belongs to the table, not to the member.
TIniFields<TRatioList> PricePctFields() {
  static const L f[] = {L::Integer("Line Color", &TRatioList::LineColor, 16711935)};
  return f;
}

// UseCloses is the switch "Use Closes" here, while FibPriceFields keeps the same member under
// Prices as Close or HiLo.
TIniFields<TRatioList> RetAngleFields() {
  static const L f[] = {L::Integer("Line Color", &TRatioList::LineColor, 32768),
                        L::Switch("Use Closes", &TRatioList::UseCloses, false),
                        L::Switch("Automatic", &TRatioList::Automatic, false),
                        L::Text("CurrentSet", &TRatioList::CurrentSet, "", kSetNameLength),
                        L::Switch("Snap", &TRatioList::Snap, false)};
  return f;
}

namespace {

// [CDTimeCounts] and [TDTimeCounts] differ in their line colour alone.
std::array<C, 5> TimeCountTable(int32_t color) {
  // Returned by value, so each caller keeps an array of its own. Were the table a static in here,
  // the colour of the first call would serve both sections. The size in the return type has to
  // grow with a new entry.
  return {C::Words("RepeatEnabled", &TCountsList::RepeatEnabled, "True", "False", false),
          C::Words("UseLongLines", &TCountsList::UseLongLines, "True", "False", false),
          C::Text("CurrentSet", &TCountsList::CurrentSet, "", kSetNameLength),
          C::Words("ShowLabels", &TCountsList::ShowLabels, "True", "False", true),
          C::Integer("Line Color", &TCountsList::LineColor, color)};
}

}  // namespace

TIniFields<TCountsList> CDTimeCountFields() {
  static const auto f = TimeCountTable(32768);
  return f;
}

// A separate static from that of CDTimeCountFields, so the default colours stay apart: 32768
// there, 16711680 here.
TIniFields<TCountsList> TDTimeCountFields() {
  static const auto f = TimeCountTable(16711680);
  return f;
}

// Written out rather than taken from TimeCountTable, as it has Units and "Start at zero" and lacks
// UseLongLines.
TIniFields<TCountsList> PriceCountFields() {
  static const C f[] = {
      C::Words("RepeatEnabled", &TCountsList::RepeatEnabled, "True", "False", false),
      C::Words("Units", &TCountsList::UseTics, "Tics", "Whole", false),
      C::Text("CurrentSet", &TCountsList::CurrentSet, "", kSetNameLength),
      C::Words("ShowLabels", &TCountsList::ShowLabels, "True", "False", true),
      C::Switch("Start at zero", &TCountsList::StartAtZero, false),
      C::Integer("Line Color", &TCountsList::LineColor, 16711680)};
  return f;
}

// The words of a switch belong to its section: AutoSchiff is Yes or No, where the time counts use
// True and False. Changing a pair changes how desk files already saved are read.
TIniFields<TAndrewsOptions> AndrewsFields() {
  using F = TIniField<TAndrewsOptions>;
  static const F f[] = {F::Text("CurrentSet", &TAndrewsOptions::CurrentSet, "", kSetNameLength),
                        F::Integer("UpperLineCnt", &TAndrewsOptions::UpperLineCount, 0, 0),
                        F::Integer("LowerLineCnt", &TAndrewsOptions::LowerLineCount, 0, 0),
                        F::Words("AutoSchiff", &TAndrewsOptions::AutoSchiff, "Yes", "No", false),
                        F::Switch("Extend", &TAndrewsOptions::Extend, false),
                        F::Integer("Line Color", &TAndrewsOptions::LineColor, 16711935)};
  return f;
}

// Close to AndrewsFields, but the members belong to another struct, so the tables cannot share
// entries. A change to the common keys has to be made in both.
TIniFields<TBabsonOptions> BabsonFields() {
  using F = TIniField<TBabsonOptions>;
  static const F f[] = {F::Text("CurrentSet", &TBabsonOptions::CurrentSet, "", kSetNameLength),
                        F::Integer("UpperLineCnt", &TBabsonOptions::UpperLineCount, 0, 0),
                        F::Integer("LowerLineCnt", &TBabsonOptions::LowerLineCount, 0, 0),
                        F::Integer("DivisionLineCnt", &TBabsonOptions::DivisionLineCount, 0, 0),
                        F::Words("FibDivisions", &TBabsonOptions::FibDivisions, "Yes", "No", false),
                        F::Switch("Extend", &TBabsonOptions::Extend, false),
                        F::Integer("Line Color", &TBabsonOptions::LineColor, 32768)};
  return f;
}

// ShowLabels defaults to off here, unlike in the ratio and count tables. The key "Long Lines" has
// a space and its default is on, while UseLongLines elsewhere starts off.
TIniFields<TDateFileOptions> TDateFileOptions::Fields() {
  using R = TDateFileOptions;
  static const TIniField<R> f[] = {TIniField<R>::Integer("Line Color", &R::LineColor, 16711935),
                                   TIniField<R>::Switch("ShowLabels", &R::ShowLabels, false),
                                   TIniField<R>::Switch("Long Lines", &R::LongLines, true),
                                   TIniField<R>::Text("Datafilename", &R::DataFileName, "")};
  return f;
}

// All nine switches default to No, so each label part has to be turned on explicitly.
TIniFields<TBarLabelOptions> TBarLabelOptions::Fields() {
  using R = TBarLabelOptions;
  using F = TIniField<R>;
  static const F f[] = {F::Words("Date", &R::Date, "Yes", "No", false),
                        F::Words("Price", &R::Price, "Yes", "No", false),
                        F::Words("PriceChange", &R::PriceChange, "Yes", "No", false),
                        F::Words("PercentChange", &R::PercentChange, "Yes", "No", false),
                        F::Words("ROC", &R::ROC, "Yes", "No", false),
                        F::Words("DeltaTD", &R::DeltaTD, "Yes", "No", false),
                        F::Words("DeltaCD", &R::DeltaCD, "Yes", "No", false),
                        F::Words("ShowClose", &R::ShowClose, "Yes", "No", false),
                        F::Words("SwingRatios", &R::SwingRatios, "Yes", "No", false)};
  return f;
}

// Mode is a two-way choice held in one bool: New sets NewLine, Copy clears it, and the default is
// New.
TIniFields<TParallelOptions> TParallelOptions::Fields() {
  using R = TParallelOptions;
  using F = TIniField<R>;
  static const F f[] = {F::Words("Mode", &R::NewLine, "New", "Copy", true),
                        F::Integer("Line Color", &R::LineColor, 16711680)};
  return f;
}

// PriceType is a Byte field with default 1, unlike the Integer used for the colour. UpperSDs and
// LowerSDs are separate Number fields, so the two can differ.
TIniFields<TRegressionOptions> TRegressionOptions::Fields() {
  using R = TRegressionOptions;
  using F = TIniField<R>;
  static const F f[] = {F::Switch("ShowTrendLine", &R::ShowTrendLine, true),
                        F::Switch("ShowSDBands", &R::ShowSDBands, true),
                        F::Switch("AutoUpdate", &R::AutoUpdate, false),
                        F::Byte("PriceType", &R::PriceType, 1),
                        F::Number("UpperSDs", &R::UpperSDs, 1.0),
                        F::Number("LowerSDs", &R::LowerSDs, 1.0),
                        F::Integer("Line Color", &R::LineColor, 8421376)};
  return f;
}

// Extension is free text with the default None, not a Words entry: this table does not hold it to
// a fixed list of words.
TIniFields<TTrendOptions> TTrendOptions::Fields() {
  using R = TTrendOptions;
  using F = TIniField<R>;
  static const F f[] = {F::Text("Extension", &R::Extension, "None"),
                        F::Integer("Line Color", &R::LineColor, 255)};
  return f;
}

TIniFields<TCycleAccordionOptions> TCycleAccordionOptions::Fields() {
  using R = TCycleAccordionOptions;
  using F = TIniField<R>;
  // The key "Linecolor" has no space here. Matching ignores case but a space still counts, so
  // renaming it to "Line Color" would lose the colour in desk files already saved.
  static const F f[] = {F::Integer("LineCount", &R::LineCount, 4),
                        F::Switch("ToEndOfScreen", &R::ToEndOfScreen, false),
                        F::Switch("Long Lines", &R::LongLines, true),
                        F::Integer("Linecolor", &R::LineColor, 16711680),
                        F::Switch("ShowLabels", &R::ShowLabels, false)};
  return f;
}

// All five switches default to on. The lower-case keys high, low, open and close match in other
// case too, but a save writes them as spelled here.
TIniFields<TLastDayProjectionOptions> TLastDayProjectionOptions::Fields() {
  using R = TLastDayProjectionOptions;
  using F = TIniField<R>;
  static const F f[] = {F::Switch("PrintLabels", &R::PrintLabels, true),
                        F::Switch("high", &R::High, true),
                        F::Switch("low", &R::Low, true),
                        F::Switch("open", &R::Open, true),
                        F::Switch("close", &R::Close, true),
                        F::Integer("Line Color", &R::LineColor, 12632256)};
  return f;
}

// Thick is the one switch that starts off; the other five start on. The default colour equals that
// of the last-day projection but is set separately.
TIniFields<TDailyPivotLevelsOptions> TDailyPivotLevelsOptions::Fields() {
  using R = TDailyPivotLevelsOptions;
  using F = TIniField<R>;
  static const F f[] = {F::Switch("PrintLabels", &R::PrintLabels, true),
                        F::Switch("R1", &R::R1, true),
                        F::Switch("S1", &R::S1, true),
                        F::Switch("R2", &R::R2, true),
                        F::Switch("S2", &R::S2, true),
                        F::Switch("Thick", &R::Thick, false),
                        F::Integer("Line Color", &R::LineColor, 12632256)};
  return f;
}

// The key is read as "line color" and written as "Line Color": one key, keys are matched without
// regard to case.
TIniFields<TFastFibTimeOptions> TFastFibTimeOptions::Fields() {
  using R = TFastFibTimeOptions;
  using F = TIniField<R>;
  // The label switch has the key LabelsOn, not ShowLabels, and CurrentSet follows the colour, the
  // reverse of Time2Fields. As entry order is the order written, sorting the entries would change
  // the saved section.
  static const F f[] = {F::Switch("LabelsOn", &R::LabelsOn, true),
                        F::Integer("Line Color", &R::LineColor, 0),
                        F::Text("CurrentSet", &R::CurrentSet, "", kSetNameLength)};
  return f;
}

}  // namespace vx
