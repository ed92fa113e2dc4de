// CSI folders ("CSI", "CSIS"): a "qmaster" of 64-byte entries and one data file per security,
// named by its position in the master, of 32-byte records with 20-bit packed prices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

inline constexpr std::size_t kQMasterRecordSize = 64;
using QMasterRecord = std::array<uint8_t, kQMasterRecordSize>;

// The 6-character symbol of an entry (split over two places when byte 38 is 'C').
std::string CsiSymbol(const QMasterRecord& entry);
// The four 20-bit prices of a data record: open, high, low, close.
std::array<uint32_t, 4> CsiRawPrices(const uint8_t* record);

class CSIFile : public MktFile {
 public:
  using MktFile::MktFile;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t OpenPart(const std::string& dir, const std::string& name, int32_t part, int32_t count,
                   double fromDate) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;
  int32_t PriceDecimals() override;

 private:
  // Open's steps up to the data: the entry, the data file, its header and the price format;
  // 0 or a negative result. Info's dates are the header's.
  int32_t OpenData(const std::string& dir, const std::string& name);

  QMasterRecord entry_{};
  bool opened_ = false;
};

}  // namespace mkt
