// Reader of data type "FS": one price file per security (a 164-byte header, then records of
// 16-bit or 32-bit integer prices) and an optional companion file of volumes and open interest
// named like the price file with "VI" in place of its last two characters.
#pragma once

#include <string>

#include "marketdata/src/readers/FSRecords.h"
#include "marketdata/src/MktFile.h"

namespace vx::mkt {

class FSFile : public MktFile {
 public:
  using MktFile::MktFile;
  int32_t Open(const std::string& dir, const std::string& name) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  bool ReadPrices(int64_t index, TMktBarRec* bar);

  FSHeader header_;
  File companion_;
  FSHeader companionHeader_;
  bool volumes_ = false;
  int64_t next_ = 0;
};

}  // namespace mkt
