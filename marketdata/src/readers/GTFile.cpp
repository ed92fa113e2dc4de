/*
 * Builds bars from tick files through a library loaded at run time. Opening works out which one or
 * two numbered files hold the item, reads their headers, fills the request block with bar length,
 * sessions and date range, and walks all bars once to count them. Reading repeats that walk from
 * the start. Both go through NextBar, which hands out bars from the current block and asks the
 * library for the next date when the block is used up, so the block, its index and the next date
 * are shared state that Rewind must reset between walks.
 */
#include "marketdata/src/readers/GTFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/PathRules.h"

namespace vx::mkt {

namespace {

// Items whose data may span two numbered files.
const char* const kTwoFilePrefixes[] = {"$spx", "$dj", "$oex"};

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && SameName(std::string_view(text).substr(0, n), prefix);
}

// Day numbers by the tick files' own date rule, the one the tick-bar library compares by.
int32_t DayOf(int32_t date) { return DateFromYMD(vx::gt::FullDate(date)); }

}  // namespace

// Returns -2 when the file does not open and -5 when the header cannot be read in full; header is
// changed only on success.
int32_t ReadGTHeader(StrFile& file, GTHeader& header) {
  if (!file.OpenBinary()) return -2;
  unsigned char h[kGTHeaderSize];
  if (!file.ReadBlock(h, sizeof h)) return -5;
  header = vx::gt::ParseHeader(h);
  return 0;
}

// Times are HHMM, so hours and minutes are converted apart: 930 to 1615 is 975 - 570 = 405. A
// session past midnight comes out negative and gains a day: 1530 to 815 is 495 - 930 + 1440 =
// 1005. Equal times give 0.
int32_t SessionMinutes(int32_t openHHMM, int32_t closeHHMM) {
  int32_t minutes =
      (closeHHMM / 100 * 60 + closeHHMM % 100) - (openHHMM / 100 * 60 + openHHMM % 100);
  if (minutes < 0) minutes += 24 * 60;
  return minutes;
}

// The arrays are released before the library is unloaded, because free_ points into its code.
GTFile::~GTFile() {
  headerFile_.Close();
  if (allocated_ && free_) free_(&block_);
  library_.Unload();
}

void GTFile::Reset() {
  MktFile::Reset();
  Mask = "*.gt";
  files_ = 1;
}

// Returns the bar count or a negative code. opened_ turns true only at the very end, so ReadBar
// refuses to work after a failed open.
int32_t GTFile::Open(const std::string& dir, const std::string& name) {
  opened_ = false;
  if (name.empty()) return -9;
  item_.SetPath(dir);
  item_.EnsureSeparator();
  const std::size_t nameStart = item_.Path().size();
  item_.AppendName(name);
  item_.AppendExtension("gt");
  if (item_.Path().size() > kMaxPath) return -9;

  // The file number: the name's last two characters, or the two before a last letter.
  const bool endsInLetter = std::isalpha(static_cast<unsigned char>(name.back())) != 0;
  const std::size_t fromEnd = endsInLetter ? 3 : 2;
  item_.SetNumberCursor(name.size() >= fromEnd ? nameStart + name.size() - fromEnd
                                               : std::string::npos);
  files_ = 1;
  const bool numbered = item_.ReadNumber();
  // Taken before the number is stepped back below; the named file is the later one of a pair.
  laterPath_ = item_.RealPath();
  for (const char* prefix : kTwoFilePrefixes) {
    if (!numbered || !StartsWithNoCase(name, prefix) || !item_.Exists()) continue;
    const int number = item_.Number();
    // Numbers wrap around, so the file before 0 is 99.
    item_.SetNumber(number == 0 ? 99 : number - 1);
    if (item_.Exists()) {
      files_ = 2;
      break;
    }
    // No earlier file exists, so the number is put back and both paths name the same file.
    item_.SetNumber(number);
  }
  earlierPath_ = item_.RealPath();

  GTHeader header;
  headerFile_.SetPath(item_.Path());
  if (const int32_t r = ReadGTHeader(headerFile_, header); r != 0) return r;
  vendorCode_ = header.priceCode;

  if (const int32_t r = LoadLibrary(); r != 0) return r;

  // The caller's tick-bar inputs share the field flags; read them before those are written.
  const bool isDay = Info->Fields[mtiIsDay] != 0;
  const bool isEvening = Info->Fields[mtiIsEvening] != 0;
  const bool isBarsPerDay = Info->Fields[mtiIsBarsPerDay] != 0;
  const int32_t extendPct = Info->Fields[mtiExtendPct];
  // On entry BarCount is a request, either minutes per bar or bars per day, and is overwritten
  // with the real count further down.
  const int32_t barsPerDay = Info->BarCount;
  if (barsPerDay <= 0) return -1;
  int32_t barMinutes = barsPerDay;
  if (isBarsPerDay) {
    int32_t sessionMinutes = 0;
    if (isDay) sessionMinutes += SessionMinutes(header.dayOpen, header.dayClose);
    if (isEvening) sessionMinutes += SessionMinutes(header.eveningOpen, header.eveningClose);
    // A 405-minute day session at 5 bars per day gives 81 minutes. The division rounds down, and a
    // result of 0 is refused below.
    barMinutes = sessionMinutes / barsPerDay;
  }
  if (barMinutes < 1 || barMinutes > INT16_MAX) return -1;
  block_.BarMinutes = int16_t(barMinutes);
  block_.ExtendPct = int16_t(extendPct);
  block_.DaySession = isDay ? 0 : -1;
  block_.Reserved1 = -1;
  block_.EveningSession = isEvening ? 0 : -1;
  block_.Reserved2 = -1;
  block_.Mode = 4;

  block_.FirstDate = header.firstDate;
  Info->FirstDate = float(DayOf(header.firstDate));
  Info->PriceFormat = ProgramFormat(header.priceCode);
  Info->Periodicity = 'T';
  // With two files this is the last day served by the earlier one, and PathFor switches files
  // after it.
  earlierLastDay_ = DayOf(header.lastDate);
  block_.LastDate = header.lastDate;
  if (files_ == 2) {
    StrFile later;
    later.SetPath(laterPath_);
    GTHeader laterHeader;
    if (const int32_t r = ReadGTHeader(later, laterHeader); r != 0) return r;
    block_.LastDate = laterHeader.lastDate;
  }
  lastDay_ = DayOf(block_.LastDate);
  Info->LastDate = float(lastDay_);

  // Count the bars; zero-volume bars at the end that do not start a later date are left out.
  Rewind();
  // Volumes 10, 0, 0 on one day give total 3 and tail 2, hence 1 bar. A bar with volume, or one
  // that starts a later day, sets tail back to 0, so empty bars in the middle stay counted.
  int32_t total = 0;
  int32_t tail = 0;
  int32_t previousDay = 0;
  while (NextBar()) {
    const int64_t volume = int64_t(block_.Volume1[index_]) + block_.Volume2[index_];
    const int32_t day = DayOf(block_.Dates[index_]);
    if (volume == 0 && total > 0 && day <= previousDay)
      ++tail;
    else
      tail = 0;
    previousDay = day;
    ++total;
  }
  BarCount = total - tail;
  Info->BarCount = BarCount;
  const uint8_t fields[8] = {1, 1, 1, 1, 1, 1, 1, 0};
  std::memcpy(Info->Fields, fields, sizeof fields);
  // Counting used up the walk, so reading has to start over.
  Rewind();
  opened_ = true;
  return BarCount;
}

// A block left from an earlier open is freed first, while free_ still belongs to it. Returns -13
// when the library or GetTickBars is not found, -4 when allocation is impossible or leaves an
// array null.
int32_t GTFile::LoadLibrary() {
  if (allocated_ && free_) free_(&block_);
  allocated_ = false;
  if (!library_.Load(TickLibrary::Path())) return -13;
  // Bound now so the arrays are released whenever they were allocated.
  free_ = reinterpret_cast<FreeTickBarsProc>(library_.Bind("FreeTickBars"));
  allocate_ = reinterpret_cast<AllocateTickBarsProc>(library_.Bind("AllocateTickBars"));
  if (!allocate_) return -4;
  allocate_(&block_, kBlockBars);
  // Set before the null checks, so a partly allocated block is still released.
  allocated_ = true;
  if (!block_.Dates || !block_.Times || !block_.Open || !block_.High || !block_.Low ||
      !block_.Close || !block_.Volume1 || !block_.Volume2)
    return -4;
  getBars_ = reinterpret_cast<GetTickBarsProc>(library_.Bind("GetTickBars"));
  if (!getBars_) return -13;
  return 0;
}

int32_t GTFile::Capacity() const {
  return block_.Capacity > 0 ? std::min(block_.Capacity, kBlockBars) : kBlockBars;
}

// With inBlock_ at 0 the next NextBar cannot stay in the old block and asks the library again from
// the first date.
void GTFile::Rewind() {
  block_.NextDate = block_.FirstDate;
  inBlock_ = 0;
  index_ = 0;
  walkEnded_ = false;
}

const std::string& GTFile::PathFor(int32_t date) const {
  return files_ == 2 && DayOf(date) > earlierLastDay_ ? laterPath_ : earlierPath_;
}

// Moves index_ to the next bar, or returns false at the end of the walk. A date without bars does
// not end it; the loop goes on to the next date.
bool GTFile::NextBar() {
  if (++index_ < inBlock_) return true;
  inBlock_ = 0;
  index_ = 0;
  while (!walkEnded_ && DayOf(block_.NextDate) <= lastDay_) {
    const int32_t asked = block_.NextDate;
    const int32_t got = getBars_(PathFor(asked).c_str(), asked, asked, &block_, 0);
    // The library may only fill what it allocated; anything else is not trusted.
    const int32_t count = std::clamp<int32_t>(got, 0, Capacity());
    // The slot behind the last bar carries the date to ask for next: with 3 bars in slots 0 to 2,
    // it is read from slot 3.
    block_.NextDate = block_.Dates[count];
    // A library that does not move forward would be asked the same date for ever.
    if (DayOf(block_.NextDate) <= DayOf(asked)) walkEnded_ = true;
    // Checked after walkEnded_ is set, so the bars of the final block are still delivered.
    if (count > 0) {
      inBlock_ = count;
      return true;
    }
  }
  return false;
}

bool GTFile::ReadBar(TMktBarRec* bar) {
  if (!opened_ || !bar || !NextBar()) return false;
  const int32_t i = index_;
  const auto price = [this](float value) { return float(VendorPrice(value, vendorCode_)); };
  // The two volume parts are added in 64 bits so that their sum does not overflow.
  const int64_t volume = int64_t(block_.Volume1[i]) + block_.Volume2[i];
  EmitBar(bar, float(DayOf(block_.Dates[i])), float(TimeFromHHMM(block_.Times[i])),
          price(block_.Open[i]), price(block_.High[i]), price(block_.Low[i]),
          price(block_.Close[i]), float(volume), 0.0f);
  return true;
}

}  // namespace mkt
