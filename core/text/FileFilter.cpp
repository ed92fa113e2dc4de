/*
 * Rewrites a file-dialog filter from bar-separated pairs into bracketed entries joined by double
 * semicolons. Split cuts the pairs and then each pattern list, and an empty filter gives an empty
 * text.
 */
#include "core/text/FileFilter.h"

#include <vector>

namespace vx {

namespace {

std::vector<std::string> Split(const std::string& S, char Sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    size_t at = S.find(Sep, pos);
    // Empty pieces are kept, so descriptions and patterns stay in step.
    out.push_back(S.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
    if (at == std::string::npos) return out;
    pos = at + 1;
  }
}

}  // namespace

std::string ConvertFileFilter(const std::string& Filter) {
  if (Filter.empty()) return {};
  std::vector<std::string> parts = Split(Filter, '|');
  std::string out;
  for (size_t i = 0; i < parts.size(); i += 2) {
    std::string desc = parts[i];
    std::string patterns;
    // A last description without a pattern part falls through to the catch-all below.
    if (i + 1 < parts.size()) {
      for (std::string p : Split(parts[i + 1], ';')) {
        while (!p.empty() && p.front() == ' ') p.erase(p.begin());
        while (!p.empty() && p.back() == ' ') p.pop_back();
        if (p.empty()) continue;
        // As a glob, *.* would miss names without a dot.
        if (p == "*.*") p = "*";
        if (!patterns.empty()) patterns += ' ';
        patterns += p;
      }
    }
    if (patterns.empty()) patterns = "*";
    // The description often repeats the patterns in brackets already; the dialog reads its
    // patterns from the brackets, so they are made from the pattern part.
    std::string base = desc.substr(0, desc.find('('));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!base.empty() && base.front() == ' ') base.erase(base.begin());
    // "GIF (*.gif)" with the patterns *.gif;*.png becomes "GIF (*.gif *.png)".
    std::string shown = base.empty() ? "(" + patterns + ")" : base + " (" + patterns + ")";
    if (!out.empty()) out += ";;";
    out += shown;
  }
  return out;
}

}  // namespace vx
