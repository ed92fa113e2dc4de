// Reader of the chart server's daily prices ("TC4" shows company names, "TC4S" symbols). The
// folder is not used: items are the symbols of the chart list chosen with
// MktTC2000SetListNumber, and a name is a symbol.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

class TC4File : public MktFile {
 public:
  using MktFile::MktFile;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  // The prices of the open symbol, newest first as the server gives them.
  std::vector<float> opens_, highs_, lows_, closes_;
  std::vector<int32_t> volumes_, dates_;
  int32_t next_ = 1;
};

}  // namespace mkt
