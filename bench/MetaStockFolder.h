// A large MetaStock folder written for the benchmarks: Securities securities of Records bars each,
// listed by MASTER and EMASTER (files 1 to 255) and XMASTER (the rest, ".MWD" files), daily on
// consecutive weekdays from 2 January 2024 (every fourth security intraday when asked, five
// minutes a bar from 9:30), with upper-case or lower-case file names. Symbols are "S<n>".
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bytes/LittleEndian.h"
#include "platform/bytes/Mbf.h"

namespace vx::bench {

// Builds a folder of index and price files for benchmarks entirely from a layout, with no input
// data. WriteMetaStockFolder makes each index as one byte string, a header followed by entries of
// the same size, and writes these before one data file per security. The helpers in msdetail
// overwrite bytes inside records already sized and zero-filled, so offsets stay fixed.
// IsIntradaySecurity is asked both for the index entries and for the data files, which keeps the
// two in agreement about a security's kind.
struct TMetaStockFolderLayout {
  std::string Folder;
  int Securities = 3000;
  int Records = 20;
  bool SomeIntraday = true;
  bool LowerCase = false;
};

namespace msdetail {

constexpr int kInMaster = 255;  // MASTER and EMASTER list F1..F255; XMASTER the rest

// The explicit length of 4 matters: the encoded bytes may include zeros, which would end a C
// string early.
inline std::string Mbf(float v) {
  unsigned char b[4];
  vx::mbf::FromIeee(v, b);
  return std::string(reinterpret_cast<char*>(b), 4);
}
// Overwrites two bytes in place and never grows the string, so at + 2 must lie within it.
inline void Put16(std::string& s, std::size_t at, uint16_t v) {
  vx::le::Put16(reinterpret_cast<unsigned char*>(&s[at]), v);
}
inline void Put32(std::string& s, std::size_t at, uint32_t v) {
  vx::le::Put32(reinterpret_cast<unsigned char*>(&s[at]), v);
}
// Pads with spaces and then cuts to size, so the replacement is exactly as long as what it
// replaces and later offsets don't shift: "S7" in 14 bytes becomes S7 and 12 spaces.
inline void Text(std::string& s, std::size_t at, std::size_t size, const std::string& text) {
  s.replace(at, size, (text + std::string(size, ' ')).substr(0, size));
}
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
inline std::string Cased(const std::string& name, bool lower) {
  std::string s = name;
  if (lower)
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The cast to unsigned char above is needed because tolower is undefined for negative char
  // values.
  return s;
}

// Weekdays from 2024-01-02 as yyyymmdd.
inline std::vector<int> Weekdays(int count) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<int> out;
  int y = 2024, m = 1, d = 2, weekday = 2;  // a Tuesday
  while (int(out.size()) < count) {
    if (weekday >= 1 && weekday <= 5) out.push_back(y * 10000 + m * 100 + d);
    weekday = (weekday + 1) % 7;
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    // The table gives February 29 days, so a common year takes one off: after 28 February 2025, d
    // becomes 29, which exceeds 28, and the date moves to 1 March.
    if (++d > days[m - 1] + (m == 2 && !leap ? -1 : 0)) d = 1, ++m;
    if (m > 12) m = 1, ++y;
  }
  return out;
}
// 20240102 becomes 1240102. Values of this size are below 2^24, so a float holds them exactly.
inline float MsDate(int yyyymmdd) { return float(yyyymmdd - 19000000); }

}  // namespace msdetail

inline bool IsIntradaySecurity(const TMetaStockFolderLayout& layout, int n) {
  return layout.SomeIntraday && n % 4 == 0;
}

// Writes the folder afresh; its path.
inline std::string WriteMetaStockFolder(const TMetaStockFolderLayout& layout) {
  using namespace msdetail;
  const std::string& dir = layout.Folder;
  // Everything already at this path is deleted, so the caller must name a folder it can lose.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::vector<int> days = Weekdays(layout.Records);
  // front() and back() need at least one day, so Records must be 1 or more.
  const float first = MsDate(days.front()), last = MsDate(days.back());
  std::string master(53, '\0');
  Put16(master, 0, kInMaster);
  std::string emaster(192, '\0');
  Put16(emaster, 0, kInMaster);
  for (int n = 1; n <= std::min(kInMaster, layout.Securities); ++n) {
    const bool intraday = IsIntradaySecurity(layout, n);
    std::string e(53, '\0');
    // The number is stored in a single byte, which is why this index stops at 255.
    e[0] = char(n);
    e[3] = 28;
    // Seven values of four bytes make the 28 set just above; both must change if the data records
    // gain or lose a field.
    e[4] = 7;
    Text(e, 7, 16, "SECURITY " + std::to_string(n));
    e.replace(25, 4, Mbf(first));
    e.replace(29, 4, Mbf(last));
    e[33] = intraday ? 'I' : 'D';
    e[34] = intraday ? 5 : 0;
    Text(e, 36, 14, "S" + std::to_string(n));
    master += e;
    std::string x(192, '\0');
    x[2] = char(n);
    x[6] = 7;
    x[7] = char(intraday ? 0xBF : 0x7F);
    Text(x, 11, 14, "S" + std::to_string(n));
    Text(x, 139, 53, "Security number " + std::to_string(n) + " with a long name");
    emaster += x;
  }
  std::string xmaster(150, '\0');
  xmaster[2] = 'X', xmaster[3] = 'M';
  // The clamp keeps a folder of 255 securities or fewer from wrapping to a huge count; 3000
  // securities give 2745.
  Put16(xmaster, 10, uint16_t(std::max(0, layout.Securities - kInMaster)));
  for (int n = kInMaster + 1; n <= layout.Securities; ++n) {
    const bool intraday = IsIntradaySecurity(layout, n);
    std::string x(150, '\0');
    Text(x, 1, 15, "S" + std::to_string(n));
    Text(x, 16, 46, "Security number " + std::to_string(n));
    x[62] = intraday ? 'I' : 'D';
    // Numbers here start at 256, so they take two bytes; the same number names the data file.
    Put16(x, 65, uint16_t(n));
    x[70] = char(intraday ? 0xBF : 0x7F);
    // These dates are whole yyyymmdd integers, unlike the floats counted from 1900 in MASTER.
    Put32(x, 108, uint32_t(days.front()));
    Put32(x, 116, uint32_t(days.back()));
    xmaster += x;
  }
  WriteFile(dir + "/" + Cased("MASTER", layout.LowerCase), master);
  WriteFile(dir + "/" + Cased("EMASTER", layout.LowerCase), emaster);
  WriteFile(dir + "/" + Cased("XMASTER", layout.LowerCase), xmaster);
  for (int n = 1; n <= layout.Securities; ++n) {
    // Seven fields a record: date, (time,) open, high, low, close, volume (, open interest).
    const bool intraday = IsIntradaySecurity(layout, n);
    std::string out(28, '\0');
    // The header fills the space of one record and is counted with the bars: 20 bars give 21.
    Put16(out, 2, uint16_t(layout.Records + 1));
    float price = 10.0f + float(n % 97);
    // Seeding from the security's number makes the prices differ between securities yet repeat
    // from run to run; unsigned arithmetic lets the products wrap without undefined behaviour.
    unsigned state = unsigned(n) * 2654435761u + 1;
    for (int i = 0; i < layout.Records; ++i) {
      state = state * 1103515245u + 12345u;
      // The remainder is turned into an int before 100 is taken off, since an unsigned would wrap
      // below zero. The move runs from -0.5 to 0.495.
      const float move = float(int((state >> 8) % 200) - 100) / 200.0f;
      const float range = 0.25f + float((state >> 16) % 100) / 50.0f;
      const float open = price, close = std::max(1.0f, price + move);
      out += Mbf(intraday ? MsDate(days.front()) : MsDate(days[std::size_t(i)]));
      if (intraday) out += Mbf(float(93000 + 500 * i));
      out += Mbf(open) + Mbf(std::max(open, close) + range / 2) +
             Mbf(std::min(open, close) - range / 2) + Mbf(close) + Mbf(float(1000 + i));
      // Daily records have no time, so this last field brings them to the same seven values as
      // intraday ones.
      if (!intraday) out += Mbf(float(i));
      price = close;
    }
    // The 255 here must stay equal to kInMaster: F255.DAT belongs to MASTER, F256.MWD to XMASTER.
    WriteFile(dir + "/" + Cased("F" + std::to_string(n) + (n > 255 ? ".MWD" : ".DAT"), layout.LowerCase),
              out);
  }
  return dir;
}

}  // namespace vx::bench
