#pragma once
// The lock file beside a file that programs read, change and write back whole (a settings file,
// a list of alerts): ".<name>.lock" in the folder of the file a save writes, spelled one way
// whatever the way there, so that two symbolic links to one file take one lock, and a thread
// holding it takes it again. A FileLock on it is held over the read, the change and the write.
#include <string>

namespace vx {

std::string SideLockPath(const std::string& LinkOrPath);

}  // namespace vx
