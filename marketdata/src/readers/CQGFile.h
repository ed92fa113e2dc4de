// Comma-separated vendor files "<name>.csv" with a header line that gives the periodicity and
// the vendor's price-format code.
#pragma once

#include "marketdata/src/readers/TextData.h"

namespace vx::mkt {

class CQGFile : public TextData {
 public:
  using TextData::TextData;
  int32_t ItemList(const std::string& dir) override { return ScanItemList(dir, true, true); }
  double ScalePrice(double value) override;

 protected:
  int32_t PrepareOpen(const std::string& dir, const std::string& name,
                      std::string& fileName) override;
  int32_t SetUpLayout(const std::string& fileName) override;
  // The vendor code as the data library uses it (the same code for this format).
  virtual int32_t MapVendorCode(int32_t code) const { return code; }
};

}  // namespace mkt
