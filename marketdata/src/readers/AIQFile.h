// Reader of the AIQ daily files: "<symbol>.DTA", 512-byte blocks, one record per weekday.
//
// The file is opened for reading and writing: a record that lies beyond the end of the file
// extends it with zero blocks (not a file that ends inside a record: its cut record is no bar),
// and closing writes the header block back. A file or folder the user marked read-only is read
// as it is, without either.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "marketdata/src/MktFile.h"
#include "marketdata/src/readers/AiqCalendar.h"

namespace vx::mkt {

// The header block's fields as read.
struct AiqHeader {
  std::string texts[11];  // symbol, name, then the one- to eight-byte text fields in file order
  int32_t firstDay = 0;
  int32_t lastDay = 0;
  int32_t thirdDay = 0;
  char LayoutCode() const { return texts[3].empty() ? '\0' : texts[3][0]; }
  char DisplayCode() const { return texts[4].empty() ? '\0' : texts[4][0]; }
};

// Offsets and lengths of the header's text fields (symbol first).
struct AiqTextField {
  int offset;
  int length;
};
extern const AiqTextField kAiqTextFields[11];

void ParseAiqHeader(const unsigned char* block, AiqHeader& header);
// Puts the fields into a block read from the file; bytes outside them stay as they were.
void StoreAiqHeader(const AiqHeader& header, unsigned char* block);

struct AiqPrices {
  float open, high, low, close, volume;
};
// Record size of a layout code: 'I' 20, 'D' 16, 'F' 16, '4' 20, any other 12.
int32_t AiqRecordSize(char layout);
void DecodeAiqRecord(char layout, const unsigned char* record, AiqPrices& out);
// The price-format code of a display code.
int32_t AiqPriceFormat(char display);

class AIQFile : public MktFile {
 public:
  using MktFile::MktFile;
  ~AIQFile() override;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override { return ScanItemList(dir, false, true); }
  bool ReadBar(TMktBarRec* bar) override;

  int32_t DayCode(int32_t day) { return calendar_.DayCode(day); }
  bool ReadOnly() const { return readOnly_; }
  const AiqHeader& Header() const { return header_; }

 private:
  bool ReadDay(int32_t day, AiqPrices& prices);
  bool ReadNextDay(AiqPrices& prices);
  bool ExtendTo(int64_t end);
  // The 512 bytes of a record block (zeros past the end of a file that may not grow), or null
  // when the file cannot be grown to hold it.
  const unsigned char* RecordBlock(int64_t block);
  void FillRun(int64_t block);
  void WriteBackHeader();

  int fd_ = -1;
  bool readOnly_ = false;
  bool dirty_ = false;
  bool mayGrow_ = true;
  int64_t fileEnd_ = 0;  // the file's size when opened
  AiqHeader header_;
  std::string base_;
  int32_t current_ = 0;
  HolidayCalendar calendar_;
  // Record blocks are read a run at a time: a scan takes its days in file order, and one read
  // of a run costs about what one read of a record did.
  static constexpr int kRunBlocks = 16;
  static constexpr std::size_t kRunBytes = std::size_t(kRunBlocks) * 512;
  std::array<unsigned char, kRunBytes> run_{};
  int64_t runFirst_ = -1;  // the run's first block; -1 before the first read
  int64_t runBytes_ = 0;   // the bytes of the run the file held
};

}  // namespace mkt
