// What the file library knows of a data folder: its securities from the master files, and the
// columns of their data files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vx::msfl {

struct Security {
  uint32_t fileNumber = 0;
  std::string symbol;
  std::string name;
  char periodicity = 'D';
  uint8_t interval = 0;
  uint8_t fields = 0;        // MSFL_FIELD_* bits
  int32_t recordLength = 0;  // bytes per data record (the header record has the same size)
  int32_t firstDate = 0;     // YYYYMMDD
  int32_t lastDate = 0;
};

class FolderNames;

// The securities of a folder in file-number order: MASTER entries completed by EMASTER (or
// EMASTER's entries when there is no MASTER), and XMASTER entries (file numbers above 255). Damaged
// or missing master files contribute what can be read. False when the folder has no master file.
bool ReadFolder(const FolderNames& names, std::vector<Security>& out);
// The data file name of a security: F<n>.DAT up to 255, F<n>.MWD above.
std::string DataFileName(uint32_t fileNumber);

// The nearest whole number of a value in 0..1e7 (halves away from zero), without a library
// call: these run once a record.
inline int32_t RoundedPositive(float v) { return static_cast<int32_t>(double(v) + 0.5); }
// YYYYMMDD from the stored YYMMDD or YYYMMDD number (years counted from 1900); 0 for a number
// that is no such date.
inline int32_t FullDate(float stored) {
  if (!(stored > 0.0f) || stored > 9999999.0f) return 0;
  return RoundedPositive(stored) + 19000000;
}
// HHMMSST (tenths of a second) from the stored HHMMSS number; 0, midnight, for a number that is
// no such time (negative, not finite, or of more than six digits).
inline int32_t FullTime(float stored) {
  if (!(stored >= 0.0f && stored < 1000000.0f)) return 0;
  return RoundedPositive(stored) * 10;
}

// An open data file: record count and record decoding by the security's field bits. The file is
// read in blocks of whole records from the header on; a file that fits in one block is read once,
// however often its data is read from the beginning.
class DataFile {
 public:
  ~DataFile();
  bool Open(const std::string& path, const Security& security);
  uint32_t RecordCount() const { return count_; }
  bool SeekBegin();
  // The next record's values in the order date, time, open, high, low, close, volume, open
  // interest (absent fields 0); false at the end of the data.
  bool Next(float values[8]);

 private:
  // Reads the block of records that starts at `offset` into the buffer; false when no record.
  bool ReadBlock(int64_t offset);

  int fd_ = -1;
  int32_t recordLength_ = 0;
  int column_[8] = {};  // 0-based byte offset of each field, -1 when absent
  uint32_t count_ = 0;
  uint32_t read_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  std::size_t bufferSize_ = 0;
  int64_t bufferOffset_ = 0;  // the file offset of the buffer's first byte
  std::size_t bufferPos_ = 0;
  std::size_t bufferEnd_ = 0;
  bool wholeFile_ = false;  // the buffer holds the file from its start to its end
};

}  // namespace msfl
