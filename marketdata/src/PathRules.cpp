/*
 * Makes file names behave without regard to ASCII case on a file system that tells case apart.
 * Names are matched to masks and compared through one folding rule, and paths are resolved by
 * looking for each missing component in its parent folder. File tests and folder scans resolve
 * their path first, so callers may pass it in any case. File system errors are taken as error
 * codes and turn into "not found" or an empty list.
 */
#include "marketdata/src/PathRules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vx::mkt {

namespace {

// Folds A to Z and leaves other bytes alone, so the result does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool MatchFrom(std::string_view mask, std::string_view name) {
  // Iterative wildcard match with one back-tracking point for the last '*'.
  std::size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      // Remembers the star and lets it cover nothing at first.
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching restarts behind it. With
      // "*.dat" and "a.b.dat" the star first covers "a", fails at "b" against "d", and grows until
      // it covers "a.b".
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Mask characters left over here mean the name was too short.
  return m == mask.size();
}

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
  if (mask.empty()) return false;
  // Handled apart because the general match would demand a dot for "*.*".
  if (mask == "*.*" || mask == "*") return true;
  // "*." names the files that have no extension at all.
  if (mask == "*.") return name.find('.') == std::string_view::npos;
  return MatchFrom(mask, name);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    // Compared as unsigned so that bytes above 127 sort after ASCII whether or not char is signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names that differ in case alone still get a fixed order, so sorting does not depend on the
  // order the folder returns them.
  return a < b;
}

std::string ResolveCase(const std::string& path) {
  std::error_code ec;
  // An exact match wins over names that differ in case.
  if (path.empty() || fs::exists(fs::path(path), ec)) return path;
  const fs::path p(path);
  const fs::path parent = p.parent_path();
  const std::string leaf = p.filename().string();
  // A path ending in a separator has no last component and is returned as given; this also ends
  // the recursion at the root.
  if (leaf.empty() || parent == p) return path;
  // A bare name is looked up in the current folder and stays bare.
  const std::string resolvedParent = parent.empty() ? std::string() : ResolveCase(parent.string());
  std::string best;
  for (fs::directory_iterator it(resolvedParent.empty() ? "." : resolvedParent, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // When several names fit, the smallest by NameLess is taken, whatever order the folder lists
    // them in.
    if (SameName(name, leaf) && (best.empty() || NameLess(name, best))) best = name;
  }
  if (best.empty()) return path;
  return resolvedParent.empty() ? best : (fs::path(resolvedParent) / best).string();
}

bool IsPlainFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(ResolveCase(path)), ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(fs::path(ResolveCase(path)), ec);
}

std::vector<std::string> ScanFolder(const std::string& dir, std::string_view mask, ScanKind kind) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string folder = dir.empty() ? std::string(".") : ResolveCase(dir);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate error code, because the loop stops on ec and one entry whose type cannot be read
    // should not end the scan.
    std::error_code typeEc;
    const bool isDir = it->is_directory(typeEc);
    const bool isFile = it->is_regular_file(typeEc);
    // Folders pass only when asked for; entries that are neither folder nor regular file are
    // dropped.
    if (isDir ? kind != ScanKind::FilesAndFolders : !isFile) continue;
    if (MaskMatches(mask, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  return names;
}

// Removes the whole run of line-end characters, so "abc\r\r\n" becomes "abc" and a line of nothing
// else becomes empty.
void StripLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

}  // namespace mkt
