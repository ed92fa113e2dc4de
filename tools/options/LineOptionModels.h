// The option dialogs of the line tools without ratio rows, without their windows: the trend
// line's end style and colour, the parallel line's colour, the regression channel's lines, bands,
// deviations and price, and the cycle accordion's lines. Each reads its record when made and
// writes it on OK: Accept() answers what stopped it, or nothing when the options were written
// (a file that could not be written was told of already).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/services/Refusal.h"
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
  [[nodiscard]] std::optional<TRefusal> Accept();
};

// "Parallel line color": OK always stores the new-line mode.
class TPLMethodModel {
 public:
  static constexpr int kHelpContext = 7020;
  TParallelOptions Options;
  [[nodiscard]] std::optional<TRefusal> Accept();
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
  // Refused with a message for deviations outside 0.1 to 9.99.
  [[nodiscard]] std::optional<TRefusal> Accept();
};

// "Cycle Accordion": "whatever will fit on screen" is hidden, opens cleared and is stored off.
class TCycleAccordionModel {
 public:
  static constexpr int kHelpContext = 6040;
  static constexpr int kMinLines = 1, kMaxLines = 999;
  TCycleAccordionModel();
  TCycleAccordionOptions Options;
  [[nodiscard]] std::optional<TRefusal> Accept();
};

}  // namespace vx
