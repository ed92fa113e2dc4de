// Path items, C streams over a path and folder scans: what every reader stands on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vx::mkt {

// A path of at most 255 characters.
class DiskItem {
 public:
  virtual ~DiskItem() = default;

  virtual void Reset() = 0;
  // Cuts the path at its last separator when that is neither the first nor the last character.
  virtual bool ParentDir();
  // Ensures a trailing separator (unless the path is empty), then appends the name.
  virtual bool AppendPath(const std::string& name);

  bool SetPath(const std::string& text);
  bool SetPath() {
    path_.clear();
    return true;
  }
  // Appends when the result fits in 255 characters; the path is unchanged otherwise.
  bool Append(const std::string& text);
  bool AppendExtension(const std::string& ext);

  const std::string& Path() const { return path_; }

 protected:
  std::string path_;
};

// A C stream over a path with an open flag.
class File : public DiskItem {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() override;

  // Clears the open flag; the stream itself is left alone.
  void Reset() override { open_ = false; }

  // path := dir, then the name as a component. 0, or -3 already open, -9 empty or too long a
  // path, -2 when the path is no plain file or cannot be opened. File names are looked up
  // without regard to case.
  int32_t OpenIn(const std::string& dir, const std::string* name, const char* mode);
  int32_t OpenIn(const std::string& dir, const std::string& name, const char* mode) {
    return OpenIn(dir, &name, mode);
  }
  void CloseFile();
  bool IsOpen() const { return open_ && stream_ != nullptr; }

  // Reads one block of `size` bytes; true when it was read whole.
  virtual bool ReadRecord(void* buffer, std::size_t size);
  // Reads one text line without its line end ("\n", "\r\n"); false at the end of the file.
  bool ReadLine(std::string& line);
  bool Seek(int64_t offset, int origin);
  int64_t Tell() const;
  int64_t FileLength() const;
  bool AtEnd() const;
  // The opened file's real path (case resolved).
  const std::string& OpenedPath() const { return openedPath_; }

 protected:
  std::FILE* stream_ = nullptr;
  bool open_ = false;
  std::string openedPath_;
};

// Marks a file read as text lines.
class TextFile : public File {};

// A folder scan over the path: plain files matching a mask, sorted by name without regard to
// case, hidden entries skipped.
class Directory : public DiskItem {
 public:
  Directory() { Reset(); }
  void Reset() override;
  // The next entry name, or an empty text at the end. The first call after Reset scans.
  std::string Next(const std::string& mask);
  const std::string& Found() const { return found_; }

 private:
  bool first_ = true;
  std::vector<std::string> entries_;
  std::size_t pos_ = 0;
  std::string found_;
};

}  // namespace mkt
