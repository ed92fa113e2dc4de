/*
 * Builds the text of a format descriptor and gathers what the exports say about a data file or
 * folder into plain values that tests can compare.
 */
#include "marketdata/tests/TextFixtures.h"

#include <cstdio>

namespace vx::mkttest {

namespace {
// The key is padded to 8 characters, so "dt" gives "dt", six blanks and " = ". The buffer holds
// only key and equals sign; the value may have any length.
std::string KeyLine(const char* key, const std::string& value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-8s = ", key);
  return buf + value + "\r\n";
}

// Points at the vector of the running ListItems call and is null otherwise, so listings must not
// overlap.
std::vector<std::string>* g_items = nullptr;
int g_stopAfter = 0;

bool Collect(const char* display, const char* key) {
  g_items->push_back(std::string(display) + "|" + key);
  return g_stopAfter <= 0 || int(g_items->size()) < g_stopAfter;
}
}  // namespace

std::string Descriptor(const DescriptorSpec& s) {
  std::string d = KeyLine("delimit", s.delimit) + KeyLine("skip", std::to_string(s.skip)) +
                  KeyLine("dt", std::to_string(s.dt)) + KeyLine("ti", std::to_string(s.ti)) +
                  KeyLine("op", std::to_string(s.op)) + KeyLine("hi", std::to_string(s.hi)) +
                  KeyLine("lo", std::to_string(s.lo)) + KeyLine("cl", std::to_string(s.cl)) +
                  KeyLine("vol", std::to_string(s.vol)) + KeyLine("oi", std::to_string(s.oi)) +
                  KeyLine("dtformat", s.dtformat) + KeyLine("tiformat", s.tiformat) +
                  KeyLine("ext", s.ext);
  if (!s.cf.empty()) d += KeyLine("cf", s.cf);
  return d;
}

// The skipped and left-out counts are asked after the last bar, when the whole file has been read,
// and before the close ends the open file they describe.
ReadResult ReadAll(const char* type, const std::string& dir, const std::string& name) {
  ReadResult r;
  r.result = MktFileOpen(type, dir.c_str(), name.c_str(), &r.info);
  TMktBarRec bar{};
  while (MktReadBar(&bar)) r.bars.push_back(bar);
  r.skipped = MktFileSkipped(&r.firstSkipped, &r.lastSkipped);
  for (int32_t reason = 0; reason < mloCount; ++reason) r.leftOut[reason] = AskLeftOut(reason);
  MktFileClose();
  return r;
}

ReadResult::LeftOut AskLeftOut(int32_t reason) {
  ReadResult::LeftOut l;
  int32_t lines[3] = {};
  l.count = MktFileLeftOut(reason, lines, 3);
  // The count may exceed the three slots: for 181 lines only the first three are kept, and for 2
  // the unused slot is dropped.
  for (int i = 0; i < 3 && i < l.count; ++i) l.first.push_back(lines[i]);
  return l;
}

std::vector<std::string> ListItems(const char* type, const std::string& dir, int32_t* result,
                                   int stopAfter) {
  std::vector<std::string> items;
  g_items = &items;
  g_stopAfter = stopAfter;
  const int32_t r = MktGetItemList(type, dir.c_str(), Collect);
  if (result) *result = r;
  g_items = nullptr;
  return items;
}

// Times count in two-second steps, 43200 to a day, with odd seconds rounded up: 9:30:15 is 16200 +
// 900 + 8 = 17108 steps, or 9:30:16. The last term adds a tenth of a second.
double TimeOfDay(int h, int m, int s) {
  return (h * 1800 + m * 30 + (s + 1) / 2) / 43200.0 + 1.0 / 864000.0;
}

}  // namespace mkttest
