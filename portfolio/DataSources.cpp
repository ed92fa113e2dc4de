#include "portfolio/DataSources.h"

namespace vx {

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

}  // namespace vx
