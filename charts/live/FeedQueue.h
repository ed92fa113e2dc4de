// The reads of the feed's notices waiting to be handed on: a notice is read as it comes, and its
// read waits here while the charts are busy with one before (a message box stands meanwhile).
#pragma once

#include <cstddef>
#include <deque>

#include "charts/live/SharedBarFeed.h"

namespace vx {

class TFeedQueue {
 public:
  // Room for this many reads: a feed program's flood while a box stands is bounded by it. Once it
  // is full no notice is read; they wait on their sockets, the feed program's records unread.
  static constexpr std::size_t kCapacity = 4096;
  explicit TFeedQueue(std::size_t capacity = kCapacity) : capacity_(capacity ? capacity : 1) {}

  bool Full() const { return reads_.size() >= capacity_; }
  bool Empty() const { return reads_.empty(); }
  std::size_t Size() const { return reads_.size(); }
  std::size_t Capacity() const { return capacity_; }
  // Takes a read behind the others. The same bar as the newest waiting (a record sent again
  // unchanged) changes nothing once that one is handed on, and is not kept twice; no other read
  // is ever left out.
  void Push(TFeedRead read);
  // The oldest read; the queue must not be empty.
  TFeedRead Pop();

 private:
  std::size_t capacity_;
  std::deque<TFeedRead> reads_;
};

}  // namespace vx
