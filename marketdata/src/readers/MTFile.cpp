/*
 * Lists and reads daily price files, matching each by its first two characters to a line of a
 * contract list. That line adds a description to the item's display text and may give its price
 * format. The list is optional: without it the items show their bare keys and the format is worked
 * out from the highest price. Open scans the whole file for the dates and the highest high, then
 * goes back to the start, from where ReadBar delivers one record per call in file order.
 */
#include "marketdata/src/readers/MTFile.h"

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {
// A 16-bit day number followed by six 4-byte floats from offset 2: 2 + 6 * 4 = 26.
constexpr int32_t kRecordSize = 26;
constexpr int32_t kDayOfMtZero = 30316;  // 1982-12-31
constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kDescriptionAt = 3;  // character 4
constexpr std::size_t kDescriptionLength = 32;
constexpr std::size_t kCodeAt = 47;      // character 48
constexpr std::size_t kCodeAtForY = 51;  // character 52

// A stored day of 1 gives 30317, which is 1983-01-01.
float DayOf(const unsigned char* rec) { return float(le::I16(rec) + kDayOfMtZero); }
}  // namespace

std::string MTContractList::ListPath(const std::string& dir) {
  std::string path = dir;
  // A trailing separator would otherwise be taken as the last component.
  while (path.size() > 1 && path.back() == kPathSep) path.pop_back();
  // "/data/mt" is cut to "/data/" and gives "/data/ccmaster.lst"; a dir without a separator gives
  // the bare file name.
  const auto cut = path.rfind(kPathSep);
  path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  return path + "ccmaster.lst";
}

// The old lines go first, so a list that cannot be opened leaves an empty one, not that of another
// folder.
void MTContractList::Load(const std::string& dir) {
  lines_.clear();
  File list;
  if (list.OpenIn(ListPath(dir), nullptr, "rt") != 0) return;
  std::string line;
  while (list.ReadLine(line)) {
    if (line.empty()) continue;
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    lines_.push_back(line);
  }
}

// The pointer refers into lines_ and holds only until the next Load. Names shorter than two
// characters match nothing.
const std::string* MTContractList::LineFor(const std::string& name) const {
  if (name.size() < 2) return nullptr;
  for (const auto& line : lines_)
    if (line.size() >= 2 &&
        SameName(std::string_view(line).substr(0, 2), std::string_view(name).substr(0, 2)))
      return &line;
  return nullptr;
}

std::string MTContractList::Description(const std::string& line) {
  if (line.size() <= kDescriptionAt) return {};
  std::string text = line.substr(kDescriptionAt, kDescriptionLength);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::optional<int32_t> MTContractList::PriceCode(const std::string& line, const std::string& name) {
  const std::size_t at = LastLetter(name) == 'Y' ? kCodeAtForY : kCodeAt;
  // Must come before the pointer arithmetic below, which would otherwise start beyond a short
  // line.
  if (line.size() <= at) return std::nullopt;
  std::size_t used = 0;
  const long long code = ParseInt(line.c_str() + at, &used);
  // A code the price decoding does not know is no code, as a missing one.
  if (used == 0 || !IsVendorCode(code)) return std::nullopt;
  // The check above is made on the code as written in the list; only then is it shifted, so -3
  // becomes -5.
  return static_cast<int32_t>(code < 0 ? code - 2 : code);
}

int32_t MTFile::ItemList(const std::string& dir) {
  MTContractList list;
  list.Load(dir);
  for (const std::string& entry : ScanFolder(dir, Mask)) {
    // The key loses its extension here, and Open puts ".pro" back on.
    const std::string key = CutAtLastDot(entry);
    std::string display = key;
    if (const std::string* line = list.LineFor(key))
      display += ' ' + MTContractList::Description(*line);
    if (!OfferItem(display, key)) return -15;
  }
  return 0;
}

int32_t MTFile::Open(const std::string& dir, const std::string& name) {
  MTContractList list;
  list.Load(dir);
  std::optional<int32_t> code;
  if (const std::string* line = list.LineFor(name)) code = MTContractList::PriceCode(*line, name);

  const int32_t opened = OpenIn(dir, name + ".pro", "rb");
  if (opened != 0) return opened;
  RecordSize = kRecordSize;
  // The division drops an incomplete record at the end of the file.
  BarCount = static_cast<int32_t>(FileLength() / kRecordSize);
  Info->BarCount = BarCount;
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) Info->Fields[i] = fields[i];

  unsigned char rec[kRecordSize];
  // A file without one whole record fails with -5. The first record is read apart from the loop so
  // that its high, even a negative one, starts the comparison.
  if (!ReadRecord(rec, sizeof rec)) return -5;
  Info->FirstDate = DayOf(rec);
  float lastDay = DayOf(rec);
  float highest = le::F32(rec + 6);
  while (ReadRecord(rec, sizeof rec)) {
    lastDay = DayOf(rec);
    const float high = le::F32(rec + 6);
    if (high > highest) highest = high;
  }
  Info->LastDate = lastDay;
  Info->Periodicity = 'D';
  // A code from the list wins over the format derived from the highest price.
  Info->PriceFormat = code ? *code : FormatFromMaxPrice(1, highest);
  // The scan stopped at the end of the file, so the position returns to the first record before it
  // is saved.
  Seek(0, SEEK_SET);
  SavePosition();
  return BarCount;
}

bool MTFile::ReadBar(TMktBarRec* bar) {
  unsigned char rec[kRecordSize];
  if (!ReadRecord(rec, sizeof rec)) return false;
  // The time is passed as 0, in keeping with the time field marked absent in Open.
  EmitBar(bar, DayOf(rec), 0, le::F32(rec + 2), le::F32(rec + 6), le::F32(rec + 10),
          le::F32(rec + 14), le::F32(rec + 18), le::F32(rec + 22));
  return true;
}

}  // namespace mkt
