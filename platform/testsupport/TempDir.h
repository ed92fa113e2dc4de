// A fresh temporary folder for one test, removed with everything in it. Every step is checked:
// a folder that cannot be made or a file that cannot be written throws, so a test never runs
// on in a folder it does not have.
#pragma once

#include <string>

namespace vx {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a trailing '/'.
  const std::string& Path() const { return path_; }
  // The folder with a trailing '/', as root folders are given.
  std::string Str() const { return path_ + "/"; }
  // The path of name below the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(const std::string& name) const { return File(name); }

  // Writes a file (binary, as given) below the folder, creating folders on the way; its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The whole file; empty text when it cannot be read.
  std::string Read(const std::string& name) const;
  // Makes a folder (and those on the way) below the folder; its path.
  std::string MakeDir(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace vx
