/*
 * Builds a table with one entry per ratio dialog, then runs a dialog from its entry without any
 * window. Each entry holds plain function pointers that create, save and locate the option object,
 * plus a list of switches whose Get and Set reach single fields of it. The model's constructor
 * creates the object, copies the switch values out through Get and loads the ratio panel from the
 * same section. Edits then change only the model's copies, and the enabling rules are applied
 * again after each changed value. Accept checks the rows and texts first, then pushes the copies
 * back through Set and saves object and panel under one lock.
 */
#include "tools/ratiosets/RatioDialogModel.h"

#include <charconv>
#include <stdexcept>

#include "core/text/ComUtils.h"

namespace vx {

namespace {

using K = TRatioDialogKind;
using S = TRatioSwitch;
using Kind = TRatioSwitch::Kind;

// Longest set name kept in the option object; Accept cuts the panel's name to this length.
constexpr size_t kSetNameLength = 31;

// Base of the other switch builders, which call it and then change Type and add what they need.
// The texts are kept as bare pointers, so pass string literals or something that lives as long as
// the table. Get and Set are plain function pointers, so only lambdas without captures fit.
S Check(const char* control, const char* caption, int (*get)(const TRatioList&),
        void (*set)(TRatioList&, int), const char* group = "") {
  S s;
  s.Type = Kind::Check;
  s.Control = control;
  s.Caption = caption;
  s.Group = group;
  s.Get = get;
  s.Set = set;
  return s;
}

S Radio(const char* control, const char* caption, const char* control2, const char* caption2,
        int (*get)(const TRatioList&), void (*set)(TRatioList&, int), const char* group = "") {
  // Get must return 0 for the first option and 1 for the second, and Set must read the same
  // numbers back; nothing here checks that the two agree.
  S s = Check(control, caption, get, set, group);
  s.Type = Kind::Radio;
  s.Control2 = control2;
  s.Caption2 = caption2;
  return s;
}

S Number(const char* control, const char* caption, int max, int (*get)(const TRatioList&),
         void (*set)(TRatioList&, int), const char* group) {
  S s = Check(control, caption, get, set, group);
  s.Type = Kind::Number;
  s.Max = max;
  return s;
}

// The defaults edit the list's own LineColor. A tool that stores its colour elsewhere passes its
// own pair, as OwnColor does.
S Color(int (*get)(const TRatioList&) = [](const TRatioList& l) { return int(l.LineColor); },
        void (*set)(TRatioList&, int) = [](TRatioList& l, int v) { l.LineColor = v; }) {
  S s = Check("LineColorButton", "Line color", get, set);
  s.Type = Kind::Color;
  return s;
}

// The Andrews and Babson lines keep their colour in a field of their own, not the list's.
template <class T>
S OwnColor() {
  return Color([](const TRatioList& l) { return int(static_cast<const T&>(l).LineColor); },
               [](TRatioList& l, int v) { static_cast<T&>(l).LineColor = v; });
}

// The switches the retracement, alternate projection and expansion dialogs share.
std::vector<S> FibPriceSwitches() {
  // The radio pairs name the plain choice first, so the flag is the index itself: "% Chg" is
  // option 1 and gives UsePercent = true, "Range" is option 0 and gives false.
  return {
      Radio("optRange", "&Range", "optPercent", "&% Chg",
            [](const TRatioList& l) { return int(l.UsePercent); },
            [](TRatioList& l, int v) { l.UsePercent = v == 1; }),
      Radio("optHiLo", "&Hi - Lo", "optCloses", "&Closes",
            [](const TRatioList& l) { return int(l.UseCloses); },
            [](TRatioList& l, int v) { l.UseCloses = v == 1; }),
      Check("chkLabelsOn", "Labels on", [](const TRatioList& l) { return int(l.ShowLabels); },
            [](TRatioList& l, int v) { l.ShowLabels = v != 0; }),
      Check("ShowAllCheckBox", "Show all proj.",
            [](const TRatioList& l) { return int(l.ShowAllProjections); },
            [](TRatioList& l, int v) { l.ShowAllProjections = v != 0; }),
      Check("ShowReferenceLinesCheckBox", "Show ref lines",
            [](const TRatioList& l) { return int(l.ShowReferenceLines); },
            [](TRatioList& l, int v) { l.ShowReferenceLines = v != 0; }),
  };
}

S LongLines() {
  return Check("chkLongLines", "Long lines", [](const TRatioList& l) { return int(l.UseLongLines); },
               [](TRatioList& l, int v) { l.UseLongLines = v != 0; });
}

S LabelsOn() {
  return Check("chkLabelsOn", "Labels on", [](const TRatioList& l) { return int(l.ShowLabels); },
               [](TRatioList& l, int v) { l.ShowLabels = v != 0; });
}

// Casts to TAndrewsOptions, so it may only stand in the Andrews entry. Babson has the same control
// but needs its own lambdas with its own type.
S ExtendLinesLeft() {
  return Check("ExtendCheckBox", "Extend lines left",
               [](const TRatioList& l) { return int(static_cast<const TAndrewsOptions&>(l).Extend); },
               [](TRatioList& l, int v) { static_cast<TAndrewsOptions&>(l).Extend = v != 0; });
}

// Fills in what the panels have in common: sets, width and colour controls, and three decimals. An
// entry that needs more, such as MaxValue or HasInternal, changes the result afterwards.
// IniSection is not set here because it can depend on the autoFib flag.
TRatiosPanelOptions PanelOf(int rows, int columns, const char* extension,
                            std::vector<std::string> defaultRows, int editWidth = 50,
                            int editCount = 1) {
  TRatiosPanelOptions o;
  o.DefaultRows = std::move(defaultRows);
  o.RatioCount = rows;
  o.ColumnCount = columns;
  o.FileExtension = extension;
  o.EditWidth = editWidth;
  o.EditCount = editCount;
  o.HasSets = true;
  o.HasWidthControl = true;
  o.HasColorControl = true;
  o.DecimalDigits = 3;
  return o;
}

// Takes a plain TRatioList by value and moves it to the heap. A derived option object passed
// through here would be sliced to its base, which is why Andrews and Babson call make_unique
// themselves.
std::unique_ptr<TRatioList> Own(TRatioList list) {
  return std::make_unique<TRatioList>(std::move(list));
}

// Unchecked downcast. It holds because a switch or Save is only run on the object that Create of
// the same table entry made; keep the type in an entry's Create, Save and switches the same.
template <class T>
const T& As(const TRatioList& l) {
  return static_cast<const T&>(l);
}
template <class T>
T& As(TRatioList& l) {
  return static_cast<T&>(l);
}

std::vector<TRatioDialogSpec> MakeTable() {
  std::vector<TRatioDialogSpec> t;
  // Shared part of the three price dialogs. Create and Section are left null and must be filled in
  // before the entry is used, since the model's constructor calls both.
  auto fibPrice = [](K kind, const char* cls, const char* caption, int help,
                     const char* extension, bool (*save)(const TRatioList&, bool)) {
    TRatioDialogSpec s{kind,    cls,     caption, help, nullptr, save,
                       nullptr, PanelOf(16, 2, extension, {}, 55), FibPriceSwitches()};
    s.Panel.MaxValue = 9.999;
    s.Panel.DefaultRows = FibPriceDefaultRows();
    return s;
  };
  TRatioDialogSpec ret = fibPrice(
      K::PriceRet, "TfrmPriceRatioRet", "Price Retracement Ratios - RET", 5106, "RET",
      [](const TRatioList& l, bool a) { return a ? l.SaveAutoFibPriceRet() : l.SaveFibPriceRet(); });
  // Section, Create and Save all branch on the same flag and have to pick matching sections;
  // otherwise the panel's rows and the object's keys would come from different places.
  ret.Section = [](bool a) { return std::string(a ? kAutoFibPriceRetSection : kFibPriceRetSection); };
  ret.Create = [](bool a) {
    return Own(TRatioList::CreateFibPrice(a ? kAutoFibPriceRetSection : kFibPriceRetSection));
  };
  t.push_back(std::move(ret));

  TRatioDialogSpec app = fibPrice(
      K::PriceApp, "TfrmPriceRatioApp", "Alternate Price Projection Ratios - APP", 5107, "APP",
      [](const TRatioList& l, bool a) { return a ? l.SaveAutoFibPriceApp() : l.SaveFibPriceApp(); });
  app.Section = [](bool a) { return std::string(a ? kAutoFibPriceAppSection : kFibPriceAppSection); };
  app.Create = [](bool a) {
    return Own(TRatioList::CreateFibPrice(a ? kAutoFibPriceAppSection : kFibPriceAppSection));
  };
  t.push_back(std::move(app));

  // Has a single section, so the three functions ignore the flag and an automatic dialog would
  // edit the same settings.
  TRatioDialogSpec exp = fibPrice(K::PriceExp, "TfrmPriceRatioExp", "Price Expansion Ratios - EXP",
                                  5108, "EXP",
                                  [](const TRatioList& l, bool) { return l.SaveFibPriceExp(); });
  exp.Section = [](bool) { return std::string(kFibPriceExpSection); };
  exp.Create = [](bool) { return Own(TRatioList::CreateFibPrice(kFibPriceExpSection)); };
  t.push_back(std::move(exp));

  {
    TRatioDialogSpec s{K::Time2, "TfrmTratio2dates", "Time Projection Ratios Using 2 Dates", 6010,
                       [](bool) { return Own(TRatioList::CreateTime2()); },
                       [](const TRatioList& l, bool) { return l.SaveTime2(); },
                       [](bool) { return std::string(kTime2Section); },
                       PanelOf(18, 3, "F2R", StandardRatioRows(18)),
                       {LongLines(), LabelsOn(), Color()}};
    // HasInternal and CheckInternalRows go together: the second makes Accept test the internal
    // rows while the panel's UseInternal is on. The three-date entry below sets neither.
    s.Panel.HasInternal = true;
    s.CheckInternalRows = true;
    t.push_back(std::move(s));
  }
  {
    TRatioDialogSpec s{K::Time3, "TfrmTratio3dates", "Time Projection Ratios Using 3 Dates", 6020,
                       [](bool) { return Own(TRatioList::CreateTime3()); },
                       [](const TRatioList& l, bool) { return l.SaveTime3(); },
                       [](bool) { return std::string(kTime3Section); },
                       PanelOf(18, 3, "F3R", StandardRatioRows(18)),
                       {LongLines(), LabelsOn(), Color()}};
    s.Panel.MaxValue = 9.999;
    t.push_back(std::move(s));
  }
  t.push_back({K::PricePct, "TfrmPctPrice", "% of Price", 5130,
               [](bool) { return Own(TRatioList::CreatePricePct()); },
               [](const TRatioList& l, bool) { return l.SavePricePct(); },
               [](bool) { return std::string("PricePctRatios"); },
               PanelOf(12, 2, "PPR", PricePercentDefaultRows()),
               {Color()}});
  {
    TRatioDialogSpec s{
        K::RetAngle, "TfrmRaoptions", "Range  Angle Options", 7080,
        [](bool) { return Own(TRatioList::CreateRetAngle()); },
        [](const TRatioList& l, bool) { return l.SaveRetAngle(); },
        [](bool) { return std::string("RetAngleRatios"); },
        PanelOf(12, 2, "ra", RangeAngleDefaultRows()),
        {Check("AutoDrawCheckBox", "Auto draw", [](const TRatioList& l) { return int(l.Automatic); },
               [](TRatioList& l, int v) { l.Automatic = v != 0; }),
         Check("DrawFromCloseCheckBox", "Draw from close",
               [](const TRatioList& l) { return int(l.UseCloses); },
               [](TRatioList& l, int v) { l.UseCloses = v != 0; }),
         Check("SnapCheckBox", "Snap to bars", [](const TRatioList& l) { return int(l.Snap); },
               [](TRatioList& l, int v) { l.Snap = v != 0; })}};
    s.Panel.MaxValue = 9.999;
    t.push_back(std::move(s));
  }
  {
    // Made ahead of the entry because no builder gives a Text switch. The constructor turns its
    // number into text, and Accept parses the text back before Set sees it.
    S ticks = Check("txtTicksPerBar", "", [](const TRatioList& l) { return l.TicsPerBar; },
                    [](TRatioList& l, int v) { l.TicsPerBar = v; }, "1x1 Determination:");
    ticks.Type = Kind::Text;
    t.push_back({K::Gann, "TfrmGannAngles", "Gann Angles Options", 7040,
                 [](bool) { return Own(TRatioList::CreateGann()); },
                 [](const TRatioList& l, bool) { return l.SaveGann(); },
                 [](bool) { return std::string("GannOptions"); },
                 PanelOf(18, 2, "ga", GannDefaultRows(), 50, 2),
                 {Radio("optDrawUp", "Up", "optDrawDown", "Down",
                        [](const TRatioList& l) { return l.DrawUp ? 0 : 1; },
                        [](TRatioList& l, int v) { l.DrawUp = v == 0; }, "Draw direction:"),
                  Radio("optTicksPerBar", "Ticks per bar:", "optDraw1x1", "Draw the 1x1",
                        [](const TRatioList& l) { return l.UseTics ? 0 : 1; },
                        [](TRatioList& l, int v) { l.UseTics = v == 0; }, "1x1 Determination:"),
                  ticks,
                  Check("chkExtend", "Extend angles", [](const TRatioList& l) { return int(l.Extend); },
                        [](TRatioList& l, int v) { l.Extend = v != 0; })}});
  }
  t.push_back(
      {K::Andrews, "TfrmAndrewsOptions", "Andrews Line Options", 7050,
       [](bool) -> std::unique_ptr<TRatioList> { return std::make_unique<TAndrewsOptions>(); },
       [](const TRatioList& l, bool) { return As<TAndrewsOptions>(l).Save(); },
       [](bool) { return std::string("AndrewsOptions"); },
       PanelOf(10, 2, "al", StandardRatioRows(10)),
       {Number("txtUpper", "&Upper", 9,
               [](const TRatioList& l) { return As<TAndrewsOptions>(l).UpperLineCount; },
               [](TRatioList& l, int v) { As<TAndrewsOptions>(l).UpperLineCount = v; },
               "Number of Warning Lines"),
        Number("txtLower", "&Lower", 9,
               [](const TRatioList& l) { return As<TAndrewsOptions>(l).LowerLineCount; },
               [](TRatioList& l, int v) { As<TAndrewsOptions>(l).LowerLineCount = v; },
               "Number of Warning Lines"),
        Check("chkAutoSchiff", "Use a 50% offset",
              [](const TRatioList& l) { return int(As<TAndrewsOptions>(l).AutoSchiff); },
              [](TRatioList& l, int v) { As<TAndrewsOptions>(l).AutoSchiff = v != 0; }),
        ExtendLinesLeft(),
        OwnColor<TAndrewsOptions>()}});
  t.push_back(
      {K::Babson, "TfrmBabsonOptions", "Babson Line Options", 7030,
       [](bool) -> std::unique_ptr<TRatioList> { return std::make_unique<TBabsonOptions>(); },
       [](const TRatioList& l, bool) { return As<TBabsonOptions>(l).Save(); },
       [](bool) { return std::string("BabsonOptions"); },
       PanelOf(10, 2, "bl", StandardRatioRows(10)),
       {Number("txtUpper", "&Upper", 29,
               [](const TRatioList& l) { return As<TBabsonOptions>(l).UpperLineCount; },
               [](TRatioList& l, int v) { As<TBabsonOptions>(l).UpperLineCount = v; },
               "Number of Action Reaction Lines"),
        Number("txtLower", "&Lower", 29,
               [](const TRatioList& l) { return As<TBabsonOptions>(l).LowerLineCount; },
               [](TRatioList& l, int v) { As<TBabsonOptions>(l).LowerLineCount = v; },
               "Number of Action Reaction Lines"),
        Check("ExtendCheckBox", "Extend lines left",
              [](const TRatioList& l) { return int(As<TBabsonOptions>(l).Extend); },
              [](TRatioList& l, int v) { As<TBabsonOptions>(l).Extend = v != 0; }),
        OwnColor<TBabsonOptions>()}});
  return t;
}

// A whole number as typed, blanks around allowed.
bool ParseWhole(const std::string& text, int& out) {
  // Only spaces are trimmed, and a text of nothing but spaces is refused. For " +12 " b is 1 and e
  // is 3, so first and last enclose "+12".
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ');
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // from_chars does not accept a leading plus sign, so it is stepped over.
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, last, out);
  // Both tests are needed: an overflowing number sets ec, while "12a" parses as 12 without an
  // error but stops before last. "7.5" fails the same way.
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

// Built on the first call and kept until the program ends, so references into it, like the model's
// spec_, stay valid.
const std::vector<TRatioDialogSpec>& RatioDialogTable() {
  static const std::vector<TRatioDialogSpec> table = MakeTable();
  return table;
}

const TRatioDialogSpec& RatioDialogSpec(TRatioDialogKind kind) {
  for (const TRatioDialogSpec& s : RatioDialogTable())
    if (s.Kind == kind) return s;
  throw std::out_of_range("no such ratio dialog");
}

// The initialisers rely on the member order in the class: options_ is created through spec_, so
// spec_ has to be declared first.
TRatioDialogModel::TRatioDialogModel(TRatioDialogKind kind, bool autoFib)
    : spec_(RatioDialogSpec(kind)), autoFib_(autoFib), options_(spec_.Create(autoFib)) {
  // Works on a copy, since the table entry is constant and shared by every model of this kind,
  // while the section depends on this model's flag.
  TRatiosPanelOptions panel = spec_.Panel;
  panel.IniSection = spec_.Section(autoFib);
  panel_.SetOptions(panel);
  // The three vectors run parallel to spec_.Switches, one element per switch, and are indexed by
  // the same number everywhere below.
  for (const TRatioSwitch& s : spec_.Switches) {
    const int v = s.Get(*options_);
    values_.push_back(v);
    texts_.push_back(std::to_string(v));
    enabled_.push_back(true);
  }
  // The options with the section were set above, so the load knows where to read. The object's set
  // name is put in after the load and is therefore the one shown.
  panel_.UseInternal = options_->UseInternal;
  panel_.LoadFromIni();
  panel_.SetCurrentSetName(options_->CurrentSet);
  // Has to come after the loop, as it indexes values_ and enabled_; it brings a freshly loaded
  // state under the same rules as a later change.
  ApplyRules();
}

// Either name of a radio pair leads to the same switch: in the Gann dialog "optDrawUp" and
// "optDrawDown" both give 0.
int TRatioDialogModel::IndexOf(const std::string& control) const {
  for (size_t i = 0; i < spec_.Switches.size(); ++i)
    if (control == spec_.Switches[i].Control || control == spec_.Switches[i].Control2)
      return static_cast<int>(i);
  return -1;
}

// The index must be a valid one; the -1 from IndexOf would turn into a huge subscript.
void TRatioDialogModel::SetValue(int i, int value) {
  values_[static_cast<size_t>(i)] = value;
  ApplyRules();
}

// Stores the text as typed, even when it is not a number. The switch's entry in values_ is left as
// it was, and the text is only parsed in Accept.
void TRatioDialogModel::SetText(int i, const std::string& text) {
  texts_[static_cast<size_t>(i)] = text;
}

// "Draw the 1x1" leaves the direction and the ticks per bar nothing to say; "Auto draw" draws
// from the pivots' extremes, never from closes.
void TRatioDialogModel::ApplyRules() {
  if (spec_.Kind == K::Gann) {
    // Index 0 of this radio pair is "Ticks per bar". The control names here must match the
    // table's, because the results of IndexOf are used as subscripts without a test for -1.
    const bool ticks = Value(IndexOf("optTicksPerBar")) == 0;
    enabled_[static_cast<size_t>(IndexOf("optDrawUp"))] = ticks;
    enabled_[static_cast<size_t>(IndexOf("txtTicksPerBar"))] = ticks;
  } else if (spec_.Kind == K::RetAngle) {
    const int fromClose = IndexOf("DrawFromCloseCheckBox");
    const bool automatic = Value(IndexOf("AutoDrawCheckBox")) != 0;
    // The tick is cleared as well as disabled, so Accept stores false. Turning "Auto draw" off
    // enables the box again but does not bring the old tick back.
    if (automatic) values_[static_cast<size_t>(fromClose)] = 0;
    enabled_[static_cast<size_t>(fromClose)] = !automatic;
  }
}

std::optional<TRefusal> TRatioDialogModel::Accept() {
  // Tests the last six rows against 1.0: with 18 rows the call gets 12 and 17. The message stays
  // empty, so the dialog only beeps and moves the focus to the row and edit given.
  if (spec_.CheckInternalRows && panel_.UseInternal) {
    const int n = panel_.RowCount();
    if (const auto above = panel_.RowAbove(n - 6, n - 1, 1.0))
      return TRefusal{"", above->Row, above->Edit, -1};
  }
  if (const auto unusable = panel_.UnusableRow())
    return TRefusal{unusable->Message, unusable->Row, unusable->Edit, -1};
  // Parsing goes into a copy, so a refused text leaves values_ and the option object untouched.
  std::vector<int> values = values_;
  for (size_t i = 0; i < spec_.Switches.size(); ++i) {
    if (spec_.Switches[i].Type != TRatioSwitch::Kind::Text) continue;
    // Names the switch by its index in the last field, with row and edit at -1, because the fault
    // lies in a switch and not in the panel.
    if (!ParseWhole(texts_[i], values[i]))
      return TRefusal{"\"" + texts_[i] + "\" is not a whole number.", -1, -1, static_cast<int>(i)};
  }
  // Runs only after every check above has passed. Disabled switches are written too, with the
  // value they hold.
  for (size_t i = 0; i < spec_.Switches.size(); ++i) spec_.Switches[i].Set(*options_, values[i]);
  options_->UseInternal = panel_.UseInternal;
  options_->CurrentSet = CutText(panel_.CurrentSetName(), kSetNameLength);
  // Nothing is written when a row changed here was changed by another program as well.
  TDeskFileLock lock;
  if (!panel_.CheckAgainstStored()) return TRefusal{};
  // The order counts: the panel is saved after the object, and not at all when the object's save
  // fails.
  if (!spec_.Save(*options_, autoFib_) || !panel_.SaveToIni()) return TRefusal{};
  return std::nullopt;
}

}  // namespace vx
