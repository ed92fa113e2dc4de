#pragma once
// Whether a file changed since it was read, told from what the file system says of it: the one
// rule for every reader that keeps what it read (settings, the file library's folders, the table
// editor, the backup).
//
// A file system stamps a change with the tick of its clock: a few milliseconds on local disks,
// whole seconds (two on some) on shared and removable ones. A file changed again within the tick
// of the change before can keep every time it had, even its size, so equal identities prove
// nothing about a file whose change time lies that close to the moment it was read: such a file
// is "racy" and must be compared by its bytes (or read again). Once the change time lies clearly
// before the read, any later change moves it. The change time is the one to go by, as no program
// can set it back (the modification time can be set to anything, and copies keep the original's);
// one ahead of this machine's clock, on a share, is not past yet.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace vx {

struct FileIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{}, Changed{};

  // Equal when both are missing, or both are the same file with the same size and times.
  bool operator==(const FileIdentity& Other) const;

  // The file at Path (links followed); a file that cannot be stated is missing.
  static FileIdentity Of(const std::string& Path);
  // The file open as Fd.
  static FileIdentity OfOpen(int Fd);
  static FileIdentity FromStat(const struct stat& St);
};

// The clock files are stamped by, in nanoseconds: taken before a file is looked at and read, it
// is the ReadAt of the rules below.
int64_t FileClockNow();

// How close to a read a change time must lie for the file to be racy: whole seconds and a tenth
// for times without a fraction of a second, else a few ticks of any kernel's clock.
int64_t RacyMargin(const FileIdentity& Id);

// Whether the file, seen as Id by a look begun at ReadAt, could change again without its
// identity showing it. A missing file is never racy.
bool IsRacy(const FileIdentity& Id, int64_t ReadAt);

// Whether a file seen as Then by a read begun at ReadAt is still what was read, now that it is
// seen as Now, by its identity alone. False means "not known": the caller compares the bytes or
// reads the file again.
bool UnchangedByIdentity(const FileIdentity& Then, int64_t ReadAt, const FileIdentity& Now);

}  // namespace vx
