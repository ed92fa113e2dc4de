#include "marketdata/src/readers/FSFile.h"

#include <algorithm>
#include <limits>

namespace vx::mkt {

// Records are read at their offsets: record i of the price file starts at the header's
// first-record offset + i x its record length, and the record length must hold the layout
// (16 bytes, or 24 for 32-bit records). The companion file is walked the same way with its own
// header. Prices are delivered as the stored integers; the fraction index and the folder's
// "fsfracs.fil" are not applied.

namespace {
template <class Daily>
void EmitPrices(const unsigned char* rec, TMktBarRec* bar) {
  const Daily d(rec);
  MktFile::EmitBar(bar, float(d.Date()), 0, float(d.Open()), float(d.High()), float(d.Low()),
                   float(d.Close()), 0, 0);
}
}  // namespace

int32_t FSFile::Open(const std::string& dir, const std::string& name) {
  const int32_t opened = OpenIn(dir, name, "rb");
  if (opened != 0) return opened;
  if (!ReadRecord(header_.bytes, FSHeader::kSize)) return -5;
  if (header_.Marker() != 0) return -1;
  RecordSize = header_.RecordLength();
  const int layoutSize = header_.Wide() ? FSDaily32::kSize : FSDaily16::kSize;
  if (RecordSize == 0 || RecordSize < layoutSize) return -1;
  const int64_t data = FileLength() - int64_t(header_.FirstRecord());
  const int64_t count = data > 0 ? data / RecordSize : 0;
  BarCount = static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));

  volumes_ = false;
  if (header_.HasCompanion() && name.size() >= 2) {
    const std::string companionName = name.substr(0, name.size() - 2) + "VI";
    volumes_ = companion_.OpenIn(dir, companionName, "rb") == 0 &&
               companion_.ReadRecord(companionHeader_.bytes, FSHeader::kSize) &&
               companionHeader_.RecordLength() >= FSVOI16::kSize &&
               companion_.Seek(companionHeader_.FirstRecord(), SEEK_SET);
    if (!volumes_) companion_.CloseFile();
  }
  if (!volumes_) header_.bytes[41] &= uint8_t(~1u);

  Info->BarCount = BarCount;
  Info->PriceFormat = 0;
  Info->Periodicity = 'D';
  const uint8_t v = volumes_ ? 1 : 0;
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, v, v};
  for (int i = 0; i < 8; ++i) Info->Fields[i] = fields[i];
  TMktBarRec bar{};
  if (BarCount > 0 && ReadPrices(0, &bar)) Info->FirstDate = float(bar.DateTime);
  if (BarCount > 0 && ReadPrices(BarCount - 1, &bar)) Info->LastDate = float(bar.DateTime);
  next_ = 0;
  DataStart = header_.FirstRecord();
  return BarCount;
}

bool FSFile::ReadPrices(int64_t index, TMktBarRec* bar) {
  unsigned char rec[FSDaily32::kSize];
  const int size = header_.Wide() ? FSDaily32::kSize : FSDaily16::kSize;
  if (!Seek(int64_t(header_.FirstRecord()) + index * RecordSize, SEEK_SET) ||
      !ReadRecord(rec, std::size_t(size)))
    return false;
  if (header_.Wide())
    EmitPrices<FSDaily32>(rec, bar);
  else
    EmitPrices<FSDaily16>(rec, bar);
  return true;
}

bool FSFile::ReadBar(TMktBarRec* bar) {
  if (!IsOpen() || next_ >= BarCount) return false;
  TMktBarRec out{};
  if (!ReadPrices(next_, &out)) return false;
  if (volumes_) {
    unsigned char rec[FSVOI16::kSize];
    const int64_t at =
        int64_t(companionHeader_.FirstRecord()) + next_ * companionHeader_.RecordLength();
    if (companion_.Seek(at, SEEK_SET) && companion_.ReadRecord(rec, sizeof rec)) {
      // Bit 1 of the companion's own header picks its layout.
      if (companionHeader_.Wide()) {
        out.Volume = float(FSVOI32(rec).Volume());
        out.OpenInterest = float(FSVOI32(rec).OpenInterest());
      } else {
        out.Volume = float(FSVOI16(rec).Volume());
        out.OpenInterest = float(FSVOI16(rec).OpenInterest());
      }
    }
  }
  *bar = out;
  ++next_;
  return true;
}

}  // namespace mkt
