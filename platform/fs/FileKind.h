#pragma once
// The program's own files are plain files, but something else may stand in a file's place: a
// named pipe, whose opening waits for a program at its other end, a device, which may give bytes
// without end, a socket or a folder. A whole read refuses such a file before it opens it, and a
// save writes into a pipe or a character device as into a stream (StreamWrite.h) and refuses the
// rest: a rename would put a plain file in its place for good. Why, in the words of a system
// error, so that every message that says the system's reason says this one too.
#include <sys/types.h>

#include <optional>
#include <system_error>

namespace vx {

enum class TFileKindFault {
  Folder = 1,     // "it is a folder, not a file"
  NamedPipe,      // "it is a named pipe, not a file"
  Device,         // "it is a device, not a file"
  Socket,         // "it is a socket, not a file"
  NoReader,       // "no program reads the named pipe"
  ReaderStalled,  // "the program reading it takes nothing more"
  ReaderGone,     // "the program reading it stopped before the end"
};

std::error_code MakeErrorCode(TFileKindFault Fault);

// What a file of Mode is, when it is no plain file (nor a symbolic link, which names one).
std::optional<TFileKindFault> NoPlainFile(mode_t Mode);

}  // namespace vx
