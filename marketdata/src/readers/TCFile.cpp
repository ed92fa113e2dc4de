/*
 * Reads daily price files made of a 48-byte header and fixed-size records of four-byte Microsoft
 * Binary Format numbers. Open takes the field count from the header, derives the record size and
 * bar count from it, reads the first and last records for their dates and returns to the first,
 * from where ReadBar goes on record by record. ItemList works apart from this: it picks the
 * folder's securities from a list in the parent folder.
 */
#include "marketdata/src/readers/TCFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"

namespace vx::mkt {

namespace {
constexpr int kHeader = 48;
// Positions in Record::values, in file order. The open comes after the volume, so a record of five
// fields has none and delivers 0.
enum { fDate, fHigh, fLow, fClose, fVolume, fOpen, fOpenInterest };

// A file whose leading bytes are read even when fewer than asked for are there.
class PlainFile : public File {
 public:
  std::size_t ReadSome(void* buffer, std::size_t size) {
    return IsOpen() ? std::fread(buffer, 1, size, stream_) : 0;
  }
};
}  // namespace

int32_t TcFieldCount(const unsigned char header[48]) {
  const int32_t version = le::U16(header + 24);
  return version >= 213 && version < 1000 ? header[26] : 6;
}

int32_t TcDate(float value) {
  double x = value;
  // January 5, 2000 is stored as 105 and becomes 20000105; 991231 passes unchanged. The sum is
  // made in double because a float cannot hold odd numbers above 16777216.
  if (x < 1232) x += 20000000;
  return DateFromYMD2000(x);
}

bool TCFile::ReadNext(Record& rec) {
  std::vector<unsigned char> buf(static_cast<std::size_t>(RecordSize));
  if (!ReadRecord(buf.data(), buf.size())) return false;
  // Fields past the seventh are read with the record, which keeps the stream aligned, but are not
  // used.
  for (int i = 0; i < 7; ++i)
    rec.values[i] = i < fieldCount_ ? MbfToIeee(buf.data() + 4 * i) : 0.0f;
  return true;
}

int32_t TCFile::Open(const std::string& dir, const std::string& name) {
  // A name longer than eight characters opens the file of its first eight.
  const int32_t opened = OpenIn(dir, name.substr(0, 8) + ".ndx", "rb");
  if (opened < 0) return opened;
  unsigned char header[kHeader];
  if (!ReadRecord(header, kHeader)) return -5;
  fieldCount_ = TcFieldCount(header);
  // This also keeps a field count of 0 from reaching the division by RecordSize.
  if (fieldCount_ < 2) return -1;
  RecordSize = 4 * fieldCount_;
  // The division drops an incomplete record at the end: six fields make 24 bytes, so a length of
  // 293 gives 245 / 24 = 10 bars.
  BarCount = int32_t((FileLength() - kHeader) / RecordSize);
  Info->BarCount = BarCount;
  Info->PriceFormat = 2;
  std::memset(Info->Fields, 0, sizeof Info->Fields);
  for (int f : {mfDate, mfOpen, mfHigh, mfLow, mfClose, mfVolume}) Info->Fields[f] = 1;
  Info->Fields[mfOpenInterest] = fieldCount_ > 6 ? 1 : 0;

  Record rec{};
  if (!ReadNext(rec)) return -5;
  Info->FirstDate = float(TcDate(rec.values[fDate]));
  if (!Seek(kHeader + int64_t(BarCount - 1) * RecordSize, SEEK_SET)) return -7;
  if (!ReadNext(rec)) return -5;
  Info->LastDate = float(TcDate(rec.values[fDate]));
  Info->Periodicity = 'D';
  // ReadBar has no index of its own and continues from the stream's position, so the reading of
  // the last date must be undone.
  if (!Seek(kHeader, SEEK_SET)) return -7;
  opened_ = true;
  return BarCount;
}

bool TCFile::ReadBar(TMktBarRec* bar) {
  Record r{};
  if (!opened_ || !ReadNext(r)) return false;
  EmitBar(bar, float(TcDate(r.values[fDate])), 0.0f, r.values[fOpen], r.values[fHigh],
          r.values[fLow], r.values[fClose], r.values[fVolume],
          fieldCount_ > 6 ? r.values[fOpenInterest] : 0.0f);
  return true;
}

int32_t TCFile::ItemList(const std::string& dir) {
  std::string folder = dir;
  while (folder.size() > 1 && folder.back() == kPathSep) folder.pop_back();
  if (folder.empty()) return 0;
  TextFile list;
  list.SetPath(folder);
  // A bare folder name lies in the current folder.
  const std::string parent = folder.find(kPathSep) == std::string::npos ? "."
                             : list.ParentDir()                         ? list.Path()
                                                                        : "";
  if (parent.empty()) return 0;
  if (list.OpenIn(parent, "basename", "rt") != 0) return 0;
  const char group = char(std::toupper(static_cast<unsigned char>(folder.back())));

  std::string line;
  if (!list.ReadLine(line)) return 0;  // the first line is no security
  while (list.ReadLine(line)) {
    if (line.empty() || std::toupper(static_cast<unsigned char>(line[0])) != group) continue;
    PlainFile ndx;
    char description[23] = {};
    if (ndx.OpenIn(folder, line + ".ndx", "rb") != 0 || ndx.ReadSome(description, 22) == 0)
      continue;
    // The text ends at a zero byte or after 22 characters, whichever comes first; then its
    // trailing blanks go.
    std::size_t len = strnlen(description, 22);
    while (len > 0 && description[len - 1] == ' ') --len;
    if (!OfferItem(line + " " + std::string(description, len), line)) return -15;
  }
  return 0;
}

}  // namespace mkt
