/*
 * Lists the securities of a folder and delivers the records of one of them as bars, through the
 * function table held in api_. ItemList and Open both go through OpenFolder, which sets api_ and
 * must succeed before other library calls make sense. Open picks the security, locks it, fills
 * Info and reads through the records once to find the highest price. ReadBar then delivers from
 * the records kept by that pass or, for a long security, from the library's own read position, so
 * nothing else may move that position between bars.
 */
#include "marketdata/src/readers/MSFLFile.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/MsflLibrary.h"

namespace vx::mkt {

namespace {
constexpr int32_t kInterfaceVersion = 7001;
constexpr int32_t kOpenFlags = 4;
constexpr int32_t kLockType = 16;
constexpr std::size_t kDisplayNameMax = 48;

// Field bits of the security information in the order of TMktInfoRec.Fields.
constexpr uint8_t kFieldBits[8] = {MSFL_FIELD_DATE,   MSFL_FIELD_TIME,         MSFL_FIELD_OPEN,
                                   MSFL_FIELD_HIGH,   MSFL_FIELD_LOW,          MSFL_FIELD_CLOSE,
                                   MSFL_FIELD_VOLUME, MSFL_FIELD_OPEN_INTEREST};
// These values index kFieldBits, fields_ and Info->Fields alike, so the three orders must change
// together.
enum { fDate, fTime, fOpen, fHigh, fLow, fClose, fVolume, fOI };

// Both 0 and 6 leave a usable security in the caller's record; other results end the walk or the
// search.
bool WalkGoesOn(int32_t result) { return result == 0 || result == 6; }

// Stops at the array's size, so a text that fills its field without a closing NUL is not read past
// its end.
std::string Bounded(const char* text, std::size_t size) {
  return std::string(text, strnlen(text, size));
}

float PriceOf(const MSFLDataRec& r, int field) {
  switch (field) {
    case fOpen:
      return r.Open;
    case fHigh:
      return r.High;
    case fLow:
      return r.Low;
    default:
      return r.Close;
  }
}
}  // namespace

// For 8, v starts at 4 and is shifted twice before it is odd, giving -3; for 6, v is 3, odd at
// once, giving -1.
int32_t VendorCodeFromDenominator(uint8_t d) {
  if (d == 0) return 0;
  int32_t code = -1;
  // d div 2 is 0 for d = 1: it has no trailing zero bits to count.
  for (unsigned v = d / 2u; v != 0 && (v & 1u) == 0; v >>= 1) --code;
  return code;
}

std::string MsflKey(const MSFLSecurityInfo& info) {
  std::string key = Bounded(info.Symbol, sizeof info.Symbol) + ' ';
  if (info.Periodicity == 'I')
    key += std::to_string(unsigned(info.Interval));
  else
    key += info.Periodicity;
  return key;
}

MSFLFile::~MSFLFile() {
  if (api_) api_->Shutdown();
}

// Initialize may answer -399 and OpenDirectory -371 and the work still goes on; other non-zero
// answers count as failure.
int32_t MSFLFile::OpenFolder(const std::string& dir) {
  api_ = MsflLibrary();
  if (!api_) return 0;
  const int32_t init = api_->Initialize("VX3", "VX3", kInterfaceVersion);
  if (init != 0 && init != -399) return 0;
  int32_t dirNumber = 0;
  const int32_t opened = api_->OpenDirectory(dir.c_str(), &dirNumber, kOpenFlags);
  if (opened != 0 && opened != -371) return 0;
  return dirNumber;
}

template <typename Visit>
bool MSFLFile::Walk(const std::string& dir, Visit visit) {
  const int32_t dirNumber = OpenFolder(dir);
  if (dirNumber == 0) return false;
  MSFLSecurityInfo info{};
  for (int32_t r = api_->GetFirstSecurityInfo(dirNumber, &info); WalkGoesOn(r);
       r = api_->GetNextSecurityInfo(0, &info)) {
    const std::string key = MsflKey(info);
    std::string display = key;
    // The display text swaps the symbol for the security's name but keeps the key's last part. The
    // search is for the last blank because a symbol may hold blanks itself: key "ABC D" with name
    // "Alpha" shows as "Alpha D".
    if (!ListBySymbol) {
      display = Bounded(info.Name, std::min(sizeof info.Name, kDisplayNameMax)) + ' ';
      display += key.substr(key.rfind(' ') + 1);
    }
    if (!visit(info, key, display)) break;
  }
  // True also when the visitor stopped early or the folder holds no securities.
  return true;
}

int32_t MSFLFile::ItemList(const std::string& dir) {
  Walk(dir, [this](const MSFLSecurityInfo&, const std::string& key, const std::string& display) {
    OfferItem(display, key);  // this list does not stop on the callback's answer
    return true;
  });
  return 0;
}

// Returns the bar count, or -10 when no security has this key, -2 when it cannot be locked and -1
// when it has no price field. opened_ turns true only at the very end, so ReadBar delivers nothing
// after a failed Open.
int32_t MSFLFile::Open(const std::string& dir, const std::string& name) {
  opened_ = false;
  bool found = false;
  const MsflApi* api = MsflLibrary();
  if (api && api->FindSecurity) {
    // The library finds the key itself: the same security the walk would stop at.
    const int32_t dirNumber = OpenFolder(dir);
    // The security found counts only if its rebuilt key equals the name exactly, the same test the
    // walk below makes.
    if (dirNumber != 0 && WalkGoesOn(api_->FindSecurity(dirNumber, name.c_str(), &security_))) {
      key_ = MsflKey(security_);
      found = key_ == name;
    }
  } else {
    Walk(dir, [&](const MSFLSecurityInfo& info, const std::string& key, const std::string&) {
      if (key != name) return true;
      security_ = info;
      key_ = key;
      found = true;
      return false;
    });
  }
  if (!found) return -10;

  const uint32_t handle = security_.Handle;
  // A security whose data the library cannot open has nothing to read.
  if (api_->LockSecurity(handle, kLockType) != 0) return -2;
  // Symbols beginning with JY, in either case, have their prices multiplied by 100 in ReadBar; the
  // scan below sees them unscaled.
  yen_ = key_.size() >= 2 && std::tolower(static_cast<unsigned char>(key_[0])) == 'j' &&
         std::tolower(static_cast<unsigned char>(key_[1])) == 'y';

  Info->FirstDate = static_cast<float>(DateFromYMD(security_.FirstDate));
  Info->LastDate = static_cast<float>(DateFromYMD(security_.LastDate));
  Info->Periodicity = static_cast<uint8_t>(security_.Periodicity);
  VendorFormat = VendorCodeFromDenominator(security_.PriceDenominator);
  for (int f = 0; f < 8; ++f) fields_[f] = (security_.Fields & kFieldBits[f]) ? 1 : 0;
  std::memcpy(Info->Fields, fields_, sizeof fields_);

  uint32_t count = 0;
  // A count that cannot be had is treated as an empty security, and one beyond the 32-bit signed
  // range is capped.
  if (api_->GetDataRecordCount(handle, &count) != 0) count = 0;
  BarCount = count > uint32_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(count);
  Info->BarCount = BarCount;
  api_->SeekBeginData(handle);

  // The first field present in the order high, close, open, low stands in for the high.
  int priceField = -1;
  for (int f : {fHigh, fClose, fOpen, fLow})
    if (fields_[f]) {
      priceField = f;
      break;
    }
  if (priceField < 0) return -1;

  // The highest price of the unscaled records: the decimals fit the values as stored. The
  // records of a security of usual size are kept and delivered without a second read.
  constexpr int32_t kKeptRecords = 1 << 16;
  fromRecords_ = BarCount <= kKeptRecords;
  records_.clear();
  if (fromRecords_) records_.reserve(std::size_t(BarCount));
  next_ = 0;
  float highest = 0.0f;
  bool first = true;
  MSFLDataRec rec{};
  for (int32_t i = 0; i < BarCount; ++i) {
    const int32_t read = api_->ReadDataRec(handle, &rec);
    // A record that cannot be read ends the delivery there, as a second read would end.
    if (read != 0) {
      if (fromRecords_) break;
      continue;
    }
    if (fromRecords_) records_.push_back(rec);
    const float v = PriceOf(rec, priceField);
    // The first record sets the highest whatever its sign, so a series of negative prices does not
    // end up with 0.
    if (first || v > highest) highest = v;
    first = false;
  }
  Info->PriceFormat = FormatFromMaxPrice(VendorFormat, highest);
  Info->HighestPrice = highest;
  // The scan has moved the library's read position to the end; without this, ReadBar would find no
  // records left.
  if (!fromRecords_) api_->SeekBeginData(handle);
  opened_ = true;
  return BarCount;
}

bool MSFLFile::ReadBar(TMktBarRec* bar) {
  if (!opened_) return false;
  MSFLDataRec r{};
  if (fromRecords_) {
    if (next_ >= records_.size()) return false;
    r = records_[next_++];
  } else if (api_->ReadDataRec(security_.Handle, &r) != 0) {
    return false;
  }
  // The scale applies to the four prices only; volume and open interest pass unchanged.
  const float scale = yen_ ? 100.0f : 1.0f;
  // A field the security does not declare is delivered as 0, whatever the record holds there.
  auto field = [this](int f, float v) { return fields_[f] ? v : 0.0f; };
  const float date = fields_[fDate] ? static_cast<float>(DateFromYMD(r.Date)) : 0.0f;
  // Dropping the last three digits and adding two zeros turns 930000 into 930 and then 93000,
  // which is 09:30:00.
  const float time =
      fields_[fTime] ? static_cast<float>(TimeFromHHMMSS((r.Time / 1000) * 100) / 43200.0) : 0.0f;
  EmitBar(bar, date, time, field(fOpen, r.Open) * scale, field(fHigh, r.High) * scale,
          field(fLow, r.Low) * scale, field(fClose, r.Close) * scale, field(fVolume, r.Volume),
          field(fOI, r.OpenInterest));
  return true;
}

}  // namespace mkt
