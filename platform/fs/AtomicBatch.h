#pragma once
// Many whole files replaced together, each as safely as one atomic write: every file goes to a
// temporary file beside its target, the file system is flushed once for all of them, and each is
// then renamed over its target. One flush in place of one per file makes writing a thousand
// small files fast.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FileDescriptor.h"

namespace vx {

class AtomicBatch {
 public:
  AtomicBatch() = default;
  ~AtomicBatch();  // removes the temporary files not put in place
  AtomicBatch(const AtomicBatch&) = delete;
  AtomicBatch& operator=(const AtomicBatch&) = delete;

  // Writes Data to a temporary file beside Path (beside the file it names when Path is a
  // symbolic link); false (nothing left behind) when it cannot, or when Path is a file the user
  // may not write (ReadOnlyTarget.h). The commit keeps the file's owner, group, permissions and
  // names as a single save does (AtomicFile.h), and writes Data into a named pipe or a device
  // standing there, which it never replaces (StreamWrite.h).
  bool Add(const std::string& Path, std::string_view Data);
  // Takes over Temp, a complete temporary file beside Path that the caller wrote and closed
  // (streamed data, its own permissions and dates): it is put in place or removed with the rest.
  void Adopt(const std::string& Path, std::string Temp);
  // The same for a temporary file TempName in an open folder, to be renamed over Name in that
  // folder; Shown names the file in the list of failures. Lock, when open, is a descriptor of the
  // temporary file that holds its lock until the file is in place or gone. With KeepTarget a
  // regular file standing under Name keeps its owner, group, permissions, extended attributes and
  // names (written in place where the new file cannot be given them) where the user may write
  // it; where neither can be, it is replaced by the user's own file with its permissions, and
  // named in OwnersLost.
  void AdoptAt(std::shared_ptr<const FileDescriptor> Folder, std::string TempName, std::string Name,
               std::string Shown, FileDescriptor Lock = {}, bool KeepTarget = false);
  std::size_t Size() const { return Files.size(); }
  // Flushes every added file to disk and renames each over its target, in the order added (a
  // later file of the same name wins). Returns the targets that could not be put in place, a
  // file given by path that the user may not write among them.
  std::vector<std::string> Commit();
  // The files of the last commit put in place as the user's own where another owner's or group's
  // file stood whose owner and group they could not be given (AdoptAt's KeepTarget), by Shown.
  const std::vector<std::string>& OwnersLost() const { return LostOwners; }

 private:
  // What becomes of a file that stands where a new one goes.
  enum class TStanding {
    Replaced,        // the new file takes its place as it is
    Kept,            // its owner, group, permissions and names are kept (InPlaceWrite.h)
    KeptWhereItCan,  // the same where the user may write it, else replaced with its permissions
  };
  struct Pending {
    std::shared_ptr<const FileDescriptor> Folder;  // none: Temp and Target are whole paths
    std::string Target, Temp;
    std::string Given;  // the path as added (Target is what a symbolic link there names)
    FileDescriptor Lock;
    TStanding Standing = TStanding::Replaced;
    std::optional<std::string> Stream;  // the data to write into a pipe or device: no Temp
  };
  // Puts the flushed file P in place: false when it cannot be.
  bool PutInPlace(const Pending& P);
  // Takes the batch's lock on Folder (StaleSaves.h) once, after the leftovers there went when
  // ClearFirst.
  void HoldFolder(const std::string& Folder, bool ClearFirst);
  std::vector<Pending> Files;
  // The folders the batch writes in, each with its lock (none where it could not be taken), held
  // until the batch is done.
  std::map<std::string, FileDescriptor> Folders;
  std::vector<std::string> LostOwners;
};

}  // namespace vx
