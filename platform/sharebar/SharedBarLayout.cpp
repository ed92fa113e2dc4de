#include "platform/sharebar/SharedBarLayout.h"

#include <unistd.h>

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>

#include "platform/bytes/LittleEndian.h"

namespace vx::sharebar {

std::string SharedMemoryName() { return "/VX_SHAREBAR-" + std::to_string(::getuid()); }

std::string BarUpdateSocketName() {
  const std::string name = "VX_BAR_UPDATE-" + std::to_string(::getuid());
  // The runtime folder belongs to the user alone: nobody else can take the name there.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::getuid())
    return std::string(runtime) + "/" + name;
  return name;
}

namespace {
void PutText(unsigned char* at, std::size_t size, const std::string& text) {
  std::memset(at, ' ', size);
  std::memcpy(at, text.data(), std::min(size, text.size()));
}
}  // namespace

void WriteSharedBar(unsigned char* r, const TSharedBarFields& f) {
  std::memset(r, 0, kRecordSize);
  PutText(r + kSymbolOffset, kSymbolSize, f.Symbol);
  PutText(r + kIntervalOffset, kIntervalSize, f.Interval);
  PutText(r + kKeyOffset, kKeySize, f.Key);
  const float values[6] = {f.Open, f.High, f.Low, f.Close, f.Volume, f.OpenInterest};
  for (int i = 0; i < 6; ++i) le::PutF32(r + kOpenOffset + 4 * i, values[i]);
  le::Put32(r + kDateOffset, uint32_t(f.Date));
  le::Put32(r + kTimeOffset, uint32_t(f.Time));
  le::PutF64(r + kDateTimeOffset, f.DateTime);
}

}  // namespace vx::sharebar
