// Text files of any layout, described by a descriptor file beside them.
#pragma once

#include "marketdata/src/readers/TextData.h"

namespace vx::mkt {

class TXTFile : public TextData {
 public:
  using TextData::TextData;
  int32_t ItemList(const std::string& dir) override;

 protected:
  int32_t PrepareOpen(const std::string& dir, const std::string& name,
                      std::string& fileName) override;
  int32_t SetUpLayout(const std::string&) override { return 0; }
  void AfterCount() override;
};

// The periodicity letter of bars spread from firstDate to lastDate (whole days).
char TextPeriodicity(double firstDate, double lastDate, int32_t barCount);

}  // namespace mkt
