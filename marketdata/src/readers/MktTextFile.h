// The base of the readers of price files made of text lines: buffered line reading, the split
// of a line into fields by the descriptor keys, the acceptance of lines and the counting pass.
#pragma once

#include <cstdint>
#include <memory>

#include "marketdata/src/MktFile.h"
#include "marketdata/src/readers/TextKeys.h"

namespace vx::mkt {

class MktTextFile : public MktFile {
 public:
  explicit MktTextFile(const TMktDataTypeRow& row);

  bool ReadBar(TMktBarRec* bar) override;
  void RestorePosition() override;

  // Longest line kept; the rest of a longer line is passed over.
  static constexpr std::size_t kMaxLine = 255;
  // The date-time before any line: far before any data.
  static constexpr double kNoDateTime = -3652500.0;

 protected:
  // The values of the current line; absent fields are 0.
  struct LineValues {
    double date = 0;
    double time = 0;
    float open = 0, high = 0, low = 0, close = 0, volume = 0, openInterest = 0;
  };

  // Reads the next raw line (empty lines included) into Line; false at the end of the file.
  bool NextLine();
  // Skips `count` raw lines.
  void SkipLines(int64_t count);
  // Cuts Line into tokens and reads the columns of Keys into Current.
  void SplitLine();
  // The next line that is not empty and lies after the previous accepted one.
  bool NextAccepted();
  // The next line that becomes a bar, its values in Current.
  virtual bool NextBar() { return NextAccepted(); }
  // Restarts the line loop at DataStart (after the counting pass).
  virtual void RestartLines();
  // Counts the bars from the current position and fills the info record's dates, count and
  // highest price, then returns to the first bar.
  void CountBars();
  // The stream has been (re)opened at its start.
  void ResetBuffer();
  int64_t LineTell() const { return bufStart_ + static_cast<int64_t>(bufPos_); }
  bool LineSeek(int64_t pos);
  // Prepares the delimiter table and the column limit from Keys.
  void ApplyKeys();
  // Columns (bits) besides date, time and high that NextBar looks at while counting.
  virtual uint8_t CountedColumns() const { return 0; }

  TextKeys Keys;
  int32_t MaxColumn = 0;
  char Line[kMaxLine + 1] = {};
  std::size_t LineLength = 0;
  LineValues Current;
  double FirstDateTime = 0;
  double CurDateTime = 0;
  double PrevDateTime = kNoDateTime;
  float HighestPrice = 0;
  char Periodicity = 'D';
  bool AcceptAll = false;       // every line is a bar, also when its date-time repeats
  bool DateSpansThree = false;  // the date is its token and the next two, joined by blanks
  bool Opened = false;

 private:
  bool Fill();
  static float ToSingle(double value);

  // A line of 255 characters has at most 128 tokens.
  static constexpr int32_t kMaxTokens = 256;

  std::unique_ptr<char[]> buf_;
  std::size_t bufPos_ = 0;
  std::size_t bufLen_ = 0;
  int64_t bufStart_ = 0;
  enum : uint8_t { kPlain, kDelimiter, kEnd };
  uint8_t class_[256] = {};             // each character: plain, delimiter or line end
  uint8_t columnsAt_[kMaxTokens] = {};  // the columns (bits) read from each token
  uint8_t countedAt_[kMaxTokens] = {};  // the same while counting
  int32_t lastColumn_ = 0;
  int32_t lastCounted_ = 0;
  bool counting_ = false;
};

}  // namespace mkt
