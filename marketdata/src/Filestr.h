// Paths held as text with their own input stream and folder scan (used by the tick-bar reader).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vx::mkt {

// A path text with an input stream.
class StrItem {
 public:
  virtual ~StrItem() = default;

  void SetPath(const std::string& text) { path_ = text; }
  const std::string& Path() const { return path_; }
  // Cuts the text at its last separator when that is neither the first nor the last character.
  bool CutAtLastSeparator();
  // Adds a separator unless the text is empty or already ends in one.
  void EnsureSeparator();
  void AppendName(const std::string& name);
  void AppendExtension(const std::string& ext);
  // True when the path names a plain file (its name found without regard to case).
  bool Exists() const;
  // The path with its existing parts in their real case, for handing to other components.
  std::string RealPath() const;

  // Folder scan over the folder part of the path text: plain files matching the mask, sorted
  // by name without regard to case. The found name is kept; empty at the end.
  bool FindFirst(const std::string& dir, const std::string& mask);
  bool FindNext();
  const std::string& FoundName() const { return found_; }

 protected:
  std::string path_;
  std::vector<std::string> entries_;
  std::size_t pos_ = 0;
  std::string found_;
};

// The path opened as a binary input stream for reading records.
class StrFile : public StrItem {
 public:
  bool OpenBinary();
  void Close() { stream_.close(); }
  bool IsOpen() const { return stream_.is_open(); }
  bool ReadBlock(void* buffer, std::size_t size);
  bool SeekTo(int64_t offset);
  int64_t Length();

 private:
  std::ifstream stream_;
};

// A path text with a folder scan and a two-digit number whose digits sit at a cursor in the
// path text (tick files numbered within one name).
class StrDirectory : public StrItem {
 public:
  void SetNumberCursor(std::size_t pos) { cursor_ = pos; }
  std::size_t NumberCursor() const { return cursor_; }
  int Number() const { return number_; }
  // Reads the two digits at the cursor as the number; false when they are no two digits.
  bool ReadNumber();
  // Writes the number as two digits at the cursor; false when the cursor lies outside the text.
  bool SetNumber(int n);

 private:
  std::size_t cursor_ = std::string::npos;
  int number_ = 0;
};

}  // namespace mkt
