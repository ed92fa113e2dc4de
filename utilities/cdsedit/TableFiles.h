// The table editor's file side: the places it offers in place of drives, and the table files of a
// folder.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct TPlace {
  std::string Caption;
  std::string Path;      // the folder shown when the place is chosen
  std::string TreeRoot;  // the top of the folder tree then
};
// "/", the home folder and the root's db folder (the one the editor starts in), those that exist;
// the db folder's tree starts at the root folder, so its neighbours show.
std::vector<TPlace> TablePlaces(const std::string& dbFolder);

// Whether a file name ends ".cds" in any case.
bool IsTableFileName(const std::string& name);
// The names of the table files of a folder, sorted without regard to case; none for a folder that
// cannot be read.
std::vector<std::string> ListTableFiles(const std::string& folder);

// The table file the start is asked to open: Given itself where it holds a '/' (a path), else
// the file of that name in Folder, found whatever its case. Empty, with Why saying so, when
// nothing is there.
std::string TableToOpen(const std::string& folder, const std::string& given, std::string& why);

}  // namespace vx
