#include "marketdata/src/readers/MktTextFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <unistd.h>

#include "marketdata/include/TextFormats.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

MktTextFile::MktTextFile(const TMktDataTypeRow& row) : MktFile(row) {}

void MktTextFile::ResetBuffer() {
  // Only what a read filled is ever looked at: the buffer is not cleared first.
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  bufPos_ = bufLen_ = 0;
  bufStart_ = 0;
}

bool MktTextFile::Fill() {
  if (!IsOpen() || !buf_) return false;
  bufStart_ += static_cast<int64_t>(bufLen_);
  bufPos_ = 0;
  bufLen_ = std::fread(buf_.get(), 1, kBufferSize, stream_);
  return bufLen_ > 0;
}

bool MktTextFile::LineSeek(int64_t pos) {
  if (!Seek(pos, SEEK_SET)) return false;
  bufStart_ = pos;
  bufPos_ = bufLen_ = 0;
  return true;
}

void MktTextFile::RestorePosition() { LineSeek(DataStart); }

bool MktTextFile::NextLine() {
  lineStart_ = LineTell();
  LineLength = 0;
  bool any = false;
  for (;;) {
    if (bufPos_ == bufLen_ && !Fill()) break;
    any = true;
    const char* start = buf_.get() + bufPos_;
    const std::size_t avail = bufLen_ - bufPos_;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', avail));
    const std::size_t n = nl ? static_cast<std::size_t>(nl - start) : avail;
    const std::size_t room = kMaxLine - LineLength;
    const std::size_t take = n < room ? n : room;
    std::memcpy(Line + LineLength, start, take);
    LineLength += take;
    bufPos_ += nl ? n + 1 : n;
    if (nl) break;
  }
  if (LineLength > 0 && Line[LineLength - 1] == '\r') --LineLength;
  Line[LineLength] = '\0';
  return any;
}

void MktTextFile::SkipLines(int64_t count) {
  for (int64_t i = 0; i < count && NextLine(); ++i) {}
}

void MktTextFile::ApplyKeys() {
  std::memset(class_, kPlain, sizeof class_);
  for (unsigned char c : Keys.Delimit) class_[c] = kDelimiter;
  class_[0] = kEnd;
  MaxColumn = Keys.MaxColumn();
  // A file without highs (closes only, say) has its highest price among the prices it gives.
  highestFrom_ = 0;
  for (int32_t c : {tcHigh, tcOpen, tcLow, tcClose}) {
    if (Keys.Column[c] > 0 && Keys.Column[c] < kMaxTokens)
      highestFrom_ |= static_cast<uint8_t>(1u << c);
    if (c == tcHigh && highestFrom_ != 0) break;
  }
  // The counting pass needs only the date-time, the prices of the highest and what
  // CountedColumns adds.
  const uint8_t counted =
      static_cast<uint8_t>((1u << tcDate) | (1u << tcTime) | highestFrom_ | CountedColumns());
  std::memset(columnsAt_, 0, sizeof columnsAt_);
  std::memset(countedAt_, 0, sizeof countedAt_);
  lastColumn_ = lastCounted_ = 0;
  lastDateSize_ = 0;  // a date read before, by other keys or another year, is read anew
  for (int32_t c = 0; c < tcCount; ++c) {
    const int32_t n = Keys.Column[c];
    if (n <= 0 || n >= kMaxTokens) continue;
    columnsAt_[n] |= static_cast<uint8_t>(1u << c);
    if (n > lastColumn_) lastColumn_ = n;
    if (counted & (1u << c)) {
      countedAt_[n] |= static_cast<uint8_t>(1u << c);
      if (n > lastCounted_) lastCounted_ = n;
    }
  }
  counting_ = false;
}

float MktTextFile::ToSingle(double value) {
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

float MktTextFile::HighestOfLine() const {
  const std::pair<int32_t, float> prices[] = {{tcHigh, Current.high},
                                              {tcOpen, Current.open},
                                              {tcLow, Current.low},
                                              {tcClose, Current.close}};
  bool any = false;
  float highest = 0;
  for (const auto& [column, value] : prices) {
    if (!(highestFrom_ & (1u << column))) continue;
    if (!any || value > highest) highest = value;
    any = true;
  }
  return highest;
}

bool MktTextFile::SplitLine() {
  Current = LineValues();
  char* p = Line;  // Line ends in a NUL, which the class table marks as the end
  std::size_t size = 0;
  // The next token in the manner of the C tokenizer: runs of delimiters count as one.
  auto next = [&]() -> char* {
    while (class_[static_cast<unsigned char>(*p)] == kDelimiter) ++p;
    if (!*p) return nullptr;
    char* token = p;
    while (class_[static_cast<unsigned char>(*p)] == kPlain) ++p;
    size = static_cast<std::size_t>(p - token);
    if (*p) *p++ = '\0';
    return token;
  };
  // Every column of the layout must be there and read; the counting pass converts only what it
  // counts and looks at the rest just enough to know that it reads.
  const uint8_t* const convertAt = counting_ ? countedAt_ : columnsAt_;
  for (int32_t n = 1; n <= lastColumn_; ++n) {
    char* token = next();
    if (!token) return false;  // the line ends early: cut short or not of this layout
    const uint8_t columns = columnsAt_[n];
    if (!columns) continue;
    const std::size_t tokenSize = size;  // `next` changes `size` for a three-token date
    for (unsigned bits = columns; bits; bits &= bits - 1) {
      const int c = __builtin_ctz(bits);
      const bool convert = (convertAt[n] >> c) & 1u;
      switch (c) {
        case tcDate:
          if (DateSpansThree) {
            char joined[kMaxLine + 3];
            std::size_t len = tokenSize;
            std::memcpy(joined, token, len);
            for (int extra = 0; extra < 2; ++extra) {
              char* more = next();
              if (!more) return false;
              joined[len++] = ' ';
              std::memcpy(joined + len, more, size);
              len += size;
            }
            joined[len] = '\0';
            Current.date = ParseTextDate(joined, len, Keys.DtFormat, ReferenceYear);
            n += 2;
          } else if (tokenSize == lastDateSize_ && tokenSize > 0 &&
                     Keys.DtFormat == lastDateFormat_ &&
                     std::memcmp(token, lastDateToken_, tokenSize) == 0) {
            Current.date = lastDate_;
          } else {
            Current.date = ParseTextDate(token, tokenSize, Keys.DtFormat, ReferenceYear);
            if (tokenSize < sizeof lastDateToken_) {
              std::memcpy(lastDateToken_, token, tokenSize);
              lastDateSize_ = tokenSize;
              lastDate_ = Current.date;
              lastDateFormat_ = Keys.DtFormat;
            }
          }
          if (Current.date == 0 && Keys.DtFormat > 0) return false;
          break;
        case tcTime:
          if (!TextTimeReads(token, Keys.TiFormat)) return false;
          Current.time = ParseTextTime(token, Keys.TiFormat);
          break;
        default: {
          if (!convert) {
            if (!TextNumberReads(token, tokenSize)) return false;
            break;
          }
          double value = 0;
          if (!ReadTextNumber(token, tokenSize, value)) return false;
          if (c == tcVolume) {
            Current.volume = ToSingle(value);
            break;
          }
          if (c == tcOI) {
            Current.openInterest = ToSingle(value);
            break;
          }
          // Scaled vendor codes carry implied decimals in the prices only, not in the counts.
          const float v = ToSingle(ScalePrice(value));
          switch (c) {
            case tcOpen:
              Current.open = v;
              break;
            case tcHigh:
              Current.high = v;
              break;
            case tcLow:
              Current.low = v;
              break;
            default:
              Current.close = v;
              break;
          }
        }
      }
    }
  }
  return true;
}

void MktTextFile::NoteLeftOut(int32_t reason) {
  if (!counting_ || reason < 0 || reason >= mloCount) return;
  LeftOutMarks& m = leftOut_[reason];
  if (m.count < kNamedLines) m.firstOffset[m.count] = lineStart_;
  m.lastOffset = lineStart_;
  if (m.count < std::numeric_limits<int32_t>::max()) ++m.count;
  numbered_ = false;
}

void MktTextFile::ClearLeftOut() {
  for (LeftOutMarks& m : leftOut_) m = LeftOutMarks();
  numbered_ = false;
}

void MktTextFile::NumberLeftOut() {
  for (LeftOut& n : numbers_) n = LeftOut();
  numbered_ = true;
  std::vector<int64_t> offsets;
  for (const LeftOutMarks& m : leftOut_) {
    for (int32_t i = 0; i < std::min(m.count, kNamedLines); ++i)
      offsets.push_back(m.firstOffset[i]);
    if (m.count > 0) offsets.push_back(m.lastOffset);
  }
  if (offsets.empty() || !IsOpen()) return;
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  // Line numbers are counted only now, for a file that has such lines, in one reading from the
  // start to the last of them: a sound file pays nothing. pread leaves the stream where it is.
  const int fd = fileno(stream_);
  std::vector<char> block(1 << 16);
  std::vector<int64_t> lineAt(offsets.size());
  int64_t line = 1, at = 0;
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    while (at < offsets[k]) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<int64_t>(int64_t(block.size()), offsets[k] - at));
      const ssize_t got = pread(fd, block.data(), want, at);
      if (got <= 0) break;
      line += std::count(block.data(), block.data() + got, '\n');
      at += got;
    }
    lineAt[k] = line;
  }
  auto lineOf = [&](int64_t offset) {
    return lineAt[std::size_t(std::lower_bound(offsets.begin(), offsets.end(), offset) -
                              offsets.begin())];
  };
  for (int32_t r = 0; r < mloCount; ++r) {
    const LeftOutMarks& m = leftOut_[r];
    LeftOut& n = numbers_[r];
    n.count = m.count;
    if (m.count == 0) continue;
    for (int32_t i = 0; i < std::min(m.count, kNamedLines); ++i)
      n.first[i] = lineOf(m.firstOffset[i]);
    n.last = lineOf(m.lastOffset);
  }
}

MktFile::LeftOut MktTextFile::LeftOutLines(int32_t reason) {
  if (reason < 0 || reason >= mloCount || leftOut_[reason].count == 0) return {};
  if (!numbered_) NumberLeftOut();
  return numbers_[reason];
}

bool MktTextFile::NextAccepted() {
  while (NextLine()) {
    if (LineLength == 0) continue;
    // A line whose fields do not all read is no bar: a price that is no number would be taken
    // as 0 and plunge the chart. The lines passed over are counted for the caller to report.
    if (!SplitLine() || (Keys.Column[tcDate] != 0 && Current.date == 0)) {
      NoteLeftOut(mloUnreadable);
      continue;
    }
    CurDateTime = Current.date + Current.time;
    // The first line of a date is kept; a later line of it, or of a day before, is left out and
    // counted with its reason, so a file out of order or written twice over is not cut in silence.
    if (!AcceptAll && !(CurDateTime > PrevDateTime)) {
      NoteLeftOut(CurDateTime == PrevDateTime ? mloRepeatedDate : mloOutOfOrder);
      continue;
    }
    return true;
  }
  return false;
}

bool MktTextFile::NextBar() {
  while (NextAccepted()) {
    if (!TakesLine()) continue;
    PrevDateTime = CurDateTime;
    return true;
  }
  return false;
}

bool MktTextFile::LaterLineOfItsTime(const std::function<bool(const LineValues&)>& is) {
  const LineValues current = Current;
  const double at = CurDateTime;
  const int64_t start = lineStart_, resume = LineTell();
  const int64_t bufStart = bufStart_;
  const std::size_t bufPos = bufPos_;
  bool found = false;
  while (!found && NextLine()) {
    if (LineLength == 0 || !SplitLine() || (Keys.Column[tcDate] != 0 && Current.date == 0))
      continue;
    const double dateTime = Current.date + Current.time;
    if (dateTime > at) break;
    found = dateTime == at && is(Current);
  }
  // Within the buffer the reading only steps back; a look past it reads the buffer again.
  if (bufStart_ == bufStart)
    bufPos_ = bufPos;
  else
    LineSeek(resume);
  lineStart_ = start;
  Current = current;
  CurDateTime = at;
  return found;
}

void MktTextFile::RestartLines() {
  LineSeek(DataStart);
  PrevDateTime = kNoDateTime;
}

void MktTextFile::CountBars() {
  DataStart = LineTell();
  HighestPrice = 0;
  PrevDateTime = kNoDateTime;
  ClearLeftOut();
  int32_t count = 0;
  double first = 0, last = 0;
  counting_ = true;
  while (NextBar()) {
    if (count == 0) first = CurDateTime;
    last = CurDateTime;
    if (const float h = HighestOfLine(); h > HighestPrice) HighestPrice = h;
    if (count < std::numeric_limits<int32_t>::max()) ++count;
  }
  counting_ = false;
  FirstDateTime = first;
  BarCount = count;
  Info->HighestPrice = HighestPrice;
  Info->FirstDate = static_cast<float>(std::floor(first));
  Info->LastDate = static_cast<float>(std::floor(last));
  Info->BarCount = count;
  RestartLines();
}

int64_t MktTextFile::StartOfLastLines(int64_t want, int64_t dataStart) {
  const int64_t end = FileLength();
  if (end <= dataStart || !buf_) return dataStart;
  int64_t starts = 0;
  for (int64_t pos = end; pos > dataStart;) {
    const int64_t from = std::max(dataStart, pos - static_cast<int64_t>(kBufferSize));
    const std::size_t size = static_cast<std::size_t>(pos - from);
    if (!Seek(from, SEEK_SET) || std::fread(buf_.get(), 1, size, stream_) != size) return dataStart;
    // Each line end but one at the very end of the file begins a line.
    for (std::size_t n = size; n > 0;) {
      const void* hit = memrchr(buf_.get(), '\n', n);
      if (!hit) break;
      n = static_cast<std::size_t>(static_cast<const char*>(hit) - buf_.get());
      const int64_t start = from + static_cast<int64_t>(n) + 1;
      if (start < end && ++starts == want) return start;
    }
    pos = from;
  }
  return dataStart;
}

template <typename Visit>
void MktTextFile::ScanAccepted(int64_t from, Visit visit) {
  LineSeek(from);
  PrevDateTime = kNoDateTime;
  ClearLeftOut();
  counting_ = true;
  while (NextBar())
    if (!visit(LineMark{
            lineStart_, CurDateTime,
            double(static_cast<float>(Current.date)) + double(static_cast<float>(Current.time)),
            HighestOfLine()}))
      break;
  counting_ = false;
}

void MktTextFile::TakePart(const LineMark& first, double before, int32_t size,
                           double lastDateTime, float highest) {
  HighestPrice = highest;
  FirstDateTime = size > 0 ? first.dateTime : 0;
  BarCount = size;
  Info->HighestPrice = highest;
  Info->FirstDate = static_cast<float>(std::floor(FirstDateTime));
  Info->LastDate = static_cast<float>(std::floor(size > 0 ? lastDateTime : 0));
  Info->BarCount = size;
  DataStart = first.offset;
  LineSeek(DataStart);
  PrevDateTime = before;
  LimitToPart(size);
}

void MktTextFile::FindPart(int32_t part, int32_t count, double fromDate) {
  const int64_t dataStart = LineTell();
  // The part as a scan finds it: its first line, the date-time of the accepted line before it,
  // its size, last date-time and highest high.
  LineMark first{dataStart, 0, 0, 0};
  double before = kNoDateTime, last = 0;
  int32_t size = 0;
  float highest = 0;
  auto add = [&](const LineMark& m) {
    if (size == 0) first = m;
    ++size;
    last = m.dateTime;
    if (m.high > highest) highest = m.high;
  };
  auto restart = [&] {
    first = LineMark{dataStart, 0, 0, 0};
    before = kNoDateTime;
    last = 0;
    size = 0;
    highest = 0;
  };

  if (part == mpFirstBars) {
    ScanAccepted(dataStart, [&](const LineMark& m) {
      add(m);
      return size < count;
    });
  } else if (part == mpLastBars) {
    // From the end: the last count lines and a few more for lines that are no bars, then as many
    // again as long as the lines read do not hold the part.
    int64_t from = dataStart;
    for (int64_t want = int64_t(count) + 64;; want *= 4) {
      from = StartOfLastLines(want, dataStart);
      if (from == dataStart) break;
      std::vector<LineMark> ring(static_cast<std::size_t>(count) + 1);
      int64_t seen = 0;
      ScanAccepted(from, [&](const LineMark& m) {
        ring[static_cast<std::size_t>(seen++ % int64_t(ring.size()))] = m;
        return true;
      });
      if (seen < count) continue;
      for (int64_t k = seen - count; k < seen; ++k) add(ring[static_cast<std::size_t>(k % int64_t(ring.size()))]);
      if (seen > count) before = ring[static_cast<std::size_t>((seen - count - 1) % int64_t(ring.size()))].dateTime;
      break;
    }
    if (from == dataStart) {
      // The whole data: counted first, then the lines before the part passed over.
      int64_t all = 0;
      ScanAccepted(dataStart, [&](const LineMark& m) {
        add(m);
        ++all;
        return true;
      });
      if (all > count) {
        restart();
        int64_t k = 0;
        ScanAccepted(dataStart, [&](const LineMark& m) {
          if (k < all - count) before = m.dateTime;
          else add(m);
          ++k;
          return true;
        });
      }
    }
  } else {
    // From the end, in larger and larger pieces, until a line before the date is read.
    for (int64_t want = 4096;; want *= 4) {
      const int64_t from = StartOfLastLines(want, dataStart);
      restart();
      bool earlier = false;
      ScanAccepted(from, [&](const LineMark& m) {
        if (size == 0 && m.delivered < fromDate) {
          earlier = true;
          before = m.dateTime;
          return true;
        }
        add(m);
        return size < count;
      });
      if (from == dataStart || earlier) break;
    }
  }
  TakePart(first, before, size, last, highest);
}

bool MktTextFile::ReadBar(TMktBarRec* bar) {
  if (!Opened || !bar || !NextBar()) return false;
  EmitBar(bar, static_cast<float>(Current.date), static_cast<float>(Current.time), Current.open,
          Current.high, Current.low, Current.close, Current.volume, Current.openInterest);
  return true;
}

}  // namespace mkt
