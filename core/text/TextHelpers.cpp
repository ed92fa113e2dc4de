/*
 * Cuts, splits and orders short texts, working on the arguments given and keeping no state between
 * calls. The public functions lean on a few private byte-wise helpers for trimming, whole-number
 * reading and case-blind comparison. SplitToArray repeats SplitAtSeparator on what is left until
 * nothing is, and SortIntervalNames first orders and thins the names in a set, then ranks them
 * with CompareIntervalNames.
 */
#include "core/text/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace vx {

namespace {
bool IsBlank(char c) { return c == ' '; }

// Control characters count as blanks here, unlike in IsBlank. The unsigned cast matters: as signed
// chars, UTF-8 bytes from 0x80 up would compare below a blank and be cut.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool IsWholeNumber(std::string_view s, long long& value) {
  // At most 18 characters, sign included, keep v below 10^18, so the sum cannot overflow a long
  // long. A longer run of digits counts as a name.
  if (s.empty() || s.size() > 18) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  value = s[0] == '-' ? -v : v;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::toupper(static_cast<unsigned char>(a[i]));
    const int y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int NameRank(std::string_view s) {
  if (EqualsNoCase(s, "DAILY")) return 0;
  if (EqualsNoCase(s, "MONTHLY")) return 2;
  return 1;
}
}  // namespace

std::string CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // text[n] is a valid byte because the text is longer than the limit. With "aé" (3 bytes) and
  // limit 2, byte 2 continues the é, so n backs up to 1 and "a" is returned.
  size_t n = limit;
  // Back over the continuation bytes of a character the limit falls into.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n));
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!IsBlank(c)) out += c;
  return out;
}

void CutToken(std::string& text, std::string_view delimiters, std::string& token) {
  // Blanks before the token go; what follows the delimiter is left exactly as it stands.
  std::string_view lead(text);
  while (!lead.empty() && static_cast<unsigned char>(lead.front()) <= ' ') lead.remove_prefix(1);
  const std::string trimmed(lead);
  const auto pos = trimmed.find_first_of(delimiters);
  if (pos == std::string::npos) {
    token = std::string(Trim(trimmed));
    text.clear();
    return;
  }
  token = trimmed.substr(0, pos);
  text = trimmed.substr(pos + 1);
}

// The text must not view the bytes of head, which is overwritten before the tail is cut from it.
void SplitAtSeparator(std::string_view text, char separator, std::string& head, std::string& tail) {
  const auto pos = text.find(separator);
  if (pos == std::string_view::npos) {
    head = std::string(text);
    tail.clear();
    return;
  }
  head = std::string(text.substr(0, pos));
  tail = std::string(text.substr(pos + 1));
}

std::vector<std::string> SplitToArray(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string rest(text), head, tail;
  // An empty rest ends the loop: "a,,b" gives "a", "" and "b", while "a," gives just "a".
  while (!rest.empty()) {
    SplitAtSeparator(rest, separator, head, tail);
    parts.push_back(head);
    rest = tail;
  }
  return parts;
}

int CompareIntervalNames(std::string_view a, std::string_view b) {
  long long x = 0, y = 0;
  const bool na = IsWholeNumber(a, x), nb = IsWholeNumber(b, y);
  // Zero means equal rank, not equal text: "5" and "05" compare as 0 yet both stay in a sorted
  // list.
  if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
  if (na) return -1;
  if (nb) return 1;
  if (a == b) return 0;
  return NameRank(a) - NameRank(b);
}

std::vector<std::string> SortIntervalNames(std::vector<std::string> names) {
  // Alphabetical ignores case; names that differ only in case stay, in a fixed order.
  const auto alphabetical = [](const std::string& a, const std::string& b) {
    const int c = CompareTextNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  };
  std::set<std::string, decltype(alphabetical)> unique(names.begin(), names.end(), alphabetical);
  std::vector<std::string> sorted(unique.begin(), unique.end());
  // The sort has to be stable, as names of rank 1 compare equal and keep their alphabetical order
  // only that way. From "MONTHLY", "10", "Daily", "5" the set gives 10, 5, Daily, MONTHLY, and
  // this step 5, 10, Daily, MONTHLY.
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return CompareIntervalNames(a, b) < 0;
  });
  return sorted;
}

}  // namespace vx
