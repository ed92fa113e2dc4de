#pragma once
// What saves killed half-way (a kill, a power cut) left in the folders the programs save into,
// cleared when the program's first copy starts (platform/fs/StaleSaves.h): the root and its
// folders, the workspace groups (a group folder that is a link to a folder elsewhere too) and
// the folder of the workspace the program opens at start, wherever that lies.
#include <string>

namespace vx {

// Clears them, and puts back whole each file a save left cut short while it wrote it in place.
// Returns the message that says what became of each such file and its copies, and names each
// file kept because it held the only copy of what its save wrote, and where it is kept; empty
// when there was none.
std::string ClearSaveLeftovers();

}  // namespace vx
