#pragma once
// Small zip archives for the tests: written with libzip, or byte by byte where libzip would not
// write the form a test needs (zip64 end records on a small archive).
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx::zipfix {

struct Entry {
  std::string Name;
  std::string Data;
  bool Link = false;  // stored as a Unix symbolic link whose target is Data
  time_t MTime = 0;   // 0: now
  uint32_t Mode = 0;  // Unix type and permission bits stored with the entry (0: none)
};

inline void WriteZip(const std::string& Path, const std::vector<Entry>& Entries) {
  int err = 0;
  zip_t* za = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) throw std::runtime_error("zip_open");
  for (const Entry& e : Entries) {
    // A name ending in '/' is a folder entry.
    const bool folder = !e.Name.empty() && e.Name.back() == '/';
    zip_source_t* src = folder ? nullptr : zip_source_buffer(za, e.Data.data(), e.Data.size(), 0);
    zip_int64_t i = folder ? zip_dir_add(za, e.Name.c_str(), 0)
                           : zip_file_add(za, e.Name.c_str(), src, ZIP_FL_OVERWRITE);
    if (i < 0) throw std::runtime_error(zip_strerror(za));
    if (e.Mode)
      zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.Mode << 16);
    if (e.Link)
      zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(S_IFLNK | 0777) << 16);
    if (e.MTime) zip_file_set_mtime(za, zip_uint64_t(i), e.MTime, 0);
  }
  if (zip_close(za) != 0) throw std::runtime_error(zip_strerror(za));
}

inline std::string Slurp(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void Spit(const std::string& Path, const std::string& Data) {
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  std::ofstream(Path, std::ios::binary) << Data;
}

// Names in the archive's order, read with libzip from the whole file (no offset help).
inline std::vector<std::string> ZipNames(const std::string& Path) {
  int err = 0;
  zip_t* za = zip_open(Path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za)
    throw std::runtime_error("libzip cannot open " + Path + " (" + std::to_string(err) + ")");
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
    names.push_back(zip_get_name(za, i, ZIP_FL_ENC_RAW));
  zip_discard(za);
  return names;
}

inline std::string ZipEntryText(const std::string& Path, const std::string& Name) {
  int err = 0;
  zip_t* za = zip_open(Path.c_str(), ZIP_RDONLY, &err);
  if (!za) throw std::runtime_error("zip_open");
  zip_stat_t st;
  zip_stat(za, Name.c_str(), 0, &st);
  zip_file_t* f = zip_fopen(za, Name.c_str(), 0);
  std::string out(st.size, '\0');
  zip_fread(f, out.data(), st.size);
  zip_fclose(f);
  zip_discard(za);
  return out;
}

// Runs a shell command; its exit status, its output (both streams) in Output.
inline int Run(const std::string& Command, std::string& Output, const std::string& OutFile) {
  int status = std::system((Command + " >'" + OutFile + "' 2>&1").c_str());
  Output = Slurp(OutFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CRC-32 of the zip format, bit by bit.
inline uint32_t Crc32(const std::string& Data) {
  uint32_t c = 0xFFFFFFFF;
  for (unsigned char b : Data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline void Le(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// A one-entry stored archive ending with zip64 end records, its entry's offset in a zip64 field.
inline std::string HandMadeZip64(const std::string& Name, const std::string& Data) {
  const uint32_t Crc = Crc32(Data);
  std::string z;
  Le(z, 0x04034b50, 4);
  Le(z, 45, 2);
  Le(z, 0, 2);
  Le(z, 0, 2);     // stored
  Le(z, 0, 2);     // time
  Le(z, 0x21, 2);  // 1980-01-01
  Le(z, Crc, 4);
  Le(z, Data.size(), 4);
  Le(z, Data.size(), 4);
  Le(z, Name.size(), 2);
  Le(z, 0, 2);
  z += Name + Data;
  const uint64_t cd = z.size();
  Le(z, 0x02014b50, 4);
  Le(z, 45, 2);
  Le(z, 45, 2);
  Le(z, 0, 2);
  Le(z, 0, 2);
  Le(z, 0, 2);
  Le(z, 0x21, 2);
  Le(z, Crc, 4);
  Le(z, Data.size(), 4);
  Le(z, Data.size(), 4);
  Le(z, Name.size(), 2);
  Le(z, 12, 2);  // extra: zip64 field with the offset
  Le(z, 0, 2);
  Le(z, 0, 2);
  Le(z, 0, 2);
  Le(z, 0, 4);
  Le(z, 0xFFFFFFFF, 4);
  z += Name;
  Le(z, 1, 2);
  Le(z, 8, 2);
  Le(z, 0, 8);
  const uint64_t cdSize = z.size() - cd;
  const uint64_t rec = z.size();
  Le(z, 0x06064b50, 4);
  Le(z, 44, 8);
  Le(z, 45, 2);
  Le(z, 45, 2);
  Le(z, 0, 4);
  Le(z, 0, 4);
  Le(z, 1, 8);
  Le(z, 1, 8);
  Le(z, cdSize, 8);
  Le(z, cd, 8);
  Le(z, 0x07064b50, 4);
  Le(z, 0, 4);
  Le(z, rec, 8);
  Le(z, 1, 4);
  Le(z, 0x06054b50, 4);
  Le(z, 0, 2);
  Le(z, 0, 2);
  Le(z, 0xFFFF, 2);
  Le(z, 0xFFFF, 2);
  Le(z, 0xFFFFFFFF, 4);
  Le(z, 0xFFFFFFFF, 4);
  Le(z, 0, 2);
  return z;
}

}  // namespace zipfix
