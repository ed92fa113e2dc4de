// The data sources the portfolio editor offers: a name for the user and the data-type code the
// market data library is given.
#pragma once

#include <array>
#include <string>

namespace vx {

struct TDataSourceRec {
  const char* Name;  // at most 25 characters
  const char* Code;  // at most 5 characters
};

inline constexpr int kDataSourceCount = 15;
inline constexpr int kCSINameSource = 2;   // "CSI (name)": what an unknown name selects
inline constexpr int kTC2000v4Source = 13;  // "TC2000 v4": charts come from chart lists

const std::array<TDataSourceRec, kDataSourceCount>& DataSources();
// The row of a name compared exactly; kCSINameSource when no row has it.
int DataSourceIndex(const std::string& Name);
// The row of a data-type code (a stored chart's vendor), any case; -1 when no row has it.
int DataSourceIndexOfCode(const std::string& Code);

}  // namespace vx
