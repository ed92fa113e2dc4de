/*
 * Builds the table of options dialogs on first use and hands out references to it;
 * TStudyOptionsModel then ties one dialog to the stored keys of its study. The constructor finds
 * the study by the dialog's class name and resolves each field's key, so Fields[i], keys_[i],
 * Values[i] and Decimals[i] belong together from then on. Read turns stored text into numbers,
 * ApplyPreset or a direct assignment changes Values, and StoredText turns them back into text for
 * Write. The model owns neither the form nor the key records, so both must outlive it.
 */
#include "studies/setups/StudyOptionForms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "core/text/ComUtils.h"
#include "studies/setups/SetupClasses.h"

namespace vx {

namespace {

using K = TOptionFieldKind;

// Lengths count bars; percents, reference levels and bands run from 0 to 100.
TOptionField Len(const char* label, const char* control, const char* key, const char* box = "") {
  // The braces fill TOptionField by position: kind, label, control, key, Min, Max, Items, Buttons,
  // Offset, Box. Reordering the struct's members would shift the values here and in the helpers
  // below.
  return {K::Spin, label, control, key, 1, 9999, {}, {}, 0, box};
}
// A length whose 0 means "none" (a second average that is not drawn).
TOptionField LenOrNone(const char* label, const char* control, const char* key,
                       const char* box = "") {
  return {K::Spin, label, control, key, 0, 9999, {}, {}, 0, box};
}
TOptionField Pct(const char* label, const char* control, const char* key, const char* box = "") {
  return {K::Spin, label, control, key, 0, 100, {}, {}, 0, box};
}
TOptionField MinUpDn(const char* control, const char* key, const char* box = "") {
  return {K::Spin, "&Min", control, key, 1, 99, {}, {}, 0, box};
}
TOptionField Scaler(const char* control, const char* key, const char* box = "") {
  return {K::Spin, "&Scaler", control, key, 0.1, 9.9, {}, {}, 0, box};
}
// InRange tests a check box for 0 or 1 directly and does not read this Min and Max.
TOptionField Check(const char* label, const char* control, const char* key) {
  return {K::Check, label, control, key, 0, 1, {}, {}, 0, ""};
}

// The trend part of the two Gann pullback dialogs: the trend choice, then ADX's length and
// reference level, then the trend filter's length, minimum and scaler.
std::vector<TOptionField> TrendFields(const char* const (&keys)[6]) {
  // The item order fixes the stored number: 0 is ADX, 1 the trend filter. TrendBoxes uses the same
  // indexes and TGPStudy::TrendKind also takes 1 for the filter, so the items cannot be swapped on
  // their own.
  return {{K::Radio, "For trend determination, use:", "rgTrend", keys[0], 0, 0,
           {"ADX and DI", "Vexic Trend Filter"}, {"rbADX", "rbVXF"}, 0, ""},
          Len("&Length", "inpLength", keys[1], "boxADX"),
          Pct("&Ref Line", "inpRef", keys[2], "boxADX"),
          Len("&Length", "inpVXFLength", keys[3], "boxVXF"),
          MinUpDn("inpMinUpDn", keys[4], "boxVXF"),
          Scaler("inpScaler", keys[5], "boxVXF")};
}

// Positions matter to TrendFields: entry 0 is the trend choice, 1 and 2 land in the ADX box, 3 to
// 5 in the VXF box.
const char* const kGPKeys[6] = {"GPTrend",     "GPADXLength", "GPRef",
                                "GPVXFLength", "GPMinUpDn",   "GPScaler"};
const char* const kStochRSIKeys[6] = {"GPStoRSITrend",     "GPStoRSIADXLength", "GPStoRSIRef",
                                      "GPStoRSIVXFLength", "GPStoRSIMinUpDn",   "GPStoRSIScaler"};

// Both boxes depend on the same radio key with different indexes, so a choice of 0 or 1 shows one
// and hides the other.
std::vector<TOptionBox> TrendBoxes(const char* trendKey) {
  return {{"boxADX", "ADX options", trendKey, 0}, {"boxVXF", "VXF options", trendKey, 1}};
}

// Starts from the trend fields and boxes shared with the plain pullback dialog and appends the
// oscillator's fields, box and presets. The model matches fields by key, so their order here need
// not follow the key table.
TStudyOptionForm StochRSIForm() {
  TStudyOptionForm form{"TfrmGPStoRSIOptions", "Gann Pullback with Stochastic RSI", 4115,
                        TrendFields(kStochRSIKeys), TrendBoxes("GPStoRSITrend"), {}};
  for (TOptionField f :
       {Len("&RSI Length:", "inpRSILength", "GPStoRSIRSILength", "boxStochRSI"),
        Len("&Stoch Length:", "inpStochLength", "GPStoRSIStoLength", "boxStochRSI"),
        Len("&MA 1 Length:", "inpMA1Length", "GPStoRSIMA1Length", "boxStochRSI"),
        LenOrNone("&MA 2 Length:", "inpMA2Length", "GPStoRSIMA2Length", "boxStochRSI"),
        Pct("&Upper Band:", "inpUpperPct", "GPStoRSIUpperPct"),
        Pct("&Lower Band:", "inpLowerPct", "GPStoRSILowerPct")})
    form.Fields.push_back(f);
  // Offset is 0, so the item index is stored unchanged. The oscillator study picks its series by
  // the same numbers: 1 and 2 are the averages, anything else the Stochastic RSI itself.
  form.Fields.push_back({K::Radio, "Use:", "rgStochChoice", "GPStoRSIChoice", 0, 0,
                         {"Stochastic RSI", "Mov Avg 1 Stoch RSI", "Mov Avg 2 Stoch RSI"}, {}, 0,
                         ""});
  // Without a choice key BoxShown returns true for this box whichever trend is chosen.
  form.Boxes.push_back({"boxStochRSI", "Stochastic RSI options"});
  const std::pair<const char*, std::vector<int32_t>> presets[] = {
      {"34 21 13  13", {34, 21, 13, 13}},
      {"21 13  8  8", {21, 13, 8, 8}},
      {"13  8  5  5", {13, 8, 5, 5}},
      {"8  5  3  3", {8, 5, 3, 3}}};
  // Each row needs four numbers, because v[0] to v[3] are read without a bounds check. The
  // captions are string literals, so their pointers stay valid after the local array is gone.
  for (const auto& [caption, v] : presets)
    form.Presets.push_back({caption,
                            {{"GPStoRSIRSILength", v[0]},
                             {"GPStoRSIStoLength", v[1]},
                             {"GPStoRSIMA1Length", v[2]},
                             {"GPStoRSIMA2Length", v[3]}},
                            "boxStochRSI"});
  return form;
}

// Each class name must equal a FormName in the set-up class table, and each field key must be
// among that class's options; otherwise constructing a model for the form throws.
std::vector<TStudyOptionForm> MakeForms() {
  // The first entry has Offset 1: its items have indexes 0 to 3 but are stored as 1 to 4, so a
  // stored 3 selects "sw3".
  return {
      {"TfrmDay",
       "",
       0,
       {{K::Radio, "Auto Swing", "rgSwingDegree", "DaySwingDegree", 0, 0,
         {"sw1", "sw2", "sw3", "sw4"}, {}, 1, ""}}},
      {"TfrmWRROptions",
       "Wide Range Reversal Options",
       4050,
       {Len("&Length ", "inpLength", "WRRLength"), Pct("&Top/Bot ", "inpPct", "WRRPct")}},
      {"TfrmEbOptions",
       "Expansion  Breakout Options",
       4140,
       {Len("&Length", "inpLength", "EBLength"), Len("&Range", "inpRange", "EBRange")}},
      {"TfrmEpOptions",
       "Expansion Pivots Options",
       4150,
       {Len("&Length", "inpLength", "EPLength"), Len("&Range", "inpRange", "EPRange")}},
      {"TfrmGiOptions",
       "Gilligan's Island Gap Options",
       4060,
       {Len("&Length", "inpLength", "GILength"), Pct("&Top/Bot", "inpPct", "GIPct")}},
      {"TfrmLizardsOptions",
       "Lizards Options",
       4070,
       {Len("&Length", "inpLength", "LIZLength"), Pct("Top/Bot", "inpPct", "LIZPct")}},
      {"TfrmIR8020",
       "8020's Options",
       4210,
       {Len("&Length ", "inpLength", "IR8020Length"), Pct("&Top", "inpTopPct", "IR8020TopPct"),
        Pct("&Bottom", "inpBottomPct", "IR8020BottomPct")}},
      {"TfrmS180sOptions",
       "180's",
       4090,
       {Len("&Short MA", "inpShort", "180sShort"), Len("&Long MA", "inpLong", "180sLong"),
        Pct("&Top/Bot", "inpPct", "180sPct"), Len("&NH/NL", "inpLength", "180sLength"),
        Check("Use new high/low filter", "chkUseFilter", "180sFilter")}},
      {"TfrmSOUPOptions",
       "Turtle Soup Plus One Options",
       4080,
       {Len("&Length ", "inpLength", "SOUPLength"),
        Len("&Min Bars ", "inpMinBars", "SOUPMinBars")}},
      {"TfrmSlingOptions", "Slingshot Options", 4130, {Len("&Length:", "inpLength", "SLINGLength")}},
      {"TfrmNROptions", "Narrow Range Options", 4043, {Len("&Length: ", "inpLength", "NRLength")}},
      {"TfrmIBNROptions", "IB / NR Options", 4041, {Len("&Length: ", "inpLength", "IBNRLength")}},
      {"TfrmHvrOptions",
       "HVR Options",
       4160,
       {Len("Short &1", "inpShort1", "HVRShort1"), Len("Short &2", "inpShort2", "HVRShort2"),
        Len("&Long", "inpLong", "HVRLong"), Pct("&Ratio", "inpPct", "HVRPct")}},
      {"TfrmHVRIBNROptions",
       "HVR / IBNR Options",
       4010,
       {Len("&NR", "inpLength", "HVRIBNRLength"), Pct("&Ratio", "inpPct", "HVRIBNRPct"),
        Len("&Short", "inpShort", "HVRIBNRShort"), Len("&Long", "inpLong", "HVRIBNRLong")}},
      {"TfrmHVRWROptions",
       "HVR / WR Options",
       4042,
       {Len("&WR", "inpLength", "HVRWRLength"), Pct("&Ratio", "inpPct", "HVRWRPct"),
        Len("&Short", "inpShort", "HVRWRShort"), Len("&Long", "inpLong", "HVRWRLong")}},
      {"TfrmHVRTBOOptions",
       "HVR / TBO Options",
       4170,
       {Len("&Short", "inpShort", "HVRRBOShort"), Len("&Long", "inpLong", "HVRTBOLong"),
        Len("&Length", "inpLength", "HVRTBOLength"), Pct("&Ref Line", "inpRef", "HVRTBORef"),
        Pct("&Ratio", "inpPct", "HVRTBOPct")}},
      {"TfrmOsdtcOptions",
       "Outside Day Trend Continuation",
       4100,
       {Len("&Length", "inpLength", "OSDTCLength"), MinUpDn("inpMinUpDn", "OSDTCMinUpDn"),
        Scaler("inpScaler", "OSDTCScaler")}},
      {"TfrmIBNRTC",
       "IBNR w/ Trend Continuation",
       4220,
       {Len("&Length", "inpVXFLength", "IDTCVXFLength"), MinUpDn("inpMinUpDn", "IDTCMinUpDn"),
        Scaler("inpScaler", "IDTCScaler"), Len("&NR Length: ", "inpNRLength", "IDTCNRLength"),
        Check("Prev Bar", "cbPrevBar", "IDTCPrevBar")}},
      {"TfrmBoomersOptions",
       "Boomers Options",
       4120,
       {Len("&Length", "inpLength", "BOOMLength"), Pct("&Ref Line", "inpRef", "BOOMRef"),
        Check("Use trend rule", "chkUseTrendRule", "BOOMUseTrendRule")}},
      {"TfrmGPOptions", "GP Options", 4110, TrendFields(kGPKeys), TrendBoxes("GPTrend"), {}},
      StochRSIForm(),
  };
}

// The number a stored text holds (a percent may carry its sign and blanks); false for none, and
// for a whole number the key's integer cannot hold.
bool NumberOf(const std::string& text, bool tenths, double& value) {
  // Text that parses to an infinity or NaN is refused like text that is no number.
  if (tenths) return TryStrToFloatAnySep(text, value) && std::isfinite(value);
  std::string digits;
  for (char c : text)
    if (c != '%' && c != ' ') digits += c;
  char* end = nullptr;
  // strtoll stops at the first character it cannot use and reports it through end, so "12a" and
  // "2.5" are refused below instead of being cut to 12 and 2. On overflow it returns the largest
  // or smallest long long, which the 32-bit check then rejects.
  const long long v = std::strtoll(digits.c_str(), &end, 10);
  if (digits.empty() || *end) return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<double>(v);
  return true;
}

// Counts the characters after the first separator, held between 1 and 3: "2.25" gives 2, "1.23456"
// gives 3, and "3" and "3." both give 1.
int DecimalsOf(const std::string& text) {
  const auto dot = text.find_first_of(".,");
  if (dot == std::string::npos) return 1;
  return std::clamp(static_cast<int>(text.size() - dot - 1), 1, 3);
}

}  // namespace

const std::vector<TStudyOptionForm>& StudyOptionForms() {
  // Built once and kept until the program ends, so the reference a model holds to its form stays
  // valid.
  static const std::vector<TStudyOptionForm> forms = MakeForms();
  return forms;
}

const TStudyOptionForm& StudyOptionForm(const std::string& className) {
  for (const TStudyOptionForm& f : StudyOptionForms())
    if (className == f.ClassName) return f;
  throw std::out_of_range("no options dialog " + className);
}

// Binds the form to its study's key records and leaves the model filled with defaults. Both
// lookups throw std::out_of_range, so a wrong name in the table shows up on construction, before
// an ini is read.
TStudyOptionsModel::TStudyOptionsModel(const TStudyOptionForm& form) : Form(form) {
  const TSetupClassInfo* info = nullptr;
  for (const TSetupClassInfo& c : SetupClassInfos())
    if (std::string_view(c.FormName) == form.ClassName) {
      info = &c;
      break;
    }
  if (!info) throw std::out_of_range(std::string("no study for ") + form.ClassName);
  for (const TOptionField& f : form.Fields) {
    const auto it = std::find_if(info->Options.begin(), info->Options.end(),
                                 [&](const TStudyOptionRec& r) { return std::string_view(r.Key) == f.Key; });
    if (it == info->Options.end()) throw std::out_of_range(std::string("no key ") + f.Key);
    // Pointers are pushed in field order, which is what makes keys_[i] the key of Fields[i].
    keys_.push_back(&*it);
  }
  // Read assigns by index and does not grow these vectors, so they get their size first.
  Values.assign(form.Fields.size(), 0);
  Decimals.assign(form.Fields.size(), 0);
  Read(nullptr);
}

// There is no bounds check: the -1 that Find returns for an unknown key must not be passed in.
const TStudyOptionRec& TStudyOptionsModel::KeyOf(int field) const {
  return *keys_[std::size_t(field)];
}

int TStudyOptionsModel::Find(const std::string& key) const {
  for (std::size_t i = 0; i < Form.Fields.size(); ++i)
    if (key == Form.Fields[i].Key) return static_cast<int>(i);
  return -1;
}

bool TStudyOptionsModel::InRange(int field, double value) const {
  const TOptionField& f = Form.Fields[std::size_t(field)];
  switch (f.Kind) {
    case TOptionFieldKind::Spin:
      // Limits such as 0.1 and 9.9 have no exact binary form; the small margin keeps rounding from
      // refusing a value at the end of the range.
      return value >= f.Min - 1e-9 && value <= f.Max + 1e-9;
    case TOptionFieldKind::Check:
      return value == 0 || value == 1;
    case TOptionFieldKind::Radio:
      return value >= 0 && value < static_cast<double>(f.Items.size());
  }
  return false;
}

void TStudyOptionsModel::Read(TVxIniFile* ini) {
  // Remembers whether this call opens the file, and only then closes it at the end, so a caller's
  // open file stays open.
  const bool open = ini && !ini->IsOpen();
  if (open) ini->Open();
  for (std::size_t i = 0; i < Form.Fields.size(); ++i) {
    const TOptionField& f = Form.Fields[i];
    const TStudyOptionRec& key = *keys_[i];
    const bool tenths = key.Kind == okTenths;
    const std::string text = ini ? ini->ReadValueText(key) : DefaultValueText(key);
    double value = 0;
    if (!NumberOf(text, tenths, value)) NumberOf(DefaultValueText(key), tenths, value);
    // Keeps the stored precision for StoredText: 1.27 is written back as 1.27, where one decimal
    // would make it 1.3.
    Decimals[i] = tenths ? DecimalsOf(text) : 0;
    switch (f.Kind) {
      case TOptionFieldKind::Spin:
        break;  // as stored: a number outside the field is shown, and refused on OK
      case TOptionFieldKind::Check:
        // Goes by the exact text and drops the parsed number: "1" is on, while "2" is off.
        value = text == "1" ? 1 : 0;
        break;
      case TOptionFieldKind::Radio:
        // Turns the stored number into an item index. With Offset 1 a stored 2 becomes 1, while a
        // stored 0 becomes -1, fails InRange and falls back to item 0.
        value -= f.Offset;
        if (!InRange(static_cast<int>(i), value)) value = 0;
        break;
    }
    Values[i] = value;
  }
  if (open) ini->Close();
}

std::string TStudyOptionsModel::StoredText(int field) const {
  const std::size_t i = std::size_t(field);
  const TOptionField& f = Form.Fields[i];
  switch (f.Kind) {
    case TOptionFieldKind::Check:
      return CheckBoxValueText(Values[i] != 0);
    case TOptionFieldKind::Radio:
      // Adds back the offset that Read took off: index 2 with Offset 1 gives "3".
      return std::to_string(static_cast<int32_t>(Values[i]) + f.Offset);
    case TOptionFieldKind::Spin:
      break;
  }
  if (keys_[i]->Kind != okTenths) return std::to_string(static_cast<int32_t>(std::lround(Values[i])));
  // Sized to the number: a stored 1e39 has forty digits, and a cut text would read back as another
  // number.
  std::string s(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", Decimals[i], Values[i])), '\0');
  // The extra byte is for the terminating zero, which snprintf writes but s.size() does not count.
  std::snprintf(s.data(), s.size() + 1, "%.*f", Decimals[i], Values[i]);  // the file's '.' always
  // snprintf takes its decimal separator from the C locale, so a comma can appear here.
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// Writes the fields of hidden boxes too, and checks no range; a caller that must refuse a number
// asks InRange first.
void TStudyOptionsModel::Write(TVxIniFile& ini) const {
  const bool open = !ini.IsOpen();
  if (open) ini.Open();
  for (std::size_t i = 0; i < Form.Fields.size(); ++i)
    ini.WriteValueText(*keys_[i], StoredText(static_cast<int>(i)));
  if (open) ini.Close();
}

// A box is also shown when its choice key is not in the form. Otherwise the radio value decides:
// the VXF box has index 1 and shows only while the trend value is 1.
bool TStudyOptionsModel::BoxShown(const TOptionBox& box) const {
  if (!*box.ChoiceKey) return true;
  const int field = Find(box.ChoiceKey);
  return field < 0 || static_cast<int>(Values[std::size_t(field)]) == box.ChoiceIndex;
}

// Changes Values only; the ini is untouched until Write. A preset index out of range throws
// through at(), also a negative one, which the cast makes huge. Keys that the form lacks are
// skipped.
void TStudyOptionsModel::ApplyPreset(int preset) {
  for (const auto& [key, value] : Form.Presets.at(std::size_t(preset)).Values)
    if (const int field = Find(key); field >= 0) Values[std::size_t(field)] = value;
}

}  // namespace vx
