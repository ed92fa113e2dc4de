#pragma once
// A file a save may write in place (InPlaceWrite.h) is, for a moment, empty or half written. A
// program reads it whole all the same: it holds the file's lock shared while it reads, which the
// save holds alone while it writes; and where a journal beside it says that a save of it was cut
// off (InPlaceJournal.h), by whichever of its names it is read, it first puts the file back whole,
// as the next start would, when the user may write it. Where the user may not, the file is not
// read: the error names it, its whole copies and whose save it was; nor where another user could
// have written the journal: the error names the journal and what it names.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/InPlaceJournal.h"

namespace vx {

// A file a save cut off while it wrote it in place, which cannot be put back.
class TCutFileError : public std::runtime_error {
 public:
  TCutFileError(const std::string& Path, const TCutWrite& Cut);
  // Why it is not read, after the file's name: "a save of it by ... was cut off ...".
  const std::string& Reason() const { return Reason_; }
  const TCutWrite& Cut() const { return Cut_; }

 private:
  std::string Reason_;
  TCutWrite Cut_;
};

// Opens Path for reading whole. Its lock is held shared while the descriptor is open (a file
// that takes no lock, or a folder, is opened all the same); another program's write of it in place
// is waited for as the thread waits for every lock (FileLock.h: ELockWaitGivenUp or
// ELockWaitDeferred when that wait is given up or put off). Throws std::system_error (the file
// and the system's reason) when it cannot be opened, or when it is a named pipe, a device or a
// socket (FileKind.h), which it never waits for; TCutFileError when it is cut.
FileDescriptor OpenForReading(const std::string& Path);

// The files reads put back whole since the last call (they are named once, by the start).
std::vector<TCutWrite> TakeReadPutBacks();

}  // namespace vx
