#pragma once
// Whole-file replacement that never leaves a half-written file behind: the data goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over the target (or, where
// a rename would change the file for its other users, written over it in place with a whole copy
// kept aside meanwhile: InPlaceWrite.h).
#include <functional>
#include <string>
#include <string_view>

#include "platform/fs/FileDescriptor.h"

namespace vx {

// Replaces Path with Data. Throws std::runtime_error (with the OS message) on failure; the old
// file is then as it was (or, written in place, kept whole under the name the message gives) and
// the temporary file removed.
void WriteFileAtomically(const std::string& Path, std::string_view Data);

// The same for scratch files that need not outlive a crash of the machine (undo copies): the
// rename still keeps a half-written file from ever standing under Path, but nothing waits for
// the disk.
void WriteScratchFile(const std::string& Path, std::string_view Data);

// The same with the data handed over in pieces: Produce calls Put with each piece in order.
void WriteFileAtomically(
    const std::string& Path,
    const std::function<void(const std::function<void(std::string_view)>& Put)>& Produce);

// A file written beside its target and put in place in one step. It is made in the target's
// folder when the guard is made (a symbolic link's target: see SaveTargetOf); it is removed again
// unless a commit put it in place, so a failure or an exception on the way never leaves it behind.
// A target that is a named pipe or a device is never replaced: the data waits in a file of no
// name, reached by TempPath, and the commit writes it into the target (StreamWrite.h).
// Errors throw std::runtime_error.
class AtomicSave {
 public:
  // Flush false: Commit neither waits for the data nor for the folder entry to reach the disk.
  explicit AtomicSave(std::string Path, bool Flush = true);
  ~AtomicSave();
  AtomicSave(const AtomicSave&) = delete;
  AtomicSave& operator=(const AtomicSave&) = delete;

  void Write(std::string_view Data);
  // Flushes the data to disk and renames it over the target, which it gives the target's owner,
  // group and permissions; where it cannot, or the target has other names (hard links), the
  // target is written in place, a whole copy kept aside meanwhile (InPlaceWrite.h). A target the
  // user may not write is refused (ReadOnlyTarget.h) and stays as it is, as does a named pipe
  // or device that cannot be written into.
  void Commit();
  // Flushes the data and puts it in place only when the target does not exist: false when it
  // does (another program made it meanwhile, or it is a pipe or a device), which it keeps.
  bool CommitIfAbsent();
  const std::string& TempPath() const { return Temp; }
  // What the temporary file holds, however it was written (a writer given TempPath). Read
  // through the guard's own descriptor: the file's lock, which the guard holds, stands in the way
  // of every other read. Throws std::system_error naming the target when it cannot be read.
  std::string Written() const;

 private:
  // Gives the file the target's owner, group and permissions, flushes and closes it; false when
  // the target is to be written in place instead.
  bool Finish();
  std::string Path;
  std::string Temp;
  FileDescriptor Fd;
  FileDescriptor Lock;  // closed with the guard, after its destructor removed the file
  bool Flush = true;
  bool Committed = false;
  bool Stream = false;  // the target is written into, not replaced
};

// The mkstemp template of a temporary file beside Path: "." + Path's name + Suffix (which ends
// in "XXXXXX") in Path's folder. The name part is shortened, on a character boundary, so that the
// temporary name fits in a folder entry (255 bytes) even where Path's own name just fits.
std::string TemporaryTemplate(const std::string& Path, std::string_view Suffix);

// The file a save to Path replaces: Path itself, or, when Path is a symbolic link, the file the
// chain of links ends at (a relative link is read from its own folder). Renaming over the link
// would put a plain file in its place and leave the file it names unchanged.
std::string SaveTargetOf(const std::string& Path);

// Waits until the folder entry of a file just renamed (or linked) into Path's folder is on disk.
void SyncFolderOf(const std::string& Path);

// Reads a whole file, never one half written (WholeRead.h); throws std::system_error when it
// cannot be opened or read: its what() names the file and the reason, its code() is the system's
// reason alone; TCutFileError when a save of it was cut off and it cannot be put back.
std::string ReadWholeFile(const std::string& Path);

// Test hook run after the temporary file is complete and before the rename (empty = none); for a
// file written in place, once its copy is kept aside and the file emptied, before the data is
// written. It may throw to simulate a failure at that moment.
void SetAtomicSaveHook(std::function<void(const std::string& TempPath)> Hook);

}  // namespace vx
