#pragma once
// Paths resolved inside one folder and never outside it, whatever symbolic links the folders on
// the way hold: every folder is opened relative to the one before it without following a link
// (O_NOFOLLOW | O_DIRECTORY), and a link met on the way is read and followed by hand only while
// its target stays inside the root. ".." is taken from the folders already opened, never asked
// of the file system, so a folder moved meanwhile cannot lead out either.
#include <memory>
#include <string>

#include "platform/fs/FileDescriptor.h"

namespace vx {

class TBeneathRoot {
 public:
  // Opens Root (following links: the root is the caller's choice). Throws std::runtime_error.
  explicit TBeneathRoot(const std::string& Root);

  enum class TResult {
    Ok,
    Outside,    // a symbolic link on the way leads out of the root
    Loop,       // too many links
    NotFolder,  // a part of the path that must be a folder is something else
    Failed,     // the system refused (errno tells)
  };
  struct TPlace {
    std::shared_ptr<const FileDescriptor> Folder;  // the open folder that holds the name
    std::string Name;                              // the last part, after links inside the root
    std::string Shown;   // the path inside the root where it went wrong, or the place found
    std::string Link;    // the link that leads out (with Outside), relative to the root
    int Error = 0;       // errno (with Failed)
  };
  // The folder and name that Relative (parts separated by '/', no "..") comes to. Missing
  // folders are made when Create is set (mode 0777 less the umask). A link as the last part is
  // followed to the file it names when it stays inside the root; the name found may not exist.
  TResult Resolve(const std::string& Relative, bool Create, TPlace& Out) const;
  // The folder Relative names (made when missing and Create is set).
  TResult OpenFolder(const std::string& Relative, bool Create, mode_t Mode, TPlace& Out) const;

  const std::string& Path() const { return root_; }

 private:
  TResult Walk(const std::string& Relative, bool Create, bool LastIsFolder, mode_t Mode,
               TPlace& Out) const;
  std::string root_;       // as given, without a trailing '/'
  std::string real_;       // the root with its links resolved
  std::shared_ptr<const FileDescriptor> fd_;
};

}  // namespace vx
