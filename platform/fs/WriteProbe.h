#pragma once
// Opening a data file for reading while denying others the right to write it. Linux has no share
// modes; the stand-in is a read lease probe: the kernel grants a read lease (F_SETLEASE with
// F_RDLCK) on a read-only descriptor only while no descriptor of the file is open for writing, in
// this process or any other. Refused with EAGAIN or EBUSY: someone holds the file for writing.
// Limits: a lease needs the caller to own the file (or CAP_LEASE) and a local file system; where
// the kernel refuses for other reasons (EACCES, EINVAL: another owner, NFS, some overlays) the
// file counts as free. A writer that opens the file after the probe is not kept out.
#include <string>

namespace vx {

// Holds a read-only descriptor of the file while it lives; Ok() is false when the file could not
// be opened or is held for writing.
class TDenyWriteOpen {
 public:
  explicit TDenyWriteOpen(const std::string& Path);
  ~TDenyWriteOpen();
  TDenyWriteOpen(const TDenyWriteOpen&) = delete;
  TDenyWriteOpen& operator=(const TDenyWriteOpen&) = delete;
  bool Ok() const { return fd_ >= 0; }
  // Why it failed: 0, or the errno of the open or of the lease (EAGAIN / EBUSY when held).
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// True when some descriptor of the file is open for writing (as far as the probe can tell).
bool IsFileHeldForWriting(const std::string& Path);

}  // namespace vx
