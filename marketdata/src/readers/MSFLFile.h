// MetaStock folders ("MSFL", "MSFLS") read through the file library: the reader knows nothing of
// the folder's files, only the library's security information and data records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/src/MktFile.h"
#include "platform/msfl/include/msfl1.h"

namespace vx::mkt {

struct MsflApi;

// The vendor price code of a price denominator: 0 for 0, else -1 less one for every trailing
// zero bit of d div 2 (1 and 2 give -1, 4 gives -2, 32 gives -5).
int32_t VendorCodeFromDenominator(uint8_t denominator);
// The item key: symbol, a blank, and the periodicity letter or, intraday, the interval.
std::string MsflKey(const MSFLSecurityInfo& info);

class MSFLFile : public MktFile {
 public:
  using MktFile::MktFile;
  ~MSFLFile() override;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  // Walks the folder's securities, calling `visit` with each security, its key and display text
  // until it returns false. False when the library or the folder could not be opened.
  template <typename Visit>
  bool Walk(const std::string& dir, Visit visit);
  // Initialises the library and opens the folder: its directory number, or 0 when either fails.
  int32_t OpenFolder(const std::string& dir);

  const MsflApi* api_ = nullptr;
  MSFLSecurityInfo security_{};
  std::string key_;
  bool yen_ = false;
  uint8_t fields_[8] = {};
  bool opened_ = false;
  // The records read for the highest price, delivered from here (securities up to a size).
  std::vector<MSFLDataRec> records_;
  std::size_t next_ = 0;
  bool fromRecords_ = false;
};

}  // namespace mkt
