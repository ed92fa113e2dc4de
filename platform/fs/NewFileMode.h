#pragma once
// The permissions a file the program makes anew is given: what the user's umask leaves of
// read and write for all (0666), as every other program's new files get. In a folder shared by a
// group whose users keep a umask of 002, the group may then write what each of them makes.
#include <sys/types.h>

namespace vx {

// The user's umask, read without changing it where the system tells it.
mode_t UserUmask();

// 0666 less the umask.
mode_t NewFileMode();

}  // namespace vx
