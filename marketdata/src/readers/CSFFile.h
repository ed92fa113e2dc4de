// Daily comma-separated files: YYMMDD date, open, high, low, close, volume, open interest.
#pragma once

#include "marketdata/src/readers/TextData.h"

namespace vx::mkt {

class CSFFile : public TextData {
 public:
  using TextData::TextData;
  int32_t ItemList(const std::string& dir) override;

 protected:
  int32_t SetUpLayout(const std::string& fileName) override;
};

}  // namespace mkt
