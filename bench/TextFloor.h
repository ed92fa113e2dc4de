// The floor of reading price lines of text: the file's bytes read whole and every number of every
// line parsed (dates and times as their digit groups), nothing more.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>

namespace vx {

// The bytes of path from offset on (to its end).
inline std::string FileBytes(const std::string& path, long offset = 0) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    if (offset > size) offset = size;
    bytes.resize(std::size_t(size - offset));
    std::fseek(f, offset, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  return bytes;
}

// Parses every number of the text; their sum, so the work cannot be left out.
inline double ParseNumbers(const std::string& text) {
  double sum = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if ((*p >= '0' && *p <= '9') || *p == '-') {
      double v = 0;
      const auto r = std::from_chars(p, end, v);
      sum += v;
      p = r.ptr == p ? p + 1 : r.ptr;
    } else {
      ++p;
    }
  }
  return sum;
}

// The offset of the line `lines` lines before the end of the text file (0 when it has fewer).
inline long TailOffset(const std::string& path, int lines) {
  const std::string all = FileBytes(path);
  long at = long(all.size());
  if (at > 0 && all[std::size_t(at - 1)] == '\n') --at;
  for (int n = 0; n < lines && at > 0; ++n) {
    const auto nl = all.rfind('\n', std::size_t(at - 1));
    at = nl == std::string::npos ? 0 : long(nl);
  }
  return at == 0 ? 0 : at + 1;
}

}  // namespace vx
