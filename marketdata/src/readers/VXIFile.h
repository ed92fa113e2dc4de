// The program's own text price files "*.vx?" (the last letter is the periodicity): two key
// lines ("min", "ticks"), a title line, then blank-separated bars.
#pragma once

#include "marketdata/src/readers/TextData.h"

namespace vx::mkt {

class VXIFile : public TextData {
 public:
  using TextData::TextData;
  int32_t ItemList(const std::string& dir) override;

 protected:
  int32_t SetUpLayout(const std::string& fileName) override;
};

}  // namespace mkt
