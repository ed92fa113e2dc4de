// The option dialogs of the line tools without ratio rows, without their windows: the trend
// line's end style and colour, the parallel line's colour, the regression channel's lines, bands,
// deviations and price, and the cycle accordion's lines. Each reads its record when made and
// writes it on OK.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/settings/Vxdesk.h"

namespace vx {

// "Type of Trend Line".
class TTrendLineTypeModel {
 public:
  enum class TEnd { Segment, Right, Both, Arrow };
  static constexpr int kHelpContext = 7010;
  TTrendLineTypeModel();
  TTrendOptions Options;
  TEnd End = TEnd::Segment;
  // "Both", "Right" and "Arrow" as written (with case); any other text is a segment.
  static TEnd EndOf(const std::string& extension);
  static const char* TextOf(TEnd end);  // a segment is "None"
  bool Accept();
};

// "Parallel line color": OK always stores the new-line mode.
class TPLMethodModel {
 public:
  static constexpr int kHelpContext = 7020;
  TParallelOptions Options;
  bool Accept();
};

// "Regression Line Options".
class TRlOptionsModel {
 public:
  static constexpr int kHelpContext = 7060;
  static constexpr double kMinSDs = 0.1, kMaxSDs = 9.99;
  TRlOptionsModel();
  TRegressionOptions Options;
  int PriceIndex = 0;  // in the list below
  static const std::vector<std::string>& PriceItems();  // "HL avg", "HLC avg", ...
  // The item a price type code shows (the code taken modulo 128) and the code an item writes.
  static int IndexOfCode(int code);
  static uint8_t CodeOfIndex(int index);
  // The message for deviations outside 0.1 to 9.99, else nothing (then written).
  std::optional<std::string> Accept();
};

// "Cycle Accordion": "whatever will fit on screen" is hidden, opens cleared and is stored off.
class TCycleAccordionModel {
 public:
  static constexpr int kHelpContext = 6040;
  static constexpr int kMinLines = 1, kMaxLines = 999;
  TCycleAccordionModel();
  TCycleAccordionOptions Options;
  std::optional<std::string> Accept();
};

}  // namespace vx
