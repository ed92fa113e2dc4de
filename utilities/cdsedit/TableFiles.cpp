/*
 * Looks up folders and table files on disk for the editor, holding no state, so a later call sees
 * the disk as it is then. The file system is asked through error codes, so a folder or entry that
 * cannot be read drops out of a result. Only the file to open gets a reason in words, and its name
 * is not checked for ".cds".
 */
#include "utilities/cdsedit/TableFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/settings/Folders.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace fs = std::filesystem;

std::vector<TPlace> TablePlaces(const std::string& dbFolder) {
  std::vector<TPlace> places = {{"/", "/", "/"}};
  std::error_code ec;
  std::string home = GetHomeFolder();
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  if (!home.empty() && home != "/" && fs::is_directory(home, ec)) places.push_back({home, home, home});
  if (!dbFolder.empty() && fs::is_directory(dbFolder, ec)) {
    std::string db = fs::absolute(dbFolder, ec).lexically_normal().string();
    if (db.empty()) db = dbFolder;
    // Must come before parent_path: the parent of "/r/db/" is "/r/db", that of "/r/db" is "/r".
    if (db.size() > 1 && db.back() == '/') db.pop_back();
    std::string top = fs::path(db).parent_path().string();
    if (top.empty()) top = db;
    places.push_back({db, db, top});
  }
  return places;
}

bool IsTableFileName(const std::string& name) {
  // At least one character must stand before the extension: "a.cds" passes, ".cds" does not.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".cds";
}

std::vector<std::string> ListTableFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A code of its own, so an entry that cannot be examined is skipped without ending the loop,
    // which stops on ec.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const std::string name = it->path().filename().string();
    if (IsTableFileName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  return names;
}

std::string TableToOpen(const std::string& folder, const std::string& given, std::string& why) {
  why.clear();
  const bool path = given.find('/') != std::string::npos;
  std::string in = folder;
  if (!in.empty() && in.back() != '/') in += '/';
  // A path is taken as spelled; only a bare name is matched whatever its case.
  const std::string file = path ? given : ResolvePathCase(in, given);
  std::error_code ec;
  if (fs::exists(file, ec)) return file;
  if (ec && ec != std::errc::no_such_file_or_directory)
    why = "cannot open \"" + file + "\": " + ec.message();
  else if (path)
    why = "there is no table \"" + given + "\"";
  else
    why = "there is no table \"" + given + "\" in \"" + folder + "\"";
  return {};
}

}  // namespace vx
