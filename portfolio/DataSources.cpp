/*
 * Holds the fixed table of data sources and finds a row's index by display name or by data-type
 * code, scanning from the top.
 */
#include "portfolio/DataSources.h"

#include <algorithm>
#include <cctype>

namespace vx {

// Row order matters: kCSINameSource (2) and kTC2000v4Source (13) are positions in this table, so a
// row inserted above them shifts what they select.
const std::array<TDataSourceRec, kDataSourceCount>& DataSources() {
  static const std::array<TDataSourceRec, kDataSourceCount> rows{{
      {"AIQ (DTA files)", "AIQ"},
      {"ASCII", "TXT"},
      {"CSI (name)", "CSI"},
      {"CSI (symbol)", "CSIS"},
      {"CompuTrac", "CT"},
      {"GenTick", "GT"},
      {"MetaStock", "MS"},
      {"MetaStock (alt)", "MSA"},
      {"MetaStock new (name)", "MSFL"},
      {"MetaStock new (symbol)", "MSFLS"},
      {"MegaTech Pro", "MT"},
      {"TradeStation - u", "VXI"},
      {"TC2000 v3", "TC"},
      {"TC2000 v4", "TC4"},
      {"TechTools", "TT"},
  }};
  return rows;
}

int DataSourceIndex(const std::string& Name) {
  const auto& rows = DataSources();
  for (int i = 0; i < kDataSourceCount; ++i)
    if (Name == rows[std::size_t(i)].Name) return i;
  return kCSINameSource;
}

int DataSourceIndexOfCode(const std::string& Code) {
  const auto& rows = DataSources();
  for (int i = 0; i < kDataSourceCount; ++i) {
    const std::string code = rows[std::size_t(i)].Code;
    // Sizes are compared first because std::equal reads as many characters from Code as code has.
    // Thus "tc4" passes over "TC" in row 12 and matches row 13.
    if (code.size() == Code.size() &&
        std::equal(code.begin(), code.end(), Code.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        }))
      return i;
  }
  return -1;
}

}  // namespace vx
