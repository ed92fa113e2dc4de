// Intraday text files of blank-separated fields whose date is three tokens (month day year).
#pragma once

#include "marketdata/src/readers/TextData.h"

namespace vx::mkt {

class CANFile : public TextData {
 public:
  using TextData::TextData;

 protected:
  int32_t SetUpLayout(const std::string& fileName) override;
};

}  // namespace mkt
