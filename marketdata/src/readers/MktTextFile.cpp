#include "marketdata/src/readers/MktTextFile.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "marketdata/src/readers/TextFormats.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

MktTextFile::MktTextFile(const TMktDataTypeRow& row) : MktFile(row) {}

void MktTextFile::ResetBuffer() {
  if (!buf_) buf_ = std::make_unique<char[]>(kBufferSize);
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
  // The counting pass needs only the date-time, the high and what CountedColumns adds.
  const uint8_t counted =
      static_cast<uint8_t>((1u << tcDate) | (1u << tcTime) | (1u << tcHigh) | CountedColumns());
  std::memset(columnsAt_, 0, sizeof columnsAt_);
  std::memset(countedAt_, 0, sizeof countedAt_);
  lastColumn_ = lastCounted_ = 0;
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

void MktTextFile::SplitLine() {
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
  const uint8_t* const columnsAt = counting_ ? countedAt_ : columnsAt_;
  const int32_t last = counting_ ? lastCounted_ : lastColumn_;
  for (int32_t n = 1; n <= last; ++n) {
    char* token = next();
    if (!token) break;
    const uint8_t columns = columnsAt[n];
    if (!columns) continue;
    const std::size_t tokenSize = size;  // `next` changes `size` for a three-token date
    for (unsigned bits = columns; bits; bits &= bits - 1) {
      const int c = __builtin_ctz(bits);
      switch (c) {
        case tcDate:
          if (DateSpansThree) {
            char joined[kMaxLine + 3];
            std::size_t len = tokenSize;
            std::memcpy(joined, token, len);
            for (int extra = 0; extra < 2; ++extra) {
              char* more = next();
              if (!more) break;
              joined[len++] = ' ';
              std::memcpy(joined + len, more, size);
              len += size;
            }
            joined[len] = '\0';
            Current.date = ParseTextDate(joined, len, Keys.DtFormat);
            n += 2;
          } else {
            Current.date = ParseTextDate(token, tokenSize, Keys.DtFormat);
          }
          break;
        case tcTime:
          Current.time = ParseTextTime(token, Keys.TiFormat);
          break;
        case tcVolume:
          Current.volume = ToSingle(ParseTextNumber(token, tokenSize));
          break;
        case tcOI:
          Current.openInterest = ToSingle(ParseTextNumber(token, tokenSize));
          break;
        default: {
          // Scaled vendor codes carry implied decimals in the prices only, not in the counts.
          const float v = ToSingle(ScalePrice(ParseTextNumber(token, tokenSize)));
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
}

bool MktTextFile::NextAccepted() {
  while (NextLine()) {
    if (LineLength == 0) continue;
    SplitLine();
    CurDateTime = Current.date + Current.time;
    // A line whose date does not read is no bar, also when it is the first line.
    if (Keys.Column[tcDate] != 0 && Current.date == 0) continue;
    if (!AcceptAll && !(CurDateTime > PrevDateTime)) continue;
    PrevDateTime = CurDateTime;
    return true;
  }
  return false;
}

void MktTextFile::RestartLines() {
  LineSeek(DataStart);
  PrevDateTime = kNoDateTime;
}

void MktTextFile::CountBars() {
  DataStart = LineTell();
  HighestPrice = 0;
  PrevDateTime = kNoDateTime;
  int32_t count = 0;
  double first = 0, last = 0;
  counting_ = true;
  while (NextBar()) {
    if (count == 0) first = CurDateTime;
    last = CurDateTime;
    if (Current.high > HighestPrice) HighestPrice = Current.high;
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

bool MktTextFile::ReadBar(TMktBarRec* bar) {
  if (!Opened || !bar || !NextBar()) return false;
  EmitBar(bar, static_cast<float>(Current.date), static_cast<float>(Current.time), Current.open,
          Current.high, Current.low, Current.close, Current.volume, Current.openInterest);
  return true;
}

}  // namespace mkt
