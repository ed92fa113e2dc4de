// The 104-byte record of the shared-memory bar feed and where the feed lives. Offsets in bytes,
// little-endian:
//   0 (4) not read | 4 (26) alert symbol | 30 (6) alert interval | 36 (26) chart key |
//   62 (2) not read | 64..84 open, high, low, close, volume, open interest (32-bit floats) |
//   88 (4) date (year - 1900) x 10000 + month x 100 + day | 92 (4) time hours x 100 + minutes |
//   96 (8) date-time, days since 1899-12-30 (used for kinds 3 and up)
// Texts are padded with blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::sharebar {

inline constexpr std::size_t kRecordSize = 104;
inline constexpr int32_t kRecordCount = 1024;

inline constexpr std::size_t kSymbolOffset = 4, kSymbolSize = 26;
inline constexpr std::size_t kIntervalOffset = 30, kIntervalSize = 6;
inline constexpr std::size_t kKeyOffset = 36, kKeySize = 26;
inline constexpr std::size_t kOpenOffset = 64;  // then high, low, close, volume, open interest
inline constexpr std::size_t kDateOffset = 88, kTimeOffset = 92, kDateTimeOffset = 96;

// The POSIX shared-memory object of the current user ("/VX_SHAREBAR-<uid>").
std::string SharedMemoryName();
// The folder of the user's local sockets, which no other user can enter, so none can take a
// socket's name there first: the runtime folder ($XDG_RUNTIME_DIR) when it is the user's own and
// closed to others, else "vx-<uid>" in the temporary folder ($TMPDIR, else /tmp), made with mode
// 0700 when it is missing. Such a folder that is a link, is no folder, belongs to another user
// or is open to others is not used: empty, with the reason in Error.
std::string UserSocketFolder(std::string& error);
// The local socket the main program listens on for record notices: "VX_BAR_UPDATE-<uid>" in the
// user's socket folder; empty, with the reason in Error, when there is no such folder.
std::string BarUpdateSocketName(std::string& error);

// What a feed program puts into a record.
struct TSharedBarFields {
  std::string Symbol, Interval, Key;
  float Open = 0, High = 0, Low = 0, Close = 0, Volume = 0, OpenInterest = 0;
  int32_t Date = 0;     // (year - 1900) x 10000 + month x 100 + day
  int32_t Time = 0;     // hours x 100 + minutes
  double DateTime = 0;  // days since 1899-12-30
};
// Fills a record (texts cut to their fields and padded with blanks).
void WriteSharedBar(unsigned char* record, const TSharedBarFields& fields);

}  // namespace vx::sharebar
