/*
 * Keeps one fixed table that ties a study's class name to its code, description, option keys, help
 * context and dialog name, and finds a row by that name. The study makers use a row to choose the
 * options dialog, and TSetupStudy takes its name and its option table from the row it is given.
 * TStudyOptionValues keeps one value per key at the same position and hands values out by index,
 * so the order of the keys within a row is part of the contract: insert a new key in the middle
 * and the indexes after it mean something else.
 */
#include "studies/setups/SetupClasses.h"

#include <algorithm>
#include <stdexcept>

namespace vx {

// The position is the pattern number, so entries must not be sorted or moved. A list longer than
// kCandlePatternCount does not compile, but a shorter one does and leaves null pointers at the
// end.
const char* const kCandlePatternCodes[kCandlePatternCount] = {
    "Hammer", "Hanging Man", "Inverted Hammer", "Shooting Star", "Evening Star", "Morning Star"};

namespace {

// Short names for the kinds keep the rows readable. The default of a tenths key is written in
// tenths: {T, "GPScaler", 2} starts as 0.2, not 2.
constexpr TStudyOptionKind I = okInteger, C = okCheckBox, P = okPercent, T = okTenths;

// Builds the row of a day study. The rows made here carry the same key, kind and default, so these
// studies read one common swing degree, and a single "TfrmDay" entry among the dialogs serves them
// all.
TSetupClassInfo Day(const char* className, const char* code, const char* description,
                    int32_t help) {
  return {className, {code, description}, {{I, "DaySwingDegree", 1}}, help, "TfrmDay"};
}

}  // namespace

// The table is built on the first call and lives until the program ends, so it is ready even for
// callers that run during static initialization. TStudyOptionValues keeps the address of a row's
// Options, so the rows must stay where they are and unchanged after that.
const std::vector<TSetupClassInfo>& SetupClassInfos() {
  // The kind decides how a stored value is read, whatever the key is called: WRRPct is a percent
  // and accepts the text "25%", while LIZPct is read as a plain integer. Rows with an empty key
  // list and an empty dialog name belong to studies that are made without ini or dialog. A class
  // made through Option in SetupStudyClasses.cpp must have a row here under exactly the same name.
  static const std::vector<TSetupClassInfo> classes = {
      {"TWRRStudy",
       {"WRR", "Wide Range Reversal"},
       {{I, "WRRLength", 10}, {P, "WRRPct", 25}},
       4050,
       "TfrmWRROptions"},
      {"TEBStudy",
       {"EB", "Expansion Breakouts [tm]"},
       {{I, "EBLength", 43}, {I, "EBRange", 10}},
       4140,
       "TfrmEbOptions"},
      {"TEPStudy",
       {"EP", "Expansion Pivots [tm]"},
       {{I, "EPLength", 50}, {I, "EPRange", 10}},
       4150,
       "TfrmEpOptions"},
      {"TGIStudy",
       {"GI", "Gilligan's Island [tm]"},
       {{I, "GILength", 43}, {P, "GIPct", 50}},
       4060,
       "TfrmGiOptions"},
      {"TLIZStudy",
       {"LIZ", "Lizards [tm]"},
       {{I, "LIZLength", 10}, {I, "LIZPct", 25}},
       4070,
       "TfrmLizardsOptions"},
      {"TIR8020Study",
       {"80/20s", "80/20s (tm) Intraday Reversal"},
       {{I, "IR8020Length", 10}, {P, "IR8020TopPct", 80}, {P, "IR8020BottomPct", 20}},
       4210,
       "TfrmIR8020"},
      {"T180sStudy",
       {"180s", " [tm] - Trend Snap Back Reversal"},
       {{I, "180sShort", 10},
        {I, "180sLong", 50},
        {P, "180sPct", 25},
        {I, "180sLength", 60},
        {C, "180sFilter", 0}},
       4090,
       "TfrmS180sOptions"},
      {"TSOUPStudy",
       {"SOUP", "Turtle Soup Plus One [tm]"},
       {{I, "SOUPLength", 20}, {I, "SOUPMinBars", 3}},
       4080,
       "TfrmSOUPOptions"},
      {"TSlingStudy", {"SLING", "Slingshots"}, {{I, "SLINGLength", 43}}, 4130, "TfrmSlingOptions"},
      {"TNRStudy", {"NR", "Narrow Range"}, {{I, "NRLength", 4}}, 4043, "TfrmNROptions"},
      {"TIBNRStudy",
       {"IB/NR", "Inside Bar and Narrow Range"},
       {{I, "IBNRLength", 4}},
       4041,
       "TfrmIBNROptions"},
      {"THVRStudy",
       {"HVR", "Historical Volatility Ratio"},
       {{I, "HVRShort1", 6}, {I, "HVRShort2", 10}, {I, "HVRLong", 100}, {P, "HVRPct", 50}},
       4160,
       "TfrmHvrOptions"},
      {"THVRIBNRStudy",
       {"HVR/IBNR", "Historical Volatility Ratio w/ IBNR"},
       {{I, "HVRIBNRLength", 4},
        {I, "HVRIBNRLong", 100},
        {P, "HVRIBNRPct", 50},
        {I, "HVRIBNRShort", 6}},
       4010,
       "TfrmHVRIBNROptions"},
      {"THVRWRStudy",
       {"HVR/WR", "Historical Volatility Ratio w/ WR"},
       {{I, "HVRWRLength", 10}, {P, "HVRWRPct", 50}, {I, "HVRWRShort", 6}, {I, "HVRWRLong", 100}},
       4042,
       "TfrmHVRWROptions"},
      {"THVRTBOStudy",
       {"HVR/TBO", "Historical Volatility Ratio w/ Trend Breakout"},
       {{I, "HVRRBOShort", 6},
        {I, "HVRTBOLong", 100},
        {I, "HVRTBOLength", 14},
        {I, "HVRTBORef", 25},
        {P, "HVRTBOPct", 40}},
       4170,
       "TfrmHVRTBOOptions"},
      {"TGPStudy",
       {"GP", "Gann Pullback [tm]"},
       {{I, "GPTrend", 0},
        {I, "GPADXLength", 14},
        {I, "GPRef", 30},
        {I, "GPVXFLength", 21},
        {I, "GPMinUpDn", 2},
        {T, "GPScaler", 2}},
       4110,
       "TfrmGPOptions"},
      {"TGPStoRSIStudy",
       {"GP/StochRSI", "Gann Pullback [tm] w/ Stoch RSI"},
       {{I, "GPStoRSITrend", 0},
        {I, "GPStoRSIADXLength", 14},
        {I, "GPStoRSIRef", 30},
        {I, "GPStoRSIVXFLength", 21},
        {I, "GPStoRSIMinUpDn", 2},
        {T, "GPStoRSIScaler", 2},
        {I, "GPStoRSIRSILength", 8},
        {I, "GPStoRSIStoLength", 5},
        {I, "GPStoRSIMA1Length", 3},
        {I, "GPStoRSIMA2Length", 2},
        {I, "GPStoRSIUpperPct", 80},
        {I, "GPStoRSILowerPct", 20},
        {I, "GPStoRSIChoice", 0}},
       4115,
       "TfrmGPStoRSIOptions"},
      {"TOSDTCStudy",
       {"OSD/TC", "Outside Day w/ Trend Continuation"},
       {{I, "OSDTCLength", 21}, {I, "OSDTCMinUpDn", 2}, {T, "OSDTCScaler", 2}},
       4100,
       "TfrmOsdtcOptions"},
      {"TIBNRTCStudy",
       {"IBNR/TC", "Inside Bar Narrow Range with Trend Cont."},
       {{I, "IDTCVXFLength", 21},
        {I, "IDTCMinUpDn", 2},
        {T, "IDTCScaler", 2},
        {I, "IDTCNRLength", 4},
        {C, "IDTCPrevBar", 1}},
       4220,
       "TfrmIBNRTC"},
      {"TBOOMERSStudy",
       {"BOOM", "BOOMERS [tm]"},
       {{I, "BOOMLength", 14}, {I, "BOOMRef", 30}, {C, "BOOMUseTrendRule", 1}},
       4120,
       "TfrmBoomersOptions"},
      {"TCHLStudy", {"DHL", "Data File High and Low"}, {}, 0, ""},
      {"TW52Study", {"W52", "Fifty-two Week High Low"}, {}, 0, ""},
      Day("TRDStudy", "RD", "Reversal Day", 4221),
      Day("TKRDStudy", "KRD", "Key Reversal Day", 4222),
      Day("TOSRDStudy", "OSRD", "Outside Reversal Day", 4223),
      Day("TOSKRDStudy", "OSKRD", "Outside Key Reversal Day", 4224),
      Day("TSBRDStudy", "SBRD", "Snap Back Reversal Day", 4225),
      Day("TSDStudy", "SD", "Signal Day", 4226),
      Day("TRCDStudy", "RCD", "Reversal Confirmation Day", 4227),
  };
  return classes;
}

// Searches the rows from the top and returns a reference into the static table, which callers may
// keep. "TCandleStudy" has no row, so asking for it throws.
const TSetupClassInfo& SetupClassInfo(const std::string& className) {
  const auto& all = SetupClassInfos();
  // The std::string on the left makes this a comparison of characters; two const char* would
  // compare addresses.
  const auto it = std::find_if(all.begin(), all.end(), [&](const TSetupClassInfo& c) {
    return className == c.ClassName;
  });
  // A reference cannot say "none", so an unknown name ends in an exception that carries it, unlike
  // CreateSetupStudy, which answers nullptr.
  if (it == all.end()) throw std::out_of_range("no set-up study class " + className);
  return *it;
}

}  // namespace vx
