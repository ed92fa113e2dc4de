// Reader of the TC daily files: "<symbol>.ndx", a 48-byte header and records of Microsoft
// Binary Format singles. The securities of a data folder are listed in "basename" in the folder
// above it; the folder's name ends in the group letter of its securities.
#pragma once

#include <cstdint>
#include <string>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// The field count of a header: the byte at 26 for versions 213..999 (the 16-bit value at
// bytes 24-25), 6 otherwise.
int32_t TcFieldCount(const unsigned char header[48]);
// The day number of a record's date field: YYMMDD values below 1232 are dates of 2000.
int32_t TcDate(float value);

class TCFile : public MktFile {
 public:
  using MktFile::MktFile;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  struct Record {
    float values[7];  // date, high, low, close, volume, open, open interest
  };
  bool ReadNext(Record& rec);

  int32_t fieldCount_ = 0;
  bool opened_ = false;
};

}  // namespace mkt
