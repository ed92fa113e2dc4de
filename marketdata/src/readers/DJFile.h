// Reader of data type "DJ": an index "mapinfo.dat" of 71-byte entries and one data file of
// fixed-size records per series.
#pragma once

#include <string>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// One 71-byte entry of "mapinfo.dat" (record 0 is the header).
struct DJEntry {
  static constexpr int kSize = 71;
  unsigned char bytes[kSize] = {};

  std::string Symbol() const { return std::string(reinterpret_cast<const char*>(bytes), 8); }
  char Qualifier() const { return char(bytes[8]); }
  char Kind() const { return char(bytes[10]); }
  uint16_t FirstDay() const;
  uint16_t LastDay() const;
  std::string Name() const { return std::string(reinterpret_cast<const char*>(bytes + 20), 15); }
  char Periodicity() const { return char(bytes[47]); }
  std::string Code() const { return std::string(reinterpret_cast<const char*>(bytes + 48), 3); }
};

// What a record kind ('0'..'9') holds: its size and which values follow the date.
struct DJKindLayout {
  int32_t size = 0;  // 0 for an unknown kind
  bool open = false, high = false, low = false, close = false, volume = false, oi = false;
};
DJKindLayout DJLayoutOf(char kind);

// The data file's name taken from an item name: its first 8 characters, each of + < > | = ; \ /
// replaced by a digit counting from '1', trailing blanks removed.
std::string DJFileName(const std::string& name);

class DJFile : public MktFile {
 public:
  using MktFile::MktFile;
  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  DJEntry entry_;
  DJKindLayout layout_;
};

}  // namespace mkt
