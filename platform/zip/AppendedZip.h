#pragma once
// A zip archive that follows other bytes in one file (a program with an archive appended).
// Joining writes the program, then the archive with every offset it records moved by the
// program's length, so the result is a standard archive any zip reader opens. Locating finds the
// archive from the end of a file, whether its offsets were moved that way or the parts were simply
// concatenated.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vx {

struct ZipLocation {
  uint64_t Base = 0;        // file offset from which the archive's recorded offsets count
  uint64_t Entries = 0;     // entries in the central directory
  uint64_t CentralDir = 0;  // file offset of the central directory
  bool Zip64 = false;       // the archive has zip64 end records
};

// Reads Size bytes at Offset into Out; false when they cannot be read.
using ReadAtFn = std::function<bool(uint64_t Offset, void* Out, size_t Size)>;

// The archive at the end of a file of FileSize bytes, or none when the file does not end with
// one (no end record, or records that do not agree with each other or with the file's size).
std::optional<ZipLocation> LocateZip(uint64_t FileSize, const ReadAtFn& ReadAt);
std::optional<ZipLocation> LocateZipInFile(const std::string& Path);

// Writes Stub followed by the archive Zip to Target: the archive's central directory entries,
// end record and zip64 records get offsets counted from the start of Target (entries whose
// offset no longer fits 32 bits get a zip64 field, and zip64 end records are added when needed).
// Target is replaced atomically and made executable (0755). Throws std::runtime_error naming
// the step that failed; Target is then unchanged.
void JoinSelfExtracting(const std::string& Stub, const std::string& Zip, const std::string& Target);

// The same central-directory rewrite on an archive held in memory: its offsets moved by Shift.
// Exposed for tests of large offsets that no test can write to disk. Throws on a damaged archive.
std::string ShiftZipTail(const std::string& CentralDirAndEnd, uint64_t CentralDirOffset,
                         uint64_t Shift);

}  // namespace vx
