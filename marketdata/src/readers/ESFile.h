// Reader of data type "ES": one file of 28-byte records per series, the extension giving the
// periodicity ("d", "w", "m") or the bar length in minutes; the price codes come from a symbol
// table ("hoursnew.dat" or "Symb.es") in a folder above the data.
#pragma once

#include <string>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// The vendor code of a "hoursnew.dat" price code: 0..4 as they are, 5..10 give 4 - c, else 2.
int32_t ESVendorCode(int32_t priceCode);
// The root of an item name: the part before its first digit or '.'.
std::string ESRoot(const std::string& name);
// Whether a file name belongs in the list: not a symbol table, and an extension that is one of
// the letters d, w, m (either case) or a number other than 0.
bool ESListable(const std::string& fileName);

class ESFile : public MktFile {
 public:
  using MktFile::MktFile;
  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  // The vendor code of the root from the first symbol table above dir; -10 when none opens.
  int32_t FindVendorCode(const std::string& dir, const std::string& root, int32_t& code);
  bool Decode(const unsigned char* rec, TMktBarRec* bar) const;

  int32_t vendorCode_ = 2;
  bool intraday_ = false;
};

}  // namespace mkt
