// File-name rules of the vendor folders on a case-sensitive file system.
//
// Vendor data comes from systems whose file names ignore case and whose folder scans return
// names sorted: "MASTER" must be found when "master" is asked for, "*.DTA" must match "ibm.dta",
// and a folder lists the same way on every machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::mkt {

inline constexpr char kPathSep = '/';
inline constexpr std::size_t kMaxPath = 255;

// Matches a name against a mask: '*' any run, '?' one character, no regard to ASCII case.
// "*.*" matches every name, also names without a dot; "*." only names without a dot.
bool MaskMatches(std::string_view mask, std::string_view name);

// Compares two names without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);
// Orders names without regard to ASCII case (exact order breaks ties).
bool NameLess(std::string_view a, std::string_view b);

// The existing path that equals `path` component by component without regard to case; the path
// as given when it exists or when no such path exists. Existing parts keep their case.
std::string ResolveCase(const std::string& path);

// True when the path names a regular file (after resolving its case).
bool IsPlainFile(const std::string& path);
// True when the path names a folder (after resolving its case).
bool IsFolder(const std::string& path);

enum class ScanKind { PlainFiles, FilesAndFolders };

// Entry names of `dir` that match `mask`, sorted by NameLess; hidden (dot) entries are skipped.
std::vector<std::string> ScanFolder(const std::string& dir, std::string_view mask,
                                    ScanKind kind = ScanKind::PlainFiles);

// Removes a trailing "\r" (and "\n") from a line read from a text file.
void StripLineEnd(std::string& line);

}  // namespace mkt
