// Comma-separated vendor files like CQGFile's, with the vendor's own price-format codes and
// lines of zero prices that stand for bars without trades.
#pragma once

#include "marketdata/src/readers/CQGFile.h"

namespace vx::mkt {

class QLKFile : public CQGFile {
 public:
  using CQGFile::CQGFile;

 protected:
  int32_t MapVendorCode(int32_t code) const override;
  bool TakesLine() override;
  // An intraday line without prices takes the close of the bar before it.
  bool PartsFromAnyLine() const override { return false; }
  void RestartLines() override;
  uint8_t CountedColumns() const override { return (1u << tcLow) | (1u << tcClose); }

 private:
  float lastClose_ = 0;
};

// The data library's price-format code of a vendor code (positive codes are mapped).
int32_t QlkFormatCode(int32_t code);

}  // namespace mkt
