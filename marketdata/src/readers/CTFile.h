// Master-file folders ("CT", "MS", "MSA"): a "master" of 53-byte entries, one data file of
// Microsoft Binary Format columns per security and an optional column description.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// Which column (1-based, 0 = absent) holds each of the eight fields, and each field's format.
struct CTColumns {
  enum Field { Date, Time, Open, High, Low, Close, Vol, OI, Count };
  std::array<int32_t, Count> column{};
  std::array<int32_t, Count> format{};
};

inline constexpr std::size_t kMasterRecordSize = 53;
using MasterRecord = std::array<uint8_t, kMasterRecordSize>;

// The default layout of a data file with `fields` columns; false when it has none (below 5).
// `intraday` marks an intraday security: its 7 columns carry a time in place of open interest.
bool DefaultColumns(int32_t fields, bool intraday, CTColumns& out);
// Applies a column description file's lines to the layout (fields it does not name keep theirs).
void ApplyColumnFile(File& file, CTColumns& layout);
// The 17-byte key of a master entry (16 bytes of text, zero-filled, and the periodicity letter).
std::array<char, 17> MasterKey(const MasterRecord& entry, bool bySymbol);
// Keys compare over 17 characters without regard to case, stopping at a zero byte.
bool MasterKeyEquals(const std::array<char, 17>& key, const std::string& name);
bool IsSubFolderEntry(const MasterRecord& entry);

class CTFile : public MktFile {
 public:
  using MktFile::MktFile;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t OpenPart(const std::string& dir, const std::string& name, int32_t part, int32_t count,
                   double fromDate) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;

 private:
  bool BySymbol() const;
  // Open's steps up to the record count (entry, layout, data file, Info's count, dates and
  // fields): 0 or a negative result.
  int32_t OpenData(const std::string& dir, const std::string& name);
  // The highest price of the records from `first` on, at most `count` of them and none from an
  // end-of-data mark on; `read` the records before the mark. The stream is left anywhere.
  float HighestPrice(int32_t first, int32_t count, int32_t& read);
  // The date-time a record delivers.
  double RecordDateTime(const uint8_t* record) const;
  // The first record whose date-time is on or after the date, read back from the last record;
  // BarCount when there is none.
  int32_t FirstRecordFrom(double fromDate);
  // Positions the stream at data record `index` (0-based).
  bool SeekRecord(int32_t index);
  bool ReadColumns(float* values);
  // Positions the stream at the first data record.
  bool SeekRecords();
  // The next whole data record, or nullptr at the end of the file.
  const uint8_t* NextRecord();

  static constexpr std::size_t kRecordsPerBlock = 1024;

  MasterRecord entry_{};
  CTColumns layout_;
  int32_t recordLength_ = 0;
  int32_t recordColumns_ = 0;
  std::string folder_;
  bool opened_ = false;
  std::vector<uint8_t> buffer_;
  std::size_t bufferPos_ = 0;
  std::size_t bufferEnd_ = 0;
  int32_t delivered_ = 0;  // bars read since the first data record
};

}  // namespace mkt
