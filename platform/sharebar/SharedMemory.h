// The shared-memory object that holds the feed's record array. Only this user's own object, of
// the array's size and of no other user's access, is ever used: it is made new (O_EXCL, mode
// 0600) when there is none, and one that another user made first is refused with a message that
// names it and what to do.
#pragma once

#include <string>

namespace vx::sharebar {

// The record array of this user's object (SharedMemoryName) mapped for reading and writing;
// nullptr with the reason in Error.
void* MapSharedArray(std::string& error);
// The same for the object of another name ("/NAME").
void* MapSharedArray(const std::string& name, std::string& error);
void UnmapSharedArray(void* array);

// The file an object appears as ("/dev/shm/VX_SHAREBAR-<uid>").
std::string SharedMemoryFile(const std::string& name);

}  // namespace vx::sharebar
