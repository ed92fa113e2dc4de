// The base of the readers of price files made of text lines: buffered line reading, the split
// of a line into fields by the descriptor keys, the acceptance of lines and the counting pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "marketdata/include/TextKeys.h"
#include "marketdata/src/MktFile.h"

namespace vx::mkt {

class MktTextFile : public MktFile {
 public:
  explicit MktTextFile(const TMktDataTypeRow& row);

  bool ReadBar(TMktBarRec* bar) override;
  void RestorePosition() override;
  // The lines the counting of the open left out for a reason (TMktLeftOut).
  LeftOut LeftOutLines(int32_t reason) override;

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
  // Cuts Line into tokens and reads the columns of Keys into Current; false when a column of
  // the layout is missing or does not read (its date, time or number), so the line is no bar.
  bool SplitLine();
  // Counts the line NextLine read last as left out for a reason (TMktLeftOut), while counting
  // only, so a line counts once however often the bars are read.
  void NoteLeftOut(int32_t reason);
  // The next line that is not empty and lies after the last bar's date-time.
  bool NextAccepted();
  // The next line that becomes a bar, its values in Current; its date-time is the one later
  // lines must pass.
  bool NextBar();
  // Whether an accepted line is a bar (it may change Current): a line a format passes over takes
  // no date-time, so a later line of its date or time can still be the bar.
  virtual bool TakesLine() { return true; }
  // Whether a line after the current one, before the first line dated after it, holds the
  // current line's date-time and answers `is` on its values; the reading, the current line and
  // its values stay as they were. Lines that do not read, or are dated before, are passed over.
  bool LaterLineOfItsTime(const std::function<bool(const LineValues&)>& is);
  // Restarts the line loop at DataStart (after the counting pass).
  virtual void RestartLines();
  // Counts the bars from the current position and fills the info record's dates, count and
  // highest price, then returns to the first bar.
  void CountBars();
  // What CountBars does for a part of the bars from the current position (MktFileOpenPart):
  // the part found, the info record filled for it, and the reading placed at its first line.
  // A part at the end is found by reading back from the end of the file: the lines read are
  // taken to rise from one to the next as a file written in time order does (a line dated after
  // all that follow it, before the lines read, would hide them from a reading from the start).
  void FindPart(int32_t part, int32_t count, double fromDate);
  // The stream has been (re)opened at its start.
  void ResetBuffer();
  int64_t LineTell() const { return bufStart_ + static_cast<int64_t>(bufPos_); }
  bool LineSeek(int64_t pos);
  // Prepares the delimiter table and the column limit from Keys.
  void ApplyKeys();
  // The highest price of the current line: its high, or in a file without highs the highest of
  // the prices it gives.
  float HighestOfLine() const;
  // Columns (bits) besides date, time and the prices of the highest that NextBar looks at while
  // counting.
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
  // The year two-digit years are read against: this year, taken at the open.
  int32_t ReferenceYear = 0;

 private:
  bool Fill();
  static float ToSingle(double value);

  // An accepted line: where it starts, its date-time as read and as a bar delivers it (date and
  // time each in single precision), and its high.
  struct LineMark {
    int64_t offset = 0;
    double dateTime = 0;
    double delivered = 0;
    float high = 0;
  };
  // The line start with `want` lines from it to the end of the file (counted by their line
  // ends), or dataStart when fewer lines follow it.
  int64_t StartOfLastLines(int64_t want, int64_t dataStart);
  // Reads the accepted lines from `from` in the counting manner, handing each to visit until it
  // answers false.
  template <typename Visit>
  void ScanAccepted(int64_t from, Visit visit);
  // Fills the info record for a part of `size` lines, the first at `first`, and stands there.
  void TakePart(const LineMark& first, double before, int32_t size, double lastDateTime,
                float highest);

  int64_t lineStart_ = 0;  // where the line NextLine read last begins

  // The lines the last counting scan left out for one reason: how many, where the first of them
  // and the last begin.
  struct LeftOutMarks {
    int32_t count = 0;
    int64_t firstOffset[kNamedLines] = {};
    int64_t lastOffset = 0;
  };
  LeftOutMarks leftOut_[mloCount];
  // The marks as line numbers, counted once after a scan that left lines out.
  bool numbered_ = false;
  LeftOut numbers_[mloCount];
  void ClearLeftOut();
  void NumberLeftOut();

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
  uint8_t highestFrom_ = 0;  // the price columns (bits) a line's highest price is taken from
  // The date token of the line before and its day: the lines of a day's intraday bars carry
  // one date, read once.
  char lastDateToken_[32] = {};
  std::size_t lastDateSize_ = 0;
  int32_t lastDate_ = 0, lastDateFormat_ = -1;
};

}  // namespace mkt
