#pragma once
// The settings files this process has read, each kept parsed and indexed until the file changes.
// Every IniFile made on a path shares the text read last; the file is read again only when what
// the file system says of it (platform/fs/FileIdentity.h) is no longer what it said when the text
// was read, so an unchanged file is read once and a change another program makes (vxfolio,
// cdsedit, an editor) is seen at the next look. A file that could have changed without its
// identity showing it (a racy one) is compared with the bytes read at each look until it settles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/IniText.h"

namespace vx::inistore {

// The text of the file now (a missing file reads as empty text, an unreadable one as empty text
// that says why).
std::shared_ptr<const IniText> Text(const std::string& Path);
// A damaged file a write kept aside before it wrote in its place: why it was damaged, and where
// it was kept.
struct KeptDamage {
  std::string Damage;
  std::string KeptAs;
};
// The text (indexed) of what a write under the file's lock has just put in place, kept as the
// file's text read now; Bytes are the bytes written. A damaged file the write kept aside is told
// by the notices until they are taken.
std::shared_ptr<const IniText> Written(const std::string& Path, IniText Text, std::string Bytes,
                                       const KeptDamage& Kept = {});
// The notices of the file's latest reading that no caller has taken yet.
IniNotices TakeNotices(const std::string& Path);
// Whether the file could not be read when last looked at, and the user has been told so (its
// notices were taken).
bool ToldUnreadable(const std::string& Path);
// How many times this process has read the file (the reads of writes included).
uint64_t Reads(const std::string& Path);
void CountRead(const std::string& Path);
// Lets go of what is kept of the file and its count of reads (a file this process is done with).
void Forget(const std::string& Path);

// For tests that count the reads of files they have just written: while one lives, the store
// takes every file's times to lie a minute further back than they do, as if it had settled.
class TSettledFiles {
 public:
  TSettledFiles();
  ~TSettledFiles();
  TSettledFiles(const TSettledFiles&) = delete;
  TSettledFiles& operator=(const TSettledFiles&) = delete;

 private:
  static constexpr int64_t kAhead = int64_t(60) * 1000000000;
};

}  // namespace vx::inistore
