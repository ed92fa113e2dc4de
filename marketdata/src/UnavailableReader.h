// Stands in for a reader whose format this build cannot read: it opens nothing; its item list
// is the plain folder walk over the type's mask.
#pragma once

#include "MktFile.h"

namespace mkt {

class UnavailableReader : public MktFile {
 public:
  using MktFile::MktFile;
  int32_t Open(const std::string&, const std::string&) override { return -2; }
};

}  // namespace mkt
