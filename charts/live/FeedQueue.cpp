/*
 * Keeps reads in arrival order; Push does not check Full, so its caller has to.
 */
#include "charts/live/FeedQueue.h"

#include <utility>

namespace vx {

void TFeedQueue::Push(TFeedRead read) {
  if (!reads_.empty() && SameFeedRead(reads_.back(), read)) return;
  reads_.push_back(std::move(read));
}

TFeedRead TFeedQueue::Pop() {
  TFeedRead read = std::move(reads_.front());
  reads_.pop_front();
  return read;
}

}  // namespace vx
