// Reader of data type "TT": one ".tt?" file per series of 16-byte records, the first record a
// header with the price code; prices are 16-bit integers decoded by that code.
#pragma once

#include <string>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// Symbol groups whose prices need special handling, picked by the file name's start.
struct TTGroups {
  bool halfTick = false;  // "FC_", "LC_", "LH_", "PB_": code 2 prices off the 5s are half ticks
  bool wrap = false;      // "NQ_", "$NDC": prices passed 65535 after 1999-12-02
  bool oex = false;       // "$OEX": prices passed 65535 after 1999-03-14
};
TTGroups TTGroupsOf(const std::string& name);

// A raw 16-bit price decoded with the price code; the record's day number drives the wrap.
// -1 for an unknown code.
double TTDecodePrice(uint32_t raw, int32_t code, const TTGroups& groups, uint32_t day);
// The program's price format of a price code.
int32_t TTPriceFormat(int32_t code);

class TTFile : public MktFile {
 public:
  using MktFile::MktFile;
  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  int32_t code_ = 0;
  TTGroups groups_;
};

}  // namespace mkt
