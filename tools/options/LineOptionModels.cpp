/*
 * Translates between the option records and what the line tools' dialogs show. Constructors turn
 * stored values into a choice, and each Accept checks the input where there is a range, puts the
 * choice back into Options and saves it. An empty refusal means the save failed, one with text
 * means the input was out of range.
 */
#include "tools/options/LineOptionModels.h"

namespace vx {

// ---- Trend line ----

TTrendLineTypeModel::TTrendLineTypeModel() : End(EndOf(Options.Extension)) {}

TTrendLineTypeModel::TEnd TTrendLineTypeModel::EndOf(const std::string& extension) {
  if (extension == "Both") return TEnd::Both;
  if (extension == "Right") return TEnd::Right;
  if (extension == "Arrow") return TEnd::Arrow;
  return TEnd::Segment;
}

const char* TTrendLineTypeModel::TextOf(TEnd end) {
  switch (end) {
    case TEnd::Both:
      return "Both";
    case TEnd::Right:
      return "Right";
    case TEnd::Arrow:
      return "Arrow";
    // A segment is written as "None", so an unknown text such as "right" is replaced by "None" on
    // OK.
    default:
      return "None";
  }
}

std::optional<TRefusal> TTrendLineTypeModel::Accept() {
  Options.Extension = TextOf(End);
  if (!Options.Save()) return TRefusal{};
  return std::nullopt;
}

// ---- Parallel line ----

std::optional<TRefusal> TPLMethodModel::Accept() {
  Options.NewLine = true;
  if (!Options.Save()) return TRefusal{};
  return std::nullopt;
}

// ---- Regression ----

TRlOptionsModel::TRlOptionsModel() : PriceIndex(IndexOfCode(Options.PriceType)) {}

const std::vector<std::string>& TRlOptionsModel::PriceItems() {
  static const std::vector<std::string> items = {"HL avg", "HLC avg", "High", "Low", "Close"};
  return items;
}

int TRlOptionsModel::IndexOfCode(int code) {
  // Code 135 leaves 7 and shows item 1, "HLC avg". The indexes returned must follow the order of
  // PriceItems.
  switch (code % 128) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 4;
    case 7:
      return 1;
    default:
      return 0;
  }
}

uint8_t TRlOptionsModel::CodeOfIndex(int index) {
  // The codes stand in the order of PriceItems. Codes 0, 4 and 5 also show as item 0, so OK turns
  // them into 6.
  static const uint8_t codes[] = {6, 7, 1, 2, 3};
  return index >= 0 && index < 5 ? codes[index] : 6;
}

std::optional<TRefusal> TRlOptionsModel::Accept() {
  for (const float sds : {Options.UpperSDs, Options.LowerSDs})
    // Compared as the two decimals the fields show.
    if (sds < kMinSDs - 1e-6 || sds > kMaxSDs + 1e-6)
      return TRefusal{"The number of standard deviations must lie between 0.1 and 9.99."};
  Options.PriceType = CodeOfIndex(PriceIndex);
  if (!Options.Save()) return TRefusal{};
  return std::nullopt;
}

// ---- Cycle accordion ----

TCycleAccordionModel::TCycleAccordionModel() { Options.ToEndOfScreen = false; }

std::optional<TRefusal> TCycleAccordionModel::Accept() {
  // Both ends are allowed: 1 and 999 pass, 0 and 1000 are refused before anything is written.
  if (Options.LineCount < kMinLines || Options.LineCount > kMaxLines)
    return TRefusal{"The number of lines must lie between 1 and 999."};
  // Cleared again, as Options is public and may have changed since the constructor.
  Options.ToEndOfScreen = false;
  if (!Options.Save()) return TRefusal{};
  return std::nullopt;
}

}  // namespace vx
