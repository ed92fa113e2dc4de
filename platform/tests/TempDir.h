/*
 * Makes a uniquely named folder under /tmp, hands out paths inside it, and deletes it with its
 * contents on destruction.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TempDir {
  std::filesystem::path Path;
  TempDir() {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/vxtest.XXXXXX";
    Path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(Path); }
  std::string Str() const { return Path.string() + "/"; }
  std::string File(const std::string& Name) const { return (Path / Name).string(); }
  void Write(const std::string& Name, const std::string& Text) const {
    // The temporary stream closes at the end of this statement, so a following Read sees the whole
    // text.
    std::ofstream(Path / Name, std::ios::binary) << Text;
  }
  std::string Read(const std::string& Name) const {
    std::ifstream in(Path / Name, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives "", just as an empty one does.
    ss << in.rdbuf();
    return ss.str();
  }
};
