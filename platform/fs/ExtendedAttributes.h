#pragma once
// A file's extended attributes, its access list among them (the "system.posix_acl_access"
// attribute the system keeps it in), are part of the file to its users as its owner and mode
// are: a new file that takes its place takes them too.
#include <string>

namespace vx {

// Gives the open file Fd exactly the extended attributes of the file Name of the open folder Dir
// (AT_FDCWD: Name is a path; a symbolic link there is not followed): each of them, and none it
// does not have. False when one cannot be read or given (an attribute only root may set, a file
// system that takes none).
bool TakeExtendedAttributes(int Fd, int Dir, const std::string& Name);

}  // namespace vx
