#pragma once
// A save renames a new file over the old one. The new file is the saving user's: where it cannot
// be given the old file's owner, group, permissions and extended attributes (its access list),
// or where the old file has other names (hard links, which would go on showing the old content),
// the rename would change the file for its other users. Such a file is written in place instead,
// as careful editors do: a whole copy of it is kept beside it first, and a journal naming both
// copies (InPlaceJournal.h), so that a failure or a kill midway never leaves it only in part.
#include <sys/stat.h>

#include <functional>
#include <string>

namespace vx {

// Gives Fd, the complete new file of a save of the file Name of the open folder Dir (AT_FDCWD:
// Name is a path) whose state is Target, that file's owner, group, permissions and extended
// attributes. False when the rename would not keep the file as its users know it: one of them
// cannot be given, or the file has other names; it is then written in place.
bool TakeTargetsPlace(int Fd, int Dir, const std::string& Name, const struct stat& Target);

// Empties the open file Out and writes the whole of the open file In over it from its start,
// flushed to disk with Flush. 0, or the errno of what failed.
int OverwriteWith(int Out, int In, bool Flush);

// Writes the bytes of the file From over the regular file Target beside it, which keeps its
// owner, group, permissions, extended attributes and names. Holding Target's lock (no other save
// writes it, no program reads it meanwhile), it writes the journal naming the copy it will make,
// makes a whole copy of Target beside it (MakeCopyBeforeWrite), then adds to the journal that the
// copy is whole; only then is Target emptied, Midway run (a test's failure at that moment; may be
// empty), the bytes written and, with Flush, flushed. The copy and the journal then go, with the
// journals of earlier writes of Target that ended midway and their copies. The journal and From
// get Target's group and permissions, so that any user who may write Target can put it back, but
// for the writing of the group and others: no one but the saving user may write them, so that
// they stay this save's word (InPlaceJournal.h). On a failure Target's old bytes are written back
// and the copy goes too; when they cannot be, the copy and the journal stay and the error names
// the copy. Throws std::system_error naming Target and why. Another program's hold of Target's
// lock (a reader's) is waited for as the thread waits for every lock (FileLock.h): a wait given
// up or put off throws ELockWaitGivenUp or ELockWaitDeferred before anything is written.
void WriteInPlace(const std::string& Target, const std::string& From, bool Flush,
                  const std::function<void()>& Midway);

// The same for the file Name of the open folder Dir and the file FromName beside it; Shown names
// the file in errors.
void WriteInPlaceAt(int Dir, const std::string& Name, const std::string& FromName,
                    const std::string& Shown, bool Flush, const std::function<void()>& Midway);

}  // namespace vx
