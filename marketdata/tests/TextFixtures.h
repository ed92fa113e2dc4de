// Fixtures of the text readers: descriptors laid out as the portfolio manager writes them and
// a reader run through the library's exported calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/include/ostrel4.h"

namespace vx::mkttest {

struct DescriptorSpec {
  std::string delimit = ",";  // as written: "_" for a blank
  int skip = 0;
  int dt = 1, ti = 0, op = 0, hi = 0, lo = 0, cl = 0, vol = 0, oi = 0;
  std::string dtformat = "MM_DD_CCYY";
  std::string tiformat = "N/A";
  std::string ext = "txt";
  std::string cf;  // empty: no "cf" line
};

// The 14 lines (13 without "cf"): key padded to 8, " = ", value, CR LF.
std::string Descriptor(const DescriptorSpec& spec);

struct ReadResult {
  int32_t result = 0;
  TMktInfoRec info{};
  std::vector<TMktBarRec> bars;
  // MktFileSkipped after the reads: lines passed over, the first and last of them.
  int32_t skipped = 0, firstSkipped = 0, lastSkipped = 0;
  // MktFileLeftOut after the reads, by reason (TMktLeftOut): the count and the line numbers of
  // the first three.
  struct LeftOut {
    int32_t count = 0;
    std::vector<int32_t> first;  // as many as the count names, at most three
    bool operator==(const LeftOut&) const = default;
  };
  LeftOut leftOut[mloCount];
};

// The lines left out for one reason by the open file, as ReadResult holds them.
ReadResult::LeftOut AskLeftOut(int32_t reason);

// Opens through MktFileOpen, reads every bar MktReadBar gives, asks MktFileSkipped and
// MktFileLeftOut, closes.
ReadResult ReadAll(const char* type, const std::string& dir, const std::string& name);

// Items of MktGetItemList as "display|key"; `stopAfter` > 0 makes the callback say stop then.
std::vector<std::string> ListItems(const char* type, const std::string& dir, int32_t* result,
                                   int stopAfter = 0);

// Day fraction of a time of day, as the library counts it (two-second units plus a tenth).
double TimeOfDay(int h, int m, int s);

}  // namespace mkttest
