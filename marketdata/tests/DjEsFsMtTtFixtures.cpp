#include "marketdata/tests/DjEsFsMtTtFixtures.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace vx::mkttest {

Pack& Pack::U8(unsigned v) {
  bytes_.push_back(static_cast<char>(v & 0xFF));
  return *this;
}
Pack& Pack::U16(unsigned v) { return U8(v).U8(v >> 8); }
Pack& Pack::I16(int v) { return U16(static_cast<unsigned>(v) & 0xFFFF); }
Pack& Pack::U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
Pack& Pack::I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
Pack& Pack::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}
Pack& Pack::Text(const std::string& text, std::size_t n, char fill) {
  std::string t = text.substr(0, n);
  t.resize(n, fill);
  bytes_ += t;
  return *this;
}
Pack& Pack::Zeros(std::size_t n) {
  bytes_.append(n, '\0');
  return *this;
}
Pack& Pack::Raw(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}

Loaded Load(const char* type, const std::string& dir, const std::string& name,
            const TMktInfoRec& preset) {
  Loaded l;
  l.info = preset;
  l.result = MktFileOpen(type, dir.c_str(), name.c_str(), &l.info);
  TMktBarRec bar{};
  for (int32_t i = 0; i <= l.result && MktReadBar(&bar); ++i) l.bars.push_back(bar);
  MktFileClose();
  return l;
}

namespace {
Items* g_items = nullptr;
int g_stopAfter = 0;
bool Collect(const char* display, const char* key) {
  g_items->emplace_back(display, key);
  return g_stopAfter <= 0 || int(g_items->size()) < g_stopAfter;
}
}  // namespace

Listed List(const char* type, const std::string& dir, int stopAfter) {
  Listed l;
  g_items = &l.items;
  g_stopAfter = stopAfter;
  l.result = MktGetItemList(type, dir.c_str(), Collect);
  g_items = nullptr;
  return l;
}

int32_t Day(int y, int m, int d) {
  using namespace std::chrono;
  const sys_days date{year{y} / month{unsigned(m)} / day{unsigned(d)}};
  const sys_days zero{year{1899} / December / day{30}};
  return static_cast<int32_t>((date - zero).count());
}

}  // namespace mkttest
