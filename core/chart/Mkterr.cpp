/*
 * Maps a result code of zero or below to a fixed English text through a bounds-checked table
 * lookup.
 */
#include "core/chart/Mkterr.h"

namespace vx {

namespace {
// Indexed by minus the result code.
const char* const kMktErrorTexts[] = {
    "Successful",           "Invalid Param",      "Can't access data file",
    "File Already Open",    "Mem Alloc Failed",   "File Read",
    "File Write",           "File Seek",          "File Exists",
    "Invalid Path",         "File Not Found",     "Record Not Found",
    "Object Not Created",   "Function Undefined", "StackUnderflow",
    "Item List Full",       "No Graphics Found",  "No Fonts Found",
    "Charts Uninitialized", "Max Lines Exceeded", "Max Grids Exceeded",
};
constexpr int32_t kTextCount =
    static_cast<int32_t>(sizeof kMktErrorTexts / sizeof kMktErrorTexts[0]);
}  // namespace

std::string MktErrorText(int32_t code) {
  // Testing the range before negating keeps the lowest 32-bit value from overflowing. The table
  // has 21 texts, so -20 reads the last one and -21 gives "Unknown".
  if (code > 0 || code <= -kTextCount) return "Unknown";
  return kMktErrorTexts[-code];
}

}  // namespace vx
