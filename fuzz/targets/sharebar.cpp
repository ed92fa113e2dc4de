// The shared-memory bar feed's two readers of outside input. An input whose first byte is below
// 0x80 is an array of 104-byte records (that byte the notice's kind): every record decodes or is
// passed over. Otherwise its parts are the texts of a feed program's bar (index, symbol,
// interval, key, date, time, values): a bar they give is written into a record, which must then
// decode to the same bar.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "charts/live/SharedBarFeed.h"
#include "fuzz/FuzzSupport.h"
#include "platform/sharebar/FeedBar.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] < 0x80) {
    const uint32_t kind = data[0] % 8;
    // A copy of its own, so a record past the end is never read from the fuzzer's buffer.
    const std::vector<unsigned char> records(data + 1, data + size);
    const int32_t count = int32_t(records.size() / 104);
    for (uint32_t index = 0; index <= uint32_t(count) + 1; ++index) {
      vx::TSharedBar bar;
      vx::DecodeSharedBar(records.data(), count, kind, index, bar);
    }
    return 0;
  }
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  std::vector<std::string> parts(in.parts.begin(), in.parts.end());
  parts.resize(std::max<std::size_t>(parts.size(), 6));
  sharebar::TFeedBarText text{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], {}};
  text.Values.assign(parts.begin() + 6, parts.end());
  sharebar::TFeedBar bar;
  std::string error;
  if (!sharebar::ReadFeedBar(text, bar, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::vector<unsigned char> record(sharebar::kRecordSize);
  sharebar::WriteSharedBar(record.data(), bar.Fields);
  for (const uint32_t kind : {2u, 3u}) {
    vx::TSharedBar decoded;
    // What the feed program writes, the main program takes.
    if (!vx::DecodeSharedBar(record.data(), 1, kind, 0, decoded) ||
        decoded.Bar.Close != bar.Fields.Close || decoded.Bar.High != bar.Fields.High)
      std::abort();
  }
  return 0;
}
