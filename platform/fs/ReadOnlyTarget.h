#pragma once
// A save puts a new file in place of the old one by a rename, which only the folder's mode can
// stop: a file the user made read-only would be replaced all the same. Every save asks here first.
#include <string>

namespace vx {

// Throws std::system_error, its what() naming Path and the reason, its code() the reason, when
// Path is an existing file the user may not write; nothing when it is not there (or no file).
// The rule is the file's own mode: an ordinary user is answered by the system (its mode, its
// access list, a file system mounted read-only); root, whom the system lets write everything, by
// the mode's bits: the owner's when root owns the file, otherwise any write bit at all, so that a
// file nobody may write is kept from root too.
void RefuseReadOnlyTarget(const std::string& Path);

}  // namespace vx
