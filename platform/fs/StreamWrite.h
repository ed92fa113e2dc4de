#pragma once
// A save whose target is a named pipe a program reads, or a character device (a link to
// /dev/null), writes into it as into a stream, and it stays what it is: a rename would put a
// plain file in its place. Nothing here waits without end: a pipe nobody reads is refused at once,
// and a reader that stops taking is given up after a while.
#include <chrono>
#include <string>
#include <string_view>

namespace vx {

// How long a write into a stream waits for its reader to take more.
inline constexpr std::chrono::milliseconds kStreamStall{30000};

// Whether a save to Target (its links followed: SaveTargetOf) writes into it, or refuses it, in
// place of replacing it: something stands there that is neither a plain file nor a folder.
bool IsStreamTarget(const std::string& Target);

// Writes Data into the named pipe or character device Target. Throws std::system_error naming
// Target and why (FileKind.h): a pipe nobody reads, a reader that takes nothing for Stall or goes
// before the end, a block device or a socket; else the system's reason.
void WriteIntoStream(const std::string& Target, std::string_view Data,
                     std::chrono::milliseconds Stall = kStreamStall);

}  // namespace vx
