// Fixture writers for the DJ, ES, FS, MT and TT readers: explicit little-endian packing, hex
// texts typed by hand, and loading through the library's C interface.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "marketdata/tests/HexText.h"
#include "marketdata/include/ostrel4.h"

namespace vx::mkttest {

// Bytes built field by field, little-endian.
class Pack {
 public:
  Pack& U8(unsigned v);
  Pack& I16(int v);
  Pack& U16(unsigned v);
  Pack& I32(int32_t v);
  Pack& U32(uint32_t v);
  Pack& F32(float v);
  // The text cut or blank padded (or padded with `fill`) to n bytes.
  Pack& Text(const std::string& text, std::size_t n, char fill = ' ');
  Pack& Zeros(std::size_t n);
  Pack& Raw(const std::string& bytes);
  const std::string& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  operator std::string() const { return bytes_; }

 private:
  std::string bytes_;
};

struct Loaded {
  int32_t result = 0;
  TMktInfoRec info{};
  std::vector<TMktBarRec> bars;
};
// Opens through MktFileOpen, reads every bar (at most the result's count plus one try) and
// closes. The info record starts filled with `preset` so untouched outputs show.
Loaded Load(const char* type, const std::string& dir, const std::string& name,
            const TMktInfoRec& preset = TMktInfoRec{});

using Items = std::vector<std::pair<std::string, std::string>>;
struct Listed {
  int32_t result = 0;
  Items items;
};
// Walks MktGetItemList; the callback stops after `stopAfter` items when it is positive.
Listed List(const char* type, const std::string& dir, int stopAfter = 0);

// The day number of a civil date, computed apart from the library.
int32_t Day(int y, int m, int d);

}  // namespace mkttest
