/*
 * Names, lays out and scales the vendor files, taking the price code and periodicity from the
 * header, which is read first.
 */
#include "marketdata/src/readers/CQGFile.h"

#include <cmath>

namespace vx::mkt {

double CQGFile::ScalePrice(double value) {
  return VendorFormat == 55 || VendorFormat == 66 ? value * PriceScale : value;
}

int32_t CQGFile::PrepareOpen(const std::string&, const std::string& name, std::string& fileName) {
  fileName = name + ".csv";
  return 0;
}

int32_t CQGFile::SetUpLayout(const std::string&) {
  const int32_t header = ReadVendorHeader();
  if (header < 0) return header;
  Keys.Cf = MapVendorCode(Keys.Cf);
  VendorFormat = Keys.Cf;
  if (VendorFormat == 55 || VendorFormat == 66) {
    // The code's last digit is the power of ten: 55 gives 100,000 and 66 gives 1,000,000.
    PriceScale = std::pow(10.0, VendorFormat % 10);
    Info->PriceFormat = 0;
  }
  if (Periodicity == 'I')
    SetColumns({1, 2, 3, 4, 5, 6, 7, 0});
  else
    SetColumns({1, 0, 3, 4, 5, 6, 7, 8});
  return 0;
}

}  // namespace mkt
