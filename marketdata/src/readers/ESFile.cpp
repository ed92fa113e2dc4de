/*
 * Reads bars of 28 bytes whose price code is kept apart from them, in a symbol table above the
 * data folder. Opening looks up that code first, then opens the data file, settles whether the
 * bars are intraday, and decodes the first and last records for the date range. The order matters
 * because decoding depends on both the code and the intraday flag. Reading then passes one record
 * at a time through the same decoder. Listing offers the folder's own file names, filtered by
 * extension.
 */
#include "marketdata/src/readers/ESFile.h"

#include <cctype>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {
constexpr int32_t kRecordSize = 28;
constexpr int kTableRecord = 48;      // "hoursnew.dat" entries
constexpr int kMaxSymbol = 10;        // symbol bytes 1..10, the price code at byte 11
constexpr std::size_t kMaxLine = 80;  // "Symb.es" lines
constexpr const char* kBinaryTable = "hoursnew.dat";
constexpr const char* kTextTable = "Symb.es";

// A table symbol may be shorter than the root but not longer: "SP" matches root "SPX", while "SPX"
// does not match root "SP".
bool IsPrefixOf(const std::string& symbol, const std::string& root) {
  return !symbol.empty() && symbol.size() <= root.size() &&
         SameName(symbol, std::string_view(root).substr(0, symbol.size()));
}

// "hoursnew.dat": byte 0 the symbol length (signed), bytes 1.. the symbol, byte 11 the price
// code. A length above 10 is cut to 10 (it would reach the code); an empty entry is skipped, as
// it would be a prefix of every root.
bool CodeFromBinaryTable(File& table, const std::string& root, int32_t& code) {
  unsigned char rec[kTableRecord];
  // Entries are tried in file order and the first prefix match wins, so a short symbol hides a
  // longer one stored after it.
  while (table.ReadRecord(rec, sizeof rec)) {
    // The signed reading turns a length byte of 128 or more negative, so such an entry is skipped
    // and not cut to 10.
    int len = static_cast<signed char>(rec[0]);
    if (len <= 0) continue;
    if (len > kMaxSymbol) len = kMaxSymbol;
    const std::string symbol(reinterpret_cast<const char*>(rec + 1), std::size_t(len));
    if (IsPrefixOf(symbol, root)) {
      code = ESVendorCode(rec[11]);
      return true;
    }
  }
  return false;
}

// "Symb.es": "SYMBOL",f2,f3,f4,f5,code,... ; lines without a quoted symbol or a sixth field are
// no entries.
bool CodeFromTextTable(File& table, const std::string& root, int32_t& code) {
  std::string line;
  while (table.ReadLine(line)) {
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (line.empty() || line[0] != '"') continue;
    const auto close = line.find('"', 1);
    if (close == std::string::npos) continue;
    const std::string symbol = line.substr(1, close - 1);
    // Each pass puts pos just behind the next comma, so five passes end at the sixth field: in
    // "SP",a,b,c,d,3 pos lands on the 3. With fewer than five commas it becomes npos.
    std::size_t pos = 0;
    for (int field = 1; field < 6 && pos != std::string::npos; ++field) {
      pos = line.find(',', pos);
      if (pos != std::string::npos) ++pos;
    }
    if (pos == std::string::npos) continue;
    std::size_t used = 0;
    const long long value = ParseInt(line.c_str() + pos, &used);
    // Without this test a field holding no number would pass as code 0, which is a valid code.
    if (used == 0) continue;
    if (IsPrefixOf(symbol, root)) {
      // A code the price decoding does not know is no code: the default applies.
      if (!IsVendorCode(value)) return false;
      code = static_cast<int32_t>(value);
      return true;
    }
  }
  return false;
}
}  // namespace

// Codes 5 to 10 become -1 to -6, for example 7 gives 4 - 7 = -3.
int32_t ESVendorCode(int32_t priceCode) {
  if (priceCode >= 0 && priceCode <= 4) return priceCode;
  if (priceCode >= 5 && priceCode <= 10) return 4 - priceCode;
  return 2;
}

// "SP9.d" gives "SP", and a name with neither digit nor '.' comes back whole. A name that starts
// with a digit gives an empty root, which no table symbol matches, so the default code 2 applies.
std::string ESRoot(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && name[i] != '.' && !std::isdigit(static_cast<unsigned char>(name[i])))
    ++i;
  return name.substr(0, i);
}

bool ESListable(const std::string& fileName) {
  if (SameName(fileName, kBinaryTable) || SameName(fileName, kTextTable)) return false;
  const auto ext = Extension(fileName);
  if (!ext || ext->empty()) return false;
  // Other single characters fall through to the number test, so "5" is accepted and "x" is
  // refused.
  if (ext->size() == 1) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>((*ext)[0])));
    if (c == 'd' || c == 'w' || c == 'm') return true;
  }
  int value = 0;
  for (char c : *ext) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return value != 0;
}

int32_t ESFile::ItemList(const std::string& dir) {
  for (const std::string& entry : ScanFolder(dir, "*")) {
    if (!ESListable(entry)) continue;
    if (!OfferItem(entry, entry)) return -15;
  }
  return 0;
}

// The nearest table decides alone. Once one opens the walk stops, and a root it does not hold gets
// code 2 without a search further up. Within one folder the binary table goes before the text one.
int32_t ESFile::FindVendorCode(const std::string& dir, const std::string& root, int32_t& code) {
  File walk;  // only its path is used
  std::string start = dir;
  while (start.size() > 1 && start.back() == kPathSep) start.pop_back();
  if (!walk.SetPath(start)) return -10;
  // Going up comes before the first lookup, so a table lying in the data folder itself is not
  // consulted.
  while (walk.ParentDir()) {
    File table;
    if (table.OpenIn(walk.Path(), kBinaryTable, "rb") == 0) {
      if (!CodeFromBinaryTable(table, root, code)) code = 2;
      return 0;
    }
    if (table.OpenIn(walk.Path(), kTextTable, "rt") == 0) {
      if (!CodeFromTextTable(table, root, code)) code = 2;
      return 0;
    }
  }
  return -10;
}

// Returns the bar count, or the code of the step that failed. Without a symbol table the data file
// is not even opened.
int32_t ESFile::Open(const std::string& dir, const std::string& name) {
  const int32_t found = FindVendorCode(dir, ESRoot(name), vendorCode_);
  if (found != 0) return found;
  const int32_t opened = OpenIn(dir, name, "rb");
  if (opened != 0) return opened;

  const char last = LastLetter(name);
  // Must be set before the first Decode below, which reads the last four bytes of a record
  // according to it.
  intraday_ = !(last == 'D' || last == 'W' || last == 'M');
  RecordSize = kRecordSize;
  // The division drops an incomplete last record: 100 bytes give 3 bars.
  BarCount = static_cast<int32_t>(FileLength() / kRecordSize);
  if (BarCount > 0) {
    // The first and last bars' date-times give the date range.
    unsigned char rec[kRecordSize];
    TMktBarRec bar{};
    if (ReadRecord(rec, sizeof rec) && Decode(rec, &bar))
      Info->FirstDate = static_cast<float>(bar.DateTime);
    if (Seek(int64_t(BarCount - 1) * kRecordSize, SEEK_SET) && ReadRecord(rec, sizeof rec) &&
        Decode(rec, &bar))
      Info->LastDate = static_cast<float>(bar.DateTime);
    // The two reads above moved the position, and ReadBar has to begin with the first bar.
    Seek(0, SEEK_SET);
  }
  SavePosition();

  Info->Periodicity = intraday_ ? 'I' : last;
  Info->BarCount = BarCount;
  Info->PriceFormat = ProgramFormat(vendorCode_);
  // In the order date, time, open, high, low, close, volume, open interest. Time and open interest
  // exclude each other because they share the same four bytes of the record.
  const uint8_t fields[8] = {1, uint8_t(intraday_), 1, 1, 1, 1, 1, uint8_t(!intraday_)};
  for (int i = 0; i < 8; ++i) Info->Fields[i] = fields[i];
  return BarCount;
}

// The date is at byte 0, the prices at 4, 8, 12 and 16, the volume at 20. Byte 24 holds the time
// as HHMM in intraday files and the open interest in the others.
bool ESFile::Decode(const unsigned char* rec, TMktBarRec* bar) const {
  const auto price = [&](int offset) {
    return static_cast<float>(VendorPrice(le::F32(rec + offset), vendorCode_));
  };
  const float date = static_cast<float>(DateFromYMD2000(le::I32(rec)));
  // A damaged time field beyond HHMM reads as midnight rather than overflowing the conversion.
  const int32_t hhmm = le::I32(rec + 24);
  const float time =
      intraday_ && hhmm > 0 && hhmm <= 9999 ? static_cast<float>(TimeFromHHMM(hhmm)) : 0.0f;
  const float oi = intraday_ ? 0.0f : static_cast<float>(le::I32(rec + 24));
  EmitBar(bar, date, time, price(4), price(8), price(12), price(16),
          static_cast<float>(le::I32(rec + 20)), oi);
  return true;
}

bool ESFile::ReadBar(TMktBarRec* bar) {
  unsigned char rec[kRecordSize];
  if (!ReadRecord(rec, sizeof rec)) return false;
  return Decode(rec, bar);
}

}  // namespace mkt
