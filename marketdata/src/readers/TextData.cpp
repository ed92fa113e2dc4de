/*
 * Runs the open sequence of the text formats: state is reset, the format's hooks run before and
 * after the file is opened, and one pass then goes over the bars. Open and OpenPart share these
 * steps and differ in the pass they hand to OpenCounting. The keys tie the steps together: a
 * descriptor, key lines in the data file or the format itself fill them, and the columns, skipped
 * lines and price format come from them.
 */
#include "marketdata/src/readers/TextData.h"

#include <cctype>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/PathRules.h"
#include "platform/datetime/TwoDigitYear.h"

namespace vx::mkt {

bool TextData::ReadDescriptor(const std::string& dir, const std::string& fileName) {
  std::string mask;
  const bool any = ReadDescriptorFile(dir, fileName, Keys, mask);
  Mask = mask;
  MaxColumn = Keys.MaxColumn();
  return any;
}

int32_t TextData::PrepareOpen(const std::string&, const std::string&, std::string&) { return 0; }

void TextData::ReadKeyLine() {
  if (NextLine()) ApplyKeyLine(std::string_view(Line, LineLength), Keys);
}

void TextData::SetColumns(std::initializer_list<int32_t> columns) {
  int32_t c = 0;
  for (int32_t value : columns)
    if (c < tcCount) Keys.Column[c++] = value;
}

int32_t TextData::ReadVendorHeader() {
  if (!NextLine()) return -1;
  const std::string_view header(Line, LineLength);
  std::size_t start = 0;
  // The <= also visits an empty last field: in "a,5," field 3 starts at 4, the size, where substr
  // is still valid.
  for (int field = 1; start <= header.size(); ++field) {
    std::size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view text = header.substr(start, end - start);
    // A leading digit means a bar length, so "5" gives 'I', while "W" is taken as it stands.
    if (field == 2 && !text.empty())
      Periodicity = std::isdigit(static_cast<unsigned char>(text[0])) ? 'I' : text[0];
    if (field > 2 && text.size() >= 10 && SameName(text.substr(0, 10), "FormatCode"))
      ApplyKeyLine(text, Keys);
    start = end + 1;
  }
  Keys.Delimit.assign(1, ',');
  Keys.Skip = 1;
  Keys.DtFormat = 4;
  Keys.TiFormat = 2;
  return 0;
}

int32_t TextData::Open(const std::string& dir, const std::string& name) {
  return OpenCounting(dir, name, [this] { CountBars(); });
}

int32_t TextData::OpenPart(const std::string& dir, const std::string& name, int32_t part,
                           int32_t count, double fromDate) {
  if (!PartsFromAnyLine()) return MktFile::OpenPart(dir, name, part, count, fromDate);
  return OpenCounting(dir, name, [&] { FindPart(part, count, fromDate); });
}

template <typename Count>
int32_t TextData::OpenCounting(const std::string& dir, const std::string& name, Count count) {
  // Stays false on each early return below, so a failed open does not leave the previous file
  // marked open.
  Opened = false;
  CloseFile();
  // Must come before PrepareOpen, or keys set in that hook would be lost.
  Keys.Reset();
  Periodicity = 'D';
  AcceptAll = false;
  ReferenceYear = YearOfToday();
  std::string fileName = name;
  int32_t result = PrepareOpen(dir, name, fileName);
  if (result < 0) return result;
  result = OpenIn(dir, fileName, "rt");
  if (result != 0) return result;
  ResetBuffer();
  result = SetUpLayout(fileName);
  if (result < 0) return result;
  ApplyKeys();

  for (int32_t c = 0; c < tcCount; ++c) Info->Fields[c] = Keys.Column[c] != 0 ? 1 : 0;
  // Skip counts from where SetUpLayout stopped reading, so header lines it consumed are not
  // counted again.
  SkipLines(Keys.Skip);
  count();
  AfterCount();
  Info->Periodicity = static_cast<unsigned char>(Periodicity);
  if (Keys.Cf == kFormatNotGiven) Keys.Cf = FormatFromMaxPrice(1, HighestPrice);
  if (VendorFormat == 55 || VendorFormat == 66)
    Info->PriceFormat = 0;
  else
    Info->PriceFormat = Keys.Cf;
  Opened = true;
  return BarCount;
}

}  // namespace mkt
