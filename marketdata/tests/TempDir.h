// A temporary folder for one test, removed with everything in it.
#pragma once

#include <string>

namespace mkttest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file (binary, as given) below the folder, creating folders on the way.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string MakeDir(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace mkttest
