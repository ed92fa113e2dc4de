/*
 * Lists, names, reads, writes and deletes the files of the dates folder. Names that come from the
 * user pass IsValidDateFileName before DateFilePathFor or DeleteDateFile builds a path, while
 * DateFilePath joins whatever it is given.
 */
#include "tools/timetools/DateFileFolder.h"

#include <algorithm>
#include <filesystem>

#include "core/settings/Folders.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace fs = std::filesystem;

const char* DateFileExtension(int index) {
  // Any index other than 1 and 2 gives ".txt".
  return index == 1 ? ".geo" : index == 2 ? ".hel" : ".txt";
}

std::vector<std::string> ListDateFiles(int filter) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(GetDatesFolder(), ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = e.path().filename().string();
    const std::string ext = e.path().extension().string();
    if (filter == 0 || SameTextAscii(ext, DateFileExtension(filter))) names.push_back(name);
  }
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    // Compared in lower case, so "b.txt" comes before "C.txt".
    return lower(a) < lower(b);
  });
  return names;
}

std::string DateFilePath(const std::string& name) {
  std::string folder = GetDatesFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

bool IsValidDateFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
         name != "..";
}

std::string DateFilePathFor(const std::string& name, int extensionIndex) {
  if (!IsValidDateFileName(name)) return {};
  return DateFilePath(name + DateFileExtension(extensionIndex));
}

std::string ReadDateFileText(const std::string& path) {
  try {
    // A failed read and an empty file look the same to the caller.
    return ReadWholeFile(path);
  } catch (const std::exception&) {
    return {};
  }
}

void WriteDateFileText(const std::string& path, const std::string& text) {
  WriteFileAtomically(path, text);
}

bool DeleteDateFile(const std::string& name) {
  if (!IsValidDateFileName(name)) return false;
  std::error_code ec;
  // False also when no such file exists.
  return fs::remove(DateFilePath(name), ec);
}

}  // namespace vx
