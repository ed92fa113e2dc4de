#pragma once
// A file of the backup archive, read when the archive is written rather than when it was listed:
// whatever whole file stands under its path then is read, to its end, and at the end it tells
// whether the file changed while it was read (a copy of a file half old and half new is none).
// Its identity tells where it can (platform/fs/FileIdentity.h); a file changed too lately for
// that is compared by its bytes, read again.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fs/FileIdentity.h"

struct stat;

namespace vx {

// Opens Path for reading only once it is known to be a regular file: a named pipe, a device or a
// socket (or a link to one) is never opened, since opening one can wait for good (a pipe waits for
// a writer). The descriptor, with St of the file opened; -1 with Why: the system's reason, or "it
// is not a regular file".
int OpenRegularFile(const std::string& Path, struct stat& St, std::string& Why);

class TBackupFileRead {
 public:
  explicit TBackupFileRead(std::string Path);
  ~TBackupFileRead();
  TBackupFileRead(const TBackupFileRead&) = delete;
  TBackupFileRead& operator=(const TBackupFileRead&) = delete;

  const std::string& Path() const { return path_; }
  // False when the file cannot be opened or is no regular file; Why() says why.
  bool Open();
  const std::string& Why() const { return why_; }
  // Up to Size bytes; 0 at the end, -1 (errno set) when the file cannot be read.
  ssize_t Read(void* To, size_t Size);
  // Once the end was read: whether the file still holds the bytes read.
  bool Unchanged();
  void Close();

 private:
  std::string path_;
  std::string why_;
  int fd_ = -1;
  FileIdentity opened_;
  int64_t openedAt_ = 0;
  bool racy_ = false;  // the bytes read are hashed, to be compared at the end
  uint64_t hash_ = 0;  // of the bytes read so far
};

}  // namespace vx
