// Damaged files of the DJ, ES, FS, MT and TT types: every open ends with a bar count or one of
// the reader's codes, and no more bars are read than the count promised.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace mkttest;

namespace {
std::string Noise(std::mt19937& rng, std::size_t maxSize) {
  std::string s(rng() % (maxSize + 1), '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}
}  // namespace

TEST(DamagedFiles, EndCleanly) {
  struct Type {
    const char* code;
    const char* name;
    std::set<int32_t> codes;
  };
  const Type types[] = {
      {"DJ", "SPX     W", {-1, -2, -5, -10}}, {"ES", "ES.5", {-2, -10}},
      {"FS", "X.DAT", {-1, -2, -5}},          {"MT", "CLZ99", {-2, -5}},
      {"TT", "NQ_1.ttd", {-2, -5, -7}},
  };
  std::mt19937 rng(13);
  std::map<std::string, int> opened;
  for (int round = 0; round < 150; ++round) {
    TempDir tmp;
    // Index and table texts keep a valid start now and then so the data files are reached.
    std::string index = Pack()
                            .Zeros(45)
                            .I16(1)
                            .Zeros(24)
                            .Text("SPX", 8)
                            .U8('A')
                            .U8(' ')
                            .U8('0' + rng() % 10)
                            .Zeros(36)
                            .U8('W')
                            .Zeros(23);
    if (rng() % 2) index.resize(rng() % (index.size() + 1));
    tmp.Write("a/b/mapinfo.dat", index);
    tmp.Write("hoursnew.dat", Noise(rng, 150));
    tmp.Write("a/ccmaster.lst", Noise(rng, 300));
    tmp.Write("a/b/SPX", Noise(rng, 120));
    tmp.Write("a/b/ES.5", Noise(rng, 120));
    std::string header = Pack().Zeros(22).U8(16 + rng() % 20).Zeros(18).U8(rng() % 4);
    header.resize(164, '\0');
    header += Noise(rng, 200);
    if (rng() % 2) header.resize(rng() % (header.size() + 1));
    tmp.Write("a/b/X.DAT", header);
    tmp.Write("a/b/X.DVI", Noise(rng, 300));
    tmp.Write("a/b/CLZ99.pro", Noise(rng, 120));
    tmp.Write("a/b/NQ_1.ttd", Noise(rng, 120));
    for (const auto& t : types) {
      const auto l = Load(t.code, tmp / "a/b", t.name);
      if (l.result < 0) {
        EXPECT_TRUE(t.codes.count(l.result)) << t.code << " gave " << l.result;
      } else {
        ++opened[t.code];
      }
      EXPECT_LE(int64_t(l.bars.size()), std::max<int64_t>(l.result, 0)) << t.code;
      EXPECT_GE(List(t.code, tmp / "a/b").result, -5) << t.code;
    }
  }
  // The damage left enough whole files for every reader to get past its header now and then.
  for (const auto& t : types) EXPECT_GT(opened[t.code], 5) << t.code;
}

}  // namespace vx
