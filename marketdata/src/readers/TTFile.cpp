/*
 * Reads price series of 16-byte records whose first record carries the price code. Open keeps that
 * code and the symbol groups found from the file name, notes the first and last day, and leaves
 * the stream at the first bar. ReadBar decodes the four prices of each record with both, so it
 * depends on a successful Open.
 */
#include "marketdata/src/readers/TTFile.h"

#include <cmath>

#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {
constexpr int32_t kRecordSize = 16;
constexpr uint32_t kWrapAfter = 36496;     // 1999-12-02
constexpr uint32_t kOexWrapAfter = 36233;  // 1999-03-14

bool StartsWith(const std::string& name, const char* prefix) {
  const std::string_view p(prefix);
  return name.size() >= p.size() && SameName(std::string_view(name).substr(0, p.size()), p);
}
}  // namespace

TTGroups TTGroupsOf(const std::string& name) {
  TTGroups g;
  for (const char* p : {"FC_", "LC_", "LH_", "PB_"}) g.halfTick = g.halfTick || StartsWith(name, p);
  for (const char* p : {"NQ_", "$NDC"}) g.wrap = g.wrap || StartsWith(name, p);
  g.oex = StartsWith(name, "$OEX");
  return g;
}

double TTDecodePrice(uint32_t raw, int32_t code, const TTGroups& groups, uint32_t day) {
  double a = raw;
  // A low raw value after the group's date is taken as one that passed 65535: raw 1000 becomes
  // 66536, which is 665.36 with code 2. Values from 32768 up stay as they are, so the range
  // covered then is 32768 to 98303.
  if (raw < 32768 && ((groups.wrap && day > kWrapAfter) || (groups.oex && day > kOexWrapAfter)))
    a += 65536;
  switch (code) {
    case 0:
      return a;
    case 1:
      return a * 0.1;
    case 2: {
      double v = a * 0.01;
      // The half cent does not fit the raw number: 6512 stands for 65.125, while 6510 is exactly
      // 65.10.
      if (groups.halfTick && std::fmod(a, 5.0) != 0) v += 0.005;
      return v;
    }
    case 3:
      return a * 0.001;
    case 4:
      return a * 0.0001;
    case 5:
      return a * 0.00001;
    case 10:
      return a * 10;
    case -22:
      return a * 0.05;
    case -24:
      return a * 0.025;
    case -25:
      return a * 0.02;
    case -32:
      return a * 0.005;
    case -34:
      return a * 0.0025;
    case -35:
      return a * 0.002;
    default:
      break;
  }
  // The whole raw value counts fractions here: code -13 means eighths, so 804 gives 100.5.
  if (code >= -19 && code <= -11) return a / std::ldexp(1.0, -code - 10);
  // The last digits are the numerator of a fraction over 2^k, and d leaves room for its largest
  // value: one digit up to 7, two up to 63, three up to 511. Code -5 with raw 11016 gives 110 and
  // 16/32, which is 110.5.
  if (code >= -9 && code <= -1) {
    const int k = -code;
    const double d = k <= 3 ? 10 : (k <= 6 ? 100 : 1000);
    const double whole = std::floor(a / d);
    return whole + (a - whole * d) / std::ldexp(1.0, k);
  }
  return -1;
}

int32_t TTPriceFormat(int32_t code) {
  // Codes 7 to 98 keep their last digit, so 10 gives 0. Below -10 the tens decide: -13 gives -3,
  // -25 gives 2 and -34 gives 3. Other codes pass unchanged.
  if (code >= 7 && code <= 98) return code % 10;
  if (code < -10) {
    const int32_t b = (-code) / 10;
    if (b == 1) return -((-code) % 10);
    if (b == 2 || b == 3) return b;
  }
  return code;
}

int32_t TTFile::ItemList(const std::string& dir) {
  // Folders and read-only files are listed too; names with "000" at characters 6-8 are not.
  for (const std::string& entry : ScanFolder(dir, Mask, ScanKind::FilesAndFolders)) {
    if (entry.size() >= 8 && entry.compare(5, 3, "000") == 0) continue;
    if (!OfferItem(entry, entry)) return -15;
  }
  return 0;
}

int32_t TTFile::Open(const std::string& dir, const std::string& name) {
  // A folder offered by the list gives -2 here: only plain files open.
  const int32_t opened = OpenIn(dir, name, "rb");
  if (opened != 0) return opened;
  RecordSize = kRecordSize;
  const int64_t length = FileLength();
  // The header takes one record's place: 160 bytes hold nine bars.
  BarCount = static_cast<int32_t>(length / kRecordSize - 1);
  const auto slash = name.rfind(kPathSep);
  // The groups are told by how the name starts, so a folder in front of it must be cut off first.
  groups_ = TTGroupsOf(slash == std::string::npos ? name : name.substr(slash + 1));

  unsigned char rec[kRecordSize];
  if (!ReadRecord(rec, sizeof rec)) return -5;
  code_ = le::I16(rec);
  Info->PriceFormat = TTPriceFormat(code_);
  Info->BarCount = BarCount;
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) Info->Fields[i] = fields[i];
  Info->Periodicity = static_cast<unsigned char>(LastLetter(Path()));

  // The stream already stands behind the header, so this is the first bar.
  if (!ReadRecord(rec, sizeof rec)) return -5;
  Info->FirstDate = float(le::U16(rec));
  if (!Seek(length - kRecordSize, SEEK_SET)) return -7;
  if (!ReadRecord(rec, sizeof rec)) return -5;
  Info->LastDate = float(le::U16(rec));
  // The seek comes before SavePosition so that the position saved is that of the first bar.
  if (!Seek(kRecordSize, SEEK_SET)) return -7;
  SavePosition();
  return BarCount;
}

bool TTFile::ReadBar(TMktBarRec* bar) {
  unsigned char rec[kRecordSize];
  if (!ReadRecord(rec, sizeof rec)) return false;
  const uint32_t day = le::U16(rec);
  const auto price = [&](int offset) {
    return static_cast<float>(TTDecodePrice(le::U16(rec + offset), code_, groups_, day));
  };
  // The day and four prices fill ten bytes; volume and open interest take three bytes each, up to
  // the record's end.
  EmitBar(bar, float(day), 0, price(2), price(4), price(6), price(8), float(le::U24(rec + 10)),
          float(le::U24(rec + 13)));
  return true;
}

}  // namespace mkt
