// The bytes waiting to be sent to one peer of the quote server, held in blocks of one size: a
// block goes back as soon as its bytes are sent or let go, and what the queue holds in memory is
// its blocks, never a buffer grown to twice what it once had to hold.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>

namespace vx::quotes {

class TOutQueue {
 public:
  explicit TOutQueue(std::size_t block = 32u << 10) : block_(block) {}

  std::size_t Size() const { return size_; }                     // bytes waiting
  std::size_t Held() const { return blocks_.size() * block_; }  // memory held for them
  bool Empty() const { return size_ == 0; }
  // The memory that Append of Bytes bytes would add.
  std::size_t GrowthFor(std::size_t bytes) const;
  void Append(std::string_view bytes);
  // Sends what the socket takes now (never waiting). The bytes sent (0 when it takes none), or
  // -1 with errno set when the connection failed.
  ssize_t SendTo(int fd);
  // The last byte sent ended a line (true before anything was sent).
  bool SentWholeLines() const { return lastSent_ == '\n'; }
  // The bytes waiting up to and with the first line end; all of them when there is none.
  std::size_t ThroughFirstLineEnd() const;
  // Keeps the first Count bytes waiting and lets the rest go.
  void KeepFirst(std::size_t count);

 private:
  std::size_t block_;
  std::deque<std::unique_ptr<char[]>> blocks_;
  std::size_t head_ = 0;  // where the first waiting byte is in the first block
  std::size_t size_ = 0;
  char lastSent_ = '\n';
};

}  // namespace vx::quotes
