// What the program stores of each set-up study class: its Code and Description, its option keys
// (kind, key, default) in table order, the help context of its options dialog and the name of
// that dialog. The keys keep their stored spellings ("HVRRBOShort", the "IDTC" keys of IBNR/TC,
// the "180s" keys): settings files written long ago rely on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/Vxini.h"
#include "core/studies/Studies.h"

namespace vx {

struct TSetupClassInfo {
  const char* ClassName;
  TStudyNameRec Name;
  std::vector<TStudyOptionRec> Options;
  int32_t HelpContext;   // of the options dialog; the study's own for the day studies; 0 none
  const char* FormName;  // the options dialog's class; empty for the studies without options
};

// Every class but the candle study, whose six patterns have names of their own.
const std::vector<TSetupClassInfo>& SetupClassInfos();
// The class's row; std::out_of_range for a name not in the table.
const TSetupClassInfo& SetupClassInfo(const std::string& className);

// The candle patterns in their stored order (the index is the library's pattern number); their
// Description is "Candle".
constexpr int kCandlePatternCount = 6;
extern const char* const kCandlePatternCodes[kCandlePatternCount];

}  // namespace vx
