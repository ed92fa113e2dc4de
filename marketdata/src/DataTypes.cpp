#include "marketdata/src/DataTypes.h"

#include <cstring>
#include <string>

#include "marketdata/src/PathRules.h"
#include "marketdata/include/ostrel4.h"

namespace vx::mkt {

namespace {
constexpr TMktDataTypeRow kTable[] = {
    {mdtAIQ, "AIQ", "dta"},       {mdtCAN, "CAN", "can"},   {mdtCQG, "CQG", "csv"},
    {mdtCSF, "CSF", "csf"},       {mdtCSI, "CSI", nullptr}, {mdtCSIS, "CSIS", nullptr},
    {mdtCT, "CT", nullptr},       {mdtDJ, "DJ", nullptr},   {mdtVXI, "VXI", "vx?"},
    {mdtES, "ES", nullptr},       {mdtFS, "FS", nullptr},   {mdtGT, "GT", "gt"},
    {mdtMS, "MS", nullptr},       {mdtMSA, "MSA", nullptr}, {mdtMSFL, "MSFL", nullptr},
    {mdtMSFLS, "MSFLS", nullptr}, {mdtMT, "MT", "pro"},     {mdtQLK, "QLK", "csv"},
    {mdtTC, "TC", nullptr},       {mdtTC4, "TC4", nullptr}, {mdtTC4S, "TC4S", nullptr},
    {mdtTT, "TT", "tt?"},         {mdtTXT, "TXT", "inf"},
};
static_assert(sizeof(kTable) / sizeof(kTable[0]) == mdtCount);
constexpr std::size_t kMaxTypeText = 20;
}  // namespace

const TMktDataTypeRow* DataTypeTable() { return kTable; }
int32_t DataTypeCount() { return mdtCount; }

int32_t LookupDataType(const char* text) {
  const std::string whole = text ? text : "";
  if (whole.size() > kMaxTypeText) return -1;
  const std::string code = whole.substr(0, whole.find(' '));
  for (const auto& row : kTable)
    if (SameName(code, row.code)) return row.index;
  return mdtTXT;
}

}  // namespace mkt
