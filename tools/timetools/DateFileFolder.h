// The date files of the "Dates" folder as the date chooser and its editor keep them: the list
// under a filter, the names a file may be saved under (never a path: a name with '/', '\' or
// ".." is refused), and reading, writing and deleting a file of the folder.
#pragma once

#include <string>
#include <vector>

namespace vx {

// The chooser's filters: 0 "All files" (every file), 1 "*.geo", 2 "*.hel"; the editor's
// extensions by the same index: ".txt", ".geo", ".hel".
std::vector<std::string> ListDateFiles(int filter);
const char* DateFileExtension(int index);

// The Dates folder's file of a listed name.
std::string DateFilePath(const std::string& name);
// A plain file name: not empty, no '/' or '\', not "." or "..".
bool IsValidDateFileName(const std::string& name);
// The Dates folder's file of the name with the extension of the index; empty for a name that is
// not valid.
std::string DateFilePathFor(const std::string& name, int extensionIndex);

// The text of a file; empty when it cannot be read.
std::string ReadDateFileText(const std::string& path);
// Through the atomic save; throws std::runtime_error with the reason (the old file stays).
void WriteDateFileText(const std::string& path, const std::string& text);
// A listed file of the folder; false when it could not be deleted.
bool DeleteDateFile(const std::string& name);

}  // namespace vx
