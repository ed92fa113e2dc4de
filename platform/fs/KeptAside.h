#pragma once
// A damaged file a program reads is kept beside itself before anything writes over it, under a
// name of its own that says when: its owner can look at it, or put it back.
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <string>

namespace vx {

// When as "yyyymmdd-hhmmss" in local time: the stamp in the name a file is kept under.
std::string KeptStamp(std::time_t When);

// "<Path>.bad-<yyyymmdd-hhmmss>" in local time, with "-2", "-3", ... after it while that name is
// taken.
std::string KeptAsideName(const std::string& Path);

// Copies the file at Path (with its permissions) to KeptAsideName(Path) and returns that name;
// when a copy kept before holds the same bytes, that copy's name instead. Throws
// std::runtime_error naming the file and why when it cannot be copied.
// A signal that interrupts the copy's reading or writing is no failure: the call is made again.
std::string KeepCopyAside(const std::string& Path);

// The name of the copy kept of the file Name of the open folder Dir before it is written in
// place: "<Name>.old-<yyyymmdd-hhmmss>" in local time ("-2", "-3", ... after it while that name
// is taken). The journal names it before the copy is made (InPlaceJournal.h).
std::string CopyNameBeforeWrite(int Dir, const std::string& Name);

// Makes CopyName, a whole copy of the file Name of the open folder Dir, in that folder (never over
// a file that is there: EEXIST then): with the file's permissions and extended attributes (its
// access list) and, where they can be given, its owner and group (where the group cannot, the
// copy's group gets what the others get), but for the writing of the group and others: no one
// but its owner may write it, so that the start may take its bytes as the save's. Made before a
// file is written in place, so that a failure midway still leaves the file whole somewhere; with
// Flush the copy and its name are on disk before the call returns. 0, or the errno of what failed;
// nothing is left under CopyName then.
int MakeCopyBeforeWrite(int Dir, const std::string& Name, const std::string& CopyName,
                        bool Flush = true);

// Gives Out, a file of the running user's beside the file Name of Dir (whose state is File) that
// tells of that file (a journal, a save's new version), the file's extended attributes, group
// and permissions where it can (where the group cannot be given, the group gets what the others
// get), but for the writing of the group and others: whoever may read or write the file may read
// it, no one else, and no one but the running user may write it.
void GiveAccessOf(int Out, int Dir, const std::string& Name, const struct stat& File);

// Tests: the read and write calls the copy makes (empty: the system's), so that a test can
// interrupt them as a signal does.
struct TKeptAsideCalls {
  std::function<ssize_t(int Fd, void* Buf, size_t Size)> Read;
  std::function<ssize_t(int Fd, const void* Buf, size_t Size)> Write;
};
void SetKeptAsideCalls(TKeptAsideCalls Calls);

}  // namespace vx
