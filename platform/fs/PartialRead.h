#pragma once
// A file the program reads and later writes back (a workspace, a list of alerts, a table, ...) may
// hold something its reader cannot take where its own things belong: an element of another name,
// a value out of range, a row set under another name. Reading on without it would lose it at the
// next save. Such a read is a partial read: it is named once, with the file and what was left out,
// and the file as it was is kept beside itself before anything writes over it.
#include <string>
#include <vector>

namespace vx {

// Heading, then the things named (at most TPartialRead::kNamed of them, one a line), then how
// many more there are of Count: the list every message about a file read in part gives.
std::string LeftOutList(const std::string& Heading, const std::vector<std::string>& Named,
                        size_t Count);

class TPartialRead {
 public:
  explicit TPartialRead(std::string Path);

  // One thing the reader did not take, said as a user would look for it in the file:
  // "line 12: the element <Chart> is no window of a workspace".
  void LeftOut(std::string What);

  bool Partial() const { return count_ > 0; }
  size_t Count() const { return count_; }
  const std::vector<std::string>& Named() const { return named_; }
  const std::string& Path() const { return path_; }

  // Copies the file to "<name>.bad-<time>" (once) when the read was partial. False when the copy
  // could not be made: the file must then not be written over, and Describe() says why.
  bool KeepAside();
  const std::string& KeptAs() const { return keptAs_; }

  // The one message: the file, what was left out (the first few, then how many more), and where
  // the file as it was is kept (or why it could not be kept). Empty when nothing was left out.
  std::string Describe() const;

  // True unless the read was partial and the file could not be kept: then a save would lose what
  // was left out, and must be refused with Describe().
  bool MayWriteOver() const { return !Partial() || !keptAs_.empty(); }

  // At most this many things are named in the message.
  static constexpr size_t kNamed = 8;

 private:
  std::string path_;
  std::vector<std::string> named_;
  size_t count_ = 0;
  std::string keptAs_;
  std::string keepError_;
};

}  // namespace vx
