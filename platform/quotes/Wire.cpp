/*
 * Turns lists of texts into lines of blank-separated tokens and back, and cuts received bytes into
 * lines. JoinTokens and SplitTokens pass each token through EncodeToken and DecodeToken, so a text
 * with blanks remains one token on the way. TakeLines calls NextLine until no complete line is
 * left and keeps the unfinished rest for the next call.
 */
#include "platform/quotes/Wire.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vx::quotes {

namespace {
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == '%' || c == 0x7F; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// "a b%" becomes "a%20b%25". Bytes from 0x80 up go through as they are, so UTF-8 text is not
// changed.
std::string EncodeToken(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  // An empty text still makes a token.
  return out.empty() ? "%00" : out;
}

std::string DecodeToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (std::size_t i = 0; i < token.size(); ++i) {
    // A '%' without two hex digits after it, as in "%4" or "%zz", is kept as plain text.
    if (token[i] == '%' && i + 2 < token.size()) {
      const int hi = HexValue(token[i + 1]), lo = HexValue(token[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // %00 stands for the empty text; no token carries a NUL.
        if (hi || lo) out += char(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += token[i];
  }
  return out;
}

std::string JoinTokens(const std::vector<std::string>& tokens) {
  std::string line;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i) line += ' ';
    line += EncodeToken(tokens[i]);
  }
  return line;
}

std::vector<std::string> SplitTokens(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    const std::size_t j = line.find(' ', i);
    const std::size_t end = j == std::string_view::npos ? line.size() : j;
    tokens.push_back(DecodeToken(line.substr(i, end - i)));
    i = end;
  }
  return tokens;
}

std::string NumberToken(double value) {
  if (!std::isfinite(value)) return "?";
  char buf[64];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

bool ParseNumberToken(const std::string& token, double& value) {
  if (token == "?") {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  const char* b = token.data();
  const char* e = b + token.size();
  auto r = std::from_chars(b, e, value);
  // The whole token must be used up, so "1.5x" fails. from_chars also reads "inf" and "nan", which
  // the last test refuses.
  return r.ec == std::errc() && r.ptr == e && std::isfinite(value);
}

bool ParseIntToken(const std::string& token, long long& value) {
  const char* b = token.data();
  const char* e = b + token.size();
  auto r = std::from_chars(b, e, value);
  return r.ec == std::errc() && r.ptr == e;
}

// Moves At and sets Line only when it returns Taken. An unfinished line past the limit is reported
// without waiting for its end, so a receive buffer does not grow on and on.
TLineResult NextLine(std::string_view buffer, std::size_t& at, std::string_view& line) {
  const std::size_t nl = buffer.find('\n', at);
  if (nl == std::string_view::npos)
    return buffer.size() - std::min(at, buffer.size()) > kMaxLineLength ? TLineResult::TooLong
                                                                         : TLineResult::None;
  if (nl - at > kMaxLineLength) return TLineResult::TooLong;
  line = buffer.substr(at, nl - at);
  at = nl + 1;
  return TLineResult::Taken;
}

bool TakeLines(std::string& buffer, std::vector<std::string>& lines) {
  std::size_t at = 0;
  std::string_view line;
  TLineResult r;
  while ((r = NextLine(buffer, at, line)) == TLineResult::Taken) lines.emplace_back(line);
  // The views point into the buffer, so the lines are copied before this. "ab\ncd" gives "ab" and
  // leaves "cd".
  buffer.erase(0, at);
  return r != TLineResult::TooLong;
}

}  // namespace vx::quotes
