/*
 * Creates a uniquely named folder under the system's temporary directory, fills it on request and
 * deletes it in the destructor. Paths handed out are valid only while the object lives.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace mkttest {

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer.
  std::string tmpl = (fs::temp_directory_path() / "mkttest-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failure there instead of throwing, which would end the
  // program if it left a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

std::string TempDir::MakeDir(const std::string& name) const {
  const fs::path p = fs::path(path_) / name;
  fs::create_directories(p);
  return p.string();
}

}  // namespace mkttest
